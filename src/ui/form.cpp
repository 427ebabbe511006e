#include "form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

#include "accessible.h"
#include "paint_at_once.h"
#include "platform/platform.h"

namespace ui {

namespace {

// The frame assumed where no window system reports one (offscreen, or X11
// without a window manager): a border of 3 pixels on each side and a title
// bar of 22 above the top border.
const QMarginsF AssumedFrame(3, 3 + 22, 3, 3);

// How long a window manager gets to give the focus back when a modal window
// has gone, before the window it came from asks for it.
constexpr int FocusBackMs = 250;

double logicalDpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return dpi > 0 ? dpi : 96.0;
}

double exactPixels(double twips)
{
    return twips * logicalDpi() / 1440.0;
}

// The frame a window will get, asked of the window manager before it is
// first shown, once the window says what the user may do with it (which
// decides the frame some window managers draw); nothing where none is told.
std::optional<QMarginsF> frameBeforeShow(QWidget *window, bool closable)
{
    platform::setWindowActions(window, closable);
    return platform::reportedFrame(window);
}

// Puts a window's frame with its top-left corner at the given point, in
// pixels. A frame only assumed may be wrong: a window not yet on the screen
// is then framed around its centre where the window system can (see
// platform::showFirst), so that the centre stays where it was meant to be.
void placeFrame(QWidget *window, QPointF corner, const QMarginsF &frame, bool frameAssumed)
{
    if (!window->internalWinId()) {
        // Not yet created: the toolkit takes the position as the frame's
        // and the window manager puts the frame there.
        window->move(qRound(corner.x()), qRound(corner.y()));
        return;
    }
    // Created: the toolkit places the client area, offset by the frame as it
    // knows it (none before the first show), so the client area goes where
    // the frame's top-left corner plus the frame puts it, or, framed around
    // its centre, where the frame's centre puts it.
    QPointF offset(frame.left(), frame.top());
    const bool mapped = window->windowHandle() && window->windowHandle()->isVisible();
    if (frameAssumed && !mapped && platform::canCentreFrames())
        offset = QPointF(frame.left() + frame.right(), frame.top() + frame.bottom()) / 2;
    const QPoint client(qRound(corner.x() + offset.x()), qRound(corner.y() + offset.y()));
    window->move(client - (window->geometry().topLeft() - window->pos()));
}

// A window's pointer. The toolkit's Wayland client animates the busy and
// wait pointers, and in doing so now and then crashes (its frame callback
// frees itself while it runs, Qt 6.4): there they are still pictures.
QCursor pointer(Qt::CursorShape shape)
{
    if (QGuiApplication::platformName() != QLatin1String("wayland"))
        return shape;
    if (shape == Qt::BusyCursor)
        return QCursor(QPixmap(QStringLiteral(":/ui/pointer-busy.png")), 1, 1);   // the arrow's tip
    if (shape == Qt::WaitCursor)
        return QCursor(QPixmap(QStringLiteral(":/ui/pointer-wait.png")));   // its centre
    return shape;
}

// Whether the user is in this program: the window manager's active window
// is none of another program's. Right after a window of ours has gone no
// window of ours has the focus yet, and the user is still here. Where the
// window manager says nothing, a window of ours must have the focus.
bool userHere()
{
    if (const std::optional<bool> elsewhere = platform::otherProgramActive())
        return !*elsewhere;
    return QApplication::activeWindow() != nullptr;
}

// Whether showing the window takes the focus. The toolkit passes the
// attribute on to the native window only when it makes it, and windows here
// are made before they are shown (to ask for their frame), so the native
// window is told as well, under the name the toolkit reads.
void setShowWithoutActivating(QWidget *window, bool on)
{
    window->setAttribute(Qt::WA_ShowWithoutActivating, on);
    if (QWindow *native = window->windowHandle())
        native->setProperty("_q_showWithoutActivating", on);
}

// A message box centred by its outer size on the point the window under it
// was centred on, as a window is: placed before it is first shown, and moved
// once if the frame then drawn is not the one it was placed by.
class CentredBox : public QMessageBox
{
public:
    CentredBox(const QString &title, const QString &text, QWidget *over, QPointF centre)
        : QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, over), centre_(centre)
    {
        const std::optional<QMarginsF> told = frameBeforeShow(this, true);
        frame_ = told.value_or(AssumedFrame);
        frameAssumed_ = !told;
    }

