// SPDX-License-Identifier: MIT
#pragma once
// The PC speaker as the game's sound statements drive it: square tones and note strings,
// played in the foreground (each sound waits for the one before it) or, after "MB", through a
// background queue of 256 sounds that makes the caller wait only when it is full.
//
// The speaker is pure bookkeeping on the virtual clock: given the time of a call it tells
// when each sound starts and how long the caller must wait, and hands every sound to its
// listeners (the sound log, the audio output).
#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "machine/cost_model.h"

namespace piramelo::machine {

inline constexpr double kTicksPerSecond = 18.2;
inline constexpr int kTickFractions = 32;  // tone durations are counted in 1/32 tick
inline constexpr int kSoundQueueCapacity = 256;
inline constexpr int kLowestToneHz = 37;

// One sound on the virtual clock. hz 0 is a rest; hz -1 marks a call that stopped the sound and
// emptied the queue (duration 0).
struct Sound {
  Micros start = 0;
  int hz = 0;
  Micros duration = 0;  // how long it sounds
  friend bool operator==(const Sound&, const Sound&) = default;
};

class SoundListener {
 public:
  virtual ~SoundListener() = default;
  // A sound as it is handed to the speaker, at once, with the time it will start and the
  // duration it was given (the audio output plays ahead from this); a stop comes as hz -1.
  virtual void onSound(const Sound& /*sound*/) {}
  // A sound once it has sounded, in the order they sounded: a sound that a stop cut has only
  // the duration it sounded, one that a stop dropped from the queue never comes; a stop comes
  // as hz -1, after the sound it cut.
  virtual void onSounded(const Sound& /*sound*/) {}
};

// The frequency of note n (1..84) of the note table, rounded to the nearest hertz.
int noteFrequency(int n);

class Speaker {
 public:
  void addListener(SoundListener* listener) { listeners_.push_back(listener); }

  // Each returns the time at which the call returns to the game (>= now): later than now when
  // the call had to wait for the queue or, in the foreground, for the previous sound.
  Micros playTone(Micros now, int hz, float ticks);
  Micros playMusic(Micros now, std::string_view commands);

  bool background() const { return background_; }
  int tempo() const { return tempo_; }
  int noteLength() const { return length_; }
  // Sounds not yet finished at `now` (the one sounding included).
  int queued(Micros now);
  // When the last sound queued so far ends.
  Micros queueEnd() const { return queueEnd_; }
  // The program ends: the speaker plays out what it holds, whole (no stop comes).
  void finish();

 private:
  struct Slot {
    Micros start;
    Micros end;  // start of the next sound: the note's whole length, rest included
    int hz;
    Micros sounding;
  };
  Micros enqueue(Micros now, int hz, Micros sounding, Micros length);
  void stop(Micros now);
  void drop(Micros now);
  void cutAt(Micros now);
  void emit(const Sound& sound);
  void emitSounded(const Sound& sound);

  std::vector<SoundListener*> listeners_;
  std::deque<Slot> slots_;
  Micros queueEnd_ = 0;
  bool background_ = false;
  int tempo_ = 120;
  int length_ = 4;
};

}  // namespace piramelo::machine
