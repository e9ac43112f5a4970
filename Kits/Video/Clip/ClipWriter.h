#pragma once
// ClipWriter: makes a clip file's bytes from whole RGBA frames (rows
// top-down), a key frame every key-frame interval and the difference from
// the frame before in between.
//
//   ClipWriter writer(64, 36, 15, 1, 8);
//   for (uint32_t i = 0; i < 30; ++i) writer.AddFrame(FrameAt(i));
//   dynamic_array<uint8_t> bytes(kMemTexture);
//   writer.Finish(bytes);

#include "Kits/Video/Clip/ClipFormat.h"
#include "Runtime/Core/Containers/dynamic_array.h"

namespace Nuvra::Video
{
class ClipWriter
{
public:
    ClipWriter(uint32_t width, uint32_t height, uint32_t rateNumerator, uint32_t rateDenominator,
               uint32_t keyInterval);

    // Compresses one frame of width x height x 4 bytes. False when
    // compression fails (memory).
    bool AddFrame(const uint8_t* rgba);
    uint32_t GetFrameCount() const { return uint32_t(m_Entries.size()); }
    // The whole file: header, frame table, frames. False without frames.
    bool Finish(dynamic_array<uint8_t>& out) const;

private:
    ClipInfo m_Info;
    dynamic_array<ClipFrameEntry> m_Entries;
    dynamic_array<uint8_t> m_FrameData;
    dynamic_array<uint8_t> m_Previous;
    dynamic_array<uint8_t> m_Difference;
};
} // namespace Nuvra::Video
