// The window system, spoken to directly over the X connection the toolkit
// opened: whether a display opens at all, the frame the window manager draws,
// and the painted pixels of a count sent as one small image. Built when the
// configure step finds the xcb headers and compiles this file against them
// (platform_generic.cpp otherwise).
#include "platform.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QSysInfo>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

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

// ---- Pixels

namespace {

// The depth of a visual whose pixels are laid out as the toolkit's 32-bit
// images are (red in bits 16-23, blue in 0-7), or 0.
int depthOfPlainVisual(xcb_connection_t *c, xcb_visualid_t visual)
{
    const xcb_setup_t *setup = xcb_get_setup(c);
    const bool lsbHost = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    if (setup->image_byte_order != (lsbHost ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST))
        return 0;
    for (auto screens = xcb_setup_roots_iterator(setup); screens.rem; xcb_screen_next(&screens)) {
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem; xcb_depth_next(&depths)) {
            for (auto v = xcb_depth_visuals_iterator(depths.data); v.rem; xcb_visualtype_next(&v)) {
                if (v.data->visual_id != visual)
                    continue;
                const bool plain = v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xff0000
                    && v.data->green_mask == 0xff00 && v.data->blue_mask == 0xff;
                return plain ? depths.data->depth : 0;
            }
        }
    }
    return 0;
}

bool thirtyTwoBitsPerPixel(xcb_connection_t *c, int depth)
{
    const xcb_setup_t *setup = xcb_get_setup(c);
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
        if (f.data->depth == depth)
            return f.data->bits_per_pixel == 32;
    }
    return false;
}

// What was found out about the last window shown, asked of the server once
// per window: its depth when its pixels are the store's, else 0, and a
// graphics context for it.
struct Target
{
    xcb_connection_t *connection = nullptr;
    xcb_window_t window = XCB_WINDOW_NONE;
    int depth = 0;
    xcb_gcontext_t gc = XCB_NONE;
};

const Target &targetFor(xcb_connection_t *c, xcb_window_t window)
{
    static Target last;
    if (last.connection == c && last.window == window)
        return last;
    if (last.connection == c && last.gc != XCB_NONE)
        xcb_free_gc(c, last.gc);
    last = Target{c, window};
    xcb_get_window_attributes_reply_t *attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    if (attributes) {
        const int depth = depthOfPlainVisual(c, attributes->visual);
        if (depth && thirtyTwoBitsPerPixel(c, depth)) {
            last.depth = depth;
            last.gc = xcb_generate_id(c);
            const uint32_t noExposures = 0;
            xcb_create_gc(c, last.gc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
        }
    }
    free(attributes);
    return last;
}

} // namespace

bool flushToX(QBackingStore *store, QWindow *window, const QRect &area)
{
    xcb_connection_t *c = x11Connection();
    QPaintDevice *device = store->paintDevice();
    if (!c || !device || device->devType() != QInternal::Image || window->devicePixelRatio() != 1.0)
        return false;
    const QImage &image = *static_cast<QImage *>(device);
    // The bytes the toolkit would send: in a window of depth 24 the server
    // ignores the top byte of each pixel.
    const bool fourBytes = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
        || image.format() == QImage::Format_ARGB32_Premultiplied;
    const QRect rect = area & image.rect() & QRect(QPoint(), window->size());
    if (!fourBytes || rect.isEmpty())
        return false;
    const auto rowBytes = size_t(rect.width()) * 4;
    const size_t bytes = rowBytes * size_t(rect.height());
    if (bytes + sizeof(xcb_put_image_request_t) > size_t(xcb_get_maximum_request_length(c)) * 4)
        return false;
    const Target &target = targetFor(c, xcb_window_t(window->winId()));
    if (!target.depth)
        return false;

    static std::vector<uint8_t> pixels;
    pixels.resize(bytes);
    for (int y = 0; y < rect.height(); ++y)
        std::memcpy(pixels.data() + size_t(y) * rowBytes, image.constScanLine(rect.top() + y) + rect.left() * 4, rowBytes);
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, target.window, target.gc, uint16_t(rect.width()),
                  uint16_t(rect.height()), int16_t(rect.left()), int16_t(rect.top()), 0, uint8_t(target.depth),
                  uint32_t(bytes), pixels.data());
    xcb_flush(c);
    return true;
}

} // namespace ui::platform
