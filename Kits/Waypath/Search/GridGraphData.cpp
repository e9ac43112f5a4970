/*
 * Stores a grid of nodes with integer positions, walkable flags and link bits, and finds the
 * nearest node across several grids. Settings are clamped before the constructor gets them, as it
 * uses them unchecked; it then places the nodes at their cell centres without links.
 * SetScannedNode records raw scan results, and FinishRegion turns them into final walkability and
 * links, so it must follow each batch of scans. FindNearestNode searches each admitted graph in
 * square rings around the point's cell.
 */
#include "Kits/Waypath/Search/GridGraphData.h"

#include "Runtime/Core/Logging/LogAssert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Nuvra::Waypath
{
// Directions 0 to 3 are straight and 4 to 7 diagonal. The index is also the bit number in a node's
// link byte, and kDiagonalSides refers to it: direction 4, (1, -1), is 0, (0, -1), plus 1, (1, 0).
// The tables must therefore be reordered together.
const int32_t kNeighbourDX[kNeighbourCount] = {0, 1, 0, -1, 1, 1, -1, -1};
const int32_t kNeighbourDZ[kNeighbourCount] = {-1, 0, 1, 0, -1, 1, 1, -1};

namespace
{
// The two straight directions a diagonal passes between.
constexpr int kDiagonalSides[kNeighbourCount][2] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1},
                                                   {0, 1},   {1, 2},   {2, 3},   {3, 0}};

int32_t RoundToInt(float value)
{
    // Positions beyond the int range are no place a level can be; pin them.
    const double rounded = std::nearbyint(static_cast<double>(value) * kPositionPrecision);
    // NaN is the one value unequal to itself. It has to be caught before the cast, which is
    // undefined for it.
    if (!(rounded == rounded))
        return 0;
    // The limits are doubles because a float cannot hold 2147483647 exactly and would round it up
    // past the int range.
    return static_cast<int32_t>(std::clamp(rounded, -2147483647.0, 2147483647.0));
}

void Warn(int32_t graphIndex, const char* what)
{
    char line[200];
    // snprintf cuts a message that does not fit and still ends it with a zero.
    std::snprintf(line, sizeof(line), "Path-finding graph %d: %s", graphIndex, what);
    WarningString(line);
}
} // namespace

NodePosition ToNodePosition(const WaypathPoint& point)
{
    return NodePosition{RoundToInt(point.x), RoundToInt(point.y), RoundToInt(point.z)};
}

WaypathPoint ToWorld(const NodePosition& position)
{
    // One stored unit is a thousandth of a world unit, so 1500 becomes 1.5.
    constexpr float kUnit = 0.001f;
    return WaypathPoint{static_cast<float>(position.x) * kUnit, static_cast<float>(position.y) * kUnit,
                        static_cast<float>(position.z) * kUnit};
}

GridGraphSettings ClampGridGraphSettings(const GridGraphSettings& settings, int32_t graphIndex)
{
    GridGraphSettings clamped = settings;
    if (clamped.width < 1 || clamped.width > kMaxGridSide || clamped.depth < 1 || clamped.depth > kMaxGridSide)
    {
        clamped.width = std::clamp(clamped.width, 1, kMaxGridSide);
        clamped.depth = std::clamp(clamped.depth, 1, kMaxGridSide);
        // The warnings spell their limits out as text, so a changed constant needs its message
        // changed too.
        Warn(graphIndex, "width and depth are kept between 1 and 1024 nodes");
    }
    // The negated test also catches NaN, which fails both comparisons and then falls to the
    // minimum size.
    if (!(clamped.nodeSize >= kMinNodeSize && clamped.nodeSize <= kMaxNodeSize))
    {
        clamped.nodeSize = clamped.nodeSize > kMaxNodeSize ? kMaxNodeSize : kMinNodeSize;
        Warn(graphIndex, "node size is kept between 0.01 and 1000");
    }
    // Negative and NaN limits become 0 without a warning; the slope below is treated the same way.
    if (!(clamped.maxClimb >= 0.0f))
        clamped.maxClimb = 0.0f;
    if (!(clamped.maxSlope >= 0.0f))
        clamped.maxSlope = 0.0f;
    if (clamped.erosion < 0 || clamped.erosion > kMaxErosion)
    {
        clamped.erosion = std::clamp(clamped.erosion, 0, kMaxErosion);
        Warn(graphIndex, "erosion is kept between 0 and 16 cells");
    }
    if (!std::isfinite(clamped.center.x) || !std::isfinite(clamped.center.y) || !std::isfinite(clamped.center.z))
    {
        // One bad coordinate resets the whole centre, not that coordinate alone.
        clamped.center = WaypathPoint{};
        Warn(graphIndex, "a centre that is not a number is taken as the origin");
    }
    return clamped;
}

