// SPDX-License-Identifier: MIT
#pragma once
// The window back end: follows the virtual clock with the wall clock by sleeping, shows the
// screen at the display's rate, plays the speaker through the sound card and feeds the real
// keyboard and game controllers into the emulated ones. F9 mutes, F11 and Alt+Enter toggle the
// full screen, F12 takes a screenshot (Shift+F12 of the picture as shown); none of them reaches
// the game. The Pause key, Start during play and (by default) the focus lost pause the game:
// the virtual clock and the sound stand still until a key, a button or the focus come back.
//
// While the game runs ahead of the wall clock the window sleeps until the wall clock catches
// up, a frame is due, or an event arrives. Input wakes it at once and is handed to the game
// before it goes on, so the game sees a key at its very next poll.
//
// Keeps SDL out of its users: everything that touches SDL lives behind the pointers below.
#include <memory>
#include <string>

#include "backends/sdl/window_settings.h"
#include "backends/support/pacer.h"
#include "backends/support/viewer.h"
#include "harness/game_watcher.h"
#include "machine/cost_model.h"
#include "machine/host.h"
#include "machine/speaker.h"

namespace piramelo::backends::support {
class InputFeed;
}

namespace piramelo::backends::sdl {

class SdlSession;
class SdlVideo;
class SdlAudio;
class SdlInput;

// What the window has done, for the benchmarks.
struct WindowCounters {
  long long frames = 0;  // frames shown
  machine::Micros lastFrameWall =
      0;  // when the last one was handed to the display (steady clock, us)
  machine::Micros lastFrameCost = 0;  // how long the renderer took over it
  long long wakeUps = 0;              // sleeps ended
};

class SdlHost : public machine::Host, public machine::SoundListener, public harness::GameWatcher {
 public:
  explicit SdlHost(WindowSettings settings = {});
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Window and renderer; sound if there is a device (no device is no error). The controllers
  // come with the first frame.
  bool open(std::string* error);
  void advanced(machine::Machine& machine) override;
  void holdErrorReport(machine::Machine& machine) override;
  void finishing(machine::Machine& machine) override;
  void onSound(const machine::Sound& sound) override;
  void pointReached(machine::Machine& machine, port::Point point) override;
  void controlsShown(const port::PlayerControls& controls) override;

  const WindowCounters& counters() const { return counters_; }
  // The window's state now, which F11 and F9 change.
  bool fullscreen() const;
  bool muted() const { return muted_; }
  // The steady clock the window paces itself by, in microseconds.
  static machine::Micros wallNow();

 private:
  void serve(machine::Machine& machine);
  // Takes events when due and shows a frame when one is due. Returns whether any input reached
  // the game.
  bool attend(machine::Machine& machine, machine::Micros wall);
  bool pumpEvents(machine::Machine& machine, machine::Micros wall);
  void present(machine::Machine& machine, bool force, machine::Micros wall);
  void sleepAtMost(machine::Micros duration);
  void takeScreenshot(machine::Machine& machine, machine::Micros wall, bool asShown);
  void noteInTitle(const std::string& note, machine::Micros wall, machine::Micros duration);
  // Holds the game until the player goes on; the clock and the sound stand still meanwhile.
  void holdPause(machine::Machine& machine);
  support::InputFeed inputFeed(machine::Machine& machine);
  // The window was closed: the run ends, once.
  void endIfQuitAsked();
  void reportFirstFrame() const;
  static void startControllers();
  void applyVolume();
  // A replay watched: the viewer's keys, its pause and its speed.
  void takeViewerKeys(machine::Machine& machine);
  void followViewer(machine::Machine& machine);
  void waitWhilePaused(machine::Machine& machine);
  machine::Micros pacedNow(const machine::Machine& machine) const;
  machine::Micros livedAt(machine::Micros wall) const;
  void showTitle(const std::string& note);

  WindowSettings settings_;
  std::unique_ptr<SdlSession> session_;  // first, so that SDL_Quit comes last
  std::unique_ptr<SdlVideo> video_;
  std::unique_ptr<SdlAudio> audio_;
  std::unique_ptr<SdlInput> input_;
  support::Pacer pacer_;
  WindowCounters counters_;
  machine::Micros refreshInterval_ = 0;
  machine::Micros nextServe_ = 0;    // virtual time of the next look at the wall clock
  machine::Micros nextPump_ = 0;     // wall times
  machine::Micros nextPresent_ = 0;  // the earliest time for the next frame
  machine::Micros nextLook_ = 0;     // the next comparison of the screen with the frame shown
  bool muted_ = false;
  machine::Micros titleNoteUntil_ = 0;  // wall time at which the screenshot's name leaves the title
  bool focused_ = true;
  bool paused_ = false;
  bool quitAsked_ = false;
  bool quitGiven_ = false;
  std::unique_ptr<support::Viewer> viewer_;
  std::unique_ptr<machine::Machine>
      viewerKeys_;  // where the real input goes while a replay is watched
  int viewerChanges_ = -1;
  std::string viewerTitle_;
};

}  // namespace piramelo::backends::sdl
