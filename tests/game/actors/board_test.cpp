// SPDX-License-Identifier: MIT
#include "game/actors/board.h"

#include <gtest/gtest.h>

#include "game/state/tables.h"
#include "support/game_fixture.h"

namespace piramelo::game::actors {
namespace {

// Checks the tile rules first as plain values and then on a running board. tileRuleStep takes a
// round and a tile's three face colours and gives the next colours with their points, or nothing
// once the tile is finished; applyTileRule uses the pending landing to change the stored colours,
// the score and the screen. The board tests share one fixture with ZUMO's image already stamped on
// tile 5, so they can also tell whether a repaint keeps that image.
struct RuleCase {
  int round;
  TileFaces before;
  std::optional<TileStep> step;
};

// Every rule of every round group, and the finished tiles on which nothing happens.
const RuleCase kRuleCases[] = {
    {1, {0, 0, 0}, TileStep{{3, 0, 0}, 10, true}},
    {1, {3, 0, 0}, std::nullopt},
    {2, {0, 0, 0}, TileStep{{1, 0, 0}, 0, false}},
    {3, {1, 0, 0}, TileStep{{3, 0, 0}, 20, true}},
    {3, {3, 0, 0}, std::nullopt},
    {4, {0, 0, 0}, TileStep{{0, 2, 2}, 0, false}},
    {5, {0, 2, 2}, TileStep{{1, 2, 2}, 0, false}},
    {4, {1, 2, 2}, TileStep{{3, 2, 2}, 30, true}},
    {5, {3, 2, 2}, std::nullopt},
    {6, {0, 0, 0}, TileStep{{0, 2, 2}, 0, false}},
    {7, {0, 2, 2}, TileStep{{0, 3, 3}, 0, false}},
    {6, {0, 3, 3}, TileStep{{1, 3, 3}, 0, false}},
    {40, {1, 3, 3}, TileStep{{3, 3, 3}, 40, true}},
    {6, {3, 3, 3}, std::nullopt},
};

TEST(TileRule, EachLandingMovesOneStep) {
  for (const RuleCase& c : kRuleCases) {
    EXPECT_EQ(tileRuleStep(c.round, c.before), c.step)
        << "round " << c.round << " faces " << c.before.top << c.before.left << c.before.right;
  }
}

// Plays one tile from its starting colours until no rule applies, so the steps must link up and
// come to an end. In round 4 the faces go 000, 022, 122, 322: three landings, with 30 points on
// the last one only. Times the 28 tiles of the board, that makes 840.
TEST(TileRule, LandingsNeededAndBoardPointsPerRound) {
  struct Expect {
    int round, landings, points;
  };
  for (const Expect e : {Expect{1, 1, 280}, Expect{2, 2, 560}, Expect{3, 2, 560}, Expect{4, 3, 840},
                         Expect{5, 3, 840}, Expect{6, 4, 1120}, Expect{9, 4, 1120}}) {
    TileFaces faces;
    int landings = 0;
    int points = 0;
    while (auto step = tileRuleStep(e.round, faces)) {
      faces = step->faces;
      points += step->points;
      ++landings;
    }
    EXPECT_EQ(faces.top, 3);
    EXPECT_EQ(landings, e.landings) << e.round;
    EXPECT_EQ(points * state::kTileCount, e.points) << e.round;
  }
}

// A round 1 board with ZUMO standing on tile 5, where a single landing finishes a tile.
class BoardTest : public test_support::GameTest {
 protected:
  void SetUp() override {
    machine.setColors(0, 1);
    // A small image standing for ZUMO: any non-empty pattern shows whether it is put back.
    s.zumoImage = machine::SpriteImage{2, 2, {1, 2, 3, 1}};
    s.zumoTile = 5;
    s.zumoX = state::standX(5);
    s.zumoY = state::standY(5);
    s.roundNumber = 1;
    // The board has to be drawn before the image is stamped on it. Stamping the same image at the
    // same place again takes it off, which the tests use to see the board underneath.
    drawBoard(game);
    machine.stampSprite(s.zumoX, s.zumoY, s.zumoImage);
  }
};

TEST_F(BoardTest, AFinishedTileStaysPendingAndIsNotRepainted) {
  // Colour 3 on top is the finished state in round 1, so no step is left to take.
  s.topColor[5] = 3;
  s.landingPending = true;
  const auto before = machine.screen().pixels();
  applyTileRule(game);
  EXPECT_TRUE(s.landingPending);
  EXPECT_EQ(s.score, 0);
  EXPECT_EQ(machine.screen().pixels(), before);
}

TEST_F(BoardTest, ALandingFinishesTheTileOnceAndKeepsTheImages) {
  s.landingPending = true;
  applyTileRule(game);
  EXPECT_FALSE(s.landingPending);
  EXPECT_EQ(s.topColor[5], 3);
  EXPECT_EQ(s.score, 10);
  EXPECT_EQ(s.tilesDone, 1);
  // Lifting the image leaves exactly the board in its new colours.
  machine.stampSprite(s.zumoX, s.zumoY, s.zumoImage);
  // A second machine draws the expected board from the stored colours alone. Only the top colours
  // are copied, because round 1 does not change the side faces.
  machine::Machine fresh;
  harness::Harness freshHarness{fresh};
  state::Game expected{fresh, freshHarness};
  expected.state.topColor = s.topColor;
  drawBoard(expected);
  EXPECT_EQ(machine.screen().pixels(), fresh.screen().pixels());
  machine.stampSprite(s.zumoX, s.zumoY, s.zumoImage);
  applyTileRule(game);  // no landing pending: nothing happens
  EXPECT_EQ(s.score, 10);
}

TEST_F(BoardTest, ScoreStaysAtTheLargest) {
  // The landing is worth 10, and 32765 + 10 would be 32775, past the largest signed 16-bit value,
  // so the score stops at 32767 instead of wrapping round.
  s.score = 32765;
  s.landingPending = true;
  applyTileRule(game);
  EXPECT_EQ(s.score, 32767);
}

TEST_F(BoardTest, TheBoardShowsStoredColours) {
  s.topColor[13] = 1;
  s.leftColor[13] = 2;
  s.rightColor[13] = 2;
  drawBoard(game);
  const state::TileRow& t = state::tile(13);
  // One point inside each face, measured from the tile's top corner: straight down for the top
  // face, then lower and 8 pixels to either side for the other two.
  EXPECT_EQ(machine.screen().pixel(t.tileX, t.tileY + 7), 1);
  EXPECT_EQ(machine.screen().pixel(t.tileX - 8, t.tileY + 14), 2);
  EXPECT_EQ(machine.screen().pixel(t.tileX + 8, t.tileY + 14), 2);
  EXPECT_EQ(machine.screen().pixel(t.tileX, t.tileY), 3);  // outline
}

}  // namespace
}  // namespace piramelo::game::actors
