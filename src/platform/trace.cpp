#include "platform/trace.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/errors.h"

namespace platform {

namespace {

constexpr Micros kMicrosPerMilli = 1000;

// A whole number of milliseconds goes out as an integer, so that it prints "20" and not "20.0".
TraceFields millisValue(Micros micros) {
  if (micros % kMicrosPerMilli == 0) return micros / kMicrosPerMilli;
  return traceMillis(micros);
}

}  // namespace

double traceMillis(Micros micros) {
  return static_cast<double>(micros) / static_cast<double>(kMicrosPerMilli);
}

double traceRandom(float value) {
  // Nine significant digits tell every single-precision value apart; the double nearest to
  // them then prints with no more digits than that.
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return std::strtod(text, nullptr);
}

Trace::Trace(const std::string& path) : file_(std::make_unique<OutputFile>(path)) {
  out_ = &file_->stream();
}

void Trace::write(std::string_view ev, Micros now, const TraceFields& fields) {
  if (out_ == nullptr) return;
  if (!fields.is_null() && !fields.is_object()) {
    throw std::invalid_argument("trace fields must be an object");
  }
  TraceFields record;
  record["ev"] = std::string(ev);
  record["ms"] = millisValue(now);
  if (fields.is_object()) {
    for (auto it = fields.begin(); it != fields.end(); ++it)
      record[it.key()] = it.value();
  }
  // Replacing bad UTF-8 keeps a stray byte in a typed name from stopping the run.
  *out_ << record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

void Trace::flush() {
  if (out_ != nullptr) out_->flush();
}

void Trace::close() {
  if (file_) file_->close();
}

}  // namespace platform
