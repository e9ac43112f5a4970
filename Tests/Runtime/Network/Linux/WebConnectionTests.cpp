// The libcurl connection against the loopback server: what each callback
// reports and in which order, what reaches the wire, and cancellation.
#include "Runtime/Network/Linux/WebConnection.h"
#include "Runtime/Network/WebRequest/ResponseHeaders.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Nuvra
{
namespace
{
using Testing::HttpRequest;
using Testing::HttpResponse;
using Testing::LoopbackHttpServer;

// Everything the callbacks reported, in order. Consecutive data blocks show
// as one "data" event.
struct Recorder
{
    std::mutex mutex;
    std::vector<std::string> events;
    int64_t status = 0;
    uint64_t expectedLength = 0;
    std::optional<std::string> headerText;
    int failCode = 0;
    std::string failMessage;
    std::string body;
    uint64_t bytesSent = 0;
    std::string responseThread; // the queue thread's name

    void Add(const std::string& event)
    {
        if (event != "data" || events.empty() || events.back() != "data")
            events.push_back(event);
    }

    static WebConnectionCallbacks Callbacks()
    {
        WebConnectionCallbacks callbacks{};
        callbacks.onResponse = [](void* user, int64_t status, uint64_t expectedLength, const char* headerText) {
            Recorder& r = *static_cast<Recorder*>(user);
            std::lock_guard<std::mutex> lock(r.mutex);
            r.Add("response " + std::to_string(status));
            char name[16] = {};
            pthread_getname_np(pthread_self(), name, sizeof(name));
            r.responseThread = name;
            r.status = status;
            r.expectedLength = expectedLength;
            if (headerText != nullptr)
                r.headerText = headerText;
        };
        callbacks.onReceiveData = [](void* user, const void* bytes, size_t length, uint64_t) {
            Recorder& r = *static_cast<Recorder*>(user);
            std::lock_guard<std::mutex> lock(r.mutex);
            r.Add("data");
            r.body.append(static_cast<const char*>(bytes), length);
        };
        callbacks.onFail = [](void* user, int code, const char* message) {
            Recorder& r = *static_cast<Recorder*>(user);
            std::lock_guard<std::mutex> lock(r.mutex);
            r.Add(code < 0 ? "fail" : "fail " + std::to_string(code));
            r.failCode = code;
            r.failMessage = message != nullptr ? message : "";
        };
        callbacks.onFinishLoading = [](void* user) {
            Recorder& r = *static_cast<Recorder*>(user);
            std::lock_guard<std::mutex> lock(r.mutex);
            r.Add("finish");
        };
        callbacks.onSendBodyData = [](void* user, uint64_t written, uint64_t) {
            Recorder& r = *static_cast<Recorder*>(user);
            std::lock_guard<std::mutex> lock(r.mutex);
            r.bytesSent = written;
        };
        return callbacks;
    }
};

struct RequestOptions
{
    std::string method = "GET";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    bool blocking = false;
};

// Runs one request to its end.
void Fetch(Recorder& recorder, const std::string& url, const RequestOptions& options = {})
{
    WebHeaderDictionary* headers = WebHeaderDictionaryCreate(options.headers.size());
    for (const auto& [name, value] : options.headers)
        WebHeaderDictionarySet(headers, name.c_str(), value.c_str());
    WebConnection* connection =
        WebConnectionCreate(Recorder::Callbacks(), &recorder, options.method.c_str(), headers, url.c_str());
    WebConnectionSend(connection, options.body.data(), options.body.size(), options.blocking);
    WebConnectionWait(connection);
    EXPECT_TRUE(WebConnectionIsDone(connection));
    WebConnectionDestroy(connection);
}

HttpResponse Response(int status, std::string reason, std::string body)
{
    HttpResponse response;
    response.status = status;
    response.reason = std::move(reason);
    response.body = std::move(body);
    return response;
}

TEST(WebConnection, ResponseHeaderTextAndBodyInEachFraming)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.IsListening());
    HttpResponse fixed = Response(200, "Fine", "hello");
    fixed.headers = {{"X-Thing", "a b "}, {"x-thing", "later"}};
    server.SetResponse("/fixed", fixed);
    HttpResponse chunked = Response(200, "OK", std::string(10000, 'c'));
    chunked.chunked = true;
    chunked.chunkSize = 999;
    server.SetResponse("/chunked", chunked);

    Recorder recorder;
    Fetch(recorder, server.Url("/fixed"));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"response 200", "data", "finish"}));
    EXPECT_EQ(recorder.responseThread, kWebConnectionWebQueueName);
    EXPECT_EQ(recorder.expectedLength, 5u);
    EXPECT_EQ(recorder.body, "hello");
    // The status line uses the standard reason phrase, not the server's.
    ASSERT_TRUE(recorder.headerText.has_value());
    EXPECT_EQ(recorder.headerText->rfind("Status: HTTP/1.1 200 OK\n", 0), 0u) << *recorder.headerText;
    HeaderMap headers;
    ResponseHeaders::Parse(headers, *recorder.headerText);
    EXPECT_EQ(headers.at("status"), "HTTP/1.1 200 OK");
    EXPECT_EQ(headers.at("content-length"), "5");
    // Fields differing only in case reach the map as one, with the later value.
    EXPECT_EQ(headers.at("X-THING"), "later");

    Recorder chunkedRecorder;
    Fetch(chunkedRecorder, server.Url("/chunked"));
    EXPECT_EQ(chunkedRecorder.events, (std::vector<std::string>{"response 200", "data", "finish"}));
    EXPECT_EQ(chunkedRecorder.expectedLength, 0u);
    EXPECT_EQ(chunkedRecorder.body, std::string(10000, 'c'));
}

