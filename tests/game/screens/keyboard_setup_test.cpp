// SPDX-License-Identifier: MIT
#include "game/screens/keyboard_setup.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/game_fixture.h"
#include "support/screen_text.h"

namespace piramelo::game::screens {
namespace {

using test_support::rowText;

// The rows as they stood last while the set-up screen was up, before it cleared itself.
struct ScreenSeen : machine::Host {
  // One slot more than there are rows, so that the screen's row numbers, which start at 1, index
  // it directly.
  std::array<std::string, machine::kTextRows + 1> rows;
  void advanced(machine::Machine& m) override {
    // The title marks the set-up screen. Without this test, a clock step after the clearing would
    // overwrite the copy with blank rows.
    if (rowText(m.screen(), 1) != "Keyboard Set Up:") return;
    for (int row = 1; row <= machine::kTextRows; ++row)
      rows[row] = rowText(m.screen(), row);
  }
};

// The watcher copies the screen as the clock advances, and the tests read the prompts from that
// copy, since the screen has been cleared by the time runKeyboardSetup returns.
class KeyboardSetupTest : public test_support::WatchedGameTest<ScreenSeen> {
 protected:
  const ScreenSeen& seen = watcher;
  // A reference to the game's own map: assigning to it sets the keys in force, and after a run it
  // shows what the set-up stored.
  state::KeyMap& keys = game.state.keyMap;

  void SetUp() override { keys = state::KeyMap{}; }

  // One answer per prompt, each ended by Enter.
  void answer(const std::array<std::string, 4>& answers) {
    std::string script;
    for (std::size_t i = 0; i < answers.size(); ++i) {
      const std::string point = "on line " + std::to_string(i + 1);
      // An empty answer sends Enter alone, which keeps the key in force.
      if (!answers[i].empty()) script += point + " type " + answers[i] + "\n";
      script += point + " key enter\n";
    }
    play(script);
    runKeyboardSetup(game);
  }
};

TEST_F(KeyboardSetupTest, ShowsTheKeysInForceAndAsksInTurn) {
  answer({"", "", "", ""});
  const char* rows[] = {"Keyboard Set Up:",
                        "",
                        "Defenicao do teclado   :",
                        "",
                        "  7 -cimo  e esquerda8 -cimo e Direita",
                        "  4 - Down and Left  5 - Down and Right",
                        "",
                        "Enter NEW key assignments (or ENTER",
                        "if no change)",
                        "",
                        " Up   and Left :",
                        " Up   and Right:",
                        " Down and Left :",
                        " Down and Right:",
                        ""};
  for (int row = 1; row <= 15; ++row)
    EXPECT_EQ(seen.rows[row], rows[row - 1]) << row;
  EXPECT_EQ(rowText(machine.screen(), 1), "");
  EXPECT_EQ(harness.script().visits(port::Point::Line), 4);
}

TEST_F(KeyboardSetupTest, AnswersReplaceTheKeysInPromptOrder) {
  struct Case {
    std::array<std::string, 4> answers;  // up-left, up-right, down-left, down-right
    state::KeyMap want;                  // up-right, up-left, down-left, down-right
  };
  // The prompts ask for up-left first but KeyMap lists up-right first, so the answers 1, 2, 3, 9
  // give the map 2, 1, 3, 9. Only the first character of an answer counts, its case is kept, and
  // two directions may share a key.
  for (const Case& c : {
           Case{{"", "", "", ""}, {"8", "7", "4", "5"}},
           Case{{"abc", "", "", ""}, {"8", "a", "4", "5"}},
           Case{{"", "", "", "xyz"}, {"8", "7", "4", "x"}},
           Case{{"A", "a", "q", "Q"}, {"a", "A", "q", "Q"}},
           Case{{"1", "2", "3", "9"}, {"2", "1", "3", "9"}},
           Case{{"9", "9", "", ""}, {"9", "9", "4", "5"}},
       }) {
    // The cases share one game, so without this reset an empty answer would keep the key of the
    // case before.
    keys = state::KeyMap{};
    answer(c.answers);
    const std::string what =
        c.answers[0] + "|" + c.answers[1] + "|" + c.answers[2] + "|" + c.answers[3];
    EXPECT_EQ(keys.keyUpRight, c.want.keyUpRight) << what;
    EXPECT_EQ(keys.keyUpLeft, c.want.keyUpLeft) << what;
    EXPECT_EQ(keys.keyDownLeft, c.want.keyDownLeft) << what;
    EXPECT_EQ(keys.keyDownRight, c.want.keyDownRight) << what;
  }
}

TEST_F(KeyboardSetupTest, TheRowsOfKeysKeepShowingTheOldKeys) {
  keys = state::KeyMap{"u", "y", "b", "n"};
  answer({"abc", "D", "e", "f"});
  // In KeyMap's order u is up-right and y is up-left, so y comes first on this row.
  EXPECT_EQ(seen.rows[5], "  y -cimo  e esquerdau -cimo e Direita");
  EXPECT_EQ(seen.rows[6], "  b - Down and Left  n - Down and Right");
  EXPECT_EQ(seen.rows[11], " Up   and Left :abc");
  EXPECT_EQ(seen.rows[12], " Up   and Right:D");
  EXPECT_EQ(seen.rows[14], " Down and Right:f");
}

TEST_F(KeyboardSetupTest, ALongAnswerPushesTheNextPromptsDown) {
  answer({std::string(30, 'z'), "", "", ""});
  // The prompt takes 16 of the 40 columns, which leaves 24 for the answer. The other 6 of the 30
  // letters wrap to row 12, and each later prompt moves down one row, the last from 14 to 15.
  EXPECT_EQ(seen.rows[11], " Up   and Left :" + std::string(24, 'z'));
  EXPECT_EQ(seen.rows[12], std::string(6, 'z'));
  EXPECT_EQ(seen.rows[13], " Up   and Right:");
  EXPECT_EQ(seen.rows[15], " Down and Right:");
  EXPECT_EQ(keys.keyUpLeft, "z");
}

}  // namespace
}  // namespace piramelo::game::screens
