#pragma once
// Turns the speaker's sounds into square-wave samples for the audio output.
//
// The sounds stay on the virtual clock. An anchor ties one sample number to one virtual time,
// so that what the game plays at virtual time t is heard a fixed latency after the game got
// there. The game side adds sounds and keeps the anchor in step; the audio side renders. Not
// thread-safe: the owner holds a lock around every call.
#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/cost_model.h"
#include "platform/speaker.h"

namespace platform::sdl {

struct AudioTiming {
  int sampleRate = 48000;
  // How much audio lies between the game's present and what the device is given to play.
  Micros latency = 35'000;
  // The anchor is set again when that lead shrinks below `earliest` (the audio ran ahead of a
  // game that was held up) or grows beyond `latest` (the audio fell behind); within the band
  // the anchor stays, so the device's uneven buffer fills do not make the sound jump.
  Micros earliest = 5'000;
  Micros latest = 80'000;
};

inline constexpr float kSpeakerAmplitude = 0.15f;
inline constexpr int kEdgeRampSamples = 32;  // fade in and out, so a tone does not click
inline constexpr std::size_t kMostSegments = 1024;

class SquareWaveRenderer {
 public:
  explicit SquareWaveRenderer(AudioTiming timing = {});

  // A tone, a rest, or (hz -1) the stop: the tone sounding at that time ends there and every
  // sound queued after it is dropped.
  void add(const Sound& sound);
  // The game has reached virtual time `now`.
  void follow(Micros now);
  void render(float* out, int count);

  bool anchored() const { return anchored_; }
  std::int64_t renderedSamples() const { return rendered_; }
  std::size_t pendingSounds() const { return segments_.size(); }
  // The sample at which virtual time `time` is played (valid once anchored).
  std::int64_t sampleOf(Micros time) const;

 private:
  struct Segment {
    Micros start;
    Micros end;
    int hz;
  };
  Micros timeOf(std::int64_t sample) const;
  void cut(Micros time);
  int toneAt(Micros time);
  float nextSample(int hz);

  AudioTiming timing_;
  std::deque<Segment> segments_;
  std::int64_t rendered_ = 0;
  bool anchored_ = false;
  std::int64_t anchorSample_ = 0;
  Micros anchorTime_ = 0;
  double phase_ = 0.0;  // 0..1 through the square wave's period
  int lastHz_ = 0;
  float gain_ = 0.0f;
};

}  // namespace platform::sdl
