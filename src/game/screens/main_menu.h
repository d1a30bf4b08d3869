// SPDX-License-Identifier: MIT
#pragma once
#include "game/state/game.h"

namespace piramelo::game::screens {

// The hidden key that switches on test mode (two cheat keys during play).
inline constexpr char kTestModeKey = 'T';
inline constexpr const char* kMenuCreditLine = " Salta de cubo em cubo com ZUMO! ";

// What the player chose in the menu.
enum class MenuChoice {
  Play,  // a game: the player's, or a demonstration game when left alone for 20000 polls
  Quit,  // the program ends
};

// The hub between games: the options and the best scores.
MenuChoice runMainMenu(state::Game& game);

}  // namespace piramelo::game::screens
