#pragma once
// The window back end: follows the virtual clock with the wall clock by sleeping, shows the
// screen at the display's rate, plays the speaker through the sound card and feeds the real
// keyboard and game controllers into the emulated ones.
//
// Keeps SDL out of its users: everything that touches SDL lives behind the pointers below.
#include <memory>
#include <string>

#include "platform/cost_model.h"
#include "platform/host.h"
#include "platform/sdl/pacer.h"
#include "platform/speaker.h"

namespace platform::sdl {

class SdlSession;
class SdlVideo;
class SdlAudio;
class SdlInput;

class SdlHost : public platform::Host, public platform::SoundListener {
 public:
  SdlHost();
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Window, renderer and controllers; sound if there is a device (no device is no error).
  bool open(std::string* error);
  void advanced(Machine& machine) override;
  void finishing(Machine& machine) override;
  void onSound(const Sound& sound) override;

 private:
  void serve(Machine& machine);
  void attend(Machine& machine, Micros wall);
  void pumpEvents(Machine& machine, Micros wall);
  void present(Machine& machine, bool force);
  void sleepFor(Micros duration, Micros wall);

  std::unique_ptr<SdlSession> session_;  // first, so that SDL_Quit comes last
  std::unique_ptr<SdlVideo> video_;
  std::unique_ptr<SdlAudio> audio_;
  std::unique_ptr<SdlInput> input_;
  Pacer pacer_;
  Micros refreshInterval_ = 0;
  Micros nextServe_ = 0;  // virtual time of the next look at the wall clock
  Micros nextPump_ = 0;   // wall times
  Micros nextPresent_ = 0;
  bool redrawAsked_ = false;
  bool quitAsked_ = false;
  bool quitGiven_ = false;
};

}  // namespace platform::sdl
