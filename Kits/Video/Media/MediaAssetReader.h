#pragma once
// MediaAssetReader: reads a loaded asset's video track frame by frame, in
// presentation order, through a track output that hands out BGRA sample
// buffers (rows top-down, 4 bytes a pixel) with their presentation times.
//
//   MediaError error;
//   auto reader = MediaAssetReader::Create(asset, error);
//   reader->SetTimeRange(MediaTimeZero(), duration);
//   auto output = std::make_shared<MediaAssetReaderTrackOutput>(track, kMediaPixelFormatBGRA);
//   if (reader->CanAddOutput(*output)) { reader->AddOutput(output); reader->StartReading(); }
//   while (auto sample = output->CopyNextSampleBuffer()) Use(*sample);
//
// Statuses: 0 unknown, 1 reading, 2 completed (the range is read), 3 failed
// (a damaged frame), 4 cancelled. Main thread only.

#include "Kits/Video/Media/MediaAsset.h"
#include "Kits/Video/Media/MediaTime.h"

#include <memory>

namespace Nuvra::Video
{
class ClipReader;
}

namespace Nuvra::Media
{
inline constexpr int32_t kMediaReaderUnknown = 0;
inline constexpr int32_t kMediaReaderReading = 1;
inline constexpr int32_t kMediaReaderCompleted = 2;
inline constexpr int32_t kMediaReaderFailed = 3;
inline constexpr int32_t kMediaReaderCancelled = 4;

// 'BGRA' as a four-character code.
inline constexpr uint32_t kMediaPixelFormatBGRA = 0x42475241u;

// A picture's memory, shared by the sample that carries it and whoever keeps it.
struct MediaPixelBuffer
{
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    uint32_t m_BytesPerRow = 0;
    uint32_t m_PixelFormat = kMediaPixelFormatBGRA;
    std::vector<uint8_t> m_Bytes;
};

struct MediaSampleBuffer
{
    MediaTime m_PresentationTime;
    std::shared_ptr<MediaPixelBuffer> m_ImageBuffer;
};

class MediaAssetReader;

class MediaAssetReaderTrackOutput
{
public:
    MediaAssetReaderTrackOutput(const MediaAssetTrack& track, uint32_t pixelFormat)
        : m_Track(track), m_PixelFormat(pixelFormat)
    {
    }
    // Off: the output may hand out again an image buffer that nobody holds
    // any more instead of a fresh one.
    void SetAlwaysCopiesSampleData(bool copies) { m_AlwaysCopies = copies; }
    const MediaAssetTrack& GetTrack() const { return m_Track; }
    uint32_t GetPixelFormat() const { return m_PixelFormat; }
    // The next sample of the reader's range; null when it has run dry (or
    // failed, or the output was never added to a reading reader).
    std::shared_ptr<MediaSampleBuffer> CopyNextSampleBuffer();

private:
    friend class MediaAssetReader;
    MediaAssetTrack m_Track;
    uint32_t m_PixelFormat;
    bool m_AlwaysCopies = true;
    MediaAssetReader* m_Reader = nullptr;
};

class MediaAssetReader
{
public:
    // Null, with the reason, for an asset whose bytes are not loaded.
    static std::unique_ptr<MediaAssetReader> Create(const std::shared_ptr<MediaAsset>& asset, MediaError& error);
    ~MediaAssetReader();

    void SetTimeRange(const MediaTime& start, const MediaTime& duration);
    // False for an output of a track the asset does not have, a pixel format
    // other than BGRA, or once reading has started.
    bool CanAddOutput(const MediaAssetReaderTrackOutput& output) const;
    void AddOutput(const std::shared_ptr<MediaAssetReaderTrackOutput>& output);
    bool StartReading();
    void CancelReading();
    int32_t GetStatus() const { return m_Status; }
    const MediaError& GetError() const { return m_Error; }

private:
    friend class MediaAssetReaderTrackOutput;
    MediaAssetReader() = default;
    std::shared_ptr<MediaSampleBuffer> NextSample();
    std::shared_ptr<MediaPixelBuffer> TakeImageBuffer(size_t bytes);

    std::shared_ptr<MediaAsset> m_Asset;
    std::unique_ptr<Video::ClipReader> m_Clip;
    std::shared_ptr<MediaAssetReaderTrackOutput> m_Output;
    uint32_t m_NextFrame = 0;
    uint32_t m_EndFrame = 0;
    int32_t m_Status = kMediaReaderUnknown;
    MediaError m_Error;
    // The last image buffers handed out, reused once only the reader holds
    // them (outputs that do not always copy).
    std::vector<std::shared_ptr<MediaPixelBuffer>> m_Recent;
};
} // namespace Nuvra::Media
