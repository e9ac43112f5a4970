#include "Runtime/Network/Linux/WebConnection.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Word.h"
#include "Runtime/Core/Platform/Linux/PlatformServices.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace Nuvra
{
namespace
{
// Longest a queue thread sleeps in libcurl before it looks at the cancel
// flag again; a cancel also wakes it at once.
constexpr int kPollTimeoutMs = 1000;
constexpr long kMaxRedirects = 20;
// How often a cancelled transfer is performed again for libcurl to end it;
// its progress callback aborts it on the first.
constexpr int kStoppedPerforms = 4;

// Set when the queues are torn down at exit: transfers still running stop.
std::atomic<bool> g_ShuttingDown{false};
// Relaxed: each transfer reads it once at its start; no other data hangs on it.
std::atomic<long> g_StallSeconds{kWebConnectionDefaultStallSeconds};

// A pool that grows to `maxThreads` threads as work waits, and joins them
// when it is destroyed.
class WorkQueue
{
public:
    // Its threads carry the name, so a debugger or a test tells the queues apart.
    WorkQueue(size_t maxThreads, const char* name) : m_MaxThreads(std::max<size_t>(1, maxThreads)), m_Name(name) {}

    ~WorkQueue() { Stop(); }

    // Running transfers end, waiting ones still run, and the threads are
    // joined. Safe to call more than once.
    void Stop()
    {
        g_ShuttingDown.store(true, std::memory_order_relaxed);
        std::vector<std::thread> threads;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Stopping = true;
            threads.swap(m_Threads);
        }
        m_WorkArrived.notify_all();
        for (std::thread& thread : threads)
            thread.join();
    }

    void Push(std::function<void()> task)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        if (m_Stopping)
        {
            // After shutdown no thread takes work: the transfer runs here and
            // ends at once, so nobody waits for it forever.
            lock.unlock();
            task();
            return;
        }
        m_Tasks.push_back(std::move(task));
        // Start a thread only when the waiting work outnumbers the idle ones.
        if (m_Tasks.size() > m_IdleThreads && m_Threads.size() < m_MaxThreads)
            m_Threads.emplace_back([this] { Run(); });
        else
            m_WorkArrived.notify_one();
    }

private:
    void Run()
    {
        SetCurrentThreadName(m_Name);
        std::unique_lock<std::mutex> lock(m_Mutex);
        for (;;)
        {
            while (m_Tasks.empty() && !m_Stopping)
            {
                ++m_IdleThreads;
                m_WorkArrived.wait(lock);
                --m_IdleThreads;
            }
            if (m_Tasks.empty())
                return;
            std::function<void()> task = std::move(m_Tasks.front());
            m_Tasks.pop_front();
            lock.unlock();
            task();
            lock.lock();
        }
    }

    const size_t m_MaxThreads;
    const char* const m_Name;
    // Guards every field below; never held while a task runs.
    std::mutex m_Mutex;
    std::condition_variable m_WorkArrived;
    std::deque<std::function<void()>> m_Tasks;
    std::vector<std::thread> m_Threads;
    size_t m_IdleThreads = 0;
    bool m_Stopping = false;
};

size_t ProcessorCount()
{
    const unsigned count = std::thread::hardware_concurrency();
    return count == 0 ? 1 : count;
}

// Made once, on first use, from whichever thread sends first (function
// statics are initialised exactly once).
WorkQueue& FileQueue()
{
    static WorkQueue queue(ProcessorCount(), kWebConnectionFileQueueName);
    return queue;
}

WorkQueue& WebQueue()
{
    static WorkQueue queue(ProcessorCount() * 5, kWebConnectionWebQueueName);
    return queue;
}

void InitializeCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

// A bare CR is no line break: dropped, it can neither end a field early nor
// start a second one in what scripts read.
std::string WithoutCarriageReturns(std::string_view text)
{
    std::string kept;
    kept.reserve(text.size());
    for (char c : text)
        if (c != '\r')
            kept.push_back(c);
    return kept;
}

