// SPDX-License-Identifier: MIT
#pragma once
// One record of the game trace as the game gives it: named fields in the order they are
// written. How a record is printed (JSON, the clock, the digits of a random value) is the
// harness's business, so the game needs no JSON here.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace piramelo::port {

class TraceRecord {
 public:
  // A random value or the fruit threshold is a float; the trace prints it with the digits that
  // give it back exactly.
  // A nested record is an object of its own; nullptr is a null.
  using Value =
      std::variant<long long, bool, std::string, float, std::vector<long long>, std::vector<float>,
                   std::shared_ptr<const TraceRecord>, std::nullptr_t>;
  // Names are the game's string literals: the record keeps them as views, not copies.
  using Field = std::pair<std::string_view, Value>;

  TraceRecord& add(std::string_view name, long long value) { return put(name, value); }
  TraceRecord& add(std::string_view name, int value) {
    return put(name, static_cast<long long>(value));
  }
  TraceRecord& add(std::string_view name, bool value) { return put(name, value); }
  TraceRecord& add(std::string_view name, std::string value) { return put(name, std::move(value)); }
  TraceRecord& add(std::string_view name, const char* value) {
    return put(name, std::string(value));
  }
  TraceRecord& add(std::string_view name, float value) { return put(name, value); }
  TraceRecord& add(std::string_view name, std::vector<long long> values) {
    return put(name, std::move(values));
  }
  TraceRecord& add(std::string_view name, std::vector<float> values) {
    return put(name, std::move(values));
  }

  TraceRecord& add(std::string_view name, const TraceRecord& object) {
    return put(name, std::make_shared<const TraceRecord>(object));
  }
  TraceRecord& add(std::string_view name, TraceRecord&& object) {
    return put(name, std::make_shared<const TraceRecord>(std::move(object)));
  }
  TraceRecord& addNull(std::string_view name) { return put(name, nullptr); }

  const std::vector<Field>& fields() const { return fields_; }

 private:
  // Room for a turn's fields at the first, rather than growing field by field.
  static constexpr std::size_t kUsualFields = 16;

  TraceRecord& put(std::string_view name, Value value) {
    if (fields_.capacity() == 0) fields_.reserve(kUsualFields);
    fields_.emplace_back(name, std::move(value));
    return *this;
  }
  std::vector<Field> fields_;
};

}  // namespace piramelo::port
