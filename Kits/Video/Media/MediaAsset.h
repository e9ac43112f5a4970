#pragma once
// MediaAsset: the media at a URL, with values that load asynchronously.
// A file URL ("file://" and an absolute path) is read through the file
// layer; an http or https URL is fetched whole through the engine's web
// connection, up to kMaxWebMediaBytes. Either way the bytes are then
// checked as a clip. The keys "tracks" and "playable" load together:
//
//   std::shared_ptr<MediaAsset> asset = MediaAsset::Create(url);
//   asset->LoadValuesAsynchronously({"tracks", "playable"}, [asset] {
//       if (asset->StatusOfValue("tracks", nullptr) == kMediaKeyLoaded && asset->IsPlayable()) ...
//   });
//
// The bytes could not be had: both keys fail, with the reason. They were
// had but are no clip (a truncated file, say): the keys load, the asset
// has no track and is not playable. Main thread only; the loading itself
// runs on a job (MediaMainQueue).

#include "Kits/Video/Clip/ClipFormat.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Nuvra::Media
{
// Key statuses.
inline constexpr int32_t kMediaKeyUnknown = 0;
inline constexpr int32_t kMediaKeyLoading = 1;
inline constexpr int32_t kMediaKeyLoaded = 2;
inline constexpr int32_t kMediaKeyFailed = 3;

// The most bytes taken from a web server for one asset.
inline constexpr uint64_t kMaxWebMediaBytes = 256ull * 1024 * 1024;
// The most bytes read from a file for one asset.
inline constexpr uint64_t kMaxFileMediaBytes = 1024ull * 1024 * 1024;

enum class MediaType
{
    kVideo,
    kAudio,
};

struct MediaAssetTrack
{
    int32_t m_TrackID = 0;
    MediaType m_Type = MediaType::kVideo;
    float m_NaturalWidth = 0.0f;
    float m_NaturalHeight = 0.0f;
};

struct MediaError
{
    std::string m_Description;
    std::string m_FailureReason;
};

class MediaAsset : public std::enable_shared_from_this<MediaAsset>
{
public:
    // Null for a URL of no known scheme (or none at all).
    static std::shared_ptr<MediaAsset> Create(const std::string& url);

    const std::string& GetURL() const { return m_URL; }
    bool IsFileURL() const { return m_IsFile; }
    // The file's path for a file URL, else empty.
    const std::string& GetFilePath() const { return m_FilePath; }

    // Starts loading the keys (once; later calls only add their completion).
    void LoadValuesAsynchronously(const std::vector<std::string>& keys, std::function<void()> completion);
    // Unknown for a key never asked for; error (may be null) gets the reason of a failure.
    int32_t StatusOfValue(const std::string& key, MediaError* error) const;
    bool IsPlayable() const { return m_Playable; }
    std::vector<MediaAssetTrack> TracksWithMediaType(MediaType type) const;

    // Loaded: the clip's bytes (checked) and what its header says.
    const std::shared_ptr<const std::vector<uint8_t>>& GetBytes() const { return m_Bytes; }
    const Video::ClipInfo& GetClipInfo() const { return m_Info; }

private:
    struct LoadTask;
    static void LoadJob(void* userData);
    void TakeLoadResult(LoadTask& task);

    std::string m_URL;
    std::string m_FilePath;
    bool m_IsFile = false;
    bool m_LoadStarted = false;
    bool m_Loaded = false;
    bool m_Failed = false;
    bool m_Playable = false;
    MediaError m_Error;
    std::vector<std::string> m_Keys;
    std::vector<std::function<void()>> m_Completions;
    std::shared_ptr<const std::vector<uint8_t>> m_Bytes;
    Video::ClipInfo m_Info;
    bool m_HasVideoTrack = false;
};

// "file://" and the path; an absolute path stays as it is.
std::string MediaFileURL(const std::string& path);
} // namespace Nuvra::Media
