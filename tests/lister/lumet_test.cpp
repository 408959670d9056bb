// Lumet end to end: banks made by mkbank, the listing as the text viewer receives it, the coded errors.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "e2e.h"

namespace {

namespace fs = std::filesystem;

std::string padded(const std::string& text, size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// One row of the listing, built here field by field from what the test put into the bank.
struct Row {
    int preset;
    std::string name;
    std::string links[3];
    std::string samples[2];
};
std::string rowText(const Row& r) {
    return " " + padded(std::to_string(r.preset), 3) + " " + padded(" " + r.name, 15) + " " + padded(r.links[0], 5) +
           " " + padded(r.links[1], 5) + " " + padded(r.links[2], 5) + "  " + padded(r.samples[0], 17) + " " +
           padded(r.samples[1], 17) + "\r\n";
}

std::string listingText(const std::string& bankPath, const std::vector<Row>& rows) {
    std::string text = "List of " + bankPath + " produced by Zantra Lumet 1.01\r\n\r\n";
    text += " p#       Name       Link1 link2 link3       Sample1           Sample2\r\n";
    text += "---- --------------- ----- ----- -----  ----------------  ----------------\r\n";
    for (const auto& r : rows) text += rowText(r);
    text += "\r\n Total number of patches listed : " + std::to_string(rows.size()) + "\r\n";
    return text;
}

// A sandbox with a text viewer that copies the file it is given, after an optional delay.
struct Lister {
    e2e::Sandbox box;
    std::string copy = box.path("viewed.txt");
    std::string bank = box.path("bank.cbk");

    explicit Lister(double viewerDelaySeconds = 0) {
        std::string viewer = box.path("viewer.sh");
        char delay[32];
        std::snprintf(delay, sizeof delay, "%.2f", viewerDelaySeconds);
        e2e::writeFile(viewer, "#!/bin/sh\nsleep " + std::string(delay) + "\ncat \"$1\" > '" + copy +
                                   ".part' && mv '" + copy + ".part' '" + copy + "'\n");
        chmod(viewer.c_str(), 0755);
    }

    e2e::Run run(const std::vector<std::string>& args, const std::string& script = "",
                 std::map<std::string, std::string> env = {}) {
        e2e::Options options;
        options.args = args;
        options.script = script;
        env["ZANTRA_NOTEPAD"] = box.path("viewer.sh");
        options.env = env;
        return e2e::run(box, "lumet", options);
    }

    // What the viewer saw; waits a little for the copy, as the viewer finishes on its own.
    std::string viewed() {
        for (int i = 0; i < 400 && !fs::exists(copy); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return e2e::readFile(copy);
    }

    // The listing files left in the temporary directory.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(box.tmp)) {
            std::string name = entry.path().filename().string();
            if (name.rfind("cbk", 0) == 0) names.push_back(name);
        }
        return names;
    }
};

std::string errorBox(const std::string& text) {
    return "msgbox\tZantra Lumet\t" + text + "\texclamation\tok\tok";
}

// Every error: the hand beep, then the box; exit code 1 and nothing started.
void expectError(const e2e::Run& run, const std::string& text) {
    EXPECT_EQ(run.exitCode, 1) << text;
    auto beeps = run.linesOf("beep");
    ASSERT_EQ(beeps.size(), 1u) << text;
    EXPECT_EQ(beeps[0], "beep\thand");
    auto boxes = run.linesOf("msgbox");
    ASSERT_EQ(boxes.size(), 1u) << text;
    EXPECT_EQ(boxes[0], errorBox(text));
    EXPECT_TRUE(run.linesOf("exec").empty()) << text;
}

// mkbank's default record i: preset i, name "Patch iii", no links, source 1 on list position i + 1, source 2 off.
Row defaultRow(int i) {
    const char* firstSamples[] = {"Piano", "Piano Pad", "Slack Piano"};
    char name[16];
    std::snprintf(name, sizeof name, "Patch %03d", i);
    return {i, name, {"-", "-", "-"}, {firstSamples[i], "-"}};
}

}  // namespace

