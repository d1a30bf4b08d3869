// SPDX-License-Identifier: MIT
// A whole game from a game controller alone: SDL's virtual controller is pressed the way a
// player on the sofa would press it, and its events go through the window's own input (the
// buttons following the screen, the left stick and first button as joystick A) into the game.
// The moves are those of the player's game script, given on the D-pad; the turns come out the
// same as the script's, with the window's pause asked for and left in the middle of the game;
// a held button with the stick at rest, never calibrated, moves nothing; a button held from
// the last pause screen does not answer the high-score question; the name is spelled with the
// D-pad. After the move keys are set anew (spelled with the D-pad too), the D-pad gives them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "backends/sdl/sdl_input.h"
#include "files/text_out.h"
#include "game/flow/program.h"
#include "game/state/high_scores.h"
#include "harness/harness.h"
#include "harness/trace.h"
#include "machine/errors.h"
#include "machine/machine.h"
#include "support/run_piramelo.h"

namespace support = piramelo::backends::support;
namespace state = piramelo::game::state;
namespace port = piramelo::port;
namespace test_support = piramelo::test_support;

namespace {

namespace fs = std::filesystem;
using port::Point;
using test_support::readFile;

struct Press {
  SDL_GameControllerButton button = SDL_CONTROLLER_BUTTON_INVALID;
  bool held = false;  // kept down until the next point (or `until`), instead of a tap
  bool quit = false;  // the player puts the controller down: the program ends
  std::optional<Point> until = std::nullopt;  // a held button is let go only at this point
  piramelo::machine::Micros after =
      0;  // pressed this long after the point, while the game polls there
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

// The game has seven pauses; the last one leads to the high-score question.
constexpr int kLastPause = 7;
constexpr int kPausedTurn = 12;

void spell(Plan& plan, std::pair<Point, int> at,
           std::initializer_list<SDL_GameControllerButton> presses) {
  for (SDL_GameControllerButton button : presses)
    plan.insert({at, {button}});
}

// The player's game script as controller presses. The player also opens the joystick screen
// from the menu first and leaves it without calibrating, starts the game with Start, pauses
// the window with Start in the middle of the game and goes on with B, holds the button through
// a turn in which the script moves nothing, holds it again to leave the last pause screen and
// through the question (which it must not answer), answers Y a moment later and spells "AC"
// with the D-pad.
Plan controllerPlan() {
  Plan plan;
  plan.insert({{Point::Title, 1}, {SDL_CONTROLLER_BUTTON_START}});
  plan.insert({{Point::Menu, 1}, {SDL_CONTROLLER_BUTTON_LEFTSTICK}});
  plan.insert({{Point::Calibrate, 1}, {SDL_CONTROLLER_BUTTON_START}});
  plan.insert({{Point::Menu, 2}, {SDL_CONTROLLER_BUTTON_START}});
  plan.insert({{Point::Turn, kPausedTurn}, {SDL_CONTROLLER_BUTTON_START}});
  plan.insert({{Point::Turn, 24}, {SDL_CONTROLLER_BUTTON_A, true}});
  plan.insert({{Point::Pause, kLastPause}, {SDL_CONTROLLER_BUTTON_A, true, false, Point::Line}});
  plan.insert({{Point::Ask, 1}, {SDL_CONTROLLER_BUTTON_Y, false, false, std::nullopt, 100'000}});
  spell(plan, {Point::Line, 1},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
         SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_UP,
         SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_UP,
         SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_START});
  plan.insert({{Point::Menu, 3}, {SDL_CONTROLLER_BUTTON_INVALID, false, true}});
  // The script's lines "on POINT [N] key K" at the pauses, the turns and the question.
  std::istringstream script(readFile(test_support::playerGameScript()));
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
    if (name != "pause" && name != "turn") continue;
    if (name == "pause" && std::stoi(count) == kLastPause) continue;
    plan.insert({{*port::pointFromName(name), std::stoi(count)}, {buttonForKey(key)}});
  }
  return plan;
}

// Plays the plan on a virtual controller: at each point it presses what the plan says there
// and hands the controller's events to the game through the window's input, before the game
// polls.
class ControllerPlayer : public piramelo::machine::Host, public piramelo::harness::GameWatcher {
 public:
  ControllerPlayer(SDL_Joystick* pad, Plan plan) : pad_(pad), plan_(std::move(plan)) {}

  const piramelo::harness::Harness* harness = nullptr;
  int pauses = 0;

  // What the window's host hands on to its input.
  void pointReached(piramelo::machine::Machine& machine, Point point) override {
    support::InputFeed feed(machine, nullptr);
    input_.pointReached(point, feed);
  }
  void controlsShown(const port::PlayerControls& controls) override {
    input_.controlsShown(controls);
  }

  void advanced(piramelo::machine::Machine& machine) override {
    // The window takes its events about once a millisecond; so does the player here.
    if (machine.now() - lastPump_ >= 1'000) pump(machine);
    if (later_ && machine.now() >= laterAt_) {
      const Press due = *later_;
      later_.reset();
      press(machine, due);
    }
  }

  void reached(piramelo::machine::Machine& machine, std::string_view /*point*/) override {
    for (int p = 0; p < port::kPointCount; ++p) {
      const Point point = static_cast<Point>(p);
      const int visits = harness->script().visits(point);
      if (visits == seen_[p]) continue;
      seen_[p] = visits;
      if (!heldUntil_ || *heldUntil_ == point) releaseHeld(machine);
      const auto [first, last] = plan_.equal_range({point, visits});
      for (auto it = first; it != last; ++it) {
        if (it->second.after > 0) {
          later_ = it->second;
          laterAt_ = machine.now() + it->second.after;
        } else {
          press(machine, it->second);
        }
      }
    }
  }

 private:
  void press(piramelo::machine::Machine& machine, const Press& press) {
    if (press.quit) throw piramelo::machine::ProgramExit{piramelo::machine::kExitNormal};
    SDL_JoystickSetVirtualButton(pad_, press.button, 1);
    pump(machine);
    if (press.held) {
      held_ = press.button;
      heldUntil_ = press.until;
      return;
    }
    SDL_JoystickSetVirtualButton(pad_, press.button, 0);
    pump(machine);
  }

  void releaseHeld(piramelo::machine::Machine& machine) {
    if (held_ == SDL_CONTROLLER_BUTTON_INVALID) return;
    SDL_JoystickSetVirtualButton(pad_, held_, 0);
    held_ = SDL_CONTROLLER_BUTTON_INVALID;
    heldUntil_.reset();
    pump(machine);
  }

  void pump(piramelo::machine::Machine& machine) {
    lastPump_ = machine.now();
    support::InputFeed feed(machine, nullptr);
    if (input_.pump(feed).pause) goOnAfterPause(machine, feed);
  }

  // As the window's host does: while paused nothing reaches the game, and the press that goes
  // on is not the game's either.
  void goOnAfterPause(piramelo::machine::Machine& machine, support::InputFeed& feed) {
    ++pauses;
    const piramelo::machine::Micros pausedAt = machine.now();
    EXPECT_FALSE(input_.pumpPaused(feed).resume);
    SDL_JoystickSetVirtualButton(pad_, SDL_CONTROLLER_BUTTON_B, 1);
    EXPECT_TRUE(input_.pumpPaused(feed).resume);
    SDL_JoystickSetVirtualButton(pad_, SDL_CONTROLLER_BUTTON_B, 0);
    input_.pump(feed);
    EXPECT_FALSE(feed.gaveInput());
    EXPECT_EQ(machine.now(), pausedAt);
  }

  SDL_Joystick* pad_;
  Plan plan_;
  piramelo::backends::sdl::SdlInput input_;
  std::array<int, port::kPointCount> seen_{};
  SDL_GameControllerButton held_ = SDL_CONTROLLER_BUTTON_INVALID;
  std::optional<Point> heldUntil_;
  std::optional<Press> later_;
  piramelo::machine::Micros laterAt_ = 0;
  piramelo::machine::Micros lastPump_ = 0;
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

// A whole run with the controller's player as the host, QZ.SCO in `dir`; its trace.
std::string playWithController(ControllerPlayer& player, const fs::path& dir) {
  piramelo::machine::Machine machine;
  piramelo::harness::Harness harness(machine, &player);
  harness.setWatcher(&player);
  player.harness = &harness;
  piramelo::files::TextCollector traced;
  piramelo::harness::Trace trace(&traced);
  harness.setTrace(&trace);
  state::Game game(machine, harness, state::GameConfig{dir});
  EXPECT_EQ(piramelo::game::flow::runToExit(game), piramelo::machine::kExitNormal);
  return traced.text();
}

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
  const test_support::TempDir dir;
  ControllerPlayer player(pad_, controllerPlan());
  const std::string traced = playWithController(player, dir.path());

  const std::vector<nlohmann::json> turns = turnsOf(traced);
  const std::vector<nlohmann::json> scripted =
      turnsOf(readFile(fs::path(PIRAMELO_TEST_DATA) / "headless" / "golden" / "player_game.jsonl"));
  ASSERT_GT(scripted.size(), 24u);
  ASSERT_EQ(turns.size(), scripted.size());
  for (std::size_t i = 0; i < turns.size(); ++i)
    EXPECT_EQ(turns[i], scripted[i]) << "turn " << i + 1;
  EXPECT_EQ(turns[23]["move"], "NM") << "the button held with the stick at rest";
  EXPECT_EQ(player.pauses, 1);

  const state::HighScoreTable saved = state::parseHighScoreFile(readFile(dir / "QZ.SCO"));
  EXPECT_EQ(saved[0].name, "AC") << "the question was answered by the held button";
  EXPECT_EQ(saved[0].score, 405);
}

// K in the menu, and each of the four answers spelled with the D-pad: up-left "A",
// up-right "B", down-left "C", down-right "D". Then the D-pad gives those keys in play.
TEST_F(VirtualController, TheDpadGivesTheMoveKeysSetOnTheKeyboardSetUp) {
  const test_support::TempDir dir;
  Plan plan;
  plan.insert({{Point::Title, 1}, {SDL_CONTROLLER_BUTTON_START}});
  plan.insert({{Point::Menu, 1}, {SDL_CONTROLLER_BUTTON_RIGHTSTICK}});
  const SDL_GameControllerButton up = SDL_CONTROLLER_BUTTON_DPAD_UP;
  const SDL_GameControllerButton end = SDL_CONTROLLER_BUTTON_A;
  spell(plan, {Point::Line, 1}, {up, end});
  spell(plan, {Point::Line, 2}, {up, up, end});
  spell(plan, {Point::Line, 3}, {up, up, up, end});
  spell(plan, {Point::Line, 4}, {up, up, up, up, end});
  plan.insert({{Point::Menu, 2}, {SDL_CONTROLLER_BUTTON_START}});
  plan.insert({{Point::Pause, 1}, {SDL_CONTROLLER_BUTTON_START}});
  plan.insert({{Point::Pause, 2}, {SDL_CONTROLLER_BUTTON_START}});
  plan.insert({{Point::Turn, 1}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT}});
  plan.insert({{Point::Turn, 2}, {SDL_CONTROLLER_BUTTON_DPAD_UP}});
  plan.insert({{Point::Turn, 3}, {SDL_CONTROLLER_BUTTON_INVALID, false, true}});
  ControllerPlayer player(pad_, std::move(plan));
  const std::string traced = playWithController(player, dir.path());

  const std::vector<nlohmann::json> turns = turnsOf(traced);
  ASSERT_EQ(turns.size(), 2u) << traced;
  EXPECT_EQ(turns[0]["key"], "D");
  EXPECT_EQ(turns[0]["move"], "LR");
  EXPECT_EQ(turns[1]["key"], "B");
  EXPECT_EQ(turns[1]["move"], "UR");
}

}  // namespace
