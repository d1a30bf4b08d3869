// SPDX-License-Identifier: MIT
#include "harness/trace.h"

#include "files/file_error.h"
#include "files/text_out.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "machine/errors.h"
#include "machine/keyboard.h"

namespace piramelo::harness {
namespace {

// Checks the trace writer from single records up to files on disk. The fixture tests collect
// output in memory and compare whole JSON lines: field order, time format, escaping and nesting.
// The free-standing tests cover the rounding of random floats to decimal text, and a trace opened
// on a path, on a path that cannot be opened, and on nothing at all.
class TraceLines : public ::testing::Test {
 protected:
  // Empties the collector first, so the result is the text of this one record even when a test
  // calls it in a loop.
  std::string written(std::string_view ev, machine::Micros now, const TraceFields& fields = {}) {
    out_.clear();
    trace_.write(ev, now, fields);
    return out_.text();
  }

  files::TextCollector out_;
  // Holds a pointer to out_, so it must stay declared after it: members are built in order and
  // destroyed in reverse.
  Trace trace_{&out_};
};

TEST_F(TraceLines, EvComesFirstAndMsSecondThenTheFieldsInTheirOrder) {
  TraceFields fields;
  fields.add("zumo", 7).add("end", "on").add("demo", false).add("level", {1, 2, 3, 4});
  EXPECT_EQ(written("turn", 1'500'000, fields),
            R"({"ev":"turn","ms":1500,"zumo":7,"end":"on","demo":false,"level":[1,2,3,4]})"
            "\n");
  EXPECT_EQ(written("menu", 0), "{\"ev\":\"menu\",\"ms\":0}\n");
}

TEST_F(TraceLines, MillisecondsKeepUpToThreeDecimals) {
  // Microseconds divided by 1000 with trailing zeros dropped: 1'500 gives 1.5 and 20'000 gives 20,
  // without a point. The 3'600'000'000 case lies beyond a signed 32-bit integer.
  const std::vector<std::pair<machine::Micros, std::string>> cases = {
      {20'000, "20"},
      {1'234'567, "1234.567"},
      {1, "0.001"},
      {1'500, "1.5"},
      {10, "0.01"},
      {3'600'000'000, "3600000"},
      {3'599'999'999, "3599999.999"},
  };
  for (const auto& [micros, ms] : cases) {
    SCOPED_TRACE(micros);
    EXPECT_EQ(written("menu", micros), "{\"ev\":\"menu\",\"ms\":" + ms + "}\n");
  }
}

TEST_F(TraceLines, ATwoCharacterKeyIsWrittenWithAnEscapedNul) {
  // The key is two characters, a NUL and then H, so the writer must go by the string's length and
  // not stop at the NUL.
  EXPECT_EQ(
      written("turn", 0, TraceFields().add("key", machine::keys::extended(machine::keys::kScanUp))),
      "{\"ev\":\"turn\",\"ms\":0,\"key\":\"\\u0000H\"}\n");
  EXPECT_EQ(written("turn", 0, TraceFields().add("key", std::string(1, machine::keys::kEsc))),
            "{\"ev\":\"turn\",\"ms\":0,\"key\":\"\\u001b\"}\n");
}

TEST_F(TraceLines, BytesThatAreNotUtf8DoNotStopTheTrace) {
  // The literal is split because B is a hex digit and would otherwise be read as part of the \xff
  // escape.
  const std::string line = written("saved", 0,
                                   TraceFields().add("name", std::string("A\xff"
                                                                         "B")));
  EXPECT_NE(line.find("\"name\":\"A"), std::string::npos) << line;
  EXPECT_EQ(line.find('\xff'), std::string::npos) << line;
  EXPECT_EQ(line.back(), '\n');
}

TEST_F(TraceLines, ANestedObjectAndANullKeepTheirPlaces) {
  TraceFields where;
  where.add("zumo", {135, 8}).addNull("snake");
  EXPECT_EQ(written("turn", 0, TraceFields().add("xy", where).add("n", 1)),
            R"({"ev":"turn","ms":0,"xy":{"zumo":[135,8],"snake":null},"n":1})"
            "\n");
}

TEST(TraceRandom, NineDigitsGiveBackTheFloat) {
  const float cases[] = {0.0f,        5.96046448e-08f, 0.999999940f, 0.5f,
                         0.1f,        0.333333343f,    0.123456791f, 1.1920929e-07f,
                         0.70710677f, 0.0000123456789f};
  for (float value : cases) {
    SCOPED_TRACE(value);
    std::string text;
    appendRandom(text, value);
    // Exact equality is intended: nine significant decimal digits are enough to identify any IEEE
    // single-precision value.
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
    // Significant digits: everything between the first non-zero digit and the exponent.
    const std::string mantissa = text.substr(0, text.find_first_of("eE"));
    // Leading zeros do not count as significant. For 0.0f nothing is found and digits stays 0.
    const std::size_t first = mantissa.find_first_of("123456789");
    int digits = 0;
    if (first != std::string::npos) {
      std::string significant = mantissa.substr(first);
      significant.erase(std::remove(significant.begin(), significant.end(), '.'),
                        significant.end());
      // Trailing zeros are padding: a mantissa of 0.50 would leave "50" here and count as one
      // digit.
      while (!significant.empty() && significant.back() == '0')
        significant.pop_back();
      digits = static_cast<int>(significant.size());
    }
    EXPECT_LE(digits, 9) << text;
  }
  // The JSON library's own shortest form of this one has 16 digits: "0.9504827260000001".
  std::string written;
  appendRandom(written, 0.950482726f);
  EXPECT_EQ(written, "0.950482726");
  // Compared as doubles, so the result must be the short decimal's double, not the float merely
  // widened, which differs in later digits.
  EXPECT_EQ(traceRandom(0.999999940f), 0.99999994);
  EXPECT_EQ(traceRandom(5.96046448e-08f), 5.96046448e-08);
}

TEST(TraceFile, AFileThatCannotBeOpenedIsAFileError) {
  // The missing directory makes the open fail, since opening a file for writing does not create
  // its parents.
  const std::string path = ::testing::TempDir() + "no_such_dir/trace.jsonl";
  try {
    Trace trace(path);
    FAIL() << "no error";
  } catch (const files::FileError& error) {
    EXPECT_EQ(std::string(error.what()), path + ": cannot write: No such file or directory");
  }
}

TEST(TraceFile, WritesLinesToTheFile) {
  const std::string path = ::testing::TempDir() + "trace_test.jsonl";
  {
    // The inner scope destroys the trace before the file is read back.
    Trace trace(path);
    EXPECT_TRUE(trace.enabled());
    trace.write("exit", 2'000, TraceFields().add("code", 0));
    trace.flush();
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "{\"ev\":\"exit\",\"ms\":2,\"code\":0}\n");
  std::remove(path.c_str());
}

TEST(TraceFile, AnUnopenedTraceWritesNothing) {
  Trace trace;
  EXPECT_FALSE(trace.enabled());
  trace.write("menu", 0);
  trace.flush();
}

}  // namespace
}  // namespace piramelo::harness
