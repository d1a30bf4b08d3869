// SPDX-License-Identifier: MIT
#pragma once
// What a back end (window, headless, browser) does for the emulated machine. The machine calls
// it after every advance of the virtual clock; the back end may then follow with the wall clock,
// show the screen and feed real input into the keyboard and the joysticks. A back end knows
// nothing of the game. The harness stands between the machine and the back end as a host of
// its own, so that its scripts can put input in when the game reads it.
#include <optional>
#include <string_view>

#include "machine/cost_model.h"

namespace piramelo::machine {

class Machine;

class Host {
 public:
  virtual ~Host() = default;
  // The virtual clock has just advanced. Input that arrives here is stamped with machine.now().
  virtual void advanced(Machine& machine) = 0;
  // The clock has advanced and no time limit or stop request has ended the run: a host may
  // still end it here (the harness does when an output file has failed).
  virtual void goingOn(Machine& /*machine*/) {}
  // Until when no input can come from this host: none when it may come at any moment (a real
  // keyboard), so that the machine never passes over polls that could have found a key.
  virtual std::optional<Micros> quietUntil(const Machine& /*machine*/) const {
    return std::nullopt;
  }
  // The game is about to read the keyboard or a joystick, or has just waited: input due by now
  // goes in.
  virtual void polling(Machine& /*machine*/) {}
  // The program has come to a named point, just before its script events run there (the
  // point's visit count is already up). `point` is its name as scripts write it ("menu").
  virtual void reached(Machine& /*machine*/, std::string_view /*point*/) {}
  // The program has stopped with its error report on the screen: keep it in sight until the
  // player has read it (a key, or the window closed). A back end without a screen goes on.
  virtual void holdErrorReport(Machine& /*machine*/) {}
  // The program is about to end.
  virtual void finishing(Machine& /*machine*/) {}
  // Whether the program has been asked to end (Ctrl+C, SIGTERM): the machine ends the run at
  // its next step, and every wait of the program's own ends early.
  virtual bool stopAsked() const { return false; }

  // Whether advanced() and goingOn() have anything to do: the machine calls them at an advance
  // of the clock only while they have. The clock advances a few hundred thousand times a
  // virtual hour, and a host with nothing to follow, show or watch (the harness run headless)
  // says so, so that an advance costs no call. Read at every advance: a host sets it as its
  // work comes and goes. stopAsked() is asked only while this says yes.
  bool hearsAdvances() const { return hearsAdvances_; }

 protected:
  void setHearsAdvances(bool hears) { hearsAdvances_ = hears; }

 private:
  bool hearsAdvances_ = true;
};

}  // namespace piramelo::machine
