#include "Runtime/Network/WebRequest/WWW.h"

#include "Runtime/Assets/AssetBundleDownloadJob.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Files/Archive/ArchiveStorageHeader.h"
#include "Runtime/Files/MemoryFileEntry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/Object.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace Nuvra
{
WWW::WWW(bool useCache, const Hash128& cacheVersion, uint32_t expectedCrc)
    : m_UseCache(useCache), m_CacheVersion(cacheVersion), m_ExpectedCrc(expectedCrc)
{
}

WWW::~WWW()
{
    if (AssetBundleDownloadJob* job = m_DownloadJob.exchange(nullptr))
        job->Release();
}

bool WWW::IsDone() const
{
    if (const AssetBundleDownloadJob* job = GetDownloadJob())
        return job->IsDone();
    return IsTransferDone();
}

EngineString WWW::GetError() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Error.empty())
    {
        const AssetBundleDownloadJob* job = GetDownloadJob();
        if (job != nullptr && job->IsFailed())
        {
            EngineString text = job->GetErrorText();
            text += " URL: ";
            text += GetUrl();
            m_Error = text;
        }
    }
    return m_Error;
}

void WWW::SetError(const char* text)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Error = text != nullptr ? text : "";
}

EngineString WWW::GetResponseHeaders() const { return m_ResponseHeaders; }

bool WWW::IsCached() const
{
    if (const AssetBundleDownloadJob* job = GetDownloadJob())
        return job->IsCached();
    return m_UseCache;
}

void WWW::SetThreadPriority(int32_t priority)
{
    // Under the mutex, so a job made at the same time on the network thread
    // gets either this priority at creation or from here.
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_ThreadPriority.store(priority, std::memory_order_relaxed);
    if (AssetBundleDownloadJob* job = GetDownloadJob())
        job->SetPriority(priority);
}

void WWW::FeedDownloadJob(bool final)
{
    if (!m_JobProbed)
    {
        m_JobProbed = true;
        BeginDataAccess();
        const uint8_t* bytes = GetReceivedData();
        const size_t length = GetReceivedLength();
        bool isArchive = false;
        if (bytes != nullptr && length != 0)
        {
            // The bytes are looked at where they are, through the file API,
            // as any archive on disk would be.
            FileSystemEntry entry =
                CreateMemoryFileEntry(kMemTempAlloc, kFileOpenRead, const_cast<uint8_t*>(bytes), length, false);
            isArchive = IsArchiveSignature(entry);
        }
        EndDataAccess();
        if (isArchive)
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            AssetBundleDownloadJob* job = CreateAssetBundleDownloadJob(GetUrl(), m_CacheVersion, m_ExpectedCrc, m_UseCache);
            job->SetPriority(m_ThreadPriority.load(std::memory_order_relaxed));
            job->Retain();
            m_DownloadJob.store(job, std::memory_order_release);
        }
    }

    AssetBundleDownloadJob* job = GetDownloadJob();
    if (job == nullptr)
        return;
    BeginDataAccess();
    const size_t length = GetReceivedLength();
    const uint8_t* bytes = GetReceivedData();
    if (length > m_BytesFed || final)
        job->Feed(bytes + m_BytesFed, length - m_BytesFed, final);
    m_BytesFed = length;
    EndDataAccess();
}

void WWW::AbandonDownloadJob()
{
    if (AssetBundleDownloadJob* job = GetDownloadJob())
        job->Abandon("The download failed before the AssetBundle was complete.");
}

uint64_t WWW::GetExpectedContentLength() const
{
    const AssetBundleDownloadJob* job = GetDownloadJob();
    return job != nullptr ? job->GetExpectedLength() : 0;
}

namespace
{
struct CoroutineWait
{
    WWW* www;
    void (*callback)(Object*, void*);
    void* userData;
    void (*cleanup)(void*);
};

bool IsWait(void* userData, void* wanted) { return userData == wanted; }

void EndWait(void* userData)
{
    CoroutineWait* wait = static_cast<CoroutineWait*>(userData);
    wait->www->Release();
    if (wait->cleanup != nullptr)
        wait->cleanup(wait->userData);
    NUVRA_DELETE(wait, kMemWebRequest);
}

void PollWait(Object* owner, void* userData)
{
    CoroutineWait* wait = static_cast<CoroutineWait*>(userData);
    if (!wait->www->IsDone())
        return;
    wait->callback(owner, wait->userData);
    // Ends the wait: the clean-up above runs now.
    GetDelayedCallManager().CancelCallDelayed(owner->GetInstanceID(), &PollWait, &IsWait, wait);
}
} // namespace

void WWW::WaitFromCoroutine(void (*callback)(Object* owner, void* userData), Object* owner, void* userData,
                            void (*cleanup)(void* userData))
{
    Retain();
    CoroutineWait* wait = NUVRA_NEW(CoroutineWait, kMemWebRequest)(CoroutineWait{this, callback, userData, cleanup});
    // Polled every frame from the next one, in the pass after Update.
    GetDelayedCallManager().CallDelayed(&PollWait, owner->GetInstanceID(), wait, &EndWait,
                                        kRunDynamicFrameRate | kWaitForNextFrame, 0.0f, -1.0f);
}

WWWHeaders WWWRequestHeaders(const char* url, const WWWHeaders& headers)
{
    WWWHeaders sent = headers;
    // Web requests say which engine asks; file URLs go nowhere to say it to.
    if (url != nullptr && std::strncmp(url, "http", 4) == 0)
        sent[kWWWVersionHeader] = kEngineVersionText;
    return sent;
}

WWWHeaders MakeWWWHeaders(const EngineString* strings, size_t count)
{
    WWWHeaders headers;
    for (size_t i = 0; i + 1 < count; i += 2)
        headers[strings[i]] = strings[i + 1];
    return headers;
}

namespace
{
void CancelAndRelease(void* userData)
{
    WWW* www = static_cast<WWW*>(userData);
    www->Cancel();
    www->Release();
}

// Cancelling disposals whose job has not run yet. A job system that is torn
// down drops the jobs it never ran, and a dropped job is a lost release: the
// request and its connection then hold each other for ever. Whoever takes a
// disposal out of this list (its job, or FinishWWWDisposals) cancels and
// releases it, so each runs exactly once. A request disposed twice is listed
// twice, once for each of its jobs.
std::mutex s_DisposalsMutex;
std::vector<WWW*> s_Disposals;

bool TakeDisposal(WWW* www)
{
    std::lock_guard<std::mutex> lock(s_DisposalsMutex);
    const auto found = std::find(s_Disposals.begin(), s_Disposals.end(), www);
    if (found == s_Disposals.end())
        return false;
    s_Disposals.erase(found);
    return true;
}

void CancelAndReleaseListed(void* userData)
{
    WWW* www = static_cast<WWW*>(userData);
    if (TakeDisposal(www))
        CancelAndRelease(www);
}
} // namespace

void FinishWWWDisposals()
{
    std::vector<WWW*> taken;
    {
        std::lock_guard<std::mutex> lock(s_DisposalsMutex);
        taken.swap(s_Disposals);
    }
    for (WWW* www : taken)
        CancelAndRelease(www);
}

void DisposeWWW(WWW* www, bool cancel)
{
    if (www == nullptr)
        return;
    if (!cancel)
    {
        www->Release();
        return;
    }
    if (!JobQueueExists())
    {
        CancelAndRelease(www);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(s_DisposalsMutex);
        s_Disposals.push_back(www);
    }
    JobFence fence;
    ScheduleJob(fence, &CancelAndReleaseListed, www);
}
} // namespace Nuvra
