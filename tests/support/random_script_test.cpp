// SPDX-License-Identifier: MIT
// The soak's input must be the same on every run, readable by the script reader, and unable to
// end the program before its time.
#include "random_script.h"

#include <gtest/gtest.h>

#include <set>

#include "harness/script.h"
#include "machine/keyboard.h"

namespace piramelo::test_support {
namespace {

constexpr machine::Micros kTwoHours = 7'200'000'000;

TEST(RandomScript, TheSameSeedGivesTheSameScriptAndAnotherSeedAnother) {
  EXPECT_EQ(randomScript(kSoakSeed, kTwoHours), randomScript(kSoakSeed, kTwoHours));
  EXPECT_NE(randomScript(kSoakSeed, kTwoHours), randomScript(kSoakSeed + 1, kTwoHours));
  // A shorter run plays the start of a longer one.
  const std::string longer = randomScript(kSoakSeed, kTwoHours);
  // The length only bounds the loop in randomScript and takes no draw, so both runs make the same
  // draws up to the hour.
  const std::string shorter = randomScript(kSoakSeed, kTwoHours / 2);
  EXPECT_EQ(longer.compare(0, shorter.size(), shorter), 0);
}

TEST(RandomScript, EveryLineIsATimedEventThatCannotEndTheProgram) {
  const std::vector<harness::ScriptEvent> events =
      harness::parseScript(randomScript(kSoakSeed, kTwoHours), "soak.script");
  ASSERT_GT(events.size(), 5000u);
  machine::Micros last = 0;
  std::set<harness::InputEvent::Kind> kinds;
  std::set<std::string> keys;
  for (const harness::ScriptEvent& event : events) {
    ASSERT_TRUE(event.timed) << event.line;
    EXPECT_GT(event.at, last) << event.line;
    EXPECT_LE(event.at, kTwoHours) << event.line;
    last = event.at;
    EXPECT_NE(event.action.input.kind, harness::InputEvent::Kind::Quit) << event.line;
    EXPECT_FALSE(event.action.isShot()) << event.line;
    kinds.insert(event.action.input.kind);
    for (const std::string& key : machine::keys::split(event.action.input.keys)) {
      EXPECT_TRUE(key != "Q" && key != "q") << event.line;
      keys.insert(key);
    }
  }
  EXPECT_EQ(kinds.size(), 4u) << "keys, typed text, buttons and sticks";
  for (const char* key :
       {"8", "7", "4", "5", "C", "i", "J", "k", " ", "\x1b", "\r", "\b", "\t", "T", "r", "p"}) {
    EXPECT_EQ(keys.count(key), 1u) << key;
  }
  EXPECT_EQ(keys.count(harness::keyFromName("up")), 1u);
  EXPECT_EQ(keys.count(harness::keyFromName("f10")), 1u);
}

}  // namespace
}  // namespace piramelo::test_support