TEST(WebConnection, StatusCodesAndRedirects)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.IsListening());
    server.SetResponse("/missing", Response(404, "Gone Away", "nothing here"));
    server.SetResponse("/moved-no-location", Response(301, "Moved Permanently", "body of 301"));
    server.SetResponse("/unchanged", Response(304, "Not Modified", ""));
    server.SetResponse("/target", Response(200, "OK", "arrived"));
    HttpResponse redirect = Response(302, "Found", "redirect body");
    redirect.headers = {{"Location", "/target"}};
    server.SetResponse("/redirect", redirect);
    HttpResponse broken = Response(500, "Internal Server Error", "oops");
    server.SetResponse("/broken", broken);

    struct Case
    {
        const char* path;
        std::vector<std::string> events;
        int64_t status;
        uint64_t expectedLength;
        const char* body;
    } cases[] = {
        // The failure comes before the response, and the body still arrives.
        {"/missing", {"fail 404", "response 404", "data", "finish"}, 404, 12, "nothing here"},
        {"/broken", {"fail 500", "response 500", "data", "finish"}, 500, 4, "oops"},
        // A redirect status announces no length.
        {"/moved-no-location", {"response 301", "data", "finish"}, 301, 0, "body of 301"},
        {"/unchanged", {"response 304", "finish"}, 304, 0, ""},
        // A followed redirect is never reported, nor its body delivered.
        {"/redirect", {"response 200", "data", "finish"}, 200, 7, "arrived"},
    };
    for (const Case& c : cases)
    {
        Recorder recorder;
        Fetch(recorder, server.Url(c.path));
        EXPECT_EQ(recorder.events, c.events) << c.path;
        EXPECT_EQ(recorder.status, c.status) << c.path;
        EXPECT_EQ(recorder.expectedLength, c.expectedLength) << c.path;
        EXPECT_EQ(recorder.body, c.body) << c.path;
    }
    Recorder missing;
    Fetch(missing, server.Url("/missing"));
    EXPECT_EQ(missing.failMessage, "Not Found");
}

