/*
 * Checks a small cache of open files and a manager whose worker thread serves queued reads. The
 * tests own the requests, path strings and buffers; the manager works on them by reference and
 * pointer, so they are declared outside the manager's scope and outlive it. Test files start with
 * 'c', so a one-byte read from the start must deliver that letter. The shutdown tests park the
 * worker at a hold point before the manager is destroyed, then check statuses and bytes once the
 * destructor has returned.
 */
#include "Runtime/Files/AsyncReadFileCache.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Tests/Runtime/Files/FileSystemTestEnvironment.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Nuvra
{
namespace
{
std::vector<std::string> MakeFiles(const TemporaryFolder& folder, int count)
{
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i)
    {
        paths.push_back(folder / ("file" + std::to_string(i)));
        // File 3 holds "content 3". All the files share the first byte 'c', which the shutdown
        // tests compare against whichever file a request read.
        WriteTextFile(paths.back(), "content " + std::to_string(i));
    }
    return paths;
}

// One-byte reads of the files in turn, each into its own byte.
struct QueuedReads
{
    // Requests keep raw pointers into paths and bytes, so the caller's vector must stay alive and
    // unchanged while reads are pending. bytes gets its full size here because a later resize
    // could move the buffers.
    QueuedReads(const std::vector<std::string>& paths, size_t count) : bytes(count, '\0')
    {
        for (size_t i = 0; i < count; ++i)
        {
            requests.push_back(std::make_unique<AsyncReadRequest>());
            // The modulo spreads the requests over the files: with 3 paths, request 4 reads
            // paths[1].
            requests.back()->m_Path = paths[i % paths.size()].c_str();
            requests.back()->m_Buffer = &bytes[i];
            requests.back()->m_Size = 1;
        }
    }
    // The range is half-open: (0, 1) queues request 0 alone, and (1, 4) queues requests 1 to 3.
    void Queue(AsyncReadManager& manager, size_t first, size_t last)
    {
        for (size_t i = first; i < last; ++i)
            manager.QueueAsyncRead(*requests[i]);
    }

    // Held by pointer so that a request keeps its address while the vector grows.
    std::vector<std::unique_ptr<AsyncReadRequest>> requests;
    // Starts as '\0', so a byte that is still '\0' shows that its read never wrote.
    std::string bytes;
};
} // namespace

TEST(AsyncReadFileCache, SixthFileClosesTheLeastRecentlyUsed)
{
    TemporaryFolder folder;
    // Six files against five slots: after files 0 to 4 are opened and file 0 is used again, file 1
    // is the oldest, so opening file 5 must close it.
    const std::vector<std::string> paths = MakeFiles(folder, 6);
    AsyncReadFileCache cache;
    for (int i = 0; i < 5; ++i)
        ASSERT_NE(cache.OpenCachedFile(paths[i].c_str()), nullptr);
    // Using the first again makes the second the least recently used.
    File* first = cache.OpenCachedFile(paths[0].c_str());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(cache.OpenCachedFile(paths[5].c_str()), nullptr);

    EXPECT_FALSE(cache.IsCached(paths[1].c_str()));
    for (int i : {0, 2, 3, 4, 5})
        EXPECT_TRUE(cache.IsCached(paths[i].c_str())) << i;
    // File 0 stayed cached through the eviction, so the lookup returns the same File pointer as
    // before.
    EXPECT_EQ(cache.OpenCachedFile(paths[0].c_str()), first);

    cache.CloseCachedFileSlot(paths[2].c_str());
    EXPECT_FALSE(cache.IsCached(paths[2].c_str()));
    cache.CloseCachedFileSlot(paths[1].c_str()); // not cached: nothing changes
    EXPECT_TRUE(cache.IsCached(paths[3].c_str()));
    cache.CloseAllCachedFiles();
    for (const std::string& path : paths)
        EXPECT_FALSE(cache.IsCached(path.c_str()));
}

TEST(AsyncReadFileCache, MissingFileLogsOneErrorAndFreesTheSlot)
{
    TemporaryFolder folder;
    const std::string missing = folder / "missing.bin";
    AsyncReadFileCache cache;
    LogCapture log;
    EXPECT_EQ(cache.OpenCachedFile(missing.c_str()), nullptr);
    const std::vector<LogCapture::Entry> entries = FileSystemLogEntries(log);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].m_Message, "Could not open file " + missing + " for read");
    EXPECT_EQ(entries[0].m_Mode, 0x1u);
    // A failed open must not leave its path in the cache, or the file would pass for an open one.
    EXPECT_FALSE(cache.IsCached(missing.c_str()));
}

