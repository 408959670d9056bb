// The rows that a list box and a combo box hold, shared by the two classes.
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "controls.h"

namespace controls {

// Edits and reads a list's rows while the caller's selection index stays on the same row, with -1
// for no selection. Inserting and erasing shift that index.
int insertRow(std::vector<std::string>& rows, int& selection, int index, LPCSTR text, bool sorted) {
    std::string row = text ? text : "";
    int count = static_cast<int>(rows.size());
    if (index < 0 || index > count) index = count;
    if (sorted) {
        // Replaces the requested index with the first row that sorts after the new one, ignoring
        // case, so equal rows keep insertion order: "b" into "a", "B", "c" lands at 2.
        auto at = std::find_if(rows.begin(), rows.end(),
                               [&](const std::string& other) { return strcasecmp(other.c_str(), row.c_str()) > 0; });
        index = static_cast<int>(at - rows.begin());
    }
    rows.insert(rows.begin() + index, row);
    // Selection 2 becomes 3 after an insert at 2; -1 stays, since index is at least 0 here.
    if (selection >= index) ++selection;
    return index;
}

bool eraseRow(std::vector<std::string>& rows, int& selection, int index) {
    if (index < 0 || index >= static_cast<int>(rows.size())) return false;
    rows.erase(rows.begin() + index);
    if (selection == index) selection = -1;
    else if (selection > index) --selection;
    return true;
}

LRESULT copyRowText(const std::vector<std::string>& rows, int index, LPSTR buffer) {
    if (index < 0 || index >= static_cast<int>(rows.size()) || !buffer) return -1;
    const std::string& text = rows[static_cast<size_t>(index)];
    // Copies the terminating null too, so buffer needs rowTextLength plus one bytes.
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
}

LRESULT rowTextLength(const std::vector<std::string>& rows, int index) {
    if (index < 0 || index >= static_cast<int>(rows.size())) return -1;
    return static_cast<LRESULT>(rows[static_cast<size_t>(index)].size());
}

}  // namespace controls
