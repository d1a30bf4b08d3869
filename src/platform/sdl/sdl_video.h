#pragma once
// The window: shows the emulated screen, 4:3 and letterboxed, scaled without smoothing.
#include <array>
#include <string>

#include "platform/cost_model.h"
#include "platform/screen.h"
#include "platform/sdl/sdl_handles.h"

namespace platform::sdl {

inline constexpr int kDefaultRefreshHz = 60;

class SdlVideo {
 public:
  bool open(std::string* error);
  // Converts the screen's pixel values through its colours of the moment and shows them. A
  // frame that has not changed since the last one is not shown again unless `force`d (the
  // window was uncovered or resized).
  void present(const Screen& screen, bool force);
  void toggleFullscreen();
  // One refresh of the display the window is on.
  Micros refreshInterval() const;

 private:
  bool createRenderer(std::string* error);
  void uploadFrame(const Screen& screen);
  bool unchanged(const Screen& screen) const;

  WindowPtr window_;
  RendererPtr renderer_;
  TexturePtr texture_;
  // What the window shows now.
  Screen::Pixels shownPixels_{};
  std::array<Rgb, 4> shownColors_{};
  bool shown_ = false;
};

}  // namespace platform::sdl
