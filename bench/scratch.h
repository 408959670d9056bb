// A benchmark's own folder under $TMPDIR (else /tmp), removed when the benchmark's process ends through
// exit or a return from main: the system's temporary folder keeps nothing of a run.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

inline std::vector<std::string>& scratchFolders() {
    static std::vector<std::string> folders;
    return folders;
}

inline void removeScratchFolders() {
    for (const std::string& folder : scratchFolders()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}

// A new folder named name-XXXXXX; the benchmark ends with 1 when it cannot be made.
inline std::string scratchFolder(const char* name) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name + "-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::perror(pattern.c_str());
        std::exit(1);
    }
    if (scratchFolders().empty()) std::atexit(removeScratchFolders);
    scratchFolders().push_back(pattern);
    return pattern;
}

}  // namespace bench