// A Content-Length of decimal digits; false when it is not one or does not
// fit in 64 bits.
bool ParseContentLength(std::string_view digits, uint64_t& length)
{
    if (digits.empty())
        return false;
    uint64_t value = 0;
    for (char c : digits)
    {
        if (c < '0' || c > '9')
            return false;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        if (value > (UINT64_MAX - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    length = value;
    return true;
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

// A header field that would end its line early or split into two fields
// must never reach the wire (header injection).
bool IsSendableHeader(std::string_view name, std::string_view value)
{
    if (name.empty())
        return false;
    for (char c : name)
        if (c == ':' || c == '\r' || c == '\n' || c == '\0' || c == ' ' || c == '\t')
            return false;
    for (char c : value)
        if (c == '\r' || c == '\n' || c == '\0')
            return false;
    return true;
}

const char* ReasonPhrase(long status)
{
    switch (status)
    {
    case 100: return "Continue";
    case 101: return "Switching Protocols";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 203: return "Non-Authoritative Information";
    case 204: return "No Content";
    case 205: return "Reset Content";
    case 206: return "Partial Content";
    case 300: return "Multiple Choices";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 305: return "Use Proxy";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 407: return "Proxy Authentication Required";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 411: return "Length Required";
    case 412: return "Precondition Failed";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 416: return "Range Not Satisfiable";
    case 417: return "Expectation Failed";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 505: return "HTTP Version Not Supported";
    default: return nullptr;
    }
}

// One response's header block as it arrives.
struct ResponseBlock
{
    long status = 0;
    std::string serverReason;
    std::string fields; // "Name: value\n" lines
    std::string location;
    uint64_t contentLength = 0;
    bool hasContentLength = false;
    // A Content-Length past 64 bits: the response cannot be read.
    bool malformed = false;
    bool challenge = false;
    bool complete = false;
};
} // namespace

struct WebHeaderDictionary
{
    std::vector<std::pair<std::string, std::string>> entries;
};

// The shared state of one transfer. The handle (WebConnection) and the
// queue task each hold a reference, so Destroy never waits for the queue
// thread and the queue thread never touches freed memory.
struct WebTransfer
{
    // Set at creation, read-only afterwards.
    WebConnectionCallbacks callbacks{};
    void* userData = nullptr;
    std::string method;
    std::string url; // without credentials, with its query
    std::string user;
    std::string password;
    std::vector<std::pair<std::string, std::string>> headers;
    bool isFile = false;

    // Written by Send on the owner's thread before the task is queued (the
    // queue's lock orders it before the queue thread reads it).
    std::string body;
    bool manualRedirect = false;
    bool started = false;

    // Written and read only by the queue thread running the transfer.
    ResponseBlock block;
    ResponseBlock pending; // the last complete block not yet reported
    bool responseDispatched = false;
    uint64_t estimatedLength = 0;
    uint64_t lastBytesSent = 0;
    int challengeCount = 0;
    bool authenticationCancelled = false;
    bool malformedResponse = false;
    bool redirectReported = false;
    char errorText[CURL_ERROR_SIZE] = {};

    // Created at creation so that Cancel can wake the queue thread out of
    // libcurl; curl_multi_wakeup may be called from any thread.
    CURLM* multi = nullptr;
    std::atomic<bool> cancelRequested{false};

    // Held around every callback and by Cancel, so that once Cancel has
    // returned no callback runs. Recursive: a callback may cancel its own
    // transfer. Never held together with finishMutex.
    std::recursive_mutex callbackMutex;
    bool cancelled = false; // under callbackMutex

    std::mutex finishMutex;
    std::condition_variable finishedCondition;
    bool finished = false; // under finishMutex

    ~WebTransfer()
    {
        if (multi != nullptr)
            curl_multi_cleanup(multi);
    }

    template <class Call>
    bool Deliver(Call&& call)
    {
        std::lock_guard<std::recursive_mutex> lock(callbackMutex);
        if (cancelled)
            return false;
        call();
        return true;
    }

    void Finish()
    {
        {
            std::lock_guard<std::mutex> lock(finishMutex);
            finished = true;
        }
        finishedCondition.notify_all();
    }

    void Cancel()
    {
        {
            // Waits for a callback in flight on the queue thread to return.
            std::lock_guard<std::recursive_mutex> lock(callbackMutex);
            cancelled = true;
        }
        cancelRequested.store(true, std::memory_order_release);
        if (multi != nullptr)
            curl_multi_wakeup(multi);
        Finish();
    }

    void Run();
    bool Dispatch(const ResponseBlock& response);
    bool DispatchPendingResponse();
    size_t OnHeaderLine(std::string_view line);
    size_t EndHeaderBlock(size_t keepGoing);
};

struct WebConnection
{
    std::shared_ptr<WebTransfer> transfer;
};

namespace
{
size_t HeaderCallback(char* buffer, size_t size, size_t count, void* user)
{
    return static_cast<WebTransfer*>(user)->OnHeaderLine(std::string_view(buffer, size * count));
}

size_t WriteCallback(char* buffer, size_t size, size_t count, void* user)
{
    WebTransfer& transfer = *static_cast<WebTransfer*>(user);
    const size_t length = size * count;
    if (transfer.cancelRequested.load(std::memory_order_acquire) || !transfer.DispatchPendingResponse())
        return 0;
    const bool delivered = transfer.Deliver([&] {
        if (transfer.callbacks.onReceiveData != nullptr)
            transfer.callbacks.onReceiveData(transfer.userData, buffer, length, transfer.estimatedLength);
    });
    return delivered ? length : 0;
}

int ProgressCallback(void* user, curl_off_t, curl_off_t, curl_off_t uploadTotal, curl_off_t uploadNow)
{
    WebTransfer& transfer = *static_cast<WebTransfer*>(user);
    if (transfer.cancelRequested.load(std::memory_order_acquire) || g_ShuttingDown.load(std::memory_order_relaxed))
        return 1;
    const uint64_t sent = uploadNow > 0 ? static_cast<uint64_t>(uploadNow) : 0;
    if (sent != transfer.lastBytesSent)
    {
        transfer.lastBytesSent = sent;
        transfer.Deliver([&] {
            if (transfer.callbacks.onSendBodyData != nullptr)
                transfer.callbacks.onSendBodyData(transfer.userData, sent,
                                                  uploadTotal > 0 ? static_cast<uint64_t>(uploadTotal) : 0);
        });
    }
    return 0;
}

// The redirect target as an absolute URL, resolved against the request's.
std::string ResolveLocation(const std::string& base, const std::string& location)
{
    std::string resolved = location;
    CURLU* url = curl_url();
    if (url != nullptr && curl_url_set(url, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK &&
        curl_url_set(url, CURLUPART_URL, location.c_str(), 0) == CURLUE_OK)
    {
        char* text = nullptr;
        if (curl_url_get(url, CURLUPART_URL, &text, 0) == CURLUE_OK)
            resolved = text;
        curl_free(text);
    }
    curl_url_cleanup(url);
    return resolved;
}
} // namespace

size_t WebTransfer::OnHeaderLine(std::string_view line)
{
    if (cancelRequested.load(std::memory_order_acquire))
        return 0;
    // libcurl makes up header lines for files; a file has no header text.
    // Lines after the reported response are trailers.
    if (isFile || responseDispatched)
        return line.size();

    if (StartsWithIgnoringCase(line, "HTTP/"))
    {
        block = ResponseBlock{};
        const std::string_view statusLine = TrimBlanks(line);
        const size_t space = statusLine.find(' ');
        if (space != std::string_view::npos)
        {
            block.status = std::strtol(std::string(statusLine.substr(space + 1, 3)).c_str(), nullptr, 10);
            if (statusLine.size() > space + 5)
                block.serverReason = WithoutCarriageReturns(statusLine.substr(space + 5));
        }
        return line.size();
    }
    const std::string_view field = TrimBlanks(line);
    if (field.empty())
        return EndHeaderBlock(line.size());
    // Folded continuation lines and lines without a name are not fields.
    const size_t colon = field.find(':');
    if (line.front() == ' ' || line.front() == '\t' || colon == std::string_view::npos || colon == 0)
        return line.size();
    const std::string name = WithoutCarriageReturns(field.substr(0, colon));
    const std::string value(TrimBlanks(WithoutCarriageReturns(field.substr(colon + 1))));
    block.fields.append(name).append(": ").append(value).append("\n");
    if (EqualsIgnoreCase(name, "Location"))
        block.location = value;
    else if (EqualsIgnoreCase(name, "WWW-Authenticate"))
        block.challenge = true;
    else if (EqualsIgnoreCase(name, "Content-Length"))
    {
        uint64_t length = 0;
        if (ParseContentLength(value, length))
        {
            block.contentLength = length;
            block.hasContentLength = true;
        }
        else
        {
            // Digits only, but more than 64 bits hold: no length this side
            // can keep, so no body it could trust.
            bool digitsOnly = !value.empty();
            for (char c : value)
                digitsOnly = digitsOnly && c >= '0' && c <= '9';
            block.malformed = block.malformed || digitsOnly;
        }
    }
    return line.size();
}

// Answers the blank line's length to go on, 0 to stop the transfer.
size_t WebTransfer::EndHeaderBlock(size_t keepGoing)
{
    block.complete = true;
    // Interim answers (100 Continue) are not responses.
    if (block.status < 200)
        return keepGoing;
    if (block.malformed)
    {
        malformedResponse = true;
        return 0;
    }

    if (block.status == 401 && block.challenge)
    {
        ++challengeCount;
        // The URL's credentials answer the first challenge; libcurl resends
        // with them. Any other challenge cancels the request.
        if (challengeCount <= 1 && !user.empty() && !password.empty())
        {
            pending = block;
            return keepGoing;
        }
        authenticationCancelled = true;
        return 0;
    }

    if (block.status >= 300 && block.status <= 399 && !block.location.empty())
    {
        if (!manualRedirect)
        {
            // libcurl follows it; the next block replaces this one.
            pending = block;
            return keepGoing;
        }
        // A blocking send reports the redirect with an absolute Location and
        // ends the transfer there.
        const std::string absolute = ResolveLocation(url, block.location);
        std::string fields;
        std::string_view rest = block.fields;
        while (!rest.empty())
        {
            const size_t end = rest.find('\n');
            const std::string_view fieldLine = rest.substr(0, end);
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
            if (!StartsWithIgnoringCase(fieldLine, "Location:"))
                fields.append(fieldLine).append("\n");
        }
        fields.append("Location: ").append(absolute).append("\n");
        block.fields = std::move(fields);
        Dispatch(block);
        redirectReported = true;
        return 0;
    }

    return Dispatch(block) ? keepGoing : 0;
}

bool WebTransfer::Dispatch(const ResponseBlock& response)
{
    responseDispatched = true;
    pending = ResponseBlock{};
    if (isFile)
        return Deliver([&] {
            if (callbacks.onResponse != nullptr)
                callbacks.onResponse(userData, 200, 0, nullptr);
        });

    const bool redirectStatus = response.status >= 300 && response.status <= 399;
    estimatedLength = response.hasContentLength && !redirectStatus ? response.contentLength : 0;
    const char* reason = ReasonPhrase(response.status);
    const std::string reasonText = reason != nullptr ? std::string(reason) : response.serverReason;
    const std::string text =
        "Status: HTTP/1.1 " + std::to_string(response.status) + " " + reasonText + "\n" + response.fields;
    if (response.status >= 400 && !Deliver([&] {
            if (callbacks.onFail != nullptr)
                callbacks.onFail(userData, static_cast<int>(response.status), reasonText.c_str());
        }))
        return false;
    return Deliver([&] {
        if (callbacks.onResponse != nullptr)
            callbacks.onResponse(userData, response.status, estimatedLength, text.c_str());
    });
}

// Reports the response before the first body byte or the end when no
// header block did (a file, or a challenge libcurl could not answer).
bool WebTransfer::DispatchPendingResponse()
{
    if (responseDispatched)
        return true;
    if (isFile || pending.complete)
        return Dispatch(pending);
    if (block.complete)
        return Dispatch(block);
    return true;
}

void WebTransfer::Run()
{
    if (cancelRequested.load(std::memory_order_acquire))
        return; // Cancel has already finished it.

    CURL* easy = curl_easy_init();
    curl_slist* headerList = nullptr;
    bool haveExpect = false;
    for (const auto& [name, value] : headers)
    {
        haveExpect = haveExpect || EqualsIgnoreCase(name, "Expect");
        // libcurl sends "Name;" as a field with an empty value.
        const std::string field = value.empty() ? name + ";" : name + ": " + value;
        headerList = curl_slist_append(headerList, field.c_str());
    }
    // No waiting for a 100 Continue the server may never send.
    if (!haveExpect)
        headerList = curl_slist_append(headerList, "Expect:");

    CURLcode result = CURLE_FAILED_INIT;
    if (easy != nullptr)
    {
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
        // A redirect never leads to a local file.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, manualRedirect ? 0L : 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
        // Loopback addresses never go through a proxy.
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, HeaderCallback);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteCallback);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, ProgressCallback);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
        // A server that stops sending (before its answer, after its headers,
        // or with interim answers only) ends the transfer instead of holding
        // a queue thread for ever: below one byte a second for the stall
        // time fails it. Header bytes do not count as progress.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, g_StallSeconds.load(std::memory_order_relaxed));
        if (!user.empty() || !password.empty())
        {
            curl_easy_setopt(easy, CURLOPT_USERNAME, user.c_str());
            curl_easy_setopt(easy, CURLOPT_PASSWORD, password.c_str());
            // Sent only once a server asks (libcurl asks first without).
            curl_easy_setopt(easy, CURLOPT_HTTPAUTH, CURLAUTH_ANY);
        }

        if (method == "HEAD")
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        else if (method == "POST" && !body.empty())
            curl_easy_setopt(easy, CURLOPT_POST, 1L); // a 301-303 then continues as GET
        else if (method != "GET" || !body.empty())
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        if (!body.empty())
        {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
        }

        curl_multi_add_handle(multi, easy);
        int running = 1;
        // A stopped transfer is still performed a few more times without
        // waiting: its callbacks then abort it, so libcurl ends it the way it
        // ends any failed one and frees what it holds for it (a handle
        // dropped mid-way keeps, for a file, its path for ever).
        int stoppedPerforms = 0;
        while (running != 0)
        {
            const bool stopped =
                cancelRequested.load(std::memory_order_acquire) || g_ShuttingDown.load(std::memory_order_relaxed);
            if (stopped && ++stoppedPerforms > kStoppedPerforms)
                break;
            if (curl_multi_perform(multi, &running) != CURLM_OK)
                break;
            if (running != 0 && !stopped)
                curl_multi_poll(multi, nullptr, 0, kPollTimeoutMs, nullptr);
        }
        result = CURLE_ABORTED_BY_CALLBACK;
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued))
            if (message->msg == CURLMSG_DONE)
                result = message->data.result;
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
    }
    curl_slist_free_all(headerList);

    if (cancelRequested.load(std::memory_order_acquire))
    {
        Finish();
        return;
    }
    if (redirectReported)
    {
        // The redirect is this transfer's answer: it ends like any other, so
        // whoever collects the body learns that it is complete.
        Deliver([&] {
            if (callbacks.onFinishLoading != nullptr)
                callbacks.onFinishLoading(userData);
        });
        Finish();
        return;
    }
    if (malformedResponse)
    {
        Deliver([&] {
            if (callbacks.onFail != nullptr)
                callbacks.onFail(userData, kWebConnectionMalformedResponse,
                                 "The response was malformed: its Content-Length does not fit in 64 bits.");
        });
    }
    else if (authenticationCancelled)
    {
        Deliver([&] {
            if (callbacks.onFail != nullptr)
                callbacks.onFail(userData, kWebConnectionAuthenticationCancelled,
                                 "The server asked for credentials the request could not give.");
        });
    }
    else if (result == CURLE_OK)
    {
        DispatchPendingResponse();
    }
    else
    {
        const std::string message = errorText[0] != '\0' ? std::string(errorText) : curl_easy_strerror(result);
        Deliver([&] {
            if (callbacks.onFail != nullptr)
                callbacks.onFail(userData, -static_cast<int>(result), message.c_str());
        });
    }
    Deliver([&] {
        if (callbacks.onFinishLoading != nullptr)
            callbacks.onFinishLoading(userData);
    });
    Finish();
}

