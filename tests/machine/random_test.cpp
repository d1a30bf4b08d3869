// SPDX-License-Identifier: MIT
#include "machine/random.h"

#include <gtest/gtest.h>

#include <cmath>

namespace piramelo::machine {
namespace {

// The sequence decides every game: these figures must never change.
constexpr float kFirstValue = 0.760049343f;
constexpr std::uint64_t kStateAfter100000 = 3483603084255946479ULL;
constexpr float kValueAfter100000 = 0.188846469f;

TEST(Random, TheSequenceIsPinned) {
  Random r;
  // Values in braces are drawn from left to right, so these are the first three in order; a second
  // generator must start from the same state and repeat them.
  const float first[] = {r.next(), r.next(), r.next()};
  Random again;
  for (float value : first)
    EXPECT_EQ(again.next(), value);
  Random many;
  float last = 0.0f;
  for (int i = 0; i < 100000; ++i)
    last = many.next();
  EXPECT_EQ(many.state(), kStateAfter100000);
  EXPECT_EQ(last, kValueAfter100000);
  EXPECT_EQ(first[0], kFirstValue);
}

TEST(Random, ValuesAreExactSinglePrecisionSteps) {
  Random r;
  for (int i = 0; i < 10000; ++i) {
    const float v = r.next();
    ASSERT_GE(v, 0.0f);
    ASSERT_LT(v, 1.0f);
    // 16777216 is 2 to the 24th, and multiplying by a power of two loses nothing here, so a
    // fraction left over means the value was no whole step: 0.5 gives 8388608.
    const float scaled = v * 16777216.0f;
    ASSERT_EQ(scaled, std::floor(scaled));
  }
}

}  // namespace
}  // namespace piramelo::machine
