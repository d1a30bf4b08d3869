// SPDX-License-Identifier: MIT
#include "backends/support/band_limited_steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "backends/support/dc_blocker.h"

namespace piramelo::backends::support {
namespace {

// Feeds single steps into BandLimitedSteps, and a steady level followed by a tone into DcBlocker,
// and checks the samples that come out. stepAt lays one step on a fresh object and pulls the
// samples one by one, so index kDelay in its result is where the step's own moment comes out.
constexpr int kDelay = BandLimitedSteps::kDelaySamples;

std::vector<float> stepAt(double fraction, float delta, int samples) {
  BandLimitedSteps steps;
  std::vector<float> out;
  steps.step(fraction, delta);
  for (int i = 0; i < samples; ++i)
    out.push_back(steps.next());
  return out;
}

TEST(BandLimitedSteps, AStepRisesToExactlyItsHeightAroundItsMoment) {
  for (double fraction : {0.0, 0.25, 0.5, 0.9}) {
    // Long enough to go past the 2 * kHalfWidth samples a step needs to settle, so out.back() is
    // the final level.
    const std::vector<float> out = stepAt(fraction, 2.0f, 4 * BandLimitedSteps::kHalfWidth);
    // Half way up within a sample of the step's moment, one delay later.
    EXPECT_LT(out[kDelay - 1], 1.0f) << fraction;
    EXPECT_GT(out[kDelay + 1], 1.0f) << fraction;
    EXPECT_LT(std::fabs(out[0]), 0.01f) << fraction;
    EXPECT_FLOAT_EQ(out.back(), 2.0f) << fraction;
  }
}

TEST(BandLimitedSteps, ALaterMomentRisesLater) {
  const std::vector<float> early = stepAt(0.1, 1.0f, 64);
  const std::vector<float> late = stepAt(0.8, 1.0f, 64);
  // Both rise over the same samples, but the step at 0.8 has had less time by each of them.
  EXPECT_GT(early[kDelay], late[kDelay]);
  EXPECT_GT(early[kDelay + 1], late[kDelay + 1]);
}

TEST(BandLimitedSteps, SettlesOnceTheLastStepIsLaidDown) {
  BandLimitedSteps steps;
  EXPECT_TRUE(steps.settled());
  steps.step(0.5, 1.0f);
  int samples = 0;
  while (!steps.settled()) {
    steps.next();
    ++samples;
  }
  EXPECT_EQ(samples, 2 * BandLimitedSteps::kHalfWidth);
  EXPECT_FLOAT_EQ(steps.level(), 1.0f);
}

TEST(DcBlocker, TakesAwayASteadyLevelAndPassesATone) {
  DcBlocker blocker(10.0, 48000);
  float last = 0.0f;
  for (int i = 0; i < 48000; ++i)
    last = blocker.filter(1.0f);
  EXPECT_LT(std::fabs(last), 1e-3f);
  float most = 0.0f;
  for (int i = 0; i < 48000; ++i) {
    const float out = blocker.filter(std::sin(2.0f * 3.14159265f * 440.0f * i / 48000.0f));
    // The filter still carries state from the steady level, so the peak is taken only from the
    // second half of the tone, once that has faded.
    if (i > 24000) most = std::max(most, std::fabs(out));
  }
  EXPECT_NEAR(most, 1.0f, 0.01f);
}

}  // namespace
}  // namespace piramelo::backends::support
