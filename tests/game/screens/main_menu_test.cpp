// SPDX-License-Identifier: MIT
#include "game/screens/main_menu.h"

#include <gtest/gtest.h>

#include "machine/errors.h"
#include "support/game_fixture.h"
#include "support/screen_text.h"

namespace piramelo::game::screens {
namespace {

using test_support::rowText;

// Drives the main menu with scripted keys and buttons and checks the rows it shows, the choice it
// returns and the demoMode and testMode flags it leaves. A player's start and the time-out both
// return Play, so demoMode is what tells them apart: false for the player, true for the time-out.
// A run with an empty script and no button that counts therefore ends as a demonstration.
class MainMenuTest : public test_support::GameTest {
 protected:
  // Runs the menu with this script; returns the choice, or Quit when the script ended it.
  MenuChoice runWith(const std::string& script) {
    play(script);
    try {
      return runMainMenu(game);
    } catch (const machine::ProgramExit&) {
      return MenuChoice::Quit;
    }
  }
};

TEST_F(MainMenuTest, ShowsTheOptionsAndOnlyTheScoresAboveZero) {
  // The second entry is left without a score, so its row 20 stays blank and the third keeps its
  // own row 21 instead of moving up. The long name is cut to its first 25 characters.
  game.highScores[0] = {"A name longer than twenty-five characters", 900};
  game.highScores[2] = {"Bo", 300};
  runWith("on menu quit\n");
  const machine::Screen& screen = machine.screen();
  EXPECT_EQ(rowText(screen, 1), std::string(38, '-'));
  EXPECT_EQ(rowText(screen, 2), "        Piramelo");
  EXPECT_EQ(rowText(screen, 6), "    Selecione 1");
  EXPECT_EQ(rowText(screen, 11), "   J - Joystick Enable and Calibration");
  EXPECT_EQ(rowText(screen, 15), " Precione ESC para comecar...");
  EXPECT_EQ(rowText(screen, 16), "");
  EXPECT_EQ(rowText(screen, 17), "****** Boas Marcas ******");
  EXPECT_EQ(rowText(screen, 19), "      900 A name longer than twenty");
  EXPECT_EQ(rowText(screen, 20), "");
  EXPECT_EQ(rowText(screen, 21), "      300 Bo");
}

TEST_F(MainMenuTest, WithNoScoresThereIsNoScoreHeader) {
  runWith("on menu quit\n");
  for (int row = 17; row <= 23; ++row)
    EXPECT_EQ(rowText(machine.screen(), row), "") << row;
}

TEST_F(MainMenuTest, TheJoystickChangesTheOptionLineAndThePrompt) {
  game.state.joystickEnabled = true;
  runWith("on menu quit\n");
  EXPECT_EQ(rowText(machine.screen(), 11), "   J - Joystick Disable");
  EXPECT_EQ(rowText(machine.screen(), 15), " Precione ESC or JOYSTICK button");
  EXPECT_EQ(rowText(machine.screen(), 16), " para comecar...");
}

TEST_F(MainMenuTest, EscStartsAPlayersGameAndTheTimeOutADemonstration) {
  // The flag starts as the opposite of what each run should leave, so the menu has to write it
  // both ways.
  game.state.demoMode = true;
  EXPECT_EQ(runWith("on menu key esc\n"), MenuChoice::Play);
  EXPECT_FALSE(game.state.demoMode);
  EXPECT_EQ(runWith(""), MenuChoice::Play);
  EXPECT_TRUE(game.state.demoMode);
}

TEST_F(MainMenuTest, TheTestKeyShowsNothingAndKeepsTheCount) {
  EXPECT_EQ(runWith("on menu key t T t x\n"), MenuChoice::Play);
  EXPECT_TRUE(game.state.testMode);
  EXPECT_TRUE(game.state.demoMode);  // the time-out came all the same
  // Four keys were taken within a single visit, so no key started the menu's wait again.
  EXPECT_EQ(harness.script().visits(port::Point::Menu), 1);
}

TEST_F(MainMenuTest, AHeldButtonStartsOnlyWithTheJoystickEnabled) {
  // Set on the machine and not by a script, so the button is still down in the second run.
  machine.joysticks().setButton(0, true);
  EXPECT_EQ(runWith(""), MenuChoice::Play);
  EXPECT_TRUE(game.state.demoMode);  // ignored: the count ran out
  game.state.joystickEnabled = true;
  EXPECT_EQ(runWith(""), MenuChoice::Play);
  EXPECT_FALSE(game.state.demoMode);
}

TEST_F(MainMenuTest, QEndsTheProgram) {
  EXPECT_EQ(runWith("on menu key q\n"), MenuChoice::Quit);
}

}  // namespace
}  // namespace piramelo::game::screens
