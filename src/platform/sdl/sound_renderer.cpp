/*
 * Keeps tones as segments sorted by start and, for each output sample, turns the sample number
 * back into virtual time, looks up the tone there and advances a single oscillator. Adding and
 * cutting edit the queue, while follow moves the anchor that both time conversions share. Until
 * follow has run once, render gives out silence but still counts its samples.
 */
#include "platform/sdl/sound_renderer.h"

#include <algorithm>

namespace platform::sdl {

namespace {
constexpr Micros kMicrosPerSecond = 1'000'000;
}

SquareWaveRenderer::SquareWaveRenderer(AudioTiming timing) : timing_(timing) {}

void SquareWaveRenderer::add(const Sound& sound) {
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
  // Segments are sorted by start, so those not yet begun at the cut are all at the back; earlier
  // ones are only shortened.
  while (!segments_.empty() && segments_.back().start >= time)
    segments_.pop_back();
  for (Segment& segment : segments_)
    segment.end = std::min(segment.end, time);
}

void SquareWaveRenderer::follow(Micros now) {
  // With the default timing the band is 240 to 3840 samples, and a lead outside it places `now`
  // 1680 samples after those already rendered.
  const std::int64_t lead = anchored_ ? sampleOf(now) - rendered_ : 0;
  const std::int64_t earliest = timing_.earliest * timing_.sampleRate / kMicrosPerSecond;
  const std::int64_t latest = timing_.latest * timing_.sampleRate / kMicrosPerSecond;
  if (anchored_ && lead >= earliest && lead <= latest) return;
  anchored_ = true;
  anchorTime_ = now;
  anchorSample_ = rendered_ + timing_.latency * timing_.sampleRate / kMicrosPerSecond;
}

std::int64_t SquareWaveRenderer::sampleOf(Micros time) const {
  return anchorSample_ + (time - anchorTime_) * timing_.sampleRate / kMicrosPerSecond;
}

Micros SquareWaveRenderer::timeOf(std::int64_t sample) const {
  return anchorTime_ + (sample - anchorSample_) * kMicrosPerSecond / timing_.sampleRate;
}

void SquareWaveRenderer::render(float* out, int count) {
  for (int i = 0; i < count; ++i) {
    const int hz = anchored_ ? toneAt(timeOf(rendered_ + i)) : 0;
    out[i] = nextSample(hz);
  }
  rendered_ += count;
}

int SquareWaveRenderer::toneAt(Micros time) {
  // Ended segments are gone for good, so a later query for an earlier time cannot find them. Where
  // two overlap, the front one sounds until its end.
  while (!segments_.empty() && segments_.front().end <= time)
    segments_.pop_front();
  if (segments_.empty() || segments_.front().start > time) return 0;
  return segments_.front().hz;
}

float SquareWaveRenderer::nextSample(int hz) {
  // Tones the output cannot carry would only alias into a false pitch.
  const bool audible = hz > 0 && 2 * hz < timing_.sampleRate;
  constexpr float kStep = 1.0f / kEdgeRampSamples;
  if (audible) {
    lastHz_ = hz;
    gain_ = std::min(1.0f, gain_ + kStep);
  } else {
    // The fade-out keeps running at lastHz_, since hz may already be 0 here; from full gain it
    // takes 32 samples.
    gain_ = std::max(0.0f, gain_ - kStep);
  }
  if (gain_ == 0.0f) {
    phase_ = 0.0;  // the next tone starts at the beginning of its period
    return 0.0f;
  }
  const float level = phase_ < 0.5 ? 1.0f : -1.0f;
  phase_ += static_cast<double>(lastHz_) / timing_.sampleRate;
  phase_ -= static_cast<int>(phase_);
  return kSpeakerAmplitude * gain_ * level;
}

}  // namespace platform::sdl
