#pragma once
// What a back end (window, headless, browser) does for the emulated machine. The machine calls
// it after every advance of the virtual clock; the back end may then follow with the wall clock,
// show the screen and feed real input into the keyboard and the joysticks. A back end knows
// nothing of the game.
namespace platform {

class Machine;

class Host {
 public:
  virtual ~Host() = default;
  // The virtual clock has just advanced. Input that arrives here is stamped with machine.now().
  virtual void advanced(Machine& machine) = 0;
  // The program has come to a named point, just before its script events run there (the
  // point's visit count is already up).
  virtual void reached(Machine& /*machine*/) {}
  // The program has stopped with its error report on the screen: keep it in sight until the
  // player has read it (a key, or the window closed). A back end without a screen goes on.
  virtual void holdErrorReport(Machine& /*machine*/) {}
  // The program is about to end.
  virtual void finishing(Machine& /*machine*/) {}
};

}  // namespace platform
