// Korvan under a session manager of the NSM protocol, end to end: the manager is an OSC peer of the test's
// own (liblo) that speaks the protocol's messages; the files in the session's folder, the bank saved, and
// every message Korvan sends, in order.
#include <gtest/gtest.h>
#include <lo/lo.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "korvan_e2e.h"

using korvan::Editor;

namespace {

// One OSC message as text: its path and arguments, separated by blanks.
std::string describe(const char* path, const char* types, lo_arg** argv, int argc) {
    std::string text = path;
    for (int i = 0; i < argc; ++i) {
        text += " ";
        // The arguments are 4-byte aligned, lo_arg asks for 8: read them as bytes.
        if (types[i] == 's') {
            text += reinterpret_cast<const char*>(argv[i]);
        } else if (types[i] == 'i') {
            int32_t value;
            std::memcpy(&value, argv[i], sizeof value);
            text += std::to_string(value);
        } else {
            text += std::string("<") + types[i] + ">";
        }
    }
    return text;
}

// An OSC endpoint on 127.0.0.1 that keeps what it receives and answers through its own socket. Used by one
// thread at a time.
class Peer {
public:
    Peer() {
        server_ = lo_server_new_with_proto(nullptr, LO_UDP, nullptr);
        lo_server_add_method(server_, nullptr, nullptr, &Peer::received, this);
    }
    ~Peer() {
        if (client_) lo_address_free(client_);
        lo_server_free(server_);
    }
    std::string url() const { return "osc.udp://127.0.0.1:" + std::to_string(lo_server_get_port(server_)) + "/"; }
    // Receives until a message with this path arrives; "" after the time.
    std::string waitFor(const std::string& path, int milliseconds = 15000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        for (;;) {
            for (size_t i = taken_; i < messages_.size(); ++i) {
                if (messages_[i].rfind(path, 0) == 0 && (messages_[i].size() == path.size() || messages_[i][path.size()] == ' ')) {
                    taken_ = i + 1;
                    return messages_[i];
                }
            }
            if (std::chrono::steady_clock::now() > deadline) return "";
            lo_server_recv_noblock(server_, 20);
        }
    }
    // Takes what arrives for a while.
    void listen(int milliseconds) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < deadline) lo_server_recv_noblock(server_, 20);
    }
    // To the sender of the first message (Korvan, once it has announced itself), or to an address given.
    void send(const char* path, const char* text = nullptr) {
        if (text) lo_send_from(client_, server_, LO_TT_IMMEDIATE, path, "s", text);
        else lo_send_from(client_, server_, LO_TT_IMMEDIATE, path, "");
    }
    void open(const std::string& folder) {
        lo_send_from(client_, server_, LO_TT_IMMEDIATE, "/nsm/client/open", "sss", folder.c_str(), "Korvan",
                     "nKRVN");
    }
    void answerAnnounce() {
        lo_send_from(client_, server_, LO_TT_IMMEDIATE, "/reply", "ssss", "/nsm/server/announce", "Welcome",
                     "Test Manager", ":server-control:");
    }
    void sendTo(lo_address to, const char* path) { lo_send_from(to, server_, LO_TT_IMMEDIATE, path, ""); }
    lo_address client() const { return client_; }
    const std::vector<std::string>& messages() const { return messages_; }

private:
    static int received(const char* path, const char* types, lo_arg** argv, int argc, lo_message message, void* self) {
        Peer* peer = static_cast<Peer*>(self);
        if (!peer->client_) {
            lo_address source = lo_message_get_source(message);
            peer->client_ = lo_address_new(lo_address_get_hostname(source), lo_address_get_port(source));
        }
        peer->messages_.push_back(describe(path, types, argv, argc));
        return 0;
    }
    lo_server server_;
    lo_address client_ = nullptr;
    std::vector<std::string> messages_;
    size_t taken_ = 0;
};

const char* const edit = "key F6\nwait 1000\nscroll \"Sampled Sources\" 108 linedown\n";

// The announce answered and the session opened in folder.
void openSession(Peer& manager, const std::string& folder) {
    if (manager.waitFor("/nsm/server/announce").empty()) return;
    manager.answerAnnounce();
    manager.open(folder);
}

std::string withoutPid(std::string announce) { return announce.substr(0, announce.rfind(' ')); }

