// SPDX-License-Identifier: MIT
#include "machine/machine.h"

#include <gtest/gtest.h>

#include "machine/errors.h"
#include "support/screen_text.h"

namespace piramelo::machine {
namespace {

TEST(MachineClock, PollsOfTheTitleAndTheMenuTakeAboutTenSeconds) {
  Machine m;
  // 20000 rounds in ten seconds make about 500 microseconds a round. The title's loop polls the
  // key alone and must still last as long, within the same tenth.
  for (int i = 0; i < 20000; ++i) {
    m.pollKey();
    m.readTrigger(1);
    m.readTrigger(3);
  }
  EXPECT_NEAR(static_cast<double>(m.now()), 10e6, 1e6);
  Machine title;
  for (int i = 0; i < 20000; ++i)
    title.pollKey();
  EXPECT_NEAR(static_cast<double>(title.now()), 10e6, 1e6);
}

TEST(MachineClock, AHopFrameOutlastsADisplayRefresh) {
  Machine m;
  const SpriteImage image = m.captureSprite(0, 0, 30, 31);
  m.stampSprite(100, 100, image);
  // Taken after the first stamp, so the span measured is the wait and the second stamp: the time
  // the first image stays up. 16667 microseconds is one refresh at 60 Hz.
  const Micros shown = m.now();
  m.wait(10 * cost::kDelayUnit);
  m.stampSprite(100, 100, image);
  EXPECT_GT(m.now() - shown, 16667);
}

TEST(MachineClock, TheRunEndsOnceThePermittedTimeHasPassed) {
  MachineConfig config;
  config.maxTime = 1000;
  Machine m(config);
  // Reaching the limit exactly does not end the run; the one microsecond beyond it does.
  m.wait(1000);
  EXPECT_THROW(m.wait(1), ProgramExit);
}

TEST(MachineAdapter, TheTestReadsBackWhatWasWritten) {
  Machine withAdapter;
  EXPECT_TRUE(withAdapter.hasColorAdapter());
  MachineConfig config;
  config.colorAdapter = false;
  Machine without(config);
  EXPECT_FALSE(without.hasColorAdapter());
}

class InputLineTest : public ::testing::Test {
 protected:
  Machine m;
  std::string typed(const std::vector<std::string>& keys) {
    // All keys are queued before the line is read, so each list must end with "\r", the key that
    // finishes the line.
    for (const std::string& k : keys)
      m.keyboard().push(k);
    return m.inputLine();
  }
};

TEST_F(InputLineTest, EchoesAndEditsWithBackspace) {
  m.locate(2, 1);
  // The backspace takes back the "b", and Enter moves the cursor from row 2 to the start of row 3.
  EXPECT_EQ(typed({"a", "b", "\b", "c", "\r"}), "ac");
  EXPECT_EQ(m.screen().row(), 3);
  EXPECT_EQ(m.screen().column(), 1);
}

TEST_F(InputLineTest, EnterAloneGivesAnEmptyLine) {
  EXPECT_EQ(typed({"\r"}), "");
}

TEST_F(InputLineTest, RefusesControlCharactersAndSpecialKeys) {
  // The special key is a string of two characters, the first a zero byte; it is built from a list
  // because a plain literal would end at that zero.
  EXPECT_EQ(typed({"\n", "\x1a", "\x1b", "\t", std::string{'\0', 'H'}, "z", "\r"}), "z");
}

TEST_F(InputLineTest, TakesAtMost255Characters) {
  std::vector<std::string> keys(300, "x");
  keys.push_back("\r");
  // The last 45 of the 300 are dropped, and Enter must still be taken when the line is full.
  EXPECT_EQ(typed(keys), std::string(255, 'x'));
}

TEST_F(InputLineTest, BackspaceOnAnEmptyLineDoesNothing) {
  EXPECT_EQ(typed({"\b", "\b", "q", "\r"}), "q");
}

TEST(MachineRandom, DrawsAreRecordedOnlyWhileTracing) {
  Machine m;
  m.random();
  EXPECT_TRUE(m.takeRandomDraws().empty());
}

// A formatted print made again with the format and the values of the last one prints the text
// kept from it: each print in turn must show what formatting it afresh shows.
TEST(MachinePrint, EachFormattedPrintShowsWhatItsOwnFormattingGives) {
  struct Print {
    std::string_view format;
    std::initializer_list<FormatValue> values;
  };
  // The order matters: each entry is printed right after the one it could be confused with, so a
  // kept text used wrongly shows up as the earlier entry's row.
  const Print prints[] = {
      {"SCORE ##### LIVES #", {120, 3}},
      {"SCORE ##### LIVES #", {120, 3}},  // the same again
      {"SCORE ##### LIVES #", {120, 2}},  // the last value changed
      {"SCORE ##### LIVES #", {125, 2}},  // the first
      {"SCORE ##### LIVES #", {125}},     // a value fewer
      {"SCORE #####", {125}},             // the format, cut short
      {"NAME \\  \\", {std::string("ANA")}},
      {"NAME \\  \\", {std::string("ANA")}},
      {"NAME \\  \\", {std::string("ANABELA")}},
      {"NAME \\  \\", {125}},  // a number where the text was
  };
  // One machine serves all the prints; with a new one for each, no text would be kept from the
  // print before.
  Machine m;
  int row = 1;
  for (const Print& print : prints) {
    m.locate(row, 1);
    m.printFormatted(print.format, print.values, false);
    std::string expected = formatUsing(print.format, std::vector<FormatValue>(print.values));
    // On a text of blanks alone the search gives npos, which plus one is 0, so the whole text is
    // erased.
    expected.erase(expected.find_last_not_of(' ') + 1);  // as the row's text is read
    EXPECT_EQ(test_support::rowText(m.screen(), row), expected)
        << print.format << " on row " << row;
    ++row;
  }
}

}  // namespace
}  // namespace piramelo::machine
