// SPDX-License-Identifier: MIT
#include "random_script.h"

#include <array>
#include <string_view>

namespace piramelo::test_support {

namespace {

// SplitMix64: small, and the same numbers on every compiler and standard library, which the
// distributions of <random> do not promise.
class SoakRandom {
 public:
  explicit SoakRandom(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 .. n - 1
  std::uint64_t below(std::uint64_t n) { return next() % n; }
  long long between(long long low, long long high) {
    return low + static_cast<long long>(below(static_cast<std::uint64_t>(high - low + 1)));
  }
  char pick(std::string_view from) { return from[below(from.size())]; }

 private:
  std::uint64_t state_;
};

// Every printable character but the blank and the menu's quit letter.
const std::string kKeyCharacters = [] {
  std::string all;
  for (char c = '!'; c <= '~'; ++c) {
    if (c != 'Q' && c != 'q') all += c;
  }
  return all;
}();
const std::string kLetters = "abcdefghijklmnoprstuvwxyzABCDEFGHIJKLMNOPRSTUVWXYZ";
constexpr std::string_view kMoveKeys = "8745";
constexpr std::array<std::string_view, 4> kCursorKeys = {"up", "down", "left", "right"};
// The menu's option letters, given a share of their own so that every screen is opened often.
constexpr std::string_view kOptionLetters = "CcIiJjKk";

std::string typedText(SoakRandom& random) {
  std::string text;
  const long long length = random.between(1, 40);
  for (long long i = 0; i < length; ++i)
    text += random.below(6) == 0 ? ' ' : random.pick(kKeyCharacters);
  return text;
}

// One action, chosen by weight among the kinds of input a player can give.
std::string randomAction(SoakRandom& random) {
  const std::uint64_t roll = random.below(100);
  if (roll < 28) return std::string("key ") + random.pick(kMoveKeys);
  if (roll < 40) return std::string("key ") + random.pick(kLetters);
  if (roll < 48) return std::string("key ") + random.pick(kOptionLetters);
  if (roll < 56) return "key space";
  if (roll < 61) return "key esc";
  if (roll < 66) return "key enter";
  if (roll < 70) return "key backspace";
  if (roll < 72) return "key tab";
  if (roll < 76) return "key " + std::string(kCursorKeys[random.below(kCursorKeys.size())]);
  if (roll < 79) return "key f" + std::to_string(random.between(1, 10));
  if (roll < 83) return std::string("key ") + random.pick(kKeyCharacters);
  if (roll < 86) return "type " + typedText(random);
  const std::string joystick = random.below(2) == 0 ? "A" : "B";
  if (roll < 93) return "button " + joystick + (random.below(2) == 0 ? " down" : " up");
  return "stick " + joystick + " " + std::to_string(random.below(256)) + " " +
         std::to_string(random.below(256));
}

// Mostly quick input, now and then a quiet stretch in which the menu starts a demonstration
// game and its pauses go on by themselves.
machine::Micros randomGap(SoakRandom& random) {
  if (random.below(100) < 3) return random.between(2'000'000, 40'000'000);
  return random.between(10'000, 500'000);
}

std::string millis(machine::Micros at) {
  std::string text = std::to_string(at / 1000);
  const machine::Micros fraction = at % 1000;
  if (fraction == 0) return text;
  std::string decimals = std::to_string(fraction);
  return text + "." + std::string(3 - decimals.size(), '0') + decimals;
}

}  // namespace

std::string randomScript(std::uint64_t seed, machine::Micros length) {
  SoakRandom random(seed);
  std::string script = "# Random input, seed " + std::to_string(seed) + "\n";
  for (machine::Micros at = randomGap(random); at <= length; at += randomGap(random)) {
    script += "at " + millis(at) + " " + randomAction(random) + "\n";
  }
  return script;
}

}  // namespace piramelo::test_support
