// SPDX-License-Identifier: MIT
// The trace writes its records straight into text; every piece must come out as the JSON library
// writes the same value, so that traces stay byte for byte what they always were. Random values
// are the one exception: exactly nine significant digits, as printf's `%.9g` gives them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "files/text_out.h"
#include "harness/trace.h"
#include "port/trace_record.h"

namespace piramelo::harness {

using machine::Micros;
namespace {

using Json = nlohmann::ordered_json;

std::string libraryMillis(Micros micros) {
  if (micros % 1000 == 0) return Json(micros / 1000).dump();
  return Json(static_cast<double>(micros) / 1000.0).dump();
}

// A random value as the trace writes it: `%.9g`, a whole number with ".0" after it, nothing
// that is not a number.
std::string printfRandom(float value) {
  if (!std::isfinite(value)) return "null";
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  std::string written = text;
  if (written.find_first_of(".e") == std::string::npos) written += ".0";
  return written;
}

std::string libraryString(const std::string& text) {
  return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string ownRandom(float value) {
  std::string text;
  appendRandom(text, value);
  return text;
}

std::string ownString(const std::string& text) {
  std::string out;
  appendJsonString(out, text);
  return out;
}

// A fixed sequence of 64-bit values, so that a failure shows again.
std::uint64_t nextValue(std::uint64_t& state) {
  state = state * 6364136223846793005ULL + 1442695040888963407ULL;
  return state >> 11;
}

TEST(TraceLayout, MillisecondsAsTheLibraryWritesThem) {
  for (Micros micros = 0; micros < 200'000; ++micros)
    ASSERT_EQ(traceMillis(micros), libraryMillis(micros)) << micros;
  std::uint64_t state = 1;
  constexpr Micros kHundredHours = 360'000'000'000;
  for (int i = 0; i < 200'000; ++i) {
    const auto micros = static_cast<Micros>(nextValue(state) % kHundredHours);
    ASSERT_EQ(traceMillis(micros), libraryMillis(micros)) << micros;
  }
}

TEST(TraceLayout, RandomValuesWithNineSignificantDigits) {
  const float edges[] = {0.0f,
                         -0.0f,
                         std::numeric_limits<float>::denorm_min(),
                         2.32830644e-10f,  // 2^-32 and the float below it
                         2.32830616e-10f,
                         1e-5f,
                         9.99999975e-05f,
                         1e-4f,
                         0.000123456789f,
                         0.1f,
                         0.5f,
                         0.949999988f,
                         0.99999994f,
                         1.0f,
                         2.0f,
                         1.5f,
                         -0.25f,
                         123456789.0f,
                         1e9f,
                         3e10f,
                         std::numeric_limits<float>::max(),
                         std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN()};
  for (float value : edges)
    EXPECT_EQ(ownRandom(value), printfRandom(value)) << value;
  // Values in [0, 1), as the generator gives them, picked over all their bit patterns.
  std::uint64_t state = 7;
  const std::uint32_t kOneBits = 0x3f800000;
  for (int i = 0; i < 500'000; ++i) {
    const auto bits = static_cast<std::uint32_t>(nextValue(state) % kOneBits);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    ASSERT_EQ(ownRandom(value), printfRandom(value)) << bits;
  }
}

// A turn's draws come as the generator's steps k (each value k / 2^24) and are written from
// the step: every decade's first steps and the ones before them, steps whose nine figures
// end in a tie (rounded to the even one) or in zeros, and steps picked across all 2^24 (every
// step was checked this way once, and so was each as a float).
TEST(TraceLayout, TheGeneratorsDrawsWithNineSignificantDigits) {
  std::vector<std::uint32_t> steps = {
      0,     1,      2,      3,       16,      17,        167,       168,       1'677,
      1'678, 16'777, 16'778, 167'772, 167'773, 1'677'721, 1'677'722, 8'388'608, 16'777'215};
  for (std::uint32_t odd = 1; odd < 1024; odd += 2)
    steps.push_back(odd << 14);  // from 0.1 on, k * 10^9 is half a 2^24 past a multiple: a tie
  for (std::uint32_t k = 5; k < (1U << 24); k += 997)
    steps.push_back(k);
  port::TraceRecord record;
  record.addDraws("rnd", steps);
  TraceFields fields;
  fields.add(record);
  std::string expected = "\"rnd\":[";
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const float value = static_cast<float>(steps[i]) / 16777216.0f;
    if (i > 0) expected += ',';
    expected += printfRandom(value);
    ASSERT_EQ(ownRandom(value), printfRandom(value)) << steps[i];
  }
  expected += ']';
  EXPECT_EQ(std::string(fields.members()), expected);
}

// The game's record (port::TraceRecord) is written in one pass of its own, with the same text
// as the same fields added one by one.
TEST(TraceLayout, TheGamesRecordAsItsFieldsOneByOne) {
  const std::vector<std::uint32_t> steps = {12'751'512, 1, 0};
  const std::vector<float> values = {0.5f, 5.96046448e-08f};
  port::TraceRecord record;
  record.add("n", 12).add("score", -32768).add("big", 123'456'789'012LL).add("key", "");
  record.add("end", "snake-off").add("name", std::string(100, 'a') + "\"").add("demo", true);
  record.add("extra", false).add("threshold", 0.949999988f).add("level", {5, 15, 10, 1000});
  record.addDraws("rnd", steps).add("floats", values).addDraws("none", {});
  record.beginObject("xy").add("zumo", {135, 8}).addNull("snake").endObject();
  record.beginObject("empty").endObject().add("last", 0);

  TraceFields where;
  where.add("zumo", {135, 8}).addNull("snake");
  TraceFields fields;
  fields.add("n", 12).add("score", -32768).add("big", 123'456'789'012LL).add("key", "");
  fields.add("end", "snake-off").add("name", std::string(100, 'a') + "\"").add("demo", true);
  fields.add("extra", false).addRandom("threshold", 0.949999988f).add("level", {5, 15, 10, 1000});
  fields.addRandoms("rnd", std::vector<float>{0.760049343f, 5.96046448e-08f, 0.0f});
  fields.addRandoms("floats", values).addRandoms("none", {});
  fields.add("xy", where).add("empty", TraceFields()).add("last", 0);

  files::TextCollector out;
  Trace trace(&out);
  trace.write("turn", 1'234'500, record);
  EXPECT_EQ(out.text(), Trace::line("turn", 1'234'500, fields));
}

TEST(TraceLayout, StringsAsTheLibraryWritesThem) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string text(1, static_cast<char>(byte));
    EXPECT_EQ(ownString(text), libraryString(text)) << byte;
  }
  const std::string cases[] = {"",
                               "on",
                               "snake-off",
                               std::string("\0H", 2),
                               "a \"quoted\" \\ name/",
                               "Jo\xc3\xa3o",  // UTF-8
                               "Jo\x87o",      // a code page 860 letter, not UTF-8
                               "\xe2\x82",     // cut short
                               "\xf0\x9f\x98\x80 end",
                               "A\xff"
                               "B\x7f",
                               "\xc0\xaf",              // an overlong "/"
                               "\xe0\x80\xaf",          // another
                               "\xed\xa0\x80",          // a surrogate
                               "\xf4\x90\x80\x80",      // beyond U+10FFFF
                               "\xf4\x8f\xbf\xbf",      // U+10FFFF itself
                               "\xe2\x82\xe2\x82\xac",  // cut short by the next letter
                               "\xf0\x9f\x98\"q",       // and by a quote, which stays
                               "\x80\x80\xbf"};         // stray continuations
  for (const std::string& text : cases)
    EXPECT_EQ(ownString(text), libraryString(text)) << text;
}

// Every string of up to three bytes from those that matter to UTF-8 (each range's edges, the
// leads with narrower second bytes, bytes that start nothing), and of four from fewer: the
// replacement of what is not UTF-8 is the library's to the byte.
TEST(TraceLayout, EveryShortByteStringAsTheLibraryWritesIt) {
  const std::string edges = {'\0',   '"',    'A',    '\x7f', '\x80', '\x8f', '\x90', '\x9f',
                             '\xa0', '\xbf', '\xc0', '\xc1', '\xc2', '\xdf', '\xe0', '\xe1',
                             '\xed', '\xef', '\xf0', '\xf1', '\xf4', '\xf5', '\xff'};
  const std::string fewer = {'A',    '\x80', '\x8f', '\x90', '\xbf', '\xc2',
                             '\xe0', '\xed', '\xf0', '\xf4', '\xff'};
  const auto checkAll = [](const std::string& alphabet, std::size_t size) {
    std::vector<std::size_t> digits(size, 0);
    for (;;) {
      std::string text;
      for (std::size_t digit : digits)
        text += alphabet[digit];
      ASSERT_EQ(ownString(text), libraryString(text)) << testing::PrintToString(text);
      std::size_t at = 0;
      while (at < size && ++digits[at] == alphabet.size())
        digits[at++] = 0;
      if (at == size) return;
    }
  };
  for (std::size_t size = 1; size <= 3; ++size)
    checkAll(edges, size);
  checkAll(fewer, 4);
}

// Names and strings go out a byte at a time when short and plain, through appendJsonString
// otherwise: either way as the library writes them, with the comma between fields.
TEST(TraceLayout, FieldNamesAndStringsAsTheLibraryWritesThem) {
  const std::string cases[] = {"",
                               "n",
                               "snake-off",
                               std::string(40, 'a'),
                               std::string(41, 'b'),
                               std::string(39, 'c') + "\"",
                               std::string("\0H", 2),
                               "Jo\xc3\xa3o",
                               "A\xff",
                               std::string(60, 'd') + "\n"};
  for (const std::string& text : cases) {
    TraceFields fields;
    fields.add(text, text).add("then", text).beginObject(text).add(text, 1).endObject();
    const std::string word = libraryString(text);
    EXPECT_EQ(std::string(fields.members()),
              word + ":" + word + ",\"then\":" + word + "," + word + ":{" + word + ":1}")
        << text;
  }
}

TEST(TraceLayout, AWholeRecordAsTheLibraryWritesIt) {
  const std::vector<float> draws = {0.760049343f, 0.0f, 5.96046448e-08f, 0.5f};
  TraceFields where;
  where.add("zumo", {135, 8}).addNull("snake").add("fruit", {-1, 200});
  TraceFields fields;
  fields.add("n", 12)
      .add("key", std::string("\0K", 2))
      .add("demo", true)
      .add("score", -32768)
      .add("level", {5, 15, 10, 1000})
      .addRandom("threshold", 1.0f)
      .addRandoms("rnd", draws)
      .addRandoms("none", {})
      .add("xy", where);

  Json record;
  record["ev"] = "turn";
  record["ms"] = 1234.5;
  record["n"] = 12;
  record["key"] = std::string("\0K", 2);
  record["demo"] = true;
  record["score"] = -32768;
  record["level"] = {5, 15, 10, 1000};
  record["threshold"] = 1.0;
  Json rnd = Json::array();
  for (float r : draws)
    rnd.push_back(traceRandom(r));
  record["rnd"] = rnd;
  record["none"] = Json::array();
  record["xy"] = {{"zumo", {135, 8}}, {"snake", nullptr}, {"fruit", {-1, 200}}};
  EXPECT_EQ(Trace::line("turn", 1'234'500, fields), record.dump() + "\n");
}

}  // namespace
}  // namespace piramelo::harness
