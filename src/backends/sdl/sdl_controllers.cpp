// SPDX-License-Identifier: MIT
#include "backends/sdl/sdl_controllers.h"

#include "backends/support/stick_reading.h"

namespace piramelo::backends::sdl {

using support::InputFeed;
using support::kNoSlot;
using support::PadButton;

namespace {

// Turns SDL's device, axis and button events into stick and button input for a fixed set of slots.
// A plugged-in device claims a slot, is opened either as a mapped controller or as a raw joystick,
// and has its present state passed on before its events count. Later axis and button events are
// matched to their slot by instance id, and dropped if they come from the kind of event the device
// is not read through. Unplugging frees the slot, resets its input and offers it to a device still
// waiting.
constexpr int kRawAxisX = 0;
constexpr int kRawAxisY = 1;
constexpr int kRawTrigger = 0;

// SDL names face buttons by letter; the result names them by position, so A becomes South and Y
// becomes North. Buttons without a case here, such as paddles, become Other.
PadButton padButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return PadButton::South;
    case SDL_CONTROLLER_BUTTON_B:
      return PadButton::East;
    case SDL_CONTROLLER_BUTTON_X:
      return PadButton::West;
    case SDL_CONTROLLER_BUTTON_Y:
      return PadButton::North;
    case SDL_CONTROLLER_BUTTON_BACK:
      return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE:
      return PadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START:
      return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return PadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadButton::DpadRight;
    default:
      return PadButton::Other;
  }
}

}  // namespace

bool SdlControllers::handle(const SDL_Event& event, InputFeed& feed) {
  switch (event.type) {
    // SDL puts a device index in "which" for this event, but an instance id in the removal and
    // input events. Indexes shift as devices come and go, so slots are kept by instance id.
    case SDL_JOYDEVICEADDED:
      added(event.jdevice.which, feed);
      break;
    case SDL_JOYDEVICEREMOVED:
      removed(event.jdevice.which, feed);
      break;
    case SDL_CONTROLLERAXISMOTION:
      moved(event.caxis.which, true, event.caxis.axis, event.caxis.value, feed);
      break;
    case SDL_JOYAXISMOTION:
      moved(event.jaxis.which, false, event.jaxis.axis, event.jaxis.value, feed);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      return pressed(event.cbutton.which, true, event.cbutton.button,
                     event.type == SDL_CONTROLLERBUTTONDOWN, feed);
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      return pressed(event.jbutton.which, false, event.jbutton.button,
                     event.type == SDL_JOYBUTTONDOWN, feed);
    default:
      break;
  }
  return false;
}

// Every device shows up here, at start-up and when plugged in; the controller events of the
// same device are left out so that it is not opened twice.
void SdlControllers::added(int deviceIndex, InputFeed& feed) {
  const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // The id is negative if the index is no longer valid. A device that already has a slot can come
  // by again, because fillFreeSlots offers every listed device but the one gone.
  if (instance < 0 || slots_.slotOf(instance) != kNoSlot) return;
  const int slot = slots_.claim(instance);
  if (slot == kNoSlot) return;  // a third device plays no part
  // The slot is claimed first because openDevice fills that slot's entry; a failed open hands it
  // back for another device.
  if (!openDevice(deviceIndex, slot)) {
    slots_.release(instance);
    return;
  }
  readDevice(slot, feed);
}

bool SdlControllers::openDevice(int deviceIndex, int slot) {
  Device& device = devices_[slot];
  // Starting from a fresh Device closes old handles and sets the shown reading back to the centre.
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
  // Also reached when a mapped controller fails to open. The controller pointer then stays null,
  // and that makes slotFor accept the raw events.
  device.joystick.reset(SDL_JoystickOpen(deviceIndex));
  if (!device.joystick) return false;
  device.x = SDL_JoystickGetAxis(device.joystick.get(), kRawAxisX);
  device.y = SDL_JoystickGetAxis(device.joystick.get(), kRawAxisY);
  device.trigger = SDL_JoystickGetButton(device.joystick.get(), kRawTrigger) != 0;
  return true;
}

