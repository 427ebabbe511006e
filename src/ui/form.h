#pragma once

#include <QMarginsF>
#include <QPointF>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QEventLoop;
class QTimer;

// The adapter over Qt: windows, modal shows, unloading, geometry in twips,
// repaint-now and timers (the yield is in event_pump.h). Windows use these
// and never reach around them into Qt's window handling.
namespace ui {

// The design of a window.
struct FormStyle
{
    QString caption = {};
    QString spokenCaption = {};   // the caption as a screen reader says it; none: as it stands
    int clientWidth = 0;     // twips
    int clientHeight = 0;    // twips
    bool systemMenu = true;  // system menu with its close box
    bool taskbar = true;     // an entry of its own in the taskbar
    Qt::CursorShape pointer = Qt::ArrowCursor;
    QString picture = {};    // drawn at its own size from the top-left, or none
    // The title bar and border (twips) that the outer heights the window's
    // steps set count on; the client area is the height less this, whatever
    // frame the window manager draws. 0: the real frame is counted instead.
    int designFrameHeight = 0;
};

// A top-level window. A subclass builds its controls in its constructor and
// then runs its load step, so the load step always comes before the first show.
class Form : public QWidget
{
    Q_OBJECT
public:
    // Outer geometry, title bar and border included, in twips.
    double leftTwips() const { return left_; }
    double topTwips() const { return top_; }
    double outerWidthTwips() const;
    double outerHeightTwips() const;
    void setLeftTwips(double twips);
    void setTopTwips(double twips);
    void setOuterHeightTwips(double twips);   // the top edge stays where it is

    // Centres the window by its outer size on the point given by the screen
    // halves (twips), moved down by extraTop twips.
    void centre(qint32 halfWidth, qint32 halfHeight, double extraTop = 0);

    // Brings everything that changed on screen before returning.
    void repaintNow();

    void setVisible(bool visible) override;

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

    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend void showModal(Form *form, QWidget *opener);
    friend void showMessage(QWidget *over, const QString &text);

    // The border and title bar around the client area, in pixels: the window
    // system's where it reports them, else an assumed frame.
    QMarginsF frame() const;
    void place();   // moves the window to left_, top_
    void frameReported();
    void backToNormal();

    FormStyle style_;
    QPixmap picture_;
    double left_ = 0;
    double top_ = 0;
    std::optional<double> outerHeight_;   // twips, once set; until then the client's plus the frame
    mutable bool frameAsked_ = false;
    mutable std::optional<QMarginsF> frame_;
    bool framedOnScreen_ = false;   // the first frame on the screen has been seen
    bool unloaded_ = false;
    bool userWasHere_ = false;   // the user was in the program when this one was unloaded
    std::optional<QPointF> centre_;   // the screen halves it was centred on, twips
    QEventLoop *modalLoop_ = nullptr;
};

// Shows a newly created window modally: other windows take no input, and the
// call returns once the window has been unloaded, which also destroys it. A
// window without a taskbar entry rides on the window it was opened from.
void showModal(Form *form, QWidget *opener = nullptr);

// A loaded window by its name, or null.
Form *form(const QString &name);

// A control of another loaded window, both by name. Not finding it is a
// programming error: it asserts in a debug build and warns otherwise (tests
// fail on that warning), then gives null.
QWidget *findControl(const QString &formName, const QString &controlName);

template <class T>
T *control(const QString &formName, const QString &controlName)
{
    return qobject_cast<T *>(findControl(formName, controlName));
}

// The start of the warning a failed lookup gives, for tests to fail on.
inline constexpr char MissingControlWarning[] = "ui: no control";

// Ends the program: no further event is handled.
void endProgram();

// A timer owned by a window, switched on from the moment it is made.
QTimer *addTimer(Form *owner, const char *name, int intervalMs, std::function<void()> onTick);

// Switches off every timer of a window, for a test that drives it by hand.
void stopTimers(QWidget *window);

// Twips and pixels, at the screen's logical DPI (1440 twips to the inch).
int toPixels(double twips);
double toTwips(double pixels);
double screenWidthTwips();
double screenHeightTwips();

// A plain warning box over the given window, titled as that window is and
// centred as it was.
void showMessage(QWidget *over, const QString &text);

} // namespace ui
