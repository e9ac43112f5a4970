#pragma once
// A small HTTP/1.1 server for tests, on 127.0.0.1 with a port the system
// picks, answering on its own threads (one per connection) from a table of
// canned responses, and keeping every request it read.
//
//   Testing::LoopbackHttpServer server;
//   server.SetResponse("/hello", {.body = "hi"});
//   ... request server.Url("/hello") ...
//   server.Requests()[0].method;   // "GET"
//
// Each response closes its connection. A target without a response gets
// 404. Nothing here ever listens beyond the loopback address.

#include <condition_variable>
#include <functional>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace Nuvra::Testing
{
using HttpHeaderList = std::vector<std::pair<std::string, std::string>>;

struct HttpResponse
{
    int status = 200;
    std::string reason = "OK";
    HttpHeaderList headers;
    std::string body;
    // Send the body with chunked transfer coding, in pieces of chunkSize.
    bool chunked = false;
    size_t chunkSize = 4096;
    // Leave out Content-Length on a fixed body: closing the connection ends it.
    bool omitContentLength = false;
    // Send this many body bytes, then hold the connection until
    // ReleaseStalled or the server stops (a stalled download).
    size_t stallAfterBytes = static_cast<size_t>(-1);
    // Stalled servers of other shapes, each held until ReleaseStalled or
    // the server stops: silent answers nothing at all; interimEveryMs sends
    // "102 Processing" interim answers at that pace and never a final one.
    bool silent = false;
    int interimEveryMs = 0;
    // Sent verbatim in place of the status line and header block (a head
    // no well-behaved server writes: bare CRs, impossible lengths).
    std::string rawHead;
};

struct HttpRequest
{
    std::string method;
    std::string target;
    std::string version;
    HttpHeaderList headers;
    std::string body;

    // The value of the first header with this name (any case); empty when none.
    std::string Header(std::string_view name) const;
    size_t HeaderCount(std::string_view name) const;
};

class LoopbackHttpServer
{
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // False when the socket could not be set up (the test should fail).
    bool IsListening() const { return m_ListenSocket >= 0; }
    uint16_t Port() const { return m_Port; }
    // "http://127.0.0.1:<port>" followed by the target.
    std::string Url(std::string_view target) const;

    // The answer for a target: looked up with its query first, then without.
    void SetResponse(const std::string& target, HttpResponse response);
    // An answer that depends on the request (a credential check, say); it
    // runs on the connection's thread and takes the place of a canned one.
    using Handler = std::function<HttpResponse(const HttpRequest&)>;
    void SetHandler(const std::string& target, Handler handler);
    // Lets every stalled response send the rest of its body.
    void ReleaseStalled();
    // Holds the calling connection thread until ReleaseStalled or stop;
    // false when the server stops. With `everyMs`, wakes at that pace and
    // sends `interim` each time.
    bool HoldStalled(int socket, int everyMs = 0, std::string_view interim = {});

    std::vector<HttpRequest> Requests() const;
    size_t RequestCount() const;

private:
    void AcceptLoop();
    void ServeConnection(int socket);
    bool ReadRequest(int socket, HttpRequest& request);
    bool SendAll(int socket, std::string_view bytes);
    bool SendBody(int socket, const HttpResponse& response, std::string_view body);
    bool WaitReadable(int socket);
    HttpResponse FindResponse(const HttpRequest& request) const;

    int m_ListenSocket = -1;
    // Written once on stop and never read, so every poll on it wakes.
    int m_WakePipe[2] = {-1, -1};
    uint16_t m_Port = 0;
    std::thread m_AcceptThread;

    // Guards everything below. Connection threads take it only briefly; no
    // other lock is held with it.
    mutable std::mutex m_Mutex;
    std::condition_variable m_StallReleased;
    bool m_Stopping = false;
    bool m_StallsReleased = false;
    std::map<std::string, HttpResponse> m_Responses;
    std::map<std::string, Handler> m_Handlers;
    std::vector<HttpRequest> m_Requests;
    std::vector<std::thread> m_ConnectionThreads;
};
} // namespace Nuvra::Testing
