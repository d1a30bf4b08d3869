// Speed figures: how fast the headless machine runs the game, and what the drawing costs.
#include <benchmark/benchmark.h>

#include "game/actors/board.h"
#include "game/flow/program.h"
#include "game/state/tables.h"
#include "harness/harness.h"
#include "machine/errors.h"

namespace {

// Runs the program headless until the script or the time limit ends it; returns virtual time.
platform::Micros runHeadless(const std::string& script, platform::Micros maxTime) {
  platform::MachineConfig config;
  config.maxTime = maxTime;
  platform::Machine machine(config);
  platform::Harness harness(machine);
  harness.setScript(platform::ScriptPlayer(platform::parseScript(script, "bench")));
  core::Game game(machine, harness, core::GameConfig{std::filesystem::temp_directory_path()});
  try {
    core::runGame(game);
  } catch (const platform::ProgramExit&) {
  }
  return machine.now();
}

void reportSpeed(benchmark::State& state, double virtualMicros) {
  state.counters["virtual_s"] = virtualMicros / 1e6;
  state.counters["x_real_time"] =
      benchmark::Counter(virtualMicros / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

// Start-up, the sprites and the whole title up to the end of its wait.
void StartToEndOfTitle(benchmark::State& state) {
  platform::Micros virtualTime = 0;
  for (auto _ : state)
    virtualTime = runHeadless("on menu quit\n", 3'600'000'000);
  reportSpeed(state, static_cast<double>(virtualTime));
}
BENCHMARK(StartToEndOfTitle)->Unit(benchmark::kMillisecond);

// An hour of unattended play: title, menu time-outs and demonstration games.
void VirtualHourOfDemoPlay(benchmark::State& state) {
  platform::Micros virtualTime = 0;
  for (auto _ : state)
    virtualTime = runHeadless("", 3'600'000'000);
  reportSpeed(state, static_cast<double>(virtualTime));
}
BENCHMARK(VirtualHourOfDemoPlay)->Unit(benchmark::kMillisecond)->Iterations(3);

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
