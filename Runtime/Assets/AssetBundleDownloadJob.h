#pragma once
// AssetBundleDownloadJob: carries the bytes of a download that holds an
// asset-bundle archive, block by block from the network thread, into a
// stream load, and remembers the load's first error. Every live job sits in
// one global list; the player loop's pump, once per frame on the main
// thread, completes the jobs whose data has all arrived and drops the
// list's reference to them.
//
//   AssetBundleDownloadJob* job = CreateAssetBundleDownloadJob(url, version, crc, true);
//   job->Retain();                           // the download's own reference
//   job->Feed(bytes, size, false);           // network thread
//   job->Feed(last, lastSize, true);
//   UpdateAssetBundleDownloadJobs();         // next frame: done
//   if (job->IsDone() && job->GetErrorText().empty()) ... job->GetStreamOperation();
//   job->Release();
//
// The list and the reference counts change only under the job mutex, which
// is recursive (Release may run under it).

#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Core/Utilities/Hash128.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class AssetBundleLoadFromStreamAsyncOperation;

class AssetBundleDownloadJob
{
public:
    // Linked into the global list with the list's one reference. With
    // useCache, the bundle is stored under the download cache's key of the
    // URL and version.
    AssetBundleDownloadJob(const char* url, const Hash128& version, uint32_t expectedCrc, bool useCache);
    AssetBundleDownloadJob(const AssetBundleDownloadJob&) = delete;
    AssetBundleDownloadJob& operator=(const AssetBundleDownloadJob&) = delete;

    void Retain();
    // The last reference unlinks and destroys the job.
    void Release();

    // Network thread. A refused block fails the job with the load's error;
    // later blocks still count and still reach the load.
    void Feed(const void* bytes, size_t length, bool final);
    // Network thread (or the thread that cancelled it), in place of the
    // final feed: the download failed or was cancelled, so the bytes fed are
    // not a whole bundle. Fails the job with the text and nothing is stored
    // in the cache; a job whose data all arrived is left as it is.
    void Abandon(const char* reason);
    bool IsDone() const;
    bool IsFailed() const { return m_Failed.load(std::memory_order_acquire); }
    bool IsCached() const { return m_Cached.load(std::memory_order_acquire); }
    bool IsIntegrated() const { return m_Integrated.load(std::memory_order_acquire); }
    EngineString GetErrorText() const;
    uint64_t GetExpectedLength() const;
    uint32_t GetBytesReceived() const { return m_BytesReceived.load(std::memory_order_relaxed); }
    void SetPriority(int32_t priority);
    // Main thread, once all data has arrived: integrated, out of the list.
    void TryIntegrate();
    // Blocks until all data has arrived, then TryIntegrate.
    void WaitUntilReceived();

    AssetBundleLoadFromStreamAsyncOperation* GetStreamOperation() const { return m_Operation; }
    int32_t GetReferenceCount() const;
    bool IsLinked() const { return m_Next != nullptr; }

private:
    friend struct AssetBundleDownloadJobList;
    friend void UpdateAssetBundleDownloadJobs();
    friend size_t GetAssetBundleDownloadJobCount();
    friend void CleanupAssetBundleDownloadJobs();
    template <class T> friend void DeleteWithLabel(T* object, MemLabel label);
    AssetBundleDownloadJob(); // the list's sentinel
    ~AssetBundleDownloadJob();
    void SetError(const EngineString& text);

    AssetBundleDownloadJob* m_Previous = nullptr;
    AssetBundleDownloadJob* m_Next = nullptr;
    int32_t m_ReferenceCount = 0;
    std::atomic<bool> m_Integrated{false};
    std::atomic<bool> m_AllDataReceived{false};
    std::atomic<bool> m_Failed{false};
    std::atomic<bool> m_Cached{false};
    EngineString m_ErrorText; // written by the feeding thread before m_Failed
    AssetBundleLoadFromStreamAsyncOperation* m_Operation = nullptr;
    std::atomic<uint32_t> m_BytesReceived{0};
};

// The job, made with label "File".
AssetBundleDownloadJob* CreateAssetBundleDownloadJob(const char* url, const Hash128& version,
                                                     uint32_t expectedCrc, bool useCache);
// The per-frame pump: TryIntegrate for every listed job, in list order. A
// failed job whose owner has released it leaves the list (and memory) here.
void UpdateAssetBundleDownloadJobs();
// Number of listed jobs (for diagnostics and tests).
size_t GetAssetBundleDownloadJobCount();
// Engine clean-up: releases every job still listed.
void CleanupAssetBundleDownloadJobs();
} // namespace Nuvra
