#pragma once
// A path request from one world point to another, taken from a pool. A
// seeker queues it; at the core's fixed point it is filled with its result
// and handed to the seeker's and its own callbacks. Paths the kit drops
// (cancelled, or whose seeker is gone) go back to the pool, and so does a
// seeker's delivered path once the seeker's next one is delivered; a
// reused path gets a new points list, so a list a caller kept stays as it was.
//
//   PointToPointPath* path = PointToPointPath::Construct(from, to, nullptr);
//   seeker->StartPath(path, nullptr, 1);
//   ... later, in the seeker's pathCallback:
//   if (!path->error) FollowPoints(path->points);

#include "Platform/Vorpex/ManagedList.h"
#include "Kits/Waypath/WaypathRecords.h"

#include <vector>

namespace Waypath
{
class Seeker;

enum class PathState : int32_t
{
    Idle = 0,      // constructed, not queued
    Queued = 1,    // waiting for its search or its delivery
    Delivered = 2, // completed and handed to its callbacks
    Pooled = 3,    // back in the pool
};

class PointToPointPath : public System::Object
{
    VORPEX_CLASS(PointToPointPath, System::Object)

    static PointToPointPath* Construct(NuvraEngine::Vector3 start, NuvraEngine::Vector3 end, OnPathDelegate* callback);

    NuvraEngine::Vector3 startPoint;
    NuvraEngine::Vector3 endPoint;
    // World points from near the start to near the end; empty when no path
    // was found, none before completion.
    System::Collections::Generic::List<NuvraEngine::Vector3>* points;
    bool error;
    OnPathDelegate* callback;
    Seeker* seeker;
    int32_t graphMask;
    int32_t state; // a PathState
    uint32_t requestId;
};
} // namespace Waypath

namespace Nuvra::Waypath
{
// Main thread only, like every managed object of the kit.
::Waypath::PointToPointPath* TakePooledPath();
void ReturnPathToPool(::Waypath::PointToPointPath* path);
// Takes a pooled path out of the pool again, for a caller that still held it
// and queues it anew, so the pool never hands out a path in use.
void ClaimPooledPath(::Waypath::PointToPointPath* path);
int32_t PooledPathCount();

// Requests between queueing and delivery, by id.
uint32_t RegisterPendingPath(::Waypath::PointToPointPath* path);
// The path of a finished request, no longer pending; null when it was cancelled.
::Waypath::PointToPointPath* TakePendingPath(uint32_t id);
// Forgets the path's request (it is not delivered) and pools the path.
void CancelPendingPath(::Waypath::PointToPointPath* path);
// Cancels every pending request; answers their ids for the path threads.
void CancelAllPendingPaths(std::vector<uint32_t>& ids);
int32_t PendingPathCount();
} // namespace Nuvra::Waypath
