// SPDX-License-Identifier: MIT
// A whole game from a game controller alone: SDL's virtual controller is pressed the way a
// player on the sofa would press it, and its events go through the window's own input (the
// controller buttons as keys, the left stick and first button as joystick A) into the game.
// The moves are those of the player's game script, given on the D-pad; the turns come out the
// same as the script's, the name is entered empty, and a held button with the stick at rest,
// never calibrated, moves nothing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "backends/sdl/sdl_input.h"
#include "game/flow/program.h"
#include "game/state/high_scores.h"
#include "harness/harness.h"
#include "harness/trace.h"
#include "machine/errors.h"
#include "machine/machine.h"
#include "support/run_piramelo.h"

namespace {

namespace fs = std::filesystem;
using platform::Point;
using testing_support::readFile;

struct Press {
  SDL_GameControllerButton button = SDL_CONTROLLER_BUTTON_INVALID;
  bool held = false;  // kept down until the next point, instead of a tap
  bool quit = false;  // the player puts the controller down: the program ends
};

using Plan = std::multimap<std::pair<Point, int>, Press>;

SDL_GameControllerButton buttonForKey(const std::string& key) {
  static const std::map<std::string, SDL_GameControllerButton> kButtons = {
      {"space", SDL_CONTROLLER_BUTTON_START}, {"esc", SDL_CONTROLLER_BUTTON_BACK},
      {"y", SDL_CONTROLLER_BUTTON_Y},         {"enter", SDL_CONTROLLER_BUTTON_X},
      {"8", SDL_CONTROLLER_BUTTON_DPAD_UP},   {"7", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
      {"4", SDL_CONTROLLER_BUTTON_DPAD_DOWN}, {"5", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
  };
  return kButtons.at(key);
}

// The player's game script as controller presses. The player also opens the joystick screen
// from the menu first and leaves it without calibrating, holds the button through a turn in
// which the script moves nothing, and enters no name (a name is the keyboard's to type).
Plan controllerPlan() {
  Plan plan;
  plan.insert({{Point::Title, 1}, {SDL_CONTROLLER_BUTTON_START}});
  plan.insert({{Point::Menu, 1}, {SDL_CONTROLLER_BUTTON_LEFTSTICK}});
  plan.insert({{Point::Calibrate, 1}, {SDL_CONTROLLER_BUTTON_START}});
  plan.insert({{Point::Menu, 2}, {SDL_CONTROLLER_BUTTON_BACK}});
  plan.insert({{Point::Turn, 24}, {SDL_CONTROLLER_BUTTON_A, true}});
  plan.insert({{Point::Line, 1}, {SDL_CONTROLLER_BUTTON_X}});
  plan.insert({{Point::Menu, 3}, {SDL_CONTROLLER_BUTTON_INVALID, false, true}});
  // The script's lines "on POINT [N] key K" at the pauses, the turns and the question.
  std::istringstream script(readFile(testing_support::playerGameScript()));
  std::string text;
  while (std::getline(script, text)) {
    std::istringstream words(text);
    std::string on, name, count, action, key;
    words >> on >> name >> count;
    if (count == "key") {
      action = count;
      count = "1";
    } else {
      words >> action;
    }
    words >> key;
    if (on != "on" || action != "key" || key.empty()) continue;
    if (name != "pause" && name != "turn" && name != "ask") continue;
    plan.insert({{*platform::pointFromName(name), std::stoi(count)}, {buttonForKey(key)}});
  }
  return plan;
}

// Plays the plan on a virtual controller: at each point it presses what the plan says there
// and hands the controller's events to the game through the window's input, before the game
// polls.
class ControllerPlayer : public platform::Host {
 public:
  ControllerPlayer(SDL_Joystick* pad, Plan plan) : pad_(pad), plan_(std::move(plan)) {}

  const platform::Harness* harness = nullptr;

  void advanced(platform::Machine& machine) override {
    // The window takes its events about once a millisecond; so does the player here.
    if (machine.now() - lastPump_ >= 1'000) pump(machine);
  }

  void reached(platform::Machine& machine, std::string_view /*point*/) override {
    releaseHeld(machine);
    for (int p = 0; p < platform::kPointCount; ++p) {
      const Point point = static_cast<Point>(p);
      const int visits = harness->script().visits(point);
      if (visits == seen_[p]) continue;
      seen_[p] = visits;
      const auto [first, last] = plan_.equal_range({point, visits});
      for (auto it = first; it != last; ++it)
        press(machine, it->second);
    }
  }

 private:
  void press(platform::Machine& machine, const Press& press) {
    if (press.quit) throw platform::ProgramExit{platform::kExitNormal};
    SDL_JoystickSetVirtualButton(pad_, press.button, 1);
    pump(machine);
    if (press.held) {
      held_ = press.button;
      return;
    }
    SDL_JoystickSetVirtualButton(pad_, press.button, 0);
    pump(machine);
  }

  void releaseHeld(platform::Machine& machine) {
    if (held_ == SDL_CONTROLLER_BUTTON_INVALID) return;
    SDL_JoystickSetVirtualButton(pad_, held_, 0);
    held_ = SDL_CONTROLLER_BUTTON_INVALID;
    pump(machine);
  }

  void pump(platform::Machine& machine) {
    lastPump_ = machine.now();
    platform::sdl::InputFeed feed(machine, nullptr);
    input_.pump(feed);
  }

  SDL_Joystick* pad_;
  Plan plan_;
  platform::sdl::SdlInput input_;
  std::array<int, platform::kPointCount> seen_{};
  SDL_GameControllerButton held_ = SDL_CONTROLLER_BUTTON_INVALID;
  platform::Micros lastPump_ = 0;
};

// SDL with its events and controllers only, and one virtual controller plugged in.
class VirtualController : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test controller";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(index));
    pad_ = SDL_JoystickOpen(index);
    ASSERT_NE(pad_, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    if (pad_ != nullptr) SDL_JoystickClose(pad_);
    SDL_Quit();
  }
  SDL_Joystick* pad_ = nullptr;
};

std::vector<nlohmann::json> turnsOf(const std::string& trace) {
  std::vector<nlohmann::json> turns;
  std::istringstream lines(trace);
  std::string line;
  while (std::getline(lines, line)) {
    nlohmann::json record = nlohmann::json::parse(line);
    if (record["ev"] != "turn") continue;
    record.erase("ms");  // the controller's player took longer over the menu
    turns.push_back(record);
  }
  return turns;
}

TEST_F(VirtualController, PlaysAWholeGameToItsEndAndTheNameEntry) {
  const testing_support::TempDir dir;
  ControllerPlayer player(pad_, controllerPlan());
  platform::Machine machine;
  platform::Harness harness(machine, &player);
  player.harness = &harness;
  std::ostringstream traced;
  platform::Trace trace(&traced);
  harness.setTrace(&trace);
  core::Game game(machine, harness, core::GameConfig{dir.path()});
  EXPECT_EQ(core::runToExit(game), platform::kExitNormal);

  const std::vector<nlohmann::json> turns = turnsOf(traced.str());
  const std::vector<nlohmann::json> scripted =
      turnsOf(readFile(fs::path(PIRAMELO_TEST_DATA) / "headless" / "golden" / "player_game.jsonl"));
  ASSERT_GT(scripted.size(), 24u);
  ASSERT_EQ(turns.size(), scripted.size());
  for (std::size_t i = 0; i < turns.size(); ++i)
    EXPECT_EQ(turns[i], scripted[i]) << "turn " << i + 1;
  EXPECT_EQ(turns[23]["move"], "NM") << "the button held with the stick at rest";

  const scoring::HighScoreTable saved = scoring::parseHighScoreFile(readFile(dir / "QZ.SCO"));
  EXPECT_EQ(saved[0].name, "");
  EXPECT_EQ(saved[0].score, 405);
}

}  // namespace
