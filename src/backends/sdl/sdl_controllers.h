// SPDX-License-Identifier: MIT
#pragma once
// Game controllers and plain joysticks as the game's joysticks A and B. A device with a
// controller mapping is read through it (left stick, first face button; its buttons follow the
// screen, pad_follower.h); one without is read raw (axes 0 and 1, button 0). Devices may come and
// go at any time; one that goes reads as released and centred.
#include <array>

#include "backends/sdl/sdl_handles.h"
#include "backends/support/device_slots.h"
#include "backends/support/input_feed.h"
#include "backends/support/pad_follower.h"

namespace piramelo::backends::sdl {

class SdlControllers {
 public:
  // Takes the device, axis and button events; leaves every other event alone. Returns whether
  // a button asked for the window's pause.
  bool handle(const SDL_Event& event, support::InputFeed& feed);

  // What the game shows of itself: its named points and its controls.
  support::PadFollower& follower() { return follower_; }

 private:
  struct Device {
    ControllerPtr controller;
    JoystickPtr joystick;  // only for a device without a controller mapping
    int x = 0;             // the axes as the device gives them
    int y = 0;
    bool trigger = false;
    int shownX = machine::kStickCentre;  // the stick reading the game was last given
    int shownY = machine::kStickCentre;
  };

  void added(int deviceIndex, support::InputFeed& feed);
  void removed(SDL_JoystickID instance, support::InputFeed& feed);
  void fillFreeSlots(SDL_JoystickID gone, support::InputFeed& feed);
  bool openDevice(int deviceIndex, int slot);
  void moved(SDL_JoystickID instance, bool fromController, int axis, int value,
             support::InputFeed& feed);
  bool pressed(SDL_JoystickID instance, bool fromController, int button, bool down,
               support::InputFeed& feed);
  // The slot of the device, if it is read the way the event came (a controller's raw joystick
  // events are ignored).
  int slotFor(SDL_JoystickID instance, bool fromController) const;
  // Only a change of the reading reaches the game: the axes report far finer steps than it sees.
  void readSticks(int slot, support::InputFeed& feed, bool always);
  void readDevice(int slot, support::InputFeed& feed);

  support::DeviceSlots slots_;
  support::PadFollower follower_;
  std::array<Device, support::kJoystickSlots> devices_{};
};

}  // namespace piramelo::backends::sdl
