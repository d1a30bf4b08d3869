// SPDX-License-Identifier: MIT
#include "backends/sdl/sdl_input.h"

#include <algorithm>

namespace platform::sdl {

namespace {

// The keys the game knows by their place on the keyboard; every other key reaches it, if at
// all, as the text it types.
KeyPress pressOf(const SDL_KeyboardEvent& event) {
  KeyPress press;
  press.alt = (event.keysym.mod & KMOD_ALT) != 0;
  press.repeat = event.repeat != 0;
  const SDL_Scancode code = event.keysym.scancode;
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
    press.kind = KeyKind::Function;
    press.number = code - SDL_SCANCODE_F1 + 1;
    return press;
  }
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
    default:
      break;
  }
  return press;
}

}  // namespace

void SdlInput::start() {
  SDL_StartTextInput();
}

void SdlInput::waitForEvent(int timeoutMs) {
  // With a controller plugged in SDL can only wait by polling every millisecond; short plain
  // sleeps cost far less, and the controller is read after each.
  constexpr int kControllerSleepMs = 4;
  if (SDL_NumJoysticks() > 0) {
    SDL_Delay(static_cast<Uint32>(std::min(timeoutMs, kControllerSleepMs)));
    return;
  }
  SDL_WaitEventTimeout(nullptr, timeoutMs);
}

WindowRequests SdlInput::pump(InputFeed& feed) {
  WindowRequests requests;
  SDL_Event event;
  // Taken straight from the queue: every event waiting is handled now, none left for the
  // next pump, whatever marks the event loop keeps in the queue for itself.
  SDL_PumpEvents();
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    switch (event.type) {
      case SDL_QUIT:
        requests.quit = true;
        break;
      case SDL_WINDOWEVENT:
        windowEvent(event.window, requests);
        break;
      case SDL_KEYDOWN:
        keyDown(event.key, feed, requests);
        break;
      case SDL_TEXTINPUT:
        typed(event.text, feed);
        break;
      default:
        controllers_.handle(event, feed);
        break;
    }
  }
  return requests;
}

void SdlInput::keyDown(const SDL_KeyboardEvent& event, InputFeed& feed, WindowRequests& requests) {
  const KeyOutcome outcome = keys_.keyDown(pressOf(event));
  switch (outcome.command) {
    case PortCommand::ToggleFullscreen:
      requests.toggleFullscreen = true;
      break;
    case PortCommand::ToggleMute:
      requests.toggleMute = true;
      break;
    case PortCommand::Screenshot:
      requests.screenshot = true;
      break;
    case PortCommand::None:
      break;
  }
  feed.key(outcome.key);
}

void SdlInput::typed(const SDL_TextInputEvent& event, InputFeed& feed) {
  for (std::string& key : keys_.text(event.text))
    feed.key(std::move(key));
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
    case SDL_WINDOWEVENT_MOVED:
      requests.displayChanged = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      requests.focused = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      requests.focused = false;
      break;
    default:
      break;
  }
}

}  // namespace platform::sdl
