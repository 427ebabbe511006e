// The window system, spoken to directly over the X connection the toolkit
// opened: whether a display opens at all and the frame the window manager
// draws. Built when the configure step finds the xcb headers and compiles
// this file against them (platform_generic.cpp otherwise).
#include "platform.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdlib>
#include <thread>

#if !QT_CONFIG(xcb)
#error "this Qt has no X11 platform"
#endif

#include <xcb/xcb.h>

namespace ui::platform {

namespace {

xcb_connection_t *x11Connection()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, false, uint16_t(qstrlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return result;
}

// _NET_FRAME_EXTENTS of a window: left, right, top, bottom, in the X server's pixels.
std::optional<QMarginsF> frameExtents(xcb_connection_t *c, xcb_window_t window, xcb_atom_t extents)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        c, xcb_get_property(c, false, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    std::optional<QMarginsF> result;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
        const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(reply));
        result = QMarginsF(v[0], v[2], v[1], v[3]);
    }
    free(reply);
    return result;
}

// The root window of the toolkit's screen, where the window manager's
// features are listed.
xcb_window_t rootWindow(xcb_connection_t *c)
{
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    return screens.rem ? screens.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

bool supported(xcb_connection_t *c, xcb_window_t root, xcb_atom_t feature)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        c, xcb_get_property(c, false, root, atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096), nullptr);
    bool found = false;
    if (reply && reply->format == 32) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < count && !found; ++i)
            found = atoms[i] == feature;
    }
    free(reply);
    return found;
}

// Asks the window manager for the frame it will draw, before the window is
// mapped, and waits a little for its answer.
std::optional<QMarginsF> requestExtents(xcb_connection_t *c, xcb_window_t root, xcb_window_t window,
                                        xcb_atom_t extents)
{
    const xcb_atom_t request = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    xcb_send_event(c, false, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(c);
    using namespace std::chrono;
    const auto giveUp = steady_clock::now() + milliseconds(500);
    do {
        if (auto frame = frameExtents(c, window, extents))
            return frame;
        std::this_thread::sleep_for(milliseconds(1));
    } while (steady_clock::now() < giveUp);
    return std::nullopt;
}

class FrameWatcher : public QAbstractNativeEventFilter
{
public:
    FrameWatcher(xcb_atom_t extents, std::function<void(WId)> reported)
        : extents_(extents), reported_(std::move(reported)) {}

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY) {
            const auto *change = static_cast<const xcb_property_notify_event_t *>(message);
            if (change->atom == extents_ && change->state == XCB_PROPERTY_NEW_VALUE)
                reported_(WId(change->window));
        }
        return false;   // the toolkit sees the event too
    }

private:
    xcb_atom_t extents_;
    std::function<void(WId)> reported_;
};

} // namespace

bool x11Built()
{
    return true;
}

QString xDisplayProblem()
{
    const QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("DISPLAY is not set");
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool failed = xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    return failed ? QStringLiteral("the X display \"%1\" named by DISPLAY could not be opened").arg(display)
                  : QString();
}

// ---- Frames

void setWindowActions(QWidget *window, bool closable)
{
    xcb_connection_t *c = x11Connection();
    if (!c)
        return;
    // _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
    enum : uint32_t { Functions = 1, Decorations = 2 };
    enum : uint32_t { FunctionMove = 4, FunctionClose = 32 };
    enum : uint32_t { DecorBorder = 2, DecorTitle = 8, DecorMenu = 16 };
    const uint32_t hints[5] = {Functions | Decorations, FunctionMove | (closable ? FunctionClose : 0u),
                               DecorBorder | DecorTitle | (closable ? DecorMenu : 0u), 0, 0};
    const xcb_atom_t motif = atom(c, "_MOTIF_WM_HINTS");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), motif, motif, 32, 5, hints);
    xcb_flush(c);
}

bool canCentreFrames()
{
    return x11Connection() != nullptr;
}

void showFirst(QWidget *window, bool centreFrame, const std::function<void()> &show)
{
    xcb_connection_t *c = x11Connection();
    if (!c || !centreFrame) {
        show();
        return;
    }
    // The toolkit writes the window's size hints as it maps it, with the
    // gravity that keeps the client area where it was placed. The server is
    // held from the toolkit's writing to ours, so that the window manager,
    // which reads them once it has seen the map, sees only the centring one.
    xcb_grab_server(c);
    show();
    const xcb_window_t id = xcb_window_t(window->winId());
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        c, xcb_get_property(c, false, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18), nullptr);
    // WM_SIZE_HINTS: flags, then 16 fields of sizes, then the gravity.
    enum : uint32_t { GravityGiven = 1u << 9 };
    constexpr int Fields = 18, Gravity = 17;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == Fields * 4) {
        uint32_t hints[Fields];
        std::memcpy(hints, xcb_get_property_value(reply), sizeof hints);
        hints[0] |= GravityGiven;
        hints[Gravity] = XCB_GRAVITY_CENTER;
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
                            Fields, hints);
    }
    free(reply);
    xcb_ungrab_server(c);
    xcb_flush(c);
}

std::optional<bool> otherProgramActive()
{
    xcb_connection_t *c = x11Connection();
    const xcb_window_t root = c ? rootWindow(c) : xcb_window_t(XCB_WINDOW_NONE);
    if (root == XCB_WINDOW_NONE)
        return std::nullopt;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        c, xcb_get_property(c, false, root, atom(c, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1), nullptr);
    std::optional<bool> result;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4) {
        const xcb_window_t active = *static_cast<const xcb_window_t *>(xcb_get_property_value(reply));
        // Every window this connection made has an id from its own range,
        // so one that is gone by now is still known as the program's.
        const xcb_setup_t *setup = xcb_get_setup(c);
        result = active != XCB_WINDOW_NONE && (active & ~setup->resource_id_mask) != setup->resource_id_base;
    }
    free(reply);
    return result;
}

void watchFrames(std::function<void(WId)> reported)
{
    xcb_connection_t *c = x11Connection();
    if (!c)
        return;
    static FrameWatcher watcher(atom(c, "_NET_FRAME_EXTENTS"), std::move(reported));
    qApp->installNativeEventFilter(&watcher);
}

std::optional<QMarginsF> reportedFrame(QWidget *window)
{
    xcb_connection_t *c = x11Connection();
    if (!c)
        return std::nullopt;
    const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
    std::optional<QMarginsF> frame;
    if (window->internalWinId())
        frame = frameExtents(c, xcb_window_t(window->internalWinId()), extents);
    // Asking needs the window to exist before it is shown. Once it does, the
    // toolkit places it by its client area, not its frame, so the caller
    // must place the client area itself (see Form::place).
    const xcb_window_t root = rootWindow(c);
    if (!frame && !window->isVisible() && root != XCB_WINDOW_NONE
        && supported(c, root, atom(c, "_NET_REQUEST_FRAME_EXTENTS")))
        frame = requestExtents(c, root, xcb_window_t(window->winId()), extents);
    for (QWidget *other : QApplication::topLevelWidgets()) {
        if (frame)
            break;
        if (other != window && other->isVisible() && other->internalWinId())
            frame = frameExtents(c, xcb_window_t(other->internalWinId()), extents);
    }
    if (!frame)
        return std::nullopt;
    // The X server counts physical pixels; the toolkit's scale factor
    // (Xft.dpi, QT_SCALE_FACTOR) turns them into device-independent ones.
    return *frame / window->devicePixelRatioF();
}

} // namespace ui::platform
