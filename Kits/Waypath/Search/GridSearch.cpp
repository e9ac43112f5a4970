/*
 * Finds the cheapest route between two nodes of one grid graph, then thins it to the points where
 * it turns. FindCells spreads from the start along the graph's link bits, taking the open node
 * with the lowest cost plus estimate first, and reads the route back through the parent chain. Its
 * arrays keep values from earlier searches, and a slot counts only when its stamp equals the
 * current one. SimplifyToPoints needs the same graph the cells came from, since indices mean
 * nothing without its width and positions.
 */
#include "Kits/Waypath/Search/GridSearch.h"

#include <algorithm>
#include <cmath>

namespace Nuvra::Waypath
{
namespace
{
constexpr float kDiagonalCost = 1.41421356f;

float Heuristic(int32_t node, int32_t endX, int32_t endZ, int32_t width)
{
    // Splits the row-by-row index: at width 10, node 23 is x 3, z 2, and an end at x 6, z 6 gives
    // sqrt(9 + 16) = 5.
    const float dx = static_cast<float>(node % width - endX);
    const float dz = static_cast<float>(node / width - endZ);
    return std::sqrt(dx * dx + dz * dz);
}

// A min-heap on f; equal f prefers the higher node index, which keeps the
// order fixed for a given graph whatever thread runs the search.
struct Later
{
    template <class Entry>
    bool operator()(const Entry& a, const Entry& b) const
    {
        // The standard heap functions keep the largest entry on top, so the comparison is reversed
        // to bring the lowest f there.
        return a.f > b.f || (a.f == b.f && a.node < b.node);
    }
};
} // namespace

bool GridSearch::FindCells(const GridGraphData& graph, int32_t startNode, int32_t endNode, WaypathVector<int32_t>& cells)
{
    cells.clear();
    const int32_t count = graph.NodeCount();
    if (startNode < 0 || endNode < 0 || startNode >= count || endNode >= count)
        return false;
    // Links are not consulted when start and end are the same node, so without this test a blocked
    // node would come back as a one-cell route.
    if (!graph.Node(startNode).walkable || !graph.Node(endNode).walkable)
        return false;
    if (m_Cost.size() < static_cast<size_t>(count))
    {
        m_Cost.resize(static_cast<size_t>(count));
        m_Parent.resize(static_cast<size_t>(count));
        // The stamps are overwritten, not just extended, because m_Stamp restarts at 0 and an old
        // stamp of 1 would pass for a visit by the next search.
        m_Seen.assign(static_cast<size_t>(count), 0);
        m_Closed.assign(static_cast<size_t>(count), 0);
        m_Stamp = 0;
    }
    if (++m_Stamp == 0)
    {
        // After four billion searches the stamps wrap: start clean.
        std::fill(m_Seen.begin(), m_Seen.end(), 0u);
        std::fill(m_Closed.begin(), m_Closed.end(), 0u);
        m_Stamp = 1;
    }
    const int32_t width = graph.Width();
    const int32_t endX = endNode % width;
    const int32_t endZ = endNode / width;

    m_Open.clear();
    m_Cost[static_cast<size_t>(startNode)] = 0.0f;
    m_Parent[static_cast<size_t>(startNode)] = -1;
    m_Seen[static_cast<size_t>(startNode)] = m_Stamp;
    m_Open.push_back(OpenEntry{Heuristic(startNode, endX, endZ, width), startNode});
    bool found = false;
    while (!m_Open.empty())
    {
        std::pop_heap(m_Open.begin(), m_Open.end(), Later{});
        const OpenEntry entry = m_Open.back();
        m_Open.pop_back();
        const size_t current = static_cast<size_t>(entry.node);
        if (m_Closed[current] == m_Stamp)
            continue; // a stale entry of a node reached more cheaply since
        m_Closed[current] = m_Stamp;
        // The end is accepted when it is taken off the heap, not when first reached, because a
        // cheaper way to it may still be open until then.
        if (entry.node == endNode)
        {
            found = true;
            break;
        }
        const float base = m_Cost[current];
        for (int direction = 0; direction < kNeighbourCount; ++direction)
        {
            if (!graph.IsLinked(entry.node, direction))
                continue;
            // There is no bounds check: this relies on link bits being clear towards cells outside
            // the grid. At width 10, a step of +x, -z from node 23 gives 23 - 10 + 1 = 14.
            const int32_t next = entry.node + kNeighbourDZ[direction] * width + kNeighbourDX[direction];
            const size_t slot = static_cast<size_t>(next);
            if (m_Closed[slot] == m_Stamp)
                continue;
            const float cost = base + (direction < 4 ? 1.0f : kDiagonalCost);
            // The stamp is tested first because m_Cost may hold another search's value. A cheaper
            // route pushes a second entry, and the dearer one is skipped when it surfaces.
            if (m_Seen[slot] == m_Stamp && cost >= m_Cost[slot])
                continue;
            m_Seen[slot] = m_Stamp;
            m_Cost[slot] = cost;
            m_Parent[slot] = entry.node;
            m_Open.push_back(OpenEntry{cost + Heuristic(next, endX, endZ, width), next});
            std::push_heap(m_Open.begin(), m_Open.end(), Later{});
        }
    }
    if (!found)
        return false;
    for (int32_t node = endNode; node >= 0; node = m_Parent[static_cast<size_t>(node)])
        cells.push_back(node);
    std::reverse(cells.begin(), cells.end());
    return true;
}

void SimplifyToPoints(const GridGraphData& graph, const WaypathVector<int32_t>& cells, WaypathVector<WaypathPoint>& points)
{
    points.clear();
    const size_t count = cells.size();
    const int32_t width = graph.Width();
    for (size_t i = 0; i < count; ++i)
    {
        // At width 10, cells 11, 12, 13, 23 step (1,0), (1,0), (0,1): 12 is dropped and 13 is kept
        // as the corner.
        if (i > 0 && i + 1 < count)
        {
            const int32_t a = cells[i - 1], b = cells[i], c = cells[i + 1];
            const int32_t stepInX = b % width - a % width, stepInZ = b / width - a / width;
            const int32_t stepOutX = c % width - b % width, stepOutZ = c / width - b / width;
            if (stepInX == stepOutX && stepInZ == stepOutZ)
                continue;
        }
        points.push_back(ToWorld(graph.Node(cells[i]).position));
    }
}
} // namespace Nuvra::Waypath
