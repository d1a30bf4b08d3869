/*
 * Empties SDL's event queue once per pump and sorts what it finds. Key presses go through the
 * translator into the keyboard buffer, typed text takes a second path to the same buffer, and
 * events not handled here are offered to the controllers. What concerns the window is only noted
 * in the returned requests, for the caller to act on after the queue is empty.
 */
#include "platform/sdl/sdl_input.h"

namespace platform::sdl {

namespace {

// The keys the game knows by their place on the keyboard; every other key reaches it, if at
// all, as the text it types.
KeyPress pressOf(const SDL_KeyboardEvent& event) {
  KeyPress press;
  // KMOD_ALT covers the left and the right Alt key.
  press.alt = (event.keysym.mod & KMOD_ALT) != 0;
  press.repeat = event.repeat != 0;
  const SDL_Scancode code = event.keysym.scancode;
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
    press.kind = KeyKind::Function;
    // SDL numbers F1 to F12 in one run, so F3 is two past F1 and gives 3.
    press.number = code - SDL_SCANCODE_F1 + 1;
    return press;
  }
  // SDL puts keypad 0 after keypad 9, outside the run from 1 to 9, so it has its own case below.
  if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9) {
    press.kind = KeyKind::KeypadDigit;
    press.number = code - SDL_SCANCODE_KP_1 + 1;
    return press;
  }
  switch (code) {
    case SDL_SCANCODE_KP_0:
      press.kind = KeyKind::KeypadDigit;
      break;
    case SDL_SCANCODE_ESCAPE:
      press.kind = KeyKind::Escape;
      break;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
      press.kind = KeyKind::Enter;
      break;
    case SDL_SCANCODE_KP_ENTER:
      press.kind = KeyKind::KeypadEnter;
      break;
    case SDL_SCANCODE_BACKSPACE:
      press.kind = KeyKind::Backspace;
      break;
    case SDL_SCANCODE_TAB:
      press.kind = KeyKind::Tab;
      break;
    case SDL_SCANCODE_UP:
      press.kind = KeyKind::Up;
      break;
    case SDL_SCANCODE_DOWN:
      press.kind = KeyKind::Down;
      break;
    case SDL_SCANCODE_LEFT:
      press.kind = KeyKind::Left;
      break;
    case SDL_SCANCODE_RIGHT:
      press.kind = KeyKind::Right;
      break;
    // The kind stays at its default, and a printable key arrives as an SDL_TEXTINPUT event
    // instead.
    default:
      break;
  }
  return press;
}

}  // namespace

void SdlInput::start() {
  // SDL sends SDL_TEXTINPUT events only while text input is on; without them, letters and digits
  // from the main keys would not arrive.
  SDL_StartTextInput();
}

WindowRequests SdlInput::pump(Machine& machine) {
  WindowRequests requests;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        // The loop goes on after a quit, so events queued behind it are still taken.
        requests.quit = true;
        break;
      case SDL_WINDOWEVENT:
        windowEvent(event.window, requests);
        break;
      case SDL_KEYDOWN:
        keyDown(event.key, machine.keyboard(), requests);
        break;
      case SDL_TEXTINPUT:
        typed(event.text, machine.keyboard());
        break;
      default:
        controllers_.handle(event, machine.joysticks());
        break;
    }
  }
  return requests;
}

void SdlInput::keyDown(const SDL_KeyboardEvent& event, Keyboard& keyboard,
                       WindowRequests& requests) {
  const KeyOutcome outcome = keys_.keyDown(pressOf(event));
  // Set but never cleared here, so two such presses in one pump ask for a single toggle.
  if (outcome.command == PortCommand::ToggleFullscreen) requests.toggleFullscreen = true;
  keyboard.push(outcome.key);
}

void SdlInput::typed(const SDL_TextInputEvent& event, Keyboard& keyboard) {
  // One text event can hold several characters, so it may give several keys, pushed in the order
  // typed.
  for (std::string& key : keys_.text(event.text))
    keyboard.push(std::move(key));
}

void SdlInput::windowEvent(const SDL_WindowEvent& event, WindowRequests& requests) {
  switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      requests.redraw = true;
      break;
#if SDL_VERSION_ATLEAST(2, 0, 18)
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      requests.displayChanged = true;
      break;
#endif
    // A move may carry the window to another display. SDL before 2.0.18 has no event for that
    // change, so every move asks for the refresh rate to be read again.
    case SDL_WINDOWEVENT_MOVED:
      requests.displayChanged = true;
      break;
    default:
      break;
  }
}

}  // namespace platform::sdl
