#pragma once

#include <QAccessible>
#include <QString>

class QLabel;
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

// A count changes at every token boundary, far faster than anyone can
// listen, and telling each change would flood assistive technology with
// thousands of events a second. So a count's new caption is told at most
// every TellIntervalMs, and at the latest that long after it changed: its
// spoken name made again (a name change) and its value told (a value
// change), both with the caption it then shows.
inline constexpr int TellIntervalMs = 250;

// The count label's caption changed; it is told at the pace above.
void speakCountSoon(QLabel *count);

// Tells at once every count changed and not told yet. Called before a
// window or a message opens and when a window unloads (form.cpp), so that
// a run's final counts are told, and named, as it hands over.
void speakCountsNow();

} // namespace ui