TEST(SessionManager, korvan_announces_opens_saves_shows_hides_and_reports_dirty_and_clean) {
    Editor editor;
    std::string bank = editor.bank("banks/one.cbk", {"--count", "1", "--preset", "0=5", "--param", "0:61=100"});
    std::string folder = editor.sandbox.path("session/Korvan.nKRVN");
    std::string before = e2e::readFile(bank);
    {
        Peer manager;
        std::thread conversation([&] {
            openSession(manager, folder);
            manager.waitFor("/nsm/client/is_dirty");
            manager.send("/nsm/client/save");
            manager.waitFor("/nsm/client/is_clean");
            manager.send("/nsm/client/hide_optional_gui");
            manager.waitFor("/nsm/client/gui_is_hidden");
            manager.send("/nsm/client/show_optional_gui");
            manager.waitFor("/nsm/client/gui_is_shown");
        });
        e2e::Run run = editor.run(std::string(korvan::chooseOutput) + "\n" + edit + "wait 4000\n", {bank},
                                  {{"NSM_URL", manager.url()}});
        conversation.join();
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(korvan::messages(run).empty());
        std::vector<std::string> heard = manager.messages();
        ASSERT_FALSE(heard.empty());
        heard[0] = withoutPid(heard[0]);
        EXPECT_EQ(heard, (std::vector<std::string>{
                             "/nsm/server/announce Korvan :optional-gui:dirty: korvan 1 2",
                             "/reply /nsm/client/open Korvan's session is open",
                             "/nsm/client/gui_is_shown",
                             "/nsm/client/is_clean",
                             "/nsm/client/is_dirty",
                             "/reply /nsm/client/save Korvan saved its patch and settings",
                             "/nsm/client/is_clean",
                             "/nsm/client/gui_is_hidden",
                             "/nsm/client/gui_is_shown",
                         }));
    }
    // The bank holds the edit, saved through the replace (no temporary file left); the session's folder
    // holds the settings with the bank's reference.
    std::string saved = e2e::readFile(bank);
    ASSERT_EQ(saved.size(), before.size());
    EXPECT_EQ(saved[61], 101);
    EXPECT_TRUE(korvan::temporaryFiles(editor.sandbox.path("banks")).empty());
    auto settings = korvan::readSettings(folder + "/korvan.ini");
    EXPECT_EQ(settings["controllers/bank"], bank);
    EXPECT_EQ(settings["controllers/preset"], "5");
    EXPECT_EQ(settings["configuration/midiout"], "201");

    // Started again in the session, without a command line: the session's device and patch, no dialog.
    size_t sentBefore = e2e::readFile(editor.capture).size();
    Peer manager;
    std::thread conversation([&] { openSession(manager, folder); manager.listen(1500); });
    e2e::Run again = editor.run("wait 1000\n", {}, {{"NSM_URL", manager.url()}});
    conversation.join();
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_TRUE(again.linesOf("dialog").empty());
    EXPECT_EQ(korvan::titles(again), (std::vector<std::string>{"Zantra Korvan - Patch 000 "}));
    std::string sent = e2e::readFile(editor.capture).substr(sentBefore);
    EXPECT_EQ(korvan::hex(sent.substr(0, 5 + 265)), korvan::hex(korvan::bytes("C1 05 B1 07 7F") + saved));
}

// Anyone on the network can send OSC to Korvan's port: only the manager's own address is obeyed.
TEST(SessionManager, messages_from_another_address_than_the_managers_are_ignored) {
    Editor editor;
    std::string bank = editor.bank("one.cbk", {"--count", "1", "--preset", "0=5", "--param", "0:61=100"});
    std::string before = e2e::readFile(bank);
    Peer manager, stranger;
    std::thread conversation([&] {
        openSession(manager, editor.sandbox.path("session"));
        EXPECT_FALSE(manager.waitFor("/nsm/client/is_dirty").empty());
        stranger.sendTo(manager.client(), "/nsm/client/save");
        stranger.sendTo(manager.client(), "/nsm/client/hide_optional_gui");
        manager.listen(1500);
    });
    e2e::Run run = editor.run(std::string(korvan::chooseOutput) + "\n" + edit + "wait 2500\nstate main\nno\n", {bank},
                              {{"NSM_URL", manager.url()}});
    conversation.join();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(e2e::readFile(bank), before);
    stranger.listen(100);
    EXPECT_TRUE(stranger.messages().empty());
    for (const std::string& heard : manager.messages()) {
        EXPECT_EQ(heard.find("/reply /nsm/client/save"), std::string::npos);
        EXPECT_EQ(heard.find("gui_is_hidden"), std::string::npos);
    }
    bool visible = false;
    for (const auto& line : run.linesOf("state")) {
        auto f = e2e::fields(line);
        if (f.size() >= 9 && f[1] == "main" && f[2] == "window") visible = f[8] == "visible";
    }
    EXPECT_TRUE(visible);
}

// liblo is loaded only for a session manager: where it cannot be, the editor says so and goes on without one.
TEST(SessionManager, a_missing_osc_library_is_reported_and_the_editor_goes_on_without_the_manager) {
    Editor editor;
    std::string bank = editor.bank("one.cbk", {"--count", "1", "--preset", "0=5"});
    std::string libraries = editor.sandbox.path("libraries");
    std::filesystem::create_directories(libraries);
    e2e::writeFile(libraries + "/liblo.so.7", "not a library\n");
    Peer manager;
    e2e::Run run = editor.run(std::string(korvan::chooseOutput) + "\n", {bank},
                              {{"NSM_URL", manager.url()}, {"LD_LIBRARY_PATH", libraries}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.standardError.find("korvan: cannot load liblo.so.7 for the session manager: "), std::string::npos)
        << run.standardError;
    EXPECT_NE(run.standardError.find("korvan: Korvan goes on without the session manager\n"), std::string::npos);
    EXPECT_EQ(korvan::titles(run), (std::vector<std::string>{"Zantra Korvan - Patch 000 "}));
    manager.listen(100);
    EXPECT_TRUE(manager.messages().empty());
}

}  // namespace