    void frameReported()
    {
        const std::optional<QMarginsF> reported = platform::reportedFrame(this);
        if (!reported || *reported == frame_ || !isVisible() || moved_)
            return;
        moved_ = true;
        frame_ = *reported;
        frameAssumed_ = false;
        place();
    }

    void setVisible(bool visible) override
    {
        if (visible && !isVisible())
            platform::showFirst(this, frameAssumed_, [this] { QMessageBox::setVisible(true); });
        else
            QMessageBox::setVisible(visible);
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);   // gives the box its final size
        if (event->spontaneous())
            return;
        platform::setWindowActions(this, true);   // the toolkit writes its own when it makes a window anew
        place();
    }

private:
    void place()
    {
        const QSizeF outer(width() + frame_.left() + frame_.right(), height() + frame_.top() + frame_.bottom());
        placeFrame(this, centre_ - QPointF(outer.width(), outer.height()) / 2, frame_, frameAssumed_);
    }

    QPointF centre_;   // pixels
    QMarginsF frame_;
    bool frameAssumed_ = false;
    bool moved_ = false;
};

} // namespace

int toPixels(double twips)
{
    return qRound(exactPixels(twips));
}

double toTwips(double pixels)
{
    return pixels * 1440.0 / logicalDpi();
}

double screenWidthTwips()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? toTwips(screen->geometry().width()) : 0;
}

double screenHeightTwips()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? toTwips(screen->geometry().height()) : 0;
}

Form::Form(const FormStyle &style)
    : QWidget(nullptr), style_(style)
{
    // Before anything can ask how the window is to be told: a window with a
    // taskbar entry is a frame, the others are dialogs.
    useAccessibleRoles();
    setAccessibleRole(this, style.taskbar ? QAccessible::Window : QAccessible::Dialog);
    setAccessibleName(style.spokenCaption);
    // The window manager reports each window's frame as it decorates it.
    static bool watching = false;
    if (!watching) {
        watching = true;
        platform::watchFrames([](WId id) {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->internalWinId() != id)
                    continue;
                if (auto *f = qobject_cast<Form *>(w))
                    f->frameReported();
                else if (auto *box = dynamic_cast<CentredBox *>(w))
                    box->frameReported();
            }
        });
    }
    Qt::WindowFlags flags = (style.taskbar ? Qt::Window : Qt::Dialog)
        | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style.systemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    setWindowTitle(style.caption);
    if (style.pointer != Qt::ArrowCursor)
        setCursor(pointer(style.pointer));
    if (!style.picture.isEmpty())
        picture_.load(style.picture);

    setFixedSize(toPixels(style.clientWidth), toPixels(style.clientHeight));
}

QMarginsF Form::frame() const
{
    if (!frameAsked_) {
        frameAsked_ = true;
        auto *self = const_cast<Form *>(this);
        platform::setWindowActions(self, style_.systemMenu);
        frame_ = platform::reportedFrame(self);
    }
    return frame_.value_or(AssumedFrame);
}

void Form::frameReported()
{
    const std::optional<QMarginsF> reported = platform::reportedFrame(this);
    if (!reported || reported == frame_)
        return;
    const QMarginsF used = frame();
    frame_ = reported;
    if (!isVisible() || framedOnScreen_)
        return;
    // The first frame drawn on the screen differs from the one the window
    // was centred and sized with (an estimate, or another window's): keep
    // its centre and its outer height, as if it had been known all along.
    framedOnScreen_ = true;
    left_ -= toTwips(reported->left() + reported->right() - used.left() - used.right()) / 2;
    top_ -= toTwips(reported->top() + reported->bottom() - used.top() - used.bottom()) / 2;
    if (outerHeight_)
        setOuterHeightTwips(*outerHeight_);
    place();
}

