// SPDX-License-Identifier: MIT
#pragma once
// The game trace as JSON Lines, each record with `ev` first and `ms` (the virtual clock) second.
//
// Records are written straight into text in the order their fields are added, with no JSON
// object built on the way; the text is what a JSON library would write for the same fields.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/output_file.h"
#include "harness/trace_sink.h"
#include "harness/trace_text.h"
#include "machine/cost_model.h"
#include "port/trace_record.h"

namespace piramelo::harness {

// The fields of one record after `ev` and `ms`, or of an object nested in one.
class TraceFields {
 public:
  TraceFields& add(std::string_view name, long long value);
  TraceFields& add(std::string_view name, int value) {
    return add(name, static_cast<long long>(value));
  }
  TraceFields& add(std::string_view name, bool value);
  TraceFields& add(std::string_view name, std::string_view text);
  TraceFields& add(std::string_view name, const char* text) {
    return add(name, std::string_view(text));
  }
  TraceFields& add(std::string_view name, const std::string& text) {
    return add(name, std::string_view(text));
  }
  TraceFields& add(std::string_view name, const TraceFields& object);
  // An object written in place: the fields added between these two are its members.
  TraceFields& beginObject(std::string_view name);
  TraceFields& endObject();
  TraceFields& add(std::string_view name, std::initializer_list<int> numbers);
  TraceFields& add(std::string_view name, std::span<const long long> numbers);
  TraceFields& add(std::string_view name, const std::vector<long long>& numbers) {
    return add(name, std::span<const long long>(numbers));
  }
  TraceFields& addNull(std::string_view name);
  // A random value with 9 significant digits, which give back the single-precision value.
  TraceFields& addRandom(std::string_view name, float value);
  TraceFields& addRandoms(std::string_view name, std::span<const float> values);

  // The fields of the game's record, a nested record as an object written in place.
  TraceFields& add(const port::TraceRecord& record);

  bool empty() const { return text_.empty(); }
  // Back to no fields, keeping the space the text had.
  void clear() { text_.clear(); }
  // The members as JSON text without the braces: `"a":1,"b":true`.
  std::string_view members() const { return text_.view(); }

 private:
  friend class Trace;

  // A name with its comma (but for the first field or member) and colon, escaped as needed.
  void name(std::string_view fieldName);
  // A value.
  void integer(long long value);
  void boolean(bool value);
  void string(std::string_view text);
  void numbers(std::span<const long long> values);
  void null();
  void random(float value);
  void randoms(std::span<const float> values);
  void draws(std::span<const std::uint32_t> steps);
  // For the JSON Lines sink: a whole line in the same text, opened with `ev` and `ms`, the
  // fields written after them, then closed with its brace and line end. No copy of the fields
  // is made on the way to the file.
  void openLine(std::string_view ev, machine::Micros now);
  void closeLine();
  std::string_view line() const { return text_.view(); }

  TraceText text_;
};

// The virtual clock in milliseconds, as JSON writes it: at most three decimals.
std::string traceMillis(machine::Micros micros);
// A random value as the number the trace holds for it: its 9 significant digits, read back.
double traceRandom(float value);

// Append JSON text to `out`: the clock in milliseconds, `text` as a string, a random value as
// the number `traceRandom` gives.
void appendMillis(std::string& out, machine::Micros micros);
void appendJsonString(std::string& out, std::string_view text);
void appendRandom(std::string& out, float value);

// The JSON Lines sink.
class Trace : public TraceSink {
 public:
  Trace() = default;
  // Opens the file for writing (output_file.h); throws FileError when it cannot.
  explicit Trace(const std::string& path);
  // Write to a sink owned by the caller: the page, or a test's string.
  explicit Trace(files::TextOut* out) : out_(out) {}

  bool enabled() const override { return out_ != nullptr; }
  // The game's record, written straight into the line.
  void write(std::string_view ev, machine::Micros now, const port::TraceRecord& record) override;
  void write(std::string_view ev, machine::Micros now, const TraceFields& fields = {});
  // The line `write` puts out, with its line end.
  static std::string line(std::string_view ev, machine::Micros now, const TraceFields& fields);
  void flush() override;
  // The file written, if any (for the machine to watch), and the end of the run: the file is
  // closed and in place. Throws FileError.
  files::OutputFile* file() const override { return file_.get(); }
  void close();

 private:
  static void appendLine(std::string& out, std::string_view ev, machine::Micros now,
                         const TraceFields& fields);

  std::unique_ptr<files::OutputFile> file_;
  files::TextOut* out_ = nullptr;
  // The line being written and the fields of the record, kept from record to record so that
  // their space is reused.
  std::string line_;
  TraceFields fields_;
};

}  // namespace piramelo::harness
