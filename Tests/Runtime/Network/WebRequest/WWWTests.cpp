// WWW downloads against the loopback server: what is sent, what is read
// back while and after the transfer runs, asset-bundle detection on the
// first block, disposal, and coroutines waiting for a download.
#include "Runtime/Network/WebRequest/WWW.h"

#include "Runtime/Assets/AssetBundleDownloadJob.h"
#include "Runtime/Files/Archive/ArchiveStorageWriter.h"
#include "Runtime/Files/Compression/CompressionType.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Network/Linux/LinuxWWW.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Tests/Support/LoopbackHttpServer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace Nuvra
{
namespace
{
using Testing::HttpRequest;
using Testing::HttpResponse;
using Testing::LoopbackHttpServer;

constexpr auto kPatience = std::chrono::seconds(20);

template <class Condition> bool WaitFor(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

HttpResponse Answer(std::string body, Testing::HttpHeaderList headers = {})
{
    HttpResponse response;
    response.body = std::move(body);
    response.headers = std::move(headers);
    return response;
}

std::string Bytes(const WWW& www)
{
    return std::string(reinterpret_cast<const char*>(www.GetData()), www.GetDataLength());
}

// An owner's reference to a download, let go at the end of the test.
struct Download
{
    WWW* www;
    explicit Download(const std::string& url, const WWWHeaders& headers = {}, const std::string* post = nullptr,
                      int64_t postLength = -1)
        : www(CreateWWW(url.c_str(), post != nullptr ? post->data() : nullptr, postLength, headers, false, Hash128(),
                        0))
    {
    }
    ~Download() { DisposeWWW(www, false); }
    WWW* operator->() const { return www; }
    LinuxWWW& Platform() const { return *static_cast<LinuxWWW*>(www); }
};

class WWWTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(server.IsListening()); }
    // Failed bundle jobs stay listed until the engine's clean-up.
    void TearDown() override { CleanupAssetBundleDownloadJobs(); }

    // A response held back until release is set; arrived tells that the
    // request has been read.
    void HoldResponse(const std::string& target, std::promise<void>& release, std::atomic<bool>& arrived,
                      HttpResponse answer)
    {
        std::shared_future<void> released = release.get_future().share();
        server.SetHandler(target, [released, answer, &arrived](const HttpRequest&) {
            arrived.store(true);
            released.wait();
            return answer;
        });
    }

    LoopbackHttpServer server;
};

TEST(WWWHeaders, OnlyWebSchemesInLowerCaseCarryTheEngineVersion)
{
    struct Case
    {
        const char* url;
        bool versioned;
    };
    // An https or file request never shows its headers to the loopback
    // server, so the decision is read here; the test below sees what an
    // http request really sends.
    for (const Case& c : {Case{"http://a/", true}, Case{"https://a/", true}, Case{"file:///tmp/x", false},
                          Case{"HTTP://a/", false}, Case{"htt", false}})
    {
        SCOPED_TRACE(c.url);
        const WWWHeaders sent = WWWRequestHeaders(c.url, {{"Accept", "x"}});
        EXPECT_EQ(sent.count(kWWWVersionHeader), c.versioned ? 1u : 0u);
        EXPECT_EQ(sent.at("Accept"), "x");
    }
    // The script's own header of exactly that name is replaced; one that
    // differs in case stays beside it.
    const WWWHeaders replaced = WWWRequestHeaders("http://a/", {{"X-Nuvra-Version", "mine"}, {"x-nuvra-version", "low"}});
    EXPECT_EQ(replaced.at(kWWWVersionHeader), kEngineVersionText);
    EXPECT_EQ(replaced.at("x-nuvra-version"), "low");

    // A header array of three strings makes one header.
    const EngineString strings[] = {"X-One", "1", "X-Odd"};
    const WWWHeaders fromArray = MakeWWWHeaders(strings, 3);
    ASSERT_EQ(fromArray.size(), 1u);
    EXPECT_EQ(fromArray.at("X-One"), "1");
}

TEST_F(WWWTest, GetWithHeadersAndAnswerReadBack)
{
    server.SetResponse("/get", Answer("hello there", {{"X-Dup", "first"}, {"x-dup", "second"}}));
    server.SetResponse("/upper", Answer("upper"));
    // Names differing only in case: the one first in byte order is sent.
    Download www(server.Url("/get"), {{"X-Custom", "A"}, {"x-custom", "b"}});
    Download upper("HTTP" + server.Url("/upper").substr(4));
    www->WaitUntilDone();
    upper->WaitUntilDone();

    ASSERT_TRUE(www->IsDone());
    EXPECT_EQ(Bytes(*www.www), "hello there");
    EXPECT_TRUE(www->HasCompleteData());
    EXPECT_FLOAT_EQ(www->GetProgress(), 1.0f);
    EXPECT_EQ(www->GetSecondsRemaining(), 0.0);
    EXPECT_EQ(www->GetError(), "");
    EXPECT_EQ(www.Platform().GetStatusCode(), 200);
    EXPECT_EQ(www.Platform().GetExpectedLength(), 11u);
    EXPECT_EQ(www->GetDownloadJob(), nullptr);
    // Response names differing only in case: one entry, the later value.
    const std::string headers(www->GetResponseHeaders());
    EXPECT_NE(headers.find("Status: HTTP/1.1 200 OK\r\n"), std::string::npos) << headers;
    EXPECT_NE(headers.find("X-Dup: second\r\n"), std::string::npos) << headers;
    EXPECT_EQ(headers.find("first"), std::string::npos) << headers;

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    const HttpRequest& get = requests[0].target == "/get" ? requests[0] : requests[1];
    const HttpRequest& upperCase = requests[0].target == "/get" ? requests[1] : requests[0];
    EXPECT_EQ(get.method, "GET");
    EXPECT_EQ(get.HeaderCount("X-Custom"), 1u);
    EXPECT_EQ(get.Header("X-Custom"), "A");
    EXPECT_EQ(get.Header(kWWWVersionHeader), kEngineVersionText);
    EXPECT_EQ(upperCase.HeaderCount(kWWWVersionHeader), 0u);
    EXPECT_EQ(Bytes(*upper.www), "upper");
}

TEST_F(WWWTest, PostDataIsSentAndAnEmptyBodyIsAGet)
{
    server.SetResponse("/post", Answer("posted"));
    const std::string body = "a=1&b=" + std::string(20000, 'b');
    const std::string empty = "x";
    Download post(server.Url("/post"), {}, &body, static_cast<int64_t>(body.size()));
    Download zero(server.Url("/post"), {}, &empty, 0);
    post->WaitUntilDone();
    zero->WaitUntilDone();

    EXPECT_TRUE(post.Platform().HasUploadHandler());
    EXPECT_FALSE(zero.Platform().HasUploadHandler());
    // Response data arrived: the upload counts as complete.
    EXPECT_FLOAT_EQ(post->GetUploadProgress(), 1.0f);
    EXPECT_FLOAT_EQ(zero->GetUploadProgress(), 1.0f);
    EXPECT_EQ(Bytes(*post.www), "posted");

    std::vector<std::string> methods;
    for (const HttpRequest& request : server.Requests())
    {
        methods.push_back(request.method);
        if (request.method == "POST")
            EXPECT_EQ(request.body, body);
        else
            EXPECT_EQ(request.HeaderCount("Content-Length"), 0u);
    }
    std::sort(methods.begin(), methods.end());
    EXPECT_EQ(methods, (std::vector<std::string>{"GET", "POST"}));
}

TEST_F(WWWTest, BeforeAnyResponseAndCancelledThere)
{
    std::promise<void> release;
    std::atomic<bool> arrived{false};
    HoldResponse("/held", release, arrived, Answer("late"));
    {
        Download www(server.Url("/held"));
        EXPECT_TRUE(WaitFor([&] { return arrived.load(); }));
        EXPECT_FLOAT_EQ(www->GetProgress(), 0.5f);
        EXPECT_EQ(www->GetSecondsRemaining(), 0.0);
        EXPECT_FLOAT_EQ(www->GetUploadProgress(), 0.0f);
        EXPECT_FALSE(www->IsDone());

        www->Cancel();
        // Done at once, with what had been recorded: nothing.
        EXPECT_TRUE(www->IsTransferDone());
        EXPECT_TRUE(www->IsDone());
        EXPECT_EQ(www->GetError(), "");
        EXPECT_EQ(www->GetDataLength(), 0u);
        EXPECT_EQ(www.Platform().GetStatusCode(), 0);
    }
    release.set_value();
}

TEST_F(WWWTest, ConnectionFailureAndErrorStatusReadAsErrors)
{
    server.SetResponse("/missing", [] {
        HttpResponse response = Answer("no such page");
        response.status = 404;
        response.reason = "Not Found";
        return response;
    }());
    Download missing(server.Url("/missing"));
    // A port nothing listens on (the server's own, once it is gone).
    std::string refusedUrl;
    {
        LoopbackHttpServer gone;
        refusedUrl = gone.Url("/x");
    }
    Download refused(refusedUrl);
    missing->WaitUntilDone();
    refused->WaitUntilDone();

    EXPECT_TRUE(missing->IsDone());
    EXPECT_EQ(missing->GetError(), "Not Found");
    EXPECT_EQ(Bytes(*missing.www), "no such page");
    EXPECT_TRUE(refused->IsDone());
    EXPECT_NE(refused->GetError(), "");
    EXPECT_LT(refused.Platform().GetStatusCode(), 0);
}

TEST_F(WWWTest, PostDataThatCannotBeHeldEndsTheDownloadDoneAndFailed)
{
    // No copy of this much can be made: the upload handler has no body.
    const std::string body = "small";
    Download www(server.Url("/post"), {}, &body, int64_t{1} << 62);
    ASSERT_TRUE(WaitFor([&] { return www->IsDone(); }));
    www->WaitUntilDone();
    EXPECT_NE(www->GetError(), "");
    EXPECT_EQ(www.Platform().GetStatusCode(), kWebRequestUploadUnavailable);
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(WWWTest, AFileUrlIsReadWithoutVersionHeaderOrStatusLine)
{
    const std::string path = ::testing::TempDir() + "www-file.txt";
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("file bytes", file);
    std::fclose(file);

    Download www("file://" + path);
    www->WaitUntilDone();
    EXPECT_TRUE(www->IsDone());
    EXPECT_EQ(Bytes(*www.www), "file bytes");
    EXPECT_EQ(www.Platform().GetStatusCode(), 200);
    EXPECT_EQ(www->GetResponseHeaders(), "");
    std::remove(path.c_str());
}

TEST_F(WWWTest, OnlyAnArchiveSignatureInTheFirstBlockMakesADownloadJob)
{
    // A signature followed by bytes no archive reader accepts.
    const std::string archive = std::string("NuvraFS\0", 8) + std::string(200, '\x7f');
    struct Case
    {
        const char* name;
        std::string body;
        size_t firstBlock;
        bool job;
    };
    const Case cases[] = {
        {"archive", archive, static_cast<size_t>(-1), true},
        {"short-first-block", archive, 3, false},
        {"not-an-archive", "plain text, then " + archive, static_cast<size_t>(-1), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string target = std::string("/") + c.name;
        HttpResponse response = Answer(c.body);
        response.stallAfterBytes = c.firstBlock;
        server.SetResponse(target, response);
        Download www(server.Url(target));
        if (c.firstBlock != static_cast<size_t>(-1))
        {
            ASSERT_TRUE(WaitFor([&] { return www->GetDataLength() == c.firstBlock; }));
            server.ReleaseStalled();
        }
        www->WaitUntilDone();
        ASSERT_TRUE(WaitFor([&] { return www->IsDone(); }));
        EXPECT_EQ(Bytes(*www.www), c.body);
        AssetBundleDownloadJob* job = www->GetDownloadJob();
        ASSERT_EQ(job != nullptr, c.job);
        if (job == nullptr)
        {
            EXPECT_EQ(www->GetError(), "");
            continue;
        }
        // The job got every byte; its failure is the download's error.
        EXPECT_EQ(job->GetBytesReceived(), c.body.size());
        ASSERT_TRUE(job->IsFailed());
        EXPECT_EQ(www->GetError(), job->GetErrorText() + " URL: " + server.Url(target).c_str());
    }
}

// A bundle of one node whose header claims `totalSize` bytes (the table
// comes first, so the header is read with the first block).
std::string BundleClaiming(uint64_t totalSize)
{
    // Named per process: test runs side by side share the temporary folder.
    const std::string path = ::testing::TempDir() + "www-claimed-size-" + std::to_string(getpid()) + ".nuvra3d";
    const std::string payload(200 * 1024, 'p');
    ArchiveStorageWriter writer;
    EXPECT_TRUE(writer.Begin(path.c_str(), true, false));
    EXPECT_TRUE(writer.BeginBlock(kCompressionNone, 0, 128 * 1024));
    EXPECT_TRUE(writer.AddData(payload.data(), payload.size()));
    EXPECT_TRUE(writer.AddNode("CAB-claimed", kArchiveNodeSerializedFile, 0, payload.size()));
    uint32_t crc = 0;
    EXPECT_TRUE(writer.End(&crc));
    std::string bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb"))
    {
        char piece[4096];
        for (size_t got; (got = std::fread(piece, 1, sizeof piece, file)) > 0;)
            bytes.append(piece, got);
        std::fclose(file);
    }
    std::remove(path.c_str());
    // The total size follows the signature, the format version and the two
    // version texts, big-endian.
    const size_t at = std::strlen(kArchiveSignature) + 1 + 4 + std::strlen(kArchivePlayerVersion) + 1 +
                      std::strlen(kArchiveEngineVersion) + 1;
    EXPECT_GT(bytes.size(), at + 8);
    for (int i = 0; i < 8 && at + 8 <= bytes.size(); ++i)
        bytes[at + size_t(i)] = static_cast<char>(totalSize >> (56 - 8 * i));
    return bytes;
}

// Regression: without an announced length a bundle's own size field became
// the download's expected length unchecked (gigabytes for a download of a
// few hundred kilobytes). A size the transfer could not hold, or one below
// what already arrived, leaves the length unknown; a fitting one counts.
TEST_F(WWWTest, ABundlesSizeFieldIsTheExpectedLengthOnlyWhenItCouldBeHeld)
{
    const struct
    {
        const char* name;
        uint64_t claimed;
        bool kept;
        // A size below what the archive holds is refused by the archive
        // reader and never becomes known at all.
        bool readable;
    } cases[] = {
        {"three GiB", uint64_t{3} << 30, false, true},
        {"two to the 62", uint64_t{1} << 62, false, true},
        {"below what arrived", 1000, false, false},
        {"a few hundred KiB", 300 * 1024, true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A server of its own: a released stall stays released.
        LoopbackHttpServer stalling;
        ASSERT_TRUE(stalling.IsListening());
        HttpResponse response = Answer(BundleClaiming(c.claimed));
        response.chunked = true;
        response.chunkSize = 16 * 1024;
        response.stallAfterBytes = response.body.size() - 1024;
        stalling.SetResponse("/bundle", response);
        Download www(stalling.Url("/bundle"));
        ASSERT_TRUE(WaitFor([&] { return www->GetDataLength() == response.stallAfterBytes; }));
        ASSERT_NE(www->GetDownloadJob(), nullptr);
        // The bundle's header is read on the job's own thread, in its own time:
        // the last block may only arrive once the job has read the claimed size,
        // or the size is weighed before it was read.
        if (c.readable)
        {
            ASSERT_TRUE(WaitFor([&] { return www->GetExpectedContentLength() == c.claimed; }));
        }
        stalling.ReleaseStalled();
        www->WaitUntilDone();
        ASSERT_TRUE(WaitFor([&] { return www->IsDone(); }));
        EXPECT_EQ(www.Platform().GetExpectedLength(), c.kept ? c.claimed : 0u);
    }
}

TEST_F(WWWTest, DisposingWithCancelCancelsOnAJobBeforeTheLastRelease)
{
    HttpResponse stalled = Answer(std::string(1000, 's'));
    stalled.stallAfterBytes = 10;
    server.SetResponse("/stalled", stalled);
    CreateJobQueue("Nuvra Job System", "Worker Thread", 1);

    WWW* kept = CreateWWW(server.Url("/stalled").c_str(), nullptr, -1, {}, false, Hash128(), 0);
    WWW* cancelled = CreateWWW(server.Url("/stalled").c_str(), nullptr, -1, {}, false, Hash128(), 0);
    ASSERT_TRUE(WaitFor([&] { return kept->GetDataLength() == 10 && cancelled->GetDataLength() == 10; }));
    // Someone else (a waiting coroutine) still holds each.
    kept->Retain();
    cancelled->Retain();

    DisposeWWW(kept, false);
    DisposeWWW(cancelled, true);
    ASSERT_TRUE(WaitFor([&] { return cancelled->GetRefCount() == 1; }));
    EXPECT_TRUE(cancelled->IsDone());
    EXPECT_EQ(Bytes(*cancelled), std::string(10, 's'));
    EXPECT_EQ(kept->GetRefCount(), 1);
    EXPECT_FALSE(kept->IsDone());

    server.ReleaseStalled();
    kept->WaitUntilDone();
    EXPECT_EQ(Bytes(*kept), std::string(1000, 's'));
    kept->Release();
    cancelled->Release();
    DestroyJobQueue();
}

// Regression: releasing a download of a stalled server without cancelling
// blocked the releasing thread until the server closed.
TEST_F(WWWTest, ReleasingARunningDownloadNeverWaitsForTheServer)
{
    HttpResponse stalled = Answer(std::string(100, 's'));
    stalled.stallAfterBytes = 10;
    server.SetResponse("/stalled", stalled);
    WWW* www = CreateWWW(server.Url("/stalled").c_str(), nullptr, -1, {}, false, Hash128(), 0);
    ASSERT_TRUE(WaitFor([&] { return www->GetDataLength() == 10; }));
    auto released = std::async(std::launch::async, [www] { DisposeWWW(www, false); });
    const bool returned = released.wait_for(kPatience) == std::future_status::ready;
    // Lets a release that waits for the server finish, so a failure ends.
    server.ReleaseStalled();
    released.wait();
    EXPECT_TRUE(returned);
}

// Regression: a failed transfer still gave its bundle job the final feed,
// which stores a complete archive in the cache.
TEST_F(WWWTest, AFailedTransferAbandonsItsBundleJob)
{
    HttpResponse cut;
    // More announced than sent: the connection closes early.
    cut.rawHead = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n";
    cut.body = std::string("NuvraFS\0", 8) + std::string(4, '\0');
    server.SetResponse("/cut", cut);
    Download www(server.Url("/cut"));
    www->WaitUntilDone();
    ASSERT_TRUE(WaitFor([&] { return www->IsDone(); }));
    EXPECT_NE(www.Platform().GetError(), "");
    AssetBundleDownloadJob* job = www->GetDownloadJob();
    ASSERT_NE(job, nullptr);
    EXPECT_TRUE(job->IsFailed());
    EXPECT_FALSE(job->IsCached());
    EXPECT_EQ(job->GetErrorText(), "The download failed before the AssetBundle was complete.");

    // A cancelled one is abandoned too: done at once, not waiting for a
    // final feed that never comes.
    HttpResponse stalled = Answer(cut.body + std::string(100, '\0'));
    stalled.stallAfterBytes = cut.body.size();
    server.SetResponse("/stalled-bundle", stalled);
    Download running(server.Url("/stalled-bundle"));
    ASSERT_TRUE(WaitFor([&] { return running->GetDownloadJob() != nullptr; }));
    running->Cancel();
    EXPECT_TRUE(running->IsDone());
    EXPECT_EQ(running->GetDownloadJob()->GetErrorText(), "The download failed before the AssetBundle was complete.");
    server.ReleaseStalled();
}

// Many downloads at once on both queues, read from this thread while their
// blocks arrive, then cancelled, disposed with cancel (on the job system) or
// waited for: every one ends, and the ones left running arrive whole.
class WWWThreaded : public WWWTest
{
};

TEST_F(WWWThreaded, ManyDownloadsReadWhileRunningCancelledAndDisposed)
{
    HttpResponse big = Answer(std::string(256 * 1024, 'b'));
    big.chunked = true;
    big.chunkSize = 1000;
    server.SetResponse("/big", big);
    HttpResponse slow = Answer(std::string(2000, 's'));
    slow.stallAfterBytes = 10;
    server.SetResponse("/slow", slow);
    const std::string path = ::testing::TempDir() + "www-threaded.bin";
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        const std::string bytes(64 * 1024, 'f');
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    CreateJobQueue("Nuvra Job System", "Worker Thread", 2);

    constexpr int kDownloads = 36;
    std::vector<WWW*> downloads;
    for (int i = 0; i < kDownloads; ++i)
    {
        const std::string url = i % 3 == 0 ? "file://" + path : server.Url(i % 3 == 1 ? "/big" : "/slow");
        downloads.push_back(CreateWWW(url.c_str(), nullptr, -1, {}, false, Hash128(), 0));
    }
    // Everything a script may read while the bytes arrive.
    for (int round = 0; round < 20; ++round)
        for (WWW* www : downloads)
        {
            const float progress = www->GetProgress();
            EXPECT_TRUE(progress >= 0.0f && progress <= 1.0f) << progress;
            www->GetDataLength();
            www->GetUploadProgress();
            www->GetSecondsRemaining();
            www->GetResponseHeaders();
            www->GetError();
            www->IsDone();
        }
    for (int i = 0; i < kDownloads; ++i)
    {
        if (i % 4 == 0)
            downloads[i]->Cancel();
        else if (i % 4 == 1)
        {
            DisposeWWW(downloads[i], true);
            downloads[i] = nullptr;
        }
    }
    server.ReleaseStalled();
    for (int i = 0; i < kDownloads; ++i)
    {
        WWW* www = downloads[i];
        if (www == nullptr)
            continue;
        www->WaitUntilDone();
        EXPECT_TRUE(www->IsDone()) << i;
        if (i % 4 != 0)
        {
            EXPECT_EQ(www->GetDataLength(), i % 3 == 0 ? 64u * 1024 : i % 3 == 1 ? 256u * 1024 : 2000u) << i;
            EXPECT_EQ(www->GetError(), "") << i;
        }
        DisposeWWW(www, false);
    }
    FinishWWWDisposals();
    DestroyJobQueue();
    std::remove(path.c_str());
}

// Regression: a cancelling disposal whose job had not run when the job
// system went was never released; the request and its connection (with the
// bytes received so far) kept each other for ever.
TEST_F(WWWThreaded, CancellingDisposalsStillWaitingWhenTheJobSystemGoesAreReleased)
{
    HttpResponse slow = Answer(std::string(2000, 's'));
    slow.stallAfterBytes = 10;
    server.SetResponse("/slow", slow);
    const std::string path = ::testing::TempDir() + "www-disposal.bin";
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        const std::string bytes(16 * 1024, 'f');
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    // Disposed before any byte, while bytes arrive, after the stall, or
    // after the file was read; the same request disposed twice, too.
    for (int round = 0; round < 40; ++round)
    {
        CreateJobQueue("Nuvra Job System", "Worker Thread", 2);
        std::vector<WWW*> downloads;
        for (int i = 0; i < 4; ++i)
        {
            const std::string url = i % 2 == 0 ? server.Url("/slow") : "file://" + path;
            downloads.push_back(CreateWWW(url.c_str(), nullptr, -1, {}, false, Hash128(), 0));
        }
        if (round % 4 == 1)
            ASSERT_TRUE(WaitFor([&] { return downloads[0]->GetDataLength() == 10; }));
        else if (round % 4 == 2)
            std::this_thread::sleep_for(std::chrono::microseconds(round * 50));
        // The test's own reference shows whether the disposal let go of its.
        for (WWW* www : downloads)
            www->Retain();
        downloads[3]->Retain();
        for (WWW* www : downloads)
            DisposeWWW(www, true);
        DisposeWWW(downloads[3], true);
        FinishWWWDisposals();
        DestroyJobQueue();
        for (size_t i = 0; i < downloads.size(); ++i)
        {
            SCOPED_TRACE(::testing::Message() << "round " << round << ", download " << i);
            EXPECT_EQ(downloads[i]->GetRefCount(), 1);
            EXPECT_TRUE(downloads[i]->IsDone());
            downloads[i]->Release();
        }
    }
    server.ReleaseStalled();
    std::remove(path.c_str());
}

// The time manager's clock, stepped by the test.
class FrameClock : public TimeManagerInterface
{
public:
    double GetFixedTime() const override { return m_Time; }
    double GetFrameTime() const override { return m_Time; }
    double GetActiveTime() const override { return m_Time; }
    int32_t GetFrameCount() const override { return m_Frame; }
    double m_Time = 0.0;
    int32_t m_Frame = 0;
};

struct Resumes
{
    std::vector<std::string> log;
    std::string pass;
    int cleanups = 0;
};

class WWWCoroutineTest : public WWWTest
{
protected:
    void SetUp() override
    {
        WWWTest::SetUp();
        m_PreviousClock = SetTimeManagerInterface(&m_Clock);
        m_Manager = static_cast<DelayedCallManager*>(
            ProduceObject(ClassIDs::DelayedCallManager, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInTable(kDelayedCallManagerIndex, m_Manager);
        m_Owner = ProduceObject(ClassIDs::EditorExtension, 0, kMemBaseObject, kCreateObjectDefault);
    }
    void TearDown() override
    {
        DestroySingleObject(m_Manager);
        DestroySingleObject(m_Owner);
        SetTimeManagerInterface(m_PreviousClock);
        WWWTest::TearDown();
    }

    static void Resume(Object*, void* userData)
    {
        Resumes& resumes = *static_cast<Resumes*>(userData);
        resumes.log.push_back(resumes.pass);
    }
    static void Cleanup(void* userData) { ++static_cast<Resumes*>(userData)->cleanups; }

    // One frame's delayed-call passes, named "<frame>:<pass>".
    void Frame(Resumes& resumes)
    {
        ++m_Clock.m_Frame;
        m_Clock.m_Time += 0.02;
        for (const auto& [name, mask] : {std::pair<const char*, int32_t>{"startup", kRunStartupFrame},
                                         {"afterUpdate", kRunDynamicFrameRate},
                                         {"afterLateUpdate", kRunDynamicFrameRate},
                                         {"endOfFrame", kEndOfFrame}})
        {
            resumes.pass = std::to_string(m_Clock.m_Frame) + ":" + name;
            m_Manager->Update(mask);
        }
    }

    FrameClock m_Clock;
    TimeManagerInterface* m_PreviousClock = nullptr;
    DelayedCallManager* m_Manager = nullptr;
    Object* m_Owner = nullptr;
};

TEST_F(WWWCoroutineTest, ResumesInTheFirstAfterUpdatePassInWhichTheDownloadIsDone)
{
    server.SetResponse("/ready", Answer("ready"));
    HttpResponse stalled = Answer(std::string(100, 's'));
    stalled.stallAfterBytes = 10;
    server.SetResponse("/stalled", stalled);

    // Done before the wait begins: resumes in the next frame, not this one.
    Resumes ready;
    WWW* done = CreateWWW(server.Url("/ready").c_str(), nullptr, -1, {}, false, Hash128(), 0);
    done->WaitUntilDone();
    done->WaitFromCoroutine(&Resume, m_Owner, &ready, &Cleanup);
    DisposeWWW(done, false);
    ready.pass = "0:afterUpdate";
    m_Manager->Update(kRunDynamicFrameRate);
    EXPECT_TRUE(ready.log.empty());
    Frame(ready);
    EXPECT_EQ(ready.log, (std::vector<std::string>{"1:afterUpdate"}));
    EXPECT_EQ(ready.cleanups, 1);

    // Disposed while running: the wait keeps it alive until it is done.
    Resumes late;
    WWW* running = CreateWWW(server.Url("/stalled").c_str(), nullptr, -1, {}, false, Hash128(), 0);
    running->WaitFromCoroutine(&Resume, m_Owner, &late, &Cleanup);
    DisposeWWW(running, false);
    ASSERT_TRUE(WaitFor([&] { return running->GetDataLength() == 10; }));
    Frame(late);
    Frame(late);
    EXPECT_TRUE(late.log.empty());
    EXPECT_EQ(late.cleanups, 0);
    EXPECT_EQ(running->GetRefCount(), 1);
    server.ReleaseStalled();
    ASSERT_TRUE(WaitFor([&] { return running->IsDone(); }));
    Frame(late);
    EXPECT_EQ(late.log, (std::vector<std::string>{"4:afterUpdate"}));
    EXPECT_EQ(late.cleanups, 1);
}
} // namespace
} // namespace Nuvra
