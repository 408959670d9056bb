// A program the kernel-service tests start: it reports how it was started, or runs a few file calls.
//
// The report goes to $SYS_PROBE_OUT (written whole, then renamed into place): NUL-separated fields
// "pid=N", "ZANTRA_SCRIPT=..." and the like for the variables below ("NAME" alone when unset), then
// "argc=N" and the arguments. With SYS_PROBE_MODE=faults it instead creates $SYS_PROBE_OUT.data,
// writes three bytes one at a time and closes it, reporting each result. With SYS_PROBE_MODE=viewer
// the report ends with "content=" and the first bytes of the file named by the last argument.
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "platform.h"

int main(int argc, char** argv) {
    const char* out = getenv("SYS_PROBE_OUT");
    if (out == nullptr) return 2;
    std::string report;
    const char* mode = getenv("SYS_PROBE_MODE");
    if (mode != nullptr && std::string(mode) == "faults") {
        HFILE file = _lcreat((std::string(out) + ".data").c_str(), 0);
        for (int i = 0; i < 3; ++i) report += std::to_string(static_cast<int>(_lwrite(file, "x", 1))) + " ";
        report += std::to_string(_lclose(file));
    } else {
        report += "pid=" + std::to_string(getpid()) + '\0';
        for (const char* name : {"ZANTRA_SCRIPT", "QT_QPA_PLATFORM", "ZANTRA_FAULTS", "ZANTRA_TRANSCRIPT"}) {
            const char* value = getenv(name);
            report += std::string(name) + (value ? std::string("=") + value : std::string()) + '\0';
        }
        report += "argc=" + std::to_string(argc) + '\0';
        for (int i = 1; i < argc; ++i) report += std::string(argv[i]) + '\0';
        if (mode != nullptr && std::string(mode) == "viewer" && argc > 1) {
            FILE* shown = fopen(argv[argc - 1], "rb");
            char text[256] = {0};
            if (shown != nullptr) {
                size_t length = fread(text, 1, sizeof text - 1, shown);
                text[length] = '\0';
                fclose(shown);
            }
            report += std::string("content=") + text + '\0';
        }
    }
    std::string part = std::string(out) + ".part";
    FILE* file = fopen(part.c_str(), "wb");
    if (file == nullptr) return 1;
    fwrite(report.data(), 1, report.size(), file);
    fclose(file);
    return rename(part.c_str(), out) == 0 ? 0 : 1;
}
