/*
 * Answers HTTP requests on the loopback interface with one accept thread and a further thread for
 * each connection. A connection thread reads one request, picks its answer, records the request
 * and then sends, stalls or stays silent as the answer says. One mutex guards the answer tables,
 * the request log and the flags that end a stall. An answer is looked up once per request, so it
 * has to be set before the client asks. Shutdown raises the stop flag, wakes waiting threads
 * through the condition variable and the pipe, and joins them before closing the descriptors they
 * poll.
 */
#include "Tests/Support/LoopbackHttpServer.h"

#include "Runtime/Core/Utilities/Word.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>

namespace Nuvra::Testing
{
namespace
{
// Caps on what a request may make the server hold: tests send far less.
constexpr size_t kMaxRequestHeadBytes = 64 * 1024;
constexpr size_t kMaxRequestBodyBytes = 256u * 1024 * 1024;

// The result views the caller's bytes, so it must not outlive them.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}
} // namespace

std::string HttpRequest::Header(std::string_view name) const
{
    for (const auto& [key, value] : headers)
        if (EqualsIgnoreCase(key, name))
            return value;
    return {};
}

size_t HttpRequest::HeaderCount(std::string_view name) const
{
    return static_cast<size_t>(
        std::count_if(headers.begin(), headers.end(), [&](const auto& entry) { return EqualsIgnoreCase(entry.first, name); }));
}

// An early return leaves m_ListenSocket at -1 and starts no thread, which is how IsListening
// reports the failure.
LoopbackHttpServer::LoopbackHttpServer()
{
    if (pipe2(m_WakePipe, O_CLOEXEC) != 0)
        return;
    const int listenSocket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenSocket < 0)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose; getsockname below writes the chosen port back into address.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (bind(listenSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(listenSocket, 128) != 0 ||
        getsockname(listenSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        close(listenSocket);
        return;
    }
    m_Port = ntohs(address.sin_port);
    // Set only once bind, listen and getsockname have succeeded, and before the accept thread
    // starts, since that thread polls it.
    m_ListenSocket = listenSocket;
    // A test may fork as soon as the server exists (the arena runs its game
    // in a child process). A thread still starting up can hold the thread
    // registry's or the allocator's lock at that moment (the sanitizers keep
    // both), and the child inherits it held and hangs once it starts threads
    // of its own; so the constructor returns only once the thread is in its
    // loop.
    std::promise<void> started;
    std::future<void> running = started.get_future();
    m_AcceptThread = std::thread([this, started = std::move(started)]() mutable {
        started.set_value();
        AcceptLoop();
    });
    running.wait();
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    {
        // The flag changes under the mutex so that a thread between testing it and going to sleep
        // can't miss the notification.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stopping = true;
    }
    // This wakes threads held in HoldStalled; the pipe below wakes those polling in AcceptLoop or
    // WaitReadable.
    m_StallReleased.notify_all();
    if (m_WakePipe[1] >= 0)
    {
        const char wake = 1;
        [[maybe_unused]] const ssize_t written = write(m_WakePipe[1], &wake, 1);
    }
    if (m_AcceptThread.joinable())
        m_AcceptThread.join();
    // The accept thread has ended, so the list no longer grows.
    for (std::thread& thread : m_ConnectionThreads)
        thread.join();
    // Closed only after the joins: a descriptor number freed earlier could be reused while a
    // thread still polls it.
    if (m_ListenSocket >= 0)
        close(m_ListenSocket);
    for (int fd : m_WakePipe)
        if (fd >= 0)
            close(fd);
}

std::string LoopbackHttpServer::Url(std::string_view target) const
{
    return "http://127.0.0.1:" + std::to_string(m_Port) + std::string(target);
}

void LoopbackHttpServer::SetResponse(const std::string& target, HttpResponse response)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Responses[target] = std::move(response);
}

void LoopbackHttpServer::SetHandler(const std::string& target, Handler handler)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Lookup cuts the request's target at '?', so a handler has to be registered without a query:
    // one under "/a?x=1" is never found.
    m_Handlers[target] = std::move(handler);
}

void LoopbackHttpServer::ReleaseStalled()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // The flag is never cleared, so responses that would stall later go straight on too.
        m_StallsReleased = true;
    }
    m_StallReleased.notify_all();
}

std::vector<HttpRequest> LoopbackHttpServer::Requests() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Requests;
}

size_t LoopbackHttpServer::RequestCount() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Requests.size();
}

