// SPDX-License-Identifier: MIT
#pragma once
// Scripts of random input for soak runs: `at MS ...` lines at random times, made of move keys,
// letters, Esc, Space, Enter, Backspace, Tab, cursor and function keys, typed text, button
// presses and stick readings. The same seed always gives the same script. Nothing in it ends
// the program: no Q, no q and no `quit`, so a run goes on until its time is up.
#include <cstdint>
#include <string>

#include "machine/cost_model.h"

namespace piramelo::test_support {

// The seed of the soak runs, fixed so that every run of the soak plays the same input.
inline constexpr std::uint64_t kSoakSeed = 20251222;

// A script whose events cover the virtual time from 0 to `length`.
std::string randomScript(std::uint64_t seed, machine::Micros length);

}  // namespace piramelo::test_support
