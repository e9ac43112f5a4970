/*
 * Runs path requests on worker threads or on the calling thread and gathers the results for a
 * later pickup. A request moves from m_Queue to a search and then to m_Completed, each move made
 * under m_Lock while the search itself runs unlocked. Workers and the caller share the queue but
 * use separate GridSearch scratch. m_Searching counts the requests held by workers, and
 * CompleteOutstanding waits for it to reach zero.
 */
#include "Kits/Waypath/Search/PathService.h"

#include "Runtime/Core/Logging/LogAssert.h"

#include <algorithm>

namespace Nuvra::Waypath
{
void ComputePath(const WaypathSnapshot& snapshot, const PathRequest& request, GridSearch& search, PathResult& result)
{
    result.id = request.id;
    // Set up as a failure first, so each early return below reports an error with no points.
    result.error = true;
    result.points.clear();
    NearestQuery query;
    query.graphMask = request.graphMask;
    query.maxDistance = request.maxNearestDistance;
    const NearestResult start = FindNearestNode(snapshot, request.start, query);
    if (!start.Found())
        return;
    // Graphs are not joined: the goal must lie on the start's graph.
    query.graphMask = static_cast<int32_t>(1u << start.graph);
    // A start on graph 2 leaves mask 1 << 2 = 4, so the end snaps to graph 2 even if another graph
    // has a nearer node, and both indices refer to the same node array.
    const NearestResult end = FindNearestNode(snapshot, request.end, query);
    if (!end.Found())
        return;
    const GridGraphData& graph = snapshot.graphs[static_cast<size_t>(start.graph)];
    WaypathVector<int32_t> cells;
    if (!search.FindCells(graph, start.node, end.node, cells))
        return;
    SimplifyToPoints(graph, cells, result.points);
    result.error = false;
}

bool PathService::Start(int32_t threadCount)
{
    Stop();
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        // Left set by an earlier Stop, the flag would make new workers exit at once.
        m_Quit = false;
    }
    const int32_t wanted = std::clamp(threadCount, 0, kMaxPathThreads);
    bool allStarted = true;
    for (int32_t i = 0; i < wanted; ++i)
    {
        m_Threads[m_ThreadCount].SetName("Waypath");
        if (!m_Threads[m_ThreadCount].Run(&PathService::WorkerBody, this))
        {
            allStarted = false;
            break;
        }
        // Counted only after a successful Run, so Stop joins just the threads that exist.
        ++m_ThreadCount;
    }
    if (!allStarted)
        ErrorString("Path threads: not every thread could be started; searches run on those that did");
    return allStarted;
}

void PathService::Stop()
{
    if (m_ThreadCount == 0)
        return;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        // Changed under the lock so a worker cannot test the flag, miss the wake-up and then sleep
        // through the join below.
        m_Quit = true;
    }
    m_Wake.notify_all();
    for (int32_t i = 0; i < m_ThreadCount; ++i)
        m_Threads[i].WaitForExit(false);
    m_ThreadCount = 0;
}

void PathService::SetSnapshot(SnapshotPtr snapshot)
{
    SnapshotPtr previous;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        previous = std::move(m_Snapshot);
        m_Snapshot = std::move(snapshot);
    }
    // `previous` may be the last owner: it is freed here, outside the lock.
}

SnapshotPtr PathService::Snapshot() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Snapshot;
}

void PathService::Enqueue(const PathRequest& request)
{
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Queue.push_back(request);
    }
    // Notified after the lock is released, so the woken worker does not run straight into a held
    // mutex.
    m_Wake.notify_one();
}

void PathService::Cancel(uint32_t id)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    // Only the first queued match is removed. A request already taken is not here, and its result
    // still arrives.
    auto found = std::find_if(m_Queue.begin(), m_Queue.end(), [id](const PathRequest& r) { return r.id == id; });
    if (found != m_Queue.end())
        m_Queue.erase(found);
}

void PathService::RunQueuedOnCaller()
{
    if (m_ThreadCount > 0)
        return;
    SearchQueueOnCaller();
}

void PathService::CompleteOutstanding()
{
    // Helping comes before waiting: a wait on m_Searching alone could end with requests still
    // queued, and without workers nobody else would search them.
    SearchQueueOnCaller();
    std::unique_lock<std::mutex> guard(m_Lock);
    m_Idle.wait(guard, [this] { return m_Searching == 0; });
}

void PathService::SearchQueueOnCaller()
{
    PathRequest request;
    SnapshotPtr snapshot;
    for (;;)
    {
        {
            std::lock_guard<std::mutex> guard(m_Lock);
            if (m_Queue.empty())
                return;
            request = m_Queue.front();
            m_Queue.pop_front();
            // Requests taken here are not added to m_Searching, since this thread finishes its own
            // search before it can go on to wait.
            snapshot = m_Snapshot;
        }
        PathResult result;
        if (snapshot != nullptr)
            ComputePath(*snapshot, request, m_CallerSearch, result);
        else
            result.id = request.id;
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Completed.push_back(std::move(result));
    }
}

void PathService::TakeCompleted(WaypathVector<PathResult>& results)
{
    // Marks where the new results begin, so entries the caller already had keep their order.
    // Holding 3 and receiving 9 then 7 gives 3, 7, 9.
    const size_t first = results.size();
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        for (PathResult& result : m_Completed)
            results.push_back(std::move(result));
        m_Completed.clear();
    }
    std::sort(results.begin() + static_cast<std::ptrdiff_t>(first), results.end(),
              [](const PathResult& a, const PathResult& b) { return a.id < b.id; });
}

size_t PathService::Outstanding() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    // Both counts are read under one lock, so a request passing from the queue to a worker is
    // neither missed nor counted twice.
    return m_Queue.size() + m_Searching;
}

void PathService::Clear()
{
    // Searches that workers have in flight are untouched and still add their results afterwards.
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Queue.clear();
    m_Completed.clear();
}

bool PathService::WaitForRequest(PathRequest& request, SnapshotPtr& snapshot)
{
    std::unique_lock<std::mutex> guard(m_Lock);
    m_Wake.wait(guard, [this] { return m_Quit || !m_Queue.empty(); });
    // Quitting is tested before the queue, which is why requests left at Stop remain queued.
    if (m_Quit)
        return false;
    request = m_Queue.front();
    m_Queue.pop_front();
    // Taken under the same lock as the request: the search sees one whole
    // snapshot, the one published when it started.
    snapshot = m_Snapshot;
    // Raised under the same lock as the pop, otherwise CompleteOutstanding could see an empty
    // queue and no search while this request was in between.
    ++m_Searching;
    return true;
}

void PathService::Finish(PathResult&& result)
{
    bool idle = false;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        --m_Searching;
        // Stored in the same locked step as the decrement, so whoever sees a count of zero also
        // finds the result in m_Completed.
        m_Completed.push_back(std::move(result));
        idle = m_Searching == 0;
    }
    if (idle)
        m_Idle.notify_all();
}

void* PathService::WorkerBody(void* userData)
{
    PathService& service = *static_cast<PathService*>(userData);
    GridSearch search;
    PathRequest request;
    SnapshotPtr snapshot;
    while (service.WaitForRequest(request, snapshot))
    {
        PathResult result;
        if (snapshot != nullptr)
            ComputePath(*snapshot, request, search, result);
        else
            result.id = request.id;
        // Dropped before the worker waits again, so an idle thread does not keep a replaced
        // snapshot alive.
        snapshot.reset();
        service.Finish(std::move(result));
    }
    return nullptr;
}
} // namespace Nuvra::Waypath
