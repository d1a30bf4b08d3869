// SPDX-License-Identifier: MIT
#include "harness/trace_fields.h"

namespace piramelo::harness {

using port::TraceRecord;

void addTraceFields(TraceFields& fields, const TraceRecord& record) {
  for (const TraceRecord::Field& field : record.fields()) {
    switch (field.kind()) {
      case TraceRecord::Kind::Integer:
        fields.add(field.name(), field.integer());
        break;
      case TraceRecord::Kind::Boolean:
        fields.add(field.name(), field.boolean());
        break;
      case TraceRecord::Kind::Text:
        fields.add(field.name(), field.text());
        break;
      case TraceRecord::Kind::Random:
        fields.addRandom(field.name(), field.random());
        break;
      case TraceRecord::Kind::Numbers:
        fields.add(field.name(), field.numbers());
        break;
      case TraceRecord::Kind::Randoms:
        fields.addRandoms(field.name(), field.randoms());
        break;
      case TraceRecord::Kind::Null:
        fields.addNull(field.name());
        break;
      case TraceRecord::Kind::Begin:
        fields.beginObject(field.name());
        break;
      case TraceRecord::Kind::End:
        fields.endObject();
        break;
    }
  }
}

void Trace::write(std::string_view ev, machine::Micros now, const TraceRecord& record) {
  if (!enabled()) return;
  fields_.clear();
  addTraceFields(fields_, record);
  write(ev, now, fields_);
}

}  // namespace piramelo::harness
