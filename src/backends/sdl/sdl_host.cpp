// SPDX-License-Identifier: MIT
#include "backends/sdl/sdl_host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <utility>

#include "backends/sdl/sdl_audio.h"
#include "backends/sdl/sdl_handles.h"
#include "backends/sdl/sdl_input.h"
#include "backends/sdl/sdl_video.h"
#include "backends/support/display_check.h"
#include "backends/support/input_feed.h"
#include "backends/support/screenshot_name.h"
#include "files/file_error.h"
#include "files/standard_error.h"
#include "harness/png_shot.h"
#include "machine/errors.h"
#include "machine/machine.h"

namespace piramelo::backends::sdl {

using machine::Machine;
using machine::Micros;
using support::InputFeed;

namespace {

// The machine advances its clock many thousands of times a virtual second; the wall clock is
// looked at only once a virtual millisecond.
constexpr Micros kServeInterval = 1'000;
// The virtual clock may run this far ahead before the window sleeps; each sleep then lasts
// about as long. While the game draws, that is well under a frame, so what it draws goes out
// close to its time.
constexpr Micros kSleepThreshold = 8'000;
// Once nothing has been drawn for a while the game only waits, and may run further ahead:
// the window then wakes a few times a second. Input still wakes it at once, and the first
// thing drawn brings the short lead back.
constexpr Micros kQuietAfter = 250'000;
constexpr Micros kQuietThreshold = 64'000;
// Events are taken at least this often, even while the game runs behind and never sleeps.
constexpr Micros kPumpInterval = 4'000;
constexpr Micros kLookInterval = 1'000;
// A long wait is slept through in pieces, so that the sound and the controllers are looked
// after now and then.
constexpr Micros kLongestSleep = 100'000;
constexpr Micros kMicrosPerMilli = 1'000;
// How long the window's title names the screenshot just taken, and what F9 and F11 did.
constexpr Micros kTitleNoteTime = 3'000'000;
constexpr Micros kToggleNoteTime = 2'000'000;

// For `make bench`, which starts the program and times it from outside: when the first frame
// went out, on the system's steady clock, and what drew it.
constexpr char kReportFirstFrame[] = "PIRAMELO_REPORT_FIRST_FRAME";

}  // namespace

void SdlHost::reportFirstFrame() const {
  if (std::getenv(kReportFirstFrame) == nullptr) return;
  std::fprintf(stderr, "piramelo: first frame at %lld us, drawn by %s\n",
               static_cast<long long>(counters_.lastFrameWall + counters_.lastFrameCost),
               video_->rendererName().c_str());
}

Micros SdlHost::wallNow() {
  using std::chrono::duration_cast;
  using std::chrono::microseconds;
  using std::chrono::steady_clock;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

SdlHost::SdlHost(WindowSettings settings) : settings_(settings), muted_(settings.mute) {
  pacer_.setSpeed(settings_.speedPercent);
  if (settings_.watching) {
    viewer_ = std::make_unique<support::Viewer>(*settings_.watching);
    viewerKeys_ = std::make_unique<Machine>();
  }
}

SdlHost::~SdlHost() = default;

namespace {

bool environmentHas(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// SDL falls back on its offscreen or dummy driver when there is no display, and the game would
// then run unseen for ever. Those drivers are taken only when asked for by name.
bool hasUsableDisplay(std::string* error) {
  if (const std::optional<std::string> missing = support::missingDisplay()) {
    *error = *missing;
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver != nullptr ? driver : "";
  if ((name == "offscreen" || name == "dummy") && !environmentHas("SDL_VIDEODRIVER")) {
    *error = "no display (only SDL's " + name + " video driver)";
    return false;
  }
  return true;
}

// One id for the window's class (both parts of X11's WM_CLASS) and its Wayland app id, the same
// as the menu entry's and the icon's, so that desktops match the running window to its entry.
// It must be set before the video starts. SDL 2.30 and later take it as a hint; older ones read
// only their environment, where a value the user set still wins.
void setAppId() {
  SDL_SetHint("SDL_APP_ID", PIRAMELO_APP_ID);
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", PIRAMELO_APP_ID, 0);
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", PIRAMELO_APP_ID, 0);
}

}  // namespace

bool SdlHost::open(std::string* error) {
#if defined(__unix__) && !defined(__APPLE__)
  if (!hasUsableDisplay(error)) return false;
#endif
  session_ = std::make_unique<SdlSession>();
  SDL_SetHint(SDL_HINT_APP_NAME, "Piramelo");
  setAppId();
#ifdef SDL_HINT_WINDOWS_DPI_AWARENESS
  // Must come before the video starts: a window on a HiDPI display then gets its real pixels.
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
#endif
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    *error = SDL_GetError();
    return false;
  }
  if (!hasUsableDisplay(error)) return false;
  video_ = std::make_unique<SdlVideo>();
  if (!video_->open(settings_.video, error)) {
    video_.reset();
    return false;
  }
  refreshInterval_ = video_->refreshInterval();
  audio_ = std::make_unique<SdlAudio>(settings_.speedPercent);
  std::string audioError;
  if (!audio_->open(&audioError)) {
    // Silence is no reason to stop: the game runs at the same pace without it.
    files::sayToStandardError("no sound: " + audioError);
  }
  applyVolume();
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
  nextServe_ = machine.now() + kServeInterval;
  Micros wall = wallNow();
  if (viewer_) {
    followViewer(machine);
    // Up to the replay's game the window only shows what is drawn, at full speed.
    if (viewer_->skipping(machine.now())) {
      attend(machine, wall);
      return;
    }
    wall = wallNow();
  }
  const Micros now = pacedNow(machine);
  Micros lead = pacer_.lead(wall, now);
  const Micros threshold =
      wall - counters_.lastFrameWall > kQuietAfter ? kQuietThreshold : kSleepThreshold;
  // Input goes to the game at once: it runs on to its next poll before the window sleeps.
  if (attend(machine, wall) || lead <= threshold) return;
  // The game stands still while the window sleeps, so one look at the screen now tells
  // whether a frame is still to be shown.
  bool frameDue = !video_->showing(machine.screen());
  while (lead > threshold) {
    if (frameDue && wall >= nextPresent_) {
      present(machine, false, wall);
      frameDue = false;
    }
    sleepAtMost(frameDue ? std::min(lead, nextPresent_ - wall) : lead);
    ++counters_.wakeUps;
    wall = wallNow();
    if (pumpEvents(machine, wall)) return;
    lead = pacer_.lead(wall, now);
  }
}

bool SdlHost::attend(Machine& machine, Micros wall) {
  const bool gave = wall >= nextPump_ && pumpEvents(machine, wall);
  if (titleNoteUntil_ != 0 && wall >= titleNoteUntil_) {
    titleNoteUntil_ = 0;
    showTitle("");
  }
  // A frame at most once a refresh, as soon as the game has drawn something new; the screen is
  // compared at most once a millisecond, which is plenty while the game draws and little work
  // while it waits.
  if (wall >= nextPresent_ && wall >= nextLook_) {
    nextLook_ = wall + kLookInterval;
    present(machine, false, wall);
  }
  return gave;
}

bool SdlHost::pumpEvents(Machine& machine, Micros wall) {
  nextPump_ = wall + kPumpInterval;
  // While a replay is watched the real input reaches the viewer, never the game.
  InputFeed feed = inputFeed(machine);
  const WindowRequests requests = input_->pump(feed);
  if (viewer_) takeViewerKeys(machine);
  if (requests.toggleFullscreen) {
    video_->toggleFullscreen();
    noteInTitle(video_->fullscreen() ? "full screen" : "window", wall, kToggleNoteTime);
  }
  if (requests.displayChanged) refreshInterval_ = video_->refreshInterval();
  if (requests.redraw || requests.toggleFullscreen) present(machine, true, wall);
  if (requests.focused) focused_ = *requests.focused;
  if (requests.toggleMute) {
    muted_ = !muted_;
    noteInTitle(muted_ ? "sound off" : "sound on", wall, kToggleNoteTime);
  }
  if (requests.focused || requests.toggleMute) applyVolume();
  if (requests.screenshot || requests.shownScreenshot) {
    takeScreenshot(machine, wall, requests.shownScreenshot);
  }
  if (requests.quit) quitAsked_ = true;
  audio_->follow(std::min(machine.now(), livedAt(wall)));
  endIfQuitAsked();
  const bool focusLost = requests.focused == std::optional<bool>(false);
  if (requests.pause || (focusLost && settings_.pauseUnfocused)) {
    holdPause(machine);
    endIfQuitAsked();  // the window closed while paused
  }
  return !viewer_ && feed.gaveInput();
}

void SdlHost::endIfQuitAsked() {
  if (!quitAsked_ || quitGiven_) return;
  quitGiven_ = true;
  throw machine::ProgramExit{machine::kExitNormal};
}

void SdlHost::present(Machine& machine, bool force, Micros wall) {
  const Micros start = wallNow();
  if (!video_->present(machine.screen(), force)) return;
  ++counters_.frames;
  counters_.lastFrameWall = start;
  counters_.lastFrameCost = wallNow() - start;
  if (counters_.frames == 1) {
    reportFirstFrame();
    startControllers();
  }
  nextPresent_ = wall + refreshInterval_;
}

// Once the window shows something: looking for devices takes a while, and the ones already
// plugged in arrive as newly added, as any plugged in later do.
void SdlHost::startControllers() {
  // Without a joystick subsystem the game is played from the keyboard, as it could always be.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Any event ends the sleep early.
void SdlHost::sleepAtMost(Micros duration) {
  const Micros sleep = std::min(duration, kLongestSleep);
  const Micros millis = std::max(sleep / kMicrosPerMilli, Micros{1});
  SdlInput::waitForEvent(static_cast<int>(millis));
}

void SdlHost::noteInTitle(const std::string& note, Micros wall, Micros duration) {
  showTitle(note);
  titleNoteUntil_ = wall + duration;
}

void SdlHost::takeScreenshot(Machine& machine, Micros wall, bool asShown) {
  // The frame on the display and the file are made from the same screen.
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> picture;
  const bool captured = asShown && video_->capture(machine.screen(), &width, &height, &picture);
  if (!asShown) present(machine, true, wall);
  std::error_code code;
  std::filesystem::create_directories(settings_.shotFolder, code);
  const std::string name =
      (settings_.shotFolder / support::nextScreenshotName(settings_.shotFolder))
          .lexically_normal()
          .string();
  try {
    if (asShown && !captured)
      throw files::FileError(name + ": the window's picture cannot be read");
    if (captured) {
      harness::writePicture(name, width, height, picture);
    } else {
      harness::writeShot(name, machine.screen());
    }
  } catch (const files::FileError& error) {
    // The player's own key: the game goes on, and the reason is told.
    files::sayToStandardError(std::string("no screenshot: ") + error.what());
    noteInTitle("cannot write the screenshot", wall, kTitleNoteTime);
    return;
  }
  noteInTitle("screenshot " + std::filesystem::path(name).filename().string(), wall,
              kTitleNoteTime);
  std::cout << "piramelo: screenshot " << name << " (at " << harness::scriptMillis(machine.now())
            << " ms)" << std::endl;
}

void SdlHost::holdPause(Machine& machine) {
  if (paused_) return;
  paused_ = true;
  const Micros pausedAt = wallNow();
  video_->setPaused(true);
  present(machine, true, pausedAt);
  audio_->hold(true);
  InputFeed feed = inputFeed(machine);
  while (!machine.stopAsked()) {
    SdlInput::waitForEvent(static_cast<int>(kLongestSleep / kMicrosPerMilli));
    const WindowRequests requests = input_->pumpPaused(feed);
    if (requests.focused) {
      focused_ = *requests.focused;
      applyVolume();
    }
    if (requests.quit) quitAsked_ = true;
    if (requests.resume || requests.quit) break;
    if (requests.redraw) present(machine, true, wallNow());
  }
  const Micros wall = wallNow();
  // The time paused is not made up for: the game goes on where it stood.
  pacer_.hold(wall - pausedAt);
  video_->setPaused(false);
  audio_->hold(false);
  present(machine, true, wall);
  paused_ = false;
}

// While a replay is watched the real input reaches the viewer, never the game.
InputFeed SdlHost::inputFeed(Machine& machine) {
  return InputFeed(viewerKeys_ ? *viewerKeys_ : machine, viewer_ ? nullptr : settings_.recorder);
}

void SdlHost::pointReached(Machine& machine, port::Point point) {
  if (!input_ || viewer_) return;
  InputFeed feed = inputFeed(machine);
  input_->pointReached(point, feed);
}

void SdlHost::controlsShown(const port::PlayerControls& controls) {
  if (input_) input_->controlsShown(controls);
}

bool SdlHost::fullscreen() const {
  return video_ && video_->fullscreen();
}

void SdlHost::applyVolume() {
  const bool silent = muted_ || (settings_.muteUnfocused && !focused_) ||
                      (viewer_ && (viewer_->paused() || viewer_->speedStep() != 0));
  audio_->setVolume(silent ? 0.0f : settings_.volume);
}

// --- A replay watched ----------------------------------------------------------------------

void SdlHost::takeViewerKeys(Machine& machine) {
  for (std::string key = viewerKeys_->keyboard().poll(); !key.empty();
       key = viewerKeys_->keyboard().poll()) {
    if (viewer_->key(key, machine.now())) quitAsked_ = true;
  }
}

// After a pause, a change of speed or the skip to the game, the pacing starts anew from now.
void SdlHost::followViewer(Machine& machine) {
  const bool skipping = viewer_->skipping(machine.now());
  const std::string title = viewer_->title(machine.now());
  if (title != viewerTitle_) {
    viewerTitle_ = title;
    if (titleNoteUntil_ == 0) showTitle("");
  }
  if (skipping) return;
  if (viewer_->paused()) waitWhilePaused(machine);
  if (viewer_->changes() != viewerChanges_) {
    viewerChanges_ = viewer_->changes();
    pacer_.rebase(wallNow(), pacedNow(machine));
    applyVolume();
  }
}

// The game stands still until the viewer goes on (or ends the watch, or closes the window).
void SdlHost::waitWhilePaused(Machine& machine) {
  applyVolume();
  showTitle("");
  while (viewer_->paused()) {
    present(machine, false, wallNow());
    sleepAtMost(kLongestSleep);
    pumpEvents(machine, wallNow());
  }
  viewerTitle_ = viewer_->title(machine.now());
  showTitle("");
}

Micros SdlHost::pacedNow(const Machine& machine) const {
  return viewer_ ? viewer_->paced(machine.now()) : machine.now();
}

// The moment of the game the wall clock has reached, on the game's own clock.
Micros SdlHost::livedAt(Micros wall) const {
  const Micros lived = pacer_.virtualAt(wall);
  return viewer_ ? viewer_->unpaced(lived) : lived;
}

void SdlHost::showTitle(const std::string& note) {
  if (!viewer_) return video_->setTitleNote(note);
  video_->setTitleNote(note.empty() ? viewerTitle_ : viewerTitle_ + " - " + note);
}

void SdlHost::holdErrorReport(Machine& machine) {
  if (!video_) return;
  present(machine, true, wallNow());
  audio_->close();
  // Keys typed before the report was shown (the end of a name) must not take it away unseen.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_KEYUP);
  // The report stays until the player has seen it: a key, a controller's button, or the window
  // closed (or Ctrl+C). Nothing else ends the wait; the window is redrawn when it needs it.
  while (!quitAsked_ && !machine.stopAsked()) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(kLongestSleep / kMicrosPerMilli)) == 0) {
      continue;
    }
    switch (event.type) {
      case SDL_QUIT:
      case SDL_KEYDOWN:
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_JOYBUTTONDOWN:
        return;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) return;
        present(machine, true, wallNow());
        break;
      default:
        break;
    }
  }
}

void SdlHost::finishing(Machine& machine) {
  if (!video_) return;
  present(machine, false, wallNow());
  audio_->close();
}

void SdlHost::onSound(const machine::Sound& sound) {
  if (!audio_) return;
  // A replay watched is heard only at its own pace.
  if (viewer_ && !viewer_->audible(sound.start)) return;
  const Micros lived = pacer_.based() ? livedAt(wallNow()) : sound.start;
  audio_->add(sound, std::min(lived, sound.start));
}

}  // namespace piramelo::backends::sdl
