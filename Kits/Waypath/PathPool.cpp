/*
 * Recycles path requests and keeps the queued ones findable by id. Construct takes a path from the
 * pool or allocates one, registering gives it an id and marks it Queued, and it leaves the pending
 * table by being taken or cancelled. The state field guards the pool: a path marked Pooled is not
 * added again, and one claimed or constructed anew goes back to Idle.
 */
#include "Platform/Vorpex/GCVector.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Kits/Waypath/PointToPointPath.h"
#include "Kits/Waypath/Seeker.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>

namespace Nuvra::Waypath
{
namespace
{
using ::Waypath::PathState;
using ::Waypath::PointToPointPath;

struct PendingPath
{
    uint32_t id;
    PointToPointPath* path;
};

// Both tables hold managed references, so their buffers are traced by the
// collector. Made once and never destroyed: the process may end after the
// collector has.
Vorpex::GCVector<PointToPointPath*>& Pool()
{
    static auto* s_Pool = new Vorpex::GCVector<PointToPointPath*>();
    return *s_Pool;
}

Vorpex::GCVector<PendingPath>& Pending()
{
    static auto* s_Pending = new Vorpex::GCVector<PendingPath>();
    return *s_Pending;
}

uint32_t s_NextRequestId = 0;
} // namespace

PointToPointPath* TakePooledPath()
{
    auto& pool = Pool();
    if (pool.empty())
        return Vorpex::New<PointToPointPath>();
    // The path returned last is reused first. It still carries the Pooled state here; Construct
    // sets it to Idle, without which a later return would be ignored.
    PointToPointPath* path = pool.back();
    pool.pop_back();
    return path;
}

void ReturnPathToPool(PointToPointPath* path)
{
    // Returning a path twice must not list it twice, or two callers would be given the same
    // object.
    if (path == nullptr || path->state == static_cast<int32_t>(PathState::Pooled))
        return;
    path->state = static_cast<int32_t>(PathState::Pooled);
    // Dropping these references keeps a pooled path from holding its callback and seeker alive.
    // The points list stays until Construct replaces it.
    path->callback = nullptr;
    path->seeker = nullptr;
    path->requestId = 0;
    Pool().push_back(path);
}

void ClaimPooledPath(PointToPointPath* path)
{
    if (path == nullptr || path->state != static_cast<int32_t>(PathState::Pooled))
        return;
    auto& pool = Pool();
    // The path can be anywhere in the pool, so the whole table is searched. Paths in another state
    // were turned away above.
    pool.erase(std::remove(pool.begin(), pool.end(), path), pool.end());
    path->state = static_cast<int32_t>(PathState::Idle);
}

int32_t PooledPathCount()
{
    return static_cast<int32_t>(Pool().size());
}

uint32_t RegisterPendingPath(PointToPointPath* path)
{
    // 0 means "no request"; ids ascend in queueing order.
    if (++s_NextRequestId == 0)
        s_NextRequestId = 1;
    Pending().push_back(PendingPath{s_NextRequestId, path});
    path->requestId = s_NextRequestId;
    path->state = static_cast<int32_t>(PathState::Queued);
    return s_NextRequestId;
}

PointToPointPath* TakePendingPath(uint32_t id)
{
    auto& pending = Pending();
    auto found = std::find_if(pending.begin(), pending.end(), [id](const PendingPath& entry) { return entry.id == id; });
    if (found == pending.end())
        return nullptr;
    // The path is read out before the erase, which invalidates the iterator. Its state stays
    // Queued, and the caller decides what comes next.
    PointToPointPath* path = found->path;
    pending.erase(found);
    return path;
}

void CancelPendingPath(PointToPointPath* path)
{
    auto& pending = Pending();
    auto found = std::find_if(pending.begin(), pending.end(), [path](const PendingPath& entry) { return entry.path == path; });
    if (found != pending.end())
        pending.erase(found);
    // The path is pooled even when it had no pending entry; null and already pooled paths are
    // ignored there.
    ReturnPathToPool(path);
}

void CancelAllPendingPaths(std::vector<uint32_t>& ids)
{
    auto& pending = Pending();
    // Ids are appended, so anything the caller already had in the list stays.
    for (const PendingPath& entry : pending)
        ids.push_back(entry.id);
    Vorpex::GCVector<PendingPath> dropped;
    // The swap empties the shared table before any path is pooled, so no path is pending and
    // pooled at once.
    dropped.swap(pending);
    for (const PendingPath& entry : dropped)
        ReturnPathToPool(entry.path);
}

int32_t PendingPathCount()
{
    return static_cast<int32_t>(Pending().size());
}
} // namespace Nuvra::Waypath

namespace Waypath
{
// Sets each field afresh, since a reused path still holds the values of its last request. The mask
// -1 has all 32 bits set.
PointToPointPath* PointToPointPath::Construct(NuvraEngine::Vector3 start, NuvraEngine::Vector3 end, OnPathDelegate* callback)
{
    PointToPointPath* path = Nuvra::Waypath::TakePooledPath();
    path->startPoint = start;
    path->endPoint = end;
    path->points = nullptr;
    path->error = false;
    path->callback = callback;
    path->seeker = nullptr;
    path->graphMask = -1;
    path->state = static_cast<int32_t>(PathState::Idle);
    path->requestId = 0;
    return path;
}
} // namespace Waypath

VORPEX_BEGIN_CLASS(Waypath::PointToPointPath, "Waypath", "PointToPointPath", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(startPoint, kFieldPublic)
    VORPEX_FIELD(endPoint, kFieldPublic)
    VORPEX_FIELD(points, kFieldPublic)
    VORPEX_FIELD(error, kFieldPublic)
    VORPEX_FIELD(callback, kFieldPublic)
    VORPEX_FIELD(seeker, kFieldPublic)
    VORPEX_FIELD(graphMask, kFieldPublic)
    VORPEX_FIELD(state, kFieldPublic)
    VORPEX_FIELD(requestId, kFieldPrivate)
    VORPEX_METHOD(Construct)
VORPEX_END_CLASS()
