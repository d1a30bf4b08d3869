// SPDX-License-Identifier: MIT
#include "backends/support/letterbox.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace piramelo::backends::support {

// Failures print the layout readably.
void PrintTo(const ScreenLayout& l, std::ostream* out) {
  *out << l.area.x << "," << l.area.y << " " << l.area.width << "x" << l.area.height << " by "
       << l.prescaleX << "x" << l.prescaleY << (l.smooth ? " smooth" : "");
}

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

INSTANTIATE_TEST_SUITE_P(
    Outputs, LetterboxTest,
    testing::Values(LetterboxCase{1280, 960, {0, 0, 1280, 960}},      // exact fit, no bars
                    LetterboxCase{1920, 1080, {240, 0, 1440, 1080}},  // bars left and right
                    LetterboxCase{1000, 1000, {0, 125, 1000, 750}},   // bars above and below
                    LetterboxCase{2560, 1920, {0, 0, 2560, 1920}},    // a HiDPI output
                    LetterboxCase{1281, 960, {0, 0, 1280, 960}},      // odd spare pixel
                    LetterboxCase{641, 400, {54, 0, 533, 400}},  // 533.3 rounds down, stays inside
                    LetterboxCase{0, 0, {0, 0, 0, 0}}));

TEST(Letterbox, SquarePixelsGiveAnEightByFivePicture) {
  EXPECT_EQ(letterbox(1280, 960, PixelShape::Square), (Area{0, 80, 1280, 800}));
  EXPECT_EQ(letterbox(1920, 1080, PixelShape::Square), (Area{96, 0, 1728, 1080}));
}

struct LayoutCase {
  const char* name;
  int width;
  int height;
  PixelShape shape;
  bool integerScale;
  ScreenLayout expected;
};

class LayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, PlacesThePictureAndChoosesTheMultiples) {
  const LayoutCase& c = GetParam();
  EXPECT_EQ(layoutScreen(c.width, c.height, c.shape, c.integerScale), c.expected);
}

constexpr PixelShape kOld = PixelShape::OldMonitor;
constexpr PixelShape kSquare = PixelShape::Square;

INSTANTIATE_TEST_SUITE_P(
    Outputs, LayoutTest,
    testing::Values(
        // 4 x 4.8: blocks of 4 x 5, then shrunk smoothly to 960 rows.
        LayoutCase{"Window1280x960", 1280, 960, kOld, false, {{0, 0, 1280, 960}, 4, 5, true}},
        // 5 x 6 exactly: no smoothing is needed.
        LayoutCase{"Window1600x1200", 1600, 1200, kOld, false, {{0, 0, 1600, 1200}, 5, 6, false}},
        LayoutCase{"FullHd", 1920, 1080, kOld, false, {{240, 0, 1440, 1080}, 5, 6, true}},
        LayoutCase{"HiDpi", 2560, 1920, kOld, false, {{0, 0, 2560, 1920}, 8, 10, true}},
        LayoutCase{"Smallest", 320, 240, kOld, false, {{0, 0, 320, 240}, 1, 2, true}},
        LayoutCase{"SquareExact", 1280, 800, kSquare, false, {{0, 0, 1280, 800}, 4, 4, false}},
        LayoutCase{"SquareFullHd", 1920, 1080, kSquare, false, {{96, 0, 1728, 1080}, 6, 6, true}},
        // Whole multiples only: the nearest to 5:6 that fit, centred, the rest border.
        LayoutCase{"Integer1280x960", 1280, 960, kOld, true, {{160, 80, 960, 800}, 3, 4, false}},
        LayoutCase{"Integer1216x912", 1216, 912, kOld, true, {{128, 56, 960, 800}, 3, 4, false}},
        LayoutCase{"IntegerFullHd", 1920, 1080, kOld, true, {{320, 40, 1280, 1000}, 4, 5, false}},
        LayoutCase{
            "IntegerSquare", 1920, 1080, kSquare, true, {{160, 40, 1600, 1000}, 5, 5, false}},
        LayoutCase{"IntegerTiny", 300, 150, kOld, true, {{-10, -25, 320, 200}, 1, 1, false}}),
    [](const testing::TestParamInfo<LayoutCase>& c) { return std::string(c.param.name); });

TEST(PageLayout, WholeMultiplesOnceThreeFitElseTheSmoothLetterbox) {
  // 3 x 4 blocks fit exactly, and 4 x 5 on a larger page, the rest border.
  EXPECT_EQ(layoutPage(960, 800).area, (Area{0, 0, 960, 800}));
  EXPECT_EQ(layoutPage(1920, 1080).area, (Area{320, 40, 1280, 1000}));
  // Only 2 x 2 would fit: the 4:3 shape at whatever size fits.
  const ScreenLayout small = layoutPage(800, 700);
  EXPECT_EQ(small.area, (Area{0, 50, 800, 600}));
  EXPECT_TRUE(small.smooth);
}

TEST(InitialWindowSize, FillsAFullHdDesktopUpToTheLargestSize) {
  EXPECT_EQ(initialWindowSize(1920, 1040), (Area{0, 0, 1280, 960}));
}

TEST(InitialWindowSize, LeavesRoomForTheTitleBarOnASmallDesktop) {
  const Area size = initialWindowSize(1366, 728);
  EXPECT_EQ(size.height, 728 - kWindowFrameAllowance);
  EXPECT_EQ(size.width, size.height * 4 / 3);
}

TEST(InitialWindowSize, NarrowDesktopLimitsTheWidth) {
  EXPECT_EQ(initialWindowSize(800, 1200), (Area{0, 0, 800, 600}));
}

TEST(InitialWindowSize, SquarePixelsOpenAFlatterWindow) {
  EXPECT_EQ(initialWindowSize(1920, 1040, PixelShape::Square), (Area{0, 0, 1280, 800}));
}

TEST(ScaledWindowSize, IsThatManyTimesThePicture) {
  EXPECT_EQ(scaledWindowSize(1, PixelShape::OldMonitor), (Area{0, 0, 320, 240}));
  EXPECT_EQ(scaledWindowSize(3, PixelShape::OldMonitor), (Area{0, 0, 960, 720}));
  EXPECT_EQ(scaledWindowSize(2, PixelShape::Square), (Area{0, 0, 640, 400}));
}

}  // namespace
}  // namespace piramelo::backends::support

namespace piramelo::backends::support {
namespace {

struct FitCase {
  int wanted;
  int usableWidth;
  int usableHeight;
  PixelShape shape;
  int scale;
};

// A scale too large for the desktop comes down to the largest that fits, title bar included.
TEST(FittingScale, ComesDownToTheLargestWindowThatFits) {
  const FitCase cases[] = {
      {3, 1920, 1080, PixelShape::OldMonitor, 3},   // 960 x 720 fits
      {10, 1920, 1080, PixelShape::OldMonitor, 4},  // 1280 x 960 fits under 1032
      {5, 1920, 1080, PixelShape::OldMonitor, 4},   // 1600 x 1200 is too tall
      {5, 1920, 1080, PixelShape::Square, 5},       // 1600 x 1000 fits
      {10, 640, 480, PixelShape::OldMonitor, 1},    // 640 x 480 leaves no room for the title
      {10, 200, 100, PixelShape::OldMonitor, 1},    // never below 1
  };
  for (const FitCase& c : cases) {
    EXPECT_EQ(fittingScale(c.wanted, c.usableWidth, c.usableHeight, c.shape), c.scale)
        << c.wanted << " on " << c.usableWidth << " x " << c.usableHeight;
  }
}

}  // namespace
}  // namespace piramelo::backends::support
