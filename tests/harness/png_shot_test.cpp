// SPDX-License-Identifier: MIT
#include "harness/png_shot.h"
#include "files/file_error.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace piramelo::harness {

using machine::Rgb;
namespace {

// unique_ptr calls its deleter only for a non-null pointer, so fclose never gets the null of a
// failed fopen.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// What libpng reads back from a shot: the header, the colour table and one index a pixel.
struct Decoded {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int bitDepth = 0;
  int colorType = 0;
  std::vector<Rgb> palette;
  std::vector<std::uint8_t> indices;  // one byte a pixel, row by row
};

// Owns libpng's read and info structures, so they are freed on each way out of decode(), also
// after a libpng error.
class PngRead {
 public:
  // With null error handlers libpng uses its own, which jumps to the point that decodeInto() sets
  // with setjmp.
  PngRead()
      : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr)),
        info_(png_create_info_struct(png_)) {}
  ~PngRead() { png_destroy_read_struct(&png_, &info_, nullptr); }
  // A copy would free the same two structures a second time.
  PngRead(const PngRead&) = delete;
  PngRead& operator=(const PngRead&) = delete;
  png_structp png() const { return png_; }
  png_infop info() const { return info_; }

 private:
  // Members are initialised in this order, and info_ is created from png_, so png_ must stay
  // first.
  png_structp png_;
  png_infop info_;
};

// Runs under libpng's error jump: the caller owns every resource.
bool decodeInto(std::FILE* file, const PngRead& read, Decoded& out, std::vector<png_bytep>& rows) {
  // setjmp gives 0 when called directly and non-zero when libpng jumps back after an error. The
  // jump runs no destructors, so objects that need one belong in decode(), whose frame it doesn't
  // skip.
  if (setjmp(png_jmpbuf(read.png()))) return false;
  png_init_io(read.png(), file);
  png_read_info(read.png(), read.info());
  out.width = png_get_image_width(read.png(), read.info());
  out.height = png_get_image_height(read.png(), read.info());
  out.bitDepth = png_get_bit_depth(read.png(), read.info());
  out.colorType = png_get_color_type(read.png(), read.info());
  png_colorp colors = nullptr;
  int count = 0;
  // The colours stay libpng's property, so they are copied. Without a PLTE chunk count stays 0 and
  // the palette empty.
  png_get_PLTE(read.png(), read.info(), &colors, &count);
  for (int i = 0; i < count; ++i)
    out.palette.push_back({colors[i].red, colors[i].green, colors[i].blue});
  // Must come before png_read_update_info to take effect. At 2 bits a pixel, a row of 320 takes 80
  // bytes in the file and 320 here. The bit depth was read earlier, so it is still the file's own.
  png_set_packing(read.png());  // one byte a pixel, so indices can be read directly
  png_read_update_info(read.png(), read.info());
  out.indices.assign(static_cast<std::size_t>(out.width) * out.height, 0);
  rows.resize(out.height);
  // The row pointers lead into indices, row 2 of a 320 wide picture at offset 640, so indices must
  // not be resized until the image is read.
  for (png_uint_32 y = 0; y < out.height; ++y)
    rows[y] = out.indices.data() + y * out.width;
  png_read_image(read.png(), rows.data());
  // Reads on to the end chunk, so a file cut off after its pixels also counts as a failure.
  png_read_end(read.png(), nullptr);
  return true;
}

// On false, out may be partly filled, since decodeInto() stores each value as it reads it.
bool decode(const std::string& path, Decoded& out) {
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  const PngRead read;
  std::vector<png_bytep> rows;
  return decodeInto(file.get(), read, out, rows);
}

// A file that can't be opened gives an empty string, not an error.
std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The chunk types of a PNG file in order.
std::vector<std::string> chunkTypes(const std::string& bytes) {
  std::vector<std::string> types;
  std::size_t at = 8;  // after the signature
  // Eight bytes are a chunk's length and type. After the end chunk, at equals the file size and
  // the loop stops.
  while (at + 8 <= bytes.size()) {
    const auto byte = [&](std::size_t i) {
      // The cast to unsigned char keeps a byte of 0x80 or more from turning negative and filling
      // the upper bits of the length.
      return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
    };
    const std::uint32_t length = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
    types.push_back(bytes.substr(at + 4, 4));
    // The length counts the data alone; 12 adds the length field, the type and the checksum. IHDR
    // has 13 data bytes, so the next chunk starts at 8 + 25 = 33.
    at += 12 + length;
  }
  return types;
}

bool exists(const std::string& path) {
  return std::ifstream(path).good();
}

