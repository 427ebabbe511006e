#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

#include <initializer_list>

class QLabel;
class QListWidget;

// Controls built from design tables: one row per control, positions in twips.
namespace ui {

enum class Kind {
    Label,        // QLabel
    CountLabel,   // CountLabelWidget: a label that shows a count
    TextBox,      // QLineEdit; Alt with a letter types nothing
    Button,       // QPushButton, never a default button; Enter or Space presses it
    SortedList,   // QListWidget that keeps its items sorted
    Frame,        // QGroupBox that holds other controls
    ProgressBar,  // QProgressBar
    DriveList,    // the file picker's lists
    DirList,
    FileList,
};

enum Flag : unsigned {
    None = 0,
    Hidden = 1,       // hidden at start
    AlignRight = 2,   // caption aligned right
    MultiSelect = 4,  // a list: click, Shift+click, Ctrl+click and Ctrl+A select
};

// Where a design row puts the control it builds: a typed member pointer of
// the window, so the window never looks its own controls up by name.
struct Binding
{
    void (*assign)(void *slot, QWidget *built) = nullptr;
    void *slot = nullptr;
};

template <class T>
Binding bind(T *&slot)
{
    return {[](void *s, QWidget *built) {
                auto *typed = dynamic_cast<T *>(built);
                Q_ASSERT_X(typed, "ui::bind", "the row builds another kind of control");
                *static_cast<T **>(s) = typed;
            },
            &slot};
}

struct Control
{
    Kind kind;
    const char *name;
    int left, top, width, height;   // twips, within the client area or the frame
    const char *caption = "";
    // What a screen reader says the control is: its accessible name, where
    // the caption on screen reads badly aloud or says nothing. A "%1" in it
    // stands for the caption, and follows it as it changes (setWholeText;
    // a count label's at a human pace, see speakCountSoon).
    const char *spoken = nullptr;
    unsigned flags = None;
    const char *inside = nullptr;   // name of the frame that holds it
    Binding bound = {};
    const char *labelledBy = nullptr;   // the label beside it that says what it is, in the same frame
};

// Builds the rows on the window; keyboard focus follows the order of the rows.
// The window's font is fitted to its design first (see controls.cpp).
void buildControls(QWidget *form, std::initializer_list<Control> rows);

// Sets a label's caption so that it always shows whole: a right-aligned label
// grows to the left into the free room beside it, and where that is not
// enough its font gets smaller. A spoken name made with the caption follows
// it, a count label's at a human pace.
void setWholeText(QLabel *label, const QString &text);

// The whole texts of a list's items in list order: all of them, or the
// selected ones.
QStringList itemTexts(const QListWidget *list, bool selectedOnly = false);

// A solid line one pixel wide, from (x1, y1) to (x2, y2) in twips.
struct Line
{
    const char *name;
    int x1, y1, x2, y2;
    QColor colour;
};
void buildLines(QWidget *form, std::initializer_list<Line> lines);

} // namespace ui
