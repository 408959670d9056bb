// The script: reading it, answers for modal interactions, idle actions from the outermost loop, the
// close at its end with the watchdog, and the registry of step verbs.
#include <QCoreApplication>
#include <QTimer>

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <map>
#include <thread>

#include "automation.h"
#include "services.h"
#include "window_internal.h"

namespace automation {
// The "wait" verb is parsed by its own function because runIdle handles it itself: it sets a
// deadline and returns, so the program's loop goes on while the script waits.
void registerBuiltinSteps();
bool parseWaitStep(const std::vector<std::string>& words, int& milliseconds, std::string& error);
}  // namespace automation

namespace {

// Checked when a line is about to run, not when the script is read, so an overlong line costs only
// its own step.
constexpr size_t longestLine = 4096;
constexpr size_t largestScript = 4 << 20;

bool scriptActive = false;
std::vector<std::string> lines;
// The one reading position, shared by runIdle and the take... functions: whoever consumes a line
// moves it on, and a line left unconsumed is offered to the next caller.
size_t nextLine = 0;
int modalDepth = 0;
bool ended = false;
// A deadline on the wm::now() clock in milliseconds, or -1 when no wait is running.
int64_t waitUntil = -1;
std::map<std::string, automation::StepHandler> steps;

// Stripping '\r' as well lets a script with CRLF line ends read the same as one with LF.
std::string trim(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return "";
    size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

// A line without its comment: '#' at its start, or after a blank outside double quotes.
std::string withoutComment(const std::string& line) {
    bool quoted = false;
    // For example, 'key a # note' gives 'key a', while 'a#b' and '"x # y"' stay whole.
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        else if (line[i] == '#' && !quoted && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
            return trim(line.substr(0, i));
    }
    return trim(line);
}

// What is wrong with a line as text, before its words are read.
std::string malformation(const std::string& line) {
    // Bytes from 0x80 up pass, so UTF-8 text is accepted.
    if (line.size() > longestLine) return "line too long";
    for (unsigned char c : line)
        if ((c < 0x20 && c != '\t') || c == 0x7F) return "not a script line (control characters)";
    return "";
}

// The text a "script" line quotes: long lines are shown by their start.
std::string quoted(const std::string& line) {
    if (line.size() <= 200) return line;
    return line.substr(0, 200) + "...";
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
        // The check follows the append, so the text can pass the limit by less than one buffer
        // before it is cut back.
        if (text.size() > largestScript) {
            automation::scriptProblem(path, "script larger than 4 MiB; the rest is left out");
            text.resize(largestScript);
            break;
        }
    }
    close(fd);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a newline still counts. Empty lines are kept here and skipped by
        // peek.
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// The next line that is not blank or a comment, or null at the end.
const std::string* peek() {
    while (nextLine < lines.size()) {
        std::string cleaned = withoutComment(lines[nextLine]);
        if (!cleaned.empty()) {
            // The cleaned text replaces the raw line, so the returned pointer refers to what
            // callers compare. The line is not consumed: peek returns it again until nextLine
            // moves.
            lines[nextLine] = cleaned;
            return &lines[nextLine];
        }
        ++nextLine;
    }
    return nullptr;
}

std::string firstWord(const std::string& line) {
    size_t end = line.find_first_of(" \t");
    return line.substr(0, end);
}

// "menu" is not among these words: a menu line that no pop-up takes is run as a step.
bool isAnswer(const std::string& line) {
    std::string word = firstWord(line);
    return word == "yes" || word == "no" || word == "ok" || word == "file" || word == "dialog";
}

// Answers at the very end may be meant for boxes that closing the program brings up, so they must
// not keep the script from ending.
bool onlyAnswersLeft() {
    for (size_t i = nextLine; i < lines.size(); ++i) {
        std::string cleaned = withoutComment(lines[i]);
        if (!cleaned.empty() && !isAnswer(cleaned)) return false;
    }
    return true;
}

std::string unquote(const std::string& text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}

// Closes the main window as its system menu would; a program still running 10 s later ends with 3.
void endOfScript() {
    // Stops runIdle from posting the close again. The take... functions do not look at it, so
    // boxes opened by the close still get their answers.
    ended = true;
    if (HWND main = wm::mainWindow()) PostMessage(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    // A separate thread, so the limit holds even when the main thread hangs in the close. If the
    // process ends sooner, the thread ends with it.
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::seconds(10));
        automation::transcribe({"exit", "3"});
        _exit(3);
    }).detach();
}

}  // namespace

