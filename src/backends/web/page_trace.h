#pragma once
// The trace on its way to the page. Each line goes to the page as soon as it is complete, so the
// page can offer the trace for download, and a test can read it, while the game still runs.
#include <streambuf>
#include <string>

namespace platform::web {

class PageTraceBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  void add(char c);
  void send();

  std::string pending_;
};

}  // namespace platform::web
