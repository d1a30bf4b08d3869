#include "platform/sdl/sdl_video.h"

#include <algorithm>
#include <iostream>
#include <optional>

#include "platform/sdl/frame_pixels.h"
#include "platform/sdl/window_icon.h"

namespace platform::sdl {

namespace {

constexpr char kWindowTitle[] = "Piramelo";
constexpr int kSmallestWindowWidth = 320;
constexpr int kSmallestWindowHeight = 200;

// The part of the desktop a window may take, or nullopt when the display does not say.
std::optional<SDL_Rect> usableDesktop() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) return usable;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) return SDL_Rect{0, 0, mode.w, mode.h};
  return std::nullopt;
}

// The scale asked for, or the largest that fits the desktop, with a word to the player.
Area scaledToFit(int wanted, PixelShape shape) {
  const std::optional<SDL_Rect> usable = usableDesktop();
  if (!usable) return scaledWindowSize(wanted, shape);
  const int scale = fittingScale(wanted, usable->w, usable->h, shape);
  if (scale != wanted) {
    std::cerr << "piramelo: a window at --scale " << wanted << " does not fit the desktop ("
              << usable->w << " x " << usable->h << "); it opens at --scale " << scale << "\n";
  }
  return scaledWindowSize(scale, shape);
}

Area firstWindowSize(const VideoSettings& settings) {
  if (settings.scale) return scaledToFit(*settings.scale, settings.shape);
  const SDL_Rect usable = usableDesktop().value_or(
      SDL_Rect{0, 0, kLargestWindowWidth, kLargestWindowHeight + kWindowFrameAllowance});
  const Area size = initialWindowSize(usable.w, usable.h, settings.shape);
  if (size.width < kSmallestWindowWidth) return scaledWindowSize(1, settings.shape);
  return size;
}

Uint32 windowFlags(const VideoSettings& settings) {
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  return flags;
}

// The desktop shows ZUMO for the window too, as it does for the menu entry.
void setIcon(SDL_Window* window) {
  constexpr int kBytesPerPixel = 4;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(windowIconPixels()), kWindowIconSize, kWindowIconSize,
      kBytesPerPixel * 8, kWindowIconSize * kBytesPerPixel, SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;  // the window does without
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

// The largest whole multiple of `length` that a texture may be, at least one.
int multipleWithin(int multiple, int length, int largest) {
  if (largest <= 0) return multiple;
  return std::max(1, std::min(multiple, largest / length));
}

}  // namespace

bool SdlVideo::open(const VideoSettings& settings, std::string* error) {
  settings_ = settings;
  // The game never pauses, so losing the focus must not fold the full screen away either.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  const Area size = firstWindowSize(settings);
  window_.reset(SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 size.width, size.height, windowFlags(settings)));
  if (!window_) {
    *error = SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_.get(), kSmallestWindowWidth, kSmallestWindowHeight);
  setIcon(window_.get());
  if (!createRenderer(error)) return false;
  texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                   SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight));
  if (!texture_) {
    *error = SDL_GetError();
    return false;
  }
  // The first step keeps every pixel an even, sharp-edged block.
  SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeNearest);
  return true;
}

bool SdlVideo::createRenderer(std::string* error) {
  // Vsync where the driver has it; any renderer at all where it has not.
  const Uint32 attempts[] = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC,
                             SDL_RENDERER_ACCELERATED, SDL_RENDERER_SOFTWARE};
  for (Uint32 flags : attempts) {
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, flags));
    if (renderer_) break;
  }
  if (!renderer_) {
    *error = SDL_GetError();
    return false;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_.get(), &info) == 0) {
    largestTexture_ = std::min(info.max_texture_width, info.max_texture_height);
  }
  return true;
}

void SdlVideo::uploadFrame(const Screen& screen) {
  void* pixels = nullptr;
  int pitchBytes = 0;
  if (SDL_LockTexture(texture_.get(), nullptr, &pixels, &pitchBytes) != 0) return;
  convertFrame(screen.pixels(), screen.colorTable(), static_cast<std::uint32_t*>(pixels),
               pitchBytes / static_cast<int>(sizeof(std::uint32_t)));
  SDL_UnlockTexture(texture_.get());
}

bool SdlVideo::showing(const Screen& screen) const {
  return shown_ && screen.colorTable() == shownColors_ && screen.pixels() == shownPixels_;
}

bool SdlVideo::present(const Screen& screen, bool force) {
  if (!renderer_ || (!force && showing(screen))) return false;
  shownPixels_ = screen.pixels();
  shownColors_ = screen.colorTable();
  shown_ = true;
  uploadFrame(screen);
  int outputWidth = 0;
  int outputHeight = 0;
  // In output pixels, so that a HiDPI display gets its full sharpness.
  SDL_GetRendererOutputSize(renderer_.get(), &outputWidth, &outputHeight);
  const ScreenLayout layout =
      layoutScreen(outputWidth, outputHeight, settings_.shape, settings_.integerScale);
  SDL_Texture* blocks = layout.smooth ? blocksFor(layout) : nullptr;
  if (blocks != nullptr) {
    SDL_SetRenderTarget(renderer_.get(), blocks);
    SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
    SDL_SetRenderTarget(renderer_.get(), nullptr);
  }
  // The bars show the background colour, as the border of the old monitor did.
  const Rgb border = screen.colorTable()[0];
  SDL_SetRenderDrawColor(renderer_.get(), border.r, border.g, border.b, 0xFF);
  SDL_RenderClear(renderer_.get());
  const SDL_Rect destination{layout.area.x, layout.area.y, layout.area.width, layout.area.height};
  SDL_RenderCopy(renderer_.get(), blocks != nullptr ? blocks : texture_.get(), nullptr,
                 &destination);
  SDL_RenderPresent(renderer_.get());
  return true;
}

SDL_Texture* SdlVideo::blocksFor(const ScreenLayout& layout) {
  if (SDL_RenderTargetSupported(renderer_.get()) != SDL_TRUE) return nullptr;
  const int across = multipleWithin(layout.prescaleX, kScreenWidth, largestTexture_);
  const int down = multipleWithin(layout.prescaleY, kScreenHeight, largestTexture_);
  if (blocks_ && across == blocksX_ && down == blocksY_) return blocks_.get();
  blocks_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                  SDL_TEXTUREACCESS_TARGET, kScreenWidth * across,
                                  kScreenHeight * down));
  if (!blocks_) return nullptr;
  // The second step blends only where two blocks meet.
  SDL_SetTextureScaleMode(blocks_.get(), SDL_ScaleModeLinear);
  blocksX_ = across;
  blocksY_ = down;
  return blocks_.get();
}

void SdlVideo::toggleFullscreen() {
  if (!window_) return;
  const bool fullscreen = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_.get(), fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  shown_ = false;
}

bool SdlVideo::fullscreen() const {
  return window_ && (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlVideo::setTitleNote(const std::string& note) {
  if (!window_) return;
  const std::string title = note.empty() ? kWindowTitle : std::string(kWindowTitle) + " - " + note;
  SDL_SetWindowTitle(window_.get(), title.c_str());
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
