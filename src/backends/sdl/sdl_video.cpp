// SPDX-License-Identifier: MIT
#include "backends/sdl/sdl_video.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "backends/sdl/window_icon.h"
#include "backends/support/frame_pixels.h"
#include "backends/support/pause_banner.h"
#include "files/standard_error.h"

namespace piramelo::backends::sdl {

using machine::kScreenHeight;
using machine::kScreenWidth;
using machine::Screen;
using support::Area;
using support::ChangedRows;
using support::RendererChoice;
using support::scaledWindowSize;
using support::ScreenLayout;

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
Area scaledToFit(int wanted, support::PixelShape shape) {
  const std::optional<SDL_Rect> usable = usableDesktop();
  if (!usable) return scaledWindowSize(wanted, shape);
  const int scale = support::fittingScale(wanted, usable->w, usable->h, shape);
  if (scale != wanted) {
    files::sayToStandardError("a window at --scale " + std::to_string(wanted) +
                              " does not fit the desktop (" + std::to_string(usable->w) + " x " +
                              std::to_string(usable->h) + "); it opens at --scale " +
                              std::to_string(scale));
  }
  return scaledWindowSize(scale, shape);
}

Area firstWindowSize(const VideoSettings& settings) {
  if (settings.scale) return scaledToFit(*settings.scale, settings.shape);
  const SDL_Rect usable = usableDesktop().value_or(
      SDL_Rect{0, 0, support::kLargestWindowWidth,
               support::kLargestWindowHeight + support::kWindowFrameAllowance});
  const Area size = support::initialWindowSize(usable.w, usable.h, settings.shape);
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

// GL_RENDERER of an OpenGL renderer, whose context is current once it is made; "" for any other.
std::string glRendererName(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return {};
  if (std::string_view(info.name).rfind("opengl", 0) != 0) return {};
  using GetString = const unsigned char* (*)(unsigned int);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return {};
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = getString(kGlRenderer);
  return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

// Pixels of this format take the picture's 0xAARRGGBB values as they are (the first byte of
// XRGB is not shown).
bool takesArgb(Uint32 format) {
  return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_XRGB8888;
}

bool within(const Area& area, int width, int height) {
  return area.width > 0 && area.height > 0 && area.x >= 0 && area.y >= 0 &&
         area.x + area.width <= width && area.y + area.height <= height;
}

// The parts of the output outside the picture: above, below, left and right of it.
std::vector<SDL_Rect> barsAround(const Area& picture, int outputWidth, int outputHeight) {
  std::vector<SDL_Rect> bars;
  const int bottom = picture.y + picture.height;
  const int right = picture.x + picture.width;
  if (picture.y > 0) bars.push_back({0, 0, outputWidth, picture.y});
  if (bottom < outputHeight) bars.push_back({0, bottom, outputWidth, outputHeight - bottom});
  if (picture.x > 0) bars.push_back({0, picture.y, picture.x, picture.height});
  if (right < outputWidth) bars.push_back({right, picture.y, outputWidth - right, picture.height});
  return bars;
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

// Vsync where the driver has it; any accelerated renderer at all where it has not.
bool SdlVideo::createAcceleratedRenderer() {
  const Uint32 attempts[] = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC,
                             SDL_RENDERER_ACCELERATED};
  for (Uint32 flags : attempts) {
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, flags));
    if (renderer_) return true;
  }
  return false;
}

bool SdlVideo::createSoftwareRenderer() {
  renderer_.reset();
  // Straight into the window's own framebuffer: SDL would otherwise show the software
  // renderer's frames through an OpenGL texture, that is through the software rasteriser again.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  software_ = renderer_ != nullptr;
  return software_;
}

bool SdlVideo::createRenderer(std::string* error) {
  bool made = false;
  const bool software =
      settings_.renderer == RendererChoice::Software ||
      (settings_.renderer == RendererChoice::Automatic && !support::hasGpuDevice());
  if (!software) made = createAcceleratedRenderer();
  if (made && settings_.renderer == RendererChoice::Automatic &&
      support::isSoftwareRasteriser(glRendererName(renderer_.get()))) {
    made = createSoftwareRenderer();
  }
  if (!made) made = createSoftwareRenderer();
  if (!made) {
    *error = SDL_GetError();
    return false;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_.get(), &info) == 0) {
    largestTexture_ = std::min(info.max_texture_width, info.max_texture_height);
  }
  return true;
}

std::string SdlVideo::rendererName() const {
  SDL_RendererInfo info;
  if (!renderer_ || SDL_GetRendererInfo(renderer_.get(), &info) != 0) return {};
  return info.name != nullptr ? info.name : "";
}