void WebConnectionSetStallTimeout(long seconds)
{
    g_StallSeconds.store(seconds > 0 ? seconds : kWebConnectionDefaultStallSeconds, std::memory_order_relaxed);
}

long WebConnectionGetStallTimeout()
{
    return g_StallSeconds.load(std::memory_order_relaxed);
}

WebHeaderDictionary* WebHeaderDictionaryCreate(size_t capacity)
{
    WebHeaderDictionary* dictionary = new WebHeaderDictionary();
    dictionary->entries.reserve(capacity);
    return dictionary;
}

void WebHeaderDictionarySet(WebHeaderDictionary* dictionary, const char* name, const char* value)
{
    if (dictionary == nullptr || name == nullptr)
        return;
    const std::string_view nameText(name);
    const std::string_view valueText(value != nullptr ? value : "");
    for (auto& entry : dictionary->entries)
    {
        if (EqualsIgnoreCase(entry.first, nameText))
        {
            entry.second = std::string(valueText);
            return;
        }
    }
    dictionary->entries.emplace_back(std::string(nameText), std::string(valueText));
}

WebConnection* WebConnectionCreate(const WebConnectionCallbacks& callbacks, void* userData, const char* method,
                                   WebHeaderDictionary* headers, const char* url)
{
    InitializeCurlOnce();
    auto transfer = std::make_shared<WebTransfer>();
    transfer->callbacks = callbacks;
    transfer->userData = userData;
    transfer->method = method != nullptr && method[0] != '\0' ? method : "GET";
    transfer->url = url != nullptr ? url : "";
    transfer->multi = curl_multi_init();
    if (headers != nullptr)
    {
        for (auto& [name, value] : headers->entries)
        {
            if (IsSendableHeader(name, value))
                transfer->headers.emplace_back(std::move(name), std::move(value));
            else
                WarningString(("A request header was left out: its name or value would break the request: \"" +
                               std::string(name.substr(0, name.find_first_of("\r\n"))) + "\"")
                                  .c_str());
        }
        delete headers;
    }

    // Credentials leave the URL (they are answered to a challenge instead of
    // being sent with every request); the rest of it, query included, stays.
    CURLU* parsed = curl_url();
    if (parsed != nullptr && curl_url_set(parsed, CURLUPART_URL, transfer->url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK)
    {
        char* scheme = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK)
            transfer->isFile = EqualsIgnoreCase(scheme, "file");
        curl_free(scheme);
        char* user = nullptr;
        char* password = nullptr;
        const bool hasUser = curl_url_get(parsed, CURLUPART_USER, &user, CURLU_URLDECODE) == CURLUE_OK;
        const bool hasPassword = curl_url_get(parsed, CURLUPART_PASSWORD, &password, CURLU_URLDECODE) == CURLUE_OK;
        if (hasUser || hasPassword)
        {
            transfer->user = hasUser ? user : "";
            transfer->password = hasPassword ? password : "";
            curl_url_set(parsed, CURLUPART_USER, nullptr, 0);
            curl_url_set(parsed, CURLUPART_PASSWORD, nullptr, 0);
            char* rebuilt = nullptr;
            if (curl_url_get(parsed, CURLUPART_URL, &rebuilt, 0) == CURLUE_OK)
                transfer->url = rebuilt;
            curl_free(rebuilt);
        }
        curl_free(user);
        curl_free(password);
    }
    curl_url_cleanup(parsed);

    WebConnection* connection = new WebConnection();
    connection->transfer = std::move(transfer);
    return connection;
}

