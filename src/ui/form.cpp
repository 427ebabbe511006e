#include "form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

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
    // The window manager reports each window's frame as it decorates it.
    static bool watching = false;
    if (!watching) {
        watching = true;
        platform::watchFrames([](WId id) {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *f = qobject_cast<Form *>(w); f && f->internalWinId() == id)
                    f->frameReported();
        });
    }
    Qt::WindowFlags flags = (style.taskbar ? Qt::Window : Qt::Dialog)
        | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style.systemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    setWindowTitle(style.caption);
    if (style.pointer != Qt::ArrowCursor)
        setCursor(style.pointer);
    if (!style.picture.isEmpty())
        picture_.load(style.picture);

    setFixedSize(toPixels(style.clientWidth), toPixels(style.clientHeight));
}

QMarginsF Form::frame() const
{
    if (!frameAsked_) {
        frameAsked_ = true;
        frame_ = platform::reportedFrame(const_cast<Form *>(this));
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
    if (!internalWinId()) {
        // Not yet created: the toolkit takes the position as the frame's
        // and the window manager puts the frame there.
        move(toPixels(left_), toPixels(top_));
        return;
    }
    // Created: the toolkit places the client area, offset by the frame as it
    // knows it (none before the first show), so the client area goes where
    // the frame's top-left corner plus the frame puts it.
    const QMarginsF f = frame();
    const QPoint client(qRound(exactPixels(left_) + f.left()), qRound(exactPixels(top_) + f.top()));
    move(client - (geometry().topLeft() - pos()));
}

void Form::setOuterHeightTwips(double twips)
{
    outerHeight_ = twips;
    const QMarginsF f = frame();
    const int client = qMax(0, qRound(exactPixels(twips) - f.top() - f.bottom()));
    setFixedHeight(client);   // also keeps the user from resizing it
    emit heightSet(twips);
}

void Form::centre(qint32 halfWidth, qint32 halfHeight, double extraTop)
{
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
    sendPainted(this);   // its last picture is on screen as it goes
    hide();
    emit unloadedNow();
    if (modalLoop_)
        modalLoop_->quit();   // showModal() destroys the window once its call unwinds
    else
        deleteLater();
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
        form->setWindowModality(Qt::ApplicationModal);
        sendPainted();   // what the windows behind it show is up to date
        QEventLoop loop;
        form->modalLoop_ = &loop;
        form->show();
        if (!form->unloaded_)
            loop.exec(QEventLoop::DialogExec);
        if (guard)
            form->modalLoop_ = nullptr;
    }
    delete guard.data();
    // Some window managers minimise the whole program with a dialog, and
    // keep it so: the window the dialog came from shows again, in front.
    if (back && back->isMinimized()) {
        back->showNormal();
        back->raise();
        back->activateWindow();
    } else if (back) {
        // Most window managers hand the focus back by themselves; asking at
        // once, before they have seen the dialog go, confuses some (xfwm4
        // then focuses nothing), and some forget to (openbox, now and then).
        // So ask only if a moment later no window of ours has it.
        QTimer::singleShot(FocusBackMs, back, [back] {
            if (!QApplication::activeWindow() && back->isVisible())
                back->activateWindow();
        });
    }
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
    const QString title = over ? over->window()->windowTitle() : QString();
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, over);
    box.setObjectName(QStringLiteral("message"));
    sendPainted();
    box.exec();
}

} // namespace ui
