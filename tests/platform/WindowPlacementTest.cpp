/*
 * Table tests of FitWindowToScreens, which brings a stored window rectangle back onto the current
 * screens, and CentredRect, which centres a frame on its owner inside the available area. The
 * screen rectangles model a primary screen with a second screen either to its right or to its
 * left.
 */
#include "platform/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

const QRect kPrimary(0, 0, 1920, 1040);
const QRect kRight(1920, 0, 1280, 1024);
const QRect kLeft(-1280, 0, 1280, 1024);

}  // namespace

TEST(WindowPlacement, BringsAStoredWindowOntoTheScreens)
{
    // Worked rows: "sticking out right" ends at 1500+800=2300, past 1920, so its left edge becomes
    // 1920-800=1120. "Mostly on the second screen" overlaps the primary by 220 and the right
    // screen by 580, so it moves to x 1920.
    struct Case {
        const char* what;
        QRect window;
        std::vector<QRect> screens;
        QRect expected;
    } cases[] = {
        {"inside stays", {100, 80, 1258, 560}, {kPrimary}, {100, 80, 1258, 560}},
        {"larger than the screen shrinks", {0, 0, 2500, 1400}, {kPrimary}, {0, 0, 1920, 1040}},
        {"left beyond the width goes to 0", {5000, 100, 800, 500}, {kPrimary}, {0, 100, 800, 500}},
        {"left of the screen goes to 0", {-900, 100, 800, 500}, {kPrimary}, {0, 100, 800, 500}},
        {"above the screen goes to 0", {100, -50, 800, 500}, {kPrimary}, {100, 0, 800, 500}},
        {"below the screen goes to the top", {100, 3000, 800, 500}, {kPrimary}, {100, 0, 800, 500}},
        {"sticking out right moves in", {1500, 100, 800, 500}, {kPrimary}, {1120, 100, 800, 500}},
        {"sticking out at the bottom moves up", {100, 900, 800, 500}, {kPrimary}, {100, 540, 800, 500}},
        {"on a second screen stays", {2000, 100, 800, 500}, {kPrimary, kRight}, {2000, 100, 800, 500}},
        {"mostly on the second screen moves onto it", {1700, 100, 800, 500}, {kPrimary, kRight}, {1920, 100, 800, 500}},
        {"on a screen left of the primary stays", {-1000, 50, 800, 600}, {kLeft, kPrimary}, {-1000, 50, 800, 600}},
        {"on a screen that is gone comes to the primary", {2000, 100, 800, 500}, {kPrimary}, {0, 100, 800, 500}},
        {"no screens known changes nothing", {5000, 5000, 10, 10}, {}, {5000, 5000, 10, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitWindowToScreens(c.window, c.screens), c.expected) << c.what;
}

TEST(WindowPlacement, CentresAWindowOnItsOwnerWithinTheAvailableArea)
{
    // A main window off the screen's centre, under a panel at the top.
    const QRect large(0, 32, 1600, 968);
    const QRect owner(150, 100, 1274, 560);
    const QRect small(0, 24, 1024, 576);
    // Worked rows: in "odd difference", (560-481)/2 is 39, so the top is 100+39=139. In "stick out
    // right", 900+(600-947)/2 gives 727, but 727+947 passes 1600, so the left edge becomes
    // 1600-947=653.
    struct Case {
        const char* what;
        QRect owner;
        QSize frame;
        QRect available;
        QRect expected;
    } cases[] = {
        {"fits: centred at its size", owner, {947, 655}, large, {313, 53, 947, 655}},
        {"odd difference rounds toward the start", owner, {692, 481}, large, {441, 139, 692, 481}},
        {"would stick out above: moved down onto the area", owner, {1242, 790}, large, {166, 32, 1242, 790}},
        {"would stick out right: moved left", {900, 300, 600, 400}, {947, 655}, large, {653, 173, 947, 655}},
        {"larger than the area: shrunk to it", owner, {1265, 642}, small, {0, 24, 1024, 576}},
        {"one side too large: that side shrunk", {100, 100, 800, 400}, {692, 700}, small, {154, 24, 692, 576}},
    };
    for (const Case& c : cases) {
        const QRect placed = CentredRect(c.owner, c.frame, c.available);
        EXPECT_EQ(placed, c.expected) << c.what;
        // Every placed rectangle must lie wholly inside the available area.
        EXPECT_TRUE(c.available.contains(placed)) << c.what;
    }
}
