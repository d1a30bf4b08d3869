// SPDX-License-Identifier: MIT
#include "game/screens/main_menu.h"

#include <cctype>
#include <string>

#include "game/screens/color_options.h"
#include "game/screens/instructions.h"
#include "game/screens/joystick_option.h"
#include "game/screens/keyboard_setup.h"

namespace piramelo::game::screens {

namespace {

// Counted polls without a start or an option before the demonstration begins.
constexpr int kMenuPolls = 20000;
const std::string kRule(38, '-');

void printOptions(state::Game& game) {
  machine::Machine& m = game.machine;
  const bool joystick = game.state.joystickEnabled;
  m.locate(6, 5);
  m.printText("Selecione 1", true);
  m.printText("", true);
  m.printText("", true);
  m.printText("   C - Cores ", true);
  m.printText("   I - Instruccoes ", true);
  m.printText(joystick ? "   J - Joystick Disable" : "   J - Joystick Enable and Calibration",
              true);
  m.printText("   K - Keyboard Set Up", true);
  m.printText("   Q - Sair", true);
  m.printText("", true);
  // No line end here: with the joystick off the next text continues on this row, and with it on
  // the button text comes between and ends the row.
  m.printText(" Precione ESC", false);
  if (joystick) m.printText(" or JOYSTICK button", true);
  m.printText(" para comecar...", true);
}

// Only the entries with a score show, each on its own row.
void printHighScores(state::Game& game) {
  machine::Machine& m = game.machine;
  for (int i = 1; i <= state::kHighScoreEntries; ++i) {
    const state::HighScoreEntry& entry = game.highScores[static_cast<std::size_t>(i - 1)];
    if (entry.score == 0) continue;
    // The row follows the entry's rank, so entry 1 stands on row 19 and entry 5 on row 23; a
    // skipped entry leaves its row blank.
    m.locate(18 + i, 5);
    m.printFormatted("##### \\                       \\", {entry.score, entry.name}, false);
    // Printed inside the loop so that an empty table gets no heading; later passes write the same
    // text over the same place.
    m.locate(17, 1);
    m.printText("****** Boas Marcas ******", false);
  }
}

void drawMenu(state::Game& game) {
  machine::Machine& m = game.machine;
  m.clearScreen();
  m.printText(kRule, true);
  m.printText("        Piramelo ", true);
  m.printText(kRule, true);
  m.printText(kMenuCreditLine, true);
  printOptions(game);
  printHighScores(game);
}

enum class MenuKey { None, Instructions, Colors, Joystick, Keyboard, Quit, TestMode, Start };

// Letters match in either case. An empty key or one of several characters gives None, and the cast
// to unsigned char keeps toupper defined for characters above 127.
MenuKey menuKey(const std::string& key) {
  if (key.size() != 1) return MenuKey::None;
  const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  switch (c) {
    case 'I':
      return MenuKey::Instructions;
    case 'C':
      return MenuKey::Colors;
    case 'J':
      return MenuKey::Joystick;
    case 'K':
      return MenuKey::Keyboard;
    case 'Q':
      return MenuKey::Quit;
    case kTestModeKey:
      return MenuKey::TestMode;
    case machine::keys::kEsc:
      return MenuKey::Start;
    default:
      return MenuKey::None;
  }
}

// Opens the screen of an option key; each comes back to a freshly drawn menu.
bool openOption(state::Game& game, MenuKey key) {
  // False tells pollMenu that no screen was opened and that the key is still to be handled there.
  switch (key) {
    case MenuKey::Instructions:
      showInstructions(game);
      return true;
    case MenuKey::Colors:
      runColorOptions(game);
      return true;
    case MenuKey::Joystick:
      runJoystickOption(game);
      return true;
    case MenuKey::Keyboard:
      runKeyboardSetup(game);
      return true;
    default:
      return false;
  }
}

port::PlayerControls controlsOf(const state::GameState& s) {
  const state::KeyMap& k = s.keyMap;
  // Filled by position: up-right, up-left, down-left, down-right, which is not the order in which
  // the keyboard screen asks for them.
  return {{k.keyUpRight, k.keyUpLeft, k.keyDownLeft, k.keyDownRight}, s.joystickEnabled};
}

enum class PollResult { Redraw, Quit, Start, Demo };

PollResult pollMenu(state::Game& game) {
  machine::Machine& m = game.machine;
  state::GameState& s = game.state;
  // Starts afresh on each call, so coming back from an option gives the full wait again.
  long countdown = kMenuPolls;
  while (true) {
    const std::string key = m.pollKey();
    if (!key.empty()) {
      // Cleared for any key, even one the menu does not know, and before an option screen opens.
      s.demoMode = false;
      const MenuKey choice = menuKey(key);
      if (openOption(game, choice)) return PollResult::Redraw;
      switch (choice) {
        case MenuKey::Quit:
          return PollResult::Quit;
        case MenuKey::Start:
          return PollResult::Start;
        case MenuKey::TestMode:
          // No sign of it, and this poll does not count towards the demonstration.
          s.testMode = true;
          continue;
        default:
          // Leaves only the switch: an unknown key does not restart the countdown, and this poll
          // goes on to the buttons and is counted.
          break;
      }
    }
    // Both buttons are read on each poll that gets here, with the joystick on or off; the switch
    // only decides whether they count.
    const bool a = m.readTrigger(1);
    const bool b = m.readTrigger(3);
    if (s.joystickEnabled && (a || b)) {
      s.demoMode = false;
      return PollResult::Start;
    }
    // From 20000 the first poll leaves 19999, and at most 19998 quiet polls may then be skipped.
    // That leaves 1, which the next poll takes to 0.
    if (--countdown <= 0) return PollResult::Demo;
    // The last poll runs for itself: it is the one that starts the demonstration.
    countdown -= m.skipQuietPolls(countdown - 1, machine::kKeyAndButtonsPoll);
  }
}

}  // namespace

MenuChoice runMainMenu(state::Game& game) {
  machine::Machine& m = game.machine;
  while (true) {
    // Drawn again on every pass, because the option screens clear the display and may change the
    // joystick line.
    drawMenu(game);
    // Every screen that changes the move keys or the joystick's switch returns here.
    game.harness.showControls(controlsOf(game.state));
    game.harness.record("menu");
    game.harness.reach(port::Point::Menu);
    switch (pollMenu(game)) {
      case PollResult::Redraw:
        break;
      case PollResult::Quit:
        m.clearScreen();
        return MenuChoice::Quit;
      case PollResult::Start:
        return MenuChoice::Play;
      case PollResult::Demo:
        // A demonstration is also returned as Play; this flag alone tells it from a player's
        // start, for which pollMenu has cleared it.
        game.state.demoMode = true;
        return MenuChoice::Play;
    }
  }
}

}  // namespace piramelo::game::screens
