// SPDX-License-Identifier: MIT
#pragma once
// The window's events: keys and text into the game's keyboard buffer, controllers into its
// joysticks, and what the window itself must act on.
#include <optional>

#include "backends/sdl/sdl_controllers.h"
#include "backends/support/input_feed.h"
#include "backends/support/key_translation.h"

namespace platform::sdl {

struct WindowRequests {
  bool quit = false;
  bool toggleFullscreen = false;
  bool toggleMute = false;
  bool screenshot = false;
  bool redraw = false;          // the window was uncovered or resized
  bool displayChanged = false;  // it may now be on a display with another refresh rate
  std::optional<bool> focused;  // the window gained (true) or lost (false) the keyboard focus
};

class SdlInput {
 public:
  void start();
  // Sleeps until an event arrives or the time is up, whichever comes first; takes nothing.
  static void waitForEvent(int timeoutMs);
  // Takes every waiting event; whatever is meant for the game goes in through `feed`.
  WindowRequests pump(InputFeed& feed);

 private:
  void keyDown(const SDL_KeyboardEvent& event, InputFeed& feed, WindowRequests& requests);
  void typed(const SDL_TextInputEvent& event, InputFeed& feed);
  static void windowEvent(const SDL_WindowEvent& event, WindowRequests& requests);

  KeyTranslator keys_;
  SdlControllers controllers_;
};

}  // namespace platform::sdl
