// SPDX-License-Identifier: MIT
#pragma once
// System calls for the file writers that fail where a test says, with the error it says:
// whoever runs the tests (root too) sees the failure, as permission bits could not promise.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "files/file_calls.h"

namespace piramelo::test_support {

class FailingFileCalls : public files::FileCalls {
 public:
  // The `nth` call of this kind from now (from 1) whose file's name holds `pathPart` fails with
  // `error`; the others go ahead. Calls on an open descriptor name no file.
  void failOn(files::FileCall call, int error, int nth = 1, std::string pathPart = "") {
    faults_[call] = {error, nth, std::move(pathPart), 0};
  }
  // The disk takes `bytes` more bytes, then is full.
  void fillAfter(std::size_t bytes) { room_ = bytes; }
  int calls(files::FileCall call) const;

 protected:
  int fault(files::FileCall call, const std::string& path) override;
  std::size_t room(std::size_t size) override;

 private:
  struct Fault {
    int error = 0;
    int nth = 1;
    std::string pathPart;
    int seen = 0;
  };
  std::map<files::FileCall, Fault> faults_;
  std::map<files::FileCall, int> made_;
  std::optional<std::size_t> room_;
};

}  // namespace piramelo::test_support
