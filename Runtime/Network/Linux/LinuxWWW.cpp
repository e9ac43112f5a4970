#include "Runtime/Network/Linux/LinuxWWW.h"

#include "Runtime/Assets/AssetBundleDownloadJob.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Services/DownloadTimeEstimate.h"
#include "Runtime/Core/Utilities/PlayerClock.h"

#include <algorithm>
#include <limits>

namespace Nuvra
{
namespace
{
int32_t ClampCount(uint64_t count)
{
    return static_cast<int32_t>(std::min<uint64_t>(count, std::numeric_limits<int32_t>::max()));
}
} // namespace

WWWUploadHandler::WWWUploadHandler(LinuxWWW& owner, const void* data, uint64_t length)
    : UploadHandlerRaw(data, length), m_Owner(owner), m_Length(length)
{
}

void WWWUploadHandler::OnBytesSent(uint32_t totalBytesWritten)
{
    if (m_Length != 0)
        m_Owner.m_UploadProgress.store(static_cast<float>(totalBytesWritten) / static_cast<float>(m_Length),
                                       std::memory_order_relaxed);
}

size_t WWWDownloadBuffer::ReceiveData(const void* bytes, size_t length)
{
    m_Owner.m_DataReceived.store(true, std::memory_order_relaxed);
    const size_t taken = DownloadHandlerBuffer::ReceiveData(bytes, length);
    m_Owner.UpdateEstimate();
    m_Owner.FeedDownloadJob(false);
    return taken;
}

void WWWDownloadBuffer::ReceiveContentLength(uint64_t length)
{
    // A server that announces nothing: a bundle's archive knows its size.
    // That size is read from the download itself, so it counts only when
    // the transfer could hold it and it covers what already arrived;
    // otherwise the length stays unknown.
    if (length == 0)
    {
        const uint64_t archive = m_Owner.GetExpectedContentLength();
        if (archive <= GetMaxLength() && archive >= GetDataLength())
            length = archive;
    }
    m_Announced.store(length, std::memory_order_relaxed);
    DownloadHandlerBuffer::ReceiveContentLength(length);
}

void WWWDownloadBuffer::CompleteContent()
{
    if (!m_Abandoned.load(std::memory_order_relaxed))
        m_Owner.FeedDownloadJob(true);
    DownloadHandlerBuffer::CompleteContent();
}

void WWWDownloadBuffer::OnAbort()
{
    // Runs on the queue thread under the transfer's lock, or on the owner's
    // once the connection was cancelled: either way no block is fed meanwhile.
    m_Abandoned.store(true, std::memory_order_relaxed);
    m_Owner.AbandonDownloadJob();
}

LinuxWWW::LinuxWWW(const char* url, const void* body, int64_t bodyLength, const WWWHeaders& headers, bool useCache,
                   const Hash128& cacheVersion, uint32_t expectedCrc)
    : WWW(useCache, cacheVersion, expectedCrc), m_Url(url != nullptr ? url : ""), m_StartTime(GetTimeSinceStartup())
{
    if (body != nullptr && bodyLength > 0)
        m_Upload = NUVRA_NEW(WWWUploadHandler, kMemWebRequest)(*this, body, static_cast<uint64_t>(bodyLength));

    // Walking the byte-ordered headers into a case-blind map keeps the first
    // of names that differ only in case.
    HeaderMap requestHeaders;
    for (const auto& [name, value] : headers)
        requestHeaders.emplace(name, value);

    m_Download = NUVRA_NEW(WWWDownloadBuffer, kMemWebRequest)(*this);
    m_Transfer.Start(m_Url.c_str(), WebRequestTransfer::kAnnounceCompletion,
                     m_Upload != nullptr ? kWebMethodPost : kWebMethodGet, "", &requestHeaders, m_Upload, m_Download,
                     &m_Sink, false);
}

LinuxWWW::~LinuxWWW()
{
    // A download still running is cancelled, never waited for (a stalled
    // server would hold the releasing thread): once the cancel returns no
    // callback reaches this object.
    m_Transfer.Abort();
    if (m_Upload != nullptr)
        m_Upload->Release();
    m_Download->Release();
    m_Transfer.Destroy();
}

void LinuxWWW::UpdateEstimate()
{
    const uint64_t received = m_Download->GetTotalReceived();
    m_SecondsRemaining.store(EstimateDownloadTimeLeft(ClampCount(received), ClampCount(m_Download->GetExpectedLength()),
                                                      m_StartTime, &GetTimeSinceStartup),
                             std::memory_order_relaxed);
}

double LinuxWWW::GetSecondsRemaining() const
{
    if (m_Download->IsDone())
        return 0.0;
    return m_SecondsRemaining.load(std::memory_order_relaxed);
}

float LinuxWWW::GetUploadProgress() const
{
    if (m_DataReceived.load(std::memory_order_relaxed))
        return 1.0f;
    return m_UploadProgress.load(std::memory_order_relaxed);
}

float LinuxWWW::GetProgress() const
{
    // The queue thread grows the buffer under the transfer's lock.
    auto lock = m_Transfer.Lock();
    return m_Download->GetProgress();
}

size_t LinuxWWW::GetDataLength() const
{
    auto lock = m_Transfer.Lock();
    return m_Download->GetDataLength();
}

EngineString LinuxWWW::GetError() const
{
    EngineString text = m_Transfer.GetErrorText();
    if (!text.empty())
        return text;
    return WWW::GetError();
}

EngineString LinuxWWW::GetResponseHeaders() const
{
    auto lock = m_Transfer.Lock();
    return ResponseHeaders::Format(m_Sink.headers);
}

int64_t LinuxWWW::GetStatusCode() const
{
    auto lock = m_Transfer.Lock();
    return m_Sink.status.GetStatusCode();
}

void LinuxWWW::WaitUntilDone()
{
    m_Transfer.WaitUntilDone();
    if (AssetBundleDownloadJob* job = GetDownloadJob())
        job->WaitUntilReceived();
}

bool LinuxWWW::IsTransferDone() const
{
    if (m_Transfer.IsAborted())
        return true;
    if (!m_Transfer.IsDone())
        return false;
    return m_Download->IsDone();
}

WWW* CreateWWW(const char* url, const void* postData, int64_t postLength, const WWWHeaders& headers, bool useCache,
               const Hash128& cacheVersion, uint32_t expectedCrc)
{
    const char* text = url != nullptr ? url : "";
    return NUVRA_NEW(LinuxWWW, kMemWebRequest)(text, postData, postLength, WWWRequestHeaders(text, headers), useCache,
                                               cacheVersion, expectedCrc);
}
} // namespace Nuvra
