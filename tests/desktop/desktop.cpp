// A virtual desktop for end-to-end tests: Xvfb, a window manager and the X tools, each a process of the test's.
#include "desktop.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

// Runs an X server, a window manager and short-lived X tools as child processes, and turns what
// the tools print into window ids, geometry and pixels. Every child goes through one spawn helper,
// and a pipe carries back the output that is wanted. The constructor must find the server's
// display number first, since the window manager and each later tool call are pointed at that
// display. Waits repeat a tool call until its text shows the wanted state or a deadline passes, so
// they give 0 or false on a timeout rather than throw.
extern char** environ;

namespace desktop {

namespace {

using Clock = std::chrono::steady_clock;

void pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// The pointers lead into the strings given, so that vector must stay alive and unchanged while
// they are used. The closing null is what exec-style calls take as the end of the list.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

std::vector<std::string> environmentStrings(const std::map<std::string, std::string>& env) {
    std::vector<std::string> out;
    for (const auto& [name, value] : env) out.push_back(name + "=" + value);
    return out;
}

// Spawns argv (looked up on PATH): standard input from /dev/null, standard output to a descriptor (or
// /dev/null), standard error appended to a file; closeInChild is closed there.
pid_t spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
            const std::string& standardError, int standardOutput = -1, int closeInChild = -1) {
    // posix_spawnp takes arrays of writable char pointers, so the constant inputs are copied into
    // locals that last until the call returns.
    std::vector<std::string> args = argv;
    std::vector<std::string> envStrings = environmentStrings(env);
    std::vector<char*> argp = pointers(args), envp = pointers(envStrings);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (standardOutput >= 0) posix_spawn_file_actions_adddup2(&actions, standardOutput, 1);
    else posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, standardError.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // A child that kept the pipe's read end would hold it open after the parent closed its own.
    if (closeInChild >= 0) posix_spawn_file_actions_addclose(&actions, closeInChild);
    pid_t pid = -1;
    // posix_spawnp returns an error number and leaves errno alone; any failure becomes -1, which
    // callers test as pid > 0 and Process treats as not running.
    if (posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argp.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Reads what a descriptor gives until its end or the deadline.
std::string readAll(int fd, int seconds) {
    std::string out;
    auto deadline = Clock::now() + std::chrono::seconds(seconds);
    char buffer[4096];
    while (Clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        // Waiting in slices of 100 ms lets the loop look at its deadline even when nothing
        // arrives. A timeout or an interrupted poll just tries again; a closed pipe wakes poll
        // too, and read then gives 0.
        if (poll(&p, 1, 100) <= 0) continue;
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    return out;
}

}  // namespace

Process::Process(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                 const std::string& standardError)
    : id(spawn(argv, env, standardError)) {}

// An exit code is never negative, so -1 from wait can only mean that SIGTERM did not end it within
// five seconds. The waitpid after SIGKILL blocks until the child is reaped, so no zombie stays
// behind.
Process::~Process() {
    if (!running()) return;
    kill(id, SIGTERM);
    if (wait(5) == -1) {
        kill(id, SIGKILL);
        waitpid(id, &status, 0);
    }
}

// The source gives up its id, so that only one object ever ends the process.
Process::Process(Process&& other) noexcept : id(other.id), status(other.status) { other.id = -1; }

// Swapping hands the old process to the right-hand side. With a temporary there, as in
// windowManager = Process(), the old process is ended when that temporary is destroyed, at the end
// of the statement.
Process& Process::operator=(Process&& other) noexcept {
    std::swap(id, other.id);
    std::swap(status, other.status);
    return *this;
}

bool Process::running() {
    // Covers a process that never started (-1) and one already reaped, whose id is negative. Such
    // a number must not reach kill or waitpid, which read it as a process group.
    if (id <= 0) return false;
    if (waitpid(id, &status, WNOHANG) == id) {
        id = -id;  // ended; keeps the number for pid()
        return false;
    }
    return true;
}

int Process::wait(int seconds) {
    auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (running()) {
        if (Clock::now() > deadline) return -1;
        pause(10);
    }
    // The status stays stored after the reaping, so a later call gives the same result. An exit
    // with 3 gives 3; an end by SIGTERM (15) gives 128 + 15 = 143.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::map<std::string, std::string> environment(const std::map<std::string, std::string>& changes) {
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        // Split at the first equals sign, so a value may hold more of them: A=b=c gives the name A
        // and the value b=c.
        size_t equals = entry.find('=');
        if (equals != std::string::npos) env[entry.substr(0, equals)] = entry.substr(equals + 1);
    }
    for (const auto& [name, value] : changes) {
        if (value.empty()) env.erase(name);
        else env[name] = value;
    }
    return env;
}

Desktop::Desktop(const std::string& windowManagerName) {
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "no pipe";
        return;
    }
    // The server writes the number of the display it took to the descriptor once it listens, so that
    // tests in parallel never share one.
    pid_t pid = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                      environment({}), "/dev/null", -1, fds[0]);
    // The parent's copy of the write end has to go before reading: while it is open the pipe has
    // no end, and readAll would run to its deadline.
    close(fds[1]);
    std::string number = pid > 0 ? readAll(fds[0], windowWaitSeconds) : "";
    close(fds[0]);
    // Owned from here on, even if no number came, so that the failure path below ends the server
    // as well.
    if (pid > 0) server = Process(pid);
    if (number.empty() || number[0] < '0' || number[0] > '9') {
        ADD_FAILURE() << "Xvfb did not start (scripts/setup installs it)";
        return;
    }
    // stoi stops at the line break after the digits: "99" and a newline give 99, and displayName()
    // gives ":99".
    display = std::stoi(number);
    std::vector<std::string> command{windowManagerName};
    if (windowManagerName == "openbox") command.push_back("--sm-disable");
    std::map<std::string, std::string> env = environment({{"DISPLAY", displayName()}, {"WAYLAND_DISPLAY", ""}});
    windowManager = Process(command, env);
    // A window manager that ended before it took the screen (seen once on a loaded machine) is started again.
    int starts = 1;
    auto deadline = Clock::now() + std::chrono::seconds(windowWaitSeconds);
    // A window manager that follows the desktop conventions sets this property on the root window
    // once it is in charge; xprop then prints "window id" with a number.
    while (tool({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") == std::string::npos) {
        if (Clock::now() > deadline) {
            ADD_FAILURE() << windowManagerName << " did not start (scripts/setup installs it), started " << starts
                          << " times";
            // Makes ready() false, though the server itself is running.
            display = -1;
            return;
        }
        // At most three starts in all, and they share the one deadline. One that is still running
        // is left to finish starting.
        if (!windowManager.running() && starts < 3) {
            windowManager = Process(command, env);
            ++starts;
        }
        pause(50);
    }
}

// The window manager goes before its server.
Desktop::~Desktop() { windowManager = Process(); }

std::string Desktop::tool(const std::vector<std::string>& argv) const {
    int fds[2];
    if (pipe(fds) != 0) return "";
    pid_t pid = spawn(argv, environment({{"DISPLAY", displayName()}}), "/dev/null", fds[1], fds[0]);
    close(fds[1]);
    // The output is read before the tool is waited for: a tool that writes more than the pipe
    // holds, as xwd does, would otherwise block and never end.
    std::string out = pid > 0 ? readAll(fds[0], 20) : "";
    close(fds[0]);
    // The temporary owns the tool: if it is still running after five seconds, the destructor ends
    // it.
    if (pid > 0) Process(pid).wait(5);
    return out;
}

unsigned long Desktop::waitForWindow(const std::string& namePattern) const {
    auto deadline = Clock::now() + std::chrono::seconds(windowWaitSeconds);
    do {
        std::string found = tool({"xdotool", "search", "--onlyvisible", "--name", namePattern});
        // xdotool prints one id per line and stoul stops at the first line break, so the first
        // match is taken.
        if (!found.empty()) return std::stoul(found);
        pause(50);
    } while (Clock::now() < deadline);
    return 0;
}

bool Desktop::windowGone(unsigned long window) const {
    auto deadline = Clock::now() + std::chrono::seconds(windowWaitSeconds);
    do {
        // A destroyed window makes xwininfo print no map state on standard output, and an unmapped
        // one shows another state; both lack this text and count as gone.
        if (tool({"xwininfo", "-id", std::to_string(window)}).find("Map State: IsViewable") == std::string::npos)
            return true;
        pause(50);
    } while (Clock::now() < deadline);
    return false;
}

unsigned long Desktop::activeWindow() const {
    std::string out = tool({"xdotool", "getactivewindow"});
    return out.empty() ? 0 : std::stoul(out);
}

bool Desktop::becomesActive(unsigned long window) const {
    auto deadline = Clock::now() + std::chrono::seconds(activationWaitSeconds);
    do {
        if (activeWindow() == window) return true;
        pause(50);
    } while (Clock::now() < deadline);
    return false;
}

void Desktop::activate(unsigned long window) const {
    tool({"xdotool", "windowactivate", "--sync", std::to_string(window)});
}

// Extents come as left, right, top, bottom, so 0 and 2 are the ones to take off. An area at (105,
// 130) with extents 5, 5, 25, 5 has its frame corner at (100, 105). Without four extents the
// area's own corner is given.
Desktop::Point Desktop::frameCorner(unsigned long window) const {
    Geometry inner = geometry(window);
    std::vector<int> frame = frameExtents(window);
    if (frame.size() != 4) return Point{inner.x, inner.y};
    return Point{inner.x - frame[0], inner.y - frame[2]};
}

Desktop::Geometry Desktop::geometry(unsigned long window) const {
    std::string info = tool({"xwininfo", "-id", std::to_string(window)});
    auto field = [&](const char* name) {
        std::smatch m;
        std::regex pattern(std::string(name) + ":\\s+(-?[0-9]+)");
        // -99999 marks a field that xwininfo did not print, as for a window that is gone.
        return std::regex_search(info, m, pattern) ? std::stoi(m[1]) : -99999;
    };
    return Geometry{field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height")};
}

std::vector<int> Desktop::frameExtents(unsigned long window) const {
    std::string text = property(window, "_NET_FRAME_EXTENTS");
    std::vector<int> extents;
    std::regex number("-?[0-9]+");
    // xprop prints the name, its type, an equals sign and the numbers; with no equals sign the
    // property is not set and the list stays empty.
    size_t equals = text.find('=');
    if (equals == std::string::npos) return extents;
    std::string values = text.substr(equals);
    for (auto it = std::sregex_iterator(values.begin(), values.end(), number); it != std::sregex_iterator(); ++it)
        extents.push_back(std::stoi(it->str()));
    return extents;
}

std::string Desktop::property(unsigned long window, const std::string& name) const {
    return tool({"xprop", "-id", std::to_string(window), name});
}

void Desktop::key(const std::string& keys) const {
    std::vector<std::string> argv{"xdotool", "key", "--delay", "30"};
    std::istringstream words(keys);
    // Each word becomes an argument of its own in a single xdotool call, so "Tab Return" presses
    // the two keys in that order.
    for (std::string word; words >> word;) argv.push_back(word);
    tool(argv);
}

void Desktop::type(const std::string& text) const { tool({"xdotool", "type", "--delay", "30", text}); }

void Desktop::click(int x, int y) const {
    tool({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
}

void Desktop::releaseKeys() const {
    tool({"xdotool", "keyup", "--delay", "0", "Alt_L", "Alt_R", "Control_L", "Control_R", "Shift_L", "Shift_R", "F4",
          "Return", "Escape", "space"});
}

// xwd's picture of a window: a header of big-endian words, a colour table, then the pixels.
Desktop::Picture Desktop::photograph(unsigned long window) const {
    Picture picture;
    std::string data = tool({"xwd", "-silent", "-id", std::to_string(window)});
    auto word = [&](size_t index) -> unsigned {
        size_t at = index * 4;
        // Reading past the end gives 0, so empty or cut-off output leads to 0 bytes per pixel and
        // is turned away by the check below.
        if (at + 4 > data.size()) return 0;
        return (static_cast<unsigned char>(data[at]) << 24) | (static_cast<unsigned char>(data[at + 1]) << 16) |
               (static_cast<unsigned char>(data[at + 2]) << 8) | static_cast<unsigned char>(data[at + 3]);
    };
    unsigned headerSize = word(0), width = word(4), height = word(5), byteOrder = word(7);
    unsigned bitsPerPixel = word(11), bytesPerLine = word(12), colours = word(19);
    unsigned redMask = word(14), greenMask = word(15), blueMask = word(16);
    // The pixels start after the header and the colour table of 12 bytes an entry: a header of 107
    // bytes and 256 colours put them at 107 + 3072 = 3179.
    size_t offset = headerSize + static_cast<size_t>(colours) * 12;
    unsigned bytesPerPixel = bitsPerPixel / 8;
    if (bytesPerPixel < 3 || bytesPerPixel > 4 || offset + static_cast<size_t>(height) * bytesPerLine > data.size())
        return picture;
    auto channel = [](unsigned pixel, unsigned mask) {
        // Without this a mask of 0 would keep the search for its lowest set bit going for ever.
        if (!mask) return 0u;
        unsigned shift = 0;
        while (!((mask >> shift) & 1)) ++shift;
        // For the mask 0x00FF00 the shift is 8, so the pixel 0x123456 gives 0x34.
        return ((pixel & mask) >> shift) & 0xFF;
    };
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            // Rows are stepped by bytesPerLine, not width times bytesPerPixel, because a row may
            // end in padding.
            const unsigned char* p =
                reinterpret_cast<const unsigned char*>(data.data()) + offset + y * bytesPerLine + x * bytesPerPixel;
            unsigned pixel = 0;
            // Byte order 0 puts the lowest byte first: 56 34 12 00 becomes 0x00123456. Any other
            // order takes the first byte as the highest.
            for (unsigned b = 0; b < bytesPerPixel; ++b)
                pixel |= static_cast<unsigned>(p[b]) << (8 * (byteOrder == 0 ? b : bytesPerPixel - 1 - b));
            // Appended row by row, the order in which Picture::at looks pixels up.
            picture.pixels.push_back(channel(pixel, redMask) << 16 | channel(pixel, greenMask) << 8 |
                                     channel(pixel, blueMask));
        }
    }
    return picture;
}

}  // namespace desktop