TEST(AsyncReadManagerThreaded, ServesReadsInOrderWithTheirOutcomes)
{
    TemporaryFolder folder;
    WriteTextFile(folder / "data.bin", "0123456789");
    const std::string path = folder / "data.bin";
    const std::string missing = folder / "missing.bin";

    // Owns its path text, because the queued request stores only a pointer to it; cases outlives
    // the manager.
    struct Case
    {
        std::string path;
        uint64_t offset;
        uint64_t size;
        int32_t kind;
        int32_t status;
        std::string bytes;
    };
    // The file has ten bytes: offset 2 with size 5 gives "23456", while offset 8 with size 5 finds
    // only two bytes and fails. Good requests follow failing ones to show that a failure does not
    // stop the queue.
    const std::vector<Case> cases = {
        {path, 2, 5, kAsyncReadBlock, kAsyncReadDone, "23456"},
        {path, 8, 5, kAsyncReadBlock, kAsyncReadFailed, ""}, // short read
        {missing, 0, 1, kAsyncReadBlock, kAsyncReadFailed, ""},
        {folder / "never-opened", 0, 0, kAsyncReadCloseFile, kAsyncReadDone, ""},
        {path, 0, 10, kAsyncReadBlock, kAsyncReadDone, "0123456789"},
        {"", 0, 0, kAsyncReadCloseAll, kAsyncReadDone, ""},
        {path, 0, 0, 7, kAsyncReadFailed, ""},
    };
    // Declared outside the manager's scope, so the entries are read only after the destructor has
    // returned and cover its whole life.
    LogCapture log;
    {
        AsyncReadManager manager;
        std::vector<std::unique_ptr<AsyncReadRequest>> requests;
        std::vector<std::string> buffers;
        // Without the reserve, growth could move the strings, and a short string's characters may
        // move with it, leaving m_Buffer of earlier requests dangling.
        buffers.reserve(cases.size());
        for (const Case& c : cases)
        {
            requests.push_back(std::make_unique<AsyncReadRequest>());
            AsyncReadRequest& request = *requests.back();
            EXPECT_EQ(request.m_Status, kAsyncReadNotQueued);
            buffers.emplace_back(c.size, '\0');
            request.m_Path = c.path.c_str();
            request.m_Buffer = buffers.back().data();
            request.m_Size = c.size;
            request.m_Offset = c.offset;
            request.m_Kind = c.kind;
            manager.QueueAsyncRead(request);
        }
        for (size_t i = 0; i < cases.size(); ++i)
        {
            manager.WaitForAsyncRead(*requests[i]);
            EXPECT_EQ(requests[i]->m_Status, cases[i].status) << i;
            // Buffers of failed reads are not compared, since nothing is promised about their
            // contents.
            if (cases[i].status == kAsyncReadDone && cases[i].kind == kAsyncReadBlock)
            {
                EXPECT_EQ(buffers[i], cases[i].bytes) << i;
            }
            // A finished request: waiting again returns at once.
            manager.WaitForAsyncRead(*requests[i]);
        }
        manager.CloseCachedFile(path.c_str());
    }
    const std::vector<LogCapture::Entry> entries = FileSystemLogEntries(log);
    // Only the file that cannot be opened logs; the short read and the request of kind 7 fail
    // through their status alone.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].m_Message, "Could not open file " + missing + " for read");
}

TEST(AsyncReadManagerThreaded, DestroyingServesOrFailsEveryQueuedRequest)
{
    TemporaryFolder folder;
    const std::vector<std::string> paths = MakeFiles(folder, 8);
    constexpr int kRequests = 64;
    std::vector<std::unique_ptr<AsyncReadRequest>> requests;
    std::vector<char> bytes(kRequests);
    {
        AsyncReadManager manager;
        for (int i = 0; i < kRequests; ++i)
        {
            requests.push_back(std::make_unique<AsyncReadRequest>());
            requests.back()->m_Path = paths[i % paths.size()].c_str();
            requests.back()->m_Buffer = &bytes[i];
            requests.back()->m_Size = 1;
            manager.QueueAsyncRead(*requests.back());
        }
    }
    // Requests go to the worker in batches; the ones a stopping worker
    // leaves behind are completed as failed at shut-down. Which side of that
    // line each falls on depends on scheduling, but none stays queued, and
    // every request served carries its byte.
    for (int i = 0; i < kRequests; ++i)
    {
        // The manager is gone by now, so no status can change any more.
        const int32_t status = requests[i]->m_Status;
        EXPECT_TRUE(status == kAsyncReadDone || status == kAsyncReadFailed) << i << " " << status;
        if (status == kAsyncReadDone)
        {
            EXPECT_EQ(bytes[i], 'c') << i;
        }
    }
}

