// SPDX-License-Identifier: MIT
#pragma once
// Drawing the cube tiles of the pyramid, and the rules by which ZUMO's landings recolour them.
#include <optional>

#include "game/state/game.h"

namespace piramelo::game::actors {

struct TileFaces {
  int top = 0;
  int left = 0;
  int right = 0;
  friend bool operator==(const TileFaces&, const TileFaces&) = default;
};

struct TileStep {
  TileFaces faces;
  int points = 0;
  bool finishes = false;
  friend bool operator==(const TileStep&, const TileStep&) = default;
};

// One step along the round's colour sequence for a tile with these faces; none when the tile
// is already finished.
std::optional<TileStep> tileRuleStep(int roundNumber, const TileFaces& faces);

// One tile with its top corner at the pen, faces in drawTop, drawLeft and drawRight. Those keep
// their values between calls, so a caller may draw several tiles alike or change one face.
void drawTile(state::Game& game);
// Sets drawTop, drawLeft and drawRight to these faces, then draws the tile.
void drawTile(state::Game& game, const TileFaces& faces);
// Tiles 1 to 28 in their stored colours.
void drawBoard(state::Game& game);
// Redraws the tile under ZUMO in its stored colours, lifting the actors' images and putting them
// back, and clears landingPending.
void repaintZumoTile(state::Game& game);
// At most one step of the round's colour rule for the tile ZUMO landed on.
void applyTileRule(state::Game& game);

}  // namespace piramelo::game::actors
