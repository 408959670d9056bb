// An X server asked to accept a connection by hand, for a local display: the probe at a program's
// start then needs neither libxcb nor the four libraries it brings (their loading was most of the
// probe's time). The socket, the authority and the setup are those xcb uses for the same display, so
// a server that accepts this connection accepts xcb's; whatever this does not cover is left to xcb.
#include "x_setup.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr uint16_t familyLocal = 256;
constexpr uint16_t familyWild = 65535;
constexpr char mitCookie[] = "MIT-MAGIC-COOKIE-1";
constexpr char xdmAuthorization[] = "XDM-AUTHORIZATION-1";

// ":N" or ":N.S": the display's number; -1 for any other form (a host, a protocol, a path).
int localDisplayNumber(const char* display) {
    if (display[0] != ':' || !std::isdigit(static_cast<unsigned char>(display[1]))) return -1;
    const char* p = display + 1;
    long number = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        number = number * 10 + (*p - '0');
        if (number > 65535) return -1;
    }
    if (*p == '.') {
        if (!std::isdigit(static_cast<unsigned char>(*++p))) return -1;
        while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    }
    return *p == '\0' ? static_cast<int>(number) : -1;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// The server's socket as xcb finds it: the abstract name first, then the file.
int connectLocal(int number) {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    for (size_t lead : {size_t{1}, size_t{0}}) {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + lead, path.data(), path.size());
        socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + lead + path.size() + (1 - lead));
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return -1;
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) return fd;
        close(fd);
    }
    return -1;
}

std::string readWhole(const char* path) {
    std::string text;
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    char buffer[4096];
    ssize_t count;
    while ((count = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(count));
    close(fd);
    return text;
}

enum class Authority { none, cookie, xcbs };

// The authority xcb would send for a local connection to display number, as libXau picks it from the
// authority file ($XAUTHORITY, else ~/.Xauthority): the first MIT cookie of an entry for this host
// (or any host) and this display (or any); none without one. An entry of XDM-AUTHORIZATION-1, which
// xcb prefers, leaves the question to xcb.
Authority findAuthority(int number, std::string& cookie) {
    const char* named = std::getenv("XAUTHORITY");
    std::string file;
    if (named != nullptr) file = named;
    else if (const char* home = std::getenv("HOME")) file = std::string(home) + "/.Xauthority";
    else return Authority::none;
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0) return Authority::none;
    const std::string text = readWhole(file.c_str());
    const std::string display = std::to_string(number);
    Authority found = Authority::none;
    size_t at = 0;
    auto readShort = [&](uint16_t& value) {
        if (text.size() - at < 2) return false;
        value = static_cast<uint16_t>(static_cast<unsigned char>(text[at]) << 8 | static_cast<unsigned char>(text[at + 1]));
        at += 2;
        return true;
    };
    auto readCounted = [&](std::string& value) {
        uint16_t length = 0;
        if (!readShort(length) || text.size() - at < length) return false;
        value.assign(text, at, length);
        at += length;
        return true;
    };
    // A record cut short ends the file, as it ends libXau's reading.
    for (;;) {
        uint16_t family = 0;
        std::string address, entryDisplay, name, data;
        if (!readShort(family) || !readCounted(address) || !readCounted(entryDisplay) || !readCounted(name) ||
            !readCounted(data))
            break;
        bool forHost = family == familyWild || (family == familyLocal && address == host);
        bool forDisplay = entryDisplay.empty() || entryDisplay == display;
        if (!forHost || !forDisplay) continue;
        if (name == xdmAuthorization) return Authority::xcbs;
        if (name == mitCookie && found == Authority::none) {
            cookie = data;
            found = Authority::cookie;
        }
    }
    return found;
}

// A server that has gone by now is a refusal, not a SIGPIPE.
bool sendAll(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t count = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        sent += static_cast<size_t>(count);
    }
    return true;
}

void appendShort(std::string& bytes, size_t value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8 & 0xFF);
}

void appendPadded(std::string& bytes, const std::string& text) {
    bytes += text;
    bytes.append((4 - text.size() % 4) % 4, '\0');
}

}  // namespace

namespace start {

bool localXSetupAccepted(const char* display) {
    int number = localDisplayNumber(display);
    if (number < 0) return false;
    std::string cookie;
    Authority authority = findAuthority(number, cookie);
    if (authority == Authority::xcbs) return false;
    Descriptor server(connectLocal(number));
    if (server.get() < 0) return false;
    // The setup request, least significant byte first ('l'): protocol 11.0, the lengths of the
    // authority's name and data, then each of them padded to four bytes.
    const std::string name = authority == Authority::cookie ? mitCookie : "";
    std::string request = "l";
    request += '\0';
    appendShort(request, 11);
    appendShort(request, 0);
    appendShort(request, name.size());
    appendShort(request, cookie.size());
    appendShort(request, 0);
    appendPadded(request, name);
    appendPadded(request, cookie);
    if (!sendAll(server.get(), request)) return false;
    // The reply's first byte: 0 refused, 2 more authentication wanted, 1 accepted.
    unsigned char status = 0;
    ssize_t count;
    while ((count = read(server.get(), &status, 1)) < 0 && errno == EINTR) {
    }
    return count == 1 && status == 1;
}

}  // namespace start
