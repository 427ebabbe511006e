#include "form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "centring.h"
#include "shared_state.h"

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

// The designs were laid out for an 8-point system font narrower than the
// fonts Qt finds today, which would cut captions off at their designed widths.
// So the font is squeezed sideways until the tightest caption of the designs
// fits the width it was given, whatever font the machine has.
void useDesignFont()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const QString tightest = QStringLiteral("Possible strings:");
    const int room = toPixels(1155) - 2;
    QFont font = QApplication::font();
    font.setPointSizeF(8);
    for (int stretch = 100; stretch >= 70; stretch -= 2) {
        font.setStretch(stretch);
        if (QFontMetrics(font).horizontalAdvance(tightest) <= room)
            break;
    }
    QApplication::setFont(font);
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
    useDesignFont();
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

double Form::Width() const
{
    return toTwips(width() + 2 * BorderPixels);
}

double Form::Height() const
{
    return outerHeight_;
}

void Form::setLeft(double twips)
{
    left_ = twips;
    move(toPixels(left_), toPixels(top_));
}

void Form::setTop(double twips)
{
    top_ = twips;
    move(toPixels(left_), toPixels(top_));
}

void Form::setHeight(double twips)
{
    outerHeight_ = twips;
    const int client = qMax(0, toPixels(twips) - 2 * BorderPixels - TitleBarPixels);
    setFixedHeight(client);   // also keeps the user from resizing it
    emit heightSet(twips);
}

void Form::centre(double extraTop)
{
    const SharedState &s = shared();
    setLeft(centredEdge(s.ScreenHalfWidth, Width()));
    setTop(centredEdge(s.ScreenHalfHeight, Height()) + extraTop);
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

void showModal(Form *form)
{
    QPointer<Form> guard(form);
    if (!form->unloaded_) {
        // A window without its own taskbar entry rides on the window it was
        // opened from.
        if (!form->style_.taskbar) {
            QWidget *owner = QApplication::activeModalWidget();
            if (!owner)
                owner = QApplication::activeWindow();
            if (!owner)
                owner = ui::form(QStringLiteral("Quarvel"));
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

void endProgram()
{
    QCoreApplication::exit(0);
}

QTimer *addTimer(Form *owner, const QString &name, int intervalMs, std::function<void()> onTick)
{
    auto *timer = new QTimer(owner);
    timer->setObjectName(name);
    timer->setInterval(intervalMs);
    QObject::connect(timer, &QTimer::timeout, owner, std::move(onTick));
    timer->start();
    return timer;
}

void showMessage(QWidget *over, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("-= qUaRVeL =-"), text, QMessageBox::Ok, over);
    box.setObjectName(QStringLiteral("message"));
    box.exec();
}

} // namespace ui
