#pragma once
// The game trace: JSON Lines, each record with `ev` first and `ms` (the virtual clock) second.
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/cost_model.h"
#include "platform/output_file.h"

namespace platform {

using TraceFields = nlohmann::ordered_json;

// The virtual clock in milliseconds, as a number that prints with at most three decimals.
double traceMillis(Micros micros);
// A random value as a number that prints with 9 significant digits, enough to give back the
// single-precision value exactly.
double traceRandom(float value);

class Trace {
 public:
  Trace() = default;
  // Opens the file for writing (output_file.h); throws FileError when it cannot.
  explicit Trace(const std::string& path);
  // For tests: write to a stream owned by the caller.
  explicit Trace(std::ostream* out) : out_(out) {}

  bool enabled() const { return out_ != nullptr; }
  // `fields` must be an object (or null); its members follow `ev` and `ms`.
  void write(std::string_view ev, Micros now, const TraceFields& fields = {});
  void flush();
  // The file written, if any (for the machine to watch), and the end of the run: the file is
  // closed and in place. Throws FileError.
  OutputFile* file() const { return file_.get(); }
  void close();

 private:
  std::unique_ptr<OutputFile> file_;
  std::ostream* out_ = nullptr;
};

}  // namespace platform
