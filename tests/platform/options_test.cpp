/*
 * Checks how the command line becomes an Options value and how the help text is made. parseOptions
 * either returns the complete settings or throws a UsageError whose text names the argument at
 * fault. The table of options ties the two halves together: each entry must have its line in the
 * help and be accepted by the parser.
 */
#include "platform/options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/errors.h"

namespace platform {
namespace {

using Args = std::vector<std::string>;

TEST(Options, NoArgumentsMeanAWindowedRun) {
  const Options o = parseOptions({});
  EXPECT_FALSE(o.headless);
  EXPECT_TRUE(o.script.empty());
  EXPECT_TRUE(o.trace.empty());
  EXPECT_TRUE(o.soundLog.empty());
  EXPECT_FALSE(o.maxTime.has_value());
  EXPECT_TRUE(o.colorAdapter);
  EXPECT_EQ(o.dir, ".");
  EXPECT_FALSE(o.help);
  EXPECT_FALSE(o.version);
}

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
    EXPECT_EQ(o.maxTime, Micros{1'500'500});
    EXPECT_FALSE(o.colorAdapter);
    EXPECT_EQ(o.dir, "hs");
  }
}

// `--script=a=b.txt` keeps its second '=' in the value. The limit of 0 is replaced by the later
// 20, and a limit that is not given stays empty, which differs from 0.
TEST(Options, ValuesAreTakenAsTheyStand) {
  // Only the first '=' splits, and a later option of the same name wins.
  const Options o = parseOptions({"--script=a=b.txt", "--max-ms", "0", "--max-ms=20", "--dir=.."});
  EXPECT_EQ(o.script, "a=b.txt");
  EXPECT_EQ(o.maxTime, Micros{20'000});
  EXPECT_EQ(o.dir, "..");
  EXPECT_FALSE(parseOptions({"--headless"}).maxTime.has_value());
  EXPECT_TRUE(parseOptions({"--help"}).help);
  EXPECT_TRUE(parseOptions({"--version"}).version);
}

struct BadArgs {
  Args args;
  // Only a part of the error's text, so the wording around it may change.
  std::string message;
};

// A word that begins with '-' is not taken as a value, so `-5` counts as a missing number, while
// `ten` is taken and then refused. Four decimals and exponents are refused too.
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
      {{"--max-ms", "-5"}, "option --max-ms needs MS"},
      {{"--max-ms", "ten"}, "option --max-ms needs a number of milliseconds"},
      {{"--max-ms=1.2345"}, "'1.2345'"},
      {{"--max-ms=1e6"}, "'1e6'"},
      {{"--headless=yes"}, "option --headless takes no argument"},
      {{"--no-color-adapter"}, "--no-color-adapter works only with --headless"},
  };
  for (const BadArgs& c : cases) {
    std::ostringstream name;
    for (const std::string& arg : c.args)
      name << arg << ' ';
    SCOPED_TRACE(name.str());
    try {
      parseOptions(c.args);
      // Reached only when parseOptions accepts the arguments. An exception of another type passes
      // the handler and fails the test.
      ADD_FAILURE() << "no error";
    } catch (const UsageError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

// The switch needs `--headless`, but that can be judged only after all the arguments are read, so
// their order does not matter.
TEST(Options, TheColourAdapterSwitchMayComeBeforeHeadless) {
  EXPECT_FALSE(parseOptions({"--no-color-adapter", "--headless"}).colorAdapter);
}

// After the usage line the help must follow the table line by line, and the last getline must
// fail, so that no line is left over. The blank after `head` keeps a longer name from matching.
TEST(Options, HelpHasTheUsageLineAndALinePerOption) {
  const std::string help = helpText();
  EXPECT_EQ(help.rfind("usage: piramelo [OPTIONS]\n", 0), 0u);
  std::istringstream lines(help);
  std::string line;
  std::getline(lines, line);
  for (const OptionInfo& info : optionTable()) {
    ASSERT_TRUE(std::getline(lines, line)) << info.name;
    std::string head = "  " + std::string(info.name);
    if (info.argument != nullptr) head += std::string(" ") + info.argument;
    EXPECT_EQ(line.rfind(head + " ", 0), 0u) << line;
    EXPECT_NE(line.find(info.help), std::string::npos) << line;
  }
  EXPECT_FALSE(std::getline(lines, line)) << line;
  EXPECT_EQ(help.back(), '\n');
}

TEST(Options, EveryOptionInTheTableIsUnderstood) {
  for (const OptionInfo& info : optionTable()) {
    Args args = {info.name};
    // "7" serves as a file name, a directory and a number alike, so one value suits whichever
    // argument the option takes.
    if (info.argument != nullptr) args.push_back("7");
    if (std::string(info.name) == "--no-color-adapter") args.push_back("--headless");
    EXPECT_NO_THROW(parseOptions(args)) << info.name;
  }
}

TEST(Options, Version) {
  EXPECT_EQ(versionText(), "piramelo 1.0");
}

}  // namespace
}  // namespace platform
