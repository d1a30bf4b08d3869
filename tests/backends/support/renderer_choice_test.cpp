// SPDX-License-Identifier: MIT
#include "backends/support/renderer_choice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace piramelo::backends::support {
namespace {

// The words LLVM and Mesa stand in names on both sides of the table, so neither can decide alone:
// "llvmpipe (LLVM 15.0.6, 256 bits)" is software, while the AMD Radeon name also carries LLVM
// 15.0.6 and is not.
TEST(RendererChoice, OpenGlOnTheProcessorIsToldFromAGpu) {
  const struct {
    const char* glRenderer;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa X11 swrast", true},
      {"Software Rasterizer", true},
      {"Apple Software Renderer", true},
      {"GDI Generic", true},
      {"Microsoft Basic Render Driver", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"virgl (Intel(R) UHD Graphics)", false},
      {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(isSoftwareRasteriser(c.glRenderer), c.software) << c.glRenderer;
}

TEST(RendererChoice, AGpuDeviceIsACardOrARenderNode) {
  const std::filesystem::path dir =
      std::filesystem::path(::testing::TempDir()) / "piramelo-renderer-choice-dri";
  // A card0 left behind by a run that broke off would make the first expectation fail.
  std::filesystem::remove_all(dir);
  EXPECT_FALSE(hasGpuDevice(dir));  // no such directory
  std::filesystem::create_directories(dir / "by-path");
  EXPECT_FALSE(hasGpuDevice(dir));
  for (const char* device : {"card0", "renderD128"}) {
    // A plain one-byte file is enough, so the answer cannot depend on a real device node.
    std::ofstream(dir / device).put('\n');
    EXPECT_TRUE(hasGpuDevice(dir)) << device;
    // Removed before the next turn, so that renderD128 has to count without card0 beside it.
    std::filesystem::remove(dir / device);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace piramelo::backends::support
