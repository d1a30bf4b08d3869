// SPDX-License-Identifier: MIT
#include "game/screens/end_game.h"

#include "game/screens/error_handler.h"
#include "machine/code_page.h"

namespace scoring {

namespace {

void traceGameOver(core::Game& game, int entry) {
  if (!game.harness.tracing()) return;
  platform::TraceRecord f;
  f.add("score", game.state.score);
  f.add("demo", game.state.demoMode);
  f.add("entry", entry);
  game.harness.record("gameover", f);
}

void traceSaved(core::Game& game, int entry) {
  if (!game.harness.tracing()) return;
  const HighScoreEntry& saved = game.highScores[static_cast<std::size_t>(entry - 1)];
  platform::TraceRecord f;
  f.add("entry", entry);
  f.add("name", platform::toUtf8(saved.name));  // the name as the player reads it
  f.add("score", saved.score);
  game.harness.record("saved", f);
}

void printQuestion(platform::Machine& m) {
  m.clearScreen();
  m.printText("Parabens :TEM PONTUACAO MAIS ALTA!", true);
  m.printText("Queres escrever o teu    ", true);
  m.printText("nome para o QUADRO  da FAME?", true);
  m.printText("      Tecle  Y para Sim ou", true);
  m.printText(" N p/ Nao. (JOYSTICK = NO):", false);
}

// Y or N, or with the joystick enabled a held button for no. Other keys are dropped.
bool playerWantsToEnterName(core::Game& game) {
  platform::Machine& m = game.machine;
  game.harness.reach(platform::Point::Ask);
  while (true) {
    const std::string key = m.pollKey();
    if (key == "Y" || key == "y") return true;
    const bool a = m.readTrigger(1);
    const bool b = m.readTrigger(3);
    if (key == "N" || key == "n" || (game.state.joystickEnabled && (a || b))) return false;
    m.skipQuietPolls(platform::kPollForever, platform::kKeyAndButtonsPoll);
  }
}

}  // namespace

void endGame(core::Game& game) {
  platform::Machine& m = game.machine;
  const int entry = qualifyingEntry(game.highScores, game.state.score);
  traceGameOver(game, entry);
  // A game that the computer played never enters the table.
  if (entry == 0 || game.state.demoMode) return;
  printQuestion(m);
  if (!playerWantsToEnterName(game)) return;
  m.clearScreen();
  m.printText("Qual e o teu nome:", true);
  game.harness.reach(platform::Point::Line);
  std::string name = m.inputLine();
  // The row may differ from `entry` when another game has saved into the same directory since.
  const int row = saveHighScores(game, HighScoreEntry{std::move(name), game.state.score});
  if (row != 0) traceSaved(game, row);
}

}  // namespace scoring
