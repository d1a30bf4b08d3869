// SPDX-License-Identifier: MIT
#include "harness/trace_fields.h"

#include <type_traits>

namespace piramelo::harness {

using port::TraceRecord;

void addTraceFields(TraceFields& fields, const TraceRecord& record) {
  for (const auto& [name, value] : record.fields()) {
    std::visit(
        [&fields, &fieldName = name](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, float>) {
            fields.addRandom(fieldName, v);
          } else if constexpr (std::is_same_v<V, std::vector<float>>) {
            fields.addRandoms(fieldName, v);
          } else if constexpr (std::is_same_v<V, std::shared_ptr<const TraceRecord>>) {
            fields.beginObject(fieldName);
            addTraceFields(fields, *v);
            fields.endObject();
          } else if constexpr (std::is_same_v<V, std::nullptr_t>) {
            fields.addNull(fieldName);
          } else {
            fields.add(fieldName, v);
          }
        },
        value);
  }
}

void Trace::write(std::string_view ev, machine::Micros now, const TraceRecord& record) {
  if (!enabled()) return;
  fields_.clear();
  addTraceFields(fields_, record);
  write(ev, now, fields_);
}

}  // namespace piramelo::harness
