#pragma once
#include "core/flow.h"
#include "core/game.h"

namespace frontend {

// The hidden key that switches on test mode (two cheat keys during play).
inline constexpr char kTestModeKey = 'T';
inline constexpr const char* kMenuCreditLine = " Salta de cubo em cubo com ZUMO! ";

// The hub between games: the options and the best scores. Returns NewGame (a player's game, or
// a demonstration game when left alone for 20000 polls) or Quit.
core::Flow runMainMenu(core::Game& game);

}  // namespace frontend
