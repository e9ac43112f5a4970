#pragma once
// One web request on its way through the platform connection: starts it,
// receives the connection's callbacks and moves the body through the
// upload and download handlers.
//
//   WebResponseSink sink;
//   WebRequestTransfer transfer;
//   transfer.Start(url, WebRequestTransfer::kAnnounceCompletion, kWebMethodGet, "", &headers,
//                  nullptr, buffer, &sink, false);
//   ... transfer.IsDone() ...             // then sink.status, sink.headers, buffer
//   transfer.FinishAndCancel();
//
// Threads: Start, IsDone, Abort, WaitUntilDone and destruction run on the
// thread that owns the request; the callbacks run on the connection's queue
// thread. The callbacks and Abort take the transfer's lock; the owner takes
// it (Lock) to read the sink while the transfer runs.

#include "Runtime/Network/Linux/WebConnection.h"
#include "Runtime/Network/WebRequest/ResponseHeaders.h"
#include "Runtime/Network/WebRequest/StatusHelper.h"

#include <cstdint>
#include <mutex>

namespace Nuvra
{
class UploadHandler;
class DownloadHandler;

// Where a transfer leaves the status and response headers of its owner.
struct WebResponseSink
{
    StatusHelper status;
    HeaderMap headers;
};

// Method indexes of Start; any other index sends "unknown".
enum WebMethod : int
{
    kWebMethodGet = 0,
    kWebMethodPost = 1,
    kWebMethodPut = 2,
    kWebMethodHead = 3,
    kWebMethodCustom = 4,
};

// The failure code of a transfer whose upload handler could not supply its
// body (it is never sent).
constexpr int kWebRequestUploadUnavailable = -1101;
// The failure code of a transfer whose download handler could not take a
// block (out of memory): the transfer stops there.
constexpr int kWebRequestDownloadRefused = -1102;

class WebRequestTransfer
{
public:
    // Content-completion mode: tell the download handler CompleteContent
    // when the transfer finishes.
    static constexpr int64_t kAnnounceCompletion = -1;

    WebRequestTransfer() = default;
    ~WebRequestTransfer() { Destroy(); }
    WebRequestTransfer(const WebRequestTransfer&) = delete;
    WebRequestTransfer& operator=(const WebRequestTransfer&) = delete;

    // Creates the connection and sends the request; does nothing once
    // aborted. Handlers and sink are not owned and must outlive the
    // transfer (or its FinishAndCancel). When the upload handler has no body
    // to give, nothing is sent: the transfer ends at once, failed, with
    // kWebRequestUploadUnavailable and an error text.
    void Start(const char* url, int64_t completionMode, int methodIndex, const char* customMethod,
               const HeaderMap* headers, UploadHandler* upload, DownloadHandler* download, WebResponseSink* sink,
               bool blocking);

    // The handlers and sink Start stores (the callbacks reach them from
    // then on); Start calls it.
    void Attach(UploadHandler* upload, DownloadHandler* download, WebResponseSink* sink, int64_t completionMode);

    bool IsDone() const;
    void WaitUntilDone();
    // Cancels the connection (finishing it) and tells the download handler.
    void Abort();
    void FinishAndCancel();
    // Cleans up the connection; the transfer can no longer be waited on.
    void Destroy();

    bool IsAborted() const;
    // True once a failure was reported (a connection failure, a status of
    // 400 or more, a body that could not be read, or a block the download
    // handler could not take). A failed transfer's download handler is told
    // OnAbort before it is completed, so nothing stores its body as whole.
    bool HasFailed() const;
    EngineString GetErrorText() const;
    // The lock the callbacks write under.
    std::unique_lock<std::mutex> Lock() const { return std::unique_lock<std::mutex>(m_Mutex); }

    // The connection's callbacks, with the transfer as user data.
    static const WebConnectionCallbacks& Callbacks();
    void OnFail(int code, const char* message);
    void OnResponse(int64_t status, uint64_t expectedLength, const char* headerText);
    void OnReceiveData(const void* bytes, size_t length, uint64_t expectedLength);
    void OnFinishLoading();
    void OnSendBodyData(uint64_t totalBytesWritten);

private:
    // Under the lock: tells the download handler the end and detaches it.
    void FinishDownload();

    mutable std::mutex m_Mutex;
    // Set by the owner in Start; the download handler is cleared by the
    // queue thread when the transfer finishes.
    UploadHandler* m_Upload = nullptr;
    DownloadHandler* m_Download = nullptr;
    WebResponseSink* m_Sink = nullptr;
    // Written by the queue thread (or by Start when the body is missing).
    EngineString m_ErrorText;
    bool m_Failed = false;
    // Owner's thread only.
    WebConnection* m_Connection = nullptr;
    // Written by the owner under the lock, read by the queue thread.
    bool m_Aborted = false;
    bool m_AnnounceCompletion = false;
};
} // namespace Nuvra
