// SPDX-License-Identifier: MIT
#include "game/screens/bonus_screen.h"

#include <gtest/gtest.h>

#include "support/game_fixture.h"
#include "support/screen_text.h"

namespace piramelo::game::screens {
namespace {

using test_support::rowText;

// Remembers the bonus rows as long as the resume prompt is on the screen, so the last copy is
// what the player saw before the screen was cleared.
struct RowsSeen : machine::Host {
  std::string bonus, special, prompt;
  void advanced(machine::Machine& m) override {
    const std::string promptNow = rowText(m.screen(), 25);
    // Row 25 is empty until the prompt is drawn and again once the screen is cleared; returning
    // here keeps blanks from overwriting the rows already copied.
    if (promptNow.empty()) return;
    bonus = rowText(m.screen(), 22);
    special = rowText(m.screen(), 23);
    prompt = promptNow;
  }
};

class BonusScreenTest : public test_support::WatchedGameTest<RowsSeen> {
 protected:
  // The space answers the wait for the player, so showBonusScreen returns in the tests of this
  // fixture.
  void SetUp() override { play("on pause key space\n"); }
  const RowsSeen& seen = watcher;
};

// 3 x 125 = 375 is added to 1000. That bonus leaves the lives at 2, while the 675 of
// ALargeBonusGrantsALife adds one.
TEST_F(BonusScreenTest, PaysTheRoundTimesThePendingBonus) {
  s.roundNumber = 3;
  s.pendingBonus = 125;
  s.score = 1000;
  s.lives = 2;
  showBonusScreen(game);
  EXPECT_EQ(s.score, 1375);
  EXPECT_EQ(s.lives, 2);
  EXPECT_EQ(s.pendingBonus, 0);
  EXPECT_EQ(seen.bonus, "         Bonus:   375 pontos");
  EXPECT_EQ(seen.special, "");
  EXPECT_EQ(seen.prompt, "        Tecle SPACE BAR p/ resumo");
}

TEST_F(BonusScreenTest, NoBonusShowsOnlyThePrompt) {
  s.joystickEnabled = true;
  showBonusScreen(game);
  EXPECT_EQ(seen.bonus, "");
  EXPECT_EQ(seen.prompt, "  Tecle SPACE BAR ou JOYSTICK p/ resumo");
}

// 3 x 225 = 675 is paid in full as points, and the extra life comes on top of it.
TEST_F(BonusScreenTest, ALargeBonusGrantsALife) {
  s.roundNumber = 3;
  s.pendingBonus = 225;
  s.lives = 2;
  showBonusScreen(game);
  EXPECT_EQ(s.score, 675);
  EXPECT_EQ(s.lives, 3);
  EXPECT_EQ(seen.bonus, "         Bonus:   675 pontos");
  EXPECT_EQ(seen.special, "    Special Bonus: 1Jogador Extra");
}

// 200 x 325 = 65000 on top of 30000 would make 95000; the score stops at 32767, the largest signed
// 16-bit value.
TEST_F(BonusScreenTest, TheBonusNeverWrapsTheScore) {
  s.roundNumber = 200;
  s.pendingBonus = 325;
  s.score = 30000;
  showBonusScreen(game);
  EXPECT_EQ(s.score, 32767);
}

TEST_F(BonusScreenTest, SpaceEndsADemonstration) {
  s.demoMode = true;
  showBonusScreen(game);
  EXPECT_FALSE(s.demoMode);
}

// No script is played here, so no key arrives, and the wait ends only by its own count or by a
// button the test holds down.
class BonusScreenWait : public test_support::GameTest {};

TEST_F(BonusScreenWait, ADemonstrationGoesOnByItselfAfter15000Polls) {
  game.state.demoMode = true;
  showBonusScreen(game);  // no answer: it must come back by itself
  EXPECT_TRUE(game.state.demoMode);
  // One pass of the wait costs a key poll and two trigger reads. 15000 passes are the least time
  // it may take, and one virtual second on top is the room for everything else.
  const machine::Micros pollPass = machine::cost::kPollKey + 2 * machine::cost::kReadTrigger;
  EXPECT_GE(machine.now(), 15000 * pollPass);
  EXPECT_LT(machine.now(), 15000 * pollPass + 1000000);  // its notes wait in the foreground
}

TEST_F(BonusScreenWait, AHeldButtonAnswersOnlyWithTheJoystickEnabled) {
  game.state.demoMode = true;
  game.state.joystickEnabled = true;
  // The button is down before the screen opens, so the wait finds it without any script.
  machine.joysticks().setButton(0, true);
  showBonusScreen(game);
  EXPECT_FALSE(game.state.demoMode);  // answered at the first poll
  EXPECT_LT(machine.now(), 1000000);
}

}  // namespace
}  // namespace piramelo::game::screens
