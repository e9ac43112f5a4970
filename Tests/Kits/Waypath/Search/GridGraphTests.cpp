// Grid graphs as scene data and tuning shape them: settings made safe,
// boxes mapped to cells, erosion, links, and the nearest-node query.

#include "Kits/Waypath/Search/GridGraphData.h"
#include "Tests/Kits/Waypath/Search/MapGraph.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Nuvra::Waypath
{
namespace
{
using Testing::MapGraph;
using Testing::SnapshotOf;

// One row of the clamping table: the settings fed in, then the four values expected back.
struct ClampCase
{
    // Printed with each failed check. The text "valid" also selects the branch that expects no
    // report, so renaming that row changes what is tested.
    const char* what;
    GridGraphSettings in;
    int32_t width;
    int32_t depth;
    float nodeSize;
    int32_t erosion;
};

// Joins the captured entries into one string, so a single find can look through all of them. An
// empty log gives an empty string, in which nothing is found.
std::string Messages(const LogCapture& log)
{
    std::string all;
    for (const LogCapture::Entry& entry : log.Entries())
        all += entry.m_Message + "\n";
    return all;
}

// Sets only the fields these tests vary and leaves the rest at their defaults. The centre thus
// stays at the origin, which the cell coordinates expected further down depend on.
GridGraphSettings Settings(int32_t width, int32_t depth, float nodeSize, int32_t erosion = 0)
{
    GridGraphSettings settings;
    settings.width = width;
    settings.depth = depth;
    settings.nodeSize = nodeSize;
    settings.erosion = erosion;
    return settings;
}

TEST(GridGraphSettingsClamp, SceneDataThatCannotBeAllocatedOrSearchedIsPinnedToSafeValues)
{
    // NaN fails every ordered comparison, so a range check of the form "value < minimum" lets it
    // through. Its row expects the smallest node size, like zero and negative sizes.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const ClampCase cases[] = {
        {"zero node size", Settings(4, 4, 0.0f), 4, 4, kMinNodeSize, 0},
        {"negative node size", Settings(4, 4, -2.0f), 4, 4, kMinNodeSize, 0},
        {"missing node size", Settings(4, 4, nan), 4, 4, kMinNodeSize, 0},
        {"huge node size", Settings(4, 4, 1e9f), 4, 4, kMaxNodeSize, 0},
        {"no width", Settings(0, 4, 1.0f), 1, 4, 1.0f, 0},
        {"negative depth", Settings(4, -7, 1.0f), 4, 1, 1.0f, 0},
        {"sides whose product overflows", Settings(70000, 70000, 1.0f), kMaxGridSide, kMaxGridSide, 1.0f, 0},
        {"erosion beyond reason", Settings(4, 4, 1.0f, 99), 4, 4, 1.0f, kMaxErosion},
        {"valid", Settings(128, 64, 0.5f, 2), 128, 64, 0.5f, 2},
    };
    for (const ClampCase& c : cases)
    {
        // A new capture for each row, made before the call, so a report from one row cannot
        // satisfy or spoil the check of the next.
        LogCapture log;
        const GridGraphSettings out = ClampGridGraphSettings(c.in, 3);
        EXPECT_EQ(out.width, c.width) << c.what;
        EXPECT_EQ(out.depth, c.depth) << c.what;
        EXPECT_EQ(out.nodeSize, c.nodeSize) << c.what;
        EXPECT_EQ(out.erosion, c.erosion) << c.what;
        // The product is taken in 64 bits because the sides are 32-bit: 70000 x 70000 is
        // 4,900,000,000, above the int32_t limit of 2,147,483,647. Unclamped sides would therefore
        // fail here instead of wrapping to a small number.
        EXPECT_LE(static_cast<int64_t>(out.width) * out.depth, int64_t{kMaxGridSide} * kMaxGridSide) << c.what;
        // Only a correction is reported, and it names the graph.
        if (std::string(c.what) == "valid")
            EXPECT_EQ(Messages(log).find("Path-finding graph"), std::string::npos);
        else
            EXPECT_NE(Messages(log).find("Path-finding graph 3:"), std::string::npos) << c.what;
    }
}

// A cell belongs to the range when its centre lies in the box, not when the box merely touches it.
// For "two by one" the box spans x from -0.6 to 0.6 and takes in the centres -0.5 and 0.5, cells 3
// and 4. In z it spans 0.3 to 0.7 and covers only the centre 0.5, cell 3.
TEST(GridGraphCells, BoxesMapToTheCellsWhoseCentresTheyCoverAndAreClampedToTheGraph)
{
    // 8 x 6 cells of size 1 centred at the origin: cell x centres at -3.5 .. 3.5.
    const GridGraphData graph(Settings(8, 6, 1.0f));
    struct Case
    {
        const char* what;
        WaypathPoint center;
        WaypathPoint extents;
        // Inclusive bounds in the order minX, minZ, maxX, maxZ. A maximum of -1 below a minimum of
        // 0 stands for no cells.
        CellRange expected;
    } cases[] = {
        {"one cell", {0.5f, 0, 0.5f}, {0.4f, 1, 0.4f}, {4, 3, 4, 3}},
        {"two by one", {0.0f, 0, 0.5f}, {0.6f, 1, 0.2f}, {3, 3, 4, 3}},
        {"larger than the graph", {0, 0, 0}, {100, 100, 100}, {0, 0, 7, 5}},
        {"overlapping one edge", {-4.0f, 0, 0.5f}, {1.0f, 1, 0.1f}, {0, 3, 0, 3}},
        {"beside the graph", {20, 0, 0}, {1, 1, 1}, {0, 0, -1, -1}},
        {"not a number", {std::nanf(""), 0, 0}, {1, 1, 1}, {0, 0, -1, -1}},
    };
    for (const Case& c : cases)
    {
        const CellRange range = graph.CellsInBox(c.center, c.extents);
        // An empty range has many possible bounds, so only its emptiness is compared, not the
        // numbers.
        if (c.expected.IsEmpty())
        {
            EXPECT_TRUE(range.IsEmpty()) << c.what;
            continue;
        }
        EXPECT_EQ(range.minX, c.expected.minX) << c.what;
        EXPECT_EQ(range.minZ, c.expected.minZ) << c.what;
        EXPECT_EQ(range.maxX, c.expected.maxX) << c.what;
        EXPECT_EQ(range.maxZ, c.expected.maxZ) << c.what;
    }
}

TEST(GridGraphLinks, ErosionWidensObstaclesAndStepsNeverCutCornersOrClimbTooHigh)
{
    const GridGraphData eroded = MapGraph({".....", ".....", "..#..", ".....", "....."}, 1);
    for (int32_t z = 0; z < 5; ++z)
        for (int32_t x = 0; x < 5; ++x)
        {
            // Erosion by one takes the diagonal neighbours too: the block from (1,1) to (3,3)
            // closes, nine cells in all, while (0,2), two cells away, stays open.
            const bool nearObstacle = std::abs(x - 2) <= 1 && std::abs(z - 2) <= 1;
            EXPECT_EQ(eroded.Node(eroded.IndexOf(x, z)).walkable != 0, !nearObstacle) << x << "," << z;
        }

    // Diagonal (0,0)->(1,1) passes the blocked (1,0): no link. (3,0)->(4,1)
    // is open. The 0.9 step is above the 0.4 climb, the 0.3 step is not.
    const GridGraphData graph = MapGraph({".#...", "....9", "3...."});
    EXPECT_FALSE(graph.IsLinked(graph.IndexOf(0, 0), 5));
    EXPECT_TRUE(graph.IsLinked(graph.IndexOf(2, 1), 4));
    // Direction 1 leads in +x to (4,1). That cell is walkable, so its height alone refuses the
    // link.
    EXPECT_FALSE(graph.IsLinked(graph.IndexOf(3, 1), 1));
    // Direction 2 leads in +z to (0,2), where the digit 3 is a height of 0.3.
    EXPECT_TRUE(graph.IsLinked(graph.IndexOf(0, 1), 2));
    EXPECT_FALSE(graph.IsLinked(graph.IndexOf(4, 0), 2)); // to the 0.9 step
}

// Runs one query point against two stacked graphs and changes one field of the query at a time, so
// each result shows the effect of that field alone.
TEST(NearestNode, TheConstraintPicksGraphsWalkableNodesAndADistanceAndTheResultIsClampedOntoTheCell)
{
    // Graph 0: blocked middle column; graph 1: the same area, all open, 10 above.
    GridGraphData lower = MapGraph({"..#..", "..#..", "..#.."});
    // Taking over the lower graph's settings makes the cells of both graphs line up in x and z, so
    // a given (x, z) has the same index in each.
    GridGraphSettings upperSettings = lower.Settings();
    upperSettings.center.y = 10.0f;
    GridGraphData upper(upperSettings);
    for (int32_t z = 0; z < 3; ++z)
        for (int32_t x = 0; x < 5; ++x)
            upper.SetScannedNode(x, z, upper.CellCentre(x, z), true);
    // Called once every node is set, as MapGraph does. The bounds are inclusive, so 5 x 3 cells
    // end at (4, 2).
    upper.FinishRegion(CellRange{0, 0, 4, 2});
    // The position in this list is the graph number that the results report and that the mask bits
    // select.
    const SnapshotPtr snapshot = SnapshotOf({lower, upper});

    // Over the blocked cell (2, 1): cells (1,1) and (3,1) are equally
    // near; the lower index wins; the point is pulled onto its square.
    const NearestResult inside = FindNearestNode(*snapshot, WaypathPoint{0.0f, 0.0f, 0.2f}, NearestQuery{});
    ASSERT_TRUE(inside.Found());
    EXPECT_EQ(inside.graph, 0);
    EXPECT_EQ(inside.node, lower.IndexOf(1, 1));
    // Cell (1,1) is centred at x = -1 and reaches to -0.5, its edge nearest the point. The point's
    // z of 0.2 already lies within the cell and is kept.
    EXPECT_FLOAT_EQ(inside.clamped.x, -0.5f);
    EXPECT_FLOAT_EQ(inside.clamped.z, 0.2f);

    NearestQuery any;
    any.walkableOnly = false;
    // With blocked nodes admitted, the cell right under the point wins.
    EXPECT_EQ(FindNearestNode(*snapshot, WaypathPoint{0.0f, 0.0f, 0.2f}, any).node, lower.IndexOf(2, 1));

    NearestQuery second;
    // Bit n admits graph n, so 2 leaves only graph 1.
    second.graphMask = 2;
    const NearestResult up = FindNearestNode(*snapshot, WaypathPoint{0.0f, 0.0f, 0.2f}, second);
    EXPECT_EQ(up.graph, 1);
    EXPECT_EQ(up.node, upper.IndexOf(2, 1));
    // The height comes from the node, not from the query point, whose y is 0.
    EXPECT_FLOAT_EQ(up.clamped.y, 10.0f);

    NearestQuery near;
    near.maxDistance = 5.0f;
    // The graph ends at x = 2.5, so the point at 20 is 17.5 away, beyond the limit of 5.
    EXPECT_FALSE(FindNearestNode(*snapshot, WaypathPoint{20.0f, 0.0f, 0.0f}, near).Found());
    NearestQuery noGraph;
    // Bit 2 names a third graph, which this snapshot does not hold.
    noGraph.graphMask = 4;
    EXPECT_FALSE(FindNearestNode(*snapshot, WaypathPoint{0, 0, 0}, noGraph).Found());
    NearestQuery otherArea;
    otherArea.area = 3;
    EXPECT_FALSE(FindNearestNode(*snapshot, WaypathPoint{0, 0, 0}, otherArea).Found());
}
} // namespace
} // namespace Nuvra::Waypath
