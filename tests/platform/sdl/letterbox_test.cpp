/*
 * Checks the arithmetic that fits a 4:3 picture into an output and picks the first window's size
 * from the desktop's. Both work on whole pixels, round down and must stay inside the space they
 * are given.
 */
#include "platform/sdl/letterbox.h"

#include <gtest/gtest.h>

namespace platform::sdl {
namespace {

struct LetterboxCase {
  int width;
  int height;
  Area expected;
};

class LetterboxTest : public testing::TestWithParam<LetterboxCase> {};

TEST_P(LetterboxTest, LargestCentredFourByThreeArea) {
  const LetterboxCase& c = GetParam();
  EXPECT_EQ(letterbox(c.width, c.height), c.expected) << c.width << " x " << c.height;
}

// For 641 x 400 the height decides: 400 * 4 / 3 gives 533, and half of the spare 108 pixels puts
// the left edge at 54. An empty output must give an empty area.
INSTANTIATE_TEST_SUITE_P(
    Outputs, LetterboxTest,
    testing::Values(LetterboxCase{1280, 960, {0, 0, 1280, 960}},      // exact fit, no bars
                    LetterboxCase{1920, 1080, {240, 0, 1440, 1080}},  // bars left and right
                    LetterboxCase{1000, 1000, {0, 125, 1000, 750}},   // bars above and below
                    LetterboxCase{2560, 1920, {0, 0, 2560, 1920}},    // a HiDPI output
                    LetterboxCase{1281, 960, {0, 0, 1280, 960}},      // odd spare pixel
                    LetterboxCase{641, 400, {54, 0, 533, 400}},  // 533.3 rounds down, stays inside
                    LetterboxCase{0, 0, {0, 0, 0, 0}}));

TEST(InitialWindowSize, FillsAFullHdDesktopUpToTheLargestSize) {
  EXPECT_EQ(initialWindowSize(1920, 1040), (Area{0, 0, 1280, 960}));
}

// The allowance for the frame comes off the height first, and the width then follows from what is
// left.
TEST(InitialWindowSize, LeavesRoomForTheTitleBarOnASmallDesktop) {
  const Area size = initialWindowSize(1366, 728);
  EXPECT_EQ(size.height, 728 - kWindowFrameAllowance);
  EXPECT_EQ(size.width, size.height * 4 / 3);
}

TEST(InitialWindowSize, NarrowDesktopLimitsTheWidth) {
  EXPECT_EQ(initialWindowSize(800, 1200), (Area{0, 0, 800, 600}));
}

}  // namespace
}  // namespace platform::sdl
