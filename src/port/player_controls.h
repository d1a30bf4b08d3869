// SPDX-License-Identifier: MIT
#pragma once
// What the game's controls are at the moment, as the game tells the harness: the four move
// keys (up-right, up-left, down-left, down-right, as the keyboard set-up left them) and whether
// the joystick is switched on. A back end reads them to make a controller follow the game.
#include <array>
#include <string>

namespace piramelo::port {

struct PlayerControls {
  std::array<std::string, 4> moveKeys{"8", "7", "4", "5"};  // UR, UL, LL, LR
  bool joystick = false;

  bool operator==(const PlayerControls&) const = default;
};

}  // namespace piramelo::port
