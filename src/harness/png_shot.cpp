// SPDX-License-Identifier: MIT
#include "harness/png_shot.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "files/output_file.h"

namespace piramelo::harness {

using machine::kScreenHeight;
using machine::Screen;

namespace {

// Turns the emulated screen, or a buffer of true-colour pixels, into PNG bytes held in a string,
// and writes such bytes to a file. Both kinds go the same way: the pixels are packed into one byte
// buffer, an array of row pointers is laid over it, and an encode function drives libpng with
// appendBytes as its sink. Buffers and libpng structures belong to the caller of that function, so
// they outlive an error jump and are released as usual.
constexpr int kBitDepth = 2;
constexpr int kPixelsPerByte = 8 / kBitDepth;
// At 2 bits a pixel a byte holds 4, so a row of 320 pixels takes 80 bytes with none left over.
constexpr int kRowBytes = machine::kScreenWidth / kPixelsPerByte;

// Owns libpng's write and info structures for one image.
class PngWrite {
 public:
  // The order of the members matters: png_ is declared first and so is set first, and the info
  // structure is asked for only once the write structure exists. Either can end up null, which
  // ready() tells.
  PngWrite()
      : png_(png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &onError, &onWarning)),
        info_(png_ != nullptr ? png_create_info_struct(png_) : nullptr) {}
  // libpng does nothing here when the write structure is null, so a half-built object can be
  // destroyed too.
  ~PngWrite() { png_destroy_write_struct(&png_, &info_); }
  PngWrite(const PngWrite&) = delete;
  PngWrite& operator=(const PngWrite&) = delete;

  bool ready() const { return png_ != nullptr && info_ != nullptr; }
  png_structp png() const { return png_; }
  png_infop info() const { return info_; }

 private:
  // A shot that cannot be written is reported by writeShot's result, not on the console.
  static void onError(png_structp png, png_const_charp /*message*/) { png_longjmp(png, 1); }
  // Returning lets libpng carry on after a warning; only onError stops the encoding.
  static void onWarning(png_structp /*png*/, png_const_charp /*message*/) {}

  png_structp png_;
  png_infop info_;
};

// Four pixels a byte, the leftmost in the high bits, as a 2-bit PNG row wants them.
std::vector<png_byte> packedPixels(const Screen& screen) {
  std::vector<png_byte> bytes(static_cast<std::size_t>(kRowBytes) * kScreenHeight, 0);
  const Screen::Pixels& pixels = screen.pixels();
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // Pixels 0 to 3 of a byte get the shifts 6, 4, 2 and 0: the values 1, 2, 3, 0 become 01 10 11
    // 00, or 0x6c. The bytes start at zero, so OR is enough to set them.
    const int shift = 6 - kBitDepth * static_cast<int>(i % kPixelsPerByte);
    bytes[i / kPixelsPerByte] |= static_cast<png_byte>((pixels[i] & 3) << shift);
  }
  return bytes;
}

std::array<png_color, 4> paletteOf(const Screen& screen) {
  std::array<png_color, 4> palette{};
  const std::array<machine::Rgb, 4> colors = screen.colorTable();
  for (std::size_t i = 0; i < colors.size(); ++i) {
    palette[i] = png_color{colors[i].r, colors[i].g, colors[i].b};
  }
  return palette;
}

// Everything here runs under libpng's error jump, so it holds nothing that needs destroying:
// the caller owns the file, the structures, the rows and the palette.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* bytes = static_cast<std::string*>(png_get_io_ptr(png));
  bytes->append(reinterpret_cast<const char*>(data), length);
}

// Passed in place of null, for which libpng would use its own flush, and that takes the io pointer
// for a FILE rather than a string.
void noFlush(png_structp /*png*/) {}

bool encode(std::string* out, const PngWrite& write, std::vector<png_bytep>& rows,
            const std::array<png_color, 4>& palette) {
  // onError jumps back to this point, so a failure in any libpng call below comes out as false.
  if (setjmp(png_jmpbuf(write.png()))) return false;
  png_set_write_fn(write.png(), out, &appendBytes, &noFlush);
  png_set_IHDR(write.png(), write.info(), machine::kScreenWidth, kScreenHeight, kBitDepth,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(write.png(), write.info(), palette.data(), static_cast<int>(palette.size()));
  png_write_info(write.png(), write.info());
  png_write_image(write.png(), rows.data());
  png_write_end(write.png(), nullptr);
  return true;
}

}  // namespace

std::string encodeShot(const Screen& screen) {
  const PngWrite write;
  if (!write.ready()) throw std::bad_alloc();
  std::vector<png_byte> bytes = packedPixels(screen);
  // These pointers lead into `bytes`, which must keep its size and stay alive until the encoding
  // is done.
  std::vector<png_bytep> rows(kScreenHeight);
  for (int y = 0; y < kScreenHeight; ++y)
    rows[y] = bytes.data() + y * kRowBytes;
  std::string png;
  // libpng fails only for want of memory here: the picture goes to a string.
  if (!encode(&png, write, rows, paletteOf(screen))) throw std::bad_alloc();
  return png;
}

void writeShot(const std::string& path, const Screen& screen) {
  // Encoding comes before the file is opened, so running out of memory there leaves the output
  // path untouched.
  const std::string png = encodeShot(screen);
  files::OutputFile file(path);
  file.write(png);
  file.close();
}

namespace {

constexpr int kRgbBytes = 3;

// The true-colour counterpart of encode: 8 bits for each of three channels and no colour table.
// `rows` must hold `height` pointers, each to width * 3 bytes.
bool encodeRgb(std::string* out, const PngWrite& write, int width, int height,
               std::vector<png_bytep>& rows) {
  if (setjmp(png_jmpbuf(write.png()))) return false;
  png_set_write_fn(write.png(), out, &appendBytes, &noFlush);
  png_set_IHDR(write.png(), write.info(), static_cast<png_uint_32>(width),
               static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(write.png(), write.info());
  png_write_image(write.png(), rows.data());
  png_write_end(write.png(), nullptr);
  return true;
}

}  // namespace

// `argb` need not match the size exactly: missing pixels stay black, as the buffer starts at zero,
// and surplus ones are ignored.
std::string encodePicture(int width, int height, const std::vector<std::uint32_t>& argb) {
  const PngWrite write;
  if (!write.ready()) throw std::bad_alloc();
  const auto pixelCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<png_byte> bytes(pixelCount * kRgbBytes);
  for (std::size_t i = 0; i < pixelCount && i < argb.size(); ++i) {
    // The casts keep the low 8 bits, so 0xff336699 gives 0x33, 0x66 and 0x99, and the alpha falls
    // away.
    bytes[i * kRgbBytes] = static_cast<png_byte>(argb[i] >> 16);
    bytes[i * kRgbBytes + 1] = static_cast<png_byte>(argb[i] >> 8);
    bytes[i * kRgbBytes + 2] = static_cast<png_byte>(argb[i]);
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    rows[static_cast<std::size_t>(y)] =
        bytes.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * kRgbBytes;
  std::string png;
  if (!encodeRgb(&png, write, width, height, rows)) throw std::bad_alloc();
  return png;
}

void writePicture(const std::string& path, int width, int height,
                  const std::vector<std::uint32_t>& argb) {
  const std::string png = encodePicture(width, height, argb);
  files::OutputFile file(path);
  file.write(png);
  file.close();
}

}  // namespace piramelo::harness
