// Starts a program and prints the milliseconds until its first top-level window titled as asked
// is mapped, read from the X server's own map notification; then ends the program with SIGTERM.
//
//   startup_timer TITLE PROGRAM [ARGS...]
//
// It listens to the root window's substructure events before the program starts, so no map can
// be missed and nothing polls the server while the program starts. Exits 1 when the program ends
// (or 30 s pass) before such a window is mapped.
#include <xcb/xcb.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

long long nowNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    xcb_atom_t result = XCB_ATOM_NONE;
    if (reply)
        result = reply->atom;
    std::free(reply);
    return result;
}

std::string property(xcb_connection_t *c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    xcb_get_property_reply_t *reply
        = xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, 1024), nullptr);
    std::string value;
    if (reply) {
        value.assign(static_cast<const char *>(xcb_get_property_value(reply)),
                     static_cast<size_t>(xcb_get_property_value_length(reply)));
        std::free(reply);
    }
    return value;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TITLE PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const std::string title = argv[1];

    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "cannot connect to the display\n");
        return 2;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_request_check(
        c, xcb_change_window_attributes_checked(c, screen->root, XCB_CW_EVENT_MASK, &mask));
    const xcb_atom_t netWmName = atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");

    const long long start = nowNs();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }

    const int fd = xcb_get_file_descriptor(c);
    long long mapped = -1;
    while (mapped < 0 && nowNs() - start < 30LL * 1000000000LL) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "the program ended before showing its window\n");
            return 1;
        }
        pollfd p {fd, POLLIN, 0};
        poll(&p, 1, 20);
        while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY && mapped < 0) {
                const long long at = nowNs();
                const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                const std::string name = property(c, map->window, netWmName, utf8);
                if (name == title
                    || property(c, map->window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) == title)
                    mapped = at;
            }
            std::free(event);
        }
        if (xcb_connection_has_error(c))
            break;
    }
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    xcb_disconnect(c);
    if (mapped < 0) {
        std::fprintf(stderr, "no window titled \"%s\" was mapped\n", title.c_str());
        return 1;
    }
    std::printf("%lld\n", (mapped - start) / 1000000);
    return 0;
}
