// SPDX-License-Identifier: MIT
#include "app/options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "machine/errors.h"

namespace piramelo::app {
namespace {

using Args = std::vector<std::string>;

// An empty list is a valid command line. File names not given come back as empty strings, while
// the time limit and the scale are optionals.
TEST(Options, NoArgumentsMeanAWindowedRun) {
  const Options o = parseOptions({});
  EXPECT_FALSE(o.headless);
  EXPECT_TRUE(o.script.empty());
  EXPECT_TRUE(o.trace.empty());
  EXPECT_TRUE(o.soundLog.empty());
  // An optional rather than a zero, because 0 is itself a value --max-ms accepts.
  EXPECT_FALSE(o.maxTime.has_value());
  EXPECT_TRUE(o.colorAdapter);
  EXPECT_EQ(o.dir, ".");
  EXPECT_FALSE(o.help);
  EXPECT_FALSE(o.version);
  EXPECT_TRUE(o.record.empty());
  EXPECT_FALSE(o.scale.has_value());
  EXPECT_FALSE(o.fullscreen);
  EXPECT_FALSE(o.squarePixels);
  EXPECT_FALSE(o.integerScale);
  EXPECT_FALSE(o.mute);
  EXPECT_EQ(o.volume, 100);
  EXPECT_FALSE(o.muteUnfocused);
}

TEST(Options, WindowAndSoundOptions) {
  const Options o =
      parseOptions({"--record", "r.script", "--scale=3", "--fullscreen", "--no-aspect",
                    "--integer-scale", "--mute", "--volume", "0", "--mute-unfocused"});
  EXPECT_EQ(o.record, "r.script");
  // An empty optional is unequal to 3, so this checks both that the scale was set and what it is.
  EXPECT_EQ(o.scale, 3);
  EXPECT_TRUE(o.fullscreen);
  // The switch --no-aspect turns a field on: it is stored in the positive sense, as squarePixels.
  EXPECT_TRUE(o.squarePixels);
  EXPECT_TRUE(o.integerScale);
  EXPECT_TRUE(o.mute);
  EXPECT_EQ(o.volume, 0);
  EXPECT_TRUE(o.muteUnfocused);
  // Both upper edges are inclusive: 100 and 10 pass here, and 101 and 11 are refused in
  // BadArgumentsNameTheOption.
  EXPECT_EQ(parseOptions({"--volume=100", "--scale", "10"}).volume, 100);
  // The speed's default is also its upper edge. The range is 50 to 100, both ends accepted.
  EXPECT_EQ(parseOptions({}).speed, 100);
  EXPECT_EQ(parseOptions({"--speed", "50"}).speed, 50);
  EXPECT_EQ(parseOptions({"--speed=100"}).speed, 100);
}

// A headless run takes the window's options as they come and leaves them unused.
TEST(Options, HeadlessAcceptsTheWindowOptions) {
  const Options o = parseOptions({"--headless", "--fullscreen", "--scale", "2", "--mute"});
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.fullscreen);
}

// Options with a value are given once as two words and once joined by '='; both lists must parse
// to the same result. The switches take no value and look alike in both.
TEST(Options, EveryOptionInBothSpellings) {
  const Args spaced = {"--headless", "--script",           "in.txt", "--trace",
                       "t.jsonl",    "--sound-log",        "s.csv",  "--max-ms",
                       "1500.5",     "--no-color-adapter", "--dir",  "hs"};
  const Args joined = {"--headless",        "--script=in.txt", "--trace=t.jsonl",
                       "--sound-log=s.csv", "--max-ms=1500.5", "--no-color-adapter",
                       "--dir=hs"};
  for (const Args& args : {spaced, joined}) {
    const Options o = parseOptions(args);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script, "in.txt");
    EXPECT_EQ(o.trace, "t.jsonl");
    EXPECT_EQ(o.soundLog, "s.csv");
    // The time is kept in microseconds: 1500.5 ms x 1000 = 1,500,500. Three decimals of a
    // millisecond are therefore the finest step it can hold.
    EXPECT_EQ(o.maxTime, machine::Micros{1'500'500});
    EXPECT_FALSE(o.colorAdapter);
    EXPECT_EQ(o.dir, "hs");
  }
}

