/*
 * Hands path requests to the active path-finding core and passes finished paths to script
 * callbacks. StartPath ties a path to this seeker, queues it and remembers it in currentPath.
 * Deliver clears that entry, keeps the path in deliveredPath and runs the seeker's callback, then
 * the path's own. The seeker returns a delivered path to the pool when a different one is
 * delivered.
 */
#include "Kits/Waypath/Seeker.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Scripting/ManagedExceptionLog.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Kits/Waypath/WaypathCore.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Waypath
{
namespace
{
// A callback that raises is logged like any script error; the other
// callbacks and the remaining deliveries of the frame still run.
void Call(OnPathDelegate* callback, PointToPointPath* path, int32_t contextInstanceID)
{
    if (callback == nullptr)
        return;
    try
    {
        callback->Invoke(path);
    }
    catch (const Nuvra::Vorpex::ManagedException& raised)
    {
        Nuvra::LogManagedException(raised.GetException(), contextInstanceID, "");
    }
}
} // namespace

PointToPointPath* Seeker::StartPath(PointToPointPath* path, OnPathDelegate* callback, int32_t graphMask)
{
    if (path == nullptr)
    {
        ErrorString("Seeker.StartPath: no path was given");
        return nullptr;
    }
    if (path->state == static_cast<int32_t>(PathState::Queued))
    {
        ErrorString("Seeker.StartPath: the path is already queued");
        return path;
    }
    // Checked before the earlier request is cancelled, so without a core that request is left as
    // it was, and the new path comes back with its error set and no callback run.
    WaypathCore* core = WaypathCore::active;
    if (!NuvraEngine::Obj<WaypathCore>(core))
    {
        WarningString("Seeker.StartPath: there is no active path-finding core; the path is not searched");
        path->error = true;
        return path;
    }
    Nuvra::Waypath::ClaimPooledPath(path);
    // Only the latest request of a seeker is ever delivered.
    if (currentPath != nullptr && currentPath->state == static_cast<int32_t>(PathState::Queued))
        core->CancelPath(currentPath);
    currentPath = nullptr;
    // A null callback leaves the path's callback field unchanged.
    if (callback != nullptr)
        path->callback = callback;
    path->seeker = this;
    path->graphMask = graphMask;
    path->error = false;
    core->QueuePath(path);
    currentPath = path;
    return path;
}

void Seeker::Deliver(PointToPointPath* path)
{
    // Cleared before the callbacks run, so a callback that calls StartPath keeps the new
    // currentPath it sets.
    if (currentPath == path)
        currentPath = nullptr;
    // The path delivered before this one is no longer the seeker's result.
    if (deliveredPath != nullptr && deliveredPath != path)
        Nuvra::Waypath::ReturnPathToPool(deliveredPath);
    deliveredPath = path;
    // Leaving the Queued state before the callbacks lets one of them pass this same path to
    // StartPath, which turns queued paths away.
    path->state = static_cast<int32_t>(PathState::Delivered);
    const int32_t context = GetInstanceID();
    Call(pathCallback, path, context);
    Call(path->callback, path, context);
}
} // namespace Waypath

VORPEX_BEGIN_CLASS(Waypath::Seeker, "Waypath", "Seeker", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(pathCallback, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(currentPath, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(deliveredPath, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(StartPath)
VORPEX_END_CLASS()