TEST(Lumet, lists_a_full_bank_of_192_patches_byte_for_byte) {
    Lister lister;
    // Names of every width and form, links of every kind, samples from both ends of the table.
    const char* names[] = {"Grand Piano", "A", "Twelve Chars", "Sp ace  "};
    const char* links[] = {"-1", "0", "300", "191", "-8192", "8191"};
    struct Sample {
        int position;
        const char* name;
    } samples[] = {{0, "-"}, {1, "Piano"}, {161, "Oct 7 Odd "}, {213, "[213]"}, {218, "Hi Hats"}, {255, "Boomer Sec"},
                   {127, "Nin Pluck 1"}, {128, "Nin Pluck 2"}, {13, "Percussive Organ"}};
    std::vector<std::string> description{"count 192"};
    std::vector<Row> rows;
    for (int i = 0; i < 192; ++i) {
        Row r;
        r.preset = (i * 37) % 200;
        r.name = names[i % 4];
        const std::string linkValues[3] = {links[i % 6], links[(i + 1) % 6], links[(i + 3) % 6]};
        for (int l = 0; l < 3; ++l) r.links[l] = linkValues[l] == "-1" ? "-" : linkValues[l];
        const Sample& s1 = samples[i % 9];
        const Sample& s2 = samples[(i * 5 + 2) % 9];
        r.samples[0] = s1.name;
        r.samples[1] = s2.name;
        rows.push_back(r);
        std::string n = std::to_string(i);
        description.push_back("name " + n + "=\"" + r.name + "\"");
        description.push_back("preset " + n + "=" + std::to_string(r.preset));
        for (int l = 0; l < 3; ++l) description.push_back("link " + n + ":" + std::to_string(l + 1) + "=" + linkValues[l]);
        description.push_back("sample " + n + ":1=" + std::to_string(s1.position));
        description.push_back("sample " + n + ":2=" + std::to_string(s2.position));
    }
    e2e::makeBankFromDescription(lister.bank, description);
    ASSERT_EQ(fs::file_size(lister.bank), 50880u);

    auto run = lister.run({lister.bank});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.linesOf("msgbox").empty());
    auto execs = run.linesOf("exec");
    ASSERT_EQ(execs.size(), 1u);
    auto exec = e2e::fields(execs[0]);
    EXPECT_EQ(exec[1].rfind("notepad.exe " + lister.box.tmp + "/cbk", 0), 0u) << exec[1];
    EXPECT_EQ(exec[2], "33");
    EXPECT_EQ(lister.viewed(), listingText(lister.bank, rows));
    // The listing file is gone once the viewer has read it.
    EXPECT_TRUE(lister.leftovers().empty());
}

TEST(Lumet, lists_records_as_stored_where_the_editor_would_refuse_or_show_otherwise) {
    struct Case {
        const char* what;
        std::vector<std::string> description;
        std::vector<Row> rows;
    };
    Row wide = defaultRow(1);
    wide.preset = 1000;
    Row shortName = defaultRow(0);
    shortName.name = "Abc";
    Row highSample = defaultRow(0), noneSample = defaultRow(0), beyond = defaultRow(0);
    highSample.samples[0] = "Hi Hats";  // high byte 11, low byte 90
    noneSample.samples[0] = "-";
    beyond.samples[0] = "? (320)";  // a low byte with bit 7 set: no slot of the table
    beyond.samples[1] = "? (383)";
    Row plainByte = defaultRow(0);
    plainByte.samples[0] = "Up Tite Piano";  // high byte neither 10 nor 11: the low byte alone
    Row eightBit = defaultRow(0);
    eightBit.name = "Caf\xE9";
    Row oldForm = eightBit;  // a high byte of 1 reads the same
    // Control bytes show as '?' (a bank sends no escape sequence to a terminal viewer); the 0 ends the name.
    Row escape = defaultRow(0), deleteByte = defaultRow(0);
    escape.name = "?[2J?]0;X?";
    deleteByte.name = "A?B?";
    std::vector<Case> cases = {
        {"two records", {"count 2"}, {defaultRow(0), defaultRow(1)}},
        {"bad second record", {"count 3", "bad 1", "bad 2=device"}, {defaultRow(0), defaultRow(1), defaultRow(2)}},
        {"preset 1000 widens its row", {"count 2", "preset 1=1000"}, {defaultRow(0), wide}},
        {"short name", {"name 0=Abc"}, {shortName}},
        {"sample 11/90", {"byte 0:53=90", "byte 0:54=11"}, {highSample}},
        {"sample 10/0", {"byte 0:53=0", "byte 0:54=10"}, {noneSample}},
        {"sample 0/5", {"byte 0:53=5", "byte 0:54=0"}, {plainByte}},
        {"sample beyond 255", {"byte 0:53=0xC0", "byte 0:54=11", "byte 0:89=0xFF", "byte 0:90=11"}, {beyond}},
        {"character from 0x80", {"name 0=Caf\\xE9"}, {eightBit}},
        {"character with high byte 1", {"name 0=Caf\\xE9", "byte 0:13=0x69", "byte 0:14=1"}, {oldForm}},
        {"escape sequences in a name", {"name 0=\\x1B[2J\\x1B]0;X\\x07"}, {escape}},
        {"delete and a control byte", {"name 0=A\\x7FB\\x01\\x00Z"}, {deleteByte}},
    };
    for (const auto& c : cases) {
        Lister lister;
        e2e::makeBankFromDescription(lister.bank, c.description);
        auto run = lister.run({lister.bank});
        EXPECT_TRUE(run.linesOf("msgbox").empty()) << c.what;
        EXPECT_EQ(lister.viewed(), listingText(lister.bank, c.rows)) << c.what;
    }
}

