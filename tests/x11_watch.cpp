// Watches, every 2 ms, where each window that the window manager manages
// shows its client area, from the moment it is first viewable: one line when
// it first is, and one each time its place or size changes, until stopped.
//   id milliseconds x y width height
// The milliseconds count from the start of this program.
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

namespace {

volatile std::sig_atomic_t stopping = 0;

struct Seen
{
    int x, y, width, height;
    bool operator==(const Seen &) const = default;
};

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, false, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

std::vector<xcb_window_t> clients(xcb_connection_t *c, xcb_window_t root, xcb_atom_t list)
{
    std::vector<xcb_window_t> ids;
    xcb_get_property_reply_t *reply =
        xcb_get_property_reply(c, xcb_get_property(c, false, root, list, XCB_ATOM_WINDOW, 0, 1024), nullptr);
    if (reply && reply->format == 32) {
        const auto *v = static_cast<const xcb_window_t *>(xcb_get_property_value(reply));
        ids.assign(v, v + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return ids;
}

// Where the client area is on the screen, if the window is viewable.
bool where(xcb_connection_t *c, xcb_window_t root, xcb_window_t id, Seen &seen)
{
    const auto attributesCookie = xcb_get_window_attributes(c, id);
    const auto geometryCookie = xcb_get_geometry(c, id);
    const auto placeCookie = xcb_translate_coordinates(c, id, root, 0, 0);
    xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(c, attributesCookie, nullptr);
    xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(c, geometryCookie, nullptr);
    xcb_translate_coordinates_reply_t *place = xcb_translate_coordinates_reply(c, placeCookie, nullptr);
    const bool viewable = attributes && geometry && place && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    if (viewable)
        seen = {place->dst_x, place->dst_y, geometry->width, geometry->height};
    std::free(attributes);
    std::free(geometry);
    std::free(place);
    return viewable;
}

} // namespace

int main()
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "x11_watch: can't open the display\n");
        return 1;
    }
    std::signal(SIGTERM, [](int) { stopping = 1; });
    std::signal(SIGINT, [](int) { stopping = 1; });
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t list = atom(c, "_NET_CLIENT_LIST");
    const auto start = std::chrono::steady_clock::now();
    std::map<xcb_window_t, Seen> last;
    while (!stopping && !xcb_connection_has_error(c)) {
        const auto now = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        for (xcb_window_t id : clients(c, root, list)) {
            Seen seen{};
            if (!where(c, root, id, seen))
                continue;
            const auto known = last.find(id);
            if (known != last.end() && known->second == seen)
                continue;
            last[id] = seen;
            std::printf("0x%x %.1f %d %d %d %d\n", id, now, seen.x, seen.y, seen.width, seen.height);
            std::fflush(stdout);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    xcb_disconnect(c);
    return 0;
}