TEST(WebConnection, MethodBodyAndHeadersOnTheWire)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.IsListening());
    server.SetResponse("/echo", Response(200, "OK", "ok"));

    struct Case
    {
        std::string method;
        std::string body;
        const char* contentLength; // "" when none may be sent
    } cases[] = {
        {"GET", "", ""},
        // No body: neither a body nor Content-Length goes out.
        {"POST", "", ""},
        {"POST", "a=1&b=2", "7"},
        {"PUT", std::string(5000, 'p'), "5000"},
        {"unknown", "", ""},
        {"DELETE", "", ""},
    };
    for (const Case& c : cases)
    {
        RequestOptions options;
        options.method = c.method;
        options.body = c.body;
        Recorder recorder;
        Fetch(recorder, server.Url("/echo"), options);
        const std::vector<HttpRequest> requests = server.Requests();
        ASSERT_FALSE(requests.empty());
        const HttpRequest& seen = requests.back();
        EXPECT_EQ(seen.method, c.method);
        EXPECT_EQ(seen.body, c.body) << c.method;
        EXPECT_EQ(seen.Header("Content-Length"), c.contentLength) << c.method;
        EXPECT_EQ(seen.HeaderCount("Expect"), 0u) << c.method;
        EXPECT_EQ(recorder.bytesSent, c.body.size()) << c.method;
        EXPECT_EQ(recorder.body, "ok") << c.method;
    }

    // HEAD gets the header text but no body.
    RequestOptions head;
    head.method = "HEAD";
    Recorder headRecorder;
    Fetch(headRecorder, server.Url("/echo"), head);
    EXPECT_EQ(headRecorder.events, (std::vector<std::string>{"response 200", "finish"}));

    // A name set twice in different case is sent once, with the later
    // value; a value that would start another field is left out.
    RequestOptions headers;
    headers.headers = {{"X-Key", "first"}, {"x-key", "second"}, {"X-Split", "a\r\nX-Injected: 1"}, {"X-Empty", ""}};
    Recorder headersRecorder;
    {
        LogCapture log;
        Fetch(headersRecorder, server.Url("/echo"), headers);
        const auto entries = log.Entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_NE(entries[0].m_Message.find("\"X-Split\""), std::string::npos) << entries[0].m_Message;
    }
    const HttpRequest seen = server.Requests().back();
    EXPECT_EQ(seen.HeaderCount("X-Key"), 1u);
    EXPECT_EQ(seen.Header("X-Key"), "second");
    EXPECT_EQ(seen.HeaderCount("X-Split"), 0u);
    EXPECT_EQ(seen.HeaderCount("X-Injected"), 0u);
    EXPECT_EQ(seen.HeaderCount("X-Empty"), 1u);
}

TEST(WebConnection, FileUrlReportsStatus200WithoutHeaderText)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("nuvra-web-connection-" + std::to_string(::getpid()) + ".bin");
    {
        std::ofstream out(file, std::ios::binary);
        out << "file contents";
    }
    Recorder recorder;
    Fetch(recorder, "file://" + file.string());
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"response 200", "data", "finish"}));
    EXPECT_FALSE(recorder.headerText.has_value());
    EXPECT_EQ(recorder.expectedLength, 0u);
    EXPECT_EQ(recorder.body, "file contents");
    EXPECT_EQ(recorder.responseThread, kWebConnectionFileQueueName);
    std::filesystem::remove(file);

    // A missing file fails with a negative code and still finishes.
    Recorder missing;
    Fetch(missing, "file://" + file.string());
    EXPECT_EQ(missing.events, (std::vector<std::string>{"fail", "finish"}));
    EXPECT_LT(missing.failCode, 0);
}

