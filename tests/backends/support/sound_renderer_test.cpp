// SPDX-License-Identifier: MIT
#include "backends/support/sound_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace piramelo::backends::support {
namespace {

constexpr int kRate = 48000;
constexpr machine::Micros kLatency = 35'000;
constexpr int kLatencySamples = kLatency * kRate / 1'000'000;  // 1680
constexpr int kSamplesPerMilli = kRate / 1000;
constexpr int kDelay = BandLimitedSteps::kDelaySamples;
constexpr float kA = kSpeakerAmplitude;

using Samples = std::vector<float>;

// Where virtual time `ms` comes out of the renderer: one latency later, plus the time the
// band-limited edges need.
std::size_t heardAt(double ms) {
  return static_cast<std::size_t>(kLatencySamples + ms * kSamplesPerMilli + kDelay);
}

float peak(const Samples& samples, std::size_t from, std::size_t to) {
  float most = 0.0f;
  for (std::size_t i = from; i < to && i < samples.size(); ++i)
    most = std::max(most, std::fabs(samples[i]));
  return most;
}

float largestJump(const Samples& samples, std::size_t from, std::size_t to) {
  float most = 0.0f;
  for (std::size_t i = std::max<std::size_t>(from, 1); i < to && i < samples.size(); ++i)
    most = std::max(most, std::fabs(samples[i] - samples[i - 1]));
  return most;
}

// Positions (in samples, between samples) where the wave crosses zero.
std::vector<double> zeroCrossings(const Samples& samples, std::size_t from, std::size_t to) {
  std::vector<double> at;
  for (std::size_t i = from + 1; i < to && i < samples.size(); ++i) {
    const float a = samples[i - 1];
    const float b = samples[i];
    if ((a < 0) != (b < 0)) at.push_back(static_cast<double>(i - 1) + a / (a - b));
  }
  return at;
}

// Power at `hz` in a Hann-windowed stretch of the samples (Goertzel).
double powerAt(const Samples& samples, std::size_t from, std::size_t count, double hz) {
  const double w = 2.0 * 3.14159265358979323846 * hz / kRate;
  double s1 = 0.0;
  double s2 = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const double hann = 0.5 - 0.5 * std::cos(2.0 * 3.14159265358979323846 * i / (count - 1));
    const double s = hann * samples[from + i] + 2.0 * std::cos(w) * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  return s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2;
}

double decibels(double ratio) {
  return 10.0 * std::log10(ratio);
}

// A renderer anchored at virtual time 0: virtual time t is played at sample
// kLatencySamples + t * 48 / 1000.
class SoundRendererTest : public testing::Test {
 protected:
  SoundRendererTest() : renderer(AudioTiming{kRate, kLatency, 5'000, 80'000}) {
    renderer.follow(0);
  }

  Samples renderMs(int ms) {
    Samples out(static_cast<std::size_t>(ms) * kSamplesPerMilli, 99.0f);
    renderer.render(out.data(), static_cast<int>(out.size()));
    return out;
  }

  SquareWaveRenderer renderer;
};

TEST_F(SoundRendererTest, NothingQueuedIsSilence) {
  const Samples out = renderMs(50);
  EXPECT_EQ(peak(out, 0, out.size()), 0.0f);
}

TEST(SoundRenderer, UnanchoredRendersSilenceAndCountsSamples) {
  SquareWaveRenderer renderer;
  renderer.add({0, 440, 1'000'000});
  Samples out(480, 1.0f);
  renderer.render(out.data(), 480);
  EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0.0f);
  EXPECT_EQ(renderer.renderedSamples(), 480);
}

TEST_F(SoundRendererTest, ToneIsHeardOneLatencyLaterAtItsPitchAndLevel) {
  renderer.add({10'000, 1000, 100'000});
  const Samples out = renderMs(200);
  const std::size_t start = heardAt(10);
  const std::size_t end = heardAt(110);
  // Nothing at all before the tone's first edge begins to rise.
  EXPECT_EQ(peak(out, 0, start - kDelay), 0.0f);
  const std::size_t steady = start + kEdgeRampSamples + kDelay;
  EXPECT_GT(peak(out, steady, end - kDelay), 0.95f * kA);
  EXPECT_LT(peak(out, steady, end - kDelay), 1.15f * kA);  // the edges' overshoot only
  // 90 ms of 1000 Hz: 90 periods, two crossings each.
  EXPECT_NEAR(zeroCrossings(out, steady, steady + 90 * kSamplesPerMilli).size(), 180u, 2u);
  // After the tone and its fade, silence again.
  EXPECT_LT(peak(out, end + kEdgeRampSamples + 2 * kDelay, out.size()), 0.01f * kA);
}

