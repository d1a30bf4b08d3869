// SPDX-License-Identifier: MIT
#pragma once
// The browser back end: follows the virtual clock with the page's clock, shows the screen on the
// canvas at the display's rate, plays the speaker through WebAudio (rendered as the window renders
// it, a block each time the game gives way) and feeds the page's keyboard
// and game controllers into the emulated ones. F9 mutes, as in the window.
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
#include <optional>
#include <string_view>
#include <vector>

#include "backends/support/key_translation.h"
#include "backends/support/pacer.h"
#include "backends/support/sound_renderer.h"
#include "backends/web/page_video.h"
#include "machine/cost_model.h"
#include "machine/host.h"
#include "machine/joysticks.h"
#include "machine/screen.h"
#include "machine/speaker.h"

namespace platform::sdl {
class InputFeed;
}

namespace platform::web {

struct WebHostSettings {
  bool paced = true;
};

class WebHost : public platform::Host, public platform::SoundListener {
 public:
  explicit WebHost(WebHostSettings settings = {});

  void advanced(Machine& machine) override;
  // The page takes input only when it gives way, and sleeps through a wait on a still screen: a
  // waiting game may pass its polls in one step up to a little ahead of the wall clock.
  std::optional<Micros> quietUntil(const Machine& machine) const override;
  void reached(Machine& machine, std::string_view point) override;
  void finishing(Machine& machine) override;
  void onSound(const Sound& sound) override;

 private:
  struct PadSeen {
    unsigned buttons = 0;
    bool connected = false;
    int x = kStickCentre;
    int y = kStickCentre;
    bool button = false;
  };

  void serve(Machine& machine);
  void serveUnpaced(Machine& machine, Micros wall);
  // Lets the browser run, then takes the input: until its next frame when the screen has
  // changed (and shows it), else for `lead` (a piece of it when long) with nothing drawn.
  void giveWay(Machine& machine, Micros lead);
  bool present(const Screen& screen);  // whether anything new was drawn
  void takeKeys(sdl::InputFeed& feed);
  void takePads(sdl::InputFeed& feed);
  // Renders the speaker's samples that the page has room for.
  void playSound(Micros now);
  // Places the canvas by the window's rule when the page's room for it has changed.
  void fitPicture();

  WebHostSettings settings_;
  sdl::Pacer pacer_;
  sdl::KeyTranslator translator_;
  std::array<PadSeen, 2> pads_{};
  Micros nextServe_ = 0;  // virtual time of the next look at the page's clock
  Micros lastGiveWay_ = 0;
  bool shownAny_ = false;
  Screen::Pixels shownPixels_{};
  std::array<Rgb, 4> shownColors_{};
  sdl::SquareWaveRenderer renderer_;
  std::optional<PageRoom> fittedTo_;
  std::vector<float> samples_;
};

}  // namespace platform::web
