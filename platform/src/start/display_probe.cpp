// The display's probe: an X connection's setup accepted (asked by hand for a local display, else
// made and closed with xcb), a Wayland socket connected to. The xcb library is loaded only for an X
// display that the setup by hand leaves to it: a program that shows no window (or runs offscreen, on
// Wayland or on a local X display that accepts it) does not load it at its start.
#include "display_probe.h"
#include "x_setup.h"

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

bool isSet(const char* value) { return value != nullptr && *value != '\0'; }

const char advice[] = "; set DISPLAY, or QT_QPA_PLATFORM=offscreen";

// The library stays loaded: the windowing side goes on to use it for the same display.
bool xAnswers(const char* display) {
    if (start::localXSetupAccepted(display)) return true;
    void* library = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return false;
    auto connect = reinterpret_cast<decltype(&xcb_connect)>(dlsym(library, "xcb_connect"));
    auto hasError = reinterpret_cast<decltype(&xcb_connection_has_error)>(dlsym(library, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<decltype(&xcb_disconnect)>(dlsym(library, "xcb_disconnect"));
    if (connect == nullptr || hasError == nullptr || disconnect == nullptr) return false;
    xcb_connection_t* connection = connect(display, nullptr);
    bool answers = hasError(connection) == 0;
    disconnect(connection);
    return answers;
}

// A relative WAYLAND_DISPLAY names a socket in XDG_RUNTIME_DIR, as libwayland reads it.
bool waylandAnswers(const char* name) {
    std::string path = name;
    if (path.front() != '/') {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (!isSet(runtime)) return false;
        path = std::string(runtime) + "/" + path;
    }
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool answers = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return answers;
}

std::string xProblem(const char* display) {
    if (!isSet(display)) return std::string("cannot open a display: DISPLAY is not set") + advice;
    if (xAnswers(display)) return "";
    return std::string("cannot open display '") + display + "'" + advice;
}

std::string waylandProblem(const char* waylandDisplay) {
    if (!isSet(waylandDisplay)) return std::string("cannot open a Wayland display: WAYLAND_DISPLAY is not set") + advice;
    if (waylandAnswers(waylandDisplay)) return "";
    return std::string("cannot open Wayland display '") + waylandDisplay + "'" + advice;
}

}  // namespace

namespace start {

std::string displayProblem(const std::string& platform, const char* display, const char* waylandDisplay) {
    if (platform.empty()) {
        // Qt's own choice: Wayland where the session offers it, else X11.
        if (!isSet(display) && !isSet(waylandDisplay))
            return std::string("cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set") + advice;
        if (isSet(waylandDisplay) && waylandProblem(waylandDisplay).empty()) return "";
        return isSet(display) ? xProblem(display) : waylandProblem(waylandDisplay);
    }
    // A list ("wayland;xcb") is tried in its order: one platform that can start is enough.
    std::string first;
    size_t begin = 0;
    while (begin <= platform.size()) {
        size_t end = platform.find(';', begin);
        std::string name = platform.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        begin = end == std::string::npos ? platform.size() + 1 : end + 1;
        std::string problem;
        if (name == "xcb") problem = xProblem(display);
        else if (name.rfind("wayland", 0) == 0) problem = waylandProblem(waylandDisplay);
        if (problem.empty()) return "";
        if (first.empty()) first = problem;
    }
    return first;
}

}  // namespace start
