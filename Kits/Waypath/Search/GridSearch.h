#pragma once
// A* over one grid graph's 8-connected cells: straight steps cost 1,
// diagonal steps the square root of 2 (in cells), and the heuristic is the
// straight-line distance in cells, which never overestimates, so found
// paths are shortest. One GridSearch holds the scratch arrays of one
// thread; it is reused from search to search without clearing them.
//
//   GridSearch search;
//   WaypathVector<int32_t> cells;
//   if (search.FindCells(graph, startNode, endNode, cells))
//       SimplifyToPoints(graph, cells, points);   // corners only, as world points

#include "Kits/Waypath/Search/GridGraphData.h"

namespace Nuvra::Waypath
{
class GridSearch
{
public:
    // The node indices from start to end, both included; false (cells
    // emptied) when no linked route joins them.
    bool FindCells(const GridGraphData& graph, int32_t startNode, int32_t endNode, WaypathVector<int32_t>& cells);

private:
    struct OpenEntry
    {
        float f;
        int32_t node;
    };

    WaypathVector<float> m_Cost;
    WaypathVector<int32_t> m_Parent;
    // A node's entries are valid only while their stamp equals the search's.
    WaypathVector<uint32_t> m_Seen;
    WaypathVector<uint32_t> m_Closed;
    WaypathVector<OpenEntry> m_Open;
    uint32_t m_Stamp = 0;
};

// The world points of a cell path without the cells that lie on a straight
// run between two others: the first and last cell stay, and every cell
// where the step direction changes.
void SimplifyToPoints(const GridGraphData& graph, const WaypathVector<int32_t>& cells, WaypathVector<WaypathPoint>& points);
} // namespace Nuvra::Waypath
