#include "platform/sdl/sdl_host.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <utility>

#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_video.h"

namespace platform::sdl {

namespace {

// The machine advances its clock many thousands of times a virtual second; the wall clock is
// looked at only once a virtual millisecond.
constexpr Micros kServeInterval = 1'000;
// The virtual clock may run this far ahead before the window sleeps.
constexpr Micros kSleepThreshold = 1'000;
// Events are taken at least this often, even while the game runs behind and never sleeps.
constexpr Micros kPumpInterval = 4'000;
constexpr Micros kMicrosPerMilli = 1'000;

Micros wallNow() {
  using std::chrono::duration_cast;
  using std::chrono::microseconds;
  using std::chrono::steady_clock;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

SdlHost::SdlHost() = default;

SdlHost::~SdlHost() = default;

bool SdlHost::open(std::string* error) {
  session_ = std::make_unique<SdlSession>();
#ifdef SDL_HINT_WINDOWS_DPI_AWARENESS
  // Must come before the video starts: a window on a HiDPI display then gets its real pixels.
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
#endif
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    *error = SDL_GetError();
    return false;
  }
  // Without a joystick subsystem the game is played from the keyboard, as it could always be.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  video_ = std::make_unique<SdlVideo>();
  if (!video_->open(error)) {
    video_.reset();
    return false;
  }
  refreshInterval_ = video_->refreshInterval();
  audio_ = std::make_unique<SdlAudio>();
  std::string audioError;
  if (!audio_->open(&audioError)) {
    // Silence is no reason to stop: the game runs at the same pace without it.
    std::cerr << "piramelo: no sound: " << audioError << "\n";
  }
  input_ = std::make_unique<SdlInput>();
  input_->start();
  return true;
}

void SdlHost::advanced(Machine& machine) {
  if (machine.now() < nextServe_) return;
  serve(machine);
}

void SdlHost::serve(Machine& machine) {
  if (!video_) return;
  const Micros now = machine.now();
  nextServe_ = now + kServeInterval;
  Micros wall = wallNow();
  Micros lead = pacer_.lead(wall, now);
  attend(machine, wall);
  // Sleep in pieces, so that events are taken and frames shown as they fall due.
  while (lead > kSleepThreshold) {
    sleepFor(lead, wall);
    wall = wallNow();
    attend(machine, wall);
    lead = pacer_.lead(wall, now);
  }
}

void SdlHost::attend(Machine& machine, Micros wall) {
  const bool presentDue = wall >= nextPresent_;
  if (presentDue || wall >= nextPump_) pumpEvents(machine, wall);
  if (presentDue) {
    present(machine, std::exchange(redrawAsked_, false));
    nextPresent_ = wallNow() + refreshInterval_;
  }
}

void SdlHost::pumpEvents(Machine& machine, Micros wall) {
  nextPump_ = wall + kPumpInterval;
  const WindowRequests requests = input_->pump(machine);
  if (requests.toggleFullscreen) video_->toggleFullscreen();
  if (requests.displayChanged) refreshInterval_ = video_->refreshInterval();
  if (requests.redraw || requests.toggleFullscreen) {
    redrawAsked_ = true;
    nextPresent_ = wall;
  }
  if (requests.quit) quitAsked_ = true;
  audio_->follow(std::min(machine.now(), pacer_.virtualAt(wall)));
  if (quitAsked_ && !quitGiven_) {
    quitGiven_ = true;
    throw ProgramExit{kExitNormal};
  }
}

void SdlHost::present(Machine& machine, bool force) {
  video_->present(machine.screen(), force);
}

void SdlHost::sleepFor(Micros duration, Micros wall) {
  const Micros nextDue = std::min(nextPump_, nextPresent_) - wall;
  const Micros piece = std::clamp(std::min(duration, nextDue), kMicrosPerMilli, kPumpInterval);
  SDL_Delay(static_cast<Uint32>(piece / kMicrosPerMilli));
}

void SdlHost::finishing(Machine& machine) {
  if (!video_) return;
  present(machine, false);
  audio_->close();
}

void SdlHost::onSound(const Sound& sound) {
  if (!audio_) return;
  audio_->add(sound);
}

}  // namespace platform::sdl
