// SPDX-License-Identifier: MIT
#include "game/screens/bonus_screen.h"

#include "game/state/score.h"

namespace piramelo::game::screens {

namespace {

// Pays the pending bonus, may add a life, and then holds the game until the player answers.
// showBonusScreen settles score and lives first, records them, and only then prompts and waits. It
// clears the pending bonus as it pays, so a second call, such as the pause before a round, pays
// nothing.
constexpr int kSpecialBonus = 200;  // a pending bonus this large grants a life
constexpr int kDemoPausePolls = 15000;

void printResumePrompt(state::Game& game) {
  machine::Machine& m = game.machine;
  const bool joystick = game.state.joystickEnabled;
  m.locate(25, 1);
  if (!joystick) m.printText("      ", false);
  m.printText("  Tecle SPACE BAR", false);
  if (joystick) m.printText(" ou JOYSTICK", false);
  m.printText(" p/ resumo", false);
}

void traceBonus(state::Game& game, int paid, bool extra) {
  if (!game.harness.tracing()) return;
  port::TraceRecord f;
  f.add("paid", paid);
  f.add("score", game.state.score);
  f.add("lives", game.state.lives);
  f.add("extra", extra);
  game.harness.record("bonus", f);
}

// Returns when the player answers, or in a demonstration game after its polls run out.
void waitForPlayer(state::Game& game) {
  machine::Machine& m = game.machine;
  state::GameState& s = game.state;
  game.harness.reach(port::Point::Pause);
  long countdown = kDemoPausePolls;
  while (true) {
    const std::string key = m.pollKey();
    // Both buttons are read on every pass, whatever the key or joystick setting; the setting only
    // decides whether they count.
    const bool a = m.readTrigger(1);
    const bool b = m.readTrigger(3);
    if (key == " " || ((a || b) && s.joystickEnabled)) {
      // An answer ends the demonstration, while running out of polls leaves demoMode on and lets
      // it continue.
      s.demoMode = false;
      return;
    }
    countdown -= 1;
    // Outside a demonstration game the screen waits without limit.
    if (countdown <= 0 && s.demoMode) return;
    // Skipped polls count as if made. In a demonstration the first pass leaves 14999 and offers
    // 14998 for skipping, which keeps one real poll before the time runs out.
    countdown -= m.skipQuietPolls(s.demoMode ? countdown - 1 : machine::kPollForever,
                                  machine::kKeyAndButtonsPoll);
  }
}

}  // namespace

void showBonusScreen(state::Game& game) {
  machine::Machine& m = game.machine;
  state::GameState& s = game.state;
  // The round number is widened before multiplying, so the product is not limited to int. Round 3
  // with 50 pending gives 150.
  const int bonusPoints =
      state::addPoints(0, static_cast<long long>(s.roundNumber) * s.pendingBonus);
  if (bonusPoints != 0) {
    m.locate(22, 10);
    m.printFormatted("Bonus: ##### pontos", {bonusPoints}, false);
  }
  s.score = state::addPoints(s.score, bonusPoints);
  // The test uses the bonus before multiplication: 60 pending in round 4 pays 240 points but
  // grants no life.
  const bool extra = s.pendingBonus >= kSpecialBonus;
  if (extra) {
    s.lives += 1;
    m.locate(23, 5);
    m.printText("Special Bonus: 1Jogador Extra", false);
  }
  s.pendingBonus = 0;
  traceBonus(game, bonusPoints, extra);
  m.playMusic("n60n40");
  printResumePrompt(game);
  waitForPlayer(game);
  m.clearScreen();
}

}  // namespace piramelo::game::screens
