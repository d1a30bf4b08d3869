// SPDX-License-Identifier: MIT
#include "backends/support/input_feed.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "files/text_out.h"
#include "harness/harness.h"
#include "harness/script.h"

namespace piramelo::backends::support {

using harness::parseScript;
using machine::kStickCentre;
using machine::Machine;
namespace {

// Sends keys, stick positions and buttons through an InputFeed and checks both ends: what the
// machine then reads, and what text the recorder wrote. That text is parsed as a script and played
// into a second machine, to show that the recording brings the same input back. The members must
// stay in the order machine, text, recorder, feed, because each is built from those before it.
class InputFeedTest : public testing::Test {
 protected:
  InputFeedTest() : machine(config()) {}

  static machine::MachineConfig config() {
    machine::MachineConfig c;
    c.keyboardCapacity = 2;  // small, to see what a full buffer does
    return c;
  }

  // A fresh machine that is handed the recording as a script, run to `until`.
  struct Replay {
    // Must come before the harness, which is built on it.
    Machine machine{config()};
    harness::Harness harness{machine};
  };
  // The harness is built on the machine beside it, so the pair lives on the heap and stays at one
  // address when it is handed back.
  std::unique_ptr<Replay> replay(machine::Micros until) {
    auto run = std::make_unique<Replay>();
    run->harness.setScript(harness::ScriptPlayer(parseScript(text.text(), "rec")));
    run->machine.wait(until);
    return run;
  }

  Machine machine;
  files::TextCollector text;
  harness::Recorder recorder{&text};
  InputFeed feed{machine, &recorder};
};

TEST_F(InputFeedTest, AKeyGoesInAndIsRecordedAtTheMomentItArrived) {
  // 1,500 microseconds, which the recording writes as 1.5 milliseconds.
  machine.wait(1'500);
  EXPECT_FALSE(feed.gaveInput());
  EXPECT_TRUE(feed.key("8"));
  EXPECT_TRUE(feed.gaveInput());
  EXPECT_EQ(machine.keyboard().poll(), "8");
  EXPECT_NE(text.text().find("at 1.5 key 8\n"), std::string::npos) << text.text();
}

TEST_F(InputFeedTest, AKeyLostToAFullBufferIsNotRecorded) {
  EXPECT_TRUE(feed.key("a"));
  EXPECT_TRUE(feed.key("b"));
  // The buffer holds two keys, so the third is refused, and recording it would give a replay a key
  // the game did not get.
  EXPECT_FALSE(feed.key("c"));
  EXPECT_EQ(text.text().find("key c"), std::string::npos) << text.text();
  EXPECT_EQ(parseScript(text.text(), "rec").size(), 2u);
}

TEST_F(InputFeedTest, NoKeyIsNoInput) {
  EXPECT_FALSE(feed.key(""));
  EXPECT_FALSE(feed.gaveInput());
  EXPECT_TRUE(parseScript(text.text(), "rec").empty());
}

TEST_F(InputFeedTest, ARemovedDeviceReadsReleasedAndCentredAndSoDoesItsReplay) {
  machine.enableTriggers();
  // Device 1 is read back as sticks 2 and 3, and its button as trigger 3.
  feed.stick(1, 10, 250);
  feed.button(1, true);
  machine.wait(2'000);
  feed.release(1);
  EXPECT_FALSE(machine.joysticks().readTrigger(3));
  // The result is dropped on purpose: as with STICK(0) in old PC BASIC, this read takes the sample
  // that the other axes then return.
  machine.joysticks().readStick(0);
  EXPECT_EQ(machine.joysticks().readStick(2), kStickCentre);
  EXPECT_EQ(machine.joysticks().readStick(3), kStickCentre);

  // Stops at 1 ms, before the release recorded at 2 ms, so the stick is still pushed and the
  // button down.
  const std::unique_ptr<Replay> replayed = replay(1'000);
  Machine& other = replayed->machine;
  other.joysticks().readStick(0);
  EXPECT_EQ(other.joysticks().readStick(2), 10);
  EXPECT_TRUE(other.joysticks().readTrigger(3));
  other.wait(2'000);
  other.joysticks().readStick(0);
  EXPECT_EQ(other.joysticks().readStick(2), kStickCentre);
  EXPECT_EQ(other.joysticks().readStick(3), kStickCentre);
  EXPECT_FALSE(other.joysticks().readTrigger(3));
}

TEST(InputFeed, WithoutARecorderTheInputStillGoesIn) {
  Machine machine;
  InputFeed feed(machine, nullptr);
  EXPECT_TRUE(feed.key(" "));
  feed.stick(0, 0, 0);
  machine.joysticks().readStick(0);
  EXPECT_EQ(machine.joysticks().readStick(1), 0);
  EXPECT_EQ(machine.keyboard().poll(), " ");
}

}  // namespace
}  // namespace piramelo::backends::support
