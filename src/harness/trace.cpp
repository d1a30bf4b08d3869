// SPDX-License-Identifier: MIT
#include "harness/trace.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "machine/errors.h"
#include "machine/random.h"

namespace piramelo::harness {

using machine::Micros;

namespace {

constexpr Micros kMicrosPerMilli = 1000;

// `%.9g`: the browser's library has no std::to_chars for floating point, the desktop's does.
std::size_t nineDigits(char* text, std::size_t size, double value) {
#if defined(__cpp_lib_to_chars)
  const std::to_chars_result end =
      std::to_chars(text, text + size, value, std::chars_format::general, 9);
  return static_cast<std::size_t>(end.ptr - text);
#else
  return static_cast<std::size_t>(std::snprintf(text, size, "%.9g", value));
#endif
}

constexpr std::uint64_t kPowersOfTen[19] = {1,
                                            10,
                                            100,
                                            1'000,
                                            10'000,
                                            100'000,
                                            1'000'000,
                                            10'000'000,
                                            100'000'000,
                                            1'000'000'000,
                                            10'000'000'000,
                                            100'000'000'000,
                                            1'000'000'000'000,
                                            10'000'000'000'000,
                                            100'000'000'000'000,
                                            1'000'000'000'000'000,
                                            10'000'000'000'000'000,
                                            100'000'000'000'000'000,
                                            1'000'000'000'000'000'000};

// Each number below 10^4 as four figures, leading zeros kept, one after another, and how
// many zeros end it: most of the trace's numbers and its random values' figures are read
// from here.
struct FourFigures {
  static constexpr std::uint32_t kCount = 10'000;
  char text[4 * kCount];
  std::uint8_t trailingZeros[kCount];
};

constexpr void makeFourFigures(FourFigures& made) {
  for (std::uint32_t n = 0; n < FourFigures::kCount; ++n) {
    const std::uint32_t figures[4] = {n / 1000, n / 100 % 10, n / 10 % 10, n % 10};
    for (int i = 0; i < 4; ++i)
      made.text[4 * n + i] = static_cast<char>('0' + figures[i]);
    std::uint8_t zeros = 0;
    while (zeros < 4 && figures[3 - zeros] == 0)
      ++zeros;
    made.trailingZeros[n] = zeros;
  }
}

#if defined(__EMSCRIPTEN__)
// The page is downloaded before it plays: there the table is made at its first use, in memory,
// rather than written into the program (50 KB, some 20 KB of the download gzipped). A static
// whose initializer could be evaluated while compiling would be written in all the same, so the
// table is filled by a statement.
const FourFigures& fourFigures() {
  static FourFigures table;
  static const bool made = (makeFourFigures(table), true);
  static_cast<void>(made);
  return table;
}
#else
// On the desktop it is compiled in: read from the program, it costs a run nothing to make.
constexpr FourFigures kFourFigures = [] {
  FourFigures made{};
  makeFourFigures(made);
  return made;
}();

const FourFigures& fourFigures() {
  return kFourFigures;
}
#endif

// Writes the nine figures of a number below 10^9, leading zeros kept, and gives how many are
// left when the zeros at their end are cut (at least one).
int writeNineFigures(char* figures, std::uint32_t number) {
  const FourFigures& table = fourFigures();
  const std::uint32_t rest = number % 100'000'000;
  const std::uint32_t middle = rest / 10'000;
  const std::uint32_t last = rest % 10'000;
  figures[0] = static_cast<char>('0' + number / 100'000'000);
  std::memcpy(figures + 1, table.text + 4 * middle, 4);
  std::memcpy(figures + 5, table.text + 4 * last, 4);
  if (last != 0) return 9 - table.trailingZeros[last];
  if (middle != 0) return 5 - table.trailingZeros[middle];
  return 1;
}

// Writes a number below 10^4 at `at` (with room for four bytes) and gives the end.
char* writeSmallNumber(char* at, std::uint32_t number) {
  const int figures = number < 10 ? 1 : number < 100 ? 2 : number < 1000 ? 3 : 4;
  // The four bytes from the first figure on: those after the number are written over next.
  std::memcpy(at, fourFigures().text + 4 * number + (4 - figures), 4);
  return at + figures;
}

// Room for an integer's text: "-9223372036854775808".
constexpr std::size_t kLongestInteger = 24;

char* writeInteger(char* at, long long value) {
  if (value >= 0 && value < FourFigures::kCount)
    return writeSmallNumber(at, static_cast<std::uint32_t>(value));
  return std::to_chars(at, at + kLongestInteger, value).ptr;
}

// Room for one of the game's names with its comma, quotes and colon.
constexpr std::size_t kPlainNameRoom = port::FieldName::kWhole + 4;

char* writePlainName(char* at, const port::FieldName& name, bool comma) {
  if (comma) *at++ = ',';
  *at++ = '"';
  name.copyWhole(at);
  at += name.size();
  at[0] = '"';
  at[1] = ':';
  return at + 2;
}

// The generator's values are k / 2^24 for a whole k below 2^24 (machine/random.h). From 10^-4 on
// (all but one in ten thousand) their `%.9g` is "0.", the zeros before the first figure, then the
// nine figures of k times a power of ten over 2^24, rounded half to even as printf rounds:
// the product stays below 2^24 times 10^9, well inside 64 bits. None rounds up to the next
// power of ten: the nearest below one is at least 4 ten-thousandths of it away.
constexpr std::uint32_t kGeneratorSteps = machine::Random::kSteps;
// The least k with k / 2^24 at least 10^-1, 10^-2, 10^-3 and 10^-4.
constexpr std::uint32_t kLeastOfEachDecade[4] = {1'677'722, 167'773, 16'778, 1'678};

// Writes the text of the generator's step k, from 10^-4 on (k at least kLeastOfEachDecade[3]),
// and gives its end.
char* writeStep(char* text, std::uint32_t k) {
  int zeros = 0;  // between the point and the first figure
  while (k < kLeastOfEachDecade[zeros])
    ++zeros;
  const std::uint64_t product = k * kPowersOfTen[9 + zeros];
  std::uint64_t digits = product >> 24;
  const std::uint64_t rest = product & (kGeneratorSteps - 1);
  constexpr std::uint64_t kHalf = kGeneratorSteps / 2;
  if (rest > kHalf || (rest == kHalf && (digits & 1) != 0)) ++digits;
  std::memcpy(text, "0.000", 5);
  char* const figures = text + 2 + zeros;
  return figures + writeNineFigures(figures, static_cast<std::uint32_t>(digits));
}

// Writes the text of a value the generator gives, from 10^-4 on, and gives its end; null for
// any other value.
char* writeGeneratorValue(char* text, float value) {
  const float scaled = value * static_cast<float>(kGeneratorSteps);  // exact: a power of two
  if (!(scaled >= static_cast<float>(kLeastOfEachDecade[3]) &&
        scaled < static_cast<float>(kGeneratorSteps)))
    return nullptr;
  const auto k = static_cast<std::uint32_t>(scaled);
  if (static_cast<float>(k) != scaled) return nullptr;
  return writeStep(text, k);
}

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 Wide;

// `%.9g` of a value the generator gives, from 2^-32 up to 1, in whole-number arithmetic: the
// general method above is slow for the hundreds of thousands of them an hour's trace holds.
// Returns 0 for any other value. A float is a whole number M over 2^s, so 10^n times it,
// rounded half to even as printf rounds, is exact in 128 bits.
std::size_t nineDigitsOfAFraction(char* text, float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const std::uint32_t biased = bits >> 23;  // the sign bit is zero for what is taken here
  if (biased < 95 || biased >= 127) return 0;
  const std::uint64_t mantissa = (bits & 0x7FFFFFU) | 0x800000U;
  const unsigned shift = 150 - biased;  // value = mantissa / 2^shift, 24 <= shift <= 55
  // The decimal exponent e: 10^e <= value < 10^(e + 1), with -10 <= e <= -1.
  int exponent = -1;
  while ((mantissa * kPowersOfTen[-exponent]) >> shift == 0)
    --exponent;
  // Nine digits: value * 10^(8 - e), rounded. Down to e = -2 the product fits in 64 bits
  // (2^24 times 10^10), which covers nearly every value the generator gives.
  const int power = 8 - exponent;
  std::uint64_t digits = 0;
  bool roundUp = false;
  if (power <= 10) {
    const std::uint64_t scaled = mantissa * kPowersOfTen[power];
    digits = scaled >> shift;
    const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    roundUp = rest > half || (rest == half && (digits & 1) != 0);
  } else {
    const Wide scaled = static_cast<Wide>(mantissa) * kPowersOfTen[power];
    digits = static_cast<std::uint64_t>(scaled >> shift);
    const Wide rest = scaled & ((static_cast<Wide>(1) << shift) - 1);
    const Wide half = static_cast<Wide>(1) << (shift - 1);
    roundUp = rest > half || (rest == half && (digits & 1) != 0);
  }
  if (roundUp) ++digits;
  if (digits == 1'000'000'000) {
    digits = 100'000'000;
    ++exponent;
  }
  char* at = text;
  if (exponent >= -4) {
    // 0.00123456789: the figures go straight after the zeros, and the trailing zeros are cut.
    *at++ = '0';
    *at++ = '.';
    for (int i = -1; i > exponent; --i)
      *at++ = '0';
    return static_cast<std::size_t>(at + writeNineFigures(at, static_cast<std::uint32_t>(digits)) -
                                    text);
  }
  // 5.96046448e-08
  char figures[9];
  const int count = writeNineFigures(figures, static_cast<std::uint32_t>(digits));
  *at++ = figures[0];
  if (count > 1) {
    *at++ = '.';
    std::memcpy(at, figures + 1, static_cast<std::size_t>(count - 1));
    at += count - 1;
  }
  std::memcpy(at, "e-", 2);
  at += 2;
  *at++ = static_cast<char>('0' + -exponent / 10);
  *at++ = static_cast<char>('0' + -exponent % 10);
  return static_cast<std::size_t>(at - text);
}
#else
std::size_t nineDigitsOfAFraction(char*, float) {
  return 0;
}
#endif

double readNumber(const char* text, std::size_t size) {
#if defined(__cpp_lib_to_chars)
  double value = 0.0;
  std::from_chars(text, text + size, value);
  return value;
#else
  return std::strtod(std::string(text, size).c_str(), nullptr);
#endif
}

// Room for the longest clock: "-9223372036854775.808".
constexpr std::size_t kLongestMillis = 24;

// Writes the clock in milliseconds at `at` and gives the end. A whole number of milliseconds
// goes out as an integer ("20", not "20.0"); any other with its one to three decimals,
// trailing zeros dropped: "1500.25". These are the shortest digits that give the double
// micros / 1000 back, so they are what a JSON library writes for it, and they need no floating
// point (the browser's library has no std::to_chars for it).
char* writeMillis(char* at, Micros micros) {
  const Micros whole = micros / kMicrosPerMilli;
  const auto fraction = static_cast<std::uint32_t>(micros % kMicrosPerMilli);
  // Up to 10^8 ms (more than a day) from the table, four figures at a time.
  constexpr Micros kTableMost = Micros{FourFigures::kCount} * FourFigures::kCount;
  if (whole >= 0 && whole < kTableMost && fraction < kMicrosPerMilli) {
    const auto high = static_cast<std::uint32_t>(whole / FourFigures::kCount);
    const auto low = static_cast<std::uint32_t>(whole % FourFigures::kCount);
    const FourFigures& table = fourFigures();
    if (high == 0) {
      at = writeSmallNumber(at, low);
    } else {
      at = writeSmallNumber(at, high);
      std::memcpy(at, table.text + 4 * low, 4);
      at += 4;
    }
    if (fraction == 0) return at;
    // The last three of the fraction's four figures, without the zeros that end them.
    *at = '.';
    std::memcpy(at + 1, table.text + 4 * fraction + 1, 3);
    return at + 1 + (3 - table.trailingZeros[fraction]);
  }
  at = std::to_chars(at, at + kLongestMillis, whole).ptr;
  if (fraction == 0) return at;
  *at++ = '.';
  const char decimals[3] = {static_cast<char>('0' + fraction / 100),
                            static_cast<char>('0' + fraction / 10 % 10),
                            static_cast<char>('0' + fraction % 10)};
  std::size_t count = 3;
  while (decimals[count - 1] == '0')
    --count;
  std::memcpy(at, decimals, count);
  return at + count;
}

// U+FFFD, in place of a sequence that is not UTF-8.
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// The bytes that may follow `lead` as the second of a well-formed sequence (Unicode's table of
// well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF), and how many
// bytes its sequence has; 0 for a byte that starts none.
struct Utf8Lead {
  int size;
  unsigned char low;
  unsigned char high;
};

constexpr Utf8Lead utf8Lead(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};
  if (lead == 0xED) return {3, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

// How many bytes from the start are a well-formed sequence's beginning: the lead and the
// bytes after it that may follow it (all of them when the sequence is whole).
std::size_t validUtf8Prefix(std::string_view text) {
  const Utf8Lead lead = utf8Lead(static_cast<unsigned char>(text[0]));
  if (lead.size == 0) return 0;
  std::size_t size = 1;
  for (; size < static_cast<std::size_t>(lead.size) && size < text.size(); ++size) {
    const auto byte = static_cast<unsigned char>(text[size]);
    const bool fits =
        size == 1 ? byte >= lead.low && byte <= lead.high : byte >= 0x80 && byte <= 0xBF;
    if (!fits) break;
  }
  return size;
}

// The size of the well-formed sequence at the start of `text`; 0 when there is none. A
// sequence cut short is replaced by one U+FFFD, the byte that cut it read again.
std::size_t wellFormedUtf8(std::string_view text) {
  const std::size_t prefix = validUtf8Prefix(text);
  const Utf8Lead lead = utf8Lead(static_cast<unsigned char>(text[0]));
  return lead.size > 0 && prefix == static_cast<std::size_t>(lead.size) ? prefix : 0;
}

bool needsEscape(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte >= 0x80 || c == '"' || c == '\\';
}

void appendEscaped(std::string& out, char c) {
  static constexpr char kHex[] = "0123456789abcdef";
  switch (c) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    default:
      break;
  }
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 0x20) {
    out += "\\u00";
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
  } else {
    out += c;
  }
}

// Room for the text of any random value: "-3.40282347e+38", "123456789.0", "null".
constexpr std::size_t kRandomRoom = 32;

// Writes the text of a value the generator does not give into `text` (kRandomRoom bytes) and
// gives its length: kept out of the line, as most values never come here.
[[gnu::noinline]] std::size_t writeOtherRandom(char* text, float value) {
  if (!std::isfinite(value)) {
    std::memcpy(text, "null", 4);
    return 4;
  }
  // Always with its point or its exponent.
  const std::size_t fraction = nineDigitsOfAFraction(text, value);
  if (fraction != 0) return fraction;
  std::size_t size = nineDigits(text, kRandomRoom - 2, static_cast<double>(value));
  // A whole number keeps its decimal point ("0.0", "1.0"), so that it still reads as a
  // fraction.
  if (std::memchr(text, '.', size) == nullptr && std::memchr(text, 'e', size) == nullptr) {
    std::memcpy(text + size, ".0", 2);
    size += 2;
  }
  return size;
}

// Writes a random value's text at `at` (kRandomRoom bytes) and gives its end.
char* writeRandom(char* at, float value) {
  if (char* const end = writeGeneratorValue(at, value)) return end;
  return at + writeOtherRandom(at, value);
}

// The same for a value given as the generator's step.
char* writeDraw(char* at, std::uint32_t step) {
  if (step >= kLeastOfEachDecade[3] && step < kGeneratorSteps) return writeStep(at, step);
  return at + writeOtherRandom(at, machine::Random::valueOf(step));
}

}  // namespace

void appendMillis(std::string& out, Micros micros) {
  char text[kLongestMillis];
  out.append(text, static_cast<std::size_t>(writeMillis(text, micros) - text));
}

std::string traceMillis(Micros micros) {
  std::string text;
  appendMillis(text, micros);
  return text;
}

double traceRandom(float value) {
  // Nine significant digits tell every single-precision value apart; the double nearest to
  // them then prints with no more digits than that.
  char text[32];
  const std::size_t size = nineDigits(text, sizeof text, static_cast<double>(value));
  return readNumber(text, size);
}

void appendJsonString(std::string& out, std::string_view text) {
  // Most strings are names and short words with nothing to escape: those go out whole.
  std::size_t plain = 0;
  while (plain < text.size() && !needsEscape(text[plain]))
    ++plain;
  if (plain == text.size()) {
    out += '"';
    out.append(text);
    out += '"';
    return;
  }
  out += '"';
  out.append(text.substr(0, plain));
  text.remove_prefix(plain);
  while (!text.empty()) {
    if (static_cast<unsigned char>(text[0]) < 0x80) {
      appendEscaped(out, text[0]);
      text.remove_prefix(1);
      continue;
    }
    // Bytes beyond ASCII go out as they are where they are UTF-8; a sequence that is not (a
    // stray byte in a key, a letter of the old code page) is replaced, so that it cannot stop
    // the run or the reader.
    const std::size_t size = wellFormedUtf8(text);
    if (size > 0) {
      out.append(text.substr(0, size));
      text.remove_prefix(size);
    } else {
      out += kReplacementCharacter;
      text.remove_prefix(std::max<std::size_t>(validUtf8Prefix(text), 1));
    }
  }
  out += '"';
}

void appendRandom(std::string& out, float value) {
  char text[kRandomRoom];
  char* const end = writeRandom(text, value);
  out.append(text, static_cast<std::size_t>(end - text));
}

// --- Fields ------------------------------------------------------------------------------

namespace {

// Names and strings up to this long with nothing to escape (every name the game gives, and its
// words) go out a byte at a time into room made once; the rest through appendJsonString.
constexpr std::size_t kLongestPlain = 40;

// Copies `text` to `at` when it is short and has nothing to escape, and gives the end; null
// otherwise.
char* copyPlain(char* at, std::string_view text) {
  if (text.size() > kLongestPlain) return nullptr;
  for (const char c : text) {
    if (needsEscape(c)) return nullptr;
    *at++ = c;
  }
  return at;
}

// The rest, through appendJsonString: kept out of the callers, whose few bytes a field would
// otherwise wait on the saving of every register this needs.
[[gnu::noinline]] void appendQuoted(TraceText& out, std::string_view before, std::string_view text,
                                    std::string_view after) {
  std::string piece(before);
  appendJsonString(piece, text);
  piece += after;
  out.append(piece);
}

}  // namespace

void TraceFields::name(std::string_view fieldName) {
  // No comma before the first field, nor before the first member of an object begun here.
  const bool comma = !text_.empty() && text_.back() != '{';
  char* at = text_.room(kLongestPlain + 4);
  if (comma) *at++ = ',';
  *at++ = '"';
  if (char* const end = copyPlain(at, fieldName)) {
    end[0] = '"';
    end[1] = ':';
    text_.grewTo(end + 2);
    return;
  }
  appendQuoted(text_, comma ? "," : "", fieldName, ":");
}

void TraceFields::integer(long long value) {
  text_.grewTo(writeInteger(text_.room(kLongestInteger), value));
}

void TraceFields::string(std::string_view text) {
  char* const at = text_.room(kLongestPlain + 2);
  at[0] = '"';
  if (char* const end = copyPlain(at + 1, text)) {
    *end = '"';
    text_.grewTo(end + 1);
    return;
  }
  appendQuoted(text_, "", text, "");
}

void TraceFields::boolean(bool value) {
  text_.append(value ? "true" : "false");
}

void TraceFields::numbers(std::span<const long long> values) {
  char* at = text_.room(2 + values.size() * (kLongestInteger + 1));
  *at++ = '[';
  for (const long long value : values) {
    at = writeInteger(at, value);
    *at++ = ',';
  }
  // The last comma, if any, gives way to the bracket.
  if (!values.empty()) --at;
  *at++ = ']';
  text_.grewTo(at);
}

void TraceFields::null() {
  text_.append("null");
}

void TraceFields::random(float value) {
  char* const at = text_.room(kRandomRoom);
  text_.grewTo(writeRandom(at, value));
}

void TraceFields::draws(std::span<const std::uint32_t> steps) {
  // As randoms(), with no float to take apart.
  char* at = text_.room(2 + steps.size() * (kRandomRoom + 1));
  *at++ = '[';
  for (const std::uint32_t step : steps) {
    at = writeDraw(at, step);
    *at++ = ',';
  }
  if (!steps.empty()) --at;
  *at++ = ']';
  text_.grewTo(at);
}

void TraceFields::randoms(std::span<const float> values) {
  // The values are written straight into room made for the longest: a turn draws dozens.
  char* at = text_.room(2 + values.size() * (kRandomRoom + 1));
  *at++ = '[';
  for (const float value : values) {
    at = writeRandom(at, value);
    *at++ = ',';
  }
  // The last comma, if any, gives way to the bracket.
  if (!values.empty()) --at;
  *at++ = ']';
  text_.grewTo(at);
}

TraceFields& TraceFields::add(std::string_view fieldName, long long value) {
  name(fieldName);
  integer(value);
  return *this;
}

TraceFields& TraceFields::add(std::string_view fieldName, bool value) {
  name(fieldName);
  boolean(value);
  return *this;
}

TraceFields& TraceFields::add(std::string_view fieldName, std::string_view text) {
  name(fieldName);
  string(text);
  return *this;
}

TraceFields& TraceFields::add(std::string_view fieldName, const TraceFields& object) {
  name(fieldName);
  text_.append('{');
  text_.append(object.members());
  text_.append('}');
  return *this;
}

TraceFields& TraceFields::beginObject(std::string_view fieldName) {
  name(fieldName);
  text_.append('{');
  return *this;
}

TraceFields& TraceFields::endObject() {
  text_.append('}');
  return *this;
}

TraceFields& TraceFields::add(std::string_view fieldName, std::initializer_list<int> values) {
  name(fieldName);
  text_.append('[');
  bool first = true;
  for (int n : values) {
    if (!first) text_.append(',');
    first = false;
    integer(n);
  }
  text_.append(']');
  return *this;
}

TraceFields& TraceFields::add(std::string_view fieldName, std::span<const long long> values) {
  name(fieldName);
  numbers(values);
  return *this;
}

TraceFields& TraceFields::addNull(std::string_view fieldName) {
  name(fieldName);
  null();
  return *this;
}

TraceFields& TraceFields::addRandom(std::string_view fieldName, float value) {
  name(fieldName);
  random(value);
  return *this;
}

TraceFields& TraceFields::addRandoms(std::string_view fieldName, std::span<const float> values) {
  name(fieldName);
  randoms(values);
  return *this;
}

namespace {

// A text that fits, with its quotes, in the room made for a random value.
constexpr std::size_t kShortText = kRandomRoom - 2;

}  // namespace

TraceFields& TraceFields::add(const port::TraceRecord& record) {
  using Kind = port::TraceRecord::Kind;
  // No comma before the first field, nor before the first member of an object.
  bool comma = !text_.empty() && text_.back() != '{';
  for (const port::TraceRecord::Field& field : record.fields()) {
    const Kind kind = field.kind();
    if (kind == Kind::End) {
      text_.append('}');
      comma = true;
      continue;
    }
    // The name and a value of a known most length in room made once; the game's names are
    // checked as it is compiled (port::FieldName): none needs escaping.
    char* at = writePlainName(text_.room(kPlainNameRoom + kRandomRoom), field.name(), comma);
    comma = kind != Kind::Begin;
    switch (kind) {
      case Kind::Integer:
        at = writeInteger(at, field.integer());
        break;
      case Kind::Boolean:
        // With the literal's zero after "true", written over next.
        std::memcpy(at, field.boolean() ? "true" : "false", 5);
        at += field.boolean() ? 4 : 5;
        break;
      case Kind::Random:
        at = writeRandom(at, field.random());
        break;
      case Kind::Null:
        std::memcpy(at, "null", 4);
        at += 4;
        break;
      case Kind::Begin:
        *at++ = '{';
        break;
      case Kind::Text:
        // The game's words, short and plain, in the room made; anything else as strings go.
        if (field.text().size() <= kShortText) {
          *at = '"';
          if (char* const end = copyPlain(at + 1, field.text())) {
            *end = '"';
            at = end + 1;
            break;
          }
        }
        text_.grewTo(at);
        string(field.text());
        continue;
      case Kind::Numbers:
        text_.grewTo(at);
        numbers(field.numbers());
        continue;
      case Kind::Randoms:
        text_.grewTo(at);
        randoms(field.randoms());
        continue;
      case Kind::Draws:
        text_.grewTo(at);
        draws(field.draws());
        continue;
      case Kind::End:
        break;
    }
    text_.grewTo(at);
  }
  return *this;
}

void TraceFields::openLine(std::string_view ev, Micros now) {
  text_.clear();
  constexpr std::string_view kEv = "{\"ev\":\"";
  constexpr std::string_view kMs = "\",\"ms\":";
  char* at = text_.room(kEv.size() + kLongestPlain + kMs.size() + kLongestMillis);
  std::memcpy(at, kEv.data(), kEv.size());
  if (char* const end = copyPlain(at + kEv.size(), ev)) {
    std::memcpy(end, kMs.data(), kMs.size());
    text_.grewTo(writeMillis(end + kMs.size(), now));
    return;
  }
  text_.append("{\"ev\":");
  string(ev);
  text_.append(",\"ms\":");
  text_.grewTo(writeMillis(text_.room(kLongestMillis), now));
}

void TraceFields::closeLine() {
  text_.append("}\n");
}

// --- Trace -------------------------------------------------------------------------------

Trace::Trace(const std::string& path) : file_(std::make_unique<files::OutputFile>(path)) {
  out_ = file_.get();
}

void Trace::appendLine(std::string& out, std::string_view ev, Micros now,
                       const TraceFields& fields) {
  out += "{\"ev\":";
  appendJsonString(out, ev);
  out += ",\"ms\":";
  appendMillis(out, now);
  if (!fields.empty()) {
    out += ',';
    out += fields.members();
  }
  out += "}\n";
}

std::string Trace::line(std::string_view ev, Micros now, const TraceFields& fields) {
  std::string text;
  appendLine(text, ev, now, fields);
  return text;
}

void Trace::write(std::string_view ev, Micros now, const port::TraceRecord& record) {
  if (!enabled()) return;
  fields_.openLine(ev, now);
  fields_.add(record);
  fields_.closeLine();
  out_->write(fields_.line());
}

void Trace::write(std::string_view ev, Micros now, const TraceFields& fields) {
  if (out_ == nullptr) return;
  line_.clear();
  appendLine(line_, ev, now, fields);
  out_->write(line_);
}

void Trace::flush() {
  if (out_ != nullptr) out_->flush();
}

void Trace::close() {
  if (file_) file_->close();
}

}  // namespace piramelo::harness