GridGraphData::GridGraphData(const GridGraphSettings& clampedSettings) : m_Settings(clampedSettings)
{
    // Both sides are widened before multiplying, so the product is formed in size_t.
    const size_t count = static_cast<size_t>(m_Settings.width) * static_cast<size_t>(m_Settings.depth);
    m_Nodes.resize(count);
    m_Links.assign(count, 0);
    for (int32_t z = 0; z < m_Settings.depth; ++z)
        for (int32_t x = 0; x < m_Settings.width; ++x)
            m_Nodes[static_cast<size_t>(IndexOf(x, z))].position = ToNodePosition(CellCentre(x, z));
}

// The grid is centred on the graph's centre: with width 4, node size 1 and centre 0, the x centres
// are -1.5, -0.5, 0.5 and 1.5.
WaypathPoint GridGraphData::CellCentre(int32_t x, int32_t z) const
{
    const float size = m_Settings.nodeSize;
    return WaypathPoint{m_Settings.center.x + (static_cast<float>(x) - 0.5f * static_cast<float>(m_Settings.width) + 0.5f) * size,
                        m_Settings.center.y,
                        m_Settings.center.z + (static_cast<float>(z) - 0.5f * static_cast<float>(m_Settings.depth) + 0.5f) * size};
}

// Inverse of CellCentre: in a grid of width 4, size 1 and centre 0, x = 0.2 gives 2.2 and so cell
// 2. Points outside are pinned to the nearest edge cell, and a NaN coordinate gives 0.
void GridGraphData::CellOf(const WaypathPoint& point, int32_t& x, int32_t& z) const
{
    const float size = m_Settings.nodeSize;
    const float fx = (point.x - m_Settings.center.x) / size + 0.5f * static_cast<float>(m_Settings.width);
    const float fz = (point.z - m_Settings.center.z) / size + 0.5f * static_cast<float>(m_Settings.depth);
    // Compared as floats first: a point far away must not overflow the cast.
    x = fx != fx ? 0 : static_cast<int32_t>(std::clamp(std::floor(fx), 0.0f, static_cast<float>(m_Settings.width - 1)));
    z = fz != fz ? 0 : static_cast<int32_t>(std::clamp(std::floor(fz), 0.0f, static_cast<float>(m_Settings.depth - 1)));
}

