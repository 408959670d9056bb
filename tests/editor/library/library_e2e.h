// Helpers of the bank window's end-to-end tests: opening the window on a loaded patch, reading its rows.
#pragma once

#include <string>
#include <vector>

#include "korvan_e2e.h"

namespace library {

// The script's start: the output chosen, patch `loaded` chosen in the selection dialog, the window opened.
std::string opening(int loaded);
// The texts of the rows of list `id`, one list for each `rows` step of it, in order.
std::vector<std::vector<std::string>> rows(const e2e::Run& run, int id);
// A record with the preset number of another (the sound moved into that slot).
std::string soundWithNumber(const std::string& sound, const std::string& slot);
// The bank's records, each as spaced hexadecimal.
std::vector<std::string> records(const std::string& bank);

}  // namespace library
