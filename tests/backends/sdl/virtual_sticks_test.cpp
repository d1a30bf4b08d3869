// SPDX-License-Identifier: MIT
// The sticks from SDL's own virtual devices through the window's input to what the game takes:
// two game controllers (joysticks A and B, their left sticks; the right stick is no joystick
// of the old machine) and a plain joystick that SDL has no controller mapping for (its first
// two axes and its first button). Every diagonal, the dead zone, its edges and the centre.
#include <SDL.h>
#include <gtest/gtest.h>

#include "backends/sdl/sdl_input.h"
#include "game/actors/player_input.h"
#include "game/state/game.h"
#include "harness/harness.h"
#include "machine/machine.h"

namespace {

using piramelo::game::state::Move;

constexpr int kFullLeft = -32768;
constexpr int kFullRight = 32767;
constexpr int kDeadZone = 8000;

class VirtualSticks : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK), 0)
        << SDL_GetError();
    padA_ = attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                   SDL_CONTROLLER_BUTTON_MAX);
    padB_ = attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                   SDL_CONTROLLER_BUTTON_MAX);
    pump();
    // The game in play with its joystick on, as the window hears of it: A is the joystick's
    // button there, and the stick no D-pad.
    piramelo::backends::support::InputFeed feed(machine, nullptr);
    input_.controlsShown(piramelo::port::PlayerControls{{"8", "7", "4", "5"}, true});
    input_.pointReached(piramelo::port::Point::Turn, feed);
  }
  void TearDown() override {
    for (SDL_Joystick* device : {padA_, padB_, plain_}) {
      if (device != nullptr) SDL_JoystickClose(device);
    }
    SDL_Quit();
  }

  SDL_Joystick* attach(SDL_JoystickType type, int axes, int buttons) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = static_cast<Uint16>(type);
    desc.naxes = static_cast<Uint16>(axes);
    desc.nbuttons = static_cast<Uint16>(buttons);
    desc.name = "test stick";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    EXPECT_EQ(SDL_IsGameController(index) == SDL_TRUE, type == SDL_JOYSTICK_TYPE_GAMECONTROLLER);
    SDL_Joystick* device = SDL_JoystickOpen(index);
    EXPECT_NE(device, nullptr) << SDL_GetError();
    return device;
  }

  void pump() {
    piramelo::backends::support::InputFeed feed(machine, nullptr);
    input_.pump(feed);
  }
  // Sets two axes of a device and lets the window's input take the events.
  void move(SDL_Joystick* device, int xAxis, int yAxis, int x, int y) {
    SDL_JoystickSetVirtualAxis(device, xAxis, static_cast<Sint16>(x));
    SDL_JoystickSetVirtualAxis(device, yAxis, static_cast<Sint16>(y));
    pump();
  }
  void press(SDL_Joystick* device, int button, bool down) {
    SDL_JoystickSetVirtualButton(device, button, down ? 1 : 0);
    pump();
  }
  // The turn's move as the game reads it, with the joystick on and its centre never
  // calibrated (the start-up's 50, 50).
  Move moveTaken() {
    game.state.joystickEnabled = true;
    game.state.joyCenterX = 50;
    game.state.joyCenterY = 50;
    piramelo::game::actors::readPlayerInput(game);
    return game.state.moveDir;
  }

  piramelo::machine::Machine machine;
  piramelo::harness::Harness harness{machine};
  piramelo::game::state::Game game{machine, harness};
  SDL_Joystick* padA_ = nullptr;
  SDL_Joystick* padB_ = nullptr;
  SDL_Joystick* plain_ = nullptr;

 private:
  piramelo::backends::sdl::SdlInput input_;
};

struct StickCase {
  int x, y;          // the axes, -32768 .. 32767
  int readX, readY;  // what the game's port reads, 0 .. 255
  Move move;         // with the button held
};

const StickCase kCases[] = {
    {0, 0, 50, 50, Move::NoMove},  // at rest: the game's own centre
    {kDeadZone, -kDeadZone, 50, 50, Move::NoMove},
    {kDeadZone + 1000, -kDeadZone - 1000, 58, 48, Move::UpRight},  // just past the dead zone
    {kFullRight, kFullLeft, 255, 0, Move::UpRight},
    {kFullLeft, kFullLeft, 0, 0, Move::UpLeft},
    {kFullLeft, kFullRight, 0, 255, Move::DownLeft},
    {kFullRight, kFullRight, 255, 255, Move::DownRight},
    {kFullRight, 0, 255, 50, Move::NoMove},  // straight across is no diagonal
};

TEST_F(VirtualSticks, EachControllersLeftStickIsItsJoystick) {
  for (int joystick : {0, 1}) {
    SDL_Joystick* pad = joystick == 0 ? padA_ : padB_;
    press(pad, SDL_CONTROLLER_BUTTON_A, true);
    for (const StickCase& c : kCases) {
      SCOPED_TRACE(testing::Message() << "joystick " << joystick << " at " << c.x << ", " << c.y);
      move(pad, SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, c.x, c.y);
      EXPECT_EQ(machine.readStick(0), joystick == 0 ? c.readX : 50);
      EXPECT_EQ(machine.readStick(joystick == 0 ? 1 : 3), c.readY);
      EXPECT_EQ(machine.readStick(2), joystick == 1 ? c.readX : 50);
      EXPECT_EQ(moveTaken(), c.move);
    }
    move(pad, SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, 0, 0);
    press(pad, SDL_CONTROLLER_BUTTON_A, false);
  }
}

TEST_F(VirtualSticks, TheRightStickMovesNothing) {
  press(padA_, SDL_CONTROLLER_BUTTON_A, true);
  move(padA_, SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY, kFullRight, kFullLeft);
  EXPECT_EQ(machine.readStick(0), 50);
  EXPECT_EQ(machine.readStick(1), 50);
  EXPECT_EQ(moveTaken(), Move::NoMove);
}

TEST_F(VirtualSticks, APlainJoystickGivesItsFirstAxesAndButton) {
  // Both controllers away: the plain joystick is joystick A.
  SDL_JoystickClose(padA_);
  SDL_JoystickClose(padB_);
  padA_ = padB_ = nullptr;
  SDL_JoystickDetachVirtual(1);
  SDL_JoystickDetachVirtual(0);
  pump();
  plain_ = attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 2);
  pump();
  press(plain_, 1, true);  // its second button is no trigger
  EXPECT_FALSE(machine.readTrigger(1));
  press(plain_, 0, true);
  EXPECT_TRUE(machine.readTrigger(1));
  for (const StickCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    move(plain_, 0, 1, c.x, c.y);
    EXPECT_EQ(machine.readStick(0), c.readX);
    EXPECT_EQ(machine.readStick(1), c.readY);
    EXPECT_EQ(moveTaken(), c.move);
  }
  press(plain_, 0, false);
  EXPECT_FALSE(machine.readTrigger(1));
  EXPECT_EQ(moveTaken(), Move::NoMove);
}

}  // namespace