TEST(WebConnection, CredentialsAnswerTheFirstChallengeOnlyAndTheQueryStays)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.IsListening());
    // "user:pa@ss" in Base64.
    server.SetHandler("/secret", [](const HttpRequest& request) {
        if (request.Header("Authorization") == "Basic dXNlcjpwYUBzcw==")
            return Response(200, "OK", "secret data");
        HttpResponse challenge = Response(401, "Unauthorized", "who are you");
        challenge.headers = {{"WWW-Authenticate", "Basic realm=\"test\""}};
        return challenge;
    });

    Recorder recorder;
    Fetch(recorder, "http://user:pa%40ss@127.0.0.1:" + std::to_string(server.Port()) + "/secret?item=7#part");
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"response 200", "data", "finish"}));
    EXPECT_EQ(recorder.body, "secret data");
    std::vector<HttpRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // Asked first without credentials; the query stays on both requests.
    EXPECT_EQ(requests[0].HeaderCount("Authorization"), 0u);
    EXPECT_EQ(requests[0].target, "/secret?item=7");
    EXPECT_EQ(requests[1].target, "/secret?item=7");

    // Wrong credentials: the second challenge cancels the request.
    Recorder wrong;
    Fetch(wrong, "http://user:bad@127.0.0.1:" + std::to_string(server.Port()) + "/secret");
    EXPECT_EQ(wrong.events, (std::vector<std::string>{"fail", "finish"}));
    EXPECT_EQ(wrong.failCode, kWebConnectionAuthenticationCancelled);
    EXPECT_EQ(server.Requests().size(), 4u);

    // No credentials: the first challenge cancels it.
    Recorder none;
    Fetch(none, server.Url("/secret"));
    EXPECT_EQ(none.events, (std::vector<std::string>{"fail", "finish"}));
    EXPECT_EQ(none.failCode, kWebConnectionAuthenticationCancelled);
    EXPECT_EQ(server.Requests().size(), 5u);
}

TEST(WebConnection, BlockingSendReportsTheRedirectItselfWithAnAbsoluteLocation)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.IsListening());
    HttpResponse redirect = Response(302, "Found", "redirect body");
    redirect.headers = {{"Location", "/elsewhere?x=1"}};
    server.SetResponse("/redirect", redirect);

    RequestOptions options;
    options.blocking = true;
    Recorder recorder;
    Fetch(recorder, server.Url("/redirect"), options);
    // The redirect is the answer: the transfer ends there as any other does.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"response 302", "finish"}));
    EXPECT_EQ(server.RequestCount(), 1u);
    ASSERT_TRUE(recorder.headerText.has_value());
    HeaderMap headers;
    ResponseHeaders::Parse(headers, *recorder.headerText);
    EXPECT_EQ(std::string(headers.at("Location")), server.Url("/elsewhere?x=1"));
}

TEST(WebConnection, CancelStopsCallbacksAndWakesWaiters)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.IsListening());
    HttpResponse slow = Response(200, "OK", std::string(1000, 's'));
    slow.stallAfterBytes = 100;
    server.SetResponse("/slow", slow);

    Recorder recorder;
    WebConnection* connection =
        WebConnectionCreate(Recorder::Callbacks(), &recorder, "GET", nullptr, server.Url("/slow").c_str());
    WebConnectionSend(connection, nullptr, 0, false);
    // Wait until the first part of the body has arrived.
    for (;;)
    {
        std::lock_guard<std::mutex> lock(recorder.mutex);
        if (recorder.body.size() >= 100 || WebConnectionIsDone(connection))
            break;
    }
    ASSERT_FALSE(WebConnectionIsDone(connection));

    std::thread waiter([&] { WebConnectionWait(connection); });
    WebConnectionCancel(connection);
    waiter.join();
    EXPECT_TRUE(WebConnectionIsDone(connection));
    // Waiting on a finished transfer returns at once.
    WebConnectionWait(connection);

    // Letting the server go on delivers nothing more.
    const std::vector<std::string> eventsAtCancel = recorder.events;
    server.ReleaseStalled();
    WebConnectionDestroy(connection);
    std::lock_guard<std::mutex> lock(recorder.mutex);
    EXPECT_EQ(recorder.events, eventsAtCancel);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"response 200", "data"}));
    EXPECT_EQ(recorder.body.size(), 100u);
}

