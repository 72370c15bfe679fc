// Measures from outside a program how long its window takes to answer: the window manager's
// ping (_NET_WM_PING), sent every few milliseconds to the top-level window of a process, and
// answered by the program's event loop. Prints the longest wait and how many waits passed
// 16 ms, once the process has ended; each wait over 16 ms is also told on the error output,
// with the time of its ping since the first, to place it among the phases of a run. With
// TITLE only a window of that title is pinged (a program may show and close others
// meanwhile); a window that goes is looked for again.
//   wmping PID [INTERVAL_MS [TITLE]]
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <signal.h>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

// Running, and not merely waiting to be reaped by its parent.
bool alive(pid_t pid)
{
    if (kill(pid, 0) != 0)
        return false;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
    FILE *f = std::fopen(path, "r");
    if (!f)
        return true;
    char state = 0;
    const int got = std::fscanf(f, "%*d (%*[^)]) %c", &state);
    std::fclose(f);
    return got != 1 || (state != 'Z' && state != 'X');
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
    std::free(r);
    return a;
}

bool titled(xcb_connection_t *c, xcb_window_t w, const char *title)
{
    if (!title)
        return true;
    xcb_get_property_reply_t *p = xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
    const bool same = p && size_t(xcb_get_property_value_length(p)) == std::strlen(title) &&
                      std::memcmp(xcb_get_property_value(p), title, std::strlen(title)) == 0;
    std::free(p);
    return same;
}

// The mapped top-level window whose _NET_WM_PID is pid (and title, when given), or 0.
xcb_window_t findWindow(xcb_connection_t *c, xcb_window_t root, xcb_atom_t pidAtom, uint32_t pid,
                        const char *title)
{
    xcb_window_t found = 0;
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    if (!tree)
        return 0;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
        xcb_get_property_reply_t *p = xcb_get_property_reply(
            c, xcb_get_property(c, 0, children[i], pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        if (p && xcb_get_property_value_length(p) == 4 &&
            *static_cast<uint32_t *>(xcb_get_property_value(p)) == pid) {
            xcb_get_window_attributes_reply_t *a = xcb_get_window_attributes_reply(
                c, xcb_get_window_attributes(c, children[i]), nullptr);
            if (a && a->map_state == XCB_MAP_STATE_VIEWABLE && titled(c, children[i], title))
                found = children[i];
            std::free(a);
        }
        std::free(p);
    }
    std::free(tree);
    return found;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: wmping PID [INTERVAL_MS]\n");
        return 2;
    }
    const uint32_t pid = uint32_t(std::atoi(argv[1]));
    const int interval = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const char *title = argc > 3 ? argv[3] : nullptr;
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "wmping: no X display\n");
        return 1;
    }
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t protocols = atom(c, "WM_PROTOCOLS"), ping = atom(c, "_NET_WM_PING"),
                     pidAtom = atom(c, "_NET_WM_PID");
    // Answers go to the root window, to those who listen there for its structure.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    xcb_window_t window = 0;
    auto find = [&] {
        while (!window && alive(pid_t(pid))) {
            window = findWindow(c, root, pidAtom, pid, title);
            if (!window)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    };
    std::vector<double> waits;
    uint32_t serial = 0;
    Clock::time_point firstPing{};
    while (alive(pid_t(pid))) {
        find();
        if (!window)
            break;
        ++serial;
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = protocols;
        event.data.data32[0] = ping;
        event.data.data32[1] = serial; // the timestamp field, echoed back
        event.data.data32[2] = window;
        xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char *>(&event));
        xcb_flush(c);
        const Clock::time_point sent = Clock::now();
        if (waits.empty())
            firstPing = sent;
        bool answered = false;
        while (!answered && alive(pid_t(pid))) {
            pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
            poll(&fd, 1, 50);
            while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
                if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                    auto *m = reinterpret_cast<xcb_client_message_event_t *>(e);
                    if (m->data.data32[0] == ping && m->data.data32[1] == serial)
                        answered = true;
                } else if ((e->response_type & 0x7f) == XCB_DESTROY_NOTIFY) {
                    if (reinterpret_cast<xcb_destroy_notify_event_t *>(e)->window == window)
                        window = 0;
                }
                std::free(e);
            }
            if (!window || xcb_connection_has_error(c))
                break;
        }
        if (!answered) {
            window = 0; // the window went: look for it again
            continue;
        }
        waits.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        if (waits.back() > 16)
            std::fprintf(stderr, "wmping wait_ms=%.1f at_ms=%.0f\n", waits.back(),
                         std::chrono::duration<double, std::milli>(sent - firstPing).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(interval));
    }
    std::sort(waits.begin(), waits.end());
    const double worst = waits.empty() ? 0 : waits.back();
    const auto over = std::count_if(waits.begin(), waits.end(), [](double w) { return w > 16; });
    const double p99 = waits.empty() ? 0 : waits[size_t(double(waits.size() - 1) * 0.99)];
    std::printf("wmping pings=%zu worst_ms=%.1f p99_ms=%.1f over_16ms=%ld\n", waits.size(), worst,
                p99, long(over));
    xcb_disconnect(c);
    return 0;
}
