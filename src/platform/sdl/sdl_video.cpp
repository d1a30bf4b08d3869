#include "platform/sdl/sdl_video.h"

#include "platform/sdl/frame_pixels.h"
#include "platform/sdl/letterbox.h"

namespace platform::sdl {

namespace {

constexpr char kWindowTitle[] = "Piramelo";
constexpr int kSmallestWindowWidth = 320;
constexpr int kSmallestWindowHeight = 240;

Area firstWindowSize() {
  SDL_Rect usable{0, 0, kLargestWindowWidth, kLargestWindowHeight + kWindowFrameAllowance};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) usable = {0, 0, mode.w, mode.h};
  }
  const Area size = initialWindowSize(usable.w, usable.h);
  if (size.width < kSmallestWindowWidth) return {0, 0, kSmallestWindowWidth, kSmallestWindowHeight};
  return size;
}

}  // namespace

bool SdlVideo::open(std::string* error) {
  // Sharp pixel edges, as the old monitor showed them, not a blur.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  const Area size = firstWindowSize();
  window_.reset(SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 size.width, size.height,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window_) {
    *error = SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_.get(), kSmallestWindowWidth, kSmallestWindowHeight);
  if (!createRenderer(error)) return false;
  texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                   SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight));
  if (!texture_) {
    *error = SDL_GetError();
    return false;
  }
  return true;
}

bool SdlVideo::createRenderer(std::string* error) {
  // Vsync where the driver has it; any renderer at all where it has not.
  const Uint32 attempts[] = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC,
                             SDL_RENDERER_ACCELERATED, SDL_RENDERER_SOFTWARE};
  for (Uint32 flags : attempts) {
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, flags));
    if (renderer_) return true;
  }
  *error = SDL_GetError();
  return false;
}

void SdlVideo::uploadFrame(const Screen& screen) {
  void* pixels = nullptr;
  int pitchBytes = 0;
  if (SDL_LockTexture(texture_.get(), nullptr, &pixels, &pitchBytes) != 0) return;
  convertFrame(screen.pixels(), screen.colorTable(), static_cast<std::uint32_t*>(pixels),
               pitchBytes / static_cast<int>(sizeof(std::uint32_t)));
  SDL_UnlockTexture(texture_.get());
}

bool SdlVideo::unchanged(const Screen& screen) const {
  return shown_ && screen.colorTable() == shownColors_ && screen.pixels() == shownPixels_;
}

void SdlVideo::present(const Screen& screen, bool force) {
  if (!renderer_ || (!force && unchanged(screen))) return;
  shownPixels_ = screen.pixels();
  shownColors_ = screen.colorTable();
  shown_ = true;
  uploadFrame(screen);
  // The bars show the background colour, as the border of the old monitor did.
  const Rgb border = screen.colorTable()[0];
  SDL_SetRenderDrawColor(renderer_.get(), border.r, border.g, border.b, 0xFF);
  SDL_RenderClear(renderer_.get());
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &outputWidth, &outputHeight);
  const Area area = letterbox(outputWidth, outputHeight);
  const SDL_Rect destination{area.x, area.y, area.width, area.height};
  SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &destination);
  SDL_RenderPresent(renderer_.get());
}

void SdlVideo::toggleFullscreen() {
  if (!window_) return;
  const bool fullscreen = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_.get(), fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  shown_ = false;
}

Micros SdlVideo::refreshInterval() const {
  int hz = kDefaultRefreshHz;
  SDL_DisplayMode mode;
  const int display = window_ ? SDL_GetWindowDisplayIndex(window_.get()) : 0;
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    hz = mode.refresh_rate;
  }
  return 1'000'000 / hz;
}

}  // namespace platform::sdl
