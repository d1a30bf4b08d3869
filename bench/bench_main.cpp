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

class DrawingFixture : public benchmark::Fixture {
 public:
  platform::Machine machine;
  platform::Harness harness{machine};
  core::Game game{machine, harness};
};

BENCHMARK_F(DrawingFixture, DrawTile)(benchmark::State& state) {
  for (auto _ : state) {
    machine.movePen(core::tile(13).tileX, core::tile(13).tileY);
    game.state.drawTop = (game.state.drawTop + 1) & 3;
    core::drawTile(game);
  }
}

BENCHMARK_F(DrawingFixture, PaintTileFace)(benchmark::State& state) {
  machine.movePen(150, 81);
  core::drawTile(game);
  int colour = 0;
  for (auto _ : state) {
    colour = colour == 1 ? 2 : 1;
    machine.screen().paintRegion(150 - 13, 81 + 11, colour, 3);
  }
}

BENCHMARK_F(DrawingFixture, StampSprite)(benchmark::State& state) {
  machine.drawCircle(150, 152, 8, 3, 2.0f);
  machine.paintRegion(150, 153, 3, 3);
  const platform::SpriteImage image = machine.captureSprite(135, 140, 165, 171);
  for (auto _ : state)
    machine.screen().stamp(135, 8, image);
}

}  // namespace

BENCHMARK_MAIN();