void SdlVideo::uploadFrame(const Screen& screen) {
  void* pixels = nullptr;
  int pitchBytes = 0;
  if (SDL_LockTexture(texture_.get(), nullptr, &pixels, &pitchBytes) != 0) return;
  support::convertFrame(screen.pixels(), screen.colorTable(), static_cast<std::uint32_t*>(pixels),
                        pitchBytes / static_cast<int>(sizeof(std::uint32_t)));
  SDL_UnlockTexture(texture_.get());
}

bool SdlVideo::showing(const Screen& screen) const {
  return shown_ && screen.colorTable() == shownColors_ &&
         !support::changedSince(screen, shownChange_, shownPixels_);
}

bool SdlVideo::present(const Screen& screen, bool force, std::vector<std::uint32_t>* picture) {
  if (!renderer_) return false;
  // A forced frame (the window uncovered or resized, or drawn over) and new colours are drawn
  // whole; otherwise only what changed, and nothing at all when nothing did.
  const bool wholeWanted = force || !shown_ || !(screen.colorTable() == shownColors_);
  ChangedRows changed{};
  if (!wholeWanted) {
    if (screen.changeCount() == shownChange_) return false;
    changed = support::changedRowsSince(screen, shownChange_, shownPixels_);
    shownChange_ = screen.changeCount();
    if (!support::anyChanged(changed)) return false;
    support::keepChanged(screen.pixels(), changed, &shownPixels_);
  } else {
    shownChange_ = screen.changeCount();
    shownPixels_ = screen.pixels();
  }
  shownColors_ = screen.colorTable();
  shown_ = true;
  int outputWidth = 0;
  int outputHeight = 0;
  // In output pixels, so that a HiDPI display gets its full sharpness.
  SDL_GetRendererOutputSize(renderer_.get(), &outputWidth, &outputHeight);
  const ScreenLayout layout =
      support::layoutScreen(outputWidth, outputHeight, settings_.shape, settings_.integerScale);
  shownArea_ = layout.area;
  bool whole = true;
  if (software_ && drawIntoWindow(screen, layout, outputWidth, outputHeight,
                                  wholeWanted ? nullptr : &changed, &whole)) {
    if (paused_) drawPauseOverlay(layout.area);
    readBack(outputWidth, outputHeight, picture);
    // The software renderer draws into the window's own pixels, and showing them is all its
    // present does: a frame drawn in part hands the display only what it drew.
    if (whole) {
      SDL_RenderPresent(renderer_.get());
    } else {
      showBands(layout);
    }
    return true;
  }
  drewIntoWindow_ = false;
  // The software renderer gets the finished picture, scaled here; any other renderer scales
  // the frame itself.
  SDL_Texture* finished = software_ && layout.smooth ? scaledPicture(screen, layout) : nullptr;
  if (finished == nullptr) uploadFrame(screen);
  SDL_Texture* blocks = finished == nullptr && layout.smooth ? blocksFor(layout) : nullptr;
  if (blocks != nullptr) {
    SDL_SetRenderTarget(renderer_.get(), blocks);
    SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
    SDL_SetRenderTarget(renderer_.get(), nullptr);
  }
  // The bars show the background colour, as the border of the old monitor did. Only the bars
  // are filled: the picture covers the rest, and filling the whole output first costs a
  // software renderer a pass over every pixel.
  const machine::Rgb border = screen.colorTable()[0];
  SDL_SetRenderDrawColor(renderer_.get(), border.r, border.g, border.b, 0xFF);
  const std::vector<SDL_Rect> bars = barsAround(layout.area, outputWidth, outputHeight);
  if (!bars.empty())
    SDL_RenderFillRects(renderer_.get(), bars.data(), static_cast<int>(bars.size()));
  const SDL_Rect destination{layout.area.x, layout.area.y, layout.area.width, layout.area.height};
  SDL_Texture* shownTexture = finished != nullptr ? finished
                              : blocks != nullptr ? blocks
                                                  : texture_.get();
  SDL_RenderCopy(renderer_.get(), shownTexture, nullptr, &destination);
  if (paused_) drawPauseOverlay(layout.area);
  readBack(outputWidth, outputHeight, picture);
  SDL_RenderPresent(renderer_.get());
  return true;
}

void SdlVideo::drawPauseOverlay(const Area& picture) {
  constexpr Uint8 kOpaque = 0xFF;
  constexpr Uint8 kBright = 0xFF;
  SDL_Renderer* renderer = renderer_.get();
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  const SDL_Rect whole{picture.x, picture.y, picture.width, picture.height};
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, static_cast<Uint8>(support::kPauseDimAlpha));
  SDL_RenderFillRect(renderer, &whole);
  const support::PauseBanner banner = support::pauseBanner(picture);
  const SDL_Rect box{banner.box.x, banner.box.y, banner.box.width, banner.box.height};
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, kOpaque);
  SDL_RenderFillRect(renderer, &box);
  std::vector<SDL_Rect> dots;
  dots.reserve(banner.lit.size());
  for (const Area& dot : banner.lit)
    dots.push_back({dot.x, dot.y, dot.width, dot.height});
  SDL_SetRenderDrawColor(renderer, kBright, kBright, kBright, kOpaque);
  SDL_RenderFillRects(renderer, dots.data(), static_cast<int>(dots.size()));
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
}

