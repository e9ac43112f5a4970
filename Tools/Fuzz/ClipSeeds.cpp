/*
 * Encodes four tiny clips in memory, each from one row of settings, and returns the finished files
 * as byte vectors. Frames are drawn into one buffer and handed to the writer in order.
 */
#include "Tools/Fuzz/ClipSeeds.h"

#include "Kits/Video/Clip/ClipPatterns.h"
#include "Kits/Video/Clip/ClipWriter.h"

namespace Nuvra::Fuzz
{
namespace
{
struct ClipSeed
{
    uint32_t width, height, rate, frames, keyInterval;
    bool pattern; // else a grey picture changing one pixel a frame
};

std::vector<uint8_t> MakeClipSeed(const ClipSeed& seed)
{
    Video::ClipWriter writer(seed.width, seed.height, seed.rate, 1, seed.keyInterval);
    // Four bytes a pixel, kept from frame to frame, so the grey clip's changes add up.
    std::vector<uint8_t> frame(size_t(seed.width) * seed.height * 4, 90);
    for (uint32_t index = 0; index < seed.frames; ++index)
    {
        // A grey frame raises one byte: in the 8 by 4 clip, frame 7 picks pixel 35 % 32 = 3, byte
        // 12, which goes from 90 to 127.
        if (seed.pattern)
            Video::DrawTestPatternFrame(index, seed.width, seed.height, frame.data());
        else
            frame[(index * 5 % (seed.width * seed.height)) * 4] += 37;
        writer.AddFrame(frame.data());
    }
    dynamic_array<uint8_t> bytes(kMemTexture);
    writer.Finish(bytes);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}
} // namespace

std::vector<std::vector<uint8_t>> MakeClipSeeds()
{
    const ClipSeed seeds[] = {
        {16, 8, 15, 6, 3, true},
        {12, 4, 30, 4, 1, true},
        {24, 8, 15, 1, 8, true},
        {8, 4, 10, 8, 4, false},
    };
    std::vector<std::vector<uint8_t>> files;
    for (const ClipSeed& seed : seeds)
        files.push_back(MakeClipSeed(seed));
    return files;
}
} // namespace Nuvra::Fuzz
