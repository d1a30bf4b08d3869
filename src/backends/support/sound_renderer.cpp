// SPDX-License-Identifier: MIT
#include "backends/support/sound_renderer.h"

#include <algorithm>
#include <cmath>

namespace piramelo::backends::support {

using machine::Micros;

namespace {

constexpr Micros kMicrosPerSecond = 1'000'000;
constexpr Micros kFullSpeed = 100;
constexpr float kFadeStep = 1.0f / kEdgeRampSamples;
constexpr float kVolumeStep = 1.0f / kVolumeGlideSamples;
// Below this the filter's tail is far under anything a sound card can play.
constexpr double kInaudible = 1e-6;

float approach(float value, float target, float step) {
  if (value < target) return std::min(target, value + step);
  return std::max(target, value - step);
}

}  // namespace

SquareWaveRenderer::SquareWaveRenderer(AudioTiming timing)
    : timing_(timing), dcBlocker_(kDcCornerHz, timing.sampleRate) {}

void SquareWaveRenderer::add(const machine::Sound& sound) {
  if (sound.hz < 0) {
    cut(sound.start);
    return;
  }
  if (sound.hz == 0 || sound.duration <= 0) return;  // a rest is the silence between tones
  const Segment segment{sound.start, sound.start + sound.duration, sound.hz};
  // The speaker hands sounds over in order; an insertion keeps the order if one is early.
  auto at = std::upper_bound(segments_.begin(), segments_.end(), segment.start,
                             [](Micros start, const Segment& s) { return start < s.start; });
  segments_.insert(at, segment);
  if (segments_.size() > kMostSegments) segments_.pop_front();
}

void SquareWaveRenderer::cut(Micros time) {
  while (!segments_.empty() && segments_.back().start >= time)
    segments_.pop_back();
  for (Segment& segment : segments_)
    segment.end = std::min(segment.end, time);
}

void SquareWaveRenderer::follow(Micros now) {
  const std::int64_t lead = anchored_ ? sampleOf(now) - rendered_ : 0;
  const std::int64_t earliest = timing_.earliest * timing_.sampleRate / kMicrosPerSecond;
  const std::int64_t latest = timing_.latest * timing_.sampleRate / kMicrosPerSecond;
  if (anchored_ && lead >= earliest && lead <= latest) return;
  anchored_ = true;
  anchorTime_ = now;
  anchorSample_ = rendered_ + timing_.latency * timing_.sampleRate / kMicrosPerSecond;
}

std::int64_t SquareWaveRenderer::sampleOf(Micros time) const {
  return anchorSample_ + (time - anchorTime_) * timing_.sampleRate * kFullSpeed /
                             (kMicrosPerSecond * timing_.speedPercent);
}

Micros SquareWaveRenderer::timeOf(std::int64_t sample) const {
  return anchorTime_ + (sample - anchorSample_) * kMicrosPerSecond * timing_.speedPercent /
                           (static_cast<std::int64_t>(timing_.sampleRate) * kFullSpeed);
}

void SquareWaveRenderer::render(float* out, int count) {
  // Most of the time nothing sounds: a whole buffer of silence costs next to nothing then.
  if (restIfSilent() && !toneStartsBefore(rendered_ + count)) {
    std::fill(out, out + count, 0.0f);
    volume_ = volumeTarget_;
    rendered_ += count;
    return;
  }
  for (int i = 0; i < count; ++i) {
    const int hz = anchored_ ? toneAt(timeOf(rendered_ + i)) : 0;
    advanceOscillator(hz);
    const float volume = nextVolume();
    if (restIfSilent()) {
      out[i] = 0.0f;
      continue;
    }
    out[i] = kSpeakerAmplitude * volume * dcBlocker_.filter(steps_.next());
  }
  rendered_ += count;
}

bool SquareWaveRenderer::quiet() const {
  return segments_.empty() && gain_ == 0.0f && steps_.settled() &&
         std::fabs(dcBlocker_.lastOutput()) <= kInaudible;
}

bool SquareWaveRenderer::toneStartsBefore(std::int64_t sample) const {
  return anchored_ && !segments_.empty() && segments_.front().start <= timeOf(sample);
}

int SquareWaveRenderer::toneAt(Micros time) {
  while (!segments_.empty() && segments_.front().end <= time)
    segments_.pop_front();
  if (segments_.empty() || segments_.front().start > time) return 0;
  return segments_.front().hz;
}

void SquareWaveRenderer::advanceOscillator(int hz) {
  // A tone at half the output rate or above has nothing the output could carry.
  const bool audible = hz > 0 && 2 * hz < timing_.sampleRate;
  if (audible) {
    if (gain_ == 0.0f) {
      // From silence every tone starts at the beginning of its period.
      phase_ = 0.0;
      sign_ = 1.0f;
    }
    // A new note takes over from the last one where its wave stands, with no break.
    increment_ = static_cast<double>(hz) / timing_.sampleRate;
  }
  const float gain = approach(gain_, audible ? 1.0f : 0.0f, kFadeStep);
  if (gain != gain_) steps_.step(0.0, sign_ * (gain - gain_));
  gain_ = gain;
  if (gain_ > 0.0f) runEdges();
}

// The square's edges within this sample, each at its exact moment.
void SquareWaveRenderer::runEdges() {
  double at = 0.0;  // how far into the sample
  while (true) {
    const double edge = phase_ < 0.5 ? 0.5 : 1.0;
    const double until = (edge - phase_) / increment_;
    if (at + until >= 1.0) {
      phase_ += (1.0 - at) * increment_;
      return;
    }
    at += until;
    phase_ = edge < 1.0 ? edge : 0.0;
    steps_.step(at, -2.0f * sign_ * gain_);
    sign_ = -sign_;
  }
}

// Nothing sounds, and nothing is still dying away: the filters are brought to rest exactly.
bool SquareWaveRenderer::restIfSilent() {
  if (gain_ != 0.0f || !steps_.settled()) return false;
  if (std::fabs(dcBlocker_.lastOutput()) > kInaudible) return false;
  steps_.settle(0.0f);
  dcBlocker_.settle(0.0f);
  return true;
}

float SquareWaveRenderer::nextVolume() {
  volume_ = approach(volume_, volumeTarget_, kVolumeStep);
  return volume_;
}

}  // namespace piramelo::backends::support
