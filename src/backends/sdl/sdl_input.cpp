// SPDX-License-Identifier: MIT
#include "backends/sdl/sdl_input.h"

#include <algorithm>

namespace piramelo::backends::sdl {

using support::InputFeed;
using support::KeyKind;
using support::PortCommand;

namespace {

// The keys the game knows by their place on the keyboard; every other key reaches it, if at
// all, as the text it types.
support::KeyPress pressOf(const SDL_KeyboardEvent& event) {
  support::KeyPress press;
  press.alt = (event.keysym.mod & KMOD_ALT) != 0;
  press.repeat = event.repeat != 0;
  press.shift = (event.keysym.mod & KMOD_SHIFT) != 0;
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
    case SDL_SCANCODE_PAUSE:
      press.kind = KeyKind::Pause;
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
        if (controllers_.handle(event, feed)) requests.pause = true;
        break;
    }
  }
  return requests;
}

bool SdlInput::goesOn(const SDL_KeyboardEvent& event) {
  if (event.repeat != 0) return false;
  switch (event.keysym.scancode) {
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
    case SDL_SCANCODE_LGUI:
    case SDL_SCANCODE_RGUI:
    case SDL_SCANCODE_CAPSLOCK:
    case SDL_SCANCODE_NUMLOCKCLEAR:
    case SDL_SCANCODE_MODE:
      return false;
    default:
      return true;
  }
}

WindowRequests SdlInput::pumpPaused(InputFeed& feed) {
  WindowRequests requests;
  SDL_Event event;
  SDL_PumpEvents();
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    switch (event.type) {
      case SDL_QUIT:
        requests.quit = true;
        break;
      case SDL_WINDOWEVENT:
        windowEvent(event.window, requests);
        if (requests.focused == std::optional<bool>(true)) requests.resume = true;
        break;
      case SDL_KEYDOWN:
        if (goesOn(event.key)) {
          requests.resume = true;
          dropText_ = true;
        }
        break;
      case SDL_TEXTINPUT:
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_JOYBUTTONDOWN:
        requests.resume = true;
        break;
      default:
        // Sticks, releases and devices plugged in or out: the game finds them as they are
        // when it goes on.
        controllers_.handle(event, feed);
        break;
    }
  }
  return requests;
}

void SdlInput::pointReached(port::Point point, InputFeed& feed) {
  controllers_.follower().pointReached(point, feed);
}

void SdlInput::keyDown(const SDL_KeyboardEvent& event, InputFeed& feed, WindowRequests& requests) {
  dropText_ = false;
  // The high-score question answers only to a press that begins after it is shown: a key held
  // since before repeats, and its repeats are not answers.
  if (event.repeat != 0 && controllers_.follower().screen() == support::PadScreen::Ask) {
    dropText_ = true;
    return;
  }
  const support::KeyOutcome outcome = keys_.keyDown(pressOf(event));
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
    case PortCommand::ShownScreenshot:
      requests.shownScreenshot = true;
      break;
    case PortCommand::Pause:
      requests.pause = true;
      break;
    case PortCommand::None:
      break;
  }
  feed.key(outcome.key);
}

void SdlInput::typed(const SDL_TextInputEvent& event, InputFeed& feed) {
  if (dropText_) {
    dropText_ = false;
    return;
  }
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

}  // namespace piramelo::backends::sdl
