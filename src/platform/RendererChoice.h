// Which SDL renderer a window draws with: a graphics card's where one exists, otherwise the
// software renderer (an OpenGL that rasterises on the processor is slower than it, and costs a
// tenth of a second to set up).
#pragma once
#include <string_view>

namespace RendererChoice {
// True for the GL_RENDERER strings of OpenGL implementations that draw on the processor.
bool IsSoftwareRasteriser(std::string_view glRenderer);
// False only where the system plainly has no graphics device to accelerate with (Linux without
// DRM or NVIDIA device nodes), so that the OpenGL set-up need not even be tried.
bool MayHaveGraphicsDevice();
}  // namespace RendererChoice
