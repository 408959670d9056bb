// Start, a dialog, Alt+F4, over and over on one display: no round may crash or hang, and keys held at
// the end of a round would close the next round's dialog at once, so every key is released between them.
// Fifty rounds in the sanitizer tree, where a fault shows; five in the normal one.
#include <gtest/gtest.h>

#include "desktop_editor.h"
#include "x_outside.h"

namespace {

using desktop::DesktopEditor;

#ifdef ZANTRA_SANITIZED_TREE
constexpr int roundCount = 50;
#else
constexpr int roundCount = 5;
#endif

TEST(DesktopRounds, start_a_dialog_and_alt_f4_round_after_round_on_one_display) {
    DesktopEditor e("openbox", "", false);
    ASSERT_TRUE(e.desk.ready());
    e2e::makeBank(e.bank, {"--count", "1"});  // one patch: it loads at once, with no choice
    for (int round = 0; round < roundCount; ++round) {
        e.desk.releaseKeys();
        e.start();
        unsigned long main = e.desk.waitForWindow("^Zantra Korvan - ");
        ASSERT_TRUE(main) << "round " << round;
        e.desk.activate(main);
        e.desk.key("ctrl+n");
        unsigned long dialog = e.desk.waitForWindow("^Patch Name$");
        ASSERT_TRUE(dialog) << "round " << round;
        e.desk.key("alt+F4");
        ASSERT_TRUE(e.desk.windowGone(dialog)) << "round " << round;
        ASSERT_EQ(e.close(main), 0) << "round " << round;
    }
}

// A close asked of the main window while the patch choice of the start is up (Alt+F4 or the close button
// pressed just before the choice appeared) is not taken: the choice goes on and loads its patch.
TEST(DesktopRounds, the_main_window_under_the_patch_choice_of_the_start_does_not_close) {
    DesktopEditor e("openbox");
    ASSERT_TRUE(e.desk.ready());
    unsigned long choice = e.desk.waitForWindow("^Load Patch$");
    unsigned long main = e.desk.waitForWindow("^Zantra Korvan$");
    ASSERT_TRUE(choice && main);
    desktop::XView x(e.desk.displayName());
    x.askToClose(main);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // time for a wrong close to happen
    ASSERT_TRUE(x.viewable(choice));
    e.desk.activate(choice);
    e.desk.key("Return");
    ASSERT_TRUE(e.desk.windowGone(choice));
    main = e.desk.waitForWindow("^Zantra Korvan - ");
    ASSERT_TRUE(main);
    EXPECT_EQ(e.close(main), 0);
}

}  // namespace
