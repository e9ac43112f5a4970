// The web request core: the body handlers, the transfer's callbacks driven
// directly, and whole transfers against the loopback server.
#include "Runtime/Network/WebRequest/WebRequestTransfer.h"
#include "Runtime/Network/WebRequest/WebRequestHandlers.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Tests/Support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Nuvra
{
namespace
{
using Testing::HttpResponse;
using Testing::LoopbackHttpServer;

// A handler held the way owners hold them: created with its label, released
// at the end.
template <class T> struct Held
{
    // Each test that runs a transfer declares its Held handlers before it, so locals, destroyed in
    // reverse order, take the transfer down while this pointer still has its reference.
    T* handler;
    // Arguments go straight to the handler's constructor, so Held<DownloadHandlerBuffer>
    // buffer(uint64_t{1} << 20) makes a buffer with that cap, and no arguments make a default one.
    template <class... A> explicit Held(A&&... arguments)
        : handler(NUVRA_NEW(T, kMemWebRequest)(std::forward<A>(arguments)...))
    {
    }
    // An ASSERT_ that fails returns from the test early; releasing in the destructor gives the
    // reference back on that path too.
    ~Held() { handler->Release(); }
    T* operator->() const { return handler; }
};

// The strings come by value and are moved on, so a temporary body of several MiB is not copied
// here. Fields not set here, such as chunked and stallAfterBytes, keep their defaults until a test
// changes them on the result.
HttpResponse Answer(int status, std::string reason, std::string body, Testing::HttpHeaderList headers = {})
{
    HttpResponse response;
    response.status = status;
    response.reason = std::move(reason);
    response.body = std::move(body);
    response.headers = std::move(headers);
    return response;
}

// Copies by length, not up to a zero byte. It takes no lock, so call it once the transfer is done
// or when the test's own thread delivers the blocks; otherwise the queue thread may be appending.
std::string Body(const DownloadHandler& handler)
{
    return std::string(reinterpret_cast<const char*>(handler.GetData()), handler.GetDataLength());
}

TEST(DownloadHandlerBuffer, ProgressFollowsTheReservedLengthUntilCompleted)
{
    const std::vector<char> block(500, 'x');

    Held<DownloadHandlerBuffer> announced;
    announced->ReceiveContentLength(1000);
    EXPECT_EQ(announced->ReceiveData(block.data(), 500), 500u);
    EXPECT_FLOAT_EQ(announced->GetProgress(), 0.5f);
    EXPECT_EQ(announced->GetExpectedLength(), 1000u);

    Held<DownloadHandlerBuffer> unknown;
    // With nothing announced and nothing received the answer is also 0.5, so that value alone does
    // not mean half the body is here.
    EXPECT_FLOAT_EQ(unknown->GetProgress(), 0.5f);
    // Without a length the first block fills what it grew to; only the
    // completion fixes the answer at 1.
    unknown->ReceiveData(block.data(), 300);
    EXPECT_FLOAT_EQ(unknown->GetProgress(), 1.0f);
    unknown->ReceiveData(block.data(), 100);
    // The second block makes the storage grow beyond the 400 bytes held, so the ratio falls back
    // below 1. Without an announced length, progress can go down.
    EXPECT_LT(unknown->GetProgress(), 1.0f);
    unknown->CompleteContent();
    EXPECT_FLOAT_EQ(unknown->GetProgress(), 1.0f);
    EXPECT_TRUE(unknown->IsDone());
}

TEST(DownloadHandlerBuffer, BodyOfAnnouncedLengthIsCopiedOnceAndNeverShrinks)
{
    Held<DownloadHandlerBuffer> buffer;
    buffer->ReceiveContentLength(4096);
    // Taken before the first block and compared after the last: 16 blocks of 256 bytes fill
    // exactly the announced 4096, so the storage must not have moved in between.
    const uint8_t* storage = buffer->GetData();
    std::string sent;
    for (int i = 0; i < 16; ++i)
    {
        // Each block has its own letter, 'a' to 'p', so a block that is lost, swapped or written
        // over shows up in the comparison.
        const std::string block(256, static_cast<char>('a' + i));
        buffer->ReceiveData(block.data(), block.size());
        sent += block;
    }
    EXPECT_EQ(buffer->GetData(), storage);
    EXPECT_EQ(Body(*buffer.handler), sent);
    // A smaller announcement later (each block repeats it) keeps the bytes.
    buffer->ReceiveContentLength(10);
    EXPECT_EQ(buffer->GetExpectedLength(), 4096u);
    EXPECT_EQ(Body(*buffer.handler), sent);
    // More than announced still arrives whole.
    buffer->ReceiveData("tail", 4);
    EXPECT_EQ(Body(*buffer.handler), sent + "tail");
}

// Regression: an announced length was reserved in full before any byte
// came (4 GiB of address space for a 4-byte body).
TEST(DownloadHandlerBuffer, AnAnnouncedLengthIsReservedOnlyAsBytesArrive)
{
    Held<DownloadHandlerBuffer> lying;
    // The largest 32-bit length is announced but 4 bytes come. The reservation has to stay within
    // 65536 bytes while the expected length still reports what was announced.
    lying->ReceiveContentLength(4294967295u);
    EXPECT_EQ(lying->ReceiveData("four", 4), 4u);
    EXPECT_LE(lying->GetReservedBytes(), 64u * 1024);
    EXPECT_EQ(lying->GetExpectedLength(), 4294967295u);

    // A true length ends in a buffer of exactly that size.
    constexpr size_t kLength = 1000 * 1000;
    Held<DownloadHandlerBuffer> honest;
    honest->ReceiveContentLength(kLength);
    const std::string block(1000, 'h');
    for (size_t i = 0; i < kLength / block.size(); ++i)
        ASSERT_EQ(honest->ReceiveData(block.data(), block.size()), block.size());
    EXPECT_EQ(honest->GetDataLength(), kLength);
    // 1000000 is no power-of-two multiple of 64 KiB: plain doubling would pass it at 1048576.
    // Equality here therefore needs growth that stops at the announced length.
    EXPECT_EQ(honest->GetReservedBytes(), kLength);
    EXPECT_FLOAT_EQ(honest->GetProgress(), 1.0f);
}

TEST(UploadHandlerRaw, ReadsItsCopyInPiecesThenSaysEndOrNoBody)
{
    std::string source = "0123456789";
    Held<UploadHandlerRaw> raw(source.data(), source.size());
    source.assign("xxxxxxxxxx"); // the handler holds its own copy

    char piece[8] = {};
    // Takes an item size and a count as fread does, but returns bytes rather than items: 2 * 3
    // gives 6.
    EXPECT_EQ(raw->Read(piece, 2, 3), 6u);
    EXPECT_EQ(std::string(piece, 6), "012345");
    EXPECT_EQ(raw->GetRemainingBytes(), 4u);
    EXPECT_FLOAT_EQ(raw->GetProgress(), 0.6f);
    EXPECT_EQ(raw->Read(piece, 1, 8), 4u);
    EXPECT_EQ(std::string(piece, 4), "6789");
    // Zero means that a body existed and is used up. A handler that never had one answers kNoBody
    // instead, as the loop below checks, and callers must keep the two apart.
    EXPECT_EQ(raw->Read(piece, 1, 8), 0u);
    raw->Rewind();
    EXPECT_EQ(raw->Read(piece, 1, 1), 1u);
    EXPECT_EQ(piece[0], '0');

    // Either a null pointer or a zero length is enough to mean no body; in the first pair the
    // claimed 5 bytes must not show up as remaining.
    for (const auto& [data, length] : std::vector<std::pair<const char*, size_t>>{{nullptr, 5}, {"abc", 0}})
    {
        Held<UploadHandlerRaw> empty(data, length);
        EXPECT_EQ(empty->Read(piece, 1, 8), UploadHandler::kNoBody);
        EXPECT_EQ(empty->GetRemainingBytes(), 0u);
        // Nothing to send counts as fully sent, so progress is 1 and not the result of dividing
        // zero by zero.
        EXPECT_FLOAT_EQ(empty->GetProgress(), 1.0f);
    }
}

TEST(WebRequestTransferCallbacks, BodyOfAFollowedRedirectIsDropped)
{
    struct Case
    {
        int64_t status;
        bool delivered;
    };
    // 304 and 306 lie among the 3xx codes yet deliver their bodies, so the rule has to pick out
    // the redirects that are followed and cannot test for the whole range.
    for (const Case& c : {Case{200, true}, Case{301, false}, Case{302, false}, Case{307, false}, Case{304, true},
                          Case{306, true}, Case{404, true}})
    {
        SCOPED_TRACE(c.status);
        Held<DownloadHandlerBuffer> buffer;
        WebResponseSink sink;
        WebRequestTransfer transfer;
        transfer.Attach(nullptr, buffer.handler, &sink, WebRequestTransfer::kAnnounceCompletion);
        // Has to come before the data: it records the status in the sink, and the status decides
        // whether the next block reaches the handler.
        transfer.OnResponse(c.status, 0, "Status: HTTP/1.1 x\n");
        transfer.OnReceiveData("body", 4, 0);
        EXPECT_EQ(Body(*buffer.handler), c.delivered ? "body" : "");
    }

    // Without a sink the status is unknown and the block is kept.
    Held<DownloadHandlerBuffer> buffer;
    WebRequestTransfer transfer;
    transfer.Attach(nullptr, buffer.handler, nullptr, WebRequestTransfer::kAnnounceCompletion);
    // The same 302 is dropped in the loop above. It is kept here because the decision reads the
    // status from the sink, not from this argument.
    transfer.OnResponse(302, 0, nullptr);
    transfer.OnReceiveData("body", 4, 0);
    EXPECT_EQ(Body(*buffer.handler), "body");
}

TEST(WebRequestTransferCallbacks, FinishCompletesOnceAndDetachesTheHandler)
{
    // The flag decides only whether finishing also completes the handler. With mode 0 the handler
    // is detached just the same but IsDone() stays false.
    for (const int64_t mode : {WebRequestTransfer::kAnnounceCompletion, int64_t{0}})
    {
        SCOPED_TRACE(mode);
        Held<DownloadHandlerBuffer> buffer;
        WebResponseSink sink;
        WebRequestTransfer transfer;
        transfer.Attach(nullptr, buffer.handler, &sink, mode);
        transfer.OnResponse(200, 1000, "Status: HTTP/1.1 200 OK\nContent-Type: text/plain\n");
        EXPECT_EQ(buffer->GetExpectedLength(), 1000u);
        // Only 3 of the announced 1000 bytes arrive. Finishing still completes the handler when
        // the mode asks for it; it does not wait for the full length.
        transfer.OnReceiveData("abc", 3, 1000);
        transfer.OnFinishLoading();
        EXPECT_EQ(buffer->IsDone(), mode == WebRequestTransfer::kAnnounceCompletion);
        // A late block cannot reach the detached handler.
        transfer.OnReceiveData("late", 4, 1000);
        EXPECT_EQ(Body(*buffer.handler), "abc");
        EXPECT_EQ(sink.status.GetStatusCode(), 200);
        // Sent as Content-Type and found in lower case: header lookup ignores case.
        EXPECT_EQ(sink.headers.find("content-type")->second, "text/plain");
    }
}

// GoogleTest builds a new fixture for each test, so every test has its own server and its request
// counts start at zero.
class WebRequestTransferTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no transfer is started
    // against a server that is not there.
    void SetUp() override { ASSERT_TRUE(server.IsListening()); }
    LoopbackHttpServer server;
};

// A buffer whose memory gives out after a budget, as a full heap refuses
// the next growth; it remembers being told of the failure.
class BudgetBuffer final : public DownloadHandlerBuffer
{
public:
    explicit BudgetBuffer(size_t budget) : m_Budget(budget) {}
    // Takes a block whole or not at all. Returning less than the length is how a handler refuses
    // data, and comparing before subtracting keeps the unsigned budget from wrapping.
    size_t ReceiveData(const void* bytes, size_t length) override
    {
        if (length > m_Budget)
            return 0;
        m_Budget -= length;
        return DownloadHandlerBuffer::ReceiveData(bytes, length);
    }
    void OnAbort() override { m_Aborted = true; }
    bool m_Aborted = false;

private:
    size_t m_Budget;
};

// Regression: a block the handler could not take was dropped and the
// transfer still finished as a success.
TEST_F(WebRequestTransferTest, ABlockTheHandlerCannotTakeFailsTheTransfer)
{
    // 4 MiB against a budget of 64 KiB, so the refusal comes in the middle of the body however the
    // network cuts it into blocks.
    server.SetResponse("/big", Answer(200, "OK", std::string(4 << 20, 'b')));
    Held<BudgetBuffer> buffer(size_t{64} << 10);
    WebResponseSink sink;
    WebRequestTransfer transfer;
    transfer.Start(server.Url("/big").c_str(), WebRequestTransfer::kAnnounceCompletion, kWebMethodGet, "", nullptr,
                   nullptr, buffer.handler, &sink, false);
    transfer.WaitUntilDone();
    EXPECT_TRUE(transfer.HasFailed());
    EXPECT_EQ(transfer.GetErrorText(), "The download handler could not take the received data (out of memory).");
    // The server answered 200, but the refusal replaces it in the sink, so an owner that looks
    // only at the status also learns of the failure.
    EXPECT_EQ(sink.status.GetStatusCode(), kWebRequestDownloadRefused);
    EXPECT_TRUE(buffer->m_Aborted) << "told before it completes";
    EXPECT_LE(buffer->GetDataLength(), size_t{64} << 10);
    transfer.FinishAndCancel();
}

// Regression: a body held in memory had no size cap, so one that never
// ends streamed until cancelled. Past the buffer's largest length the
// transfer fails with that reason, holding no more than the cap.
TEST_F(WebRequestTransferTest, ABodyPastTheLargestHeldLengthFailsWithItsReason)
{
    HttpResponse endless = Answer(200, "OK", std::string(4 << 20, 'e'));
    // A chunked body carries no Content-Length, so the cap cannot be checked up front and must be
    // enforced as the bytes arrive.
    endless.chunked = true;
    server.SetResponse("/endless", endless);
    // The cap is 1 << 20 = 1048576 bytes, the number quoted in the error text below; the body is
    // four times as long.
    Held<DownloadHandlerBuffer> buffer(uint64_t{1} << 20);
    WebResponseSink sink;
    WebRequestTransfer transfer;
    transfer.Start(server.Url("/endless").c_str(), WebRequestTransfer::kAnnounceCompletion, kWebMethodGet, "",
                   nullptr, nullptr, buffer.handler, &sink, false);
    transfer.WaitUntilDone();
    EXPECT_TRUE(transfer.HasFailed());
    EXPECT_EQ(transfer.GetErrorText(),
              "The download is longer than the 1048576 bytes a download held in memory may take.");
    // The same code as for a handler that runs out of memory; only the error text tells the two
    // apart.
    EXPECT_EQ(sink.status.GetStatusCode(), kWebRequestDownloadRefused);
    EXPECT_LE(buffer->GetDataLength(), uint64_t{1} << 20);
    transfer.FinishAndCancel();
}

TEST_F(WebRequestTransferTest, MethodIndexPicksTheMethodSent)
{
    struct Case
    {
        int index;
        const char* sent;
    };
    // "PATCH" is passed in every case but used only for kWebMethodCustom. Indices outside the
    // known methods, above or below, are still sent, with the literal method "unknown".
    for (const Case& c : {Case{kWebMethodGet, "GET"}, Case{kWebMethodPut, "PUT"}, Case{kWebMethodCustom, "PATCH"},
                          Case{7, "unknown"}, Case{-1, "unknown"}})
    {
        SCOPED_TRACE(c.index);
        // Adding 10 keeps the minus sign out of the path: -1 becomes /method9 and 7 becomes
        // /method17.
        const std::string target = "/method" + std::to_string(c.index + 10);
        server.SetResponse(target, Answer(200, "OK", "ok"));
        WebResponseSink sink;
        WebRequestTransfer transfer;
        // The last argument makes Start block until the transfer ends, so the checks need no wait
        // and the server sees the requests in the order of the cases.
        transfer.Start(server.Url(target).c_str(), WebRequestTransfer::kAnnounceCompletion, c.index, "PATCH",
                       nullptr, nullptr, nullptr, &sink, true);
        EXPECT_TRUE(transfer.IsDone());
        EXPECT_EQ(sink.status.GetStatusCode(), 200);
    }
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[1].method, "PUT");
    EXPECT_EQ(requests[2].method, "PATCH");
    EXPECT_EQ(requests[3].method, "unknown");
    EXPECT_EQ(requests[4].method, "unknown");
}

