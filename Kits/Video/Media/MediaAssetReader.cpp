/*
 * Hands out a loaded clip's frames one by one as BGRA samples with their times. Create opens a
 * private ClipReader over a copy of the asset's bytes; then come an optional SetTimeRange,
 * AddOutput and StartReading, in that order, since the first two act only while the status is
 * unknown. The output's CopyNextSampleBuffer calls back into NextSample, which decodes
 * m_NextFrame, converts it and steps on until m_EndFrame. Reader and output point at each other:
 * the reader shares ownership of the output, the output holds a plain pointer that the reader's
 * destructor clears.
 */
#include "Kits/Video/Media/MediaAssetReader.h"

#include "Kits/Video/Clip/ClipReader.h"
#include "Runtime/Core/Memory/MemoryMacros.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Nuvra::Media
{
namespace
{
// The first frame at or after a time.
uint32_t FirstFrameFrom(const MediaTime& time, const Video::ClipInfo& info)
{
    // Invalid, zero and negative times all mean the first frame.
    if (!time.IsValid() || time.value <= 0)
        return 0;
    const __int128 scaled = static_cast<__int128>(time.value) * info.m_RateNumerator;
    const __int128 unit = static_cast<__int128>(time.timescale) * info.m_RateDenominator;
    // Rounds up in whole numbers, in 128 bits because a 64-bit value times the rate can pass 64
    // bits. At 15/1 frames a second, time 1/2 gives (15 + 2 - 1) / 2 = 8, as frame 7 starts before
    // half a second. The cap, m_FrameCount, is one past the last frame, so a late start gives an
    // empty range.
    const __int128 index = (scaled + unit - 1) / unit;
    return static_cast<uint32_t>(std::min<__int128>(index, info.m_FrameCount));
}
} // namespace

std::shared_ptr<MediaSampleBuffer> MediaAssetReaderTrackOutput::CopyNextSampleBuffer()
{
    // Null both for an output never added and for one whose reader is gone.
    return m_Reader != nullptr ? m_Reader->NextSample() : nullptr;
}

std::unique_ptr<MediaAssetReader> MediaAssetReader::Create(const std::shared_ptr<MediaAsset>& asset, MediaError& error)
{
    if (asset == nullptr || asset->GetBytes() == nullptr)
    {
        error.m_Description = "The asset cannot be read.";
        error.m_FailureReason = "Its media is not loaded.";
        return nullptr;
    }
    std::unique_ptr<MediaAssetReader> reader(new MediaAssetReader());
    reader->m_Asset = asset;
    reader->m_Clip = std::make_unique<Video::ClipReader>();
    const std::vector<uint8_t>& bytes = *asset->GetBytes();
    dynamic_array<uint8_t> copy(kMemTexture);
    copy.resize_uninitialized(bytes.size());
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    EngineString reason;
    if (!reader->m_Clip->Open(std::move(copy), reason))
    {
        error.m_Description = "The asset cannot be read.";
        error.m_FailureReason = reason.c_str();
        return nullptr;
    }
    reader->m_EndFrame = reader->m_Clip->GetInfo().m_FrameCount;
    return reader;
}

MediaAssetReader::~MediaAssetReader()
{
    // The output may have been added to another reader since, so its pointer is cleared only if it
    // still names this one.
    if (m_Output != nullptr && m_Output->m_Reader == this)
        m_Output->m_Reader = nullptr;
}

void MediaAssetReader::SetTimeRange(const MediaTime& start, const MediaTime& duration)
{
    if (m_Status != kMediaReaderUnknown)
        return;
    const Video::ClipInfo& info = m_Clip->GetInfo();
    m_NextFrame = FirstFrameFrom(start, info);
    const double endSeconds = MediaTimeGetSeconds(start) + MediaTimeGetSeconds(duration);
    // The end frame is not read itself. At 15/1, a start of 1 s and a duration of 1 s give frames
    // 15 to 29, with m_EndFrame 30. An invalid duration reads to the clip's end.
    m_EndFrame = duration.IsValid()
                     ? FirstFrameFrom(MediaTimeMakeWithSeconds(endSeconds, kMediaPlayerTimeScale), info)
                     : info.m_FrameCount;
}

bool MediaAssetReader::CanAddOutput(const MediaAssetReaderTrackOutput& output) const
{
    if (m_Status != kMediaReaderUnknown || m_Output != nullptr || output.GetPixelFormat() != kMediaPixelFormatBGRA)
        return false;
    const std::vector<MediaAssetTrack> tracks = m_Asset->TracksWithMediaType(output.GetTrack().m_Type);
    return std::any_of(tracks.begin(), tracks.end(), [&output](const MediaAssetTrack& track) {
        return track.m_TrackID == output.GetTrack().m_TrackID;
    });
}

void MediaAssetReader::AddOutput(const std::shared_ptr<MediaAssetReaderTrackOutput>& output)
{
    if (output == nullptr || !CanAddOutput(*output))
        return;
    m_Output = output;
    output->m_Reader = this;
}

bool MediaAssetReader::StartReading()
{
    if (m_Status != kMediaReaderUnknown || m_Output == nullptr)
    {
        // Starting twice also lands here: a reader that was running turns to failed, and
        // NextSample returns null from then on.
        m_Status = kMediaReaderFailed;
        m_Error.m_Description = "The reader cannot start.";
        m_Error.m_FailureReason = m_Output == nullptr ? "It has no output." : "It has started before.";
        return false;
    }
    m_Status = kMediaReaderReading;
    return true;
}

void MediaAssetReader::CancelReading()
{
    // A completed or failed reader keeps its status; one cancelled before its start can no longer
    // start.
    if (m_Status == kMediaReaderReading || m_Status == kMediaReaderUnknown)
        m_Status = kMediaReaderCancelled;
}

std::shared_ptr<MediaPixelBuffer> MediaAssetReader::TakeImageBuffer(size_t bytes)
{
    constexpr size_t kKeptBuffers = 3;
    const bool mayReuse = m_Output != nullptr && !m_Output->m_AlwaysCopies;
    if (mayReuse)
        for (const std::shared_ptr<MediaPixelBuffer>& each : m_Recent)
            if (each.use_count() == 1 && each->m_Bytes.size() == bytes)
                return each;
    auto image = std::make_shared<MediaPixelBuffer>();
    image->m_Bytes.resize(bytes);
    if (mayReuse)
    {
        // The oldest entry makes room even if a caller still holds it; that buffer then lives as
        // long as its holder and is not reused.
        if (m_Recent.size() >= kKeptBuffers)
            m_Recent.erase(m_Recent.begin());
        m_Recent.push_back(image);
    }
    return image;
}

std::shared_ptr<MediaSampleBuffer> MediaAssetReader::NextSample()
{
    if (m_Status != kMediaReaderReading)
        return nullptr;
    if (m_NextFrame >= m_EndFrame)
    {
        // Completion is noticed by the call after the last frame, not by the one that returns it.
        m_Status = kMediaReaderCompleted;
        return nullptr;
    }
    EngineString reason;
    if (!m_Clip->DecodeFrame(m_NextFrame, reason))
    {
        m_Status = kMediaReaderFailed;
        m_Error.m_Description = "A frame cannot be decoded.";
        m_Error.m_FailureReason = reason.c_str();
        return nullptr;
    }
    const Video::ClipInfo& info = m_Clip->GetInfo();
    std::shared_ptr<MediaPixelBuffer> image = TakeImageBuffer(info.FrameBytes());
    image->m_Width = info.m_Width;
    image->m_Height = info.m_Height;
    image->m_BytesPerRow = info.m_Width * 4;
    // The clip holds RGBA; the output's format is BGRA: red and blue swap,
    // a whole pixel at a time.
    const uint8_t* from = m_Clip->GetPixels();
    uint8_t* to = image->m_Bytes.data();
    for (size_t at = 0, end = image->m_Bytes.size(); at < end; at += 4)
    {
        uint32_t pixel;
        std::memcpy(&pixel, from + at, 4);
        // On a little-endian machine the bytes 11 22 33 44 (hex) load as 0x44332211; green and
        // alpha stay, red moves up and blue down, giving 0x44112233, stored as 33 22 11 44.
        pixel = (pixel & 0xFF00FF00u) | ((pixel & 0x000000FFu) << 16) | ((pixel >> 16) & 0x000000FFu);
        std::memcpy(to + at, &pixel, 4);
    }
    auto sample = std::make_shared<MediaSampleBuffer>();
    // The time is exact, with the rate's numerator as timescale: frame 30 at 15/1 is 30/15, or 2
    // s. FirstFrameFrom turns it back into the same frame.
    sample->m_PresentationTime =
        MediaTimeMake(int64_t(m_NextFrame) * info.m_RateDenominator, static_cast<int32_t>(info.m_RateNumerator));
    sample->m_ImageBuffer = std::move(image);
    ++m_NextFrame;
    return sample;
}
} // namespace Nuvra::Media
