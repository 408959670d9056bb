// The script: reading it, answers for modal interactions and the registry of step verbs. The idle
// actions, which need the window manager, are in windowing/automation_idle.cpp; this part stays free of Qt so
// that programs without a window can take their answers without loading the windowing side.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <map>

#include "automation.h"
#include "services.h"

namespace {

constexpr size_t longestLine = 4096;
// 4 << 20 is 4,194,304 bytes. readScript cuts the text to this size, so each line start of a
// script read from a file fits the 32-bit offsets in lineStarts.
constexpr size_t largestScript = 4 << 20;

bool scriptActive = false;
// The script as read, and where each of its lines starts: a long script (thousands of steps) is held
// once, not as a string for each line.
std::string script;
std::vector<uint32_t> lineStarts;
// Index into lineStarts of the line to be taken next. It moves past blank and comment lines in
// peekLine, and past a real line only when something takes or skips it.
size_t nextLine = 0;
std::string peeked;  // the line peekLine returned, without its comment

size_t lineCount() { return lineStarts.size(); }

// The view points into script, so it is valid only until loadScript replaces the text; the callers
// copy it at once. index must be below lineCount(). A last line without a line end runs to the end
// of the text.
std::string_view lineAt(size_t index) {
    size_t start = lineStarts[index];
    size_t end = script.find('\n', start);
    return std::string_view(script).substr(start, end == std::string::npos ? std::string::npos : end - start);
}
int modalDepth = 0;
// Keyed by the verb, which is the first word of a step.
std::map<std::string, automation::StepHandler> steps;
std::vector<automation::EndingHook> endingHooks;  // registered at start, before any watchdog runs

std::string trim(const std::string& text) {
    // Stripping "\r" lets a script with CRLF line ends read like one with plain line ends.
    size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return "";
    size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

// A line without its comment: '#' at its start, or after a blank outside double quotes.
std::string withoutComment(const std::string& line) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        // A quote that is never closed keeps the rest of the line quoted, so a '#' after it stays.
        // For example, file "a #1.mid" # take two becomes file "a #1.mid", and menu#3 stays whole
        // because no blank precedes its '#'.
        if (line[i] == '"') quoted = !quoted;
        else if (line[i] == '#' && !quoted && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
            return trim(line.substr(0, i));
    }
    return trim(line);
}

void readScript(const char* path) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        automation::scriptProblem(path, "cannot read the script");
        return;
    }
    std::string text;
    char buffer[65536];
    ssize_t count;
    while ((count = read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<size_t>(count));
        // Tested after each append, so text can exceed the limit by part of a buffer until resize
        // cuts it. The cut may fall inside a line, which then stays as a shortened last line.
        if (text.size() > largestScript) {
            automation::scriptProblem(path, "script larger than 4 MiB; the rest is left out");
            text.resize(largestScript);
            break;
        }
    }
    close(fd);
    automation::loadScript(text);
}

// Expects a trimmed line: a leading blank would give an empty word. Without a blank, end is npos
// and substr returns the whole line.
std::string firstWord(const std::string& line) {
    size_t end = line.find_first_of(" \t");
    return line.substr(0, end);
}

std::string unquote(const std::string& text) {
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}

}  // namespace

