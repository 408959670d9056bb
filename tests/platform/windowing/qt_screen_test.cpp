// Whether a window's caption is on a screen, over the screens Qt knows (headless: one of 800 x 800).
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <climits>

#include "platform.h"
#include "../qt_application.h"

const ResourceTable programResources = {};

namespace {

TEST(QtScreen, a_caption_counts_as_on_the_screen_when_any_part_of_its_strip_is) {
    startLayerApplication("qt_screen_test");
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 800, 800));
    struct Case {
        RECT rect;
        BOOL onScreen;
    } cases[] = {
        {{0, 0, 639, 479}, TRUE},
        {{799, 799, 900, 900}, TRUE},              // its top left pixel
        {{800, 0, 1400, 400}, FALSE},              // right of the screen
        {{0, 800, 640, 1200}, FALSE},              // below it
        {{-640, 0, 0, 480}, FALSE},                // left of it, touching
        {{-639, 0, 1, 480}, TRUE},                 // one column on it
        {{0, -19, 640, 480}, TRUE},                // the caption's lowest line on it
        {{0, -20, 640, 480}, FALSE},               // the caption above it, the client area on it
        {{0, 0, 0, 480}, FALSE},                   // empty
        {{500, 0, 100, 480}, FALSE},               // inverted
        {{INT_MIN, 0, INT_MAX, INT_MAX}, TRUE},        // no overflow on the way
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, FALSE},  // the caption far above
        {{INT_MAX - 1, 0, INT_MAX, 10}, FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsCaptionOnScreen(&c.rect), c.onScreen)
            << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom;
    EXPECT_FALSE(IsCaptionOnScreen(nullptr));
}

}  // namespace