TEST_F(WebRequestTransferTest, PostsTheUploadBodyAndReceivesTheAnswer)
{
    const std::string answer(100000, 'r');
    server.SetResponse("/post", Answer(200, "OK", answer, {{"X-Answer", "yes"}}));
    const std::string payload = "name=value&other=" + std::string(5000, 'p');
    Held<UploadHandlerRaw> upload(payload.data(), payload.size());
    Held<DownloadHandlerBuffer> download;
    HeaderMap headers;
    headers.emplace("X-Request", "one");
    WebResponseSink sink;
    WebRequestTransfer transfer;
    transfer.Start(server.Url("/post").c_str(), WebRequestTransfer::kAnnounceCompletion, kWebMethodPost, "",
                   &headers, upload.handler, download.handler, &sink, false);
    // Start was told not to block, so the results may be read only after this returns.
    transfer.WaitUntilDone();
    EXPECT_TRUE(transfer.IsDone());
    EXPECT_FALSE(transfer.HasFailed());
    EXPECT_EQ(transfer.GetErrorText(), "");

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, payload);
    // The test sets no such header: the length comes from the upload handler, 17 + 5000 = 5017
    // bytes.
    EXPECT_EQ(requests[0].Header("Content-Length"), std::to_string(payload.size()));
    EXPECT_EQ(requests[0].Header("X-Request"), "one");

    EXPECT_TRUE(download->IsDone());
    EXPECT_EQ(Body(*download.handler), answer);
    EXPECT_EQ(download->GetExpectedLength(), answer.size());
    // The status line is kept among the headers under the name "Status", the same form the
    // callback tests feed to OnResponse.
    EXPECT_EQ(sink.headers.find("Status")->second, "HTTP/1.1 200 OK");
    EXPECT_EQ(sink.headers.find("x-answer")->second, "yes");
}