void SdlControllers::removed(SDL_JoystickID instance, InputFeed& feed) {
  const int slot = slots_.release(instance);
  if (slot == kNoSlot) return;
  devices_[slot] = Device{};
  // The old input is let go before the slot is refilled; done afterwards, it would wipe what the
  // next device already holds.
  feed.release(slot);
  follower_.joined(slot, 0, false, std::nullopt);
  fillFreeSlots(instance, feed);
}

// A device that found both slots taken gets the one just freed.
void SdlControllers::fillFreeSlots(SDL_JoystickID gone, InputFeed& feed) {
  const int count = SDL_NumJoysticks();
  for (int index = 0; index < count && !slots_.full(); ++index) {
    // The removed device is skipped in case SDL still lists it, or it could take back its own
    // slot.
    if (SDL_JoystickGetDeviceInstanceID(index) != gone) added(index, feed);
  }
}

int SdlControllers::slotFor(SDL_JoystickID instance, bool fromController) const {
  const int slot = slots_.slotOf(instance);
  if (slot == kNoSlot) return kNoSlot;
  // SDL sends joystick events for an opened controller too. Its button press arrives twice: the
  // controller event gets the slot, the joystick one gets kNoSlot, so the press counts once.
  const bool isController = static_cast<bool>(devices_[slot].controller);
  return isController == fromController ? slot : kNoSlot;
}

void SdlControllers::moved(SDL_JoystickID instance, bool fromController, int axis, int value,
                           InputFeed& feed) {
  const int slot = slotFor(instance, fromController);
  if (slot == kNoSlot) return;
  const int xAxis = fromController ? SDL_CONTROLLER_AXIS_LEFTX : kRawAxisX;
  const int yAxis = fromController ? SDL_CONTROLLER_AXIS_LEFTY : kRawAxisY;
  Device& device = devices_[slot];
  // Each event carries one axis, so the other is remembered in the Device: after x = 20000, an
  // event for y alone still gives the pair (20000, y).
  if (axis == xAxis) {
    device.x = value;
  } else if (axis == yAxis) {
    device.y = value;
  } else {
    return;
  }
  readSticks(slot, feed, false);
  // The follower gets the direction from the raw axes on every move, even when readSticks found
  // the reading unchanged and sent nothing.
  if (fromController) follower_.pushStick(slot, support::stickArrow(device.x, device.y), feed);
}

bool SdlControllers::pressed(SDL_JoystickID instance, bool fromController, int button, bool down,
                             InputFeed& feed) {
  const int slot = slotFor(instance, fromController);
  if (slot == kNoSlot) return false;
  if (!fromController) {
    // Without a mapping only button 0 has a known role; the rest are dropped, and a raw joystick
    // never asks for a pause.
    if (button == kRawTrigger) follower_.pressTrigger(slot, button, down, feed);
    return false;
  }
  return follower_.press(slot, button, padButton(button), down, feed);
}

// A device joins as it is: a button already held counts as held.
void SdlControllers::readDevice(int slot, InputFeed& feed) {
  const Device& device = devices_[slot];
  // Forced, because a stick at rest can equal the centred reading a fresh Device starts with, and
  // would otherwise not be sent.
  readSticks(slot, feed, true);
  feed.button(slot, device.trigger);
  const int triggerId = device.controller ? SDL_CONTROLLER_BUTTON_A : kRawTrigger;
  follower_.joined(slot, triggerId, device.trigger, support::stickArrow(device.x, device.y));
}

void SdlControllers::readSticks(int slot, InputFeed& feed, bool always) {
  Device& device = devices_[slot];
  const int x = support::stickReading(device.x);
  const int y = support::stickReading(device.y);
  if (!always && x == device.shownX && y == device.shownY) return;
  device.shownX = x;
  device.shownY = y;
  feed.stick(slot, x, y);
}

}  // namespace piramelo::backends::sdl
