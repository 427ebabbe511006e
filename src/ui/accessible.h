#pragma once

#include <QAccessible>
#include <QString>

class QWidget;

// What assistive technology (a screen reader) is told about the windows and
// controls, where Qt's own answer would not do.
namespace ui {

// Lets the widgets below answer with the roles and names given here. Call it
// before the first window is made; calling it again does nothing.
void useAccessibleRoles();

// The role a plain widget reports, such as a window's (frame or dialog) or a
// line's (separator). Give it before anything can ask: right after the
// widget is made.
void setAccessibleRole(QWidget *widget, QAccessible::Role role);

// The name a screen reader speaks for the control. A "%1" in it stands for
// the caption, and the name follows the caption (speakCaption).
void setSpokenName(QWidget *control, const QString &spoken, const QString &caption);

// The control's caption changed: a spoken name made with it is made again.
void speakCaption(QWidget *control, const QString &caption);

} // namespace ui