namespace automation {

bool active() { return scriptActive; }

void start() {
    const char* path = std::getenv("ZANTRA_SCRIPT");
    if (!path) return;
    // Set even when the script turns out to be unreadable: with no lines to run, the first idle
    // call then closes the program.
    scriptActive = true;
    if (*path) readScript(path);
    registerBuiltinSteps();
    registerControlSteps();
    registerMidiSteps();
}

bool takeMessageBoxAnswer(std::string& answer) {
    const std::string* line = peek();
    // The whole line must match. On a mismatch it stays in place, since it may be the step that
    // follows the box.
    if (line && (*line == "yes" || *line == "no" || *line == "ok")) {
        answer = *line;
        ++nextLine;
        return true;
    }
    scriptProblem(line ? quoted(*line) : "", "no answer for the message box; it takes its default");
    return false;
}

bool takeFileAnswer(std::string& pathOrCancel) {
    const std::string* line = peek();
    if (line && firstWord(*line) == "file") {
        std::string rest = unquote(trim(line->substr(4)));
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
    const std::string* line = peek();
    if (line && firstWord(*line) == "dialog") {
        size_t colon = line->find(':');
        // The first colon ends the caption: in 'dialog "Open": ok' it is at 13, so the 7
        // characters from 6 are trimmed and unquoted to 'Open'.
        if (colon != std::string::npos && unquote(trim(line->substr(6, colon - 6))) == caption) {
            stepsOut.clear();
            std::string rest = line->substr(colon + 1);
            std::string step;
            bool inQuotes = false;
            // The added ';' flushes the last step. Quotes stay in the text for splitWords, so 'a
            // "x;y"; b' gives the two steps 'a "x;y"' and 'b'.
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
    const std::string* line = peek();
    if (line) {
        std::vector<std::string> words = splitWords(*line);
        unsigned value = 0;
        if (words.size() == 2 && words[0] == "menu") {
            auto [end, error] = std::from_chars(words[1].data(), words[1].data() + words[1].size(), value);
            // The whole word must be a number: '12x' stops at 'x' and is not taken.
            bool number = error == std::errc() && end == words[1].data() + words[1].size();
            if (number && std::find(ids.begin(), ids.end(), value) != ids.end()) {
                chosen = value;
                ++nextLine;
                return true;
            }
            if (number && std::find(grayedIds.begin(), grayedIds.end(), value) != grayedIds.end()) {
                scriptProblem(*line, "menu item " + words[1] + " is grayed; the pop-up menu closes");
                // Unlike the other failures, this consumes the line: it was clearly meant for this
                // menu.
                ++nextLine;
                return false;
            }
        }
    }
    scriptProblem(line ? quoted(*line) : "", "the pop-up menu closes with nothing chosen");
    return false;
}

void registerStep(const char* verb, StepHandler handler) {
    // Registering a verb again replaces its handler.
    if (verb && handler) steps[verb] = handler;
}

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string word;
        // A quote groups words only at the start of one: '"a b" c' gives 'a b' and 'c', but 'x"a
        // b"' splits at the blank. '""' gives an empty word, and an unclosed quote runs to the end
        // of the line.
        if (line[i] == '"') {
            size_t close = line.find('"', i + 1);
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

// Class names come before titles, and top-level windows before their descendants. Classes match in
// any letter case, titles only exactly.
HWND resolveWindow(const std::string& name) {
    if (name == "main") return wm::mainWindow();
    const std::vector<HWND>& tops = wm::topLevelWindows();
    char className[256];
    for (HWND top : tops)
        if (GetClassName(top, className, sizeof className) && strcasecmp(className, name.c_str()) == 0) return top;
    for (HWND top : tops)
        for (HWND child : wm::descendantsOf(top))
            if (GetClassName(child, className, sizeof className) && strcasecmp(className, name.c_str()) == 0)
                return child;
    for (HWND top : tops)
        if (Window* w = wm::fromHandle(top); w && w->title == name) return top;
    return nullptr;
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
    return it->second(defaultWindow, words, error);
}

// A count rather than a flag, as modal loops can nest; each call needs its leaveModal, or idle
// steps stay held back.
void enterModal() { ++modalDepth; }

void leaveModal() {
    if (modalDepth > 0) --modalDepth;
}

// Returns true when it consumed a line or began the close, and false when there is nothing to do
// for now.
bool runIdle() {
    if (!scriptActive || modalDepth > 0 || ended) return false;
    if (waitUntil >= 0) {
        if (static_cast<int64_t>(wm::now()) < waitUntil) return false;
        waitUntil = -1;
    }
    const std::string* line = peek();
    if (!line || (isAnswer(*line) && onlyAnswersLeft())) {
        endOfScript();
        return true;
    }
    // Copied and consumed before it runs: the step may open a box whose answer is the next line,
    // and peek must already be there.
    std::string text = *line;
    ++nextLine;
    // Reported and passed over, so a stray answer cannot hold up the steps after it.
    if (isAnswer(text)) {
        scriptProblem(quoted(text), "an answer that nothing asked for");
        return true;
    }
    std::vector<std::string> words = splitWords(text);
    int milliseconds = 0;
    std::string error;
    if (!words.empty() && words[0] == "wait" && malformation(text).empty()) {
        if (!parseWaitStep(words, milliseconds, error)) {
            scriptProblem(quoted(text), error);
            return true;
        }
        waitUntil = static_cast<int64_t>(wm::now()) + milliseconds;
        // Wakes the loop at the deadline, as no other event may arrive to make it call runIdle
        // again.
        QTimer::singleShot(milliseconds, Qt::PreciseTimer, QCoreApplication::instance(), [] { wm::wake(); });
        return false;
    }
    if (!runStep(nullptr, text, error)) scriptProblem(quoted(text), error);
    return true;
}

}  // namespace automation
