#pragma once
// Our own cut-scene clip format. All values little-endian.
//
//   header (40 bytes): "NVCL", version 1, width, height, frame rate as
//     numerator and denominator (frames per second = numerator / denominator),
//     frame count, key-frame interval, offset of the frame table (64 bits).
//   frame table (16 bytes a frame): offset of the frame's data (64 bits),
//     its size, its flags (bit 0: key frame).
//   frames: zlib streams of width x height RGBA pixels, rows top-down. A key
//     frame holds the pixels themselves; any other frame the byte-wise
//     difference (modulo 256) from the frame before it. The first frame is
//     always a key frame.
//
// Clips carry no sound: a cut-scene's sound is an event of the audio kit.

#include <cstddef>
#include <cstdint>

namespace Nuvra::Video
{
constexpr char kClipMagic[4] = {'N', 'V', 'C', 'L'};
constexpr uint32_t kClipVersion = 1;
constexpr uint32_t kClipHeaderSize = 40;
constexpr uint32_t kClipFrameEntrySize = 16;
constexpr uint32_t kClipFrameKey = 1;
constexpr uint32_t kClipBytesPerPixel = 4;

// What a clip may claim, checked before anything is allocated from it.
constexpr uint32_t kMaxClipDimension = 4096;
// Up to a 3840 x 2160 picture and a little more.
constexpr uint64_t kMaxClipFrameBytes = 48ull * 1024 * 1024;
constexpr uint32_t kMaxClipFrames = 1u << 20;
constexpr uint32_t kMaxClipFrameRate = 1000;

struct ClipInfo
{
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    uint32_t m_RateNumerator = 0;
    uint32_t m_RateDenominator = 1;
    uint32_t m_FrameCount = 0;
    uint32_t m_KeyInterval = 1;

    size_t FrameBytes() const { return size_t(m_Width) * m_Height * kClipBytesPerPixel; }
    // How long the whole clip shows: the last frame's time plus one frame.
    double Duration() const { return double(m_FrameCount) * m_RateDenominator / m_RateNumerator; }
};

struct ClipFrameEntry
{
    uint64_t m_Offset = 0;
    uint32_t m_Size = 0;
    uint32_t m_Flags = 0;

    bool IsKey() const { return (m_Flags & kClipFrameKey) != 0; }
};
} // namespace Nuvra::Video
