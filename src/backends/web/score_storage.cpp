// SPDX-License-Identifier: MIT
#include "backends/web/score_storage.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

namespace piramelo::backends::web {

namespace {

// clang-format off
// Each returns null, or the reason of the failure in memory from malloc.
EM_JS(char*, pageMountScores, (const char* directory), {
  try {
    var path = UTF8ToString(directory);
    // The mount needs a directory that exists; this makes it along with its parents, and accepts
    // one already there.
    FS.mkdirTree(path);
    FS.mount(IDBFS, {}, path);
    return 0;
  } catch (e) {
    return allocateUTF8(String(e && e.message || e));
  }
});

// The C++ caller is suspended until the promise settles. Both a thrown error and one given to the
// callback resolve it, so each comes back as a returned reason.
EM_ASYNC_JS(char*, pageSyncScores, (int fromStorage), {
  var failure = await new Promise(function(resolve) {
    try {
      // True fills the folder from the browser's storage; false writes the folder out to it.
      FS.syncfs(fromStorage !== 0, function(error) { resolve(error || null); });
    } catch (e) {
      resolve(e);
    }
  });
  if (!failure) return 0;
  var reason = failure.message || failure.name || String(failure);
  if (failure.errno !== undefined && !failure.message) reason = "error " + failure.errno;
  return allocateUTF8(reason);
});
// clang-format on

struct FreeText {
  void operator()(char* text) const { std::free(text); }
};

std::string takeReason(char* text) {
  // Owns the text before the copy is made, so it is freed even if building the string throws.
  const std::unique_ptr<char, FreeText> owned(text);
  return owned ? std::string(owned.get()) : std::string();
}

}  // namespace

void ScoreStorage::fetch() {
  if (!mounted_) {
    if (char* failure = pageMountScores(directory_.c_str())) {
      fail("cannot open the browser's storage", takeReason(failure));
    }
    // Reached only after a successful mount, since fail() throws: a failed mount is tried again at
    // the next fetch, while a failed read leaves the folder mounted.
    mounted_ = true;
  }
  if (char* failure = pageSyncScores(1)) {
    fail("cannot read the browser's storage", takeReason(failure));
  }
}

void ScoreStorage::store() {
  if (char* failure = pageSyncScores(0)) {
    fail("cannot write to the browser's storage", takeReason(failure));
  }
}

void ScoreStorage::fail(const std::string& what, const std::string& reason) {
  throw StorageError(what + ": " + reason);
}

}  // namespace piramelo::backends::web
