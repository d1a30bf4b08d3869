// SPDX-License-Identifier: MIT
#pragma once
// One record of the game trace as the game gives it: named fields in the order they are
// written. How a record is printed (JSON, the clock, the digits of a random value) is the
// harness's business, so the game needs no JSON here.
//
// A record is built on the stack for every turn, so it holds its fields in room of its own and
// allocates nothing: names (FieldName), strings and lists of numbers are copied into the
// record, and a list of random values is a view of the caller's (a turn can draw any number of
// them). A nested record is written in place, between beginObject and endObject. More fields
// or numbers than its room is a fault of the game's code, and throws.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <forward_list>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace piramelo::port {

// A field's name: one of the game's literals, checked as the game is compiled to be printable
// ASCII with no quote or backslash, so that a trace can copy it as it is, unescaped, and to be
// at most 15 bytes, kept in place with its size after them: sixteen bytes in all, copied as
// a whole.
class FieldName {
 public:
  static constexpr std::size_t kLongest = 15;
  static constexpr std::size_t kWhole = kLongest + 1;

  // Left unset: the room for a record's fields.
  FieldName() = default;

  // Not explicit: a literal is a name where the record asks for one. The room after the name
  // is filled with spaces, not zeros: the browser build's compiler (clang 14) writes a made
  // constant ending in zeros as bitcode its own linker cannot read ("explicit gep type does not
  // match pointee type"). A writer goes on from the name's size, so the filling is never read.
  template <std::size_t N>
  consteval FieldName(const char (&literal)[N]) : size_(static_cast<std::uint8_t>(N - 1)) {
    if (N - 1 > kLongest) throw "a field name longer than 15 bytes";
    for (std::size_t i = 0; i < kLongest; ++i) {
      const char c = i < size_ ? literal[i] : ' ';
      if (i < size_ && (c < ' ' || c > '~' || c == '"' || c == '\\'))
        throw "a field name that needs escaping";
      bytes_[i] = c;
    }
  }
  std::string_view text() const { return {bytes_, size_}; }
  std::size_t size() const { return size_; }
  // Writes all kWhole bytes at `at`, the name first: the writer goes on from its size, over
  // what follows it.
  void copyWhole(char* at) const { std::memcpy(at, this, kWhole); }

 private:
  char bytes_[kLongest];
  std::uint8_t size_;
};
static_assert(sizeof(FieldName) == FieldName::kWhole);

class TraceRecord {
 public:
  enum class Kind : std::uint8_t {
    Integer,
    Boolean,
    Text,
    // A random value or the fruit threshold, a float; the trace prints it with the digits
    // that give it back exactly.
    Random,
    Numbers,
    Randoms,
    // The random values drawn, as the generator's steps: each value is its step over 2^24.
    Draws,
    Null,
    // The members of a nested record follow, up to its End; an End has no name.
    Begin,
    End,
  };

  class Field {
   public:
    Kind kind() const { return kind_; }
    const FieldName& name() const { return name_; }
    long long integer() const { return value_.integer; }
    bool boolean() const { return value_.boolean; }
    float random() const { return value_.random; }
    std::string_view text() const { return {value_.text.data, value_.text.size}; }
    std::span<const long long> numbers() const {
      return {value_.numbers.data, value_.numbers.size};
    }
    std::span<const float> randoms() const { return {value_.randoms.data, value_.randoms.size}; }
    std::span<const std::uint32_t> draws() const { return {value_.draws.data, value_.draws.size}; }

   private:
    friend class TraceRecord;
    // Pointers and sizes rather than views and spans, so that a field has nothing to set up
    // and a record's room is left as it is until used.
    template <typename T>
    struct Run {
      const T* data;
      std::size_t size;
    };
    union Value {
      long long integer;
      bool boolean;
      float random;
      Run<char> text;
      Run<long long> numbers;
      Run<float> randoms;
      Run<std::uint32_t> draws;
    };
    FieldName name_;
    Kind kind_;
    Value value_;
  };

  // Room enough for the largest record the game makes (a turn: 20 fields, 8 numbers), with
  // some to spare; a longer text than the room left (a player's name may be) goes to the heap.
  static constexpr std::size_t kMostFields = 32;
  static constexpr std::size_t kMostNumbers = 32;
  static constexpr std::size_t kTextRoom = 128;

