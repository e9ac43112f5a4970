// A* over the grid: routes round obstacles without touching a blocked
// cell, the corner points left after simplification, and no route.

#include "Kits/Waypath/Search/GridSearch.h"
#include "Kits/Waypath/Search/PathService.h"
#include "Tests/Kits/Waypath/Search/MapGraph.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Nuvra::Waypath
{
namespace
{
using Testing::MapGraph;
using Testing::SnapshotOf;

// Every step of the cell path is a link of the graph, and so never enters
// or cuts the corner of a blocked cell.
void ExpectLinkedSteps(const GridGraphData& graph, const WaypathVector<int32_t>& cells)
{
    for (size_t i = 0; i + 1 < cells.size(); ++i)
    {
        bool linked = false;
        for (int direction = 0; direction < kNeighbourCount; ++direction)
            linked = linked || (graph.IsLinked(cells[i], direction) &&
                                cells[i] + kNeighbourDZ[direction] * graph.Width() + kNeighbourDX[direction] == cells[i + 1]);
        EXPECT_TRUE(linked) << "step " << i;
        EXPECT_TRUE(graph.Node(cells[i + 1]).walkable);
    }
}

TEST(GridSearch, ARouteGoesRoundTheWallOnLinkedStepsAndIsShortest)
{
    const GridGraphData graph = MapGraph({
        ".......",
        ".......",
        "..###..",
        "..#....",
        "..#....",
    });
    GridSearch search;
    WaypathVector<int32_t> cells;
    const int32_t start = graph.IndexOf(3, 4);
    const int32_t end = graph.IndexOf(3, 0);
    ASSERT_TRUE(search.FindCells(graph, start, end, cells));
    EXPECT_EQ(cells.front(), start);
    EXPECT_EQ(cells.back(), end);
    ExpectLinkedSteps(graph, cells);
    // Round the right end of the wall, where no diagonal may pass the
    // wall's corner cells: two diagonals and four straight steps.
    float cost = 0.0f;
    for (size_t i = 0; i + 1 < cells.size(); ++i)
    {
        const int32_t dx = cells[i + 1] % 7 - cells[i] % 7, dz = cells[i + 1] / 7 - cells[i] / 7;
        cost += (dx != 0 && dz != 0) ? 1.41421356f : 1.0f;
    }
    EXPECT_NEAR(cost, 4.0f + 2.0f * 1.41421356f, 1e-4f);

    // The same search again on reused scratch gives the same cells.
    WaypathVector<int32_t> again;
    ASSERT_TRUE(search.FindCells(graph, start, end, again));
    EXPECT_EQ(again, cells);
}

TEST(GridSearch, NoRouteOrABlockedEndGivesNothing)
{
    const GridGraphData graph = MapGraph({"..#..", "..#..", "..#.."});
    GridSearch search;
    WaypathVector<int32_t> cells{1, 2, 3};
    EXPECT_FALSE(search.FindCells(graph, graph.IndexOf(0, 0), graph.IndexOf(4, 2), cells));
    EXPECT_TRUE(cells.empty());
    EXPECT_FALSE(search.FindCells(graph, graph.IndexOf(0, 0), graph.IndexOf(2, 1), cells));
    EXPECT_FALSE(search.FindCells(graph, -1, graph.IndexOf(0, 0), cells));
    EXPECT_FALSE(search.FindCells(graph, 0, graph.NodeCount(), cells));
    // Start and end the same cell: a one-cell route.
    ASSERT_TRUE(search.FindCells(graph, graph.IndexOf(1, 1), graph.IndexOf(1, 1), cells));
    EXPECT_EQ(cells.size(), 1u);
}

TEST(GridSearch, SimplifyingKeepsTheEndsAndTheCellsWhereTheDirectionTurns)
{
    const GridGraphData graph = MapGraph({".....", ".....", "....."});
    const WaypathVector<int32_t> straight{graph.IndexOf(0, 0), graph.IndexOf(1, 0), graph.IndexOf(2, 0), graph.IndexOf(3, 0)};
    WaypathVector<WaypathPoint> points;
    SimplifyToPoints(graph, straight, points);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_FLOAT_EQ(points[0].x, -2.0f);
    EXPECT_FLOAT_EQ(points[1].x, 1.0f);

    const WaypathVector<int32_t> bent{graph.IndexOf(0, 0), graph.IndexOf(1, 0), graph.IndexOf(2, 1), graph.IndexOf(3, 2),
                                      graph.IndexOf(4, 2)};
    SimplifyToPoints(graph, bent, points);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_FLOAT_EQ(points[1].x, -1.0f);
    EXPECT_FLOAT_EQ(points[2].x, 1.0f);
    EXPECT_FLOAT_EQ(points[2].z, 1.0f);
}

TEST(ComputePath, EndsAreTheNearestWalkableNodesOfOneGraphAndAnUnreachableGoalIsAnError)
{
    const SnapshotPtr snapshot = SnapshotOf({MapGraph({"..#..", "..#..", "....."}), MapGraph({"..#..", "..#..", "..#.."})});
    GridSearch search;
    PathResult result;
    // From the left of the wall to its right on graph 0: round the open row.
    ComputePath(*snapshot, PathRequest{7, {-2.0f, 0, -1.0f}, {2.0f, 0, -1.0f}, 1, 100.0f}, search, result);
    EXPECT_EQ(result.id, 7u);
    ASSERT_FALSE(result.error);
    ASSERT_GE(result.points.size(), 3u);
    EXPECT_FLOAT_EQ(result.points.front().x, -2.0f);
    EXPECT_FLOAT_EQ(result.points.back().x, 2.0f);
    for (const WaypathPoint& point : result.points)
        EXPECT_FALSE(std::fabs(point.x) < 0.5f && point.z < 0.5f) << "a corner in the wall";

    // Graph 1 has no gap: an error with no points.
    ComputePath(*snapshot, PathRequest{8, {-2.0f, 0, -1.0f}, {2.0f, 0, -1.0f}, 2, 100.0f}, search, result);
    EXPECT_TRUE(result.error);
    EXPECT_TRUE(result.points.empty());
    // Nothing near enough to start from.
    ComputePath(*snapshot, PathRequest{9, {50.0f, 0, 0}, {2.0f, 0, -1.0f}, -1, 10.0f}, search, result);
    EXPECT_TRUE(result.error);
}
} // namespace
} // namespace Nuvra::Waypath
