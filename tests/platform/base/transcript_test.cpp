// The transcript shared by several programs: each line arrives whole, a long one too, and its control
// bytes escaped as every line's are.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "automation.h"

const ResourceTable programResources = {};

namespace {

TEST(Transcript, a_long_line_and_other_programs_lines_arrive_whole_and_escaped) {
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("transcript-" + std::to_string(getpid()));
    std::filesystem::remove(path);
    setenv("ZANTRA_TRANSCRIPT", path.c_str(), 1);

    // Two other programs append short lines meanwhile; each opens the file itself.
    constexpr int shortLines = 3000;
    std::vector<pid_t> others;
    for (int program = 0; program < 2; ++program) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int i = 0; i < shortLines; ++i)
                automation::transcribe({"other", std::to_string(program), std::to_string(i)});
            _exit(0);
        }
        others.push_back(pid);
    }

    // Lines of text as Copy puts them, long enough to be written in many pieces, with control bytes at
    // and around the pieces' ends.
    std::string text, escaped;
    for (int i = 0; text.size() < 300000; ++i) {
        std::string line = "line " + std::to_string(i) + (i % 7 == 0 ? "\t\x01\x7F" : "") + "\r\n";
        text += line;
    }
    for (size_t at : {4095u, 4096u, 16383u, 16384u}) text[at] = '\x1B';
    for (unsigned char c : text) {
        static const char digits[] = "0123456789ABCDEF";
        if (c == '\t') escaped += "\\t";
        else if (c == '\n') escaped += "\\n";
        else if (c == '\r') escaped += "\\r";
        else if (c < 0x20 || c == 0x7F) escaped += std::string("\\x") + digits[c >> 4] + digits[c & 15];
        else escaped += static_cast<char>(c);
    }
    for (int i = 0; i < 5; ++i) automation::transcribe({"clipboard", text});
    for (pid_t pid : others) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    std::ifstream in(path);
    std::string line;
    int longLines = 0;
    std::map<std::string, int> next;  // each program's lines in its own order
    while (std::getline(in, line)) {
        if (line.rfind("clipboard\t", 0) == 0) {
            EXPECT_EQ(line, "clipboard\t" + escaped) << "a long line broken or mixed";
            ++longLines;
            continue;
        }
        std::istringstream fields(line);
        std::string verb, program, index;
        ASSERT_TRUE(std::getline(fields, verb, '\t') && std::getline(fields, program, '\t') && std::getline(fields, index))
            << line.substr(0, 80);
        EXPECT_EQ(verb, "other") << line.substr(0, 80);
        EXPECT_EQ(index, std::to_string(next[program]++)) << program;
    }
    EXPECT_EQ(longLines, 5);
    EXPECT_EQ(next["0"], shortLines);
    EXPECT_EQ(next["1"], shortLines);
    std::filesystem::remove(path);
}

}  // namespace