TEST(Lumet, refuses_banks_it_cannot_list_with_their_codes) {
    struct Case {
        const char* what;
        std::vector<std::string> description;
        const char* message;
    };
    std::vector<Case> cases = {
        {"50,881 bytes", {"count 192", "tail 1"}, "File too long! (E03)"},
        {"531 bytes", {"count 2", "tail 1"}, "File size weird! (E04)"},
        {"a part of a record", {"count 1", "size 264"}, "File size weird! (E04)"},
        {"empty file", {"count 0"}, "CBK file seems corrupted! (E09)"},
        {"bad end of the first record", {"count 2", "bad 0"}, "CBK file seems corrupted! (E09)"},
        {"device 1 in the first record", {"count 2", "bad 0=device"}, "CBK file seems corrupted! (E09)"},
    };
    for (const auto& c : cases) {
        Lister lister;
        e2e::makeBankFromDescription(lister.bank, c.description);
        auto run = lister.run({lister.bank});
        expectError(run, c.message);
        EXPECT_TRUE(lister.leftovers().empty()) << c.what;
    }
}

TEST(Lumet, refuses_a_missing_file_and_a_path_longer_than_its_buffer) {
    Lister lister;
    expectError(lister.run({lister.box.path("missing.cbk")}), "Unable to open file! (E01)");

    // A bank that exists under a path of 256 bytes is not opened under a shortened one.
    std::string dir = lister.box.root;
    while (dir.size() < 200) {
        dir += "/" + std::string(40, 'd');
        fs::create_directory(dir);
    }
    std::string longPath = dir + "/" + std::string(255 - dir.size() - 1, 'b') + "x";
    ASSERT_EQ(longPath.size(), 256u);
    e2e::makeBankFromDescription(longPath, {"count 1"});
    e2e::makeBankFromDescription(longPath.substr(0, 255), {"count 1"});
    expectError(lister.run({longPath}), "Unable to open file! (E01)");
    expectError(lister.run({}, "file " + longPath + "\n"), "Unable to open file! (E01)");
    // One byte shorter fits.
    auto run = lister.run({longPath.substr(0, 255)});
    EXPECT_TRUE(run.linesOf("msgbox").empty());
    EXPECT_EQ(run.linesOf("exec").size(), 1u);
}

TEST(Lumet, asks_for_a_bank_when_started_without_one) {
    Lister lister;
    e2e::makeBankFromDescription(lister.bank, {"count 1"});
    auto run = lister.run({}, "file " + lister.bank + "\n");
    auto opens = run.linesOf("open");
    ASSERT_EQ(opens.size(), 1u);
    auto open = e2e::fields(opens[0]);
    EXPECT_EQ(open[1], "Zantra Lumet");
    EXPECT_EQ(open[3], lister.bank);
    EXPECT_EQ(lister.viewed(), listingText(lister.bank, {defaultRow(0)}));
}

TEST(Lumet, a_cancelled_dialog_leaves_no_file_and_starts_nothing) {
    Lister lister;
    auto run = lister.run({}, "file cancel\n");
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.linesOf("open").size(), 1u);
    EXPECT_EQ(e2e::fields(run.linesOf("open")[0]).back(), "cancel");
    EXPECT_TRUE(run.linesOf("msgbox").empty());
    EXPECT_TRUE(run.linesOf("beep").empty());
    EXPECT_TRUE(run.linesOf("exec").empty());
    EXPECT_TRUE(lister.leftovers().empty());
}

