// SPDX-License-Identifier: MIT
#pragma once
// The game controllers' buttons as the game on its current screen takes them (pad_buttons.h),
// shared by the window and the page: keys and the name prompt's spelling go into the feed,
// the joystick's button is held while the button that pressed it is, and the back end hears
// when a button asks for its pause. Knows nothing of SDL or the browser.
#include <array>
#include <optional>

#include "backends/support/device_slots.h"
#include "backends/support/input_feed.h"
#include "backends/support/pad_buttons.h"
#include "backends/support/pad_letters.h"

namespace piramelo::backends::support {

class PadFollower {
 public:
  // The game has come to a named point. At the high-score question a joystick button still
  // held from before is let go in the game: the question answers only to a new press.
  void pointReached(port::Point point, InputFeed& feed);
  void controlsShown(const port::PlayerControls& controls) { controls_ = controls; }
  PadScreen screen() const { return screen_; }
  const port::PlayerControls& controls() const { return controls_; }

  // Button `id` (the device's own number for it) of the controller in `slot` went down or up.
  // Returns whether it asked for the back end's pause.
  bool press(int slot, int id, PadButton button, bool down, InputFeed& feed);
  // The one button of a device without a controller's layout: always the joystick's button.
  void pressTrigger(int slot, int id, bool down, InputFeed& feed);
  // The left stick of a controller, as the D-pad arrow it is pushed to (none at rest): with
  // the joystick off, an arrow each time it is pushed out.
  void pushStick(int slot, std::optional<PadButton> arrow, InputFeed& feed);
  // A device joins or goes: its button held or not, its stick where it is.
  void joined(int slot, int triggerId, bool triggerHeld, std::optional<PadButton> arrow);

 private:
  static constexpr int kNoButton = -1;
  struct Held {
    int trigger = kNoButton;  // the button holding the joystick's button, if any
    std::optional<PadButton> arrow;
  };

  bool act(int slot, int id, const PadAction& action, InputFeed& feed);
  void letGo(int slot, int id, InputFeed& feed);

  PadScreen screen_ = PadScreen::Title;
  port::PlayerControls controls_;
  PadSpeller speller_;
  std::array<Held, kJoystickSlots> held_{};
};

}  // namespace piramelo::backends::support
