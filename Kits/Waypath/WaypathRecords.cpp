/*
 * Sets the starting values of the path-finding records, converts stored node positions to world
 * units and projects points onto lines. The defaults are written in the ManagedConstructor
 * methods; a caller then changes single fields before the core reads them in a scan or a query.
 * The blocks at the end describe the types and their members to the managed runtime.
 */
#include "Kits/Waypath/WaypathRecords.h"

#include "Platform/Vorpex/ObjectAllocation.h"
#include "Kits/Waypath/PointToPointPath.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Waypath
{
namespace
{
constexpr float kDefaultMaxClimb = 0.4f;
constexpr float kDefaultMaxSlope = 90.0f;
} // namespace

// A stored 1500 becomes 1.5. Components beyond 16,777,216, about 16,777 units, no longer all fit a
// float exactly, so the result is rounded there.
NuvraEngine::Vector3 Int3::ToVector3() const
{
    constexpr float kUnit = 0.001f;
    return NuvraEngine::Vector3(static_cast<float>(x) * kUnit, static_cast<float>(y) * kUnit, static_cast<float>(z) * kUnit);
}

NearestNodeConstraint* NearestNodeConstraint::New()
{
    return Nuvra::Vorpex::New<NearestNodeConstraint>();
}

void NearestNodeConstraint::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    // -1 sets all 32 bits, so every graph passes, and tags works the same way. The area value has
    // no effect until constrainArea is switched on.
    graphMask = -1;
    constrainWalkability = true;
    walkable = true;
    tags = -1;
    constrainArea = false;
    area = -1;
    constrainDistance = true;
}

GridGraph* GridGraph::New()
{
    return Nuvra::Vorpex::New<GridGraph>();
}

void GridGraph::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    // A new graph has no extent until width and depth are set. Its walkableMask has every bit set
    // and its obstacleMask none.
    width = 0;
    depth = 0;
    nodeSize = 1.0f;
    maxClimb = kDefaultMaxClimb;
    maxSlope = kDefaultMaxSlope;
    walkableMask = -1;
    obstacleMask = 0;
    erosion = 0;
}

void OnPathDelegate::Invoke(PointToPointPath* path)
{
    // DynamicInvoke takes the addresses of the arguments, hence the pointer to the path pointer.
    // Both the array and the parameter live on this stack frame and are valid only during the
    // call.
    void* arguments[] = {&path};
    DynamicInvoke(arguments);
}

// Divides the dot product of the line and the offset to the point by the squared length, which
// needs no square root. From (0,0,0) to (10,0,0), the point (4,3,0) gives 40 / 100 = 0.4, and a
// point at x = 15 gives 1.5, past the end.
float WaypathMath::ClosestPointFactor(NuvraEngine::Vector3 lineStart, NuvraEngine::Vector3 lineEnd, NuvraEngine::Vector3 point)
{
    const float dx = lineEnd.x - lineStart.x, dy = lineEnd.y - lineStart.y, dz = lineEnd.z - lineStart.z;
    const float lengthSquared = dx * dx + dy * dy + dz * dz;
    // Written as a negated test so that a NaN length also returns 0, along with the zero length
    // that would otherwise divide by zero.
    if (!(lengthSquared > 0.0f))
        return 0.0f;
    const float along = (point.x - lineStart.x) * dx + (point.y - lineStart.y) * dy + (point.z - lineStart.z) * dz;
    return along / lengthSquared;
}
} // namespace Waypath

using NuvraEngine::kGameScriptImageName;

// Int3 and GridGraph carry the serializable flag; the other types registered below do not.
VORPEX_BEGIN_VALUE_TYPE(Waypath::Int3, "Waypath", "Int3", kGameScriptImageName, kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(x, kFieldPublic)
    VORPEX_FIELD(y, kFieldPublic)
    VORPEX_FIELD(z, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Waypath::GraphNode, "Waypath", "GraphNode", kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(walkable, kFieldPublic)
    VORPEX_FIELD(position, kFieldPublic)
    VORPEX_FIELD(tag, kFieldPublic)
    VORPEX_FIELD(area, kFieldPublic)
    VORPEX_FIELD(graphIndex, kFieldPublic)
    VORPEX_FIELD(nodeIndex, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Waypath::NearestNodeConstraint, "Waypath", "NearestNodeConstraint", kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(graphMask, kFieldPublic)
    VORPEX_FIELD(constrainWalkability, kFieldPublic)
    VORPEX_FIELD(walkable, kFieldPublic)
    VORPEX_FIELD(tags, kFieldPublic)
    VORPEX_FIELD(constrainArea, kFieldPublic)
    VORPEX_FIELD(area, kFieldPublic)
    VORPEX_FIELD(constrainDistance, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(Waypath::NNInfo, "Waypath", "NNInfo", kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(node, kFieldPublic)
    VORPEX_FIELD(position, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Waypath::GridGraph, "Waypath", "GridGraph", kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(center, kFieldPublic)
    VORPEX_FIELD(width, kFieldPublic)
    VORPEX_FIELD(depth, kFieldPublic)
    VORPEX_FIELD(nodeSize, kFieldPublic)
    VORPEX_FIELD(maxClimb, kFieldPublic)
    VORPEX_FIELD(maxSlope, kFieldPublic)
    VORPEX_FIELD(walkableMask, kFieldPublic)
    VORPEX_FIELD(obstacleMask, kFieldPublic)
    VORPEX_FIELD(erosion, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Waypath::OnPathDelegate, "Waypath", "OnPathDelegate", kGameScriptImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(Invoke)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Waypath::WaypathMath, "Waypath", "WaypathMath", kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(ClosestPointFactor)
VORPEX_END_CLASS()
