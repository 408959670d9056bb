// A virtual desktop for end-to-end tests: an Xvfb of its own (its display chosen by the server) with the
// openbox window manager, the X tools a person's actions are made with, and a program started on it.
#pragma once

#include <sys/types.h>

#include <map>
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
    Desktop();  // fails the test when the server or the window manager does not start
    ~Desktop();
    bool ready() const { return display >= 0; }
    std::string displayName() const { return ":" + std::to_string(display); }
    // Runs an X tool on this display and gives its standard output.
    std::string tool(const std::vector<std::string>& argv) const;
    // The id of the first window whose name matches the regular expression, waiting up to 10 s; 0: none.
    unsigned long waitForWindow(const std::string& namePattern) const;
    bool windowGone(unsigned long window) const;  // waits up to 10 s
    unsigned long activeWindow() const;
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

// Processor time a process used (user and system), in clock ticks.
long processorTicks(pid_t pid);

}  // namespace desktop