void WebConnectionSend(WebConnection* connection, const void* body, size_t length, bool blocking)
{
    if (connection == nullptr)
        return;
    WebTransfer& transfer = *connection->transfer;
    if (transfer.started)
        return;
    transfer.started = true;
    if (body != nullptr && length != 0)
        transfer.body.assign(static_cast<const char*>(body), length);
    transfer.manualRedirect = blocking;
    WorkQueue& queue = transfer.isFile ? FileQueue() : WebQueue();
    queue.Push([running = connection->transfer] { running->Run(); });
    if (blocking)
        WebConnectionWait(connection);
}

bool WebConnectionIsDone(WebConnection* connection)
{
    if (connection == nullptr)
        return true;
    WebTransfer& transfer = *connection->transfer;
    std::lock_guard<std::mutex> lock(transfer.finishMutex);
    return transfer.finished;
}

void WebConnectionWait(WebConnection* connection)
{
    if (connection == nullptr)
        return;
    WebTransfer& transfer = *connection->transfer;
    // The finished flag is checked under the same lock the finisher sets it
    // under, so a transfer that ends before the wait begins never blocks it.
    std::unique_lock<std::mutex> lock(transfer.finishMutex);
    transfer.finishedCondition.wait(lock, [&] { return transfer.finished; });
}

void WebConnectionCancel(WebConnection* connection)
{
    if (connection != nullptr)
        connection->transfer->Cancel();
}

void WebConnectionDestroy(WebConnection* connection)
{
    if (connection == nullptr)
        return;
    connection->transfer->Cancel();
    delete connection;
}

void WebConnectionShutdown()
{
    FileQueue().Stop();
    WebQueue().Stop();
}
} // namespace Nuvra
