#pragma once
// The window's events: keys and text into the game's keyboard buffer, controllers into its
// joysticks, and what the window itself must act on.
#include "platform/machine.h"
#include "platform/sdl/key_translation.h"
#include "platform/sdl/sdl_controllers.h"

namespace platform::sdl {

struct WindowRequests {
  bool quit = false;
  bool toggleFullscreen = false;
  bool redraw = false;          // the window was uncovered or resized
  bool displayChanged = false;  // it may now be on a display with another refresh rate
};

class SdlInput {
 public:
  void start();
  // Takes every waiting event. Keys are stamped with the machine's clock of this moment.
  WindowRequests pump(Machine& machine);

 private:
  void keyDown(const SDL_KeyboardEvent& event, Keyboard& keyboard, WindowRequests& requests);
  void typed(const SDL_TextInputEvent& event, Keyboard& keyboard);
  static void windowEvent(const SDL_WindowEvent& event, WindowRequests& requests);

  KeyTranslator keys_;
  SdlControllers controllers_;
};

}  // namespace platform::sdl
