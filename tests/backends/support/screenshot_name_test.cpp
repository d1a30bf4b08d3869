// SPDX-License-Identifier: MIT
#include "backends/support/screenshot_name.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/run_piramelo.h"

namespace piramelo::backends::support {
namespace {

using Names = std::vector<std::string>;

TEST(ScreenshotName, TheFirstShotIsNumberOne) {
  EXPECT_EQ(nextScreenshotName(Names{}), "piramelo-0001.png");
  EXPECT_EQ(nextScreenshotName(Names{"QZ.SCO", "title.png"}), "piramelo-0001.png");
}

TEST(ScreenshotName, FollowsTheHighestNumberSoNoShotIsReplaced) {
  EXPECT_EQ(nextScreenshotName(Names{"piramelo-0001.png", "piramelo-0002.png"}),
            "piramelo-0003.png");
  // A gap left by a deleted shot is not filled: the names keep the order of the shots.
  EXPECT_EQ(nextScreenshotName(Names{"piramelo-0007.png", "piramelo-0002.png"}),
            "piramelo-0008.png");
  // Four digits are the least width, not a limit: past 9999 the number simply grows longer.
  EXPECT_EQ(nextScreenshotName(Names{"piramelo-9999.png"}), "piramelo-10000.png");
}

// Each name misses the pattern in one way: something after the extension, a letter in the number,
// no number, something before the prefix, an extension in capitals. Were the first one taken for a
// shot, the answer would be piramelo-0006.png.
TEST(ScreenshotName, OtherNamesAreNotShots) {
  EXPECT_EQ(nextScreenshotName(Names{"piramelo-0005.png.tmp", "piramelo-12a.png", "piramelo-.png",
                                     "xpiramelo-0009.png", "piramelo-0004.PNG"}),
            "piramelo-0001.png");
}

TEST(ScreenshotName, LooksInTheDirectory) {
  const test_support::TempDir dir;
  EXPECT_EQ(nextScreenshotName(dir.path()), "piramelo-0001.png");
  // The temporary stream closes at the end of the statement, so the file is there before the next
  // look. It is the only file, yet 42 follows: the number comes from the name, not from a count of
  // files.
  std::ofstream(dir / "piramelo-0041.png") << "x";
  EXPECT_EQ(nextScreenshotName(dir.path()), "piramelo-0042.png");
}

}  // namespace
}  // namespace piramelo::backends::support
