// Helpers of the bank window's end-to-end tests.
#include "library_e2e.h"

namespace library {

// loaded counts from 0. Command 180 comes last, so the window opens with that patch already
// loaded.
std::string opening(int loaded) {
    return std::string(korvan::chooseOutput) + "\ndialog Load Patch: select 101 " + std::to_string(loaded) +
           "; push 1\ncommand 180\n";
}

std::vector<std::vector<std::string>> rows(const e2e::Run& run, int id) {
    std::vector<std::vector<std::string>> out;
    for (const auto& line : run.linesOf("row")) {
        auto f = e2e::fields(line);
        if (f.size() < 5 || f[2] != std::to_string(id)) continue;
        // Row index 0 starts a new list, so listing a control twice gives two lists. A listing has
        // to begin with row 0, since back() needs a list to add to.
        if (f[3] == "0") out.emplace_back();
        out.back().push_back(f[4]);
    }
    return out;
}

std::string soundWithNumber(const std::string& sound, const std::string& slot) {
    std::string out = sound;
    out[5] = slot[5];
    out[6] = slot[6];
    return out;
}

std::vector<std::string> records(const std::string& bank) {
    std::string data = e2e::readFile(bank);
    std::vector<std::string> out;
    // A remainder shorter than a record is left out: 600 bytes give two records.
    for (size_t at = 0; at + 265 <= data.size(); at += 265) out.push_back(korvan::hex(data.substr(at, 265)));
    return out;
}

}  // namespace library
