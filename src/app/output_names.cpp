// SPDX-License-Identifier: MIT
#include "app/output_names.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "files/file_error.h"
#include "files/whole_file.h"
#include "machine/errors.h"

namespace piramelo::app {

namespace {

namespace fs = std::filesystem;

struct NamedFile {
  std::string role;  // "the trace", "the script"...
  std::string path;
};

// Which file a name stands for, as the system finds it: the device and inode of a file that
// exists; for one yet to be made (or a link that leads nowhere yet), the device and inode of the
// folder it would be made in, and its name there. Devices and FIFOs are never the same file.
struct Identity {
  bool exists = false;
  bool special = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::string name;  // in the folder, for a file yet to be made
};

Identity identityOf(const std::string& path) {
  Identity identity;
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    identity.exists = true;
    identity.special = !S_ISREG(info.st_mode);
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    return identity;
  }
  fs::path real;
  try {
    real = files::followLinks(path);
  } catch (const files::FileError&) {
    identity.special = true;  // a loop of links: its opening fails, nothing is overwritten
    return identity;
  }
  const fs::path folder = real.parent_path().empty() ? fs::path(".") : real.parent_path();
  if (::stat(folder.c_str(), &info) == 0) {
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
  }
  identity.name = real.filename().string();
  return identity;
}

bool sameFile(const Identity& a, const Identity& b) {
  if (a.special || b.special || a.exists != b.exists) return false;
  return a.device == b.device && a.inode == b.inode && a.name == b.name;
}

void refuseIfSame(const NamedFile& output, const NamedFile& other) {
  if (!sameFile(identityOf(output.path), identityOf(other.path))) return;
  throw machine::UsageError(output.role + " " + output.path + " is " + other.role + " " +
                            other.path + ": it would be overwritten");
}

}  // namespace

void checkOutputNames(const Options& options, const std::vector<harness::ScriptEvent>& events,
                      const std::string& scoreFile) {
  std::vector<NamedFile> inputs;
  if (!options.script.empty()) inputs.push_back({"the script", options.script});
  inputs.push_back({"the high-score file", scoreFile});
  std::vector<NamedFile> outputs;
  if (!options.trace.empty()) outputs.push_back({"the trace", options.trace});
  if (!options.soundLog.empty()) outputs.push_back({"the sound log", options.soundLog});
  if (!options.frameLog.empty()) outputs.push_back({"the frame log", options.frameLog});
  if (!options.record.empty()) outputs.push_back({"the recording", options.record});
  const std::size_t streams = outputs.size();
  for (const harness::ScriptEvent& event : events) {
    if (event.action.isShot()) {
      outputs.push_back({"the shot", event.action.shot});
    }
  }
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    for (const NamedFile& input : inputs)
      refuseIfSame(outputs[i], input);
    // A script may take one shot's name again; the other outputs are one file each.
    for (std::size_t j = 0; j < std::min(i, streams); ++j)
      refuseIfSame(outputs[i], outputs[j]);
  }
}

}  // namespace piramelo::app