TEST(Options, ValuesAreTakenAsTheyStand) {
  // Only the first '=' splits, and a later option of the same name wins.
  const Options o = parseOptions({"--script=a=b.txt", "--max-ms", "0", "--max-ms=20", "--dir=.."});
  EXPECT_EQ(o.script, "a=b.txt");
  // The two spellings count as one option: the 0 given as a separate word gives way to the joined
  // 20, and 20 x 1000 = 20,000 microseconds.
  EXPECT_EQ(o.maxTime, machine::Micros{20'000});
  EXPECT_EQ(o.dir, "..");
  EXPECT_FALSE(parseOptions({"--headless"}).maxTime.has_value());
  EXPECT_TRUE(parseOptions({"--help"}).help);
  EXPECT_TRUE(parseOptions({"--version"}).version);
}

// The message is a fragment to be found somewhere in the error's text, so a case may give only the
// part that matters to it.
struct BadArgs {
  Args args;
  std::string message;
};

// A word starting with "--" is not taken as a value, so "--trace --headless" lacks its FILE, but
// "-5" is taken and then refused as a number. An empty value after '=' counts as missing. "0100"
// is refused for its leading zero, although 100 is in range. An escape character in a bad argument
// is spelled out as \x1B in the message instead of reaching the terminal raw.
TEST(Options, BadArgumentsNameTheOption) {
  const std::vector<BadArgs> cases = {
      {{"--foo"}, "unknown option '--foo'"},
      {{"--foo=1"}, "unknown option '--foo'"},
      {{"-h"}, "unknown option '-h'"},
      {{"--Headless"}, "unknown option '--Headless'"},
      {{"game.txt"}, "unexpected argument 'game.txt'"},
      {{"--trace"}, "option --trace needs FILE"},
      {{"--trace="}, "option --trace needs FILE"},
      {{"--trace", "--headless"}, "option --trace needs FILE"},
      {{"--dir"}, "option --dir needs DIR"},
      {{"--max-ms"}, "option --max-ms needs MS"},
      {{"--max-ms", "-5"},
       "option --max-ms needs a number of milliseconds (up to three decimals), not '-5'"},
      {{"--max-ms", "-1", "--headless"}, "not '-1'"},
      {{"--max-ms", "ten"}, "option --max-ms needs a number of milliseconds"},
      {{"--max-ms=1.2345"}, "'1.2345'"},
      {{"--max-ms=1e6"}, "'1e6'"},
      {{"--headless=yes"}, "option --headless takes no argument"},
      {{"--no-color-adapter"}, "--no-color-adapter works only with --headless"},
      {{"--record"}, "option --record needs FILE"},
      {{"--scale", "0"}, "option --scale needs a whole number from 1 to 10, not '0'"},
      {{"--scale=11"}, "not '11'"},
      {{"--scale=2.5"}, "not '2.5'"},
      {{"--scale=x"}, "not 'x'"},
      {{"--volume", "101"}, "option --volume needs a whole number from 0 to 100, not '101'"},
      {{"--volume=0100"}, "not '0100'"},
      {{"--volume", "-1"}, "option --volume needs a whole number from 0 to 100, not '-1'"},
      {{"--scale", "-3"}, "option --scale needs a whole number from 1 to 10, not '-3'"},
      {{"--speed", "49"}, "option --speed needs a whole number from 50 to 100, not '49'"},
      {{"--speed=101"}, "not '101'"},
      {{"bad\x1b[0m"}, "unexpected argument 'bad\\x1B[0m'"},
      {{"--mute=1"}, "option --mute takes no argument"},
      {{"--verify"}, "option --verify needs FILE..."},
      {{"--verify", "a.replay", "--script", "s.txt"}, "--script cannot go with --verify"},
      {{"--watch", "a.replay", "--dir", "d"}, "--dir cannot go with --watch"},
      {{"--watch", "a.replay", "--headless"}, "--watch plays in the window"},
      {{"--watch", "a.replay", "b.replay"}, "unexpected argument 'b.replay'"},
      {{"--verify", "a.replay", "--watch", "b.replay"}, "cannot go together"},
  };
  for (const BadArgs& c : cases) {
    std::ostringstream name;
    for (const std::string& arg : c.args)
      name << arg << ' ';
    // Every case shares the same checks, so the joined words tell which one failed.
    SCOPED_TRACE(name.str());
    try {
      parseOptions(c.args);
      // Reached only if parsing did not throw. This records the failure without leaving the loop,
      // so the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const machine::UsageError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

// The list ends at the next option: --no-config is not among the files.
TEST(Options, VerifyTakesEveryWordThatFollowsIt) {
  const Options options = parseOptions({"--verify", "a.replay", "replays", "--no-config"});
  EXPECT_EQ(options.verify, (std::vector<std::string>{"a.replay", "replays"}));
}

// The switch is refused without --headless, but that cannot be settled when the switch is read, as
// --headless may still follow.
TEST(Options, TheColourAdapterSwitchMayComeBeforeHeadless) {
  EXPECT_FALSE(parseOptions({"--no-color-adapter", "--headless"}).colorAdapter);
}

TEST(Options, HelpHasTheUsageLineAndALinePerOption) {
  const std::string help = helpText();
  // Searching backwards from position 0 can match only there, which makes this a "starts with"
  // test.
  EXPECT_EQ(help.rfind("usage: piramelo [OPTIONS]\n", 0), 0u);
  std::istringstream lines(help);
  std::string line;
  // Steps over the usage line, so that the loop pairs the next line with the first table entry.
  std::getline(lines, line);
  for (const OptionInfo& info : optionTable()) {
    // Lines must come in the table's order. An assertion stops the test here, as the checks below
    // need a line that was read.
    ASSERT_TRUE(std::getline(lines, line)) << info.name;
    std::string head = "  " + std::string(info.name);
    if (info.argument != nullptr) head += std::string(" ") + info.argument;
    // The space after the head keeps a longer name from passing for a shorter one, as
    // --mute-unfocused would for --mute.
    EXPECT_EQ(line.rfind(head + " ", 0), 0u) << line;
    EXPECT_NE(line.find(info.help), std::string::npos) << line;
  }
  // Reading must now fail: a line left over would be one that no table entry accounts for.
  EXPECT_FALSE(std::getline(lines, line)) << line;
  EXPECT_EQ(help.back(), '\n');
}

TEST(Options, EveryOptionInTheTableIsUnderstood) {
  for (const OptionInfo& info : optionTable()) {
    Args args = {info.name};
    // 7 serves as a file name, a time, a scale (1 to 10) and a volume (0 to 100), but lies below
    // the lowest speed, 50. A new option whose range leaves out 7 needs its own value here.
    if (info.argument != nullptr) args.push_back(std::string(info.name) == "--speed" ? "70" : "7");
    if (std::string(info.name) == "--no-color-adapter") args.push_back("--headless");
    EXPECT_NO_THROW(parseOptions(args)) << info.name;
  }
}

// Unlike the help, the version text carries no newline at its end.
TEST(Options, Version) {
  EXPECT_EQ(versionText(), "piramelo 1.0");
}

}  // namespace
}  // namespace piramelo::app
