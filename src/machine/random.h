// SPDX-License-Identifier: MIT
#pragma once
// The game's one pseudo-random generator. It is never reseeded, so every run sees the same
// sequence. A 64-bit linear congruential generator (Knuth's MMIX constants) whose top 24 bits
// make the value: k / 2^24, exact in single precision, in [0, 1).
#include <cstdint>

namespace piramelo::machine {

class Random {
 public:
  static constexpr std::uint64_t kSeed = 0x5049'5241'4D45'4C4FULL;
  static constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
  static constexpr std::uint64_t kIncrement = 1442695040888963407ULL;

  static constexpr std::uint32_t kSteps = 1U << 24;

  // The next value as its step k, below 2^24: the value is valueOf(k), k / 2^24.
  std::uint32_t nextStep() {
    state_ = state_ * kMultiplier + kIncrement;
    return static_cast<std::uint32_t>(state_ >> 40);
  }
  static float valueOf(std::uint32_t step) {
    return static_cast<float>(step) / static_cast<float>(kSteps);
  }
  float next() { return valueOf(nextStep()); }
  std::uint64_t state() const { return state_; }

 private:
  std::uint64_t state_ = kSeed;
};

}  // namespace piramelo::machine
