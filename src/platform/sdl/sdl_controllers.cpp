/*
 * Turns SDL's device, axis and button events into the state of the emulated joysticks. A device
 * that appears claims a slot, is opened and has its present state passed on; later events find
 * that slot by the device's instance id and update it. The slot number indexes both the device
 * table and the joysticks, so claiming, opening and releasing have to stay in step. When a device
 * leaves, its slot is offered to those still waiting.
 */
#include "platform/sdl/sdl_controllers.h"

#include "platform/sdl/stick_reading.h"

namespace platform::sdl {

namespace {

constexpr int kRawAxisX = 0;
constexpr int kRawAxisY = 1;
constexpr int kRawTrigger = 0;

}  // namespace

void SdlControllers::handle(const SDL_Event& event, Joysticks& joysticks) {
  switch (event.type) {
    case SDL_JOYDEVICEADDED:
      // For this event SDL puts a device index in which; for the removal and input events it is
      // the instance id.
      added(event.jdevice.which, joysticks);
      break;
    case SDL_JOYDEVICEREMOVED:
      removed(event.jdevice.which, joysticks);
      break;
    case SDL_CONTROLLERAXISMOTION:
      moved(event.caxis.which, true, event.caxis.axis, event.caxis.value, joysticks);
      break;
    case SDL_JOYAXISMOTION:
      moved(event.jaxis.which, false, event.jaxis.axis, event.jaxis.value, joysticks);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      pressed(event.cbutton.which, true, event.cbutton.button,
              event.type == SDL_CONTROLLERBUTTONDOWN, joysticks);
      break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      pressed(event.jbutton.which, false, event.jbutton.button, event.type == SDL_JOYBUTTONDOWN,
              joysticks);
      break;
    default:
      break;
  }
}

// Every device shows up here, at start-up and when plugged in; the controller events of the
// same device are left out so that it is not opened twice.
void SdlControllers::added(int deviceIndex, Joysticks& joysticks) {
  const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // A device that already has a slot is passed over, which also lets fillFreeSlots offer every
  // connected device again.
  if (instance < 0 || slots_.slotOf(instance) != kNoSlot) return;
  const int slot = slots_.claim(instance);
  if (slot == kNoSlot) return;  // a third device plays no part
  if (!openDevice(deviceIndex, slot)) {
    // The slot was claimed before opening, so a failure must give it back or it would stay taken
    // by a device that cannot play.
    slots_.release(instance);
    return;
  }
  readDevice(slot, joysticks);
}

// Tries the controller mapping first and falls back to the raw joystick if that cannot be opened.
// Which handle is set afterwards decides, in slotFor, which kind of event the device is read from.
bool SdlControllers::openDevice(int deviceIndex, int slot) {
  Device& device = devices_[slot];
  device = Device{};
  if (SDL_IsGameController(deviceIndex)) {
    device.controller.reset(SDL_GameControllerOpen(deviceIndex));
    if (device.controller) {
      device.x = SDL_GameControllerGetAxis(device.controller.get(), SDL_CONTROLLER_AXIS_LEFTX);
      device.y = SDL_GameControllerGetAxis(device.controller.get(), SDL_CONTROLLER_AXIS_LEFTY);
      device.trigger =
          SDL_GameControllerGetButton(device.controller.get(), SDL_CONTROLLER_BUTTON_A) != 0;
      return true;
    }
  }
  device.joystick.reset(SDL_JoystickOpen(deviceIndex));
  if (!device.joystick) return false;
  device.x = SDL_JoystickGetAxis(device.joystick.get(), kRawAxisX);
  device.y = SDL_JoystickGetAxis(device.joystick.get(), kRawAxisY);
  device.trigger = SDL_JoystickGetButton(device.joystick.get(), kRawTrigger) != 0;
  return true;
}

void SdlControllers::removed(SDL_JoystickID instance, Joysticks& joysticks) {
  const int slot = slots_.release(instance);
  if (slot == kNoSlot) return;
  // Closes the handles and clears the slot before fillFreeSlots runs, since a waiting device may
  // claim this same slot.
  devices_[slot] = Device{};
  joysticks.release(slot);
  fillFreeSlots(instance, joysticks);
}

// A device that found both slots taken gets the one just freed.
void SdlControllers::fillFreeSlots(SDL_JoystickID gone, Joysticks& joysticks) {
  const int count = SDL_NumJoysticks();
  for (int index = 0; index < count && !slots_.full(); ++index) {
    // The device that left is skipped in case SDL still lists it: it no longer has a slot, so
    // added would claim one for it again.
    if (SDL_JoystickGetDeviceInstanceID(index) != gone) added(index, joysticks);
  }
}

int SdlControllers::slotFor(SDL_JoystickID instance, bool fromController) const {
  const int slot = slots_.slotOf(instance);
  if (slot == kNoSlot) return kNoSlot;
  // One press on a mapped controller can arrive as both a controller and a joystick event, and the
  // raw numbering may differ from the mapped one; only the matching kind passes.
  const bool isController = static_cast<bool>(devices_[slot].controller);
  return isController == fromController ? slot : kNoSlot;
}

void SdlControllers::moved(SDL_JoystickID instance, bool fromController, int axis, int value,
                           Joysticks& joysticks) {
  const int slot = slotFor(instance, fromController);
  if (slot == kNoSlot) return;
  const int xAxis = fromController ? SDL_CONTROLLER_AXIS_LEFTX : kRawAxisX;
  const int yAxis = fromController ? SDL_CONTROLLER_AXIS_LEFTY : kRawAxisY;
  Device& device = devices_[slot];
  if (axis == xAxis) {
    device.x = value;
  } else if (axis == yAxis) {
    device.y = value;
  } else {
    return;
  }
  // An event carries one axis but the stick is set with both, so the other comes from its last
  // stored value.
  readSticks(slot, joysticks);
}

void SdlControllers::pressed(SDL_JoystickID instance, bool fromController, int button, bool down,
                             Joysticks& joysticks) {
  const int slot = slotFor(instance, fromController);
  const int trigger = fromController ? SDL_CONTROLLER_BUTTON_A : kRawTrigger;
  if (slot == kNoSlot || button != trigger) return;
  // Goes straight to the joysticks; the stored trigger keeps its value from opening, so readDevice
  // fits only right after openDevice.
  joysticks.setButton(slot, down);
}

// A device joins as it is: a button already held counts as held.
void SdlControllers::readDevice(int slot, Joysticks& joysticks) const {
  readSticks(slot, joysticks);
  joysticks.setButton(slot, devices_[slot].trigger);
}

void SdlControllers::readSticks(int slot, Joysticks& joysticks) const {
  const Device& device = devices_[slot];
  joysticks.setStick(slot, stickReading(device.x), stickReading(device.y));
}

}  // namespace platform::sdl
