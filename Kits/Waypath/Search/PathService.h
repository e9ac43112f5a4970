#pragma once
// The path threads: point-to-point requests searched on the published
// graph snapshot, off the main thread or, with no threads, at the moment
// the main thread asks. Results wait until the main thread takes them, so
// the kit delivers completions at one fixed point of the frame. At that
// point the main thread completes everything queued before it (helping the
// threads with what they have not picked), so a search lands on the same
// frame with threads as without, however busy the machine is: replays and
// frame-exact traces do not depend on how fast a path thread ran.
//
//   PathService service;
//   service.SetSnapshot(scanned);                 // main thread, between frames
//   service.Start(2);                             // 0: RunQueuedOnCaller searches
//   service.Enqueue(PathRequest{id, from, to, graphMask, limit});
//   ...
//   service.CompleteOutstanding();                // the frame's fixed point
//   service.TakeCompleted(results);               // ids ascending
//   service.Stop();                               // joins; queued requests stay
//
// A search holds the snapshot it started on, so replacing the snapshot
// while searches run lets them finish on the old graph; the next ones read
// the new one.

#include "Kits/Waypath/Search/GridGraphData.h"
#include "Kits/Waypath/Search/GridSearch.h"
#include "Runtime/Core/Threads/Thread.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace Nuvra::Waypath
{
struct PathRequest
{
    uint32_t id = 0;
    WaypathPoint start;
    WaypathPoint end;
    int32_t graphMask = -1;
    float maxNearestDistance = 100.0f;
};

struct PathResult
{
    uint32_t id = 0;
    bool error = true;
    WaypathVector<WaypathPoint> points;
};

// One request searched on one snapshot: the walkable node nearest the start
// in the admitted graphs, the walkable node nearest the end in that same
// graph, A* between them and the corners of the route. No node or no
// route: an error with no points.
void ComputePath(const WaypathSnapshot& snapshot, const PathRequest& request, GridSearch& search, PathResult& result);

constexpr int32_t kMaxPathThreads = 8;

class PathService
{
public:
    PathService() = default;
    ~PathService() { Stop(); }
    PathService(const PathService&) = delete;
    PathService& operator=(const PathService&) = delete;

    // Starts threadCount workers (clamped to [0, kMaxPathThreads]); a
    // running service is stopped first. False when a thread could not be
    // made; the ones made run on.
    bool Start(int32_t threadCount);
    // Wakes and joins every worker; requests being searched finish first.
    void Stop();
    int32_t ThreadCount() const { return m_ThreadCount; }

    void SetSnapshot(SnapshotPtr snapshot);
    SnapshotPtr Snapshot() const;

    void Enqueue(const PathRequest& request);
    // Takes the request out of the queue when no thread has picked it yet.
    void Cancel(uint32_t id);
    // Without threads: searches every queued request now, on this thread.
    void RunQueuedOnCaller();
    // Searches every request no thread has picked on this thread, then
    // waits for the ones being searched: afterwards nothing is outstanding.
    void CompleteOutstanding();
    // Appends the finished results, ids ascending, and forgets them.
    void TakeCompleted(WaypathVector<PathResult>& results);
    // Requests queued or being searched.
    size_t Outstanding() const;
    // Drops the queued requests and the finished results.
    void Clear();

private:
    static void* WorkerBody(void* userData);
    // Pops one request with the snapshot to search it on; false when quitting.
    bool WaitForRequest(PathRequest& request, SnapshotPtr& snapshot);
    void Finish(PathResult&& result);
    // Searches the queue on the calling thread until it is empty.
    void SearchQueueOnCaller();

    // Lock order: m_Lock is a leaf; nothing else is taken while it is held.
    // It guards every member below it. Workers wait on m_Wake for requests;
    // the main thread waits on m_Idle for the searches in flight.
    mutable std::mutex m_Lock;
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    std::deque<PathRequest, STLAllocator<PathRequest, kMemAI>> m_Queue;
    WaypathVector<PathResult> m_Completed;
    SnapshotPtr m_Snapshot;
    size_t m_Searching = 0;
    bool m_Quit = false;

    // Touched by the main thread only.
    Thread m_Threads[kMaxPathThreads];
    int32_t m_ThreadCount = 0;
    GridSearch m_CallerSearch;
};
} // namespace Nuvra::Waypath
