/*
 * Drives the square wave renderer without an audio device and inspects the samples it writes.
 * follow ties virtual time to a sample position, add queues sounds by virtual start time, and
 * render writes the next stretch of samples and moves the position on. Because that position
 * carries over between calls, a second renderMs continues where the first stopped. Tests therefore
 * compute expected indexes from the latency and the start time, and allow for the short ramp at a
 * tone's edges.
 */
#include "platform/sdl/sound_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::sdl {
namespace {

constexpr int kRate = 48000;
constexpr Micros kLatency = 35'000;
constexpr int kLatencySamples = kLatency * kRate / 1'000'000;  // 1680
constexpr int kSamplesPerMilli = kRate / 1000;

// A renderer anchored at virtual time 0: virtual time t is heard at sample
// kLatencySamples + t * 48 / 1000.
class SoundRendererTest : public testing::Test {
 protected:
  SoundRendererTest() : renderer(AudioTiming{kRate, kLatency, 5'000, 80'000}) {
    renderer.follow(0);
  }

  // The fill value 99 lies far outside the expected levels, so a sample that render failed to
  // write would show up in the peak checks.
  std::vector<float> renderMs(int ms) {
    std::vector<float> out(static_cast<std::size_t>(ms) * kSamplesPerMilli, 99.0f);
    renderer.render(out.data(), static_cast<int>(out.size()));
    return out;
  }

  SquareWaveRenderer renderer;
};

// Looks at the half-open range from..to and stops at the end of the data, so a range that runs
// past it is no error. Negative levels count by their size.
float peak(const std::vector<float>& samples, std::size_t from, std::size_t to) {
  float most = 0.0f;
  for (std::size_t i = from; i < to && i < samples.size(); ++i) {
    most = std::max(most, std::fabs(samples[i]));
  }
  return most;
}

// Pairs with a zero on either side are skipped, so the step from silence into a tone does not
// count as a change.
int signChanges(const std::vector<float>& samples) {
  int changes = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    if ((samples[i] > 0) != (samples[i - 1] > 0) && samples[i] != 0 && samples[i - 1] != 0) {
      ++changes;
    }
  }
  return changes;
}

// Returns the size when there is nothing but silence, an index that no expected start in these
// tests equals.
std::size_t firstSound(const std::vector<float>& samples) {
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (samples[i] != 0.0f) return i;
  }
  return samples.size();
}

TEST_F(SoundRendererTest, NothingQueuedIsSilence) {
  const std::vector<float> out = renderMs(50);
  EXPECT_EQ(peak(out, 0, out.size()), 0.0f);
}

// follow is never called here, so there is no link between virtual time and samples. The tone
// stays silent, yet the 480 samples still count as rendered.
TEST(SoundRenderer, UnanchoredRendersSilenceAndCountsSamples) {
  SquareWaveRenderer renderer;
  renderer.add({0, 440, 1'000'000});
  std::vector<float> out(480, 1.0f);
  renderer.render(out.data(), 480);
  EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0.0f);
  EXPECT_EQ(renderer.renderedSamples(), 480);
}

TEST_F(SoundRendererTest, ToneStartsOneLatencyLaterAtItsPitchAndLevel) {
  renderer.add({10'000, 1000, 100'000});
  const std::vector<float> out = renderMs(200);
  // 1680 + 480 = 2160: the latency plus the tone's start at 10 ms.
  const std::size_t start = kLatencySamples + 10 * kSamplesPerMilli;
  EXPECT_EQ(firstSound(out), start);
  EXPECT_FLOAT_EQ(peak(out, start + kEdgeRampSamples, start + 100 * kSamplesPerMilli),
                  kSpeakerAmplitude);
  // 100 ms of 1000 Hz: 100 periods, two level changes each.
  const std::vector<float> tone(out.begin() + start, out.begin() + start + 100 * kSamplesPerMilli);
  // 200 half periods have 199 boundaries between them; one more or less is allowed for rounding at
  // the ends.
  EXPECT_NEAR(signChanges(tone), 199, 1);
  // After the tone and its fade, silence again.
  EXPECT_EQ(peak(out, start + 100 * kSamplesPerMilli + kEdgeRampSamples, out.size()), 0.0f);
}

