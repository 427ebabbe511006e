#include "paint_at_once.h"

#include <QAbstractEventDispatcher>
#include <QBackingStore>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <vector>

namespace ui {

namespace {

// What each window has painted and not sent yet, as one rectangle: the few
// controls that change at once lie close together, and one rectangle sent is
// one request to the display server.
struct Unsent
{
    QPointer<QWidget> window;
    QRect area;
};

// A control's area to be painted just before the next send.
struct Unpainted
{
    QPointer<QWidget> control;
    QRect area;
};

struct Pace
{
    std::vector<Unsent> unsent;
    std::vector<Unpainted> unpainted;
    QElapsedTimer sinceSent;
    QTimer sendLater;      // when something painted would otherwise wait past the interval
    bool sending = false;  // painting what waited for the send: no send in between
};

Pace *made = nullptr;   // while the application lives

Pace &pace()
{
    if (made)
        return *made;
    made = new Pace;
    qAddPostRoutine([] {   // goes with the application, as its timer must
        delete made;
        made = nullptr;
    });
    made->sendLater.setSingleShot(true);
    made->sendLater.setTimerType(Qt::PreciseTimer);
    QObject::connect(&made->sendLater, &QTimer::timeout, [] { sendPainted(); });
    // Nothing painted is left unsent while the program sits waiting.
    if (auto *dispatcher = QAbstractEventDispatcher::instance())
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [] { sendPainted(); });
    return *made;
}

bool send(Unsent &entry)
{
    QWidget *window = entry.window;
    const QRect area = entry.area;
    entry.area = QRect();
    QBackingStore *store = window ? window->backingStore() : nullptr;
    if (!store || area.isEmpty() || !window->isVisible() || !window->updatesEnabled() || !window->windowHandle())
        return false;
    store->flush(area, window->windowHandle());
    return true;
}

// The area of the entry for this widget, made if there is none.
template <class Entry>
QRect &areaOf(std::vector<Entry> &entries, QWidget *widget, QPointer<QWidget> Entry::*who)
{
    auto entry = std::find_if(entries.begin(), entries.end(), [&](const Entry &e) { return e.*who == widget; });
    if (entry != entries.end())
        return entry->area;
    std::erase_if(entries, [&](const Entry &e) { return !(e.*who); });
    entries.push_back(Entry{widget, QRect()});
    return entries.back().area;
}

// Whether a send is due now; if not, one is due later, and the timer waits for it.
bool sendDue(Pace &p)
{
    using namespace std::chrono;
    const auto since = nanoseconds(p.sinceSent.isValid() ? p.sinceSent.nsecsElapsed() : SendIntervalMs * 1000000);
    const auto interval = milliseconds(SendIntervalMs);
    if (since >= interval)
        return true;
    if (!p.sendLater.isActive())
        p.sendLater.start(ceil<milliseconds>(interval - since));
    return false;
}

void painted(QWidget *window, const QRect &area)
{
    Pace &p = pace();
    areaOf(p.unsent, window, &Unsent::window) |= area;
    if (!p.sending && sendDue(p))
        sendPainted();
}

// Paints what waited for the send: every window's, or the one window's.
void paintWaiting(QWidget *window)
{
    Pace &p = pace();
    std::vector<Unpainted> now;
    std::erase_if(p.unpainted, [&](const Unpainted &u) {
        const bool here = u.control && (!window || u.control->window() == window);
        if (here)
            now.push_back(u);
        return here || !u.control;
    });
    p.sending = true;
    for (const Unpainted &u : now) {
        if (u.control)
            paintAtOnce(u.control, u.area);
    }
    p.sending = false;
}

} // namespace

void paintAtOnce(QWidget *control, const QRect &area, const Drawing &drawing)
{
    QWidget *top = control->window();
    QBackingStore *store = top->backingStore();
    const QWindow *handle = top->windowHandle();
    const QPoint at = control->mapTo(top, QPoint());
    const QRect spot = QRect(at + area.topLeft(), area.size()) & top->rect();
    // A window that may not be drawn now (updates off) is painted whole
    // when it may again.
    if (!store || !handle || !handle->isExposed() || !top->updatesEnabled() || !control->isVisible()
        || store->size() != top->size()) {
        control->update(area);
        return;
    }
    if (spot.isEmpty())
        return;
    store->beginPaint(spot);
    // A control that paints all of its area paints alone; any other is
    // painted with what lies under it, from the window down.
    const bool opaque = control->testAttribute(Qt::WA_OpaquePaintEvent);
    QPaintDevice *device = store->paintDevice();
    if (opaque && drawing && device->devType() == QInternal::Image
        && drawing(*static_cast<QImage *>(device), at * device->devicePixelRatio(), area)) {
        // written straight into the picture
    } else if (opaque)
        control->render(store->paintDevice(), spot.topLeft(), QRegion(area), QWidget::RenderFlags());
    else
        top->render(store->paintDevice(), spot.topLeft(), QRegion(spot),
                    QWidget::DrawWindowBackground | QWidget::DrawChildren);
    store->endPaint();
    painted(top, spot);
}

void paintAtPace(QWidget *control, const QRect &area)
{
    Pace &p = pace();
    if (sendDue(p))
        paintAtOnce(control, area);   // and sent with it
    else
        areaOf(p.unpainted, control, &Unpainted::control) |= area;
}

void sendPainted()
{
    Pace &p = pace();
    paintWaiting(nullptr);
    p.sendLater.stop();
    bool sent = false;
    for (Unsent &entry : p.unsent)
        sent = send(entry) || sent;
    if (sent)
        p.sinceSent.start();
}

void sendPainted(QWidget *window)
{
    paintWaiting(window);
    for (Unsent &entry : pace().unsent) {
        if (entry.window == window)
            send(entry);
    }
}

} // namespace ui
