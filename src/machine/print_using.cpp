// SPDX-License-Identifier: MIT
#include "machine/print_using.h"

#include <cstddef>

namespace piramelo::machine {

namespace {

// A field of the format, found at some position.
struct Field {
  enum class Kind { None, Number, Text, FirstChar } kind = Kind::None;
  std::size_t width = 0;  // characters of the format it takes
};

// Needs i below format.size(). A kind of None means the character at i is plain text for the
// caller to copy.
Field fieldAt(std::string_view format, std::size_t i) {
  const char c = format[i];
  if (c == '#') {
    std::size_t n = 0;
    while (i + n < format.size() && format[i + n] == '#')
      ++n;
    return {Field::Kind::Number, n};
  }
  if (c == '!') return {Field::Kind::FirstChar, 1};
  if (c == '\\') {
    std::size_t j = i + 1;
    while (j < format.size() && format[j] == ' ')
      ++j;
    // Both backslashes count towards the width, so two blanks between them give 4. A backslash
    // with no partner after its blanks falls through and is copied as plain text.
    if (j < format.size() && format[j] == '\\') return {Field::Kind::Text, j - i + 1};
  }
  return {};
}

std::string rightAligned(int value, std::size_t width) {
  std::string digits = std::to_string(value);
  // The minus sign counts as a digit here: -12345 in a field of five comes out as "%-12345", wider
  // than the field.
  if (digits.size() > width) return "%" + digits;
  return std::string(width - digits.size(), ' ') + digits;
}

std::string fitted(const std::string& text, std::size_t width) {
  if (text.size() >= width) return text.substr(0, width);
  return text + std::string(width - text.size(), ' ');
}

std::string asText(const FormatValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  // A number in a text field keeps formatNumber's leading blank or minus, so "!" shows 7 as a
  // blank and -7 as "-".
  return formatNumber(std::get<int>(value));
}

int asNumber(const FormatValue& value) {
  if (const auto* n = std::get_if<int>(&value)) return *n;
  // Text given to a number field prints as 0.
  return 0;
}

bool hasField(std::string_view format) {
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (fieldAt(format, i).kind != Field::Kind::None) return true;
  }
  return false;
}

}  // namespace

std::string formatNumber(int n) {
  std::string text(1, n < 0 ? '-' : ' ');
  text += std::to_string(n < 0 ? -static_cast<long>(n) : static_cast<long>(n));
  text += ' ';
  return text;
}

std::string formatUsing(std::string_view format, const std::vector<FormatValue>& values) {
  std::string out;
  if (format.empty()) return out;
  // Without a field no value would ever be consumed, and restarting the format while values remain
  // would loop forever.
  const bool anyField = hasField(format);
  std::size_t next = 0;
  std::size_t i = 0;
  while (true) {
    if (i == format.size()) {
      // The format starts again while values remain, as long as it has a field for them.
      if (!anyField || next >= values.size()) break;
      i = 0;
    }
    const Field field = fieldAt(format, i);
    if (field.kind == Field::Kind::None) {
      out += format[i++];
      continue;
    }
    // Plain text ahead of the unfilled field is already out: "A#B#" with the single value 5 gives
    // "A5B".
    if (next >= values.size()) break;
    const FormatValue& value = values[next++];
    switch (field.kind) {
      case Field::Kind::Number:
        out += rightAligned(asNumber(value), field.width);
        break;
      case Field::Kind::Text:
        out += fitted(asText(value), field.width);
        break;
      case Field::Kind::FirstChar:
        out += fitted(asText(value), 1);
        break;
      case Field::Kind::None:
        break;
    }
    // A field found is at least one character wide, so the walk moves on.
    i += field.width;
  }
  return out;
}

}  // namespace piramelo::machine