// Picks the cells whose centres lie in the box, not those it merely touches. With width 4, size 1
// and centre 0, a box from -1 to 1 gives 0.5 and 2.5, hence cells 1 and 2.
CellRange GridGraphData::CellsInBox(const WaypathPoint& center, const WaypathPoint& extents) const
{
    const float size = m_Settings.nodeSize;
    const float halfW = 0.5f * static_cast<float>(m_Settings.width);
    const float halfD = 0.5f * static_cast<float>(m_Settings.depth);
    // Cell x has its centre at (x - halfW + 0.5) x size from the graph centre.
    const float lowX = (center.x - std::fabs(extents.x) - m_Settings.center.x) / size + halfW - 0.5f;
    const float highX = (center.x + std::fabs(extents.x) - m_Settings.center.x) / size + halfW - 0.5f;
    const float lowZ = (center.z - std::fabs(extents.z) - m_Settings.center.z) / size + halfD - 0.5f;
    const float highZ = (center.z + std::fabs(extents.z) - m_Settings.center.z) / size + halfD - 0.5f;
    CellRange range;
    if (!(lowX == lowX && highX == highX && lowZ == lowZ && highZ == highZ))
        return range;
    const float lastX = static_cast<float>(m_Settings.width - 1);
    const float lastZ = static_cast<float>(m_Settings.depth - 1);
    // A box wholly outside must be turned away before the clamp, which would otherwise move it
    // onto the edge cells.
    if (highX < 0.0f || highZ < 0.0f || lowX > lastX || lowZ > lastZ)
        return range;
    // Rounding inwards can cross the ends: a box from 1.1 to 1.9 in cell units holds no centre and
    // gives minimum 2, maximum 1.
    range.minX = static_cast<int32_t>(std::clamp(std::ceil(lowX), 0.0f, lastX));
    range.maxX = static_cast<int32_t>(std::clamp(std::floor(highX), 0.0f, lastX));
    range.minZ = static_cast<int32_t>(std::clamp(std::ceil(lowZ), 0.0f, lastZ));
    range.maxZ = static_cast<int32_t>(std::clamp(std::floor(highZ), 0.0f, lastZ));
    return range;
}

WaypathPoint GridGraphData::ClampOntoCell(int32_t node, const WaypathPoint& point) const
{
    // Nodes are numbered row by row along x: with width 4, node 6 is x 2, z 1.
    const int32_t x = node % m_Settings.width;
    const int32_t z = node / m_Settings.width;
    const WaypathPoint centre = CellCentre(x, z);
    const float half = 0.5f * m_Settings.nodeSize;
    const WaypathPoint nodeWorld = ToWorld(m_Nodes[static_cast<size_t>(node)].position);
    const float px = point.x == point.x ? point.x : centre.x;
    const float pz = point.z == point.z ? point.z : centre.z;
    // The height comes from the node's stored position, so the point's own y plays no part.
    return WaypathPoint{std::clamp(px, centre.x - half, centre.x + half), nodeWorld.y,
                        std::clamp(pz, centre.z - half, centre.z + half)};
}

void GridGraphData::SetScannedNode(int32_t x, int32_t z, const WaypathPoint& position, bool walkable)
{
    GridNode& node = m_Nodes[static_cast<size_t>(IndexOf(x, z))];
    node.position = ToNodePosition(position);
    // Only the raw flag changes here; walkable and the links keep their old values until
    // FinishRegion covers the cell.
    node.scannedWalkable = walkable ? 1 : 0;
}

// Takes any of the eight directions and checks bounds, both walkable flags and the height
// difference for that one step. The starting cell itself must lie in the grid.
bool GridGraphData::StraightStepAllowed(int32_t x, int32_t z, int direction) const
{
    const int32_t nx = x + kNeighbourDX[direction];
    const int32_t nz = z + kNeighbourDZ[direction];
    if (nx < 0 || nz < 0 || nx >= m_Settings.width || nz >= m_Settings.depth)
        return false;
    const GridNode& from = m_Nodes[static_cast<size_t>(IndexOf(x, z))];
    const GridNode& to = m_Nodes[static_cast<size_t>(IndexOf(nx, nz))];
    if (!from.walkable || !to.walkable)
        return false;
    // Two int heights can differ by more than an int holds, so the difference is taken in 64 bits
    // and compared in stored units.
    const int64_t climb = static_cast<int64_t>(to.position.y) - static_cast<int64_t>(from.position.y);
    return static_cast<double>(climb < 0 ? -climb : climb) <= static_cast<double>(m_Settings.maxClimb) * kPositionPrecision;
}

