#pragma once
// The path-finding kit's native picture of its grid graphs: plain arrays
// with no managed references, so searches can read a snapshot on any
// thread while the main thread builds the next one.
//
//   GridGraphSettings settings = ClampGridGraphSettings(fromScene);
//   GridGraphData graph(settings);
//   graph.SetScannedNode(x, z, hitPosition, hitFound && !blocked);   // per cell, from the scan
//   graph.FinishRegion(0, 0, graph.Width() - 1, graph.Depth() - 1);   // erosion and links
//
// Node positions are integers in thousandths of a unit (world = value x
// 0.001). Nodes are stored row by row: index = z x width + x, where x runs
// along the world x axis and z along the world z axis.

#include "Runtime/Core/Memory/STLAllocator.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Nuvra::Waypath
{
template <class T>
using WaypathVector = std::vector<T, STLAllocator<T, kMemAI>>;

struct WaypathPoint
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct NodePosition
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    bool operator==(const NodePosition&) const = default;
};

// Thousandths of a unit per stored position step.
constexpr float kPositionPrecision = 1000.0f;
NodePosition ToNodePosition(const WaypathPoint& point);
WaypathPoint ToWorld(const NodePosition& position);

// Bounds on what scene data and tuning may ask for: a side of more nodes
// would let width x depth overflow the allocation, a smaller node size
// would put every node of a level into one cell.
constexpr int32_t kMaxGridSide = 1024;
constexpr float kMinNodeSize = 0.01f;
constexpr float kMaxNodeSize = 1000.0f;
constexpr int32_t kMaxErosion = 16;
// Every tag bit set, any area.
constexpr int32_t kAllTags = -1;
constexpr int32_t kAnyArea = -1;

struct GridGraphSettings
{
    WaypathPoint center;
    int32_t width = 0;     // nodes along x
    int32_t depth = 0;     // nodes along z
    float nodeSize = 1.0f; // cell side in units
    float maxClimb = 0.4f; // height step two linked nodes may differ by
    float maxSlope = 90.0f; // steepest walkable ground, degrees
    int32_t walkableMask = -1;
    int32_t obstacleMask = 0;
    int32_t erosion = 0; // cells next to an obstacle that are blocked too
};

// The settings made safe to allocate and search: sides in [1, kMaxGridSide],
// node size in [kMinNodeSize, kMaxNodeSize] (a zero, negative or missing
// size takes kMinNodeSize), climb and slope not negative, erosion in
// [0, kMaxErosion]. Each correction is logged once per call as a warning
// naming the graph.
GridGraphSettings ClampGridGraphSettings(const GridGraphSettings& settings, int32_t graphIndex);

struct GridNode
{
    NodePosition position;
    uint8_t scannedWalkable = 0; // what the scan found, before erosion
    uint8_t walkable = 0;
    uint8_t tag = 0;   // 0..31, one bit of a constraint's tag mask
    int32_t area = 0;
};

// A neighbour direction: 0..3 straight (-z, +x, +z, -x), 4..7 diagonal.
constexpr int kNeighbourCount = 8;
extern const int32_t kNeighbourDX[kNeighbourCount];
extern const int32_t kNeighbourDZ[kNeighbourCount];

// Cells covered by a region, inclusive, already inside the graph.
struct CellRange
{
    int32_t minX = 0;
    int32_t minZ = 0;
    int32_t maxX = -1;
    int32_t maxZ = -1;
    bool IsEmpty() const { return maxX < minX || maxZ < minZ; }
};

class GridGraphData
{
public:
    explicit GridGraphData(const GridGraphSettings& clampedSettings);

    const GridGraphSettings& Settings() const { return m_Settings; }
    int32_t Width() const { return m_Settings.width; }
    int32_t Depth() const { return m_Settings.depth; }
    int32_t NodeCount() const { return static_cast<int32_t>(m_Nodes.size()); }
    const GridNode& Node(int32_t index) const { return m_Nodes[static_cast<size_t>(index)]; }
    int32_t IndexOf(int32_t x, int32_t z) const { return z * m_Settings.width + x; }

    // The world centre of a cell at the graph's centre height.
    WaypathPoint CellCentre(int32_t x, int32_t z) const;
    // The cell a point lies over, clamped onto the graph.
    void CellOf(const WaypathPoint& point, int32_t& x, int32_t& z) const;
    // The cells whose centres lie inside the box (centre, half extents) on
    // x and z, clamped to the graph; empty when the box misses the graph.
    CellRange CellsInBox(const WaypathPoint& center, const WaypathPoint& extents) const;
    // A point moved onto the node's cell square (x and z), at the node's height.
    WaypathPoint ClampOntoCell(int32_t node, const WaypathPoint& point) const;

    void SetScannedNode(int32_t x, int32_t z, const WaypathPoint& position, bool walkable);
    // Recomputes erosion and links of the region and of the cells they reach.
    void FinishRegion(const CellRange& range);

    // Whether a step from the node in the direction is allowed: both nodes
    // walkable, heights within the climb, and for a diagonal both straight
    // steps it passes allowed too, so no path cuts a blocked corner.
    bool IsLinked(int32_t node, int direction) const
    {
        return (m_Links[static_cast<size_t>(node)] >> direction) & 1u;
    }

private:
    bool StraightStepAllowed(int32_t x, int32_t z, int direction) const;

    GridGraphSettings m_Settings;
    WaypathVector<GridNode> m_Nodes;
    WaypathVector<uint8_t> m_Links;
};

// Every graph of a path-finding core as one immutable value once published.
struct WaypathSnapshot
{
    WaypathVector<GridGraphData> graphs;
};
using SnapshotPtr = std::shared_ptr<const WaypathSnapshot>;

struct NearestQuery
{
    int32_t graphMask = -1; // bit i admits graph i
    bool walkableOnly = true;
    int32_t tags = kAllTags;
    int32_t area = kAnyArea;
    float maxDistance = 100.0f; // nothing farther is a match
};

struct NearestResult
{
    int32_t graph = -1;
    int32_t node = -1;
    WaypathPoint clamped; // the query point moved onto the node's cell
    bool Found() const { return node >= 0; }
};

// The node nearest to the point (straight-line distance to its position)
// among the graphs and nodes the query admits, searched outward ring by ring
// from the point's cell; ties keep the lower graph, then the lower index.
NearestResult FindNearestNode(const WaypathSnapshot& snapshot, const WaypathPoint& point, const NearestQuery& query);
} // namespace Nuvra::Waypath
