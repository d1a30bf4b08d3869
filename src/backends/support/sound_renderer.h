// SPDX-License-Identifier: MIT
#pragma once
// Turns the speaker's sounds into samples for the audio output: a square wave drawn without
// aliasing, faded in and out over a millisecond where a tone starts or stops so that no note
// boundary clicks, its frequency changed without a break in its phase from one note to the
// next, the steady part taken out as a loudspeaker's coupling does, and a volume that glides.
//
// The sounds stay on the virtual clock. An anchor ties one sample number to one virtual time,
// so that what the game plays at virtual time t is heard a fixed latency after the game got
// there. The game side adds sounds and keeps the anchor in step; the audio side renders. Not
// thread-safe: the owner holds a lock around every call.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>

#include "backends/support/band_limited_steps.h"
#include "backends/support/dc_blocker.h"
#include "machine/cost_model.h"
#include "machine/speaker.h"

namespace piramelo::backends::support {

struct AudioTiming {
  int sampleRate = 48000;
  // How much audio lies between the game's present and what the device is given to play.
  machine::Micros latency = 20'000;
  // The anchor is set again when that lead shrinks below `earliest` (the audio ran ahead of a
  // game that was held up) or grows beyond `latest` (the audio fell behind); within the band
  // the anchor stays, so the device's uneven buffer fills do not make the sound jump.
  machine::Micros earliest = 4'000;
  machine::Micros latest = 60'000;
  // The share of real time the virtual clock runs at: a slower game's notes last longer, at
  // the same pitch.
  int speedPercent = 100;
};

// The square's level at full volume. The speaker was loud and harsh; a quarter of full scale
// gives about the loudness of other desktop sound and leaves room for the edges' overshoot.
inline constexpr float kSpeakerAmplitude = 0.25f;
inline constexpr int kEdgeRampSamples = 48;      // 1 ms at 48 kHz: fade in and out of a tone
inline constexpr int kVolumeGlideSamples = 480;  // 10 ms from silent to full volume
inline constexpr double kDcCornerHz = 10.0;
inline constexpr std::size_t kMostSegments = 1024;

class SquareWaveRenderer {
 public:
  explicit SquareWaveRenderer(AudioTiming timing = {});

  // A tone, a rest, or (hz -1) the stop: the tone sounding at that time ends there and every
  // sound queued after it is dropped.
  void add(const machine::Sound& sound);
  // The game has reached virtual time `now`.
  void follow(machine::Micros now);
  void render(float* out, int count);
  // 0 silent .. 1 full; the level glides there over kVolumeGlideSamples.
  void setVolume(float volume) { volumeTarget_ = volume; }

  bool anchored() const { return anchored_; }
  // Nothing sounds, nothing is queued and nothing is still dying away.
  bool quiet() const;
  std::int64_t renderedSamples() const { return rendered_; }
  std::size_t pendingSounds() const { return segments_.size(); }
  // The sample at which virtual time `time` is played (valid once anchored). What is played
  // there comes out of render() BandLimitedSteps::kDelaySamples later.
  std::int64_t sampleOf(machine::Micros time) const;

 private:
  struct Segment {
    machine::Micros start;
    machine::Micros end;
    int hz;
  };
  machine::Micros timeOf(std::int64_t sample) const;
  void cut(machine::Micros time);
  int toneAt(machine::Micros time);
  bool toneStartsBefore(std::int64_t sample) const;
  // One sample of the oscillator, with its fade, laid down as steps.
  void advanceOscillator(int hz);
  void runEdges();
  bool restIfSilent();
  float nextVolume();

  AudioTiming timing_;
  std::deque<Segment> segments_;
  std::int64_t rendered_ = 0;
  bool anchored_ = false;
  std::int64_t anchorSample_ = 0;
  machine::Micros anchorTime_ = 0;

  BandLimitedSteps steps_;
  DcBlocker dcBlocker_;
  double phase_ = 0.0;  // 0..1 through the square's period; high in the first half
  float sign_ = 1.0f;
  double increment_ = 0.0;  // phase per sample of the tone sounding or fading
  float gain_ = 0.0f;       // the fade, 0..1
  float volume_ = 1.0f;
  float volumeTarget_ = 1.0f;
};

}  // namespace piramelo::backends::support
