#include "form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QIcon>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace ui {

namespace {

// Our frame model: every window has a border of this width on each side and a
// title bar of this height, in pixels, whatever the window manager draws.
constexpr int BorderPixels = 3;
constexpr int TitleBarPixels = 22;

double logicalDpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return dpi > 0 ? dpi : 96.0;
}

} // namespace

int toPixels(double twips)
{
    return qRound(twips * logicalDpi() / 1440.0);
}

double toTwips(int pixels)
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
    Qt::WindowFlags flags = (style.taskbar ? Qt::Window : Qt::Dialog)
        | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style.systemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    setWindowTitle(style.caption);
    setWindowIcon(QIcon(QStringLiteral(":/quarvel.ico")));
    if (style.pointer != Qt::ArrowCursor)
        setCursor(style.pointer);
    if (!style.picture.isEmpty())
        picture_.load(style.picture);

    const int width = toPixels(style.clientWidth);
    const int height = toPixels(style.clientHeight);
    setFixedSize(width, height);
    outerHeight_ = toTwips(height + 2 * BorderPixels + TitleBarPixels);
}

double Form::outerWidthTwips() const
{
    return toTwips(width() + 2 * BorderPixels);
}

double Form::outerHeightTwips() const
{
    return outerHeight_;
}

void Form::setLeftTwips(double twips)
{
    left_ = twips;
    move(toPixels(left_), toPixels(top_));
}

void Form::setTopTwips(double twips)
{
    top_ = twips;
    move(toPixels(left_), toPixels(top_));
}

void Form::setOuterHeightTwips(double twips)
{
    outerHeight_ = twips;
    const int client = qMax(0, toPixels(twips) - 2 * BorderPixels - TitleBarPixels);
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
    // Paints just the parts marked dirty since the last paint, then flushes
    // them to the screen, before returning.
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(this, &request);
}

void Form::unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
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
        QEventLoop loop;
        form->modalLoop_ = &loop;
        form->show();
        if (!form->unloaded_)
            loop.exec(QEventLoop::DialogExec);
        if (guard)
            form->modalLoop_ = nullptr;
    }
    delete guard.data();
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
    box.exec();
}

} // namespace ui
