// SPDX-License-Identifier: MIT
#pragma once
// A signal made of steps, drawn without aliasing. A square wave drawn sample by sample jumps
// between two samples wherever its edge really falls, and the error folds back as false tones
// that whistle under high notes. Here every step is laid down as a smooth band-limited edge (a
// windowed sinc, integrated) placed at its exact moment between samples, so the signal holds
// nothing above what the output rate can carry.
//
// The edge reaches both before and after its moment, so each sample is final only once no
// later step can touch it: the output runs kDelaySamples behind the steps.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace piramelo::backends::support {

class BandLimitedSteps {
 public:
  static constexpr int kHalfWidth = 32;  // samples an edge reaches on each side
  static constexpr int kDelaySamples = kHalfWidth - 1;

  BandLimitedSteps();

  // A step of `delta` at `fraction` (0 <= fraction < 1) of the way through the current sample.
  void step(double fraction, float delta);
  // Ends the current sample and gives the oldest one no later step can change.
  float next();
  // No step is still being laid down: every sample from here on is the same.
  bool settled() const { return sample_ >= busyUntil_; }
  // Once settled: starts again from this level, dropping what rounding has gathered.
  void settle(float level) { level_ = level; }
  float level() const { return static_cast<float>(level_); }

 private:
  static constexpr int kTaps = 2 * kHalfWidth;
  static constexpr int kPhases = 64;  // positions between samples, interpolated between
  static constexpr std::size_t kRingSize = 128;
  static constexpr std::size_t kRingMask = kRingSize - 1;

  const float* kernel(int phase) const {
    return &kernels_[static_cast<std::size_t>(phase) * kTaps];
  }

  std::vector<float> kernels_;              // (kPhases + 1) rows of kTaps, each row summing to 1
  std::array<float, kRingSize> pending_{};  // what the steps add to each sample to come
  std::int64_t sample_ = 0;                 // the sample being made
  std::int64_t busyUntil_ = 0;
  double level_ = 0.0;  // the sum of everything up to the last sample given out
};

}  // namespace piramelo::backends::support
