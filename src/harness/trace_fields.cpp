// SPDX-License-Identifier: MIT
// The game's records as the trace writes them.
#include "harness/trace.h"

namespace piramelo::harness {

using port::TraceRecord;

// Turns a game record into JSON text in one walk over its flat field list. Begin carries the name
// of a nested object and opens its brace, and a later End closes it, so nesting needs no
// recursion. The sink's write puts the same walk between the start and the end of a line.
TraceFields& TraceFields::add(const TraceRecord& record) {
  // The game's names are checked as it is compiled (port::FieldName): none needs escaping.
  for (const TraceRecord::Field& field : record.fields()) {
    // End only closes an object; a name here would leave a key with no value before the brace.
    if (field.kind() != TraceRecord::Kind::End) plainName(field.name());
    switch (field.kind()) {
      case TraceRecord::Kind::Integer:
        integer(field.integer());
        break;
      case TraceRecord::Kind::Boolean:
        boolean(field.boolean());
        break;
      case TraceRecord::Kind::Text:
        string(field.text());
        break;
      case TraceRecord::Kind::Random:
        random(field.random());
        break;
      case TraceRecord::Kind::Numbers:
        numbers(field.numbers());
        break;
      case TraceRecord::Kind::Randoms:
        randoms(field.randoms());
        break;
      case TraceRecord::Kind::Null:
        null();
        break;
      case TraceRecord::Kind::Begin:
        text_.append('{');
        break;
      case TraceRecord::Kind::End:
        text_.append('}');
        break;
    }
  }
  return *this;
}

void Trace::write(std::string_view ev, machine::Micros now, const TraceRecord& record) {
  if (!enabled()) return;
  fields_.openLine(ev, now);
  fields_.add(record);
  fields_.closeLine();
  // A view into the text that fields_ holds, so it must be used before the next record changes
  // that text.
  const std::string_view line = fields_.line();
  out_->write(line.data(), static_cast<std::streamsize>(line.size()));
}

}  // namespace piramelo::harness