bool SdlVideo::capture(const Screen& screen, int* width, int* height,
                       std::vector<std::uint32_t>* pixels) {
  std::vector<std::uint32_t> output;
  if (!present(screen, true, &output) || output.empty()) return false;
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &outputWidth, &outputHeight);
  const Area& area = shownArea_;
  if (!within(area, outputWidth, outputHeight) ||
      output.size() <
          static_cast<std::size_t>(outputWidth) * static_cast<std::size_t>(outputHeight)) {
    return false;
  }
  *width = area.width;
  *height = area.height;
  pixels->clear();
  pixels->reserve(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height));
  for (int row = 0; row < area.height; ++row) {
    const auto from =
        output.begin() + static_cast<std::ptrdiff_t>(area.y + row) * outputWidth + area.x;
    pixels->insert(pixels->end(), from, from + area.width);
  }
  return true;
}

void SdlVideo::readBack(int outputWidth, int outputHeight, std::vector<std::uint32_t>* picture) {
  if (picture == nullptr) return;
  picture->assign(static_cast<std::size_t>(outputWidth) * static_cast<std::size_t>(outputHeight),
                  0);
  SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, picture->data(),
                       outputWidth * static_cast<int>(sizeof(std::uint32_t)));
}

bool SdlVideo::drawIntoWindow(const Screen& screen, const ScreenLayout& layout, int outputWidth,
                              int outputHeight, const ChangedRows* changed, bool* whole) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
  if (surface == nullptr || !takesArgb(surface->format->format) || surface->w != outputWidth ||
      surface->h != outputHeight || !within(layout.area, outputWidth, outputHeight)) {
    return false;
  }
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  // A new surface (after a resize) or layout holds nothing of the last frame.
  *whole = changed == nullptr || !drewIntoWindow_ || surface != drawnSurface_ ||
           !(layout == drawnLayout_);
  drewIntoWindow_ = true;
  drawnSurface_ = surface;
  drawnLayout_ = layout;
  const machine::Rgb border = screen.colorTable()[0];
  const Uint32 borderPixel = SDL_MapRGB(surface->format, border.r, border.g, border.b);
  if (*whole) {
    for (const SDL_Rect& bar : barsAround(layout.area, outputWidth, outputHeight))
      SDL_FillRect(surface, &bar, borderPixel);
  }
  const int rowPitch = surface->pitch / static_cast<int>(sizeof(std::uint32_t));
  std::uint32_t* corner = static_cast<std::uint32_t*>(surface->pixels) +
                          static_cast<std::ptrdiff_t>(layout.area.y) * rowPitch + layout.area.x;
  // Whole multiples alone come out of the same scale as sharp blocks, as a nearest stretch
  // would make them.
  smoothScale_.draw(screen.pixels(), screen.colorTable(), layout, corner, rowPitch,
                    *whole ? nullptr : changed);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return true;
}

void SdlVideo::showBands(const ScreenLayout& layout) {
  std::vector<SDL_Rect> rects;
  for (const Area& drawn : smoothScale_.drawnAreas())
    rects.push_back({layout.area.x + drawn.x, layout.area.y + drawn.y, drawn.width, drawn.height});
  if (!rects.empty())
    SDL_UpdateWindowSurfaceRects(window_.get(), rects.data(), static_cast<int>(rects.size()));
}

SDL_Texture* SdlVideo::scaledPicture(const Screen& screen, const ScreenLayout& layout) {
  const Area& area = layout.area;
  if (area.width <= 0 || area.height <= 0) return nullptr;
  if (!picture_ || pictureWidth_ != area.width || pictureHeight_ != area.height) {
    picture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, area.width, area.height));
    if (!picture_) return nullptr;
    pictureWidth_ = area.width;
    pictureHeight_ = area.height;
  }
  void* pixels = nullptr;
  int pitchBytes = 0;
  if (SDL_LockTexture(picture_.get(), nullptr, &pixels, &pitchBytes) != 0) return nullptr;
  smoothScale_.draw(screen.pixels(), screen.colorTable(), layout,
                    static_cast<std::uint32_t*>(pixels),
                    pitchBytes / static_cast<int>(sizeof(std::uint32_t)));
  SDL_UnlockTexture(picture_.get());
  return picture_.get();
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

machine::Micros SdlVideo::refreshInterval() const {
  int hz = kDefaultRefreshHz;
  SDL_DisplayMode mode;
  const int display = window_ ? SDL_GetWindowDisplayIndex(window_.get()) : 0;
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    hz = mode.refresh_rate;
  }
  return 1'000'000 / hz;
}

}  // namespace piramelo::backends::sdl