double Form::outerWidthTwips() const
{
    const QMarginsF f = frame();
    return toTwips(width() + f.left() + f.right());
}

double Form::outerHeightTwips() const
{
    if (outerHeight_)
        return *outerHeight_;
    const QMarginsF f = frame();
    return toTwips(height() + f.top() + f.bottom());
}

void Form::setLeftTwips(double twips)
{
    left_ = twips;
    place();
}

void Form::setTopTwips(double twips)
{
    top_ = twips;
    place();
}

void Form::place()
{
    const QMarginsF f = frame();
    placeFrame(this, QPointF(exactPixels(left_), exactPixels(top_)), f, !frame_);
}

void Form::setOuterHeightTwips(double twips)
{
    outerHeight_ = twips;
    const QMarginsF f = frame();
    const int client = style_.designFrameHeight ? qMax(0, toPixels(twips - style_.designFrameHeight))
                                                : qMax(0, qRound(exactPixels(twips) - f.top() - f.bottom()));
    setFixedHeight(client);   // also keeps the user from resizing it
    emit heightSet(twips);
}

void Form::centre(qint32 halfWidth, qint32 halfHeight, double extraTop)
{
    centre_ = QPointF(halfWidth, halfHeight);
    setLeftTwips(halfWidth - outerWidthTwips() / 2);
    setTopTwips(halfHeight - outerHeightTwips() / 2 + extraTop);
}

void Form::repaintNow()
{
    // Count labels and the progress bar have painted their changes already
    // (paint_at_once.h); the toolkit paints whatever else was marked dirty
    // since the last paint, a plain label's new text, and shows it.
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(this, &request);
}

void Form::unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    userWasHere_ = userHere();
    sendPainted(this);   // its last picture is on screen as it goes
    speakCountsNow();    // and its last counts are told
    hide();
    emit unloadedNow();
    if (modalLoop_)
        modalLoop_->quit();   // showModal() destroys the window once its call unwinds
    else
        deleteLater();
}

void Form::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Whatever the window manager or compositor was asked for, or decided
    // itself: the window keeps its fixed size.
    if (event->type() == QEvent::WindowStateChange && event->spontaneous()
        && (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        backToNormal();
}

void Form::backToNormal()
{
    if (QGuiApplication::platformName() != QLatin1String("wayland")) {
        showNormal();
        return;
    }
    // A Wayland compositor wants a maximised or fullscreen window drawn at
    // the size it names, and cuts the connection (the program's end) at the
    // first frame of any other size. It does not answer a request to go
    // back that comes before such a frame. So nothing more is drawn on this
    // surface: the window is shown afresh, as a new and normal one.
    setUpdatesEnabled(false);
    QTimer::singleShot(0, this, [this] {
        if (unloaded_)
            return;
        hide();
        setWindowState(Qt::WindowNoState);
        show();
        setUpdatesEnabled(true);
    });
}

void Form::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        frame();
        platform::showFirst(this, !frame_, [this] { QWidget::setVisible(true); });
    }
    else
        QWidget::setVisible(visible);
}

void Form::closeEvent(QCloseEvent *event)
{
    if (unloaded_ || !closeRequestUnloads()) {
        event->ignore();
        return;
    }
    event->accept();
    unload();
}

void Form::keyPressEvent(QKeyEvent *event)
{
    // Escape closes nothing here; a window closes only through its own steps.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Form::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The toolkit writes its own hints again when it makes a window anew.
    if (!event->spontaneous())
        platform::setWindowActions(this, style_.systemMenu);
}

