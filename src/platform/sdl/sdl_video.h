#pragma once
// The window: shows the emulated screen, 4:3 and letterboxed, scaled without smoothing.
#include <string>

#include "platform/cost_model.h"
#include "platform/screen.h"
#include "platform/sdl/sdl_handles.h"

namespace platform::sdl {

inline constexpr int kDefaultRefreshHz = 60;

class SdlVideo {
 public:
  bool open(std::string* error);
  // Converts the screen's pixel values through its colours of the moment and shows them.
  void present(const Screen& screen);
  void toggleFullscreen();
  // One refresh of the display the window is on.
  Micros refreshInterval() const;

 private:
  bool createRenderer(std::string* error);
  void uploadFrame(const Screen& screen);

  WindowPtr window_;
  RendererPtr renderer_;
  TexturePtr texture_;
};

}  // namespace platform::sdl
