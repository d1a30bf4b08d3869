// SPDX-License-Identifier: MIT
#include "game/screens/joystick_option.h"

#include <gtest/gtest.h>

#include <string>

#include "support/game_fixture.h"
#include "support/screen_text.h"

namespace piramelo::game::screens {
namespace {

using test_support::rowText;

// Runs the joystick option against scripted sticks, buttons and keys, and checks whether the
// joystick ends up enabled, which centre is kept, and what is left on the screen and in the
// keyboard buffer. The fixture starts with the joystick disabled and the centre at (50, 50), so a
// centre taken from a stick can be told from one left alone. The script has to be loaded before
// the option is called, because the calibration gets its input from the script's events.
class JoystickOptionTest : public test_support::GameTest {
 protected:
  void SetUp() override {
    s.joystickEnabled = false;
    s.joyCenterX = 50;
    s.joyCenterY = 50;
  }

  void run(const std::string& script) {
    play(script);
    runJoystickOption(game);
  }
};

// Switching off never reaches the calibration: the scripted button goes unused with 0 visits, the
// waiting x stays in the buffer and the centre stays (90, 70). Only the screen is cleared.
TEST_F(JoystickOptionTest, OnGoesOffAtOnceWithoutAScreen) {
  s.joystickEnabled = true;
  s.joyCenterX = 90;
  s.joyCenterY = 70;
  machine.printText("left over", true);
  machine.keyboard().push("x");
  run("on calibrate button A down\n");
  EXPECT_FALSE(s.joystickEnabled);
  EXPECT_EQ(s.joyCenterX, 90);
  EXPECT_EQ(s.joyCenterY, 70);
  for (int row = 1; row <= 3; ++row)
    EXPECT_EQ(rowText(machine.screen(), row), "") << row;
  EXPECT_EQ(machine.keyboard().size(), 1u);
  EXPECT_EQ(harness.script().visits(port::Point::Calibrate), 0);
}

TEST_F(JoystickOptionTest, OffAsksForTheCentre) {
  machine.printText("left over", true);
  run("on calibrate key esc\n");
  EXPECT_EQ(rowText(machine.screen(), 1), "");
  EXPECT_EQ(rowText(machine.screen(), 2), "Center Joystick and");
  EXPECT_EQ(rowText(machine.screen(), 3), "press Joystick Button");
  EXPECT_EQ(harness.script().visits(port::Point::Calibrate), 1);
}

TEST_F(JoystickOptionTest, TheCalibrationEndsOnAButtonOrTheWayOut) {
  struct Case {
    const char* what;
    const char* events;
    int wantX, wantY;
    std::size_t keysLeft;
    machine::Micros notBefore = 0;
  };
  // The two sticks stand at different places, so the centre tells what ended the calibration:
  // (100, 120) for button A, (30, 40) for button B, and still (50, 50) for a key.
  const std::string sticks = "on calibrate stick A 100 120\non calibrate stick B 30 40\n";
  // keysLeft counts the keys the calibration did not take. With x, space and y waiting and button
  // A down, x is dropped, the button then ends it, and space and y remain, which makes 2.
  for (const Case& c : {
           Case{"button A", "on calibrate button A down\n", 100, 120, 0},
           Case{"button B takes B's stick", "on calibrate button B down\n", 30, 40, 0},
           Case{"both buttons: A first", "on calibrate button B down\non calibrate button A down\n",
                100, 120, 0},
           Case{"space", "on calibrate key space x\n", 50, 50, 1},
           Case{"esc", "on calibrate key esc\n", 50, 50, 0},
           Case{"the key comes before the button",
                "on calibrate button A down\non calibrate key space\n", 50, 50, 0},
           Case{"another key is dropped and the button still counts",
                "on calibrate button A down\non calibrate key x space y\n", 100, 120, 2},
           Case{"it waits for as long as it takes", "at 40 key esc\n", 50, 50, 0, 40000},
           Case{"a button pressed later", "at 40 button B down\n", 30, 40, 0, 40000},
       }) {
    // A fresh machine for each case, so that its clock starts at 0 for the timed events.
    machine::Machine fresh;
    harness::Harness freshHarness{fresh};
    state::Game freshGame{fresh, freshHarness};
    freshGame.state.joyCenterX = 50;
    freshGame.state.joyCenterY = 50;
    freshHarness.setScript(test_support::scriptOf(sticks + c.events));
    runJoystickOption(freshGame);
    EXPECT_TRUE(freshGame.state.joystickEnabled) << c.what;
    EXPECT_EQ(freshGame.state.joyCenterX, c.wantX) << c.what;
    EXPECT_EQ(freshGame.state.joyCenterY, c.wantY) << c.what;
    EXPECT_EQ(fresh.keyboard().size(), c.keysLeft) << c.what;
    // The clock counts microseconds, so an event at 40 ms must not be preceded by a return before
    // 40000.
    EXPECT_GE(fresh.now(), c.notBefore) << c.what;
  }
}

TEST_F(JoystickOptionTest, TheCentreSurvivesSwitchingOffAndOnAgain) {
  // The call that switches off makes no visit to the calibrate point, so the third call is visit
  // 2. Esc ends it there without reading a stick, and (10, 20) from the first call stays.
  run("on calibrate 1 stick B 10 20\non calibrate 1 button B down\n"
      "on calibrate 2 key esc\n");
  runJoystickOption(game);
  EXPECT_FALSE(s.joystickEnabled);
  runJoystickOption(game);
  EXPECT_TRUE(s.joystickEnabled);
  EXPECT_EQ(s.joyCenterX, 10);
  EXPECT_EQ(s.joyCenterY, 20);
}

}  // namespace
}  // namespace piramelo::game::screens
