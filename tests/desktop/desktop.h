// A virtual desktop for end-to-end tests: an Xvfb of its own (its display chosen by the server) with a
// window manager (openbox or icewm), the X tools a person's actions are made with, and a program started on it.
#pragma once

#include <sys/types.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace desktop {

// A started process, ended (SIGTERM, then SIGKILL) when it goes, unless it has ended already.
class Process {
public:
    Process() = default;
    Process(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
            const std::string& standardError = "/dev/null");
    explicit Process(pid_t started) : id(started) {}
    ~Process();
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    pid_t pid() const { return id; }
    bool running();
    // Waits for the end; the exit code, 128 + signal, or -1 when it is still running after the time.
    int wait(int seconds);

private:
    pid_t id = -1;
    int status = -1;
};

// The environment of this process with these changes; an empty value removes the variable.
std::map<std::string, std::string> environment(const std::map<std::string, std::string>& changes);

class Desktop {
public:
    // Fails the test when the server or the window manager ("openbox" or "icewm") does not start.
    explicit Desktop(const std::string& windowManagerName = "openbox");
    ~Desktop();
    bool ready() const { return display >= 0; }
    std::string displayName() const { return ":" + std::to_string(display); }
    // Runs an X tool on this display and gives its standard output.
    std::string tool(const std::vector<std::string>& argv) const;
    // The waits end as soon as what they wait for is there; their limits are what a loaded machine (many
    // tests and builds at once) may take to map a window or pass the activation, not a measure of speed.
    static constexpr int windowWaitSeconds = 40;
    static constexpr int activationWaitSeconds = 15;
    // The id of the first window whose name matches the regular expression, waiting for it; 0: none.
    unsigned long waitForWindow(const std::string& namePattern) const;
    bool windowGone(unsigned long window) const;  // waits for it to be unmapped or destroyed
    unsigned long activeWindow() const;
    bool becomesActive(unsigned long window) const;  // waits for the desktop's activation
    void activate(unsigned long window) const;  // as a click on its title bar would, waiting for it
    // The frame's outer top left corner on the screen: the window's own area less the desktop's frame.
    struct Point {
        int x = 0, y = 0;
        bool operator==(const Point&) const = default;
    };
    Point frameCorner(unsigned long window) const;
    // Where a window's own area is on the screen, and the desktop's frame around it.
    struct Geometry {
        int x = 0, y = 0, width = 0, height = 0;
    };
    Geometry geometry(unsigned long window) const;
    std::vector<int> frameExtents(unsigned long window) const;  // left, right, top, bottom
    std::string property(unsigned long window, const std::string& name) const;
    void key(const std::string& keys) const;  // xdotool key names, spaced
    void type(const std::string& text) const;
    void click(int x, int y) const;         // the left button, at a screen point
    void releaseKeys() const;               // every modifier and key a round may have left held
    // A window's pixels, as 0xRRGGBB, row by row.
    struct Picture {
        int width = 0, height = 0;
        std::vector<unsigned> pixels;
        unsigned at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    };
    Picture photograph(unsigned long window) const;

private:
    int display = -1;
    Process server;
    Process windowManager;
};

inline std::ostream& operator<<(std::ostream& out, const Desktop::Point& p) {
    return out << "(" << p.x << ", " << p.y << ")";
}

}  // namespace desktop
