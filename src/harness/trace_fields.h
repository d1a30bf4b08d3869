// SPDX-License-Identifier: MIT
#pragma once
// The game's trace records as the trace writes them.
#include "harness/trace.h"
#include "port/trace_record.h"

namespace piramelo::harness {

// Adds the record's fields to `fields`, a nested record as an object written in place.
void addTraceFields(TraceFields& fields, const port::TraceRecord& record);

}  // namespace piramelo::harness
