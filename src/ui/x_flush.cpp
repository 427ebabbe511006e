/*
 * Puts a painted rectangle into an X11 window with a single PutImage request. flushToX first tests
 * the picture, the rectangle and the request size, and only then asks targetFor about the window,
 * since that can cost a round trip to the server. targetFor remembers one window in a static and
 * flushToX reuses a static pixel buffer, neither guarded by a lock, so calls must not overlap.
 */
#include "x_flush.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QSysInfo>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <vector>

#include <xcb/xcb.h>

namespace ui {

namespace {

xcb_connection_t *x11Connection()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The depth of a visual whose pixels are laid out as the toolkit's 32-bit
// images are (red in bits 16-23, blue in 0-7), or 0.
int depthOfPlainVisual(xcb_connection_t *c, xcb_visualid_t visual)
{
    const xcb_setup_t *setup = xcb_get_setup(c);
    const bool lsbHost = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    // Pixels go out in the host's byte order, unswapped, so the server has to expect the same
    // order.
    if (setup->image_byte_order != (lsbHost ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST))
        return 0;
    for (auto screens = xcb_setup_roots_iterator(setup); screens.rem; xcb_screen_next(&screens)) {
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem; xcb_depth_next(&depths)) {
            for (auto v = xcb_depth_visuals_iterator(depths.data); v.rem; xcb_visualtype_next(&v)) {
                if (v.data->visual_id != visual)
                    continue;
                // A DirectColor visual can have these masks too, but sends each channel through a
                // colormap.
                const bool plain = v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xff0000
                    && v.data->green_mask == 0xff00 && v.data->blue_mask == 0xff;
                return plain ? depths.data->depth : 0;
            }
        }
    }
    return 0;
}

// Depth counts the meaningful bits, not the storage: depth 24 may be packed in 24 or 32 bits, and
// flushToX sends four bytes a pixel.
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
    // A graphics context belongs to its connection, so its id means nothing on another one.
    if (last.connection == c && last.gc != XCB_NONE)
        xcb_free_gc(c, last.gc);
    // Stored before the server is asked, so a refusal (depth 0) is remembered as well and not
    // asked for again.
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
    // At a ratio of 1 the area's coordinates are also the image's pixels.
    if (!c || !device || device->devType() != QInternal::Image || window->devicePixelRatio() != 1.0)
        return false;
    const QImage &image = *static_cast<QImage *>(device);
    // The bytes the toolkit would send: in a window of depth 24 the server
    // ignores the top byte of each pixel.
    const bool fourBytes = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
        || image.format() == QImage::Format_ARGB32_Premultiplied;
    // Clipping keeps the row copies inside the image: an area 20 wide starting at x = -5 becomes
    // 15 wide at 0.
    const QRect rect = area & image.rect() & QRect(QPoint(), window->size());
    if (!fourBytes || rect.isEmpty())
        return false;
    const auto rowBytes = size_t(rect.width()) * 4;
    const size_t bytes = rowBytes * size_t(rect.height());
    // The limit counts four-byte units: at 65535 units, 262140 bytes, a 256 by 256 rectangle
    // (262144 bytes) is refused.
    if (bytes + sizeof(xcb_put_image_request_t) > size_t(xcb_get_maximum_request_length(c)) * 4)
        return false;
    const Target &target = targetFor(c, xcb_window_t(window->winId()));
    if (!target.depth)
        return false;

    static std::vector<uint8_t> pixels;
    pixels.resize(bytes);
    // Image rows span the whole store, while the request needs the rectangle's rows back to back.
    for (int y = 0; y < rect.height(); ++y)
        std::memcpy(pixels.data() + size_t(y) * rowBytes, image.constScanLine(rect.top() + y) + rect.left() * 4, rowBytes);
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, target.window, target.gc, uint16_t(rect.width()),
                  uint16_t(rect.height()), int16_t(rect.left()), int16_t(rect.top()), 0, uint8_t(target.depth),
                  uint32_t(bytes), pixels.data());
    xcb_flush(c);
    return true;
}

} // namespace ui
