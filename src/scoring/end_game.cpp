#include "scoring/end_game.h"

#include "platform/code_page.h"
#include "scoring/error_handler.h"

namespace scoring {

namespace {

void traceGameOver(core::Game& game, int entry) {
  if (!game.machine.tracing()) return;
  platform::TraceFields f;
  f.add("score", game.state.score);
  f.add("demo", game.state.demoMode);
  f.add("entry", entry);
  game.machine.trace("gameover", f);
}

void traceSaved(core::Game& game, int entry) {
  if (!game.machine.tracing()) return;
  const HighScoreEntry& saved = game.highScores[static_cast<std::size_t>(entry - 1)];
  platform::TraceFields f;
  f.add("entry", entry);
  f.add("name", platform::toUtf8(saved.name));  // the name as the player reads it
  f.add("score", saved.score);
  game.machine.trace("saved", f);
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
  m.reach(platform::Point::Ask);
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

core::Flow endGame(core::Game& game) {
  platform::Machine& m = game.machine;
  const int entry = qualifyingEntry(game.highScores, game.state.score);
  traceGameOver(game, entry);
  // A game that the computer played never enters the table.
  if (entry == 0 || game.state.demoMode) return core::Flow::MainMenu;
  printQuestion(m);
  if (!playerWantsToEnterName(game)) return core::Flow::MainMenu;
  m.clearScreen();
  m.printText("Qual e o teu nome:", true);
  std::string name = m.inputLine();
  // The row may differ from `entry` when another game has saved into the same directory since.
  const int row = saveHighScores(game, HighScoreEntry{std::move(name), game.state.score});
  if (row != 0) traceSaved(game, row);
  return core::Flow::MainMenu;
}

}  // namespace scoring
