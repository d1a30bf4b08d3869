// SPDX-License-Identifier: MIT
#include "failing_file_calls.h"

#include <algorithm>

namespace piramelo::test_support {

// Counts every call passed to fault, answers it with 0 or a planned error, and lets room shrink
// sizes to the space left.
int FailingFileCalls::calls(files::FileCall call) const {
  const auto it = made_.find(call);
  return it == made_.end() ? 0 : it->second;
}

int FailingFileCalls::fault(files::FileCall call, const std::string& path) {
  ++made_[call];
  const auto it = faults_.find(call);
  if (it == faults_.end() || path.find(it->second.pathPart) == std::string::npos) return 0;
  // Only matching calls advance seen, so with nth 2 the second match fails and the third passes.
  return ++it->second.seen == it->second.nth ? it->second.error : 0;
}

std::size_t FailingFileCalls::room(std::size_t size) {
  if (!room_) return size;
  // With 10 bytes left, asking for 16 gives 10, then 0.
  const std::size_t allowed = std::min(size, *room_);
  *room_ -= allowed;
  return allowed;
}

}  // namespace piramelo::test_support
