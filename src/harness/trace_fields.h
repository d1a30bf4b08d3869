#pragma once
// The game's trace records as the trace writes them.
#include "harness/trace.h"
#include "port/trace_record.h"

namespace platform {

TraceFields traceFields(const TraceRecord& record);

}  // namespace platform
