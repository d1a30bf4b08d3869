// SPDX-License-Identifier: MIT
// The controller's buttons on every screen, held against the table the README gives players:
// each cell is what the button does there with the joystick off, then "/ " and what it does
// with the joystick on when that differs. The move keys are set to letters of their own, so
// that a cell that says "up-right key" shows the D-pad following the keyboard set-up.
#include "backends/support/pad_buttons.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "machine/keyboard.h"

namespace piramelo::backends::support {

using port::PlayerControls;
using port::Point;
namespace {

// Rebuilds each row of the README's table from what padAction returns and looks for it in the
// file's text. describe words one action, cell joins the wordings for joystick off and on, and
// tableRow puts the cells of all the screens in a line. The wording here and in the README must
// therefore change together with the mapping. Two further tests cover the buttons that do nothing
// and the screen that padScreenAt picks for a point in the game.
const PlayerControls kRemapped{{"w", "q", "a", "s"}, false};

// The first match wins: the trigger, then a move key, then any other key, and the command only
// when there is no key. With kRemapped, "w" is moveKeys[0] and so reads "up-right key".
std::string describe(const PadAction& action, const PlayerControls& controls) {
  static const char* const kMoves[] = {"up-right key", "up-left key", "down-left key",
                                       "down-right key"};
  if (action.trigger) return "button";
  // The index is shared with kMoves, so both must have the same length and order.
  for (std::size_t i = 0; i < controls.moveKeys.size(); ++i) {
    // Without the check for an empty key, a move key left empty would match an action that has no
    // key at all.
    if (!action.key.empty() && action.key == controls.moveKeys[i]) return kMoves[i];
  }
  if (action.key == " ") return "Space";
  if (action.key == std::string(1, machine::keys::kEsc)) return "Esc";
  if (!action.key.empty()) return action.key;
  // There is no default case, so a compiler that warns about unhandled enum values will point here
  // when a command is added.
  switch (action.command) {
    case PadCommand::Pause:
      return "pause";
    case PadCommand::NextLetter:
      return "next letter";
    case PadCommand::LetterBefore:
      return "letter before";
    case PadCommand::KeepLetter:
      return "keep letter";
    case PadCommand::DeleteLetter:
      return "delete";
    case PadCommand::EndLine:
      return "end";
    case PadCommand::None:
      break;
  }
  return "";
}

std::string cell(PadScreen screen, PadButton button) {
  PlayerControls on = kRemapped;
  on.joystick = true;
  const std::string off = describe(padAction(screen, button, kRemapped), kRemapped);
  const std::string withJoystick = describe(padAction(screen, button, on), on);
  // Equal wordings give one cell without a slash. A button that acts only with the joystick on
  // reads "nothing / button", for example.
  if (off == withJoystick) return off;
  return (off.empty() ? "nothing" : off) + " / " + withJoystick;
}

// The names must match the README's first column letter for letter. West, Guide and Other have no
// row, and a test below holds them to doing nothing.
const std::vector<std::pair<const char*, PadButton>>& rows() {
  static const std::vector<std::pair<const char*, PadButton>> kRows = {
      {"Start", PadButton::Start},
      {"Back", PadButton::Back},
      {"A (bottom)", PadButton::South},
      {"B (right)", PadButton::East},
      {"Y (top)", PadButton::North},
      {"D-pad up", PadButton::DpadUp},
      {"D-pad left", PadButton::DpadLeft},
      {"D-pad down", PadButton::DpadDown},
      {"D-pad right", PadButton::DpadRight},
      {"left shoulder", PadButton::LeftShoulder},
      {"right shoulder", PadButton::RightShoulder},
      {"left stick click", PadButton::LeftStick},
      {"right stick click", PadButton::RightStick},
  };
  return kRows;
}

std::string tableRow(const char* name, PadButton button) {
  std::string row = std::string("| ") + name + " |";
  // Relies on the PadScreen values running from 0 without gaps, in the order of the README's
  // columns.
  for (int screen = 0; screen < kPadScreenCount; ++screen) {
    const std::string text = cell(static_cast<PadScreen>(screen), button);
    // An empty cell adds a single blank, so "| Start |" grows to "| Start | |", while "pause"
    // would make it "| Start | pause |".
    row += text.empty() ? " |" : " " + text + " |";
  }
  return row;
}

// A file that can't be opened gives an empty string, which the test checks for before it compares
// rows.
std::string readme() {
  std::ifstream in(std::string(PIRAMELO_TEST_DATA) + "/../README.md");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PadButtons, EveryScreenGivesEachButtonTheMeaningTheReadmeTellsPlayers) {
  const std::string text = readme();
  ASSERT_FALSE(text.empty());
  // The whole table is built first, so that a failure on any row can print all of it.
  std::string expected;
  for (const auto& [name, button] : rows())
    expected += tableRow(name, button) + "\n";
  for (const auto& [name, button] : rows()) {
    const std::string row = tableRow(name, button);
    // The line break is part of the search, so a README row with an extra column at its end does
    // not pass.
    EXPECT_NE(text.find(row + "\n"), std::string::npos) << "the README's row differs from:\n"
                                                        << row << "\nthe whole table:\n"
                                                        << expected;
  }
}

TEST(PadButtons, TheGuideAndUnknownButtonsDoNothingAnywhere) {
  for (int screen = 0; screen < kPadScreenCount; ++screen) {
    for (PadButton button : {PadButton::Guide, PadButton::Other, PadButton::West}) {
      EXPECT_EQ(cell(static_cast<PadScreen>(screen), button), "") << screen;
    }
  }
}

TEST(PadButtons, EachNamedPointOpensItsScreenAndTheEndLeavesTheScreenAsItWas) {
  EXPECT_EQ(padScreenAt(Point::Turn, PadScreen::Menu), PadScreen::Play);
  EXPECT_EQ(padScreenAt(Point::Ask, PadScreen::Pause), PadScreen::Ask);
  EXPECT_EQ(padScreenAt(Point::Line, PadScreen::Ask), PadScreen::Line);
  EXPECT_EQ(padScreenAt(Point::Calibrate, PadScreen::Menu), PadScreen::Calibrate);
  // Exit names no screen of its own, so the second argument, the screen so far, comes back
  // unchanged.
  EXPECT_EQ(padScreenAt(Point::Exit, PadScreen::Colors), PadScreen::Colors);
}

}  // namespace
}  // namespace piramelo::backends::support
