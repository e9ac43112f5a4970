#include "Runtime/Assets/AssetBundleDownloadJob.h"

#include "Runtime/Assets/AssetBundleLoadOperation.h"
#include "Runtime/Assets/AssetBundleStorage.h"
#include "Runtime/Core/Callbacks/InitCleanupRegistry.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Thread.h"

namespace Nuvra
{
namespace
{
constexpr double kReceiveWaitSeconds = 0.001;

Mutex& JobMutex()
{
    static Mutex mutex;
    return mutex;
}
} // namespace

// The circular list of live jobs around a sentinel.
struct AssetBundleDownloadJobList
{
    AssetBundleDownloadJob m_Sentinel;

    AssetBundleDownloadJobList()
    {
        m_Sentinel.m_Previous = &m_Sentinel;
        m_Sentinel.m_Next = &m_Sentinel;
    }
    // Under the job mutex.
    void PushBack(AssetBundleDownloadJob& job)
    {
        job.m_Previous = m_Sentinel.m_Previous;
        job.m_Next = &m_Sentinel;
        m_Sentinel.m_Previous->m_Next = &job;
        m_Sentinel.m_Previous = &job;
    }
    static void Unlink(AssetBundleDownloadJob& job)
    {
        job.m_Previous->m_Next = job.m_Next;
        job.m_Next->m_Previous = job.m_Previous;
        job.m_Previous = nullptr;
        job.m_Next = nullptr;
    }
};

namespace
{
AssetBundleDownloadJobList& JobList()
{
    static AssetBundleDownloadJobList list;
    return list;
}
} // namespace

AssetBundleDownloadJob::AssetBundleDownloadJob() = default;

AssetBundleDownloadJob::AssetBundleDownloadJob(const char* url, const Hash128& version, uint32_t expectedCrc,
                                               bool useCache)
{
    m_Operation = NUVRA_NEW(AssetBundleLoadFromStreamAsyncOperation, kMemNewDelete)(url);
    if (m_Operation != nullptr)
    {
        if (useCache)
            m_Operation->SetCacheKey(MakeBundleCacheKey(url, version));
        m_Operation->SetExpectedCrc(expectedCrc);
        m_Operation->SetConvertOnThread(true);
    }
    ScopedMutexLock lock(JobMutex());
    JobList().PushBack(*this);
    m_ReferenceCount = 1;
}

AssetBundleDownloadJob::~AssetBundleDownloadJob()
{
    if (m_Operation != nullptr)
    {
        // A new stream load holds two references; both are the job's.
        AsyncOperation::Release(m_Operation);
        AsyncOperation::Release(m_Operation);
    }
}

void AssetBundleDownloadJob::Retain()
{
    ScopedMutexLock lock(JobMutex());
    ++m_ReferenceCount;
}

void AssetBundleDownloadJob::Release()
{
    {
        ScopedMutexLock lock(JobMutex());
        if (--m_ReferenceCount > 0)
            return;
        if (IsLinked())
            AssetBundleDownloadJobList::Unlink(*this);
    }
    AssetBundleDownloadJob* self = this;
    NUVRA_DELETE(self, kMemFile);
}

int32_t AssetBundleDownloadJob::GetReferenceCount() const
{
    ScopedMutexLock lock(JobMutex());
    return m_ReferenceCount;
}

void AssetBundleDownloadJob::SetError(const EngineString& text)
{
    // The text is written once, before the flag that publishes it.
    if (m_Failed.load(std::memory_order_relaxed))
        return;
    m_ErrorText = text;
    m_Failed.store(true, std::memory_order_release);
}

void AssetBundleDownloadJob::Feed(const void* bytes, size_t length, bool final)
{
    if (m_Operation == nullptr)
        return;
    m_BytesReceived.fetch_add(static_cast<uint32_t>(length), std::memory_order_relaxed);
    if (!m_Operation->FeedData(bytes, length))
        SetError(m_Operation->GetErrorText());
    if (!IsFailed() && final)
    {
        if (m_Operation->FinishFeeding())
            m_Cached.store(!m_Operation->GetCacheKey().empty(), std::memory_order_release);
        else
            SetError(m_Operation->GetErrorText());
    }
    if (final)
        m_AllDataReceived.store(true, std::memory_order_release);
}

void AssetBundleDownloadJob::Abandon(const char* reason)
{
    // A job whose data all arrived keeps its outcome.
    if (m_AllDataReceived.load(std::memory_order_acquire))
        return;
    SetError(reason != nullptr ? EngineString(reason) : EngineString());
    m_AllDataReceived.store(true, std::memory_order_release);
}

bool AssetBundleDownloadJob::IsDone() const
{
    return IsFailed() || (m_AllDataReceived.load(std::memory_order_acquire) && IsIntegrated());
}

EngineString AssetBundleDownloadJob::GetErrorText() const
{
    return IsFailed() ? m_ErrorText : EngineString();
}

uint64_t AssetBundleDownloadJob::GetExpectedLength() const
{
    return m_Operation != nullptr ? m_Operation->GetArchiveSize() : 0;
}

void AssetBundleDownloadJob::SetPriority(int32_t priority)
{
    if (m_Operation != nullptr)
        m_Operation->SetPriority(priority);
}

void AssetBundleDownloadJob::TryIntegrate()
{
    if (IsFailed() || m_Operation == nullptr || !m_AllDataReceived.load(std::memory_order_acquire))
        return;
    m_Integrated.store(true, std::memory_order_release);
    ScopedMutexLock lock(JobMutex());
    if (!IsLinked())
        return;
    AssetBundleDownloadJobList::Unlink(*this);
    Release();
}

void AssetBundleDownloadJob::WaitUntilReceived()
{
    while (!m_AllDataReceived.load(std::memory_order_acquire))
        Thread::Sleep(kReceiveWaitSeconds);
    TryIntegrate();
}

AssetBundleDownloadJob* CreateAssetBundleDownloadJob(const char* url, const Hash128& version,
                                                     uint32_t expectedCrc, bool useCache)
{
    return NUVRA_NEW(AssetBundleDownloadJob, kMemFile)(url, version, expectedCrc, useCache);
}

void UpdateAssetBundleDownloadJobs()
{
    ScopedMutexLock lock(JobMutex());
    AssetBundleDownloadJob& sentinel = JobList().m_Sentinel;
    for (AssetBundleDownloadJob* job = sentinel.m_Next; job != &sentinel;)
    {
        // The job may unlink and free itself: its successor is taken first.
        AssetBundleDownloadJob* next = job->m_Next;
        if (job->IsFailed())
        {
            // Nobody but the list holds it: it would otherwise stay until
            // engine clean-up.
            if (job->m_ReferenceCount == 1)
                job->Release();
        }
        else
        {
            job->TryIntegrate();
        }
        job = next;
    }
}

size_t GetAssetBundleDownloadJobCount()
{
    ScopedMutexLock lock(JobMutex());
    size_t count = 0;
    const AssetBundleDownloadJob& sentinel = JobList().m_Sentinel;
    for (const AssetBundleDownloadJob* job = sentinel.m_Next; job != &sentinel; job = job->m_Next)
        ++count;
    return count;
}

void CleanupAssetBundleDownloadJobs()
{
    ScopedMutexLock lock(JobMutex());
    AssetBundleDownloadJob& sentinel = JobList().m_Sentinel;
    while (sentinel.m_Next != &sentinel)
    {
        AssetBundleDownloadJob* job = sentinel.m_Next;
        AssetBundleDownloadJobList::Unlink(*job);
        job->Release();
    }
}

namespace
{
void CleanupJobsAtExit(void*)
{
    CleanupAssetBundleDownloadJobs();
}
InitCleanupRegistration s_JobRegistration(nullptr, &CleanupJobsAtExit, 0, nullptr);
} // namespace
} // namespace Nuvra