TEST_F(WebRequestTransferTest, FinalRedirectAndErrorStatus)
{
    // A blocking send ends at the redirect: its body is not the answer.
    server.SetResponse("/moved", Answer(302, "Found", "redirect page", {{"Location", "/elsewhere"}}));
    // An error status fails the transfer but its body still arrives.
    server.SetResponse("/missing", Answer(404, "Not Found", "no such page"));

    Held<DownloadHandlerBuffer> moved;
    WebResponseSink movedSink;
    WebRequestTransfer redirect;
    redirect.Start(server.Url("/moved").c_str(), WebRequestTransfer::kAnnounceCompletion, kWebMethodGet, "",
                   nullptr, nullptr, moved.handler, &movedSink, true);
    EXPECT_EQ(movedSink.status.GetStatusCode(), 302);
    EXPECT_EQ(Body(*moved.handler), "");
    EXPECT_TRUE(redirect.IsDone());
    // Its (empty) body is complete, so an owner waiting on the handler ends.
    EXPECT_TRUE(moved->IsDone());
    EXPECT_FALSE(redirect.HasFailed());
    // The server sent the relative "/elsewhere"; the sink holds it resolved against the request's
    // address, so an owner can use it as it is.
    EXPECT_EQ(movedSink.headers.find("location")->second, server.Url("/elsewhere").c_str());

    Held<DownloadHandlerBuffer> missing;
    WebResponseSink missingSink;
    WebRequestTransfer error;
    error.Start(server.Url("/missing").c_str(), WebRequestTransfer::kAnnounceCompletion, kWebMethodGet, "",
                nullptr, nullptr, missing.handler, &missingSink, true);
    EXPECT_EQ(missingSink.status.GetStatusCode(), 404);
    EXPECT_TRUE(error.HasFailed());
    // For an error status the text is the reason phrase the server sent, not a message of the
    // transfer's own.
    EXPECT_EQ(error.GetErrorText(), "Not Found");
    EXPECT_EQ(Body(*missing.handler), "no such page");
}

