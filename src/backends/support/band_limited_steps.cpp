// SPDX-License-Identifier: MIT
#include "backends/support/band_limited_steps.h"

#include <cmath>

namespace piramelo::backends::support {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Where the edge's spectrum is cut, as a share of the sample rate: the window's transition
// band then ends right at half the rate, so nothing above it survives to fold back, and
// everything up to about 0.41 of the rate (20 kHz at 48 kHz) passes.
constexpr double kCutoff = 0.457;

// The band-limited impulse at `t` samples from its centre: a sinc under a Blackman window.
double impulse(double t, int halfWidth) {
  if (std::fabs(t) >= halfWidth) return 0.0;
  const double x = 2.0 * kCutoff * t;
  const double sinc = x == 0.0 ? 1.0 : std::sin(kPi * x) / (kPi * x);
  const double w = t / halfWidth;
  const double window = 0.42 + 0.5 * std::cos(kPi * w) + 0.08 * std::cos(2.0 * kPi * w);
  return 2.0 * kCutoff * sinc * window;
}

}  // namespace

BandLimitedSteps::BandLimitedSteps() : kernels_(static_cast<std::size_t>(kPhases + 1) * kTaps) {
  for (int phase = 0; phase <= kPhases; ++phase) {
    const double fraction = static_cast<double>(phase) / kPhases;
    double row[kTaps];
    double sum = 0.0;
    for (int k = 0; k < kTaps; ++k) {
      row[k] = impulse(k - (kHalfWidth - 1) - fraction, kHalfWidth);
      sum += row[k];
    }
    // Each row adds up to exactly one, so a step of d raises the level by exactly d.
    for (int k = 0; k < kTaps; ++k)
      kernels_[static_cast<std::size_t>(phase) * kTaps + k] = static_cast<float>(row[k] / sum);
  }
}

void BandLimitedSteps::step(double fraction, float delta) {
  const double where = fraction * kPhases;
  const int phase = static_cast<int>(where);
  const float blend = static_cast<float>(where - phase);
  const float* before = kernel(phase);
  const float* after = kernel(phase + 1);
  const std::int64_t first = sample_ - (kHalfWidth - 1);
  for (int k = 0; k < kTaps; ++k) {
    const float tap = before[k] + blend * (after[k] - before[k]);
    pending_[static_cast<std::size_t>(first + k) & kRingMask] += delta * tap;
  }
  busyUntil_ = sample_ + kTaps;
}

float BandLimitedSteps::next() {
  float& oldest = pending_[static_cast<std::size_t>(sample_ - (kHalfWidth - 1)) & kRingMask];
  level_ += oldest;
  oldest = 0.0f;
  ++sample_;
  return static_cast<float>(level_);
}

}  // namespace piramelo::backends::support
