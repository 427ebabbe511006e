#pragma once

#include <QByteArray>
#include <QStringList>

namespace ui {

// Which window system to ask the toolkit for, decided before it starts: the
// toolkit would otherwise abort with a core dump when it finds none.
struct DisplayChoice
{
    QByteArray platform;    // for QT_QPA_PLATFORM; empty: the user's choice, or the toolkit's own
    QStringList problems;   // why no display can be reached, one phrase each; empty when one can
};

DisplayChoice chooseDisplay();

} // namespace ui
