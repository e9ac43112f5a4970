#pragma once
// Seeds of the video clip reader fuzz target, made with the clip writer:
// pattern clips with difference frames, all key frames, a single frame and
// one-pixel steps.

#include <cstdint>
#include <vector>

namespace Nuvra::Fuzz
{
std::vector<std::vector<uint8_t>> MakeClipSeeds();
}
