// SPDX-License-Identifier: MIT
#include "files/directory_lock.h"

#include <fcntl.h>

#include <cerrno>

#include "files/file_error.h"

namespace platform {

DirectoryLock::DirectoryLock(FileCalls& calls, const std::filesystem::path& directory) {
  const std::filesystem::path shown = directory.empty() ? std::filesystem::path(".") : directory;
  fd_ = Descriptor(calls.open(shown.string(), O_RDONLY | O_DIRECTORY));
  if (!fd_.isOpen()) throw FileError(shown, "cannot open the directory: " + reasonFor(errno));
  if (calls.lock(fd_.get()) != 0) throw FileError(shown, "cannot lock: " + reasonFor(errno));
}

}  // namespace platform
