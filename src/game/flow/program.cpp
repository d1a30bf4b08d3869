// SPDX-License-Identifier: MIT
#include "game/flow/program.h"

#include <exception>
#include <new>
#include <string>

#include "files/standard_error.h"
#include "game/flow/main_loop.h"
#include "game/flow/rounds.h"
#include "game/flow/startup.h"
#include "game/screens/end_game.h"
#include "game/screens/error_handler.h"
#include "game/screens/main_menu.h"
#include "game/screens/sprites.h"
#include "game/screens/title.h"
#include "machine/errors.h"

namespace piramelo::game::flow {

using state::Game;

namespace {

Flow step(Game& game, Flow next) {
  switch (next) {
    case Flow::MainMenu:
      return screens::runMainMenu(game) == screens::MenuChoice::Play ? Flow::NewGame : Flow::Quit;
    case Flow::NewGame:
      return newGame(game);
    case Flow::StartRound:
      return startRound(game);
    case Flow::StartLife:
      return startLife(game);
    case Flow::NextRound:
      return nextRound(game);
    case Flow::EndGame:
      screens::endGame(game);
      return Flow::MainMenu;
    case Flow::Quit:
      break;
  }
  return Flow::Quit;
}

}  // namespace

void runGame(Game& game) {
  if (!runStartUp(game)) {
    files::sayToStandardError(kNoAdapterMessage);
    throw machine::ProgramExit{machine::kExitError};
  }
  screens::buildSprites(game);
  screens::playTitleSequence(game);
  // Menu, games, rounds and lives hand over to one another here, one step at a time.
  Flow next = Flow::MainMenu;
  while (next != Flow::Quit)
    next = step(game, next);
}

namespace {

// Any failure that comes this far (an output file that cannot be written, a lack of memory)
// stops the program as the error handler does. Printing the report can itself fail (a full
// trace, the clock past --max-ms); the message has reached standard error by then.
int reportFailure(Game& game, const std::string& message) {
  try {
    screens::showErrorReport(game, message);
  } catch (...) {
  }
  return machine::kExitError;
}

int runCaught(Game& game) {
  try {
    runGame(game);
  } catch (const machine::ProgramExit& exit) {
    return exit.code;
  } catch (const std::bad_alloc&) {
    return reportFailure(game, "Out of memory");
  } catch (const std::exception& error) {
    return reportFailure(game, error.what());
  }
  return machine::kExitNormal;
}

}  // namespace

int runToExit(Game& game) {
  const int code = runCaught(game);
  machine::Host* host = game.machine.host();
  if (code == machine::kExitError && host != nullptr) host->holdErrorReport(game.machine);
  try {
    game.harness.finish(code);
  } catch (const std::exception& error) {
    // The end itself went wrong (an output that failed at its last record).
    files::sayToStandardError(error.what());
    return machine::kExitError;
  }
  return code;
}

}  // namespace piramelo::game::flow