// Many transfers at once on both queues, cancelled or destroyed from this
// thread at different points while their callbacks run: every one ends,
// and none reports anything after its cancel returned.
TEST(WebConnectionThreaded, ManyTransfersCancelledAtRandomPoints)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.IsListening());
    HttpResponse big = Response(200, "OK", std::string(256 * 1024, 'b'));
    big.chunked = true;
    big.chunkSize = 1000;
    server.SetResponse("/big", big);
    HttpResponse slow = Response(200, "OK", std::string(2000, 's'));
    slow.stallAfterBytes = 10;
    server.SetResponse("/slow", slow);
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("nuvra-web-threaded-" + std::to_string(::getpid()) + ".bin");
    {
        std::ofstream out(file, std::ios::binary);
        out << std::string(64 * 1024, 'f');
    }

    constexpr int kTransfers = 48;
    std::vector<Recorder> recorders(kTransfers);
    std::vector<WebConnection*> connections(kTransfers);
    for (int i = 0; i < kTransfers; ++i)
    {
        const std::string url = i % 3 == 0 ? "file://" + file.string() : server.Url(i % 3 == 1 ? "/big" : "/slow");
        connections[i] = WebConnectionCreate(Recorder::Callbacks(), &recorders[i], "GET", nullptr, url.c_str());
        WebConnectionSend(connections[i], nullptr, 0, false);
    }
    // Cancel every other one at once, in the middle of whatever it is doing.
    std::vector<std::vector<std::string>> eventsAtCancel(kTransfers);
    for (int i = 0; i < kTransfers; i += 2)
    {
        WebConnectionCancel(connections[i]);
        eventsAtCancel[i] = recorders[i].events;
        EXPECT_TRUE(WebConnectionIsDone(connections[i]));
    }
    // The stalled ones would never end on their own: destroy them unfinished.
    for (int i = 1; i < kTransfers; i += 2)
    {
        if (i % 3 == 2)
            WebConnectionDestroy(connections[i]);
        else
            WebConnectionWait(connections[i]);
    }
    server.ReleaseStalled();
    for (int i = 0; i < kTransfers; ++i)
    {
        if (i % 2 == 1 && i % 3 == 2)
            continue;
        WebConnectionDestroy(connections[i]);
    }

    for (int i = 0; i < kTransfers; ++i)
    {
        std::lock_guard<std::mutex> lock(recorders[i].mutex);
        if (i % 2 == 0)
            EXPECT_EQ(recorders[i].events, eventsAtCancel[i]) << i;
        else if (i % 3 != 2)
        {
            EXPECT_EQ(recorders[i].events, (std::vector<std::string>{"response 200", "data", "finish"})) << i;
            EXPECT_EQ(recorders[i].body.size(), i % 3 == 0 ? 64u * 1024 : 256u * 1024) << i;
        }
    }
    std::filesystem::remove(file);
}

TEST(WebConnection, UnreachableServerAndBadUrlFail)
{
    // A port nobody listens on: bind one, then close it.
    int port = 0;
    {
        LoopbackHttpServer closed;
        port = closed.Port();
    }
    for (const std::string& url : {"http://127.0.0.1:" + std::to_string(port) + "/", std::string("nonsense:/x"),
                                   std::string("gopher://127.0.0.1/")})
    {
        Recorder recorder;
        Fetch(recorder, url);
        EXPECT_EQ(recorder.events, (std::vector<std::string>{"fail", "finish"})) << url;
        EXPECT_LT(recorder.failCode, 0) << url;
        EXPECT_FALSE(recorder.failMessage.empty()) << url;
    }
}

