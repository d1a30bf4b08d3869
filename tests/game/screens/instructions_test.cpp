// SPDX-License-Identifier: MIT
#include "game/screens/instructions.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/state/tables.h"
#include "support/game_fixture.h"
#include "support/screen_text.h"

namespace piramelo::game::screens {
namespace {

using test_support::rowText;

// The first row of each page, as the screen shows it (trailing blanks dropped).
const std::vector<std::string> kFirstRows = {
    "The object of 'Piramelo' is",
    "To make ZUMO jump, you can use the",
    "To make ZUMO jump using the JOYSTICKS,",
    "As you gain points by changing the",
    "The other danger is the SNAKE, which",
    "As the game progresses, the SNAKE will",
};
const std::string& kObjectPage = kFirstRows[0];
const std::string& kJoystickPage = kFirstRows[2];

constexpr machine::Micros kObjectPassWait = 100 * machine::cost::kDelayUnit;

// The stick's four ends, in the order of the demonstration's moves.
constexpr std::array<std::array<int, 2>, 4> kStickEnds = {
    {{55, 105}, {55, 65}, {15, 105}, {15, 65}}};
constexpr std::array<int, 3> kDemoTiles = {20, 21, 27};

using Faces = std::array<int, 3>;  // top, left, right

Faces facesOnScreen(const machine::Screen& screen, int t) {
  const int x = state::tile(t).tileX;
  const int y = state::tile(t).tileY;
  return {screen.pixel(x, y + 2), screen.pixel(x - 13, y + 11), screen.pixel(x + 13, y + 11)};
}

int tileStoodOn(int x, int y) {
  for (int t = 1; t <= state::kTileCount; ++t) {
    if (state::standX(t) == x && state::standY(t) == y) return t;
  }
  return -1;
}

// Watches the screen and ZUMO after every step of the clock.
struct Seen : machine::Host {
  const state::GameState* state = nullptr;
  machine::Micros lastNow = 0;
  std::vector<std::string> pages;  // each new first row, in order
  // The first page: its tile's top during each pass's wait, and its rows as last seen.
  std::vector<int> tileTops;
  std::vector<std::string> objectRows;
  // The joystick page: the tiles ZUMO stood on, which sticks and faces showed when it was left,
  // and when its text and each stick first appeared.
  std::vector<int> zumoTiles;
  std::array<bool, 4> sticksShown{};
  std::vector<Faces> demoFaces;
  machine::Micros joystickPageAt = -1;
  std::array<machine::Micros, 4> stickAt{-1, -1, -1, -1};

  void advanced(machine::Machine& m) override {
    const machine::Micros step = m.now() - lastNow;
    lastNow = m.now();
    const std::string top = rowText(m.screen(), 1);
    if (!top.empty() && (pages.empty() || pages.back() != top)) pages.push_back(top);
    noteZumo();
    if (top == kObjectPage && step == kObjectPassWait) noteObjectPass(m.screen());
    if (top == kJoystickPage) noteJoystickPage(m);
  }

  void noteZumo() {
    if (state == nullptr) return;
    const int t = tileStoodOn(state->zumoX, state->zumoY);
    if (t > 0 && (zumoTiles.empty() || zumoTiles.back() != t)) zumoTiles.push_back(t);
  }

  void noteObjectPass(const machine::Screen& screen) {
    tileTops.push_back(screen.pixel(150, 147));
    objectRows.clear();
    for (int row = 1; row <= machine::kTextRows; ++row)
      objectRows.push_back(rowText(screen, row));
  }

  void noteJoystickPage(const machine::Machine& m) {
    if (joystickPageAt < 0) joystickPageAt = m.now();
    for (std::size_t i = 0; i < kStickEnds.size(); ++i) {
      // The middle of the stick, away from the base.
      const int x = (35 + kStickEnds[i][0]) / 2;
      const int y = (85 + kStickEnds[i][1]) / 2;
      sticksShown[i] = m.screen().pixel(x, y) == 3;
      if (sticksShown[i] && stickAt[i] < 0) stickAt[i] = m.now();
    }
    demoFaces.clear();
    for (int t : kDemoTiles)
      demoFaces.push_back(facesOnScreen(m.screen(), t));
  }
};

machine::MachineConfig endlessRunsStopped() {
  machine::MachineConfig config;
  config.maxTime = 600 * 1000 * 1000;  // ten virtual minutes: a page that never ends throws
  return config;
}

// A machine as start-up leaves it, with the joystick set as asked.
struct Rig {
  explicit Rig(bool joystick) {
    seen.state = &game.state;
    game.state.joystickEnabled = joystick;
    machine.enableTriggers();
  }
  void run(const std::string& script) {
    harness.setScript(test_support::scriptOf(script));
    showInstructions(game);
  }

