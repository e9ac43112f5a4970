#pragma once
// The render demo's -device metalkit run (MetalKitRun.cpp).

#include <cstdint>
#include <string>

namespace Nuvra
{
// Renders the first-frame scene's first frame through the Metal device on
// the MetalKit stand-in and prints its recorded command list, then the
// recording device's calls for the same frame. Answers the exit code.
int RunMetalKitFirstFrame(int32_t width, int32_t height, const std::string& shaders);
} // namespace Nuvra