void GridGraphData::FinishRegion(const CellRange& range)
{
    if (range.IsEmpty())
        return;
    const int32_t erosion = m_Settings.erosion;
    const int32_t lastX = m_Settings.width - 1;
    const int32_t lastZ = m_Settings.depth - 1;
    // Erosion reads the scanned flags up to `erosion` cells away, so every
    // cell within that distance of the region may change.
    const CellRange eroded{std::max(0, range.minX - erosion), std::max(0, range.minZ - erosion),
                           std::min(lastX, range.maxX + erosion), std::min(lastZ, range.maxZ + erosion)};
    // For a region from 10 to 12 with erosion 2, this pass covers 8 to 14 and the link pass 7 to
    // 15, each cut off at the grid's sides.
    for (int32_t z = eroded.minZ; z <= eroded.maxZ; ++z)
    {
        for (int32_t x = eroded.minX; x <= eroded.maxX; ++x)
        {
            // Erosion reads scannedWalkable and writes walkable. With a single flag, cells eroded
            // earlier would erode their neighbours in turn, and each further run would eat deeper.
            GridNode& node = m_Nodes[static_cast<size_t>(IndexOf(x, z))];
            bool walkable = node.scannedWalkable != 0;
            for (int32_t dz = -erosion; walkable && dz <= erosion; ++dz)
            {
                for (int32_t dx = -erosion; dx <= erosion; ++dx)
                {
                    const int32_t ox = x + dx;
                    const int32_t oz = z + dz;
                    // Cells beyond the grid do not count as blocked, so the border is not eroded
                    // by itself.
                    if (ox < 0 || oz < 0 || ox > lastX || oz > lastZ)
                        continue;
                    if (!m_Nodes[static_cast<size_t>(IndexOf(ox, oz))].scannedWalkable)
                    {
                        walkable = false;
                        // This leaves the inner loop only; the walkable test in the outer loop's
                        // condition ends the rest of the search.
                        break;
                    }
                }
            }
            node.walkable = walkable ? 1 : 0;
        }
    }
    // Links of a node depend on its neighbours, so one more ring.
    const CellRange linked{std::max(0, eroded.minX - 1), std::max(0, eroded.minZ - 1), std::min(lastX, eroded.maxX + 1),
                           std::min(lastZ, eroded.maxZ + 1)};
    // A separate pass, because a link needs the final walkable flag of both its ends.
    for (int32_t z = linked.minZ; z <= linked.maxZ; ++z)
    {
        for (int32_t x = linked.minX; x <= linked.maxX; ++x)
        {
            // The byte is built from zero and replaces the old one, so links that no longer hold
            // disappear.
            uint8_t links = 0;
            for (int direction = 0; direction < 4; ++direction)
                if (StraightStepAllowed(x, z, direction))
                    links |= static_cast<uint8_t>(1u << direction);
            // Diagonals come second because they read the straight bits set just above.
            for (int direction = 4; direction < kNeighbourCount; ++direction)
            {
                const int sideA = kDiagonalSides[direction][0];
                const int sideB = kDiagonalSides[direction][1];
                if (!((links >> sideA) & 1u) || !((links >> sideB) & 1u) || !StraightStepAllowed(x, z, direction))
                    continue;
                // The far corner must be reachable straight from both sides too.
                const int32_t ax = x + kNeighbourDX[sideA], az = z + kNeighbourDZ[sideA];
                const int32_t bx = x + kNeighbourDX[sideB], bz = z + kNeighbourDZ[sideB];
                // For direction 4 this checks the step from the (0, -1) neighbour along x and from
                // the (1, 0) neighbour along z, so a diagonal never cuts a blocked or too steep
                // corner. Both neighbours are inside the grid, since their straight bits are set.
                if (StraightStepAllowed(ax, az, sideB) && StraightStepAllowed(bx, bz, sideA))
                    links |= static_cast<uint8_t>(1u << direction);
            }
            m_Links[static_cast<size_t>(IndexOf(x, z))] = links;
        }
    }
}

