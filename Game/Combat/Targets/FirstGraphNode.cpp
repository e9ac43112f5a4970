/*
 * Wraps one nearest-node query to the active path-finding core, restricted to graph mask 1, and
 * turns a missing core or node into false.
 */
#include "Game/Combat/Targets/FirstGraphNode.h"

#include "Kits/Waypath/WaypathCore.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
bool FindFirstGraphNode(NuvraEngine::Vector3 position, NuvraEngine::Vector3& node, NuvraEngine::Vector3* clamped)
{
    Waypath::WaypathCore* core = Waypath::WaypathCore::active;
    if (!NuvraEngine::Obj<Waypath::WaypathCore>(core))
        return false;
    Waypath::NearestNodeConstraint* constraint = Waypath::NearestNodeConstraint::New();
    constraint->graphMask = 1;
    const Waypath::NNInfo info = core->GetNearest(position, constraint);
    if (info.node == nullptr)
        return false;
    // The outputs are written only on success; after false the caller's values are unchanged.
    node = info.node->position.ToVector3();
    if (clamped != nullptr)
        *clamped = info.position;
    return true;
}
} // namespace Game
