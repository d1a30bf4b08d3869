#pragma once
// The game's trace records as JSON fields.
#include "harness/trace.h"
#include "port/trace_record.h"

namespace platform {

TraceFields traceFields(const TraceRecord& record);

}  // namespace platform
