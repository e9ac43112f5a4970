#pragma once
// The per-agent path requester: a component that queues point-to-point
// requests with the active core and hears their completions on the main
// thread, once per request, through pathCallback (added at wake-up) and
// the path's own callback. Starting a path cancels the seeker's request
// that has not completed yet, so only the latest is ever delivered.
//
//   seeker->pathCallback = Combine(seeker->pathCallback, onPath);
//   seeker->StartPath(PointToPointPath::Construct(from, to, nullptr), nullptr, graphMask);

#include "Kits/Waypath/PointToPointPath.h"
#include "ScriptingAPI/Component.h"

namespace Waypath
{
class Seeker : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(Seeker, NuvraEngine::ScriptBehaviour)

    // Queues the path on the active core and answers it. A callback given
    // here becomes the path's own. With no active core nothing is queued:
    // the path comes back flagged as an error and no callback follows.
    PointToPointPath* StartPath(PointToPointPath* path, OnPathDelegate* callback, int32_t graphMask);
    // The core hands the completed path over (main thread, its fixed point).
    void Deliver(PointToPointPath* path);

    OnPathDelegate* pathCallback;
    PointToPointPath* currentPath;   // queued, not yet delivered
    PointToPointPath* deliveredPath; // the last one handed to the callbacks
};
} // namespace Waypath