TEST(Lumet, reports_each_failed_read_or_write_with_its_code_and_keeps_the_listing_file) {
    // Of the seam's calls, the bank is open 1 and close 1, the listing open 2 and close 2. The
    // temporary name is made before the listing is opened, so even a failed open leaves its (empty)
    // file behind.
    struct Case {
        const char* faults;
        const char* message;
        bool listingLeft;
    };
    const Case cases[] = {
        {"read:1", "Unable to read file! (E07)", false},
        {"open:2", "Unable to create file! (E10)", true},
        {"write:1", "Unable to write to file! (E11)", true},
        {"write:1+=ENOSPC", "Unable to write to file! (E11)", true},
        {"close:2", "Unable to write to file! (E14)", true},
    };
    for (const auto& c : cases) {
        Lister lister;
        e2e::makeBankFromDescription(lister.bank, {"count 2"});
        auto run = lister.run({lister.bank}, "", {{"ZANTRA_FAULTS", c.faults}});
        expectError(run, c.message);
        EXPECT_EQ(lister.leftovers().size(), c.listingLeft ? 1u : 0u) << c.faults;
    }
}

// The listing is written at once; a write that stops short (a full disk) gives the code of the line
// its first unwritten byte lies in: the title and the column header E11, the rule E12, the rows E13,
// the total E14. The file keeps what was written. A short write that the next write continues is no
// failure.
TEST(Lumet, a_write_that_stops_short_gives_the_code_of_the_line_it_stopped_in) {
    struct Case {
        const char* what;
        int line;    // the line the cut lies in: 0 title, 1 column header, 2 rule, 3 and 4 rows, 5 total, 6 the end
        int within;  // bytes from that line's start to the cut
        const char* message;  // null: no failure
    };
    const Case cases[] = {
        {"nothing written", 0, 0, "Unable to write to file! (E11)"},
        {"inside the title", 0, 10, "Unable to write to file! (E11)"},
        {"at the column header", 1, 0, "Unable to write to file! (E11)"},
        {"at the rule", 2, 0, "Unable to write to file! (E12)"},
        {"inside the rule", 2, 75, "Unable to write to file! (E12)"},
        {"at the first row", 3, 0, "Unable to write to file! (E13)"},
        {"inside the second row", 4, 40, "Unable to write to file! (E13)"},
        {"at the total", 5, 0, "Unable to write to file! (E14)"},
        {"one byte before the end", 6, -1, "Unable to write to file! (E14)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Lister lister;
        e2e::makeBankFromDescription(lister.bank, {"count 2"});
        std::string text = listingText(lister.bank, {defaultRow(0), defaultRow(1)});
        std::vector<size_t> lineStarts;
        for (size_t at = 0; at < text.size(); at = text.find('\n', at) + 1)
            if (at == 0 || text.compare(at - 2, 2, "\r\n") == 0) lineStarts.push_back(at);
        // The title's own blank line and the total's leading one belong to those lines.
        lineStarts.erase(lineStarts.begin() + 1);
        lineStarts.back() = text.size();
        ASSERT_EQ(lineStarts.size(), 7u);
        size_t cut = static_cast<size_t>(static_cast<long>(lineStarts[c.line]) + c.within);
        auto run = lister.run({lister.bank}, "", {{"ZANTRA_FAULTS", "write:1@" + std::to_string(cut) + ",write:2=ENOSPC"}});
        expectError(run, c.message);
        auto left = lister.leftovers();
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(e2e::readFile(lister.box.tmp + "/" + left[0]), text.substr(0, cut));
    }
    Lister lister;
    e2e::makeBankFromDescription(lister.bank, {"count 2"});
    auto run = lister.run({lister.bank}, "", {{"ZANTRA_FAULTS", "write:1@100"}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(lister.viewed(), listingText(lister.bank, {defaultRow(0), defaultRow(1)}));
}

TEST(Lumet, reports_a_temporary_directory_where_no_file_can_be_made) {
    Lister lister;
    e2e::makeBankFromDescription(lister.bank, {"count 1"});
    expectError(lister.run({lister.bank}, "", {{"TMPDIR", lister.box.path("no-such-dir")}}),
                "Unable to create file! (E10)");
}

TEST(Lumet, a_viewer_that_reads_late_still_finds_the_listing) {
    Lister lister(1.5);
    e2e::makeBankFromDescription(lister.bank, {"count 2"});
    auto run = lister.run({lister.bank});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(lister.leftovers().empty());
    EXPECT_EQ(lister.viewed(), listingText(lister.bank, {defaultRow(0), defaultRow(1)}));
}

// Lumet ends with its viewer's verdict and leaves no process of its own behind: once the viewer has
// ended, nothing that Lumet started is running. The viewer's copy stays in the runtime directory with
// the note of its viewer, for a later start to remove.
TEST(Lumet, leaves_no_process_behind_once_its_viewer_has_ended) {
    Lister lister;
    e2e::makeBankFromDescription(lister.bank, {"count 2"});
    // Whatever Lumet leaves running is handed to this process when Lumet ends.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    auto run = lister.run({lister.bank});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(lister.viewed(), listingText(lister.bank, {defaultRow(0), defaultRow(1)}));
    std::vector<pid_t> left;
    for (int i = 0; i < 500; ++i) {
        pid_t pid = waitpid(-1, nullptr, WNOHANG);
        if (pid < 0) break;  // no child of any kind
        if (pid == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (i == 499) left.push_back(pid);
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    EXPECT_TRUE(left.empty()) << "a process Lumet started is still running";
    std::vector<std::string> copies;
    for (const auto& dir : fs::directory_iterator(lister.box.runtime + "/viewer"))
        for (const auto& file : fs::directory_iterator(dir.path())) copies.push_back(file.path().filename().string());
    ASSERT_EQ(copies.size(), 2u);
    std::sort(copies.begin(), copies.end());
    EXPECT_EQ(copies[0], ".viewer");
    EXPECT_EQ(copies[1].rfind("cbk", 0), 0u) << copies[1];
}

TEST(Lumet, a_viewer_that_cannot_show_the_listing_is_reported_and_the_listing_kept) {
    struct Case {
        const char* what;
        const char* viewer;  // $ZANTRA_NOTEPAD: a file of the sandbox, "" for the default
        const char* execResult;
        bool runtimeIsAFile;
    } cases[] = {
        {"the viewer fails at once", "failing.sh", "31", false},
        {"the viewer is missing", "no-such-viewer", "2", false},
        {"the default viewer fails at once", "", "31", false},
        {"the runtime directory is a file", "viewer.sh", "31", true},
    };
    for (const Case& c : cases) {
        Lister lister;
        e2e::makeBankFromDescription(lister.bank, {"count 2"});
        // Exit 3 is xdg-open's answer when nothing is registered for text files.
        std::string bin = lister.box.path("bin");
        fs::create_directory(bin);
        for (const std::string& failing : {lister.box.path("failing.sh"), bin + "/xdg-open"}) {
            e2e::writeFile(failing, "#!/bin/sh\necho 'xdg-open: no method available for opening' >&2\nexit 3\n");
            chmod(failing.c_str(), 0755);
        }
        std::map<std::string, std::string> env{{"ZANTRA_NOTEPAD", *c.viewer ? lister.box.path(c.viewer) : ""},
                                               {"PATH", bin + ":/usr/bin:/bin"}};
        if (c.runtimeIsAFile) {
            env["ZANTRA_RUNTIME"] = lister.box.path("runtime-file");
            e2e::writeFile(env["ZANTRA_RUNTIME"], "not a directory\n");
        }
        e2e::Options options;
        options.args = {lister.bank};
        options.env = env;
        e2e::Run run = e2e::run(lister.box, "lumet", options);

        EXPECT_EQ(run.exitCode, 1) << c.what;
        ASSERT_EQ(run.linesOf("exec").size(), 1u) << c.what;
        EXPECT_EQ(e2e::fields(run.linesOf("exec")[0])[2], c.execResult) << c.what;
        std::vector<std::string> left = lister.leftovers();
        ASSERT_EQ(left.size(), 1u) << c.what;
        std::string listing = lister.box.tmp + "/" + left[0];
        EXPECT_EQ(run.linesOf("beep"), std::vector<std::string>{"beep\thand"}) << c.what;
        EXPECT_EQ(run.linesOf("msgbox"),
                  std::vector<std::string>{errorBox("Unable to show the listing in " + listing + "! (E15)")})
            << c.what;
        EXPECT_EQ(e2e::readFile(listing), listingText(lister.bank, {defaultRow(0), defaultRow(1)})) << c.what;
        EXPECT_FALSE(fs::exists(lister.copy)) << c.what;
    }
}

TEST(Lumet, a_second_copy_ends_at_once_with_exit_code_2) {
    Lister lister;
    // The first copy is stood for by its instance lock, held here.
    int lock = open((lister.box.runtime + "/lumet.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
    e2e::makeBankFromDescription(lister.bank, {"count 1"});
    auto second = lister.run({lister.bank});
    close(lock);
    EXPECT_EQ(second.exitCode, 2);
    EXPECT_TRUE(second.linesOf("exec").empty());
    EXPECT_TRUE(second.linesOf("msgbox").empty());
}
