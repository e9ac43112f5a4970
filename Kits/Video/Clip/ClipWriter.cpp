/*
 * Builds a clip in memory: AddFrame compresses each picture onto the end of m_FrameData and
 * records an entry for it, then Finish lays out header, frame table and data in one buffer. Frames
 * must be added in showing order, since all but the key frames are stored as differences from the
 * picture added before.
 */
#include "Kits/Video/Clip/ClipWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace Nuvra::Video
{
namespace
{
// Writes the lowest byte first whatever the machine's byte order: 0x01020304 becomes 04 03 02 01.
void PutU32(uint8_t* at, uint32_t value)
{
    for (int byte = 0; byte < 4; ++byte)
        at[byte] = uint8_t(value >> (8 * byte));
}

void PutU64(uint8_t* at, uint64_t value)
{
    PutU32(at, uint32_t(value));
    PutU32(at + 4, uint32_t(value >> 32));
}
} // namespace

ClipWriter::ClipWriter(uint32_t width, uint32_t height, uint32_t rateNumerator, uint32_t rateDenominator,
                       uint32_t keyInterval)
    : m_Entries(kMemTexture), m_FrameData(kMemTexture), m_Previous(kMemTexture), m_Difference(kMemTexture)
{
    m_Info.m_Width = width;
    m_Info.m_Height = height;
    m_Info.m_RateNumerator = rateNumerator;
    m_Info.m_RateDenominator = rateDenominator;
    // An interval of 0 would divide by zero in AddFrame and be refused by ClipReader::Open; 1
    // makes every frame a key frame.
    m_Info.m_KeyInterval = std::max<uint32_t>(keyInterval, 1);
}

bool ClipWriter::AddFrame(const uint8_t* rgba)
{
    const size_t frameBytes = m_Info.FrameBytes();
    const uint32_t index = GetFrameCount();
    // With an interval of 3, frames 0, 3 and 6 are key frames; index 0 always is, as the reader
    // requires.
    const bool key = index % m_Info.m_KeyInterval == 0;
    const uint8_t* source = rgba;
    if (!key)
    {
        m_Difference.resize_uninitialized(frameBytes);
        // The subtraction wraps: 5 after 250 is stored as 11, and the reader's 250 + 11 wraps back
        // to 5.
        for (size_t at = 0; at < frameBytes; ++at)
            m_Difference[at] = uint8_t(rgba[at] - m_Previous[at]);
        source = m_Difference.data();
    }
    // Room for the worst case is reserved first, then cut back to the size compress reports.
    uLongf packedSize = compressBound(static_cast<uLong>(frameBytes));
    const size_t start = m_FrameData.size();
    m_FrameData.resize_uninitialized(start + packedSize);
    if (compress(m_FrameData.data() + start, &packedSize, source, static_cast<uLong>(frameBytes)) != Z_OK)
    {
        // Dropping the reserved room leaves the writer as it was before the call, as no entry or
        // previous picture has been stored yet.
        m_FrameData.resize_uninitialized(start);
        return false;
    }
    m_FrameData.resize_uninitialized(start + packedSize);
    ClipFrameEntry entry;
    entry.m_Offset = start; // made absolute by Finish
    entry.m_Size = uint32_t(packedSize);
    entry.m_Flags = key ? kClipFrameKey : 0;
    m_Entries.push_back(entry);
    m_Previous.resize_uninitialized(frameBytes);
    // The full picture is kept, not the difference, because the next frame is subtracted from it.
    std::memcpy(m_Previous.data(), rgba, frameBytes);
    return true;
}

// Leaves the writer unchanged, with its entry offsets still relative, so more frames can be added
// and Finish called again. Returns false without touching out when there are no frames.
bool ClipWriter::Finish(dynamic_array<uint8_t>& out) const
{
    const uint32_t frameCount = GetFrameCount();
    if (frameCount == 0)
        return false;
    const uint64_t tableOffset = kClipHeaderSize;
    // For two frames the table starts at 40 and the data at 40 + 2 * 16 = 72, so an entry with
    // relative offset 0 is written as 72.
    const uint64_t dataOffset = tableOffset + uint64_t(frameCount) * kClipFrameEntrySize;
    out.resize_uninitialized(size_t(dataOffset) + m_FrameData.size());
    uint8_t* header = out.data();
    std::memcpy(header, kClipMagic, sizeof(kClipMagic));
    PutU32(header + 4, kClipVersion);
    PutU32(header + 8, m_Info.m_Width);
    PutU32(header + 12, m_Info.m_Height);
    PutU32(header + 16, m_Info.m_RateNumerator);
    PutU32(header + 20, m_Info.m_RateDenominator);
    PutU32(header + 24, frameCount);
    PutU32(header + 28, m_Info.m_KeyInterval);
    PutU64(header + 32, tableOffset);
    for (uint32_t index = 0; index < frameCount; ++index)
    {
        uint8_t* at = out.data() + tableOffset + uint64_t(index) * kClipFrameEntrySize;
        PutU64(at, dataOffset + m_Entries[index].m_Offset);
        PutU32(at + 8, m_Entries[index].m_Size);
        PutU32(at + 12, m_Entries[index].m_Flags);
    }
    if (!m_FrameData.empty())
        std::memcpy(out.data() + dataOffset, m_FrameData.data(), m_FrameData.size());
    return true;
}
} // namespace Nuvra::Video
