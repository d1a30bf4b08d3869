// SPDX-License-Identifier: MIT
#include "game/screens/color_options.h"

#include <gtest/gtest.h>

#include <string>

#include "support/game_fixture.h"
#include "support/screen_text.h"

namespace piramelo::game::screens {
namespace {

using test_support::rowText;

// Four pixels of a single colour, so that reading one pixel is enough to tell which figure was
// drawn there.
machine::SpriteImage solidImage(int value) {
  return machine::SpriteImage{2, 2, std::vector<std::uint8_t>(4, static_cast<std::uint8_t>(value))};
}

class ColorOptionsTest : public test_support::GameTest {
 protected:
  // Known starting colours, which the expected values in the tests below count from.
  void SetUp() override {
    s.backgroundColor = 0;
    s.paletteNumber = 1;
  }

  // The script must hold a way out, Esc or an accepted button, because runColorOptions returns
  // only when the player leaves.
  void run(const std::string& script) {
    play(script);
    runColorOptions(game);
  }
};

TEST_F(ColorOptionsTest, DrawsTheTextsTheSampleTileAndTheThreeFigures) {
  s.zumoImage = solidImage(1);
  s.snakeImage = solidImage(2);
  s.fruitImage = solidImage(3);
  run("on colors key esc\n");
  const char* rows[] = {
      "Press B to change background", "color", "", "",
      "Press P to change palettes",   "",      "", "Press ESC or Joystick button to quit"};
  // Screen rows count from 1 and the array from 0; the empty strings require those rows to be
  // blank.
  for (int row = 1; row <= 8; ++row)
    EXPECT_EQ(rowText(machine.screen(), row), rows[row - 1]) << row;
  // The tile's faces, from its top corner at (150, 100): top 3, left 1, right 2.
  EXPECT_EQ(machine.screen().pixel(150, 103), 3);
  EXPECT_EQ(machine.screen().pixel(138, 111), 1);
  EXPECT_EQ(machine.screen().pixel(162, 111), 2);
  // drawTile keeps these face colours until the next caller sets its own.
  EXPECT_EQ(s.drawTop, 3);
  EXPECT_EQ(s.drawLeft, 1);
  EXPECT_EQ(s.drawRight, 2);
  EXPECT_EQ(machine.screen().pixel(75, 140), 1);
  EXPECT_EQ(machine.screen().pixel(151, 141), 2);
  EXPECT_EQ(machine.screen().pixel(226, 141), 3);
}

TEST_F(ColorOptionsTest, ShowsTheColoursInForceWithoutSettingThem) {
  // The machine gets colours that differ from the state's 0 and 1, so a screen that applied the
  // state on opening would change them.
  machine.setColors(5, 0);
  run("on colors key esc\n");
  EXPECT_EQ(machine.screen().background(), 5);
  EXPECT_EQ(machine.screen().palette(), 0);
}

TEST_F(ColorOptionsTest, KeysStepTheColoursAndSetThemAtOnce) {
  struct Case {
    int background, palette;
    const char* keys;
    int wantBackground, wantPalette;
  };
  // The background wraps after 15, so 16 presses come back to the start, from 0 as from 7. The
  // palette flips between 0 and 1, capitals count like small letters, and in the last case x, 8
  // and space change nothing: p gives palette 1 and b takes 3 to 4.
  for (const Case c : {
           Case{0, 1, "b b b", 3, 1},
           Case{0, 1, "b b b b b b b b b b b b b b b b", 0, 1},
           Case{7, 1, "B b B b B b B b B b B b B b B b", 7, 1},
           Case{15, 1, "B", 0, 1},
           Case{0, 1, "p", 0, 0},
           Case{0, 1, "P p", 0, 1},
           Case{3, 0, "x p 8 b space", 4, 1},
       }) {
    s.backgroundColor = c.background;
    s.paletteNumber = c.palette;
    run(std::string("on colors key ") + c.keys + " esc\n");
    EXPECT_EQ(s.backgroundColor, c.wantBackground) << c.keys;
    EXPECT_EQ(s.paletteNumber, c.wantPalette) << c.keys;
    EXPECT_EQ(machine.screen().background(), c.wantBackground) << c.keys;
    EXPECT_EQ(machine.screen().palette(), c.wantPalette) << c.keys;
  }
}

TEST_F(ColorOptionsTest, APassThatChangedAColourDoesNotLookAtTheButtons) {
  struct Case {
    const char* button;
    const char* keys;
    int wantBackground;
    std::size_t keysLeft;
  };
  // The held button leaves at the first pass that did not change a colour.
  for (const Case c : {
           // With "b b" two passes each take a key and skip the button, and the third finds no key
           // and leaves at background 2. With "x b" the x changes nothing, so that same pass sees
           // the button and the b stays unread.
           Case{"A", "", 0, 0},
           Case{"B", "", 0, 0},
           Case{"A", "b b", 2, 0},
           Case{"B", "b p b", 2, 0},
           Case{"A", "x b", 0, 1},
           Case{"B", "b b x b", 2, 1},
       }) {
    s.backgroundColor = 0;
    s.joystickEnabled = true;
    // Keys left unread by the case before would otherwise be played first and spoil the count at
    // the end.
    machine.keyboard().clear();
    std::string script = std::string("on colors button ") + c.button + " down\n";
    if (*c.keys != '\0') script += std::string("on colors key ") + c.keys + "\n";
    run(script);
    EXPECT_EQ(s.backgroundColor, c.wantBackground) << c.button << " " << c.keys;
    EXPECT_EQ(machine.keyboard().size(), c.keysLeft) << c.button << " " << c.keys;
  }
}

TEST_F(ColorOptionsTest, WithTheJoystickOffOnlyEscLeaves) {
  s.joystickEnabled = false;
  // The x would let a held button end the screen if the joystick were on; here the b after it is
  // still read and gives background 1. Esc comes at 50 ms, and the p behind it stays in the
  // keyboard, so the palette remains 1.
  run("on colors button A down\n"
      "on colors button B down\n"
      "on colors key x b\n"
      "at 50 key esc p\n");
  EXPECT_GE(machine.now(), 50000);
  EXPECT_EQ(s.backgroundColor, 1);
  EXPECT_EQ(s.paletteNumber, 1);
  EXPECT_EQ(machine.keyboard().size(), 1u);
}

TEST_F(ColorOptionsTest, TheColoursChosenLastStayForTheNextVisit) {
  // One script serves both visits, the number after "colors" choosing the visit. The second only
  // presses Esc, so background 2 and palette 0 can come only from the first.
  harness.setScript(
      harness::ScriptPlayer(harness::parseScript("on colors 1 key b b p esc\n"
                                                 "on colors 2 key esc\n",
                                                 "t")));
  runColorOptions(game);
  runColorOptions(game);
  EXPECT_EQ(s.backgroundColor, 2);
  EXPECT_EQ(s.paletteNumber, 0);
  EXPECT_EQ(machine.screen().background(), 2);
  EXPECT_EQ(machine.screen().palette(), 0);
}

}  // namespace
}  // namespace piramelo::game::screens