void LoopbackHttpServer::AcceptLoop()
{
    for (;;)
    {
        pollfd fds[2] = {{m_ListenSocket, POLLIN, 0}, {m_WakePipe[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            return;
        }
        // Stop is tested before accepting, so a connection that arrives together with it gets no
        // thread.
        if (fds[1].revents != 0)
            return;
        const int socket = accept4(m_ListenSocket, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0)
            continue;
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Finished threads stay in the list until the destructor joins them. The lambda owns the
        // socket and closes it whichever way ServeConnection returns.
        m_ConnectionThreads.emplace_back([this, socket] {
            ServeConnection(socket);
            close(socket);
        });
    }
}

// Waits without a timeout and returns false once the server stops, even if data is ready too. A
// hang-up or error on the socket returns true, and the recv that follows reports it.
bool LoopbackHttpServer::WaitReadable(int socket)
{
    for (;;)
    {
        pollfd fds[2] = {{socket, POLLIN, 0}, {m_WakePipe[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        return fds[1].revents == 0;
    }
}

bool LoopbackHttpServer::SendAll(int socket, std::string_view bytes)
{
    while (!bytes.empty())
    {
        // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE would
        // by default end the test process. A send may take only part of the bytes, hence the loop.
        const ssize_t sent = send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false; // the client went away (a cancelled transfer)
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

bool LoopbackHttpServer::ReadRequest(int socket, HttpRequest& request)
{
    std::string received;
    size_t headEnd = std::string::npos;
    char buffer[16 * 1024];
    while ((headEnd = received.find("\r\n\r\n")) == std::string::npos)
    {
        if (received.size() > kMaxRequestHeadBytes || !WaitReadable(socket))
            return false;
        const ssize_t got = recv(socket, buffer, sizeof(buffer), 0);
        if (got <= 0)
            return false;
        received.append(buffer, static_cast<size_t>(got));
    }

    // Request line, then one header per line.
    std::string_view head(received.data(), headEnd);
    // The head excludes the blank line, so a request without headers has no line break here and
    // min turns npos into the full length.
    const size_t lineEnd = std::min(head.find("\r\n"), head.size());
    const std::string_view requestLine = head.substr(0, lineEnd);
    const size_t firstSpace = requestLine.find(' ');
    const size_t lastSpace = requestLine.rfind(' ');
    // Two separate spaces are required. "GET /a HTTP/1.1" has them at 3 and 6, giving the target
    // two characters from 4; "GET /a" has just one and is refused.
    if (firstSpace == std::string_view::npos || lastSpace == firstSpace)
        return false;
    request.method = std::string(requestLine.substr(0, firstSpace));
    request.target = std::string(requestLine.substr(firstSpace + 1, lastSpace - firstSpace - 1));
    request.version = std::string(requestLine.substr(lastSpace + 1));
    std::string_view rest = head.substr(lineEnd);
    while (!rest.empty())
    {
        // The rest starts at the line break that ended the previous line, so those two characters
        // go first. A line without a colon is skipped.
        rest.remove_prefix(std::min<size_t>(2, rest.size()));
        const size_t end = std::min(rest.find("\r\n"), rest.size());
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end);
        const size_t colon = line.find(':');
        if (colon != std::string_view::npos)
            request.headers.emplace_back(std::string(line.substr(0, colon)), std::string(Trim(line.substr(colon + 1))));
    }

    // A client that sends this header may hold its body back until it is told to go on, so the
    // interim answer must precede the body read.
    if (EqualsIgnoreCase(request.Header("Expect"), "100-continue") &&
        !SendAll(socket, "HTTP/1.1 100 Continue\r\n\r\n"))
        return false;

    const std::string lengthText = request.Header("Content-Length");
    const size_t bodyLength = lengthText.empty() ? 0 : std::strtoull(lengthText.c_str(), nullptr, 10);
    if (bodyLength > kMaxRequestBodyBytes)
        return false;
    // The last recv may have brought the start of the body along with the head; 4 skips the blank
    // line's bytes.
    request.body = received.substr(headEnd + 4);
    while (request.body.size() < bodyLength)
    {
        if (!WaitReadable(socket))
            return false;
        const ssize_t got = recv(socket, buffer, sizeof(buffer), 0);
        if (got <= 0)
            return false;
        request.body.append(buffer, static_cast<size_t>(got));
    }
    // Drops bytes beyond the declared length, as a connection serves a single request.
    request.body.resize(bodyLength);
    return true;
}

HttpResponse LoopbackHttpServer::FindResponse(const HttpRequest& request) const
{
    const std::string& target = request.target;
    // The handler is copied out and called after the lock is released. It can then use the
    // server's own methods, which take the same non-recursive mutex, and a slow one doesn't hold
    // up other connections.
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        auto found = m_Handlers.find(target.substr(0, target.find('?')));
        if (found != m_Handlers.end())
            handler = found->second;
    }
    if (handler)
        return handler(request);
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto found = m_Responses.find(target);
    // A request for "/a?x=1" tries that exact key first, then "/a".
    if (found == m_Responses.end())
        found = m_Responses.find(target.substr(0, target.find('?')));
    if (found != m_Responses.end())
        return found->second;
    HttpResponse notFound;
    notFound.status = 404;
    notFound.reason = "Not Found";
    notFound.body = "not found";
    return notFound;
}

// Doesn't write the closing zero-size chunk, because ServeConnection may call it twice for one
// body, before and after a stall.
bool LoopbackHttpServer::SendBody(int socket, const HttpResponse& response, std::string_view body)
{
    if (!response.chunked)
        return SendAll(socket, body);
    while (!body.empty())
    {
        // At least one byte is taken, since a chunkSize of 0 would never advance the loop. Ten
        // bytes with chunkSize 4 go out as 4, 4 and 2.
        const std::string_view chunk = body.substr(0, std::max<size_t>(1, response.chunkSize));
        char size[32];
        std::snprintf(size, sizeof(size), "%zx\r\n", chunk.size());
        if (!SendAll(socket, size) || !SendAll(socket, chunk) || !SendAll(socket, "\r\n"))
            return false;
        body.remove_prefix(chunk.size());
    }
    return true;
}

void LoopbackHttpServer::ServeConnection(int socket)
{
    HttpRequest request;
    if (!ReadRequest(socket, request))
        return;
    const HttpResponse response = FindResponse(request);
    const bool isHead = request.method == "HEAD";
    {
        // Logged before anything of the final answer is sent, so a client that has its answer also
        // finds its request in Requests(). The move empties request, which is why the lookup and
        // the HEAD test come first.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Requests.push_back(std::move(request));
    }

    if (response.silent)
    {
        HoldStalled(socket);
        return;
    }
    if (response.interimEveryMs > 0)
    {
        HoldStalled(socket, response.interimEveryMs, "HTTP/1.1 102 Processing\r\n\r\n");
        return;
    }
    // A raw head bypasses the stall handling below, and its body follows at once.
    if (!response.rawHead.empty())
    {
        if (SendAll(socket, response.rawHead) && !isHead)
            SendBody(socket, response, response.body);
        return;
    }

    std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + response.reason + "\r\n";
    for (const auto& [key, value] : response.headers)
        head += key + ": " + value + "\r\n";
    if (response.chunked)
        head += "Transfer-Encoding: chunked\r\n";
    else if (!response.omitContentLength)
        head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    // HEAD gets the same headers as GET, including the body's length, but no body.
    if (!SendAll(socket, head) || isHead)
        return;

    std::string_view body = response.body;
    // The default is the largest size_t, so it never stalls. With 10 bytes and a limit of 4, 4 are
    // sent before the hold and 6 after it; a limit of 0 holds right after the head.
    if (response.stallAfterBytes < body.size())
    {
        if (!SendBody(socket, response, body.substr(0, response.stallAfterBytes)))
            return;
        body.remove_prefix(response.stallAfterBytes);
        if (!HoldStalled(socket))
            return;
    }
    if (!SendBody(socket, response, body))
        return;
    // The zero-size chunk ends the body, so it is sent once, after both parts.
    if (response.chunked)
        SendAll(socket, "0\r\n\r\n");
}

bool LoopbackHttpServer::HoldStalled(int socket, int everyMs, std::string_view interim)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    const auto released = [this] { return m_Stopping || m_StallsReleased; };
    // Without an interval this wait returns only when released, so the loop below is skipped.
    if (everyMs <= 0)
        m_StallReleased.wait(lock, released);
    while (!released())
    {
        if (m_StallReleased.wait_for(lock, std::chrono::milliseconds(everyMs), released))
            break;
        // Sending happens unlocked so that a slow client can't block the other connections or the
        // release itself.
        lock.unlock();
        const bool sent = SendAll(socket, interim);
        lock.lock();
        if (!sent)
            return false; // the client went away
    }
    // Stop wins over release: the caller then leaves the rest of the body unsent.
    return !m_Stopping;
}
} // namespace Nuvra::Testing
