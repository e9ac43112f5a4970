/*
 * Runs one web request over a connection: it sends the upload handler's body and passes the
 * answer's status, headers and bytes on to a sink and a download handler. Start attaches these,
 * creates the connection, reads the whole body into memory and sends it; from then on the
 * connection drives the transfer through the callbacks. OnFail records an error, while
 * FinishDownload, reached from OnFinishLoading or a refused block, ends the handler's part. The
 * mutex guards state shared by callbacks and callers; it is not recursive, so code holding it must
 * not call another method that locks it.
 */
#include "Runtime/Network/WebRequest/WebRequestTransfer.h"

#include "Runtime/Network/WebRequest/WebRequestHandlers.h"

#include <algorithm>
#include <new>
#include <vector>

namespace Nuvra
{
namespace
{
const char* MethodText(int methodIndex, const char* customMethod)
{
    switch (methodIndex)
    {
    case kWebMethodGet:
        return "GET";
    case kWebMethodPost:
        return "POST";
    case kWebMethodPut:
        return "PUT";
    case kWebMethodHead:
        return "HEAD";
    case kWebMethodCustom:
        return customMethod != nullptr ? customMethod : "";
    default:
        return "unknown";
    }
}

WebRequestTransfer& Of(void* user) { return *static_cast<WebRequestTransfer*>(user); }

// The cast in Of relies on the user pointer being the transfer itself, which is what Start passes
// to WebConnectionCreate.
const WebConnectionCallbacks kCallbacks = {
    [](void* user, int64_t status, uint64_t expectedLength, const char* headerText) {
        Of(user).OnResponse(status, expectedLength, headerText);
    },
    [](void* user, const void* bytes, size_t length, uint64_t expectedLength) {
        Of(user).OnReceiveData(bytes, length, expectedLength);
    },
    [](void* user, int code, const char* message) { Of(user).OnFail(code, message); },
    [](void* user) { Of(user).OnFinishLoading(); },
    [](void* user, uint64_t totalBytesWritten, uint64_t) { Of(user).OnSendBodyData(totalBytesWritten); },
};
} // namespace

const WebConnectionCallbacks& WebRequestTransfer::Callbacks() { return kCallbacks; }

void WebRequestTransfer::Start(const char* url, int64_t completionMode, int methodIndex, const char* customMethod,
                               const HeaderMap* headers, UploadHandler* upload, DownloadHandler* download,
                               WebResponseSink* sink, bool blocking)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // A second Start, or one after an abort that met a connection, does nothing. Abort without
        // a connection leaves m_Aborted unset and does not bar a later Start.
        if (m_Aborted || m_Connection != nullptr)
            return;
    }
    Attach(upload, download, sink, completionMode);

    WebHeaderDictionary* dictionary = nullptr;
    if (headers != nullptr)
    {
        dictionary = WebHeaderDictionaryCreate(headers->size());
        for (const auto& [name, value] : *headers)
            WebHeaderDictionarySet(dictionary, name.c_str(), value.c_str());
    }
    m_Connection = WebConnectionCreate(kCallbacks, this, MethodText(methodIndex, customMethod), dictionary,
                                       url != nullptr ? url : "");

    std::vector<uint8_t> body;
    if (upload != nullptr)
    {
        // The handler is asked at least once, so one without a body says so
        // even when it reports nothing remaining.
        bool unavailable = false;
        try
        {
            const uint64_t remaining = upload->GetRemainingBytes();
            body.resize(static_cast<size_t>(remaining));
            size_t filled = 0;
            // UploadHandlerRaw fills the body in one pass; a handler that gives less is asked
            // again until it returns 0 or the room is full. A raw handler without bytes reports 0
            // remaining, and the one call made for it returns kNoBody.
            do
            {
                const size_t read = upload->Read(body.data() + filled, 1, body.size() - filled);
                if (read == UploadHandler::kNoBody)
                {
                    unavailable = true;
                    break;
                }
                if (read == 0)
                    break;
                filled += std::min(read, body.size() - filled);
            } while (filled < body.size());
            body.resize(filled);
        }
        catch (const std::bad_alloc&)
        {
            unavailable = true;
        }
        if (unavailable)
        {
            // Nothing will ever run this connection: finish the transfer here
            // as a failed one, so an owner waiting for it is not left hanging.
            OnFail(kWebRequestUploadUnavailable, "The request body could not be read from its upload handler.");
            // Must follow OnFail: with m_Failed set, FinishDownload calls OnAbort before
            // CompleteContent. Both calls take the mutex, so Start must not hold it here.
            OnFinishLoading();
            WebConnectionCancel(m_Connection);
            return;
        }
    }
    WebConnectionSend(m_Connection, body.empty() ? nullptr : body.data(), body.size(), blocking);
}

