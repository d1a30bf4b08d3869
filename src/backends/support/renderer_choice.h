// SPDX-License-Identifier: MIT
#pragma once
// Which of SDL's renderers draws the window. An OpenGL driver that rasterises on the processor
// (a machine or virtual machine without a GPU driver, a remote desktop) makes the two-step
// scale cost most of a core at a large size; SDL's own software renderer, drawing into the
// window's framebuffer, makes the same picture for a fraction of that. A real GPU keeps OpenGL.
#include <filesystem>
#include <string_view>

namespace piramelo::backends::support {

enum class RendererChoice {
  Automatic,    // OpenGL or whatever accelerated renderer SDL has, unless it rasterises in software
  Accelerated,  // the accelerated renderer whatever it is (for comparisons)
  Software,     // SDL's software renderer
};

// Whether the system has a GPU device (`/dev/dri/card*` or `renderD*`). Without one OpenGL can
// only rasterise on the processor, and the window need not pay for starting it to find out.
bool hasGpuDevice(const std::filesystem::path& devices = "/dev/dri");

// Whether an OpenGL renderer string (GL_RENDERER) names a rasteriser that runs on the processor.
bool isSoftwareRasteriser(std::string_view glRenderer);

}  // namespace piramelo::backends::support
