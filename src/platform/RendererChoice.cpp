// The choice between a graphics card's renderer and the software one.
#include "platform/RendererChoice.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

namespace RendererChoice {

bool IsSoftwareRasteriser(std::string_view glRenderer) {
    std::string s(glRenderer);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Mesa's llvmpipe and softpipe, its older "Software Rasterizer", and Windows' GDI Generic.
    for (const char* name : {"llvmpipe", "softpipe", "software rasterizer", "swrast", "gdi generic"})
        if (s.find(name) != std::string::npos) return true;
    return false;
}

bool MayHaveGraphicsDevice() {
#ifdef __linux__
    std::error_code ec;
    return std::filesystem::exists("/dev/dri", ec) || std::filesystem::exists("/dev/nvidiactl", ec);
#else
    return true;
#endif
}

}  // namespace RendererChoice
