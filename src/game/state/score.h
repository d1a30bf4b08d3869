// SPDX-License-Identifier: MIT
#pragma once
// Scores are 16-bit numbers on the old machine. Rather than wrap to a negative score, a score
// or a bonus that would pass the largest one stays there.
#include <algorithm>

namespace piramelo::game::state {

inline constexpr int kHighestScore = 32767;

inline int addPoints(int score, long long points) {
  const long long sum = static_cast<long long>(score) + points;
  return static_cast<int>(std::clamp<long long>(sum, -32768, kHighestScore));
}

}  // namespace piramelo::game::state
