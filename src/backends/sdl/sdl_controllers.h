// SPDX-License-Identifier: MIT
#pragma once
// Game controllers and plain joysticks as the game's joysticks A and B. A device with a
// controller mapping is read through it (left stick, first face button; its other buttons are
// keys, pad_buttons.h); one without is read raw (axes 0 and 1, button 0). Devices may come and go
// at any time; one that goes reads as released and centred.
#include <array>

#include "backends/sdl/sdl_handles.h"
#include "backends/support/device_slots.h"
#include "backends/support/input_feed.h"

namespace platform::sdl {

class SdlControllers {
 public:
  // Takes the device, axis and button events; leaves every other event alone.
  void handle(const SDL_Event& event, InputFeed& feed);

 private:
  struct Device {
    ControllerPtr controller;
    JoystickPtr joystick;  // only for a device without a controller mapping
    int x = 0;             // the axes as the device gives them
    int y = 0;
    bool trigger = false;
    int shownX = kStickCentre;  // the stick reading the game was last given
    int shownY = kStickCentre;
  };

  void added(int deviceIndex, InputFeed& feed);
  void removed(SDL_JoystickID instance, InputFeed& feed);
  void fillFreeSlots(SDL_JoystickID gone, InputFeed& feed);
  bool openDevice(int deviceIndex, int slot);
  void moved(SDL_JoystickID instance, bool fromController, int axis, int value, InputFeed& feed);
  void pressed(SDL_JoystickID instance, bool fromController, int button, bool down,
               InputFeed& feed);
  // The slot of the device, if it is read the way the event came (a controller's raw joystick
  // events are ignored).
  int slotFor(SDL_JoystickID instance, bool fromController) const;
  // Only a change of the reading reaches the game: the axes report far finer steps than it sees.
  void readSticks(int slot, InputFeed& feed, bool always);
  void readDevice(int slot, InputFeed& feed);

  DeviceSlots slots_;
  std::array<Device, kJoystickSlots> devices_{};
};

}  // namespace platform::sdl