// At half speed a 100 ms note of the virtual clock sounds for 200 ms, at the same pitch.
TEST(SoundRendererSpeed, AtHalfSpeedANoteLastsTwiceAsLongAtItsPitch) {
  SquareWaveRenderer renderer(AudioTiming{kRate, kLatency, 5'000, 80'000, 50});
  renderer.follow(0);
  renderer.add({0, 1000, 100'000});
  Samples out(400 * kSamplesPerMilli, 99.0f);
  renderer.render(out.data(), static_cast<int>(out.size()));
  const std::size_t steady = kLatencySamples + kEdgeRampSamples + 2 * kDelay;
  // 190 ms of 1000 Hz: 190 periods, two crossings each; then silence.
  EXPECT_NEAR(zeroCrossings(out, steady, steady + 190 * kSamplesPerMilli).size(), 380u, 2u);
  const std::size_t end = kLatencySamples + 200 * kSamplesPerMilli + kDelay;
  EXPECT_LT(peak(out, end + kEdgeRampSamples + 2 * kDelay, out.size()), 0.01f * kA);
}

// The edges of a square drawn sample by sample fold back as false tones; a 7040 Hz note has
// its 5th, 7th, 9th and 11th harmonics past half the rate, and they would land at 12800,
// 1280, 15360 and 18560 Hz, about 14 to 21 dB under the note.
TEST_F(SoundRendererTest, HighNotesBringNoAliasedTones) {
  renderer.add({0, 7040, 600'000});
  const Samples out = renderMs(700);
  const std::size_t from = heardAt(50);
  const std::size_t count = 400 * kSamplesPerMilli;
  const double note = powerAt(out, from, count, 7040);
  for (double alias : {12800.0, 1280.0, 15360.0, 18560.0}) {
    EXPECT_LT(decibels(powerAt(out, from, count, alias) / note), -60.0) << alias << " Hz";
  }
  // The third harmonic is real and below half the rate: it stays.
  EXPECT_GT(decibels(powerAt(out, from, count, 21120) / note), -20.0);
}

TEST_F(SoundRendererTest, ToneFadesInWithoutAClick) {
  renderer.add({0, 500, 50'000});
  const Samples out = renderMs(60);
  const std::size_t start = heardAt(0);
  // A hard start would leap by the whole level within a sample or two.
  EXPECT_LT(largestJump(out, start - kDelay, start + kEdgeRampSamples / 2), 0.1f * kA);
  EXPECT_GT(peak(out, start + kEdgeRampSamples, start + 2 * kEdgeRampSamples), 0.9f * kA);
}

TEST_F(SoundRendererTest, ToneEndingMidWaveFadesOutOverAMillisecond) {
  renderer.add({0, 500, 20'300});  // stops a little way into a half period
  const Samples out = renderMs(60);
  const std::size_t end = heardAt(20.3);
  EXPECT_GT(peak(out, end, end + kEdgeRampSamples / 4), 0.5f * kA);
  EXPECT_LT(peak(out, end + kEdgeRampSamples + kDelay + 1, out.size()), 0.02f * kA);
}

// 440 Hz handing over to 660 Hz just after a falling edge: starting the new note at the top
// of its wave would leave a sliver of a pulse.
TEST_F(SoundRendererTest, NoteChangeKeepsTheWaveWhole) {
  renderer.add({0, 440, 101'250});
  renderer.add({101'250, 660, 100'000});
  const Samples out = renderMs(250);
  const std::vector<double> crossings = zeroCrossings(out, heardAt(90), heardAt(110));
  ASSERT_GT(crossings.size(), 10u);
  const double shortestHalfPeriod = kRate / 660.0 / 2.0;
  for (std::size_t i = 1; i < crossings.size(); ++i) {
    EXPECT_GT(crossings[i] - crossings[i - 1], 0.9 * shortestHalfPeriod) << crossings[i];
  }
  EXPECT_GT(peak(out, heardAt(101.25), heardAt(102)), 0.9f * kA);  // no fade in between
}

TEST_F(SoundRendererTest, RestAndToneTooHighForTheOutputAreSilent) {
  renderer.add({0, 0, 50'000});
  renderer.add({50'000, 30'000, 50'000});
  const Samples out = renderMs(150);
  EXPECT_EQ(peak(out, 0, out.size()), 0.0f);
}

TEST_F(SoundRendererTest, ShortNoteLeavesNoOffsetBehind) {
  // 5 ms of a 37 Hz tone is its high half only: a pulse, all offset.
  renderer.add({0, 37, 5'000});
  const Samples out = renderMs(500);
  EXPECT_GT(peak(out, heardAt(0), heardAt(5)), 0.5f * kA);
  EXPECT_LT(peak(out, heardAt(300), out.size()), 0.01f * kA);
  EXPECT_EQ(out.back(), 0.0f);  // and at rest it is exactly silent again
}

TEST_F(SoundRendererTest, StopCutsTheToneAndDropsWhatWasQueuedAfterIt) {
  renderer.add({0, 800, 100'000});
  renderer.add({100'000, 600, 100'000});
  renderer.add({40'000, -1, 0});
  EXPECT_EQ(renderer.pendingSounds(), 1u);
  const Samples out = renderMs(300);
  const std::size_t cut = heardAt(40);
  EXPECT_GT(peak(out, cut - 100, cut), 0.95f * kA);
  EXPECT_LT(peak(out, cut + kEdgeRampSamples + kDelay + 1, out.size()), 0.02f * kA);
}

TEST_F(SoundRendererTest, SoundsQueuedAfterAStopStillPlay) {
  renderer.add({0, 800, 100'000});
  renderer.add({20'000, -1, 0});
  renderer.add({20'000, 400, 30'000});
  const Samples out = renderMs(100);
  EXPECT_GT(peak(out, heardAt(25), heardAt(50)), 0.95f * kA);
  EXPECT_LT(peak(out, heardAt(50) + kEdgeRampSamples + kDelay + 1, out.size()), 0.02f * kA);
}

TEST_F(SoundRendererTest, FinishedSoundsAreLetGo) {
  for (int i = 0; i < 10; ++i)
    renderer.add({i * 10'000, 300, 10'000});
  EXPECT_EQ(renderer.pendingSounds(), 10u);
  renderMs(200);
  EXPECT_EQ(renderer.pendingSounds(), 0u);
}

TEST_F(SoundRendererTest, VolumeScalesTheLevel) {
  renderer.setVolume(0.5f);
  renderer.add({0, 1000, 100'000});
  const Samples out = renderMs(100);
  const float level = peak(out, heardAt(20), heardAt(60));
  EXPECT_GT(level, 0.45f * kA);
  EXPECT_LT(level, 0.6f * kA);
}

TEST_F(SoundRendererTest, MutingGlidesDownInsteadOfCutting) {
  renderer.add({0, 200, 1'000'000});
  renderMs(100);
  renderer.setVolume(0.0f);
  const Samples out = renderMs(30);
  EXPECT_GT(peak(out, 0, kSamplesPerMilli), 0.8f * kA);
  EXPECT_EQ(peak(out, kVolumeGlideSamples, out.size()), 0.0f);
}

TEST_F(SoundRendererTest, SmallDriftKeepsTheAnchor) {
  renderMs(20);
  const std::int64_t before = renderer.sampleOf(20'000);
  renderer.follow(20'000);  // lead shrank to exactly the latency: nothing to do
  renderer.follow(30'000);  // the game ran 10 ms ahead of the audio: still within the band
  EXPECT_EQ(renderer.sampleOf(20'000), before);
}

TEST_F(SoundRendererTest, AudioThatRanAheadOfAHeldUpGameIsAnchoredAgain) {
  renderMs(500);  // the game stood still at virtual time 0 for half a second
  renderer.follow(0);
  EXPECT_EQ(renderer.sampleOf(0), renderer.renderedSamples() + kLatencySamples);
  renderer.add({0, 1000, 10'000});
  const Samples out = renderMs(100);
  EXPECT_EQ(peak(out, 0, kLatencySamples), 0.0f);
  EXPECT_GT(peak(out, kLatencySamples + kDelay, kLatencySamples + 10 * kSamplesPerMilli),
            0.9f * kA);
}

TEST_F(SoundRendererTest, GameFarAheadOfTheAudioIsAnchoredAgain) {
  renderer.follow(200'000);
  EXPECT_EQ(renderer.sampleOf(200'000), renderer.renderedSamples() + kLatencySamples);
}

}  // namespace
}  // namespace piramelo::backends::support
