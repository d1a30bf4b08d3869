// SPDX-License-Identifier: MIT
#pragma once
// The window: shows the emulated screen in the shape the old monitor gave it, scaled sharply
// (see letterbox.h), with the background colour around it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "backends/sdl/sdl_handles.h"
#include "backends/sdl/window_settings.h"
#include "backends/support/letterbox.h"
#include "backends/support/smooth_scale.h"
#include "machine/cost_model.h"
#include "machine/screen.h"

namespace piramelo::backends::sdl {

inline constexpr int kDefaultRefreshHz = 60;

class SdlVideo {
 public:
  bool open(const VideoSettings& settings, std::string* error);
  // Converts the screen's pixel values through its colours of the moment and shows them. A
  // frame that has not changed since the last one is not shown again unless `force`d (the
  // window was uncovered or resized). Returns whether it showed one.
  // With `picture`, the frame drawn is also read back into it (ARGB, row after row).
  bool present(const machine::Screen& screen, bool force,
               std::vector<std::uint32_t>* picture = nullptr);
  // While paused the picture is shown dimmed under a "PAUSA" banner (pause_banner.h).
  void setPaused(bool paused) { paused_ = paused; }
  // The picture as the window shows it now (its shape and size, without the bars), ARGB row
  // after row; false when it cannot be read back.
  bool capture(const machine::Screen& screen, int* width, int* height,
               std::vector<std::uint32_t>* pixels);
  // The window shows this screen as it stands now.
  bool showing(const machine::Screen& screen) const;
  void toggleFullscreen();
  bool fullscreen() const;
  // A few words after the window's name in its title, or the name alone for "".
  void setTitleNote(const std::string& note);
  // The renderer drawing the window ("opengl", "software"...).
  std::string rendererName() const;
  // One refresh of the display the window is on.
  machine::Micros refreshInterval() const;

 private:
  bool createRenderer(std::string* error);
  bool createAcceleratedRenderer();
  bool createSoftwareRenderer();
  void uploadFrame(const machine::Screen& screen);
  // The picture scaled up by whole multiples, made again when the multiples change; null when
  // the renderer cannot draw into a texture.
  SDL_Texture* blocksFor(const support::ScreenLayout& layout);
  // The software renderer's picture at its final size, both steps of the scale done here.
  SDL_Texture* scaledPicture(const machine::Screen& screen, const support::ScreenLayout& layout);
  // The same, with the bars, straight into the window's own pixels, which the software
  // renderer draws into: no texture in between, and no copy of it. False when the window's
  // pixels are of a kind the scale does not write.
  // With `changed`, only what changed is drawn again, unless the window's pixels, the
  // layout or the way of drawing changed since the last frame; returns in `*whole` whether the
  // whole picture was drawn.
  bool drawIntoWindow(const machine::Screen& screen, const support::ScreenLayout& layout,
                      int outputWidth, int outputHeight, const support::ChangedRows* changed,
                      bool* whole);
  // Hands the display only what was drawn again in the window.
  void showBands(const support::ScreenLayout& layout);
  // Drawn over the finished picture, as a step of its own (a paused frame is always drawn
  // whole, and so is the first frame after it).
  void drawPauseOverlay(const support::Area& picture);
  // With `picture`, the output as drawn so far read back into it.
  void readBack(int outputWidth, int outputHeight, std::vector<std::uint32_t>* picture);

  VideoSettings settings_;
  WindowPtr window_;
  RendererPtr renderer_;
  TexturePtr texture_;  // the 320 x 200 frame
  TexturePtr blocks_;
  bool software_ = false;
  support::SmoothScale smoothScale_;
  TexturePtr picture_;
  int pictureWidth_ = 0;
  int pictureHeight_ = 0;
  int blocksX_ = 0;
  int blocksY_ = 0;
  int largestTexture_ = 0;  // 0 when the renderer sets no limit
  // What the window shows now.
  machine::Screen::Pixels shownPixels_{};
  std::array<machine::Rgb, 4> shownColors_{};
  bool shown_ = false;
  bool paused_ = false;
  support::Area shownArea_;        // where the last frame put the picture
  std::uint64_t shownChange_ = 0;  // the screen's change count when it was shown
  // How the last frame went into the window's own pixels, when it did.
  bool drewIntoWindow_ = false;
  const void* drawnSurface_ = nullptr;
  support::ScreenLayout drawnLayout_;
};

}  // namespace piramelo::backends::sdl