TEST(AsyncReadManagerThreaded, DestroyingAnIdleManagerServesEverythingPendingAndWakesWaiters)
{
    TemporaryFolder folder;
    const std::vector<std::string> paths = MakeFiles(folder, 3);
    constexpr size_t kRequests = 12;
    QueuedReads reads(paths, kRequests);
    std::thread waiter;
    int32_t statusSeenByWaiter = -1;
    {
        // Declared after reads and waiter, so it is destroyed first, while the requests and their
        // buffers still exist.
        AsyncReadManager manager;
        // The first request wakes the worker; it stops before taking any,
        // so all of them are still pending when destruction begins.
        manager.HoldWorkerAt(AsyncReadHoldPoint::kBeforeTakingBatch);
        // The hold is set before queueing; the other way round, the worker could take requests
        // before it was told to stop.
        reads.Queue(manager, 0, kRequests);
        manager.WaitUntilWorkerHeld();
        waiter = std::thread(
            [&]
            {
                manager.WaitForAsyncRead(*reads.requests.back());
                statusSeenByWaiter = reads.requests.back()->m_Status;
            });
        // Destruction may begin only once the waiter is blocked inside the manager. Otherwise the
        // thread could call into an object that is already destroyed.
        while (!manager.HasWaiter(*reads.requests.back()))
            std::this_thread::yield();
    }
    // A waiter left blocked would hang here.
    waiter.join();
    // The join above orders the waiter's write before this read, so a plain int is enough.
    EXPECT_EQ(statusSeenByWaiter, kAsyncReadDone);
    for (size_t i = 0; i < kRequests; ++i)
    {
        EXPECT_EQ(reads.requests[i]->m_Status, kAsyncReadDone) << i;
        EXPECT_EQ(reads.bytes[i], 'c') << i;
    }
}

TEST(AsyncReadManagerThreaded, DestroyingDuringABatchFinishesItAndFailsTheRequestsQueuedMeanwhile)
{
    TemporaryFolder folder;
    const std::vector<std::string> paths = MakeFiles(folder, 2);
    QueuedReads reads(paths, 4);
    std::thread waiter;
    int32_t statusSeenByWaiter = -1;
    {
        AsyncReadManager manager;
        // The worker takes the first request as its batch and stops there.
        manager.HoldWorkerAt(AsyncReadHoldPoint::kBeforeServingBatch);
        // Queued alone so that the batch holds just request 0. Requests 1 to 3 follow after the
        // worker is held, so they cannot join that batch.
        reads.Queue(manager, 0, 1);
        manager.WaitUntilWorkerHeld();
        reads.Queue(manager, 1, 4);
        waiter = std::thread(
            [&]
            {
                // Request 3 is among those left out of the batch, so this waiter must be woken by
                // a failure and not by a served read.
                manager.WaitForAsyncRead(*reads.requests[3]);
                statusSeenByWaiter = reads.requests[3]->m_Status;
            });
        while (!manager.HasWaiter(*reads.requests[3]))
            std::this_thread::yield();
    }
    waiter.join();
    EXPECT_EQ(statusSeenByWaiter, kAsyncReadFailed);
    EXPECT_EQ(reads.requests[0]->m_Status, kAsyncReadDone);
    EXPECT_EQ(reads.bytes[0], 'c');
    // Not served: failed rather than left queued, and their buffers untouched.
    for (size_t i = 1; i < 4; ++i)
    {
        // Contrast with a worker held before taking a batch: there everything pending is still
        // served at destruction.
        EXPECT_EQ(reads.requests[i]->m_Status, kAsyncReadFailed) << i;
        EXPECT_EQ(reads.bytes[i], '\0') << i;
    }
}

TEST(AsyncReadManagerThreaded, GlobalManagerLifecycle)
{
    TemporaryFolder folder;
    WriteTextFile(folder / "g.bin", "xyz");
    // The free functions below work through this global manager, so it has to exist before the
    // first of them is called.
    CreateAsyncReadManager();
    ASSERT_NE(GetAsyncReadManager(), nullptr);
    AsyncReadRequest request;
    // A named string, because m_Path keeps only the pointer and a temporary would be gone before
    // the worker reads it.
    std::string path = folder / "g.bin";
    request.m_Path = path.c_str();
    char buffer[3] = {};
    request.m_Buffer = buffer;
    request.m_Size = 3;
    QueueAsyncRead(request);
    WaitForAsyncRead(request);
    EXPECT_EQ(request.m_Status, kAsyncReadDone);
    EXPECT_EQ(std::string(buffer, 3), "xyz");
    CloseCachedFile(path.c_str());
    DestroyAsyncReadManager();
    // Destroying also clears the global pointer, so callers can test it for null.
    EXPECT_EQ(GetAsyncReadManager(), nullptr);
}
} // namespace Nuvra
