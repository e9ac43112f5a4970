#pragma once
// Grid graphs drawn as text for the search tests: one row per z (first
// row z = 0), '.' walkable floor at height 0, '#' blocked, a digit a
// walkable step of that many tenths of a unit. Centre at the origin, node
// size 1, climb 0.4.

#include "Kits/Waypath/Search/GridGraphData.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace Nuvra::Waypath::Testing
{
inline GridGraphData MapGraph(std::initializer_list<const char*> rows, int32_t erosion = 0)
{
    GridGraphSettings settings;
    settings.depth = static_cast<int32_t>(rows.size());
    settings.width = static_cast<int32_t>(std::strlen(*rows.begin()));
    settings.nodeSize = 1.0f;
    settings.maxClimb = 0.4f;
    settings.erosion = erosion;
    GridGraphData graph(settings);
    int32_t z = 0;
    for (const char* row : rows)
    {
        for (int32_t x = 0; x < settings.width; ++x)
        {
            WaypathPoint at = graph.CellCentre(x, z);
            const char cell = row[x];
            if (cell >= '0' && cell <= '9')
                at.y = static_cast<float>(cell - '0') * 0.1f;
            graph.SetScannedNode(x, z, at, cell != '#');
        }
        ++z;
    }
    graph.FinishRegion(CellRange{0, 0, settings.width - 1, settings.depth - 1});
    return graph;
}

inline SnapshotPtr SnapshotOf(std::vector<GridGraphData> graphs)
{
    auto snapshot = std::make_shared<WaypathSnapshot>();
    for (GridGraphData& graph : graphs)
        snapshot->graphs.push_back(std::move(graph));
    return snapshot;
}
} // namespace Nuvra::Waypath::Testing