class Shot : public ::testing::Test {
 protected:
  void SetUp() override {
    screen_.setColors(1, 0);
    // The values 3, 1, 2 side by side show a wrong pixel order within a packed byte; the pixels at
    // x 319 show a fault at a row's end.
    screen_.setPixel(0, 0, 3);
    screen_.setPixel(1, 0, 1);
    screen_.setPixel(2, 0, 2);
    screen_.setPixel(319, 0, 2);
    screen_.setPixel(5, 100, 1);
    screen_.setPixel(319, 199, 3);
  }
  void TearDown() override {
    for (const std::string& file : made_)
      std::remove(file.c_str());
  }
  // The name is noted before anything is written, so TearDown also removes the file when an ASSERT
  // leaves the test early. Removing one that was never made does no harm.
  std::string path(const std::string& name) {
    made_.push_back(::testing::TempDir() + name);
    return made_.back();
  }

  machine::Screen screen_;
  std::vector<std::string> made_;
};

TEST_F(Shot, ReadsBackAsFourColoursAndThePixelValues) {
  const std::string file = path("png_shot_test.png");
  writeShot(file, screen_);
  Decoded png;
  ASSERT_TRUE(decode(file, png));
  EXPECT_EQ(png.width, 320u);
  EXPECT_EQ(png.height, 200u);
  EXPECT_EQ(png.bitDepth, 2);
  EXPECT_EQ(png.colorType, PNG_COLOR_TYPE_PALETTE);
  const std::array<Rgb, 4> table = screen_.colorTable();
  EXPECT_EQ(png.palette, std::vector<Rgb>(table.begin(), table.end()));
  // Background 1 with palette 0: blue, green, red, brown.
  EXPECT_EQ(png.palette[0], (Rgb{0x00, 0x00, 0xAA}));
  EXPECT_EQ(png.palette[3], (Rgb{0xAA, 0x55, 0x00}));
  for (int y = 0; y < machine::kScreenHeight; ++y) {
    for (int x = 0; x < machine::kScreenWidth; ++x) {
      // ASSERT stops at the first wrong pixel; EXPECT could print 64,000 failures.
      ASSERT_EQ(png.indices[y * machine::kScreenWidth + x], screen_.pixel(x, y)) << x << "," << y;
    }
  }
  EXPECT_FALSE(exists(file + ".tmp"));
}

TEST_F(Shot, HoldsOnlyThePictureSoTheBytesRepeat) {
  const std::string first = path("png_shot_test_1.png");
  const std::string second = path("png_shot_test_2.png");
  writeShot(first, screen_);
  writeShot(second, screen_);
  EXPECT_EQ(bytesOf(first), bytesOf(second));
  const std::vector<std::string> types = chunkTypes(bytesOf(first));
  // Guards the indexing below, and also fails if both files were unreadable and so compared equal
  // as empty strings.
  ASSERT_GE(types.size(), 4u);
  EXPECT_EQ(types.front(), "IHDR");
  EXPECT_EQ(types[1], "PLTE");
  EXPECT_EQ(types.back(), "IEND");
  // Anything but picture data between the palette and the end fails, such as a time or text chunk,
  // whose content could differ from run to run.
  for (std::size_t i = 2; i + 1 < types.size(); ++i)
    EXPECT_EQ(types[i], "IDAT");
}

TEST_F(Shot, OtherColoursGiveAnotherTable) {
  const std::string file = path("png_shot_test_colors.png");
  screen_.setColors(14, 1);
  writeShot(file, screen_);
  Decoded png;
  ASSERT_TRUE(decode(file, png));
  const std::array<Rgb, 4> table = machine::colorTable(14, 1);
  EXPECT_EQ(png.palette, std::vector<Rgb>(table.begin(), table.end()));
}

// Turns the outcome into text, so a write that wrongly succeeds shows up as "(written)" in the
// failed comparison.
std::string failureOf(const std::string& file, const machine::Screen& screen) {
  try {
    writeShot(file, screen);
  } catch (const files::FileError& error) {
    return error.what();
  }
  return "(written)";
}

TEST_F(Shot, AFailedWriteSaysWhyAndLeavesNoFile) {
  const std::string missingDir = path("png_shot_no_dir/shot.png");
  EXPECT_EQ(failureOf(missingDir, screen_),
            missingDir + ": cannot write: No such file or directory");
  EXPECT_FALSE(exists(missingDir));
  // The picture is made but cannot take the place of a directory.
  const std::string directory = ::testing::TempDir() + "png_shot_test_dir";
  // An existing directory from an earlier run is no error here. It isn't in made_, so the test
  // removes it itself.
  std::filesystem::create_directory(directory);
  EXPECT_EQ(failureOf(directory, screen_), directory + ": cannot write: Is a directory");
  // Nothing may have been put inside the directory either.
  EXPECT_TRUE(std::filesystem::is_empty(directory));
  std::filesystem::remove(directory);
}

// A device is written as it stands, never replaced by a file of the same name.
TEST_F(Shot, ADeviceIsWrittenNotReplaced) {
  writeShot("/dev/null", screen_);
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  // On Linux /dev/full refuses written data with this error. Buffered output may meet it only at a
  // flush or close, so those results count too.
  EXPECT_EQ(failureOf("/dev/full", screen_), "/dev/full: cannot write: No space left on device");
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

}  // namespace
}  // namespace piramelo::harness
