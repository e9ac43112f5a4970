// The path threads: many requests over several frames, each answered once,
// on the thread that takes the results, equal to the searches of a service
// without threads, while the snapshot is replaced under them.

#include "Kits/Waypath/Search/PathService.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Tests/Kits/Waypath/Search/MapGraph.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <thread>

namespace Nuvra::Waypath
{
namespace
{
using Testing::SnapshotOf;

// A 40 x 40 floor with a fixed scatter of blocked cells (about a fifth).
SnapshotPtr ScatteredFloor()
{
    GridGraphSettings settings;
    settings.width = 40;
    settings.depth = 40;
    settings.nodeSize = 0.5f;
    GridGraphData graph(settings);
    std::mt19937 random(1234);
    for (int32_t z = 0; z < 40; ++z)
        for (int32_t x = 0; x < 40; ++x)
            graph.SetScannedNode(x, z, graph.CellCentre(x, z), random() % 5 != 0);
    graph.FinishRegion(CellRange{0, 0, 39, 39});
    return SnapshotOf({graph});
}

// 200 requests, 10 a frame over 20 frames, with endpoints spread over the floor.
std::vector<PathRequest> Requests()
{
    std::vector<PathRequest> requests;
    std::mt19937 random(99);
    std::uniform_real_distribution<float> coordinate(-10.0f, 10.0f);
    for (uint32_t id = 1; id <= 200; ++id)
        requests.push_back(PathRequest{id, {coordinate(random), 0, coordinate(random)},
                                       {coordinate(random), 0, coordinate(random)}, -1, 100.0f});
    return requests;
}

using Results = std::map<uint32_t, PathResult>;

// Runs the frames: each queues its ten requests (20 frames), lets the
// caller search when there are no threads, and takes what has finished;
// then frames run on until nothing is outstanding. The snapshot is
// replaced with an equal copy every frame while searches may run.
Results RunFrames(PathService& service, const SnapshotPtr& snapshot)
{
    Results results;
    const std::vector<PathRequest> requests = Requests();
    service.SetSnapshot(snapshot);
    for (size_t frame = 0;; ++frame)
    {
        const size_t first = frame * 10;
        for (size_t i = first; i < requests.size() && i < first + 10; ++i)
            service.Enqueue(requests[i]);
        service.SetSnapshot(std::make_shared<WaypathSnapshot>(*snapshot));
        service.RunQueuedOnCaller();
        // Read before taking: when nothing was outstanding, everything
        // finished is among what is taken now.
        const bool drained = first >= requests.size() && service.Outstanding() == 0;
        WaypathVector<PathResult> finished;
        service.TakeCompleted(finished);
        EXPECT_TRUE(IsMainThread());
        for (size_t i = 1; i < finished.size(); ++i)
            EXPECT_LT(finished[i - 1].id, finished[i].id);
        for (PathResult& result : finished)
        {
            const uint32_t id = result.id;
            EXPECT_TRUE(results.emplace(id, std::move(result)).second) << "a second completion of " << id;
        }
        if (drained)
            return results;
        if (frame >= 20)
            std::this_thread::yield();
    }
}

TEST(PathServiceThreaded, EveryRequestCompletesOnceOnTheTakingThreadAsTheSearchWithoutThreadsFindsIt)
{
    const SnapshotPtr snapshot = ScatteredFloor();
    PathService single;
    ASSERT_TRUE(single.Start(0));
    const Results expected = RunFrames(single, snapshot);
    ASSERT_EQ(expected.size(), 200u);
    size_t found = 0;
    for (const auto& [id, result] : expected)
        found += result.error ? 0 : 1;
    // The scatter leaves most pairs joined and some apart: both kinds are compared.
    EXPECT_GT(found, 100u);
    EXPECT_LT(found, 200u);

    PathService threaded;
    ASSERT_TRUE(threaded.Start(4));
    const Results results = RunFrames(threaded, snapshot);
    threaded.Stop();
    ASSERT_EQ(results.size(), 200u);
    for (const auto& [id, result] : results)
    {
        const PathResult& reference = expected.at(id);
        EXPECT_EQ(result.error, reference.error) << id;
        ASSERT_EQ(result.points.size(), reference.points.size()) << id;
        for (size_t i = 0; i < result.points.size(); ++i)
        {
            EXPECT_EQ(result.points[i].x, reference.points[i].x) << id;
            EXPECT_EQ(result.points[i].z, reference.points[i].z) << id;
        }
    }
}

// The frame's fixed point: whatever was queued before it is answered there,
// by the threads or by the caller helping them, with the results of a
// search without threads.
TEST(PathServiceThreaded, CompletingOutstandingAnswersEveryQueuedRequestAtOnce)
{
    const SnapshotPtr snapshot = ScatteredFloor();
    PathService single;
    ASSERT_TRUE(single.Start(0));
    const Results expected = RunFrames(single, snapshot);
    PathService threaded;
    threaded.SetSnapshot(snapshot);
    ASSERT_TRUE(threaded.Start(3));
    const std::vector<PathRequest> requests = Requests();
    for (size_t first = 0; first < requests.size(); first += 10)
    {
        for (size_t i = first; i < first + 10; ++i)
            threaded.Enqueue(requests[i]);
        threaded.CompleteOutstanding();
        EXPECT_EQ(threaded.Outstanding(), 0u);
        WaypathVector<PathResult> finished;
        threaded.TakeCompleted(finished);
        ASSERT_EQ(finished.size(), 10u) << "frame of request " << first + 1;
        for (size_t i = 0; i < finished.size(); ++i)
        {
            EXPECT_EQ(finished[i].id, requests[first + i].id);
            const PathResult& reference = expected.at(finished[i].id);
            EXPECT_EQ(finished[i].error, reference.error);
            EXPECT_EQ(finished[i].points.size(), reference.points.size());
        }
    }
    threaded.Stop();
}

TEST(PathServiceThreaded, StoppingJoinsTheThreadsAndLeavesQueuedRequestsForTheCaller)
{
    PathService service;
    service.SetSnapshot(ScatteredFloor());
    ASSERT_TRUE(service.Start(2));
    service.Stop();
    EXPECT_EQ(service.ThreadCount(), 0);
    service.Enqueue(PathRequest{5, {-5, 0, -5}, {5, 0, 5}, -1, 100.0f});
    service.Enqueue(PathRequest{6, {-5, 0, -5}, {5, 0, 5}, -1, 100.0f});
    service.Cancel(5);
    EXPECT_EQ(service.Outstanding(), 1u);
    service.RunQueuedOnCaller();
    WaypathVector<PathResult> finished;
    service.TakeCompleted(finished);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].id, 6u);
    // A service with no snapshot answers with errors, never crashes.
    PathService empty;
    empty.Enqueue(PathRequest{1, {}, {}, -1, 100.0f});
    empty.RunQueuedOnCaller();
    empty.TakeCompleted(finished);
    ASSERT_EQ(finished.size(), 2u);
    EXPECT_TRUE(finished[1].error);
}
} // namespace
} // namespace Nuvra::Waypath