// Regression: a server that stops sending kept its transfer (and a queue
// thread) for ever.
TEST(WebConnection, AStalledServerFailsTheTransferAtTheStallTimeout)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.IsListening());
    HttpResponse silent;
    silent.silent = true;
    HttpResponse headersOnly = Response(200, "OK", std::string(100, 'x'));
    headersOnly.stallAfterBytes = 0;
    HttpResponse interimOnly;
    interimOnly.interimEveryMs = 200;
    server.SetResponse("/silent", silent);
    server.SetResponse("/headers", headersOnly);
    server.SetResponse("/interim", interimOnly);
    WebConnectionSetStallTimeout(1);

    struct Case
    {
        const char* target;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"/silent", {"fail", "finish"}},
        {"/headers", {"response 200", "fail", "finish"}},
        {"/interim", {"fail", "finish"}},
    };
    // All three at once: each stalls on its own queue thread.
    Recorder recorders[3];
    WebConnection* connections[3] = {};
    for (int i = 0; i < 3; ++i)
    {
        connections[i] = WebConnectionCreate(Recorder::Callbacks(), &recorders[i], "GET", nullptr,
                                             server.Url(cases[i].target).c_str());
        WebConnectionSend(connections[i], nullptr, 0, false);
    }
    // Bounded, so a transfer that never ends fails the test instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int i = 0; i < 3; ++i)
    {
        while (!WebConnectionIsDone(connections[i]) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_TRUE(WebConnectionIsDone(connections[i])) << cases[i].target << " still runs";
        WebConnectionDestroy(connections[i]);
        std::lock_guard<std::mutex> lock(recorders[i].mutex);
        EXPECT_EQ(recorders[i].events, cases[i].events) << cases[i].target;
        EXPECT_EQ(recorders[i].failCode, -28) << cases[i].target << " (a libcurl time-out)";
    }
    WebConnectionSetStallTimeout(kWebConnectionDefaultStallSeconds);
    server.ReleaseStalled();
}

// Regression: a bare CR inside a value made a second field of what scripts
// read, replacing "Status".
TEST(WebConnection, ABareCarriageReturnInAHeaderValueMakesNoSecondField)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.IsListening());
    HttpResponse forged = Response(200, "OK", "ok");
    forged.rawHead = "HTTP/1.1 200 OK\r\nX-Note: a\rStatus: HTTP/1.1 500 Forged\r\nContent-Length: 2\r\n"
                     "Connection: close\r\n\r\n";
    server.SetResponse("/forged", forged);
    Recorder recorder;
    Fetch(recorder, server.Url("/forged"));
    ASSERT_TRUE(recorder.headerText.has_value());
    EXPECT_NE(recorder.headerText->find("X-Note: aStatus: HTTP/1.1 500 Forged\n"), std::string::npos)
        << *recorder.headerText;
    HeaderMap headers;
    ResponseHeaders::Parse(headers, *recorder.headerText);
    EXPECT_EQ(headers.at("Status"), "HTTP/1.1 200 OK");
    EXPECT_EQ(headers.at("X-Note"), "aStatus: HTTP/1.1 500 Forged");
    EXPECT_EQ(recorder.body, "ok");
}

// Regression: a length past 64 bits was taken as the largest one and the
// transfer ended in success.
TEST(WebConnection, AContentLengthPast64BitsIsAMalformedResponse)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.IsListening());
    HttpResponse huge = Response(200, "OK", "tiny");
    huge.rawHead = "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999999\r\nConnection: close\r\n\r\n";
    server.SetResponse("/huge", huge);
    Recorder recorder;
    Fetch(recorder, server.Url("/huge"));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"fail", "finish"}));
    EXPECT_EQ(recorder.failCode, kWebConnectionMalformedResponse);
    EXPECT_EQ(recorder.failMessage, "The response was malformed: its Content-Length does not fit in 64 bits.");
    EXPECT_EQ(recorder.body, "");
}
} // namespace
} // namespace Nuvra