namespace
{
bool Admits(const GridNode& node, const NearestQuery& query)
{
    if (query.walkableOnly && !node.walkable)
        return false;
    // Each tag value owns one bit of the mask; the unsigned cast lets bit 31 be tested like the
    // others.
    if (((static_cast<uint32_t>(query.tags) >> node.tag) & 1u) == 0)
        return false;
    return query.area == kAnyArea || node.area == query.area;
}

float DistanceSquared(const WaypathPoint& a, const WaypathPoint& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}
} // namespace

NearestResult FindNearestNode(const WaypathSnapshot& snapshot, const WaypathPoint& point, const NearestQuery& query)
{
    NearestResult best;
    // A point with a NaN coordinate gets the default result, as does a search that finds nothing.
    if (!(point.x == point.x && point.y == point.y && point.z == point.z))
        return best;
    const float limit = query.maxDistance == query.maxDistance && query.maxDistance > 0.0f ? query.maxDistance : 0.0f;
    // The best distance starts at the query's limit and carries over between graphs, so a close
    // node in one graph shortens the search in the next. A NaN or negative limit counts as 0 and
    // admits only a node exactly at the point.
    float bestDistanceSquared = limit * limit;
    bool haveBest = false;
    const int32_t graphCount = static_cast<int32_t>(snapshot.graphs.size());
    // The mask has one bit per graph, so graphs from index 32 on cannot be selected.
    for (int32_t graphIndex = 0; graphIndex < graphCount && graphIndex < 32; ++graphIndex)
    {
        if (((static_cast<uint32_t>(query.graphMask) >> graphIndex) & 1u) == 0)
            continue;
        const GridGraphData& graph = snapshot.graphs[static_cast<size_t>(graphIndex)];
        int32_t cx = 0, cz = 0;
        graph.CellOf(point, cx, cz);
        const int32_t maxRing = std::max(graph.Width(), graph.Depth());
        for (int32_t ring = 0; ring <= maxRing; ++ring)
        {
            // No cell of this ring is nearer than this (on x and z alone).
            const float bound = std::max(0.0f, static_cast<float>(ring) - 0.5f) * graph.Settings().nodeSize;
            // The point can lie half a cell from its cell's centre, so at node size 1 ring 3
            // starts no nearer than 2.5. An equal bound is still searched, because a tie may be
            // decided by index.
            if (bound * bound > bestDistanceSquared)
                break;
            for (int32_t z = cz - ring; z <= cz + ring; ++z)
            {
                if (z < 0 || z >= graph.Depth())
                    continue;
                const bool edgeRow = z == cz - ring || z == cz + ring;
                // Top and bottom rows are walked cell by cell; the rows between visit only their
                // two ends. For ring 2 that is a step of 4, from cx - 2 to cx + 2.
                for (int32_t x = cx - ring; x <= cx + ring; x += edgeRow ? 1 : 2 * std::max(ring, 1))
                {
                    if (x < 0 || x >= graph.Width())
                        continue;
                    const int32_t index = graph.IndexOf(x, z);
                    const GridNode& node = graph.Node(index);
                    if (!Admits(node, query))
                        continue;
                    const float distance = DistanceSquared(ToWorld(node.position), point);
                    // A first node exactly at the limit is accepted. Later ties go to the lower
                    // graph, then the lower node index, so the result does not depend on the order
                    // in which a ring is walked.
                    const bool better = distance < bestDistanceSquared ||
                                        (distance == bestDistanceSquared &&
                                         (!haveBest || graphIndex < best.graph ||
                                          (graphIndex == best.graph && index < best.node)));
                    if (!better)
                        continue;
                    bestDistanceSquared = distance;
                    best.graph = graphIndex;
                    best.node = index;
                    haveBest = true;
                }
            }
        }
    }
    if (haveBest)
        best.clamped = snapshot.graphs[static_cast<size_t>(best.graph)].ClampOntoCell(best.node, point);
    return best;
}
} // namespace Nuvra::Waypath