TEST_F(WebRequestTransferTest, UploadWithoutABodyFinishesFailedWithoutSending)
{
    server.SetResponse("/post", Answer(200, "OK", "never"));
    Held<UploadHandlerRaw> upload(nullptr, 0);
    Held<DownloadHandlerBuffer> download;
    WebResponseSink sink;
    WebRequestTransfer transfer;
    transfer.Start(server.Url("/post").c_str(), WebRequestTransfer::kAnnounceCompletion, kWebMethodPost, "",
                   nullptr, upload.handler, download.handler, &sink, false);
    // Done at once: a waiting owner is not left hanging.
    ASSERT_TRUE(transfer.IsDone());
    transfer.WaitUntilDone();
    EXPECT_TRUE(transfer.HasFailed());
    // Only the presence of a text is checked; its wording may change without breaking this test.
    EXPECT_NE(transfer.GetErrorText(), "");
    EXPECT_EQ(sink.status.GetStatusCode(), kWebRequestUploadUnavailable);
    EXPECT_TRUE(download->IsDone());
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(WebRequestTransferTest, AbortStopsTheBodyAndLaterStarts)
{
    HttpResponse slow = Answer(200, "OK", std::string(2000, 's'));
    slow.stallAfterBytes = 100;
    server.SetResponse("/slow", slow);
    Held<DownloadHandlerBuffer> download;
    WebResponseSink sink;
    WebRequestTransfer transfer;
    transfer.Start(server.Url("/slow").c_str(), WebRequestTransfer::kAnnounceCompletion, kWebMethodGet, "",
                   nullptr, nullptr, download.handler, &sink, false);
    // The queue thread appends under the transfer's lock: read under it too.
    auto received = [&] {
        // The lock lives until the lambda returns, after the length has been read, and is free
        // again while the loop sleeps so that the queue thread can append.
        auto lock = transfer.Lock();
        return download->GetDataLength();
    };
    // Waits at most 2000 * 5 ms, about ten seconds, so a lost body ends in the assertion below
    // instead of a hang.
    for (int i = 0; i < 2000 && received() < 100; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(received(), 100u);

    transfer.Abort();
    EXPECT_TRUE(transfer.IsDone());
    EXPECT_TRUE(transfer.IsAborted());
    // Let go only after the abort, so the server's remaining 1900 bytes come too late and the
    // length must stay at 100.
    server.ReleaseStalled();
    // An aborted transfer stays aborted: this blocking start returns without sending, which the
    // request count of 1 confirms.
    transfer.Start(server.Url("/slow").c_str(), WebRequestTransfer::kAnnounceCompletion, kWebMethodGet, "",
                   nullptr, nullptr, download.handler, &sink, true);
    EXPECT_EQ(download->GetDataLength(), 100u);
    EXPECT_EQ(server.RequestCount(), 1u);
    transfer.FinishAndCancel();
}
} // namespace
} // namespace Nuvra
