// SPDX-License-Identifier: MIT
#pragma once
// The files a run writes (trace, sound log, recording, the script's shots) may not be the
// files it reads (the script, QZ.SCO), nor one another: an output opened over an input would
// destroy it before it was read. Devices and FIFOs are left out: writing two outputs to
// /dev/null harms nothing.
#include <string>
#include <vector>

#include "app/options.h"
#include "harness/script.h"

namespace piramelo::app {

// Throws UsageError naming both files when two of them are one. `scoreFile` is QZ.SCO's name.
void checkOutputNames(const Options& options, const std::vector<harness::ScriptEvent>& events,
                      const std::string& scoreFile);

}  // namespace piramelo::app
