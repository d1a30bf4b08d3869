#include "harness/trace.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <nlohmann/json.hpp>

#include "machine/errors.h"

namespace platform {

namespace {

constexpr Micros kMicrosPerMilli = 1000;

void appendInteger(std::string& out, long long value) {
  char digits[24];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, end.ptr);
}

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

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 Wide;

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
  // Nine digits: value * 10^(8 - e), rounded.
  const Wide scaled = static_cast<Wide>(mantissa) * kPowersOfTen[8 - exponent];
  auto digits = static_cast<std::uint64_t>(scaled >> shift);
  const Wide rest = scaled & ((static_cast<Wide>(1) << shift) - 1);
  const Wide half = static_cast<Wide>(1) << (shift - 1);
  if (rest > half || (rest == half && (digits & 1) != 0)) ++digits;
  if (digits == 1'000'000'000) {
    digits = 100'000'000;
    ++exponent;
  }
  char figures[9];
  for (int i = 8; i >= 0; --i) {
    figures[i] = static_cast<char>('0' + digits % 10);
    digits /= 10;
  }
  int count = 9;
  while (count > 1 && figures[count - 1] == '0')
    --count;
  char* at = text;
  if (exponent < -4) {
    // 5.96046448e-08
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
  } else {
    // 0.00123456789
    *at++ = '0';
    *at++ = '.';
    for (int i = -1; i > exponent; --i)
      *at++ = '0';
    std::memcpy(at, figures, static_cast<std::size_t>(count));
    at += count;
  }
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

// A double as the JSON library writes it, digit for digit: its own shortest-digits method, which
// now and then gives more digits than the shortest ("0.30353647499999997"), and its own layout.
void appendDouble(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char text[64];
  const char* end = nlohmann::detail::to_chars(text, text + sizeof text, value);
  out.append(text, static_cast<std::size_t>(end - text));
}

bool plainAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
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

}  // namespace

void appendMillis(std::string& out, Micros micros) {
  if (micros % kMicrosPerMilli == 0) {
    // A whole number of milliseconds goes out as an integer: "20", not "20.0".
    appendInteger(out, micros / kMicrosPerMilli);
  } else {
    appendDouble(out, static_cast<double>(micros) / static_cast<double>(kMicrosPerMilli));
  }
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
  if (!plainAscii(text)) {
    // Bytes beyond ASCII need checking as UTF-8; replacing bad ones keeps a stray byte in a
    // key from stopping the run. Rare enough to leave to the library.
    out += nlohmann::json(std::string(text))
               .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return;
  }
  out += '"';
  for (char c : text)
    appendEscaped(out, c);
  out += '"';
}

void appendRandom(std::string& out, float value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char text[32];
  std::size_t size = nineDigitsOfAFraction(text, value);
  if (size == 0) size = nineDigits(text, sizeof text, static_cast<double>(value));
  out.append(text, size);
  // A whole number keeps its decimal point ("0.0", "1.0"), so that it still reads as a
  // fraction.
  if (std::memchr(text, '.', size) == nullptr && std::memchr(text, 'e', size) == nullptr)
    out += ".0";
}

// --- Fields ------------------------------------------------------------------------------

void TraceFields::name(std::string_view fieldName) {
  if (!text_.empty()) text_ += ',';
  appendJsonString(text_, fieldName);
  text_ += ':';
}

TraceFields& TraceFields::add(std::string_view fieldName, long long value) {
  name(fieldName);
  appendInteger(text_, value);
  return *this;
}

TraceFields& TraceFields::add(std::string_view fieldName, bool value) {
  name(fieldName);
  text_ += value ? "true" : "false";
  return *this;
}

TraceFields& TraceFields::add(std::string_view fieldName, std::string_view text) {
  name(fieldName);
  appendJsonString(text_, text);
  return *this;
}

TraceFields& TraceFields::add(std::string_view fieldName, const TraceFields& object) {
  name(fieldName);
  text_ += '{';
  text_ += object.text_;
  text_ += '}';
  return *this;
}

TraceFields& TraceFields::add(std::string_view fieldName, std::initializer_list<int> numbers) {
  name(fieldName);
  text_ += '[';
  bool first = true;
  for (int n : numbers) {
    if (!first) text_ += ',';
    first = false;
    appendInteger(text_, n);
  }
  text_ += ']';
  return *this;
}

TraceFields& TraceFields::add(std::string_view fieldName, const std::vector<long long>& numbers) {
  name(fieldName);
  text_ += '[';
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) text_ += ',';
    appendInteger(text_, numbers[i]);
  }
  text_ += ']';
  return *this;
}

TraceFields& TraceFields::addNull(std::string_view fieldName) {
  name(fieldName);
  text_ += "null";
  return *this;
}

TraceFields& TraceFields::addRandom(std::string_view fieldName, float value) {
  name(fieldName);
  appendRandom(text_, value);
  return *this;
}

TraceFields& TraceFields::addRandoms(std::string_view fieldName, const std::vector<float>& values) {
  name(fieldName);
  text_ += '[';
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text_ += ',';
    appendRandom(text_, values[i]);
  }
  text_ += ']';
  return *this;
}

// --- Trace -------------------------------------------------------------------------------

Trace::Trace(const std::string& path) : file_(std::make_unique<OutputFile>(path)) {
  out_ = &file_->stream();
}

std::string Trace::line(std::string_view ev, Micros now, const TraceFields& fields) {
  std::string text = "{\"ev\":";
  appendJsonString(text, ev);
  text += ",\"ms\":";
  appendMillis(text, now);
  if (!fields.empty()) {
    text += ',';
    text += fields.members();
  }
  text += "}\n";
  return text;
}

void Trace::write(std::string_view ev, Micros now, const TraceFields& fields) {
  if (out_ == nullptr) return;
  const std::string text = line(ev, now, fields);
  out_->write(text.data(), static_cast<std::streamsize>(text.size()));
}

void Trace::flush() {
  if (out_ != nullptr) out_->flush();
}

void Trace::close() {
  if (file_) file_->close();
}

}  // namespace platform
