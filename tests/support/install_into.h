// SPDX-License-Identifier: MIT
#pragma once
// Installs the build into a scratch prefix from a test, as `make install` does.
#include <filesystem>

namespace piramelo::test_support {

// Runs the build's install into PREFIX and leaves its records (install_manifest.txt and
// install_folders.txt, which `make uninstall BUILD=RECORDS` reads) in RECORDS, its output in
// RECORDS/install.txt. The build's own records of `make install` are left alone, and two tests
// never install at once. Returns the exit code.
int installInto(const std::filesystem::path& prefix, const std::filesystem::path& records);

}  // namespace piramelo::test_support
