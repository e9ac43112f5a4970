#pragma once
// WWW: one download (HTTP, HTTPS or a file URL) with optional post data and
// request headers, as scripts see it: bytes, progress, response headers,
// error text, and a coroutine that waits for it. This base holds what every
// transport shares; the transport (LinuxWWW) runs the transfer.
//
//   WWWHeaders headers{{"Accept", "text/plain"}};
//   WWW* www = CreateWWW(url, nullptr, -1, headers, false, Hash128(), 0);   // count 1
//   ... www->IsDone(), www->GetProgress(), www->GetError() ...
//   DisposeWWW(www, false);                  // the owner's reference
//
// When the first bytes that arrive start with an asset-bundle archive
// signature, the download is handed block by block to an asset-bundle
// download job, and the job's state decides IsDone. Bytes that do not start
// with a signature at that first look never get a job.
//
// Threads: the main thread creates, queries and disposes a WWW; the
// transport's network thread appends bytes and feeds the job. The count is
// atomic, the error text and the job's creation are guarded by the WWW's
// mutex.

#include "Runtime/Core/Memory/STLAllocator.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>

namespace Nuvra
{
class AssetBundleDownloadJob;
class Object;

// Request headers as a script gives them: names compare byte by byte, so
// names differing only in case are separate entries here.
using WWWHeaders = std::map<EngineString, EngineString, std::less<>,
                            STLAllocator<std::pair<const EngineString, EngineString>, kMemWebRequest>>;

// The header every web (not file) request carries with the engine's version.
inline constexpr const char* kWWWVersionHeader = "X-Nuvra-Version";

class WWW : public ThreadSharedObject
{
public:
    enum Kind : int32_t
    {
        kKindDownload = 1,
        // A download from the bundle cache: its bytes are not handed out.
        kKindCached = 2,
    };
    static constexpr int32_t kNormalPriority = 2;

    WWW(bool useCache, const Hash128& cacheVersion, uint32_t expectedCrc);

    void Retain() { AddRef(); }
    // The last reference destroys the download (a running transfer is
    // waited for first; see the transport).
    void Release() { ThreadSharedObject::Release(kMemWebRequest); }

    // The received bytes. Reads while the transfer runs are bracketed by
    // Begin/EndDataAccess.
    virtual const uint8_t* GetData() const = 0;
    virtual const uint8_t* GetReceivedData() const = 0;
    virtual size_t GetDataLength() const = 0;
    virtual size_t GetReceivedLength() const = 0;
    virtual double GetSecondsRemaining() const = 0;
    virtual void BeginDataAccess() = 0;
    virtual void EndDataAccess() = 0;
    virtual void Cancel() = 0;
    // With a download job, the job's state; otherwise IsTransferDone.
    virtual bool IsDone() const;
    virtual float GetProgress() const = 0;
    virtual float GetUploadProgress() const = 0;
    // Empty when there is no error. A failed download job reads as its
    // error, " URL: " and the URL.
    virtual EngineString GetError() const;
    virtual void SetError(const char* text);
    virtual const char* GetUrl() const = 0;
    virtual EngineString GetResponseHeaders() const;
    virtual bool HasCompleteData() const = 0;
    // Blocks until the transfer (and a download job) has finished.
    virtual void WaitUntilDone() = 0;
    // 1: scripts may read the bytes.
    virtual int32_t GetAccessPolicy() const { return 1; }
    virtual Kind GetKind() const = 0;
    AssetBundleDownloadJob* GetDownloadJob() const { return m_DownloadJob.load(std::memory_order_acquire); }
    // The job's cached flag when there is a job, else the use-cache flag.
    virtual bool IsCached() const;
    int32_t GetThreadPriority() const { return m_ThreadPriority.load(std::memory_order_relaxed); }
    // Also passed on to the download job when there is one.
    void SetThreadPriority(int32_t priority);
    void* GetAttachment() const { return m_Attachment; }
    void SetAttachment(void* attachment) { m_Attachment = attachment; }
    virtual bool IsTransferDone() const = 0;

    // Network thread, after each appended block (final false) and when the
    // content is complete (final true): the first call looks for an archive
    // signature; with a job, hands it the bytes it has not seen yet.
    void FeedDownloadJob(bool final);
    // In place of the final feed when the transfer failed or was cancelled
    // (the feeding thread, or the canceller once feeding stopped): a job
    // made meanwhile fails and stores nothing.
    void AbandonDownloadJob();
    // The job's expected archive size; 0 without a job.
    uint64_t GetExpectedContentLength() const;

    // A coroutine yielded this download: callback(owner, userData) runs in
    // the first after-Update pass (from the next frame on) in which IsDone
    // is true; the wait holds a reference until then. The clean-up runs
    // once the wait is over or cancelled (the owner destroyed). The owner
    // must be a live object.
    void WaitFromCoroutine(void (*callback)(Object* owner, void* userData), Object* owner, void* userData,
                           void (*cleanup)(void* userData));

protected:
    ~WWW() override;

    // The WWW mutex: guards the error text and the job's creation.
    mutable std::mutex m_Mutex;

private:
    std::atomic<AssetBundleDownloadJob*> m_DownloadJob{nullptr};
    // Network thread only.
    bool m_JobProbed = false;
    size_t m_BytesFed = 0;
    void* m_Attachment = nullptr;
    // Also filled in by GetError from a failed job.
    mutable EngineString m_Error;
    // Set at construction.
    const bool m_UseCache;
    const Hash128 m_CacheVersion;
    const uint32_t m_ExpectedCrc;
    std::atomic<int32_t> m_ThreadPriority{kNormalPriority};
    EngineString m_ResponseHeaders;
};

// Makes the download with count 1, sending WWWRequestHeaders; postLength -1 (or post data null) sends a GET, else a POST of the bytes.
WWW* CreateWWW(const char* url, const void* postData, int64_t postLength, const WWWHeaders& headers, bool useCache,
               const Hash128& cacheVersion, uint32_t expectedCrc);

// The headers a download sends: the given ones, and for a URL starting
// with exactly "http" (lower case: "http://" and "https://") the
// engine-version header, replacing a header of exactly that name.
WWWHeaders WWWRequestHeaders(const char* url, const WWWHeaders& headers);

// The header map of a script's string array, taken as (name, value) pairs;
// an odd last string is ignored.
WWWHeaders MakeWWWHeaders(const EngineString* strings, size_t count);

// The owner lets go of its reference. With cancel, a job of the job system
// cancels the transfer and then releases (the caller never blocks); without
// a job system the two run at once.
void DisposeWWW(WWW* www, bool cancel);
// Cancels and releases on the calling thread every request whose disposal
// job has not run yet. Called before the job system is destroyed, which
// drops the jobs it never ran.
void FinishWWWDisposals();
} // namespace Nuvra
