// SPDX-License-Identifier: MIT
#pragma once
// The window's events: keys and text into the game's keyboard buffer, controllers into its
// joysticks, and what the window itself must act on.
#include <optional>

#include "backends/sdl/sdl_controllers.h"
#include "backends/support/input_feed.h"
#include "backends/support/key_translation.h"

namespace piramelo::backends::sdl {

struct WindowRequests {
  bool quit = false;
  bool toggleFullscreen = false;
  bool toggleMute = false;
  bool screenshot = false;
  bool shownScreenshot = false;  // Shift+F12
  bool pause = false;            // the Pause key, or Start during play
  bool resume = false;           // while paused: a key, a button or the focus back
  bool redraw = false;           // the window was uncovered or resized
  bool displayChanged = false;   // it may now be on a display with another refresh rate
  std::optional<bool> focused;   // the window gained (true) or lost (false) the keyboard focus
};

class SdlInput {
 public:
  void start();
  // Sleeps until an event arrives or the time is up, whichever comes first; takes nothing.
  static void waitForEvent(int timeoutMs);
  // Takes every waiting event; whatever is meant for the game goes in through `feed`.
  WindowRequests pump(support::InputFeed& feed);
  // The same while the window's pause holds the game: a key or a button asks to go on and
  // is not given to the game; the window's own events still count.
  WindowRequests pumpPaused(support::InputFeed& feed);

  // What the game shows of itself, so that the controllers follow it.
  void pointReached(port::Point point, support::InputFeed& feed);
  void controlsShown(const port::PlayerControls& controls) {
    controllers_.follower().controlsShown(controls);
  }

 private:
  // Whether a key press ends the pause; Shift, Ctrl or Alt alone does not.
  static bool goesOn(const SDL_KeyboardEvent& event);
  void keyDown(const SDL_KeyboardEvent& event, support::InputFeed& feed, WindowRequests& requests);
  void typed(const SDL_TextInputEvent& event, support::InputFeed& feed);
  static void windowEvent(const SDL_WindowEvent& event, WindowRequests& requests);

  support::KeyTranslator keys_;
  // The text of a key press that was not the game's (it ended the pause, or repeated a key
  // held since before the high-score question) is not the game's either.
  bool dropText_ = false;
  SdlControllers controllers_;
};

}  // namespace piramelo::backends::sdl
