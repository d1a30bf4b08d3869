// SPDX-License-Identifier: MIT
#include "backends/web/web_host.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "backends/support/input_feed.h"
#include "backends/support/letterbox.h"
#include "backends/support/pad_buttons.h"
#include "backends/support/stick_reading.h"
#include "backends/web/browser_keys.h"
#include "backends/web/page_audio.h"
#include "backends/web/page_clock.h"
#include "backends/web/page_input.h"
#include "backends/web/page_points.h"
#include "backends/web/page_title.h"
#include "backends/web/page_video.h"
#include "machine/errors.h"
#include "machine/machine.h"

namespace piramelo::backends::web {

using machine::Machine;
using machine::Micros;

namespace {

// The machine advances its clock many thousands of times a virtual second; the page's clock is
// looked at only once a virtual millisecond.
constexpr Micros kServeInterval = 1'000;
// How far the game runs ahead before it gives way: one frame of a 60 Hz display. Each wait for
// a frame then ends about when the frame shown was computed for.
constexpr Micros kFrameAhead = 16'667;
// A game that falls behind still gives way this often, so the page stays alive.
constexpr Micros kLongestBusy = 50'000;
// Unpaced, the game gives way once a frame's worth of work.
constexpr Micros kUnpacedBusy = 16'667;
// A long wait on a still screen is slept through in pieces of at most this, so that the
// controllers are looked at now and then; a key or a touch ends the sleep at once.
constexpr Micros kLongestSleep = 50'000;
// While a sound plays, the page is woken often enough to keep its samples coming.
constexpr Micros kSoundingSleep = 20'000;

// The page keeps 50 ms of samples scheduled, so what the game plays is heard that much and the
// renderer's own lead later.
support::AudioTiming pageAudioTiming(int speedPercent) {
  support::AudioTiming timing;
  timing.sampleRate = kPageSampleRate;
  timing.latency = 50'000;
  timing.earliest = 10'000;
  timing.latest = 150'000;
  timing.speedPercent = speedPercent;
  return timing;
}

bool isModifier(std::string_view code) {
  return code.rfind("Shift", 0) == 0 || code.rfind("Control", 0) == 0 ||
         code.rfind("Alt", 0) == 0 || code.rfind("Meta", 0) == 0 || code == "CapsLock" ||
         code == "NumLock";
}

}  // namespace

WebHost::WebHost(WebHostSettings settings)
    : settings_(settings),
      audioTiming_(pageAudioTiming(settings.speedPercent)),
      renderer_(audioTiming_) {
  pacer_.setSpeed(settings_.speedPercent);
  if (settings_.watching) {
    viewer_ = std::make_unique<support::Viewer>(*settings_.watching);
    viewerKeys_ = std::make_unique<Machine>();
  }
}

// While a replay is watched the real input reaches the viewer, never the game.
support::InputFeed WebHost::inputFeed(Machine& machine) {
  return support::InputFeed(viewerKeys_ ? *viewerKeys_ : machine,
                            viewer_ ? nullptr : settings_.recorder);
}

void WebHost::pointReached(Machine& machine, port::Point point) {
  if (viewer_) return;  // a replay watched takes no input from the page
  support::InputFeed feed = inputFeed(machine);
  follower_.pointReached(point, feed);
}

void WebHost::advanced(Machine& machine) {
  if (machine.now() < nextServe_) return;
  serve(machine);
}

std::optional<Micros> WebHost::quietUntil(const Machine& /*machine*/) const {
  // Unpaced, the game runs as fast as it can and meets input at every give-way.
  if (!settings_.paced || !pacer_.based()) return std::nullopt;
  // No input reaches the game before the page next gives way, which is when the game has run a
  // frame ahead of the wall clock; a waiting game skips there in one step and the page sleeps
  // the rest, waking for a key, the next piece of sleep or the sound.
  return pacer_.virtualAt(wallNow()) + (renderer_.quiet() ? kLongestSleep : kSoundingSleep);
}

void WebHost::serve(Machine& machine) {
  nextServe_ = machine.now() + kServeInterval;
  Micros wall = wallNow();
  if (viewer_) return serveWatched(machine);
  if (!settings_.paced) {
    serveUnpaced(machine, wall);
    return;
  }
  Micros lead = pacer_.lead(wall, machine.now());
  if (lead < kFrameAhead && wall - lastGiveWay_ < kLongestBusy) return;
  do {
    giveWay(machine, lead);
    wall = wallNow();
    lead = pacer_.lead(wall, machine.now());
  } while (lead >= kFrameAhead);
}

void WebHost::serveWatched(Machine& machine) {
  if (viewer_->skipping(machine.now())) return serveUnpaced(machine, wallNow());
  while (viewer_->paused())
    giveWay(machine, kLongestSleep);
  if (viewer_->changes() != viewerChanges_) {
    viewerChanges_ = viewer_->changes();
    pacer_.rebase(wallNow(), viewer_->paced(machine.now()));
  }
  Micros lead = pacer_.lead(wallNow(), viewer_->paced(machine.now()));
  if (lead < kFrameAhead && wallNow() - lastGiveWay_ < kLongestBusy) return;
  do {
    giveWay(machine, lead);
    lead = pacer_.lead(wallNow(), viewer_->paced(machine.now()));
  } while (lead >= kFrameAhead && !viewer_->paused());
}

void WebHost::takeViewerKeys(Machine& machine) {
  for (std::string key = viewerKeys_->keyboard().poll(); !key.empty();
       key = viewerKeys_->keyboard().poll()) {
    if (viewer_->key(key, machine.now())) throw machine::ProgramExit{machine::kExitNormal};
  }
  const std::string title = viewer_->title(machine.now());
  if (title != viewerTitle_) showWatching(viewerTitle_ = title);
}

void WebHost::serveUnpaced(Machine& machine, Micros wall) {
  if (wall - lastGiveWay_ >= kUnpacedBusy) giveWay(machine, 0);
}

void WebHost::giveWay(Machine& machine, Micros lead) {
  if (present(machine.screen())) {
    waitForNextFrame();
  } else {
    sleepFor(std::min(lead, renderer_.quiet() ? kLongestSleep : kSoundingSleep));
  }
  lastGiveWay_ = wallNow();
  playSound(machine.now());
  fitPicture();
  support::InputFeed feed = inputFeed(machine);
  takeKeys(feed);
  takePads(feed);
  if (viewer_) takeViewerKeys(machine);
  if (takeFocusChange() < 0) pauseAsked_ = true;
  if (pauseAsked_ && settings_.paced) holdPause(machine);
  pauseAsked_ = false;
}

// A frame that shows what the canvas already holds is not drawn again, so that a game waiting on
// a still screen costs the page next to nothing.
bool WebHost::present(const machine::Screen& screen) {
  const std::array<machine::Rgb, 4> colors = screen.colorTable();
  if (shownAny_ && colors == shownColors_ && screen.pixels() == shownPixels_) return false;
  showFrame(screen);
  shownAny_ = true;
  shownColors_ = colors;
  shownPixels_ = screen.pixels();
  return true;
}

void WebHost::takeKeys(support::InputFeed& feed) {
  while (const std::optional<PageKey> key = takePageKey()) {
    // A touch jump is the move key in force, whatever the keyboard set-up made it.
    if (const std::optional<int> move = touchJump(*key)) {
      feed.key(follower_.controls().moveKeys[*move]);
      continue;
    }
    const support::KeyOutcome outcome =
        translator_.keyDown(keyPressFromCode(key->code, key->alt, key->repeat));
    if (outcome.command == support::PortCommand::ToggleMute) toggleMute();
    if (outcome.command == support::PortCommand::Pause) pauseAsked_ = true;
    if (!outcome.key.empty()) {
      feed.key(outcome.key);
    } else if (outcome.command == support::PortCommand::None) {
      for (std::string typed : translator_.text(key->text))
        feed.key(std::move(typed));
    }
  }
}

namespace {

// The buttons of the browser's standard controller layout, by their place in it.
constexpr std::array<support::PadButton, 17> kStandardButtons = {
    support::PadButton::South,        support::PadButton::East,
    support::PadButton::West,         support::PadButton::North,
    support::PadButton::LeftShoulder, support::PadButton::RightShoulder,
    support::PadButton::Other,        support::PadButton::Other,
    support::PadButton::Back,         support::PadButton::Start,
    support::PadButton::LeftStick,    support::PadButton::RightStick,
    support::PadButton::DpadUp,       support::PadButton::DpadDown,
    support::PadButton::DpadLeft,     support::PadButton::DpadRight,
    support::PadButton::Guide,
};

// A controller without the standard layout has one button of its own: the joystick's.
constexpr int kPlainButton = 100;

}  // namespace

void WebHost::takePads(support::InputFeed& feed) {
  for (int n = 0; n < static_cast<int>(pads_.size()); ++n) {
    PadSeen& seen = pads_[n];
    const PadState pad = readPad(n);
    if (!pad.connected) {
      if (seen.connected) feed.release(n);
      seen = PadSeen{};
      follower_.joined(n, kPlainButton, false, std::nullopt);
      continue;
    }
    seen.connected = true;
    const int x = support::stickReading(pad.x);
    const int y = support::stickReading(pad.y);
    if (x != seen.x || y != seen.y) feed.stick(n, x, y);
    // The buttons as the screen takes them, as on the desktop.
    const unsigned changed = pad.buttons ^ seen.buttons;
    for (std::size_t i = 0; i < kStandardButtons.size(); ++i) {
      if ((changed & (1u << i)) == 0) continue;
      const bool down = (pad.buttons & (1u << i)) != 0;
      if (follower_.press(n, static_cast<int>(i), kStandardButtons[i], down, feed)) {
        pauseAsked_ = true;
      }
    }
    const bool standard = pad.buttons != 0 || seen.buttons != 0;
    if (pad.button != seen.button && !standard) {
      follower_.pressTrigger(n, kPlainButton, pad.button, feed);
    }
    follower_.pushStick(n, support::stickArrow(pad.x, pad.y), feed);
    seen.buttons = pad.buttons;
    seen.x = x;
    seen.y = y;
    seen.button = pad.button;
  }
}

void WebHost::reached(Machine& /*machine*/, std::string_view point) {
  tellPageReached(point);
}

void WebHost::finishing(Machine& machine) {
  present(machine.screen());
}

void WebHost::onSound(const machine::Sound& sound) {
  if (viewer_ && !viewer_->audible(sound.start)) return;
  if (!settings_.paced) return;
  renderer_.add(sound);
  rendererFresh_ = false;
}

void WebHost::fitPicture() {
  const PageRoom room = pageScreenRoom();
  if (fittedTo_ == room) return;
  fittedTo_ = room;
  const support::ScreenLayout layout = support::layoutPage(room.width, room.height);
  placeScreen(layout.area.width, layout.area.height);
}

void WebHost::playSound(Micros now) {
  if (!settings_.paced) return;
  const int room = pageAudioRoom();
  if (room < 0) {
    // No audio yet: what was played so far is never heard.
    if (!rendererFresh_) renderer_ = support::SquareWaveRenderer(audioTiming_);
    rendererFresh_ = true;
    return;
  }
  rendererFresh_ = false;
  renderer_.follow(now);
  if (room == 0) return;
  if (renderer_.quiet()) {
    // A game that makes no sound sends the page nothing to play.
    samples_.assign(static_cast<std::size_t>(room), 0.0f);
    renderer_.render(samples_.data(), room);
    skipSamples(room);
    return;
  }
  samples_.resize(static_cast<std::size_t>(room));
  renderer_.render(samples_.data(), room);
  playSamples(samples_.data(), room);
}

void WebHost::holdPause(Machine& machine) {
  const Micros pausedAt = wallNow();
  present(machine.screen());
  showPauseOverlay();
  support::InputFeed feed = inputFeed(machine);
  while (!pauseEnded(feed))
    sleepFor(kLongestSleep);
  // The time paused is not made up for, and the next frame covers the banner.
  pacer_.hold(wallNow() - pausedAt);
  shownAny_ = false;
}

bool WebHost::pauseEnded(support::InputFeed& feed) {
  bool ended = takeFocusChange() > 0;
  while (const std::optional<PageKey> key = takePageKey()) {
    if (!key->repeat && !isModifier(key->code)) ended = true;
  }
  for (int n = 0; n < static_cast<int>(pads_.size()); ++n) {
    PadSeen& seen = pads_[n];
    const PadState pad = readPad(n);
    if (!pad.connected) continue;
    if ((pad.buttons & ~seen.buttons) != 0 || (pad.button && !seen.button)) ended = true;
    // A press here is not the game's; a release still lets the joystick's button go.
    const unsigned released = seen.buttons & ~pad.buttons;
    for (std::size_t i = 0; i < kStandardButtons.size(); ++i) {
      if ((released & (1u << i)) != 0)
        follower_.press(n, static_cast<int>(i), kStandardButtons[i], false, feed);
    }
    if (seen.button && !pad.button) follower_.pressTrigger(n, kPlainButton, false, feed);
    seen.buttons = pad.buttons;
    seen.button = pad.button;
  }
  return ended;
}

}  // namespace piramelo::backends::web