  // Written out (not defaulted), so that a record made as `TraceRecord()` is not zeroed whole.
  TraceRecord() {}
  // Its fields point into its own room.
  TraceRecord(const TraceRecord&) = delete;
  TraceRecord& operator=(const TraceRecord&) = delete;

  TraceRecord& add(FieldName name, long long value) {
    next(name, Kind::Integer).value_.integer = value;
    return *this;
  }
  TraceRecord& add(FieldName name, int value) { return add(name, static_cast<long long>(value)); }
  TraceRecord& add(FieldName name, bool value) {
    next(name, Kind::Boolean).value_.boolean = value;
    return *this;
  }
  TraceRecord& add(FieldName name, std::string_view text) {
    next(name, Kind::Text).value_.text = {keep(text), text.size()};
    return *this;
  }
  TraceRecord& add(FieldName name, const char* text) { return add(name, std::string_view(text)); }
  TraceRecord& add(FieldName name, float value) {
    next(name, Kind::Random).value_.random = value;
    return *this;
  }
  TraceRecord& add(FieldName name, std::initializer_list<long long> numbers) {
    return addNumbers(name, numbers.begin(), numbers.size());
  }
  TraceRecord& add(FieldName name, const std::vector<long long>& numbers) {
    return addNumbers(name, numbers.data(), numbers.size());
  }
  // The values are not copied: they must stay as they are until the record is written.
  TraceRecord& add(FieldName name, std::span<const float> values) {
    next(name, Kind::Randoms).value_.randoms = {values.data(), values.size()};
    return *this;
  }
  TraceRecord& add(FieldName name, const std::vector<float>& values) {
    return add(name, std::span<const float>(values));
  }
  // A list that would be gone before the record is written.
  TraceRecord& add(FieldName name, std::vector<float>&& values) = delete;
  // The random values drawn, as the generator gives them (its steps, each value a step over
  // 2^24), which the trace writes with no work to find them out from a float; not copied.
  TraceRecord& addDraws(FieldName name, std::span<const std::uint32_t> steps) {
    next(name, Kind::Draws).value_.draws = {steps.data(), steps.size()};
    return *this;
  }
  TraceRecord& addNull(FieldName name) {
    next(name, Kind::Null);
    return *this;
  }
  // The fields added between these two are the members of the object `name`.
  TraceRecord& beginObject(FieldName name) {
    next(name, Kind::Begin);
    return *this;
  }
  TraceRecord& endObject() {
    next("", Kind::End);
    return *this;
  }

  std::span<const Field> fields() const { return {fields_.data(), count_}; }

 private:
  Field& next(FieldName name, Kind kind) {
    if (count_ == kMostFields) tooLarge();
    Field& field = fields_[count_++];
    field.name_ = name;
    field.kind_ = kind;
    return field;
  }
  TraceRecord& addNumbers(FieldName name, const long long* numbers, std::size_t size) {
    if (size > kMostNumbers - numberCount_) tooLarge();
    long long* const kept = numbers_.data() + numberCount_;
    std::copy(numbers, numbers + size, kept);
    numberCount_ += size;
    next(name, Kind::Numbers).value_.numbers = {kept, size};
    return *this;
  }
  // A copy of `text` that lasts as long as the record.
  const char* keep(std::string_view text) {
    if (text.size() > kTextRoom - textSize_) return longTexts_.emplace_front(text).data();
    char* const kept = text_.data() + textSize_;
    std::copy(text.begin(), text.end(), kept);
    textSize_ += text.size();
    return kept;
  }
  [[noreturn]] static void tooLarge() {
    throw std::length_error("a trace record with more fields or numbers than its room");
  }

  // Left unset beyond the counts: a turn's record is made a few thousand times an hour.
  std::array<Field, kMostFields> fields_;
  std::array<long long, kMostNumbers> numbers_;
  std::array<char, kTextRoom> text_;
  std::size_t count_ = 0;
  std::size_t numberCount_ = 0;
  std::size_t textSize_ = 0;
  std::forward_list<std::string> longTexts_;
};

}  // namespace piramelo::port
