#include "paint_at_once.h"

#include <QAbstractEventDispatcher>
#include <QBackingStore>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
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

struct Pace
{
    std::vector<Unsent> unsent;
    QElapsedTimer sinceSent;
    QTimer sendLater;   // when something painted would otherwise wait past the interval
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

void painted(QWidget *window, const QRect &area)
{
    Pace &p = pace();
    auto entry = std::find_if(p.unsent.begin(), p.unsent.end(), [window](const Unsent &u) { return u.window == window; });
    if (entry == p.unsent.end()) {
        std::erase_if(p.unsent, [](const Unsent &u) { return !u.window; });
        entry = p.unsent.insert(p.unsent.end(), Unsent{window, area});
    } else {
        entry->area |= area;
    }
    using namespace std::chrono;
    const auto since = nanoseconds(p.sinceSent.isValid() ? p.sinceSent.nsecsElapsed() : SendIntervalMs * 1000000);
    const auto interval = milliseconds(SendIntervalMs);
    if (since >= interval)
        sendPainted();
    else if (!p.sendLater.isActive())
        p.sendLater.start(ceil<milliseconds>(interval - since));
}

} // namespace

void paintAtOnce(QWidget *control, const QRect &area, const Drawing &drawing)
{
    QWidget *top = control->window();
    QBackingStore *store = top->backingStore();
    const QWindow *handle = top->windowHandle();
    const QRect spot = QRect(control->mapTo(top, area.topLeft()), area.size()) & top->rect();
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
    if (opaque && drawing) {
        QPainter painter(store->paintDevice());
        painter.translate(spot.topLeft() - area.topLeft());
        painter.setClipRect(area);   // as a paint event's: nothing spills out of the control
        drawing(painter, area);
    } else if (opaque)
        control->render(store->paintDevice(), spot.topLeft(), QRegion(area), QWidget::RenderFlags());
    else
        top->render(store->paintDevice(), spot.topLeft(), QRegion(spot),
                    QWidget::DrawWindowBackground | QWidget::DrawChildren);
    store->endPaint();
    painted(top, spot);
}

void sendPainted()
{
    Pace &p = pace();
    p.sendLater.stop();
    bool sent = false;
    for (Unsent &entry : p.unsent)
        sent = send(entry) || sent;
    if (sent)
        p.sinceSent.start();
}

void sendPainted(QWidget *window)
{
    for (Unsent &entry : pace().unsent) {
        if (entry.window == window)
            send(entry);
    }
}

} // namespace ui
