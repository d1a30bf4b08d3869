// SPDX-License-Identifier: MIT
// The viewer of a replay: Space pauses, the arrows double and halve the speed within 1/4x and
// 16x, Esc ends, and time on the paced scale runs as the speed says from the moment it changed.
#include "backends/support/viewer.h"

#include <gtest/gtest.h>

#include "machine/keyboard.h"

namespace piramelo::backends::support {
namespace {

const std::string kRight = machine::keys::extended(machine::keys::kScanRight);
const std::string kLeft = machine::keys::extended(machine::keys::kScanLeft);

TEST(Viewer, TheArrowsSetTheSpeedWithinItsBoundsAndTheClockFollowsIt) {
  Viewer viewer(Watching{1000, "'Ana', 20 points, place 1"});
  EXPECT_TRUE(viewer.skipping(999));
  EXPECT_EQ(viewer.title(0), "watching 'Ana', 20 points, place 1 (skipping to the game)");
  EXPECT_FALSE(viewer.audible(999));
  EXPECT_TRUE(viewer.audible(1000));
  EXPECT_EQ(viewer.paced(5000), 5000);
  for (int i = 0; i < 6; ++i)
    EXPECT_FALSE(viewer.key(kRight, 5000));
  EXPECT_EQ(viewer.speedStep(), 4);
  EXPECT_EQ(viewer.title(5000), "watching 'Ana', 20 points, place 1 (16x)");
  EXPECT_FALSE(viewer.audible(5000));
  // 16 virtual milliseconds now pass in one on the paced scale, and back.
  EXPECT_EQ(viewer.paced(5000 + 16000), 6000);
  EXPECT_EQ(viewer.unpaced(6000), 21000);
  for (int i = 0; i < 9; ++i)
    viewer.key(kLeft, 21000);
  EXPECT_EQ(viewer.speedStep(), -2);
  EXPECT_EQ(viewer.paced(21000 + 1000), 6000 + 4000);
  EXPECT_EQ(viewer.title(21000), "watching 'Ana', 20 points, place 1 (1/4x)");
}

TEST(Viewer, SpacePausesAndGoesOnAndEscEnds) {
  Viewer viewer(Watching{0, "'Ana', 20 points, place 1"});
  const int changes = viewer.changes();
  EXPECT_FALSE(viewer.key(" ", 10));
  EXPECT_TRUE(viewer.paused());
  EXPECT_EQ(viewer.title(10), "watching 'Ana', 20 points, place 1 (paused)");
  EXPECT_FALSE(viewer.audible(10));
  EXPECT_FALSE(viewer.key("8", 10));  // the game's keys mean nothing to the viewer
  EXPECT_FALSE(viewer.key(" ", 10));
  EXPECT_FALSE(viewer.paused());
  EXPECT_EQ(viewer.changes(), changes + 2);
  EXPECT_TRUE(viewer.key(std::string(1, machine::keys::kEsc), 10));
}

}  // namespace
}  // namespace piramelo::backends::support
