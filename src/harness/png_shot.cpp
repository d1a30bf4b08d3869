#include "harness/png_shot.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace platform {

namespace {

constexpr int kBitDepth = 2;
constexpr int kPixelsPerByte = 8 / kBitDepth;
constexpr int kRowBytes = kScreenWidth / kPixelsPerByte;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Owns libpng's write and info structures for one image.
class PngWrite {
 public:
  PngWrite()
      : png_(png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &onError, &onWarning)),
        info_(png_ != nullptr ? png_create_info_struct(png_) : nullptr) {}
  ~PngWrite() { png_destroy_write_struct(&png_, &info_); }
  PngWrite(const PngWrite&) = delete;
  PngWrite& operator=(const PngWrite&) = delete;

  bool ready() const { return png_ != nullptr && info_ != nullptr; }
  png_structp png() const { return png_; }
  png_infop info() const { return info_; }

 private:
  // A shot that cannot be written is reported by writeShot's result, not on the console.
  static void onError(png_structp png, png_const_charp /*message*/) { png_longjmp(png, 1); }
  static void onWarning(png_structp /*png*/, png_const_charp /*message*/) {}

  png_structp png_;
  png_infop info_;
};

// Four pixels a byte, the leftmost in the high bits, as a 2-bit PNG row wants them.
std::vector<png_byte> packedPixels(const Screen& screen) {
  std::vector<png_byte> bytes(static_cast<std::size_t>(kRowBytes) * kScreenHeight, 0);
  const Screen::Pixels& pixels = screen.pixels();
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const int shift = 6 - kBitDepth * static_cast<int>(i % kPixelsPerByte);
    bytes[i / kPixelsPerByte] |= static_cast<png_byte>((pixels[i] & 3) << shift);
  }
  return bytes;
}

std::array<png_color, 4> paletteOf(const Screen& screen) {
  std::array<png_color, 4> palette{};
  const std::array<Rgb, 4> colors = screen.colorTable();
  for (std::size_t i = 0; i < colors.size(); ++i) {
    palette[i] = png_color{colors[i].r, colors[i].g, colors[i].b};
  }
  return palette;
}

// Everything here runs under libpng's error jump, so it holds nothing that needs destroying:
// the caller owns the file, the structures, the rows and the palette.
bool encode(std::FILE* file, const PngWrite& write, std::vector<png_bytep>& rows,
            const std::array<png_color, 4>& palette) {
  if (setjmp(png_jmpbuf(write.png()))) return false;
  png_init_io(write.png(), file);
  png_set_IHDR(write.png(), write.info(), kScreenWidth, kScreenHeight, kBitDepth,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(write.png(), write.info(), palette.data(), static_cast<int>(palette.size()));
  png_write_info(write.png(), write.info());
  png_write_image(write.png(), rows.data());
  png_write_end(write.png(), nullptr);
  return true;
}

bool writePng(const std::string& path, const Screen& screen) {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  const PngWrite write;
  if (!write.ready()) return false;
  std::vector<png_byte> bytes = packedPixels(screen);
  std::vector<png_bytep> rows(kScreenHeight);
  for (int y = 0; y < kScreenHeight; ++y)
    rows[y] = bytes.data() + y * kRowBytes;
  if (!encode(file.get(), write, rows, paletteOf(screen))) return false;
  // A full disk may only show when the last buffer is written out.
  return std::fclose(file.release()) == 0;
}

}  // namespace

bool writeShot(const std::string& path, const Screen& screen) {
  // Written aside and renamed into place, so a failure never leaves half a picture.
  const std::string temporary = path + ".tmp";
  if (writePng(temporary, screen) && std::rename(temporary.c_str(), path.c_str()) == 0) {
    return true;
  }
  std::remove(temporary.c_str());
  return false;
}

}  // namespace platform
