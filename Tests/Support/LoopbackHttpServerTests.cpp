// The test server's wire format: every web request test rests on it, so a
// framing fault here would show up as a fault of the code under test.
#include "Tests/Support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

namespace Nuvra::Testing
{
namespace
{
// Sends the raw request, then reads `expectBytes` bytes or until the server
// closes.
std::string Exchange(uint16_t port, const std::string& request, size_t expectBytes = static_cast<size_t>(-1))
{
    // The descriptor is used unchecked: if no socket could be made, connect fails as well and the
    // result is an empty string.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    std::string response;
    // A refused connection or a short send skips the reading and returns an empty string, so the
    // fault shows up in the caller's comparison. MSG_NOSIGNAL turns a write to a closed peer into
    // an error return; without it SIGPIPE would end the whole test process.
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size()))
    {
        char buffer[4096];
        ssize_t got;
        // The limit is checked only between reads, so one recv can carry the result past
        // expectBytes. The default of -1 becomes the largest size_t, which leaves recv returning 0
        // (peer closed) or -1 (error) as the way out.
        while (response.size() < expectBytes && (got = recv(fd, buffer, sizeof(buffer), 0)) > 0)
            response.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    return response;
}

HttpResponse WithBody(std::string body)
{
    HttpResponse response;
    response.body = std::move(body);
    return response;
}

TEST(LoopbackHttpServer, AnswersWithTheCannedResponseInEachFraming)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.IsListening());
    HttpResponse fixed = WithBody("abc");
    fixed.status = 201;
    fixed.reason = "Created";
    fixed.headers = {{"X-Test", "1"}};
    server.SetResponse("/fixed", fixed);
    // Seven bytes in chunks of three give 3, 3 and 1, so the case covers a short last chunk as
    // well as the closing zero chunk.
    HttpResponse chunked = WithBody("abcdefg");
    chunked.chunked = true;
    chunked.chunkSize = 3;
    server.SetResponse("/chunked", chunked);
    // Both the full target and its bare path have an answer: ?a=1 must pick its exact entry, while
    // ?b=2 has none and must fall back to /query.
    server.SetResponse("/query?a=1", WithBody("with query"));
    server.SetResponse("/query", WithBody("without"));
    // With no length and no chunking, only the closing of the connection marks the end of this
    // body.
    HttpResponse unframed = WithBody("xyz");
    unframed.omitContentLength = true;
    server.SetResponse("/unframed", unframed);

    // Expected replies are whole byte strings, so header order counts too. The HEAD case keeps the
    // Content-Length of 3 that GET would give but ends at the blank line.
    struct Case
    {
        std::string request;
        std::string expected;
    } cases[] = {
        {"GET /fixed HTTP/1.1\r\nHost: h\r\n\r\n",
         "HTTP/1.1 201 Created\r\nX-Test: 1\r\nContent-Length: 3\r\nConnection: close\r\n\r\nabc"},
        {"GET /chunked HTTP/1.1\r\n\r\n",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
         "3\r\nabc\r\n3\r\ndef\r\n1\r\ng\r\n0\r\n\r\n"},
        {"HEAD /fixed HTTP/1.1\r\n\r\n",
         "HTTP/1.1 201 Created\r\nX-Test: 1\r\nContent-Length: 3\r\nConnection: close\r\n\r\n"},
        {"GET /query?a=1 HTTP/1.1\r\n\r\n", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\nConnection: close\r\n\r\nwith query"},
        {"GET /query?b=2 HTTP/1.1\r\n\r\n", "HTTP/1.1 200 OK\r\nContent-Length: 7\r\nConnection: close\r\n\r\nwithout"},
        {"GET /unframed HTTP/1.1\r\n\r\n", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nxyz"},
        {"GET /missing HTTP/1.1\r\n\r\n",
         "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found"},
    };
    // One connection per case: the server closes after each reply, and that close is what ends the
    // read in Exchange.
    for (const Case& c : cases)
        EXPECT_EQ(Exchange(server.Port(), c.request), c.expected) << c.request;
}

TEST(LoopbackHttpServer, CapturesRequestLineHeadersAndBody)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.IsListening());
    // The body arrives after a 100 Continue, as clients send large bodies.
    const std::string reply = Exchange(server.Port(),
                                       "PUT /up?x=1 HTTP/1.1\r\nX-One: a \r\nx-one: b\r\nContent-Length: 5\r\n"
                                       "Expect: 100-continue\r\n\r\nhelloEXTRA");
    // rfind with position 0 can match only at the start, which makes this a prefix test. No answer
    // was set for /up, so the 404 follows the interim reply, and the request must be recorded all
    // the same.
    EXPECT_EQ(reply.rfind("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 404 Not Found\r\n", 0), 0u) << reply;

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "PUT");
    EXPECT_EQ(requests[0].target, "/up?x=1");
    EXPECT_EQ(requests[0].version, "HTTP/1.1");
    // The lookup ignores case, returns the first of the two X-One values and drops the blanks
    // around it: ": a " reads as "a".
    EXPECT_EQ(requests[0].Header("X-ONE"), "a");
    EXPECT_EQ(requests[0].HeaderCount("X-One"), 2u);
    // Content-Length 5 cuts the ten bytes sent, "helloEXTRA", after "hello".
    EXPECT_EQ(requests[0].body, "hello");
}

TEST(LoopbackHttpServer, StalledBodyHoldsUntilReleasedAndStopEndsIt)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.IsListening());
    HttpResponse slow = WithBody("0123456789");
    slow.stallAfterBytes = 4;
    server.SetResponse("/slow", slow);
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 10\r\nConnection: close\r\n\r\n";

    // The client reads exactly what comes before the stall, then the rest
    // once the server lets it go.
    std::string whole;
    // Exchange blocks until the server closes, which a stalled reply does not do, so it needs a
    // thread of its own. The thread writes to whole by reference; read it only after the join.
    std::thread client([&] { whole = Exchange(server.Port(), "GET /slow HTTP/1.1\r\n\r\n"); });
    // Holds the release back until the server has recorded the request.
    while (server.RequestCount() == 0)
        std::this_thread::yield();
    server.ReleaseStalled();
    client.join();
    EXPECT_EQ(whole, head + "0123456789");

    // A server stopped while a body is stalled returns (the destructor would hang otherwise).
    auto stopped = std::make_unique<LoopbackHttpServer>();
    stopped->SetResponse("/slow", slow);
    // Asking for the head plus four bytes lets the client return at the stall; waiting for the
    // close here would block for good, since nothing releases this server.
    const std::string partial = Exchange(stopped->Port(), "GET /slow HTTP/1.1\r\n\r\n", head.size() + 4);
    EXPECT_EQ(partial, head + "0123");
    stopped.reset();
}
} // namespace
} // namespace Nuvra::Testing