  Seen seen;
  machine::Machine machine{endlessRunsStopped()};
  harness::Harness harness{machine, &seen};
  state::Game game{machine, harness};
};

// Keys for page 1 and for page 3 (each of their tests takes one), a space at each pause.
std::string answering(const std::string& objectKeys, const std::string& demoKeys) {
  return "on page 1 key " + objectKeys + "\non page 2 key " + demoKeys +
         "\non pause 1 key space\non pause 2 key space\non pause 3 key space\n"
         "on pause 4 key space\n";
}

std::string atMillis(machine::Micros t) {
  std::string micros = std::to_string(t % 1000);
  return "at " + std::to_string(t / 1000) + "." + std::string(3 - micros.size(), '0') + micros;
}

std::string pressAndRelease(const std::string& trigger) {
  return trigger + " button A down\n" + trigger + " button A up\n";
}

TEST(Instructions, TheSixPagesRunInOrderAndReturn) {
  Rig rig(false);
  rig.run(answering("space", "space"));
  EXPECT_EQ(rig.seen.pages, kFirstRows);
  EXPECT_EQ(rig.harness.script().visits(port::Point::Page), 2);
  EXPECT_EQ(rig.harness.script().visits(port::Point::Pause), 4);
  // What the demonstration leaves behind for a game to set afresh.
  const state::GameState& s = rig.game.state;
  EXPECT_EQ(s.drawTop, 2);
  EXPECT_EQ(s.drawLeft, 1);
  EXPECT_EQ(s.drawRight, 1);
  EXPECT_TRUE(s.landingPending);
}

TEST(Instructions, TheFirstPageTileTopChangesColourEachPass) {
  Rig rig(false);
  rig.run(answering("a b c space", "space"));
  EXPECT_EQ(rig.seen.tileTops, (std::vector<int>{0, 1, 2, 0}));
  const std::vector<std::string>& rows = rig.seen.objectRows;
  ASSERT_EQ(rows.size(), 25u);
  const std::vector<std::string> text(rows.begin(), rows.begin() + 7);
  EXPECT_EQ(text, (std::vector<std::string>{
                      "The object of 'Piramelo' is", "to make ZUMO jump from one tile to",
                      "another, thus causing the tiles to", "change color. Try to change all tiles",
                      "on the board to advance to the next", "round.", ""}));
  EXPECT_EQ(rows[22], "      ZUMO       TILE");
  // The joystick is named although it is disabled.
  EXPECT_EQ(rows[24], "  Tecle SPACE BAR or JOYSTICK to resume");
}

TEST(Instructions, AHeldButtonLeavesTheFirstPageOnlyWithTheJoystickEnabled) {
  struct Case {
    bool joystick;
    std::size_t passes;
  };
  for (const Case& c : {Case{true, 1}, Case{false, 3}}) {
    SCOPED_TRACE(c.joystick ? "joystick enabled" : "joystick disabled");
    Rig rig(c.joystick);
    rig.run("on page 1 button A down\non pause 1 button A up\n" + answering("a a space", "space"));
    EXPECT_EQ(rig.seen.tileTops.size(), c.passes);
  }
}

TEST(JoystickDemo, ZumoHopsBetweenTheThreeTilesWithFiveTestsARound) {
  struct Case {
    const char* keys;  // one taken per leave test
    std::vector<int> tiles;
    std::array<bool, 4> sticks;  // shown when the demonstration ends
  };
  const std::vector<Case> cases = {
      {"space", {20, 27}, {true, false, false, false}},
      {"x x x space", {20, 27, 21, 27, 20}, {false, false, false, true}},
      {"x x x x space", {20, 27, 21, 27, 20}, {false, false, false, false}},
      {"x x x x x space", {20, 27, 21, 27, 20, 27}, {true, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Rig rig(false);
    rig.run(answering("space", c.keys));
    EXPECT_EQ(rig.seen.zumoTiles, c.tiles);
    EXPECT_EQ(rig.seen.sticksShown, c.sticks);
    EXPECT_EQ(rig.seen.demoFaces, (std::vector<Faces>(3, {2, 1, 1})));
    EXPECT_EQ(rig.game.state.zumoX, state::standX(c.tiles.back()));
    EXPECT_EQ(rig.game.state.zumoY, state::standY(c.tiles.back()));
  }
}

TEST(JoystickDemo, OnlyAPressAfterTheTilesAppearEndsIt) {
  enum class PressAt { BeforeTheTiles, SecondHop };
  struct Case {
    const char* name;
    bool joystick;
    PressAt press;
    const char* keys;  // what ends the demonstration when the button does not
    std::vector<int> tiles;
  };
  const std::vector<Case> cases = {
      {"forgotten", true, PressAt::BeforeTheTiles, "x space", {20, 27, 21}},
      {"ends it at the next test", true, PressAt::SecondHop, "x x x space", {20, 27, 21}},
      {"ignored", false, PressAt::SecondHop, "x x x space", {20, 27, 21, 27, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string answers = answering("space", c.keys);
    // A first run finds when the page's text and the second hop's stick appear.
    Rig rehearsal(c.joystick);
    rehearsal.run(answers);
    ASSERT_GE(rehearsal.seen.joystickPageAt, 0);
    ASSERT_GE(rehearsal.seen.stickAt[1], 0);
    std::string presses;
    if (c.press == PressAt::BeforeTheTiles) {
      // Once on the page before, once while the page's text is shown.
      presses =
          pressAndRelease("on pause 1") + pressAndRelease(atMillis(rehearsal.seen.joystickPageAt));
    } else {
      presses = pressAndRelease(atMillis(rehearsal.seen.stickAt[1]));
    }
    Rig rig(c.joystick);
    rig.run(presses + answers);
    EXPECT_EQ(rig.seen.zumoTiles, c.tiles);
  }
}

}  // namespace
}  // namespace piramelo::game::screens