void Form::paintEvent(QPaintEvent *)
{
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

void showModal(Form *form, QWidget *opener)
{
    QPointer<Form> guard(form);
    const QPointer<QWidget> back(opener ? opener->window() : nullptr);
    // A window that comes up while the user is in another program leaves
    // the focus there. The toolkit activates every modal window it shows,
    // whatever it is told, so such a window is not modal: the window it
    // rides on is modal itself, and keeps the rest from input.
    const bool here = userHere();
    setShowWithoutActivating(form, !here);
    bool userWasHere = true;
    if (!form->unloaded_) {
        if (!form->style_.taskbar) {
            QWidget *owner = opener ? opener->window() : QApplication::activeModalWidget();
            if (!owner)
                owner = QApplication::activeWindow();
            if (owner && owner != form) {
                form->winId();
                form->windowHandle()->setTransientParent(owner->windowHandle());
            }
        }
        form->setWindowModality(here ? Qt::ApplicationModal : Qt::NonModal);
        sendPainted();   // what the windows behind it show is up to date
        speakCountsNow();   // and what they tell
        QEventLoop loop;
        form->modalLoop_ = &loop;
        form->show();
        if (!form->unloaded_)
            loop.exec(QEventLoop::DialogExec);
        if (guard) {
            form->modalLoop_ = nullptr;
            userWasHere = form->userWasHere_;
        }
    }
    delete guard.data();
    if (!back)
        return;
    // Some window managers minimise the whole program with a dialog, and
    // keep it so: the window the dialog came from shows again, in front.
    if (back->isMinimized()) {
        back->showNormal();
        back->raise();
        back->activateWindow();
    } else if (userWasHere) {
        // Most window managers hand the focus back by themselves; asking at
        // once, before they have seen the dialog go, confuses some (xfwm4
        // then focuses nothing), and some forget to (openbox, now and then).
        // So ask only if a moment later no window of ours has it.
        QTimer::singleShot(FocusBackMs, back, [back] {
            if (!QApplication::activeWindow() && back->isVisible())
                back->activateWindow();
        });
    }
    // The user is elsewhere: the window with a taskbar entry asks for
    // attention, and takes nothing.
    auto *backForm = qobject_cast<Form *>(back.data());
    if (!userWasHere && !back->isActiveWindow() && backForm && backForm->style_.taskbar)
        QApplication::alert(back);
}

Form *form(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *f = qobject_cast<Form *>(w);
        if (f && !f->isUnloaded() && f->objectName() == name)
            return f;
    }
    return nullptr;
}

QWidget *findControl(const QString &formName, const QString &controlName)
{
    Form *f = form(formName);
    QWidget *found = f ? f->findChild<QWidget *>(controlName) : nullptr;
    if (!found) {
        Q_ASSERT_X(false, "ui::findControl", qPrintable(formName + u'.' + controlName));
        qWarning("%s %s in window %s", MissingControlWarning, qPrintable(controlName), qPrintable(formName));
    }
    return found;
}

void endProgram()
{
    QCoreApplication::exit(0);
}

QTimer *addTimer(Form *owner, const char *name, int intervalMs, std::function<void()> onTick)
{
    auto *timer = new QTimer(owner);
    timer->setObjectName(QString::fromUtf8(name));
    timer->setInterval(intervalMs);
    QObject::connect(timer, &QTimer::timeout, owner, std::move(onTick));
    timer->start();
    return timer;
}

void stopTimers(QWidget *window)
{
    for (QTimer *timer : window->findChildren<QTimer *>())
        timer->stop();
}

void showMessage(QWidget *over, const QString &text)
{
    QWidget *window = over ? over->window() : nullptr;
    const QString title = window ? window->windowTitle() : QString();
    const auto *form = qobject_cast<Form *>(window);
    const QPointF centre = form && form->centre_ ? *form->centre_ : QPointF(screenWidthTwips(), screenHeightTwips()) / 2;
    CentredBox box(title, text, over, QPointF(exactPixels(centre.x()), exactPixels(centre.y())));
    box.setObjectName(QStringLiteral("message"));
    sendPainted();
    speakCountsNow();
    if (userHere()) {
        box.exec();
        return;
    }
    // The user is in another program: shown as showModal() shows a window
    // then, without taking the focus and so without modality.
    setShowWithoutActivating(&box, true);
    QEventLoop loop;
    QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::quit);
    box.show();
    loop.exec(QEventLoop::DialogExec);
}

} // namespace ui