void WebRequestTransfer::Attach(UploadHandler* upload, DownloadHandler* download, WebResponseSink* sink,
                                int64_t completionMode)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Upload = upload;
    m_Download = download;
    m_Sink = sink;
    // Set only with a handler present, which lets FinishDownload call CompleteContent without a
    // null check.
    m_AnnounceCompletion = download != nullptr && completionMode == kAnnounceCompletion;
}

bool WebRequestTransfer::IsDone() const { return WebConnectionIsDone(m_Connection); }

void WebRequestTransfer::WaitUntilDone() { WebConnectionWait(m_Connection); }

void WebRequestTransfer::Abort()
{
    // Cancelling waits for a callback in flight, which takes the lock: so
    // the lock is taken only after.
    if (m_Connection != nullptr)
        WebConnectionCancel(m_Connection);
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Connection != nullptr)
        m_Aborted = true;
    // Null once FinishDownload ran, so a handler whose transfer has ended is not told of the
    // abort.
    if (m_Download != nullptr)
        m_Download->OnAbort();
}

// Unlike Abort, lets the transfer run to its end before cancelling and leaves m_Aborted unset. The
// caller blocks until then.
void WebRequestTransfer::FinishAndCancel()
{
    WaitUntilDone();
    WebConnectionCancel(m_Connection);
}

void WebRequestTransfer::Destroy()
{
    if (m_Connection != nullptr)
    {
        WebConnectionDestroy(m_Connection);
        m_Connection = nullptr;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_ErrorText.clear();
    m_ErrorText.shrink_to_fit();
}

bool WebRequestTransfer::IsAborted() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Aborted;
}

bool WebRequestTransfer::HasFailed() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Failed;
}

EngineString WebRequestTransfer::GetErrorText() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_ErrorText;
}

// Does not end the download: the handler stays attached until OnFinishLoading. The code takes the
// place of an HTTP status in the sink, and a null message keeps the earlier text.
void WebRequestTransfer::OnFail(int code, const char* message)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Failed = true;
    if (m_Sink != nullptr)
        m_Sink->status.SetStatusCode(static_cast<int64_t>(code));
    if (message != nullptr)
        m_ErrorText = message;
}

void WebRequestTransfer::OnResponse(int64_t status, uint64_t expectedLength, const char* headerText)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Sink != nullptr)
    {
        // OnReceiveData reads this status to decide about the body: after a 302 the bytes are
        // dropped, after a 200 or 304 they go to the handler.
        m_Sink->status.SetStatusCode(status);
        if (headerText != nullptr)
            ResponseHeaders::Parse(m_Sink->headers, headerText);
    }
    const uint32_t announced = static_cast<uint32_t>(expectedLength);
    if (announced != 0 && m_Download != nullptr)
        m_Download->ReceiveContentLength(announced);
}

void WebRequestTransfer::OnReceiveData(const void* bytes, size_t length, uint64_t expectedLength)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Aborted)
        return;
    // A followed redirect's body belongs to the redirect, not to the answer.
    // Without a sink the status counts as unknown, never as a redirect.
    const bool followedRedirect = m_Sink != nullptr && m_Sink->status.IsRedirect();
    if (followedRedirect || m_Download == nullptr)
        return;
    // Announced with each block, before its bytes, so the buffer can plan its growth;
    // DownloadHandlerBuffer ignores a length no larger than the one it has.
    m_Download->ReceiveContentLength(static_cast<uint32_t>(expectedLength));
    if (m_Download->ReceiveData(bytes, length) == length)
        return;
    // A body with a hole is no body: the transfer fails here, and the
    // connection stops (cancelling from its own callback returns at once and
    // no later callback runs).
    m_Failed = true;
    const char* refusal = m_Download->GetRefusalText();
    m_ErrorText = refusal != nullptr ? refusal : "The download handler could not take the received data (out of memory).";
    if (m_Sink != nullptr)
        m_Sink->status.SetStatusCode(kWebRequestDownloadRefused);
    // Called directly because the mutex is already held; OnFinishLoading would lock it again.
    FinishDownload();
    WebConnectionCancel(m_Connection);
}

void WebRequestTransfer::OnFinishLoading()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    FinishDownload();
}

// The caller holds m_Mutex. A second call finds m_Download null and m_AnnounceCompletion false, so
// a finish that follows a refused block changes nothing.
void WebRequestTransfer::FinishDownload()
{
    // A failed transfer's handler hears of it first, so that what it
    // completes is known to be cut short.
    if (m_Failed && m_Download != nullptr)
        m_Download->OnAbort();
    if (m_AnnounceCompletion)
    {
        m_AnnounceCompletion = false;
        m_Download->CompleteContent();
    }
    m_Download = nullptr;
}

void WebRequestTransfer::OnSendBodyData(uint64_t totalBytesWritten)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Upload != nullptr)
        m_Upload->OnBytesSent(static_cast<uint32_t>(totalBytesWritten));
}
} // namespace Nuvra
