#pragma once
// LinuxWWW: the WWW every CreateWWW makes here. It runs one WebRequestTransfer
// over the platform web connection, with its post data in an upload handler
// and the response body collected by a download buffer that also feeds the
// base's asset-bundle detection as blocks arrive.
//
//   WWW* www = CreateWWW(url, body, length, headers, false, Hash128(), 0);
//   static_cast<LinuxWWW*>(www)->GetStatusCode();
//
// Threads: the handlers' callbacks run on the connection's queue thread,
// the WWW queries on the main thread (or a loader). The byte array is only
// appended on the queue thread; size and data read meanwhile are from some
// block, exact once the transfer is done.

#include "Runtime/Network/WebRequest/WWW.h"
#include "Runtime/Network/WebRequest/WebRequestHandlers.h"
#include "Runtime/Network/WebRequest/WebRequestTransfer.h"

#include <atomic>

namespace Nuvra
{
class LinuxWWW;

// The post data; tells the owner how much of it has been sent.
class WWWUploadHandler final : public UploadHandlerRaw
{
public:
    WWWUploadHandler(LinuxWWW& owner, const void* data, uint64_t length);
    void OnBytesSent(uint32_t totalBytesWritten) override;

private:
    ~WWWUploadHandler() override = default;
    LinuxWWW& m_Owner;
    const uint64_t m_Length;
};

// The response body. Each block updates the owner's time estimate and feeds
// its download job; a length the server does not announce is taken from the
// job's archive size.
class WWWDownloadBuffer final : public DownloadHandlerBuffer
{
public:
    explicit WWWDownloadBuffer(LinuxWWW& owner) : m_Owner(owner) {}
    size_t ReceiveData(const void* bytes, size_t length) override;
    void ReceiveContentLength(uint64_t length) override;
    // The final block of a whole body goes to the job; after OnAbort (a
    // failed, cancelled or released transfer) it never does.
    void CompleteContent() override;
    // Abandons the job, which then fails and stores nothing.
    void OnAbort() override;
    uint64_t GetExpectedLength() const override { return m_Announced.load(std::memory_order_relaxed); }

private:
    ~WWWDownloadBuffer() override = default;
    LinuxWWW& m_Owner;
    std::atomic<uint64_t> m_Announced{0};
    // Relaxed: set and read under the transfer's lock, or once the
    // connection no longer calls back.
    std::atomic<bool> m_Abandoned{false};
};

class LinuxWWW final : public WWW
{
public:
    // Starts the transfer: POST of the body when there is one (length above
    // 0), else GET. Of request headers whose names differ only in case, the
    // one first in byte order is sent.
    LinuxWWW(const char* url, const void* body, int64_t bodyLength, const WWWHeaders& headers, bool useCache,
             const Hash128& cacheVersion, uint32_t expectedCrc);

    const uint8_t* GetData() const override { return m_Download->GetData(); }
    // The queue thread's view, read while it appends (no lock).
    const uint8_t* GetReceivedData() const override { return m_Download->GetData(); }
    size_t GetDataLength() const override;
    size_t GetReceivedLength() const override { return m_Download->GetDataLength(); }
    // 0 once the body is complete.
    double GetSecondsRemaining() const override;
    // The byte array is only ever appended by the queue thread.
    void BeginDataAccess() override {}
    void EndDataAccess() override {}
    void Cancel() override { m_Transfer.Abort(); }
    float GetProgress() const override;
    // 1 once response data has arrived.
    float GetUploadProgress() const override;
    // The transfer's error (a connection failure, a status of 400 or more),
    // else the base's (a failed download job).
    EngineString GetError() const override;
    const char* GetUrl() const override { return m_Url.c_str(); }
    EngineString GetResponseHeaders() const override;
    bool HasCompleteData() const override { return m_Download->IsDone(); }
    void WaitUntilDone() override;
    Kind GetKind() const override { return kKindDownload; }
    // Aborted, or the connection finished and the body is complete.
    bool IsTransferDone() const override;

    int64_t GetStatusCode() const;
    uint64_t GetExpectedLength() const { return m_Download->GetExpectedLength(); }
    bool HasUploadHandler() const { return m_Upload != nullptr; }

private:
    friend class WWWUploadHandler;
    friend class WWWDownloadBuffer;
    ~LinuxWWW() override;

    // Queue thread, after each block.
    void UpdateEstimate();

    WWWUploadHandler* m_Upload = nullptr;
    WWWDownloadBuffer* m_Download = nullptr;
    WebResponseSink m_Sink; // written under the transfer's lock
    WebRequestTransfer m_Transfer;
    const EngineString m_Url;
    const double m_StartTime;
    // Written by the queue thread, read anywhere.
    std::atomic<double> m_SecondsRemaining{0.0};
    std::atomic<float> m_UploadProgress{0.0f};
    std::atomic<bool> m_DataReceived{false};
};
} // namespace Nuvra
