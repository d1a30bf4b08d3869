// SPDX-License-Identifier: MIT
// What the drawing costs, operation by operation. The program's own goals, measured on the whole
// process, are in process/process_bench.cpp.
#include <benchmark/benchmark.h>

#include "game/actors/board.h"
#include "game/flow/program.h"
#include "game/state/tables.h"
#include "harness/harness.h"
#include "machine/errors.h"

namespace {

// Times three drawing operations with Google Benchmark: a whole tile, a fill and a sprite stamp.
// Each benchmark gets its own machine, harness and game from the fixture, and setup placed before
// the loop stays out of the timing.
class DrawingFixture : public benchmark::Fixture {
 public:
  piramelo::machine::Machine machine;
  // Members are built in declaration order, so the machine must stay above the harness and both
  // above the game.
  piramelo::harness::Harness harness{machine};
  piramelo::game::state::Game game{machine, harness};
};

BENCHMARK_F(DrawingFixture, DrawTile)(benchmark::State& state) {
  for (auto _ : state) {
    machine.movePen(piramelo::game::state::tile(13).tileX, piramelo::game::state::tile(13).tileY);
    // The mask wraps the value, 0, 1, 2, 3, then 0 again.
    game.state.drawTop = (game.state.drawTop + 1) & 3;
    piramelo::game::actors::drawTile(game);
  }
}

BENCHMARK_F(DrawingFixture, PaintTileFace)(benchmark::State& state) {
  machine.movePen(150, 81);
  piramelo::game::actors::drawTile(game);
  int colour = 0;
  for (auto _ : state) {
    // Runs 1, 2, 1, 2, so no fill repeats the colour of the one before.
    colour = colour == 1 ? 2 : 1;
    machine.screen().paintRegion(150 - 13, 81 + 11, colour, 3);
  }
}

BENCHMARK_F(DrawingFixture, StampSprite)(benchmark::State& state) {
  machine.drawCircle(150, 152, 8, 3, 2.0f);
  machine.paintRegion(150, 153, 3, 3);
  const piramelo::machine::SpriteImage image = machine.captureSprite(135, 140, 165, 171);
  for (auto _ : state)
    machine.screen().stamp(135, 8, image);
}

}  // namespace

BENCHMARK_MAIN();
