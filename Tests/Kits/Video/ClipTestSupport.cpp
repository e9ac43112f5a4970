/*
 * Builds the video tests' clips in memory: PatternFrames draws one picture per index, and MakeClip
 * passes pictures in order to a ClipWriter and returns the finished bytes.
 */
#include "Tests/Kits/Video/ClipTestSupport.h"

#include "Kits/Video/Clip/ClipPatterns.h"

namespace Nuvra::Video
{
dynamic_array<uint8_t> MakeClip(uint32_t width, uint32_t height, uint32_t rate, uint32_t keyInterval,
                                const std::vector<FramePixels>& frames)
{
    ClipWriter writer(width, height, rate, 1, keyInterval);
    // AddFrame gets a bare pointer, so each frame must hold width * height * 4 bytes.
    for (const FramePixels& frame : frames)
        writer.AddFrame(frame.data());
    dynamic_array<uint8_t> bytes(kMemTexture);
    writer.Finish(bytes);
    return bytes;
}

std::vector<FramePixels> PatternFrames(uint32_t width, uint32_t height, uint32_t frameCount)
{
    // Widening to size_t first keeps the product from wrapping at 32 bits.
    std::vector<FramePixels> frames(frameCount, FramePixels(size_t(width) * height * 4));
    for (uint32_t index = 0; index < frameCount; ++index)
        DrawTestPatternFrame(index, width, height, frames[index].data());
    return frames;
}
} // namespace Nuvra::Video
