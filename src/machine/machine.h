// SPDX-License-Identifier: MIT
#pragma once
// The emulated PC as the game sees it: screen, speaker, keyboard, joysticks, random generator
// and one virtual clock. Every service charges its cost (cost_model.h) to the clock; every wait
// goes through the clock, so a back end can follow it with the wall clock or run ahead of it.
//
// It knows nothing of scripts, traces or files: the harness (harness.h) stands around it.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "machine/cost_model.h"
#include "machine/host.h"
#include "machine/joysticks.h"
#include "machine/keyboard.h"
#include "machine/print_using.h"
#include "machine/random.h"
#include "machine/screen.h"
#include "machine/speaker.h"

namespace piramelo::machine {

// One round of a screen's idle loop: the key polls and held-button reads (`readTrigger` 1 or 3)
// it makes while nothing happens.
struct PollRound {
  int keyPolls = 1;
  int buttonReads = 0;
  constexpr Micros cost() const {
    return keyPolls * cost::kPollKey + buttonReads * cost::kReadTrigger;
  }
};
inline constexpr PollRound kKeyPoll{1, 0};
inline constexpr PollRound kKeyAndButtonsPoll{1, 2};
inline constexpr long kPollForever = std::numeric_limits<long>::max();

struct MachineConfig {
  bool colorAdapter = true;
  std::optional<Micros> maxTime;  // end the run (exit 0) once the clock passes it
  std::size_t keyboardCapacity = 0;
  // Whether the program has been asked to end (the stop signals' flag), asked at every advance
  // of the clock: a plain function, as there are a few hundred thousand a virtual hour. None:
  // only the host can stop the run.
  bool (*stopAsked)() = nullptr;
};

class Machine {
 public:
  explicit Machine(MachineConfig config = {}, Host* host = nullptr);

  // --- Screen services ---
  void setScreenMode(int mode);  // 0 colour text, 1 graphics; both clear the screen
  void setTextWidth(int columns);
  void hideKeyLine();
  void setCursor(bool visible, int start, int stop);
  void setColors(int background, int palette);
  void clearScreen();
  void locate(int row, int column);
  void printText(std::string_view text, bool lineEnd);
  void printNumber(int n, bool lineEnd);
  void printFormatted(std::string_view format, std::initializer_list<FormatValue> values,
                      bool lineEnd);
  void drawPath(std::string_view commands);
  void movePen(int x, int y);
  void drawCircle(int x, int y, int r, int color);
  void drawCircle(int x, int y, int r, int color, float aspect);
  void drawArc(int x, int y, int r, int color, float start, float end);
  void paintRegion(int x, int y, int paint, int border);
  void drawLine(int x1, int y1, int x2, int y2, int color = 3);
  void drawBox(int x1, int y1, int x2, int y2, int color = 3);
  SpriteImage captureSprite(int x1, int y1, int x2, int y2);
  void stampSprite(int x, int y, const SpriteImage& image);
  bool hasColorAdapter();
  void forceColorDisplay();

  // --- Sound ---
  void playTone(int hz, float ticks);
  void playMusic(std::string_view commands);

  // --- Keyboard ---
  std::string pollKey();
  // Reads a line typed at the text position: echoed, Backspace edits, Enter ends; at most 255
  // printable characters. Returns it without the Enter and moves to column 1 of the next row.
  std::string inputLine();

  // --- Joysticks ---
  void enableTriggers();
  bool readTrigger(int n);
  int readStick(int n);

  // Moves the clock over up to `most` rounds of an idle loop that could only find nothing, in one
  // step, and returns how many it passed. A caller has just made one such round and found
  // nothing. Only while the host says no input can come (a real keyboard may deliver a key at
  // any poll; a script only at its events' times). The rounds passed end before that time and
  // do not pass the time limit, so the clock, the counts and the events come out as the rounds
  // one by one would make them.
  long skipQuietPolls(long most, PollRound round);

  // --- Random generator and clock ---
  float random();
  // Every random value drawn since the last call, in order (for the trace), while asked to keep
  // them.
  std::vector<float> takeRandomDraws();
  // The same as the generator's steps (Random::valueOf), looked at in place, then forgotten
  // with their room kept: a turn's trace record refers to them, and the next turn draws about
  // as many.
  std::span<const std::uint32_t> randomSteps() const { return draws_; }
  void forgetRandomDraws() { draws_.clear(); }
  void keepRandomDraws(bool keep) { keepDraws_ = keep; }
  void wait(Micros duration);  // the one way to let time pass
  Micros now() const { return now_; }

  // The run is ending: the time limit no longer applies.
  void endRun() { ending_ = true; }

  // --- Back end side ---
  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  Speaker& speaker() { return speaker_; }
  Keyboard& keyboard() { return keyboard_; }
  Joysticks& joysticks() { return joysticks_; }
  Host* host() const { return host_; }
  // The program has been asked to end: the stop check's answer, or a host's that hears the
  // clock.
  bool stopAsked() const {
    return (config_.stopAsked != nullptr && config_.stopAsked()) ||
           (hostHears() && host_->stopAsked());
  }
  void setHost(Host* host) { host_ = host; }

 private:
  void charge(Micros cost);  // the cost of an operation: clock, back end, due script events
  void charge(const DrawWork& work, Micros start, Micros perPixel);
  void pollingInput();
  void advanceTo(Micros time);
  bool hostHears() const { return host_ != nullptr && host_->hearsAdvances(); }

  MachineConfig config_;
  Host* host_;
  Screen screen_;
  Speaker speaker_;
  Keyboard keyboard_;
  Joysticks joysticks_;
  Random random_;
  std::vector<std::uint32_t> draws_;
  // The last formatted print's format, values and text.
  std::string lastFormat_;
  std::vector<FormatValue> lastValues_;
  std::string lastFormatted_;
  bool keepDraws_ = false;
  Micros now_ = 0;
  bool ending_ = false;
};

}  // namespace piramelo::machine
