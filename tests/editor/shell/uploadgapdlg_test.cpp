// The Upload Gap dialog end to end: a number from 0 to 1000 is stored at once, anything else is refused.
#include <gtest/gtest.h>

#include <filesystem>

#include "korvan_e2e.h"

using korvan::Editor;

namespace {

TEST(UploadGapDialog, stores_a_gap_at_once_and_refuses_text_and_numbers_out_of_range) {
    struct Case {
        const char* typed;
        const char* stored;  // the uploadgap line in korvan.ini, or "" for none
        bool refused;
    } cases[] = {
        {"25", "uploadgap=25", false},
        {"0", "uploadgap=0", false},
        {"1000", "uploadgap=1000", false},
        {"1001", "", true},
        {"fast", "", true},
        {"-5", "", true},
    };
    for (const Case& c : cases) {
        Editor editor;
        std::string bank = editor.bank("one.cbk", {"--count", "1"});
        // Settings on exit are off, so what the file holds was written by the dialog.
        e2e::writeFile(editor.sandbox.windir + "/korvan.ini", "[options]\nsavesettings=0\n");
        e2e::Run run = editor.run(std::string("menu 171\ndialog Upload Gap: type 101 ") + c.typed + "; push 1\n",
                                  {bank});
        std::string ini = e2e::readFile(editor.sandbox.windir + "/korvan.ini");
        if (*c.stored)
            EXPECT_NE(ini.find(c.stored), std::string::npos) << c.typed << "\n" << ini;
        else
            EXPECT_EQ(ini.find("uploadgap"), std::string::npos) << c.typed << "\n" << ini;
        std::vector<std::string> boxes = korvan::messages(run);
        if (c.refused)
            EXPECT_EQ(boxes, std::vector<std::string>{"The gap must be a number of milliseconds from 0 to 1000."}) << c.typed;
        else
            EXPECT_TRUE(boxes.empty()) << c.typed;
    }
}

// After the refusal the field's text is selected with the focus on it, so the keys typed next replace it.
TEST(UploadGapDialog, a_refused_text_is_selected_again_for_retyping) {
    Editor editor;
    std::string bank = editor.bank("one.cbk", {"--count", "1"});
    e2e::writeFile(editor.sandbox.windir + "/korvan.ini", "[options]\nsavesettings=0\n");
    e2e::Run run = editor.run(std::string(korvan::chooseOutput) +
                                  "\nmenu 171\ndialog Upload Gap: type 101 fast; push 1; key 2; key 5; push 1\nok\n",
                              {bank});
    for (const std::string& line : run.linesOf("script")) ADD_FAILURE() << line;
    EXPECT_EQ(korvan::messages(run), std::vector<std::string>{"The gap must be a number of milliseconds from 0 to 1000."});
    EXPECT_EQ(korvan::readSettings(editor.sandbox.windir + "/korvan.ini")["configuration/uploadgap"], "25");
}

}  // namespace
