// Fuzz target: any text as a script, taken line by line as the programs take it: answers for message
// boxes, open-file dialogs, template dialogs and pop-up menus, and actions run as steps.
// No input may crash the reader, loop, or hand over an empty or untrimmed line or step.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "automation.h"

namespace {

bool trimmed(const std::string& text) {
    return !text.empty() && text.front() != ' ' && text.front() != '\t' && text.back() != ' ' && text.back() != '\t';
}

// The one step this target knows: its verb comes first, and an unquoted word has no blank in it.
bool fuzzStep(HWND, const std::vector<std::string>& words, std::string& error) {
    if (words.empty() || words[0] != "fuzz") __builtin_trap();
    error = "refused";
    return words.size() % 2 == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (setenv("ZANTRA_TRANSCRIPT", "/dev/null", 1), automation::registerStep("fuzz", fuzzStep), true);
    (void)ready;
    automation::loadScript(std::string(reinterpret_cast<const char*>(data), size));
    automation::onlyAnswersLeft();

    // Each round takes one line, so the walk ends after at most as many rounds as there are lines.
    size_t rounds = 0;
    for (const std::string* line; (line = automation::peekLine()) != nullptr; ++rounds) {
        if (rounds > size) __builtin_trap();
        if (!trimmed(*line) || automation::quoted(*line).size() > 203) __builtin_trap();
        if (automation::splitWords(*line).empty()) __builtin_trap();
        std::string answer;
        std::vector<std::string> steps;
        UINT chosen = 0;
        switch (rounds % 5) {
        case 0:
            if (automation::takeMessageBoxAnswer(answer) && answer != "yes" && answer != "no" && answer != "ok" &&
                answer != "cancel")
                __builtin_trap();
            break;
        case 1:
            if (automation::takeFileAnswer(answer) && answer.empty()) __builtin_trap();
            break;
        case 2:
            if (automation::takeDialogAnswer("Load Patch", steps))
                for (const std::string& step : steps)
                    if (!trimmed(step)) __builtin_trap();
            break;
        case 3:
            if (automation::takePopupMenuChoice({101, 102}, {103}, chosen) && chosen != 101 && chosen != 102)
                __builtin_trap();
            break;
        default: {
            std::string error;
            bool malformed = !automation::malformation(*line).empty();
            if (automation::runStep(nullptr, *line, error) && malformed) __builtin_trap();
            if (malformed && error.empty()) __builtin_trap();
            break;
        }
        }
        // An answer that was not taken, and every action, is passed over as the idle loop does.
        automation::skipLine();
    }
    return 0;
}
