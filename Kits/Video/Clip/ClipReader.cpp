#include "Kits/Video/Clip/ClipReader.h"

#include <zlib.h>

#include <cstring>
#include <string>
#include <utility>

namespace Nuvra::Video
{
namespace
{
// Deflate cannot expand more than this: its longest match (258 bytes) costs
// at least two bits. A frame entry smaller than its frame over this ratio
// cannot hold that frame, so the claim is refused before the frame buffer is
// sized from it.
constexpr uint64_t kMaxDeflateRatio = 1032;

// pixels[i] += difference[i] (modulo 256) for every byte, eight lanes at a
// time in 64-bit words: the low seven bits of each lane are added without
// carrying into the next lane, and each lane's top bit is the exclusive-or
// of the two top bits and that carry.
void AddBytewise(uint8_t* pixels, const uint8_t* difference, size_t count)
{
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    size_t at = 0;
    for (; at + sizeof(uint64_t) <= count; at += sizeof(uint64_t))
    {
        uint64_t a, b;
        std::memcpy(&a, pixels + at, sizeof(a));
        std::memcpy(&b, difference + at, sizeof(b));
        const uint64_t sum = ((a & kLow7) + (b & kLow7)) ^ ((a ^ b) & kHigh);
        std::memcpy(pixels + at, &sum, sizeof(sum));
    }
    for (; at < count; ++at)
        pixels[at] = uint8_t(pixels[at] + difference[at]);
}

void SetError(EngineString& error, const std::string& text)
{
    error.assign(text.c_str());
}
} // namespace

uint32_t ReadClipU32(const uint8_t* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

uint64_t ReadClipU64(const uint8_t* at)
{
    return uint64_t(ReadClipU32(at)) | uint64_t(ReadClipU32(at + 4)) << 32;
}

ClipReader::ClipReader()
    : m_Bytes(kMemTexture), m_Frames(kMemTexture), m_Pixels(kMemTexture), m_Scratch(kMemTexture)
{
}

bool ClipReader::Open(dynamic_array<uint8_t>&& bytes, EngineString& error)
{
    m_Open = false;
    m_DecodedIndex = -1;
    m_Frames.clear();
    m_Pixels.clear();
    const uint64_t fileSize = bytes.size();
    const uint8_t* data = bytes.data();
    if (fileSize < kClipHeaderSize || std::memcmp(data, kClipMagic, sizeof(kClipMagic)) != 0)
    {
        SetError(error, "not a clip file (no clip header)");
        return false;
    }
    const uint32_t version = ReadClipU32(data + 4);
    if (version != kClipVersion)
    {
        SetError(error, "unsupported clip version " + std::to_string(version));
        return false;
    }
    ClipInfo info;
    info.m_Width = ReadClipU32(data + 8);
    info.m_Height = ReadClipU32(data + 12);
    info.m_RateNumerator = ReadClipU32(data + 16);
    info.m_RateDenominator = ReadClipU32(data + 20);
    info.m_FrameCount = ReadClipU32(data + 24);
    info.m_KeyInterval = ReadClipU32(data + 28);
    const uint64_t tableOffset = ReadClipU64(data + 32);
    if (info.m_Width == 0 || info.m_Height == 0 || info.m_Width > kMaxClipDimension ||
        info.m_Height > kMaxClipDimension || info.FrameBytes() > kMaxClipFrameBytes)
    {
        SetError(error, "bad frame size " + std::to_string(info.m_Width) + " x " + std::to_string(info.m_Height));
        return false;
    }
    if (info.m_RateNumerator == 0 || info.m_RateDenominator == 0 ||
        uint64_t(info.m_RateNumerator) > uint64_t(kMaxClipFrameRate) * info.m_RateDenominator)
    {
        SetError(error, "bad frame rate " + std::to_string(info.m_RateNumerator) + "/" +
                            std::to_string(info.m_RateDenominator));
        return false;
    }
    if (info.m_FrameCount == 0 || info.m_FrameCount > kMaxClipFrames || info.m_KeyInterval == 0)
    {
        SetError(error, "bad frame count " + std::to_string(info.m_FrameCount) + " or key-frame interval " +
                            std::to_string(info.m_KeyInterval));
        return false;
    }
    if (tableOffset < kClipHeaderSize || tableOffset > fileSize ||
        uint64_t(info.m_FrameCount) * kClipFrameEntrySize > fileSize - tableOffset)
    {
        SetError(error, "the frame table lies outside the file");
        return false;
    }

    // Every entry is checked before the frames are kept, so a decode never
    // meets a frame that points outside the file.
    const uint64_t minimumFrameSize = (info.FrameBytes() + kMaxDeflateRatio - 1) / kMaxDeflateRatio;
    dynamic_array<ClipFrameEntry> frames(kMemTexture);
    frames.resize_uninitialized(info.m_FrameCount);
    for (uint32_t index = 0; index < info.m_FrameCount; ++index)
    {
        const uint8_t* at = data + tableOffset + uint64_t(index) * kClipFrameEntrySize;
        ClipFrameEntry& entry = frames[index];
        entry.m_Offset = ReadClipU64(at);
        entry.m_Size = ReadClipU32(at + 8);
        entry.m_Flags = ReadClipU32(at + 12);
        if (entry.m_Offset < kClipHeaderSize || entry.m_Offset > fileSize || entry.m_Size > fileSize - entry.m_Offset ||
            entry.m_Size < minimumFrameSize)
        {
            SetError(error, "frame " + std::to_string(index) + " lies outside the file or is too small for its size");
            return false;
        }
    }
    if (!frames[0].IsKey())
    {
        SetError(error, "the first frame is not a key frame");
        return false;
    }
    m_Bytes = std::move(bytes);
    m_Frames = std::move(frames);
    m_Info = info;
    m_Open = true;
    return true;
}

bool ClipReader::InflateFrame(uint32_t index, EngineString& error)
{
    const ClipFrameEntry& entry = m_Frames[index];
    const size_t frameBytes = m_Info.FrameBytes();
    m_Scratch.resize_uninitialized(frameBytes);
    uLongf produced = static_cast<uLongf>(frameBytes);
    const int result = uncompress(m_Scratch.data(), &produced, m_Bytes.data() + entry.m_Offset, entry.m_Size);
    if (result != Z_OK || produced != frameBytes)
    {
        SetError(error, "frame " + std::to_string(index) + " is damaged (its data does not inflate to one frame)");
        return false;
    }
    return true;
}

bool ClipReader::DecodeFrame(uint32_t index, EngineString& error)
{
    if (!m_Open || index >= m_Info.m_FrameCount)
    {
        SetError(error, "frame " + std::to_string(index) + " is past the clip's end");
        return false;
    }
    if (int32_t(index) == m_DecodedIndex)
        return true;
    uint32_t key = index;
    while (!m_Frames[key].IsKey())
        --key; // frame 0 is a key frame
    // Going on from the current picture saves work when no key frame lies
    // between it and the target.
    uint32_t from = key;
    if (m_DecodedIndex >= 0 && uint32_t(m_DecodedIndex) < index && uint32_t(m_DecodedIndex) >= key)
        from = uint32_t(m_DecodedIndex) + 1;

    const size_t frameBytes = m_Info.FrameBytes();
    for (uint32_t frame = from; frame <= index; ++frame)
    {
        // Inflated aside first: a damaged frame leaves the picture as it was,
        // which is then the frame before it (or the one shown before a seek).
        if (!InflateFrame(frame, error))
            return false;
        if (m_Frames[frame].IsKey())
        {
            std::swap(m_Pixels, m_Scratch);
        }
        else
        {
            AddBytewise(m_Pixels.data(), m_Scratch.data(), frameBytes);
        }
        m_DecodedIndex = int32_t(frame);
    }
    return true;
}
} // namespace Nuvra::Video
