#pragma once
// Game controllers and plain joysticks as the game's joysticks A and B. A device with a
// controller mapping is read through it (left stick, first face button); one without is read
// raw (axes 0 and 1, button 0). Devices may come and go at any time.
#include <array>

#include "platform/joysticks.h"
#include "platform/sdl/device_slots.h"
#include "platform/sdl/sdl_handles.h"

namespace platform::sdl {

class SdlControllers {
 public:
  // Takes the device, axis and button events; leaves every other event alone.
  void handle(const SDL_Event& event, Joysticks& joysticks);

 private:
  struct Device {
    ControllerPtr controller;
    JoystickPtr joystick;  // only for a device without a controller mapping
    int x = 0;
    int y = 0;
    bool trigger = false;
  };

  void added(int deviceIndex, Joysticks& joysticks);
  void removed(SDL_JoystickID instance, Joysticks& joysticks);
  void fillFreeSlots(SDL_JoystickID gone, Joysticks& joysticks);
  bool openDevice(int deviceIndex, int slot);
  void moved(SDL_JoystickID instance, bool fromController, int axis, int value,
             Joysticks& joysticks);
  void pressed(SDL_JoystickID instance, bool fromController, int button, bool down,
               Joysticks& joysticks);
  // The slot of the device, if it is read the way the event came (a controller's raw joystick
  // events are ignored).
  int slotFor(SDL_JoystickID instance, bool fromController) const;
  void readSticks(int slot, Joysticks& joysticks) const;
  void readDevice(int slot, Joysticks& joysticks) const;

  DeviceSlots slots_;
  std::array<Device, kJoystickSlots> devices_{};
};

}  // namespace platform::sdl
