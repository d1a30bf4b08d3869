#include "harness/trace_fields.h"

#include <type_traits>

namespace platform {

namespace {

TraceFields fieldValue(const TraceRecord::Value& value) {
  return std::visit(
      [](const auto& v) -> TraceFields {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, float>) {
          return traceRandom(v);
        } else if constexpr (std::is_same_v<V, std::vector<float>>) {
          TraceFields list = TraceFields::array();
          for (float f : v)
            list.push_back(traceRandom(f));
          return list;
        } else {
          return v;
        }
      },
      value);
}

}  // namespace

TraceFields traceFields(const TraceRecord& record) {
  TraceFields fields;
  for (const auto& [name, value] : record.fields())
    fields[name] = fieldValue(value);
  return fields;
}

}  // namespace platform