TEST_F(SoundRendererTest, ToneFadesInWithoutAClick) {
  renderer.add({0, 500, 50'000});
  const std::vector<float> out = renderMs(60);
  EXPECT_LT(std::fabs(out[kLatencySamples]), kSpeakerAmplitude / 4);
  // Sizes are compared rather than signed values, so that a change of sign within the ramp does
  // not matter.
  for (int i = 1; i < kEdgeRampSamples; ++i) {
    EXPECT_LE(std::fabs(out[kLatencySamples + i - 1]), std::fabs(out[kLatencySamples + i]));
  }
}

// A frequency of 0 is a rest, and 30 kHz lies above 24 kHz, half the sample rate, the highest
// pitch this output can represent.
TEST_F(SoundRendererTest, RestAndToneTooHighForTheOutputAreSilent) {
  renderer.add({0, 0, 50'000});
  renderer.add({50'000, 30'000, 50'000});
  const std::vector<float> out = renderMs(150);
  EXPECT_EQ(peak(out, 0, out.size()), 0.0f);
}

TEST_F(SoundRendererTest, StopCutsTheToneAndDropsWhatWasQueuedAfterIt) {
  renderer.add({0, 800, 100'000});
  renderer.add({100'000, 600, 100'000});
  // A frequency of -1 is a stop. It shortens the tone that is sounding at 40 ms and drops the one
  // due at 100 ms, which leaves one pending sound: the stop itself is not counted.
  renderer.add({40'000, -1, 0});
  EXPECT_EQ(renderer.pendingSounds(), 1u);
  const std::vector<float> out = renderMs(300);
  const std::size_t cut = kLatencySamples + 40 * kSamplesPerMilli;
  EXPECT_FLOAT_EQ(peak(out, cut - 100, cut), kSpeakerAmplitude);
  EXPECT_EQ(peak(out, cut + kEdgeRampSamples, out.size()), 0.0f);
}

TEST_F(SoundRendererTest, SoundsQueuedAfterAStopStillPlay) {
  renderer.add({0, 800, 100'000});
  renderer.add({20'000, -1, 0});
  // Starts at the very time of the stop, so it depends on the order of the calls: sounds added
  // before the stop are dropped, those added after it are kept.
  renderer.add({20'000, 400, 30'000});
  const std::vector<float> out = renderMs(100);
  const std::size_t next = kLatencySamples + 20 * kSamplesPerMilli;
  EXPECT_FLOAT_EQ(peak(out, next + kEdgeRampSamples, next + 30 * kSamplesPerMilli),
                  kSpeakerAmplitude);
  EXPECT_EQ(peak(out, next + 30 * kSamplesPerMilli + kEdgeRampSamples, out.size()), 0.0f);
}

TEST_F(SoundRendererTest, FinishedSoundsAreLetGo) {
  for (int i = 0; i < 10; ++i)
    renderer.add({i * 10'000, 300, 10'000});
  EXPECT_EQ(renderer.pendingSounds(), 10u);
  // The ten tones end at 100 ms, heard at 135 ms because of the latency, so 200 ms covers them and
  // the last fade.
  renderMs(200);
  EXPECT_EQ(renderer.pendingSounds(), 0u);
}

// At 20 ms the lead is 2640 - 960 = 1680 samples, or 35 ms; at 30 ms it is 3120 - 960 = 2160
// samples, or 45 ms. Neither moves the anchor, because each move would shift sounds already
// queued.
TEST_F(SoundRendererTest, SmallDriftKeepsTheAnchor) {
  renderMs(20);
  const std::int64_t before = renderer.sampleOf(20'000);
  renderer.follow(20'000);  // lead shrank to exactly the latency: nothing to do
  renderer.follow(30'000);  // the game ran 10 ms ahead of the audio: still within the band
  EXPECT_EQ(renderer.sampleOf(20'000), before);
}

// 24000 samples are rendered while time 0 still maps to sample 1680, so the sound would be due in
// the past. The new anchor puts time 0 one latency ahead of the samples rendered so far.
TEST_F(SoundRendererTest, AudioThatRanAheadOfAHeldUpGameIsAnchoredAgain) {
  renderMs(500);  // the game stood still at virtual time 0 for half a second
  renderer.follow(0);
  EXPECT_EQ(renderer.sampleOf(0), renderer.renderedSamples() + kLatencySamples);
  renderer.add({0, 1000, 10'000});
  const std::vector<float> out = renderMs(100);
  EXPECT_EQ(firstSound(out), static_cast<std::size_t>(kLatencySamples));
}

// Time 200 ms maps to sample 1680 + 9600 = 11280 with nothing rendered, a lead of 235 ms, which is
// too long a delay to keep.
TEST_F(SoundRendererTest, GameFarAheadOfTheAudioIsAnchoredAgain) {
  renderer.follow(200'000);
  EXPECT_EQ(renderer.sampleOf(200'000), renderer.renderedSamples() + kLatencySamples);
}

}  // namespace
}  // namespace platform::sdl
