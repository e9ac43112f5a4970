#include "Kits/Video/ClipPlayback.h"

#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Textures/Texture2D.h"

#include <atomic>
#include <cmath>
#include <string>

namespace Nuvra::Video
{
namespace
{
// A clock reading a hair short of a frame's time still counts as that
// frame's: manual clocks step by 1/rate, which doubles cannot hold exactly.
constexpr double kTimeSlack = 1e-9;
// Hidden, never saved, never unloaded as unused: the texture belongs to the player.
constexpr uint32_t kClipTextureHideFlags = 61;
constexpr int32_t kFilterBilinear = 1;
constexpr int32_t kWrapClamp = 1;

std::string ClipLabel(const EngineString& path)
{
    return std::string("Video clip '") + path.c_str() + "'";
}
} // namespace

// What the loading job works on. The job owns everything here until it
// sets m_Done; from then on the main thread does.
struct ClipLoadTask
{
    EngineString m_Path;
    ClipReader m_Reader;
    EngineString m_Error;
    bool m_Succeeded = false;
    // Stored last by the job with release order and read by the main thread
    // with acquire order, so the reader and the error it published are
    // complete whenever the flag reads true.
    std::atomic<bool> m_Done{false};
};

namespace
{
bool ReadWholeFile(const EngineString& path, dynamic_array<uint8_t>& bytes, EngineString& error)
{
    if (!FileExists(path.c_str()))
    {
        error = "the file does not exist";
        return false;
    }
    const uint64_t length = GetFileLength(path.c_str());
    if (length > kMaxClipFileBytes)
    {
        error = "the file is larger than any clip may be";
        return false;
    }
    bytes.resize_uninitialized(size_t(length));
    if (length == 0)
        return true;
    if (GetAsyncReadManager() != nullptr)
    {
        AsyncReadRequest request;
        request.m_Path = path;
        request.m_Buffer = bytes.data();
        request.m_Size = length;
        request.m_Offset = 0;
        QueueAsyncRead(request);
        WaitForAsyncRead(request);
        if (request.m_Status.load() == kAsyncReadDone)
            return true;
    }
    else if (ReadFromFile(path.c_str(), bytes.data(), 0, length))
    {
        return true;
    }
    error = "the file cannot be read";
    return false;
}

void LoadClipJob(void* userData)
{
    ClipLoadTask& task = *static_cast<ClipLoadTask*>(userData);
    dynamic_array<uint8_t> bytes(kMemTexture);
    task.m_Succeeded = ReadWholeFile(task.m_Path, bytes, task.m_Error) &&
                       task.m_Reader.Open(std::move(bytes), task.m_Error) && task.m_Reader.DecodeFrame(0, task.m_Error);
    task.m_Done.store(true, std::memory_order_release);
}
} // namespace

ClipPlayback::ClipPlayback() = default;

ClipPlayback::~ClipPlayback()
{
    if (m_Task != nullptr)
    {
        WaitForJobFence(m_LoadFence);
        NUVRA_DELETE(m_Task, kMemTexture);
    }
    ReleaseTexture();
}

void ClipPlayback::Load(const char* path)
{
    if (m_Task != nullptr)
    {
        // A load still running is waited out: its task cannot be taken from the job.
        WaitForJobFence(m_LoadFence);
        NUVRA_DELETE(m_Task, kMemTexture);
        m_Task = nullptr;
    }
    ReleaseTexture();
    m_Reader = ClipReader();
    m_Path = path != nullptr ? path : "";
    m_ShownFrame = -1;
    m_PlayedBefore = 0.0;
    m_PlayRequested = false;
    m_EndReported = false;
    m_FrameErrorLogged = false;
    m_State = State::kLoading;
    m_Task = NUVRA_NEW(ClipLoadTask, kMemTexture)();
    m_Task->m_Path = m_Path;
    // Without a job system the job runs here and now; its result is still
    // taken in by the next Update, like a job's, so loading always spans a frame.
    ScheduleJob(m_LoadFence, &LoadClipJob, m_Task);
}

bool ClipPlayback::IsLoading() const
{
    return m_State == State::kLoading;
}

bool ClipPlayback::TakeLoadResult()
{
    if (m_Task == nullptr)
        return false;
    // On a stepped clock (tests, headless runs) the job is waited out, so
    // a load always ends at the first Update after Load however long the
    // machine's threads take; on the real clock the frame goes on.
    if (!m_Task->m_Done.load(std::memory_order_acquire) && !GetPlayerClock().IsStepped())
        return false;
    WaitForJobFence(m_LoadFence);
    ClipLoadTask* task = m_Task;
    m_Task = nullptr;
    if (task->m_Succeeded)
    {
        m_Reader = std::move(task->m_Reader);
        m_State = State::kReady;
        ShowFrame(0);
    }
    else
    {
        ErrorString((ClipLabel(m_Path) + " cannot be loaded: " + task->m_Error.c_str()).c_str());
        m_State = State::kFailed;
    }
    NUVRA_DELETE(task, kMemTexture);
    return true;
}

void ClipPlayback::Play(double now)
{
    switch (m_State)
    {
    case State::kEmpty:
        WarningString("Video clip: Play without a loaded clip");
        break;
    case State::kLoading:
    case State::kFailed:
        m_PlayRequested = true;
        m_EndReported = false;
        break;
    case State::kEnded:
        ShowFrame(0);
        [[fallthrough]];
    case State::kReady:
        m_PlayedBefore = 0.0;
        m_RunStart = now;
        m_EndReported = false;
        m_State = State::kPlaying;
        break;
    case State::kPaused:
        m_RunStart = now;
        m_State = State::kPlaying;
        break;
    case State::kPlaying:
        break;
    }
}

void ClipPlayback::Pause(double now)
{
    if (m_State == State::kPlaying)
    {
        m_PlayedBefore += now - m_RunStart;
        m_State = State::kPaused;
    }
    else if (m_State == State::kReady || m_State == State::kLoading || m_State == State::kFailed)
    {
        // A start asked for while loading, or the end still owed by a clip
        // that failed to load, is called off: paused clips do not end.
        m_PlayRequested = false;
    }
}

void ClipPlayback::Stop()
{
    m_PlayRequested = false;
    if (m_State == State::kPlaying || m_State == State::kPaused || m_State == State::kEnded)
    {
        m_PlayedBefore = 0.0;
        m_State = State::kReady;
        ShowFrame(0);
    }
}

double ClipPlayback::PlayedSeconds(double now) const
{
    return m_State == State::kPlaying ? m_PlayedBefore + (now - m_RunStart) : m_PlayedBefore;
}

bool ClipPlayback::Update(double now)
{
    TakeLoadResult();
    if (m_State == State::kFailed)
    {
        if (!m_PlayRequested || m_EndReported)
            return false;
        // Reported as ended so that whoever waits for the end goes on.
        ErrorString((ClipLabel(m_Path) + " failed to load; its playback ends at once").c_str());
        m_PlayRequested = false;
        m_EndReported = true;
        return true;
    }
    if (m_State == State::kReady && m_PlayRequested)
    {
        m_PlayRequested = false;
        m_PlayedBefore = 0.0;
        m_RunStart = now;
        m_State = State::kPlaying;
    }
    if (m_State != State::kPlaying)
        return false;

    const ClipInfo& info = m_Reader.GetInfo();
    const double played = PlayedSeconds(now);
    if (played + kTimeSlack >= info.Duration())
    {
        ShowFrame(info.m_FrameCount - 1);
        m_PlayedBefore = info.Duration();
        m_State = State::kEnded;
        if (m_EndReported)
            return false;
        m_EndReported = true;
        return true;
    }
    const double due = std::floor(played * info.m_RateNumerator / info.m_RateDenominator + kTimeSlack);
    const uint32_t frame = due <= 0.0 ? 0u : std::min(uint32_t(due), info.m_FrameCount - 1);
    if (int32_t(frame) != m_ShownFrame)
        ShowFrame(frame);
    return false;
}

Texture2D* ClipPlayback::GetTexture() const
{
    return m_TextureID != 0 ? dynamic_pptr_cast<Texture2D>(ResolveInstanceId(m_TextureID)) : nullptr;
}

void ClipPlayback::ShowFrame(uint32_t index)
{
    m_ShownFrame = int32_t(index);
    EngineString error;
    if (!m_Reader.DecodeFrame(index, error))
    {
        // The texture keeps the last good frame; one line per clip is enough
        // to find the damage without a line every frame.
        if (!m_FrameErrorLogged)
            ErrorString((ClipLabel(m_Path) + ": " + error.c_str() + "; the previous frame stays").c_str());
        m_FrameErrorLogged = true;
        return;
    }
    const ClipInfo& info = m_Reader.GetInfo();
    Texture2D* texture = GetTexture();
    if (texture == nullptr)
    {
        texture = static_cast<Texture2D*>(ProduceObject(ClassIDs::Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
        if (texture == nullptr ||
            !texture->InitTexture(int32_t(info.m_Width), int32_t(info.m_Height), kTexFormatRGBA32, 0, 1, -1, nullptr))
        {
            ErrorString((ClipLabel(m_Path) + ": its frame texture cannot be made").c_str());
            if (texture != nullptr)
                DestroySingleObject(texture);
            return;
        }
        texture->SetHideFlags(kClipTextureHideFlags);
        texture->SetName("VideoFrame");
        texture->SetFilterMode(kFilterBilinear);
        texture->SetWrapMode(kWrapClamp);
        m_TextureID = texture->GetInstanceID();
    }
    texture->SetPixels32(0, reinterpret_cast<const ColorRGBA32*>(m_Reader.GetPixels()),
                         int32_t(info.m_Width * info.m_Height));
    texture->Apply(false, false);
}

void ClipPlayback::ReleaseTexture()
{
    if (Texture2D* texture = GetTexture())
        DestroySingleObject(texture);
    m_TextureID = 0;
}
} // namespace Nuvra::Video
