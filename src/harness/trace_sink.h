// SPDX-License-Identifier: MIT
#pragma once
// Where the harness sends the game's trace records. The trace's form is the sink's alone:
// `Trace` (trace.h) writes JSON Lines; another form is one more class like it, chosen where a
// run is wired.
#include <string_view>

#include "files/output_file.h"
#include "machine/cost_model.h"
#include "port/trace_record.h"

namespace piramelo::harness {

class TraceSink {
 public:
  virtual ~TraceSink() = default;

  // False for a sink that writes nothing: the game then builds no records at all.
  virtual bool enabled() const = 0;
  // One record named `ev`, made at `now` on the virtual clock.
  virtual void write(std::string_view ev, machine::Micros now, const port::TraceRecord& record) = 0;
  // The end of the run: whatever is held goes out.
  virtual void flush() = 0;
  // The file written, if any, for the harness to watch; null when there is none.
  virtual files::OutputFile* file() const = 0;

 protected:
  TraceSink() = default;
  TraceSink(const TraceSink&) = default;
  TraceSink(TraceSink&&) = default;
  TraceSink& operator=(const TraceSink&) = default;
  TraceSink& operator=(TraceSink&&) = default;
};

}  // namespace piramelo::harness
