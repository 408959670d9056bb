// The menus beyond the original's (Librarian, Sound, Controllers) give each of their items a letter of its
// own, so that the letter after Alt and the menu's own reaches every item. The original's menus stay as
// they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <string>

#include "resources/resources.h"

namespace {

// The item's mnemonic, lower case; 0 when it has none.
char mnemonicOf(const char* text) {
    for (const char* c = text; c && *c; ++c)
        if (*c == '&' && c[1] && c[1] != '&') return static_cast<char>(std::tolower(static_cast<unsigned char>(c[1])));
    return 0;
}

TEST(Menus, each_item_of_the_librarian_sound_and_controllers_menus_has_a_letter_of_its_own) {
    const std::string checked[] = {"&Librarian", "&Sound", "&Controllers"};
    int found = 0;
    for (int i = 0; i < mainMenu.count; ++i) {
        const MenuItemDef& popup = mainMenu.items[i];
        if (!(popup.flags & MF_POPUP) || std::find(std::begin(checked), std::end(checked), popup.text) == std::end(checked))
            continue;
        ++found;
        std::map<char, std::string> taken;
        for (int j = i + 1; j < mainMenu.count; ++j) {
            const MenuItemDef& item = mainMenu.items[j];
            if (!(item.flags & MF_SEPARATOR)) {
                char letter = mnemonicOf(item.text);
                EXPECT_NE(letter, 0) << popup.text << ": " << item.text << " has no letter";
                if (letter) {
                    auto [at, fresh] = taken.emplace(letter, item.text);
                    EXPECT_TRUE(fresh) << popup.text << ": " << item.text << " takes the letter of " << at->second;
                }
            }
            if (item.flags & MF_END) break;
        }
    }
    EXPECT_EQ(found, 3);
}

}  // namespace
