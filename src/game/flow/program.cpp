/*
 * Drives the program from start-up to its exit code. The loop in runGame hands one place at a time
 * to step, which runs it and returns the next, so a finished game leads back to the menu. A
 * refused start-up leaves by a thrown ProgramExit instead, which runToExit turns into the code it
 * returns.
 */
#include "game/flow/program.h"

#include <iostream>

#include "game/flow/main_loop.h"
#include "game/flow/rounds.h"
#include "game/flow/startup.h"
#include "game/screens/end_game.h"
#include "game/screens/main_menu.h"
#include "game/screens/sprites.h"
#include "game/screens/title.h"
#include "machine/errors.h"

namespace core {

namespace {

Flow step(Game& game, Flow next) {
  switch (next) {
    case Flow::MainMenu:
      return frontend::runMainMenu(game) == frontend::MenuChoice::Play ? Flow::NewGame : Flow::Quit;
    case Flow::NewGame:
      return newGame(game);
    case Flow::StartRound:
      return startRound(game);
    case Flow::StartLife:
      return startLife(game);
    case Flow::NextRound:
      return nextRound(game);
    case Flow::EndGame:
      scoring::endGame(game);
      return Flow::MainMenu;
    case Flow::Quit:
      break;
  }
  return Flow::Quit;
}

}  // namespace

void runGame(Game& game) {
  // runStartUp has already put this message on the screen; here it goes to standard error too.
  if (!runStartUp(game)) {
    std::cerr << "piramelo: " << kNoAdapterMessage << "\n";
    throw platform::ProgramExit{platform::kExitError};
  }
  frontend::buildSprites(game);
  frontend::playTitleSequence(game);
  // Menu, games, rounds and lives hand over to one another here, one step at a time.
  Flow next = Flow::MainMenu;
  while (next != Flow::Quit)
    next = step(game, next);
}

int runToExit(Game& game) {
  int code = platform::kExitNormal;
  try {
    runGame(game);
  } catch (const platform::ProgramExit& exit) {
    code = exit.code;
  }
  // Reached after a normal return and after a ProgramExit alike.
  game.harness.finish(code);
  return code;
}

}  // namespace core
