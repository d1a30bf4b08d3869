// SPDX-License-Identifier: MIT
#include "game/screens/end_game.h"

#include "game/screens/error_handler.h"
#include "machine/code_page.h"

namespace piramelo::game::screens {

namespace {

void traceGameOver(state::Game& game, int entry) {
  if (!game.harness.tracing()) return;
  port::TraceRecord f;
  f.add("score", game.state.score);
  f.add("demo", game.state.demoMode);
  f.add("entry", entry);
  game.harness.record("gameover", f);
}

void traceSaved(state::Game& game, int entry) {
  if (!game.harness.tracing()) return;
  const state::HighScoreEntry& saved = game.highScores[static_cast<std::size_t>(entry - 1)];
  port::TraceRecord f;
  f.add("entry", entry);
  f.add("name", machine::toUtf8(saved.name));  // the name as the player reads it
  f.add("score", saved.score);
  game.harness.record("saved", f);
}

void printQuestion(machine::Machine& m) {
  m.clearScreen();
  m.printText("Parabens :TEM PONTUACAO MAIS ALTA!", true);
  m.printText("Queres escrever o teu    ", true);
  m.printText("nome para o QUADRO  da FAME?", true);
  m.printText("      Tecle  Y para Sim ou", true);
  m.printText(" N p/ Nao. (JOYSTICK = NO):", false);
}

// Y or N, or with the joystick enabled a held button for no. Other keys are dropped.
bool playerWantsToEnterName(state::Game& game) {
  machine::Machine& m = game.machine;
  game.harness.reach(port::Point::Ask);
  while (true) {
    const std::string key = m.pollKey();
    if (key == "Y" || key == "y") return true;
    const bool a = m.readTrigger(1);
    const bool b = m.readTrigger(3);
    if (key == "N" || key == "n" || (game.state.joystickEnabled && (a || b))) return false;
    m.skipQuietPolls(machine::kPollForever, machine::kKeyAndButtonsPoll);
  }
}

}  // namespace

void endGame(state::Game& game) {
  machine::Machine& m = game.machine;
  const int entry = state::qualifyingEntry(game.highScores, game.state.score);
  traceGameOver(game, entry);
  // A game that the computer played never enters the table.
  if (entry == 0 || game.state.demoMode) return;
  printQuestion(m);
  if (!playerWantsToEnterName(game)) return;
  m.clearScreen();
  m.printText("Qual e o teu nome:", true);
  game.harness.reach(port::Point::Line);
  std::string name = m.inputLine();
  // The row may differ from `entry` when another game has saved into the same directory since.
  const int row = saveHighScores(game, state::HighScoreEntry{std::move(name), game.state.score});
  if (row != 0) traceSaved(game, row);
}

}  // namespace piramelo::game::screens
