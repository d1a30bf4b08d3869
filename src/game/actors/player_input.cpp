// SPDX-License-Identifier: MIT
#include "game/actors/player_input.h"

#include <array>
#include <optional>

#include "game/state/tables.h"

namespace piramelo::game::actors {

namespace {

// The keyboard's move, in the order the keys are tested; the first match wins.
std::optional<state::Move> keyMove(const state::KeyMap& keys, const std::string& key) {
  if (key == keys.keyUpRight) return state::Move::UpRight;
  if (key == keys.keyUpLeft) return state::Move::UpLeft;
  if (key == keys.keyDownLeft) return state::Move::DownLeft;
  if (key == keys.keyDownRight) return state::Move::DownRight;
  return std::nullopt;
}

// An empty string from pollKey means that no key is waiting, which ends the loop.
void dropTypedAhead(machine::Machine& m) {
  while (!m.pollKey().empty()) {
  }
}

// All four axes are read in this order, whichever joystick then decides.
void moveFromSticks(state::Game& game, int joystick) {
  machine::Machine& m = game.machine;
  state::GameState& s = game.state;
  const int ax = m.readStick(0);
  const int bx = m.readStick(2);
  const int ay = m.readStick(1);
  const int by = m.readStick(3);
  // Axes 0 and 1 belong to the first joystick, 2 and 3 to the second; both are judged against the
  // same stored centre.
  s.moveDir = joystick == 0 ? stickMove(ax, ay, s.joyCenterX, s.joyCenterY)
                            : stickMove(bx, by, s.joyCenterX, s.joyCenterY);
}

bool isLetter(const std::string& key, char lower) {
  return key.size() == 1 && (key[0] == lower || key[0] == lower - 'a' + 'A');
}

}  // namespace

// Both axes must be off centre: with the centre at 50, 50 a reading of 80, 50 gives NoMove.
// Smaller y means up.
state::Move stickMove(int x, int y, int centreX, int centreY) {
  if (x > centreX && y < centreY) return state::Move::UpRight;
  if (x < centreX && y < centreY) return state::Move::UpLeft;
  if (x > centreX && y > centreY) return state::Move::DownRight;
  if (x < centreX && y > centreY) return state::Move::DownLeft;
  return state::Move::NoMove;
}

InputResult readPlayerInput(state::Game& game) {
  machine::Machine& m = game.machine;
  state::GameState& s = game.state;
  const std::string key = m.pollKey();
  game.turn.key = key;
  if (!key.empty()) {
    // Any key ends the demonstration, even one that is no move. Such a key falls through to the
    // joystick tests, and without a held button the turn gets NoMove.
    s.demoMode = false;
    if (const std::optional<state::Move> move = keyMove(s.keyMap, key)) {
      s.moveDir = *move;
      // Keys are never kept from one turn to the next after a move key.
      dropTypedAhead(m);
      return InputResult::Move;
    }
    if (isLetter(key, 'p') && s.testMode) s.lives += 1;
    // This returns before moveDir is set, so it still holds the earlier move.
    if (isLetter(key, 'r') && s.testMode) return InputResult::NextRound;
  }
  if (m.readTrigger(1) && s.joystickEnabled) {
    s.demoMode = false;
    moveFromSticks(game, 0);
  } else if (m.readTrigger(3) && s.joystickEnabled) {
    s.demoMode = false;
    moveFromSticks(game, 1);
  } else if (!s.demoMode) {
    s.moveDir = state::Move::NoMove;
  } else {
    chooseAutoMove(game);
  }
  return InputResult::Move;
}

bool judgeCandidate(const AutoCandidate& c, const std::function<float()>& draw) {
  // Each test draws its value when reached, even where the rest of its condition decides it.
  float r = draw();
  // An absent SNAKE or FRUIT has tile 0, so a move off the board already matches here while either
  // is away.
  if (r < 0.95f && (c.snakeTile == c.tile || c.fruitTile == c.tile)) return false;
  r = draw();
  if (r < 0.95f && c.tile == 0) return false;
  r = draw();
  // An unfinished tile other than ZUMO's own is taken at 95 percent, which makes this the usual
  // way a move is accepted.
  if (c.topColor != 3 && r < 0.95f && c.tile != c.zumoTile) return true;
  r = draw();
  // From the second sweep on, repeating the last accepted direction passes three times in four, so
  // the player tends to keep going when no unfinished tile is next to it.
  if (r < 0.75f && c.sameAsLast && c.sweep > 1) return true;
  r = draw();
  // A small chance for whatever is left, standing still included.
  return r < 0.05f;
}

bool judgeAutoMove(state::Game& game, int candidateTile, int autoSweep,
                   const std::function<float()>& draw) {
  const state::GameState& s = game.state;
  AutoCandidate c;
  c.tile = candidateTile;
  c.zumoTile = s.zumoTile;
  c.snakeTile = s.snakeTile;
  c.fruitTile = s.fruitTile;
  // Tile 0 is a valid index here, since moves off the board are judged too.
  c.topColor = s.topColor[static_cast<std::size_t>(candidateTile)];
  // The candidate's direction is read from moveDir, so the caller must set it before the call.
  c.sameAsLast = s.moveDir == game.lastAutoDir;
  c.sweep = autoSweep;
  const bool accepted = judgeCandidate(c, draw);
  if (accepted) game.lastAutoDir = s.moveDir;
  return accepted;
}

void chooseAutoMove(state::Game& game) {
  chooseAutoMove(game, [&game] { return game.machine.random(); });
}

void chooseAutoMove(state::Game& game, const std::function<float()>& draw) {
  state::GameState& s = game.state;
  const state::TileRow& here = state::tile(s.zumoTile);
  // Order matters, as the first accepted candidate wins: with unfinished tiles both below and
  // above, the lower ones are judged first.
  const std::array<std::pair<state::Move, int>, 5> candidates = {{
      {state::Move::DownRight, here.downRight},
      {state::Move::DownLeft, here.downLeft},
      {state::Move::UpRight, here.upRight},
      {state::Move::UpLeft, here.upLeft},
      {state::Move::NoMove, s.zumoTile},
  }};
  // There is no limit on sweeps; the loop ends only by an acceptance, so `draw` must sooner or
  // later give a value that passes a test.
  for (int sweep = 1;; ++sweep) {
    for (const auto& [move, tile] : candidates) {
      s.moveDir = move;
      if (judgeAutoMove(game, tile, sweep, draw)) return;
    }
  }
}

}  // namespace piramelo::game::actors
