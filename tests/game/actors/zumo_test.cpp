// SPDX-License-Identifier: MIT
#include "game/actors/zumo.h"

#include <gtest/gtest.h>

#include "game/state/tables.h"
#include "support/game_fixture.h"

namespace piramelo::game::actors {
namespace {

// The lit pixels above the bottom text row, where the pause screen's prompt goes.
int litAboveBottomRow(const machine::Machine& m) {
  int lit = 0;
  for (int y = 0; y < 192; ++y) {
    for (int x = 0; x < machine::kScreenWidth; ++x)
      lit += m.screen().pixel(x, y) != 0;
  }
  return lit;
}

// A wait that never ended would fail the test instead of hanging it.
machine::MachineConfig limited() {
  machine::MachineConfig config;
  config.maxTime = 600'000'000;
  return config;
}

class ZumoTest : public test_support::GameTest {
 protected:
  ZumoTest() : GameTest(limited()) {}

  void SetUp() override {
    machine.drawCircle(150, 152, 8, 3, 2.0f);
    machine.paintRegion(150, 153, 3, 3);
    // The image has to be captured before the screen is cleared, and the screen cleared before a
    // test starts, or the drawing itself would be counted among the lit pixels.
    s.zumoImage = machine.captureSprite(135, 140, 165, 171);
    machine.clearScreen();
  }
  // Tile, position and stamped image have to agree, since moveZumo starts from an image already on
  // the screen.
  void standOn(int tile) {
    s.zumoTile = tile;
    s.zumoX = state::standX(tile);
    s.zumoY = state::standY(tile);
    machine.stampSprite(s.zumoX, s.zumoY, s.zumoImage);
  }
};

// Tile 1 stands at (135, 8), so a hop down and to the right ends 15 pixels across and 14 down, at
// (150, 22).
TEST_F(ZumoTest, AJumpLandsOnTheNeighbour) {
  standOn(1);
  s.moveDir = state::Move::DownRight;
  EXPECT_TRUE(moveZumo(game));
  EXPECT_EQ(s.zumoTile, 3);
  EXPECT_EQ(s.zumoX, 150);
  EXPECT_EQ(s.zumoY, 22);
  EXPECT_TRUE(s.landingPending);
}

struct FallCase {
  int tile;
  state::Move move;
  // A fall ends 48 pixels to the side of where it began, even past the screen's edge: from tile
  // 22, at x 45, it ends at -3.
  int endX;
};

TEST_F(ZumoTest, AFallLeavesNothingOnTheScreenAndKeepsTheTile) {
  const FallCase cases[] = {
      {1, state::Move::UpRight, 135 + 48},  {1, state::Move::UpLeft, 135 - 48},
      {22, state::Move::DownLeft, 45 - 48}, {28, state::Move::DownRight, 225 + 48},
      {15, state::Move::UpRight, 195 + 48},
  };
  for (const FallCase& c : cases) {
    // Clearing comes before standOn, which stamps the image that the fall has to remove.
    machine.clearScreen();
    standOn(c.tile);
    s.moveDir = c.move;
    EXPECT_FALSE(moveZumo(game)) << c.tile << state::moveCode(c.move);
    EXPECT_EQ(litAboveBottomRow(machine), 0) << c.tile << state::moveCode(c.move);
    EXPECT_EQ(s.zumoTile, c.tile);
    EXPECT_EQ(s.zumoX, c.endX);
    EXPECT_GT(s.zumoY, 160);
  }
}

TEST_F(ZumoTest, TheDeathFlashesGiveThePlayersColoursBack) {
  standOn(5);
  s.backgroundColor = 9;
  s.paletteNumber = 0;
  // The screen starts in the colours the state holds, the ones expected back after the flashes.
  machine.setColors(9, 0);
  killZumo(game);
  EXPECT_EQ(machine.screen().background(), 9);
  EXPECT_EQ(machine.screen().palette(), 0);
}

}  // namespace
}  // namespace piramelo::game::actors