namespace automation {

bool active() { return scriptActive; }

void loadScript(const std::string& text) {
    script = text;
    lineStarts.clear();
    nextLine = 0;
    size_t start = 0;
    // "ok\nmenu 3\n" gives the starts 0 and 3: the last line end moves start to 10, the size of
    // the text, so no empty line is added after it. Blank lines in between do get an entry.
    while (start < script.size()) {
        lineStarts.push_back(static_cast<uint32_t>(start));
        size_t end = script.find('\n', start);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    lineStarts.shrink_to_fit();
}

void start() {
    const char* path = std::getenv("ZANTRA_SCRIPT");
    // Unset means no script at all. Set but empty still makes the program headless, with no lines
    // to take, so interactions fall to their defaults.
    if (!path) return;
    scriptActive = true;
    if (*path) readScript(path);
    // The window manager's and the controls' steps are registered when the windowing side starts.
    registerMidiSteps();
}

std::string malformation(const std::string& line) {
    if (line.size() > longestLine) return "line too long";
    // unsigned char matters: where char is signed, the bytes of UTF-8 text above 0x7F would be
    // negative and count as control characters.
    for (unsigned char c : line)
        if ((c < 0x20 && c != '\t') || c == 0x7F) return "not a script line (control characters)";
    return "";
}

std::string quoted(const std::string& line) {
    if (line.size() <= 200) return line;
    return line.substr(0, 200) + "...";
}

// Does not take the line: repeated calls return the same one until nextLine moves. The pointer is
// to the shared peeked string, which the next call overwrites.
const std::string* peekLine() {
    while (nextLine < lineCount()) {
        peeked = withoutComment(std::string(lineAt(nextLine)));
        if (!peeked.empty()) return &peeked;
        ++nextLine;
    }
    return nullptr;
}

void skipLine() {
    if (nextLine < lineCount()) ++nextLine;
}

bool isAnswer(const std::string& line) {
    std::string word = firstWord(line);
    return word == "yes" || word == "no" || word == "ok" || word == "file" || word == "dialog";
}

// Scans with its own index and copies, so neither nextLine nor a pointer from peekLine is
// disturbed. True also when no lines are left.
bool onlyAnswersLeft() {
    for (size_t i = nextLine; i < lineCount(); ++i) {
        std::string cleaned = withoutComment(std::string(lineAt(i)));
        if (!cleaned.empty() && !isAnswer(cleaned)) return false;
    }
    return true;
}

bool takeMessageBoxAnswer(std::string& answer) {
    const std::string* line = peekLine();
    // The whole line must match, not just its first word. A line that does not match is left in
    // place for a later interaction or step.
    if (line && (*line == "yes" || *line == "no" || *line == "ok" || *line == "cancel")) {
        answer = *line;
        ++nextLine;
        return true;
    }
    scriptProblem(line ? quoted(*line) : "", "no answer for the message box; it takes its default");
    return false;
}

bool takeFileAnswer(std::string& pathOrCancel) {
    const std::string* line = peekLine();
    if (line && firstWord(*line) == "file") {
        std::string rest = unquote(trim(line->substr(4)));
        // "file" with nothing after it, or with empty quotes, is no answer and stays the next
        // line.
        if (!rest.empty()) {
            pathOrCancel = rest;
            ++nextLine;
            return true;
        }
    }
    scriptProblem(line ? quoted(*line) : "", "no answer for the open-file dialog; it is cancelled");
    return false;
}

bool takeDialogAnswer(const std::string& caption, std::vector<std::string>& stepsOut) {
    const std::string* line = peekLine();
    if (line && firstWord(*line) == "dialog") {
        size_t colon = line->find(':');
        // The first six characters are "dialog", so the colon lies beyond them and colon - 6
        // cannot wrap. The caption must match exactly once its blanks and quotes are off.
        if (colon != std::string::npos && unquote(trim(line->substr(6, colon - 6))) == caption) {
            stepsOut.clear();
            std::string rest = line->substr(colon + 1);
            std::string step;
            bool inQuotes = false;
            // The added ";" ends the last step. Quotes stay in the step, for splitWords to read
            // later: set "a;b"; ok gives the two steps set "a;b" and ok.
            for (char c : rest + ";") {
                if (c == '"') inQuotes = !inQuotes;
                if (c == ';' && !inQuotes) {
                    if (!trim(step).empty()) stepsOut.push_back(trim(step));
                    step.clear();
                } else {
                    step += c;
                }
            }
            ++nextLine;
            return true;
        }
    }
    scriptProblem(line ? quoted(*line) : "", "no answer for the dialog \"" + caption + "\"; it takes its default");
    return false;
}

bool takePopupMenuChoice(const std::vector<UINT>& ids, const std::vector<UINT>& grayedIds, UINT& chosen) {
    const std::string* line = peekLine();
    if (line) {
        std::vector<std::string> words = splitWords(*line);
        unsigned value = 0;
        if (words.size() == 2 && words[0] == "menu") {
            auto [end, error] = std::from_chars(words[1].data(), words[1].data() + words[1].size(), value);
            // The number must fill the whole word: "12x" stops early and is refused, as is a value
            // too large for unsigned.
            bool number = error == std::errc() && end == words[1].data() + words[1].size();
            if (number && std::find(ids.begin(), ids.end(), value) != ids.end()) {
                chosen = value;
                ++nextLine;
                return true;
            }
            // Unlike an unknown number, a grayed item uses up its line, so the script moves on
            // although nothing was chosen.
            if (number && std::find(grayedIds.begin(), grayedIds.end(), value) != grayedIds.end()) {
                scriptProblem(*line, "menu item " + words[1] + " is grayed; the pop-up menu closes");
                ++nextLine;
                return false;
            }
        }
    }
    scriptProblem(line ? quoted(*line) : "", "the pop-up menu closes with nothing chosen");
    return false;
}

void registerStep(const char* verb, StepHandler handler) {
    // Registering a verb again replaces its earlier handler.
    if (verb && handler) steps[verb] = handler;
}

void registerEndingHook(EndingHook hook) {
    if (hook) endingHooks.push_back(hook);
}

void runEndingHooks() {
    for (EndingHook hook : endingHooks) hook();
}

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string word;
        // Quotes count only at the start of a word: key "a b" 3 gives key, a b and 3, while a"b c"
        // splits at the blank. An empty pair gives an empty word.
        if (line[i] == '"') {
            size_t close = line.find('"', i + 1);
            // An unclosed quote takes the rest of the line; i then lands past the end, which stops
            // the outer loop.
            if (close == std::string::npos) close = line.size();
            word = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            size_t end = line.find_first_of(" \t", i);
            if (end == std::string::npos) end = line.size();
            word = line.substr(i, end - i);
            i = end;
        }
        words.push_back(word);
    }
    return words;
}

bool runStep(HWND defaultWindow, const std::string& line, std::string& error) {
    std::string what = malformation(line);
    if (!what.empty()) {
        error = what;
        return false;
    }
    std::vector<std::string> words = splitWords(line);
    if (words.empty()) {
        error = "empty step";
        return false;
    }
    auto it = steps.find(words[0]);
    if (it == steps.end()) {
        error = "unknown step \"" + words[0] + "\"";
        return false;
    }
    // The handler gets the verb too, as words[0], so its arguments start at words[1].
    return it->second(defaultWindow, words, error);
}

// A count rather than a flag, because modal loops nest: when a message box over a dialog closes,
// the depth goes from 2 to 1 and inModal() stays true.
void enterModal() { ++modalDepth; }

void leaveModal() {
    if (modalDepth > 0) --modalDepth;
}

bool inModal() { return modalDepth > 0; }

}  // namespace automation
