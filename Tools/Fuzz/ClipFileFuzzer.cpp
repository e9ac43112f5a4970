// Fuzz target: the input as a video clip file, opened by the clip reader;
// a clip that opens has its first frames decoded in order, then its last
// and its first again. Any input must end in a refused file or in frames,
// never in a crash, an out-of-bounds access, undefined behaviour or an
// allocation sized by a bad header.

#include "Kits/Video/Clip/ClipReader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
// Frame entries may share their data, so the work a small input can ask
// for is bounded here, not by the file's size.
constexpr uint32_t kMaxFramesDecoded = 16;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Nuvra;
    dynamic_array<uint8_t> bytes(kMemTexture);
    bytes.resize_uninitialized(size);
    if (size != 0)
        std::memcpy(bytes.data(), data, size);
    Video::ClipReader reader;
    EngineString error;
    if (!reader.Open(std::move(bytes), error))
        return 0;
    const uint32_t frameCount = reader.GetInfo().m_FrameCount;
    for (uint32_t index = 0; index < std::min(frameCount, kMaxFramesDecoded); ++index)
        reader.DecodeFrame(index, error);
    reader.DecodeFrame(frameCount - 1, error);
    reader.DecodeFrame(0, error);
    reader.DecodeFrame(frameCount, error); // past the end: refused
    return 0;
}
