// SPDX-License-Identifier: MIT
#pragma once
// The browser back end: follows the virtual clock with the page's clock, shows the screen on the
// canvas at the display's rate, plays the speaker through WebAudio (rendered as the window renders
// it, a block each time the game gives way) and feeds the page's keyboard
// and game controllers into the emulated ones. F9 mutes, as in the window; the Pause key, Start
// during play and the page losing the focus pause the game, as in the window.
//
// The browser runs nothing while the game computes, so the game gives it the hand once a frame:
// it runs ahead of the page's clock until it is one frame ahead, shows the screen and waits for
// the next animation frame. A still screen asks for no frame: the game sleeps instead, so that
// the browser draws nothing while the game waits. A long wait is waited out a frame at a time.
// A game that cannot keep up still lets the page draw and take input a few times a second.
//
// Unpaced, the game runs as fast as it can (a scripted replay), silent, and still shows a frame
// now and then.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/support/key_translation.h"
#include "backends/support/pacer.h"
#include "backends/support/pad_follower.h"
#include "backends/support/sound_renderer.h"
#include "backends/support/viewer.h"
#include "backends/web/page_video.h"
#include "harness/game_watcher.h"
#include "harness/recorder.h"
#include "machine/cost_model.h"
#include "machine/host.h"
#include "machine/joysticks.h"
#include "machine/screen.h"
#include "machine/speaker.h"

namespace piramelo::backends::support {
class InputFeed;
}

namespace piramelo::backends::web {

struct WebHostSettings {
  bool paced = true;
  int speedPercent = 100;                     // the old machine's clock against real time, 50..100
  harness::Recorder* recorder = nullptr;      // where the page's input is written down, if anywhere
  std::optional<support::Watching> watching;  // a replay watched: the page's input is the viewer's
};

class WebHost : public machine::Host, public machine::SoundListener, public harness::GameWatcher {
 public:
  explicit WebHost(WebHostSettings settings = {});

  void advanced(machine::Machine& machine) override;
  // The page takes input only when it gives way, and sleeps through a wait on a still screen: a
  // waiting game may pass its polls in one step up to a little ahead of the wall clock.
  std::optional<machine::Micros> quietUntil(const machine::Machine& machine) const override;
  void reached(machine::Machine& machine, std::string_view point) override;
  void finishing(machine::Machine& machine) override;
  void onSound(const machine::Sound& sound) override;
  void pointReached(machine::Machine& machine, port::Point point) override;
  void controlsShown(const port::PlayerControls& controls) override {
    follower_.controlsShown(controls);
  }

 private:
  struct PadSeen {
    unsigned buttons = 0;
    bool connected = false;
    int x = machine::kStickCentre;
    int y = machine::kStickCentre;
    bool button = false;
  };

  void serve(machine::Machine& machine);
  void serveUnpaced(machine::Machine& machine, machine::Micros wall);
  // Lets the browser run, then takes the input: until its next frame when the screen has
  // changed (and shows it), else for `lead` (a piece of it when long) with nothing drawn.
  void giveWay(machine::Machine& machine, machine::Micros lead);
  bool present(const machine::Screen& screen);  // whether anything new was drawn
  void takeKeys(support::InputFeed& feed);
  void takePads(support::InputFeed& feed);
  // Holds the game until a key, a button or the focus come back; neither reaches the game.
  void holdPause(machine::Machine& machine);
  support::InputFeed inputFeed(machine::Machine& machine);
  bool pauseEnded(support::InputFeed& feed);
  // Renders the speaker's samples that the page has room for.
  void playSound(machine::Micros now);
  // Places the canvas by the window's rule when the page's room for it has changed.
  void fitPicture();
  // A replay watched: full speed to its game, then its pace as the viewer sets it.
  void serveWatched(machine::Machine& machine);
  void takeViewerKeys(machine::Machine& machine);

  WebHostSettings settings_;
  support::Pacer pacer_;
  support::KeyTranslator translator_;
  support::PadFollower follower_;
  bool pauseAsked_ = false;
  std::array<PadSeen, 2> pads_{};
  machine::Micros nextServe_ = 0;  // virtual time of the next look at the page's clock
  machine::Micros lastGiveWay_ = 0;
  bool shownAny_ = false;
  machine::Screen::Pixels shownPixels_{};
  std::array<machine::Rgb, 4> shownColors_{};
  support::AudioTiming audioTiming_;
  support::SquareWaveRenderer renderer_;
  // Nothing was added to the renderer or rendered since it was made: making it again (its
  // band-limited steps' table is the costliest part of a give-way) would change nothing.
  bool rendererFresh_ = true;
  std::optional<PageRoom> fittedTo_;
  std::vector<float> samples_;
  std::unique_ptr<support::Viewer> viewer_;
  std::unique_ptr<machine::Machine>
      viewerKeys_;  // where the page's input goes while a replay is watched
  int viewerChanges_ = -1;
  std::string viewerTitle_;
};

}  // namespace piramelo::backends::web
