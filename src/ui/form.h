#pragma once

#include <QMarginsF>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QEventLoop;
class QTimer;

// The adapter over Qt: windows, modal shows, unloading, geometry in twips,
// repaint-now, yield and timers. Windows use these and never reach around
// them into Qt's window handling.
namespace ui {

// The design of a window.
struct FormStyle
{
    QString caption;
    int clientWidth = 0;     // twips
    int clientHeight = 0;    // twips
    bool systemMenu = true;  // system menu with its close box
    bool taskbar = true;     // an entry of its own in the taskbar
    Qt::CursorShape pointer = Qt::ArrowCursor;
    QString picture;         // drawn at its own size from the top-left, or none
};

// A top-level window. A subclass builds its controls in its constructor and
// then runs its load step, so the load step always comes before the first show.
class Form : public QWidget
{
    Q_OBJECT
public:
    // Outer geometry, title bar and border included, in twips.
    double Left() const { return left_; }
    double Top() const { return top_; }
    double Width() const;
    double Height() const;
    void setLeft(double twips);
    void setTop(double twips);
    void setHeight(double twips);   // the top edge stays where it is

    // Centres the window on the screen halves of the shared state, moved
    // down by extraTop twips.
    void centre(double extraTop = 0);

    // Brings everything that changed on screen before returning.
    void repaintNow();

    // The window goes away; a show call waiting on it returns.
    void unload();
    bool isUnloaded() const { return unloaded_; }

signals:
    void heightSet(double twips);   // every outer height set, for watching growth
    void unloadedNow();

protected:
    explicit Form(const FormStyle &style);

    // A close request from the title bar or the window manager. Unloads the
    // window unless a subclass says otherwise.
    virtual bool closeRequestUnloads() { return true; }

    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    friend void showModal(Form *form);

    // The border and title bar around the client area, in pixels: the window
    // system's where it reports them, else an assumed frame.
    QMarginsF frame() const;
    void place();   // moves the window to left_, top_
    void frameReported();

    FormStyle style_;
    QPixmap picture_;
    double left_ = 0;
    double top_ = 0;
    std::optional<double> outerHeight_;   // twips, once set; until then the client's plus the frame
    mutable bool frameAsked_ = false;
    mutable std::optional<QMarginsF> frame_;
    bool framedOnScreen_ = false;   // the first frame on the screen has been seen
    bool unloaded_ = false;
    QEventLoop *modalLoop_ = nullptr;
};

// Shows a newly created window modally: other windows take no input, and the
// call returns once the window has been unloaded, which also destroys it.
void showModal(Form *form);

// A loaded window by its name, or null.
Form *form(const QString &name);

// A control of a loaded window, both by name, or null.
template <class T>
T *control(const QString &formName, const QString &controlName)
{
    Form *f = form(formName);
    return f ? f->findChild<T *>(controlName) : nullptr;
}

// Handles every pending event, timer ticks and paints included, then returns.
void yield();

// Ends the program: no further event is handled.
void endProgram();

// A timer owned by a window, switched on from the moment it is made.
QTimer *addTimer(Form *owner, const QString &name, int intervalMs, std::function<void()> onTick);

// Twips and pixels, at the screen's logical DPI (1440 twips to the inch).
int toPixels(double twips);
double toTwips(double pixels);
double screenWidthTwips();
double screenHeightTwips();

// A plain warning box over the given window, with the system's title.
void showMessage(QWidget *over, const QString &text);

} // namespace ui
