/*
 * Turns a URL into bytes on a job and hands the outcome to the asset on the main thread.
 * LoadValuesAsynchronously copies what the job needs into a LoadTask; LoadJob reads or downloads
 * into that task and tries the bytes as a clip; TakeLoadResult then moves the result into the
 * asset and runs the waiting callbacks. The job writes only to its task, so the asset's own fields
 * need no lock. A failed read sets m_Failed, while bytes that are no clip set m_Loaded and leave
 * m_Playable false.
 */
#include "Kits/Video/Media/MediaAsset.h"

#include "Kits/Video/Clip/ClipReader.h"
#include "Kits/Video/Media/MediaMainQueue.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Network/Linux/WebConnection.h"

#include <cstring>

namespace Nuvra::Media
{
namespace
{
constexpr const char* kFileScheme = "file://";
constexpr const char* kHttpScheme = "http://";
constexpr const char* kHttpsScheme = "https://";
constexpr int64_t kFirstFailingStatus = 400;

bool StartsWith(const std::string& text, const char* prefix)
{
    // compare cuts the count to the text's length, so a text shorter than the prefix is merely
    // unequal and nothing is thrown.
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& error)
{
    if (!FileExists(path.c_str()))
    {
        error = "The file does not exist.";
        return false;
    }
    const uint64_t length = GetFileLength(path.c_str());
    if (length > kMaxFileMediaBytes)
    {
        error = "The file is larger than any clip may be.";
        return false;
    }
    bytes.resize(static_cast<size_t>(length));
    // An empty file skips the read and still succeeds with no bytes; LoadJob's Open then decides
    // whether that is a clip.
    if (length != 0 && !ReadFromFile(path.c_str(), bytes.data(), 0, length))
    {
        error = "The file cannot be read.";
        return false;
    }
    return true;
}

// What the web connection's callbacks fill, on its queue thread; read by
// the job once WebConnectionSend (blocking) has returned, which orders it.
struct WebFetch
{
    std::vector<uint8_t> m_Bytes;
    std::string m_Error;
    bool m_TooLarge = false;
};

void OnWebResponse(void* userData, int64_t status, uint64_t expectedLength, const char*)
{
    WebFetch& fetch = *static_cast<WebFetch*>(userData);
    // Status 399 passes, 404 leaves "The server answered 404." A body may still be collected after
    // that, but FetchWebBytes fails on a non-empty m_Error and drops it.
    if (status >= kFirstFailingStatus && fetch.m_Error.empty())
        fetch.m_Error = "The server answered " + std::to_string(status) + ".";
    if (expectedLength > kMaxWebMediaBytes)
        fetch.m_TooLarge = true;
}

// m_TooLarge stays set, so later chunks are dropped however small and m_Bytes never has a gap.
// With 200 MiB held, a 60 MiB chunk would make 260, over the bound of 256, and is dropped whole.
void OnWebData(void* userData, const void* bytes, size_t length, uint64_t)
{
    WebFetch& fetch = *static_cast<WebFetch*>(userData);
    // Past the bound nothing more is kept; the fetch fails when it ends.
    if (fetch.m_TooLarge || fetch.m_Bytes.size() + length > kMaxWebMediaBytes)
    {
        fetch.m_TooLarge = true;
        return;
    }
    const uint8_t* at = static_cast<const uint8_t*>(bytes);
    fetch.m_Bytes.insert(fetch.m_Bytes.end(), at, at + length);
}

void OnWebFail(void* userData, int code, const char* message)
{
    WebFetch& fetch = *static_cast<WebFetch*>(userData);
    // A negative code replaces an error already noted; other codes only fill an empty one. After a
    // 404, code -1 puts the transfer's message in place of the server's answer, while a positive
    // code keeps that answer.
    if (code < 0 || fetch.m_Error.empty())
        fetch.m_Error = message != nullptr && *message != '\0' ? message : "The transfer failed.";
}

void OnWebFinish(void*) {}
void OnWebSent(void*, uint64_t, uint64_t) {}

bool FetchWebBytes(const std::string& url, std::vector<uint8_t>& bytes, std::string& error)
{
    WebFetch fetch;
    const WebConnectionCallbacks callbacks{&OnWebResponse, &OnWebData, &OnWebFail, &OnWebFinish, &OnWebSent};
    WebConnection* connection = WebConnectionCreate(callbacks, &fetch, "GET", nullptr, url.c_str());
    if (connection == nullptr)
    {
        error = "The URL cannot be fetched.";
        return false;
    }
    // The callbacks write through a pointer to fetch, which lives on this stack, so the connection
    // is waited out and destroyed before fetch is read or goes out of scope.
    WebConnectionSend(connection, nullptr, 0, false);
    WebConnectionWait(connection);
    WebConnectionDestroy(connection);
    if (fetch.m_TooLarge)
    {
        error = "The media is larger than any clip may be.";
        return false;
    }
    if (!fetch.m_Error.empty())
    {
        error = fetch.m_Error;
        return false;
    }
    bytes = std::move(fetch.m_Bytes);
    return true;
}
} // namespace

// The job's own data until the completion runs on the main thread.
struct MediaAsset::LoadTask
{
    std::shared_ptr<MediaAsset> m_Asset; // kept alive while loading
    std::string m_URL;
    std::string m_FilePath;
    bool m_IsFile = false;
    std::vector<uint8_t> m_Bytes;
    std::string m_Error;
    bool m_Read = false;
    bool m_IsClip = false;
    Video::ClipInfo m_Info;
};

std::string MediaFileURL(const std::string& path)
{
    return StartsWith(path, kFileScheme) ? path : std::string(kFileScheme) + path;
}

std::shared_ptr<MediaAsset> MediaAsset::Create(const std::string& url)
{
    auto asset = std::shared_ptr<MediaAsset>(new MediaAsset());
    asset->m_URL = url;
    if (StartsWith(url, kFileScheme))
    {
        asset->m_IsFile = true;
        asset->m_FilePath = url.substr(std::strlen(kFileScheme));
        if (asset->m_FilePath.empty())
            return nullptr;
    }
    else if (!StartsWith(url, kHttpScheme) && !StartsWith(url, kHttpsScheme))
    {
        return nullptr;
    }
    return asset;
}

void MediaAsset::LoadJob(void* userData)
{
    LoadTask& task = *static_cast<LoadTask*>(userData);
    task.m_Read = task.m_IsFile ? ReadFileBytes(task.m_FilePath, task.m_Bytes, task.m_Error)
                                : FetchWebBytes(task.m_URL, task.m_Bytes, task.m_Error);
    if (!task.m_Read)
        return;
    // Checked as the players will read it: header, frame table, sizes.
    dynamic_array<uint8_t> copy(kMemTexture);
    // Open takes its array over, so it gets a copy and task.m_Bytes stays whole for the asset to
    // publish.
    copy.resize_uninitialized(task.m_Bytes.size());
    if (!task.m_Bytes.empty())
        std::memcpy(copy.data(), task.m_Bytes.data(), task.m_Bytes.size());
    Video::ClipReader reader;
    EngineString error;
    task.m_IsClip = reader.Open(std::move(copy), error);
    if (task.m_IsClip)
        task.m_Info = reader.GetInfo();
    else
        task.m_Error = error.c_str();
}

void MediaAsset::LoadValuesAsynchronously(const std::vector<std::string>& keys, std::function<void()> completion)
{
    // Keys are only remembered names that share one load, so a key first asked for after the load
    // ended has its final status at once.
    for (const std::string& key : keys)
        if (std::find(m_Keys.begin(), m_Keys.end(), key) == m_Keys.end())
            m_Keys.push_back(key);
    if (m_Loaded || m_Failed)
    {
        // The result is already known, but the callback still goes through the queue, so it does
        // not run inside the caller's own call.
        if (completion)
            PostToMediaMainQueue(std::move(completion));
        return;
    }
    if (completion)
        m_Completions.push_back(std::move(completion));
    if (m_LoadStarted)
        return;
    m_LoadStarted = true;
    auto* task = new LoadTask();
    // This reference lets callers drop the asset during the load. shared_from_this needs a
    // shared_ptr owner, which Create sets up.
    task->m_Asset = shared_from_this();
    task->m_URL = m_URL;
    task->m_FilePath = m_FilePath;
    task->m_IsFile = m_IsFile;
    StartMediaWork(&MediaAsset::LoadJob, task, [task] {
        // The reference moves to a local so that the asset outlives both its callbacks and the
        // deleted task.
        std::shared_ptr<MediaAsset> asset = std::move(task->m_Asset);
        asset->TakeLoadResult(*task);
        delete task;
    });
}

void MediaAsset::TakeLoadResult(LoadTask& task)
{
    if (!task.m_Read)
    {
        m_Failed = true;
        m_Error.m_Description = "The media at " + m_URL + " cannot be opened.";
        m_Error.m_FailureReason = task.m_Error;
    }
    else
    {
        m_Loaded = true;
        m_Playable = task.m_IsClip;
        m_HasVideoTrack = task.m_IsClip;
        if (task.m_IsClip)
        {
            m_Info = task.m_Info;
            // m_Bytes is set only for a clip and stays null otherwise, which is what
            // MediaAssetReader::Create tests.
            m_Bytes = std::make_shared<const std::vector<uint8_t>>(std::move(task.m_Bytes));
        }
    }
    std::vector<std::function<void()>> completions;
    // The status is final before a callback runs, so callbacks can query it. The list is swapped
    // out first because a callback may call back into this asset while the loop is running.
    completions.swap(m_Completions);
    for (std::function<void()>& completion : completions)
        completion();
}

int32_t MediaAsset::StatusOfValue(const std::string& key, MediaError* error) const
{
    // This test comes first, so a key nobody asked for stays unknown even after the load has
    // failed.
    if (std::find(m_Keys.begin(), m_Keys.end(), key) == m_Keys.end())
        return kMediaKeyUnknown;
    if (m_Failed)
    {
        if (error != nullptr)
            *error = m_Error;
        return kMediaKeyFailed;
    }
    return m_Loaded ? kMediaKeyLoaded : kMediaKeyLoading;
}

std::vector<MediaAssetTrack> MediaAsset::TracksWithMediaType(MediaType type) const
{
    std::vector<MediaAssetTrack> tracks;
    // Clips hold one video track and never sound.
    if (type == MediaType::kVideo && m_HasVideoTrack)
        tracks.push_back(MediaAssetTrack{1, MediaType::kVideo, static_cast<float>(m_Info.m_Width),
                                         static_cast<float>(m_Info.m_Height)});
    return tracks;
}
} // namespace Nuvra::Media
