#pragma once
// The path-finding kit's small managed records, in namespace "Waypath" of
// the content image: a node's stored position (Int3), the node the game
// reads (GraphNode), the nearest-node answer (NNInfo) and its constraint,
// one grid graph's settings (GridGraph, stored in the core's scene data),
// the completion callback type and the line projection helper.
//
//   NearestNodeConstraint* constraint = NearestNodeConstraint::New();
//   constraint->graphMask = 1;                     // first graph only
//   NNInfo info = WaypathCore::active->GetNearest(position, constraint);
//   if (info.node != nullptr && info.node->walkable)
//       Vector3 onGraph = info.position;           // clamped onto the node's cell

#include "Platform/Vorpex/Delegate.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace Waypath
{
// A position in thousandths of a unit.
struct Int3
{
    VORPEX_VALUE_TYPE(Int3)
    int32_t x;
    int32_t y;
    int32_t z;
    NuvraEngine::Vector3 ToVector3() const;
};

class GraphNode : public System::Object
{
    VORPEX_CLASS(GraphNode, System::Object)

    bool walkable;
    Int3 position;     // world position = each component x 0.001
    int32_t tag;       // 0..31
    int32_t area;
    int32_t graphIndex;
    int32_t nodeIndex; // row by row: z x width + x
};

// The default constraint admits every graph, tag and area, walkable nodes
// only, within the core's search distance.
class NearestNodeConstraint : public System::Object
{
    VORPEX_CLASS(NearestNodeConstraint, System::Object)
    static NearestNodeConstraint* New();
    void ManagedConstructor() override;

    int32_t graphMask; // -1 all graphs, bit i graph i
    bool constrainWalkability;
    bool walkable;
    int32_t tags; // bit t admits tag t
    bool constrainArea;
    int32_t area;
    bool constrainDistance;
};

struct NNInfo
{
    VORPEX_VALUE_TYPE(NNInfo)
    GraphNode* node;                // none when nothing meets the constraint
    NuvraEngine::Vector3 position;  // the query point clamped onto the node's cell
};

// One grid graph: its place and shape, what its nodes stand on and what
// blocks them. The core scans it from the physics scene.
class GridGraph : public System::Object
{
    VORPEX_CLASS(GridGraph, System::Object)
    static GridGraph* New();
    void ManagedConstructor() override;

    NuvraEngine::Vector3 center;
    int32_t width; // nodes along x
    int32_t depth; // nodes along z
    float nodeSize;
    float maxClimb;
    float maxSlope; // degrees
    int32_t walkableMask;
    int32_t obstacleMask;
    int32_t erosion;
};

class PointToPointPath;

// What a seeker or a path calls with the completed path.
class OnPathDelegate : public System::MulticastDelegate
{
    VORPEX_CLASS(OnPathDelegate, System::MulticastDelegate)
    void Invoke(PointToPointPath* path);
};

class WaypathMath : public System::Object
{
    VORPEX_CLASS(WaypathMath, System::Object)
    // The parameter t of point's projection on the line through lineStart
    // (t = 0) and lineEnd (t = 1), not clamped; 0 for a degenerate line.
    static float ClosestPointFactor(NuvraEngine::Vector3 lineStart, NuvraEngine::Vector3 lineEnd, NuvraEngine::Vector3 point);
};
} // namespace Waypath
