// SPDX-License-Identifier: MIT
#include "support/install_into.h"

#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace piramelo::test_support {

int installInto(const std::filesystem::path& prefix, const std::filesystem::path& records) {
  const std::string build = PIRAMELO_BUILD_DIR;
  // One component has records of its own; the lock keeps a second test's install off them.
  const std::string command =
      "flock '" + build +
      "/test-install.lock' sh -c 'cmake --install \"$0\" --component "
      "Unspecified --prefix \"$1\" && cp \"$0/install_manifest_Unspecified.txt\" "
      "\"$2/install_manifest.txt\" && cp \"$0/install_folders_Unspecified.txt\" "
      "\"$2/install_folders.txt\"' '" +
      build + "' '" + prefix.string() + "' '" + records.string() + "' >'" +
      (records / "install.txt").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace piramelo::test_support
