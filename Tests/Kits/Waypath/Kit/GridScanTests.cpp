// Graphs scanned from the physics scene, nearest-node queries over them,
// the line projection helper, and graph updates over a box after a delay.

#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Tests/Kits/Waypath/Kit/WaypathKitFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

namespace Nuvra::WaypathTests
{
namespace
{
using ::Waypath::GraphNode;
using ::Waypath::NearestNodeConstraint;
using ::Waypath::NNInfo;
using ::Waypath::WaypathCore;
using MVector3 = NuvraEngine::Vector3;

// The node of the cell at (cx, cz) of the 20 x 20 floor graph, walkable or not.
GraphNode* CellNode(WaypathCore* core, int32_t cx, int32_t cz, int32_t graphMask = 1)
{
    NearestNodeConstraint* any = NearestNodeConstraint::New();
    any->constrainWalkability = false;
    any->graphMask = graphMask;
    const NNInfo info = core->GetNearest(MVector3(static_cast<float>(cx) - 9.5f, 0.0f, static_cast<float>(cz) - 9.5f), any);
    return info.node;
}

class GridScan : public WaypathKitTest
{
};

TEST_F(GridScan, CellsUnderObstaclesAreBlockedAndNodesStandOnTheHitPointsInThousandths)
{
    MakeFloor(0.25f);
    // Box A covers cells x, z in {11, 12}; box B cells x in {4, 5}, z in {4..7}.
    MakeObstacle(Vector3f(2.0f, 0.75f, 2.0f), Vector3f(2.0f, 1.0f, 2.0f));
    MakeObstacle(Vector3f(-5.0f, 1.25f, -4.0f), Vector3f(2.0f, 2.0f, 4.0f));
    WaypathCore* core = MakeCore({FloorGraph()});
    ASSERT_EQ(WaypathCore::active, core);

    std::set<std::pair<int32_t, int32_t>> blocked;
    for (int32_t z = 0; z < 20; ++z)
        for (int32_t x = 0; x < 20; ++x)
        {
            GraphNode* node = CellNode(core, x, z);
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(node->nodeIndex, z * 20 + x);
            if (!node->walkable)
                blocked.insert({x, z});
            // The ray hit the floor's top at the cell's centre.
            EXPECT_EQ(node->position.x, (x - 10) * 1000 + 500) << x << "," << z;
            EXPECT_EQ(node->position.y, 250) << x << "," << z;
            EXPECT_EQ(node->position.z, (z - 10) * 1000 + 500) << x << "," << z;
        }
    const std::set<std::pair<int32_t, int32_t>> expected = {{11, 11}, {12, 11}, {11, 12}, {12, 12}, {4, 4}, {5, 4},
                                                            {4, 5},   {5, 5},   {4, 6},   {5, 6},   {4, 7}, {5, 7}};
    EXPECT_EQ(blocked, expected);
}

TEST_F(GridScan, NearestNodeFollowsTheGraphMaskAndMovesPointsOutOfObstaclesOntoAWalkableCell)
{
    MakeFloor();
    MakeObstacle(Vector3f(2.0f, 0.5f, 2.0f), Vector3f(2.0f, 1.0f, 2.0f));
    // Graph 1 covers the same floor with 2-unit cells, so its nodes differ.
    ::Waypath::GridGraph* coarse = FloorGraph(0.0f, 10, 10);
    coarse->nodeSize = 2.0f;
    WaypathCore* core = MakeCore({FloorGraph(), coarse});

    struct Case
    {
        int32_t graphMask;
        int32_t graph;
        int32_t x; // expected node position, thousandths
        int32_t z;
    } cases[] = {{-1, 0, -500, -500}, {1, 0, -500, -500}, {2, 1, -1000, -1000}};
    for (const Case& c : cases)
    {
        NearestNodeConstraint* constraint = NearestNodeConstraint::New();
        constraint->graphMask = c.graphMask;
        const NNInfo info = core->GetNearest(MVector3(-0.3f, 0.0f, -0.3f), constraint);
        ASSERT_NE(info.node, nullptr) << c.graphMask;
        EXPECT_EQ(info.node->graphIndex, c.graph) << c.graphMask;
        EXPECT_EQ(info.node->position.x, c.x) << c.graphMask;
        EXPECT_EQ(info.node->position.z, c.z) << c.graphMask;
    }

    // The obstacle's centre: eight walkable cells are equally near; the
    // first in row order, (1.5, 0.5), wins and the point is clamped onto it.
    const NNInfo inside = core->GetNearest(MVector3(2.0f, 0.0f, 2.0f), NearestNodeConstraint::New());
    ASSERT_NE(inside.node, nullptr);
    EXPECT_TRUE(inside.node->walkable);
    EXPECT_EQ(inside.node->position.x, 1500);
    EXPECT_EQ(inside.node->position.z, 500);
    EXPECT_FLOAT_EQ(inside.position.x, 2.0f);
    EXPECT_FLOAT_EQ(inside.position.y, 0.0f);
    EXPECT_FLOAT_EQ(inside.position.z, 1.0f);

    // Beyond the search distance nothing is found, unless the distance is not constrained.
    const NNInfo far = core->GetNearest(MVector3(500.0f, 0.0f, 0.0f), NearestNodeConstraint::New());
    EXPECT_EQ(far.node, nullptr);
    NearestNodeConstraint* unlimited = NearestNodeConstraint::New();
    unlimited->constrainDistance = false;
    EXPECT_NE(core->GetNearest(MVector3(500.0f, 0.0f, 0.0f), unlimited).node, nullptr);
}

TEST_F(GridScan, OnlyTheEnabledCoreIsActiveAndSceneDataOutOfRangeIsClamped)
{
    MakeFloor();
    ::Waypath::GridGraph* broken = FloorGraph(0.0f, 5000, -3);
    broken->nodeSize = 0.0f;
    WaypathCore* core = nullptr;
    {
        LogCapture log;
        core = MakeCore({broken});
        bool warned = false;
        for (const LogCapture::Entry& entry : log.Entries())
            warned = warned || entry.m_Message.find("Path-finding graph 0") != std::string::npos;
        EXPECT_TRUE(warned);
    }
    // 1024 x 1 cells of the smallest size: the query still answers.
    EXPECT_NE(core->GetNearest(MVector3(0, 0, 0), NearestNodeConstraint::New()).node, nullptr);
    EXPECT_EQ(WaypathCore::active, core);

    GameObjectOf(core).SetActive(false);
    EXPECT_EQ(WaypathCore::active, nullptr);
    GameObjectOf(core).SetActive(true);
    EXPECT_EQ(WaypathCore::active, core);
}

TEST(ClosestPointFactor, IsTheUnclampedProjectionParameterAndZeroOnADegenerateLine)
{
    struct Case
    {
        const char* what;
        MVector3 start, end, point;
        float expected;
    } cases[] = {
        {"before the start", {0, 0, 0}, {2, 0, 0}, {-1, 3, 0}, -0.5f},
        {"at the middle", {1, 1, 1}, {3, 1, 1}, {2, 5, -4}, 0.5f},
        {"beyond the end", {0, 0, 0}, {0, 0, 4}, {1, 0, 6}, 1.5f},
        {"at the start", {0, 0, 0}, {0, 2, 0}, {0, 0, 0}, 0.0f},
        {"degenerate line", {3, 3, 3}, {3, 3, 3}, {9, 9, 9}, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(::Waypath::WaypathMath::ClosestPointFactor(c.start, c.end, c.point), c.expected) << c.what;
}

TEST_F(GridScan, ABoxUpdateRescansItsCellsFromTheCollidersPresentWhenItIsDue)
{
    MakeFloor();
    GameObject& box = MakeObstacle(Vector3f(2.0f, 0.5f, 2.0f), Vector3f(2.0f, 1.0f, 2.0f));
    GameObject& other = MakeObstacle(Vector3f(-5.0f, 0.5f, -5.0f), Vector3f(2.0f, 1.0f, 2.0f));
    WaypathCore* core = MakeCore({FloorGraph()});
    ASSERT_FALSE(CellNode(core, 11, 11)->walkable);

    // At 0: update the box round the first obstacle after 1 second; the
    // obstacle goes at 0.5; the second obstacle, outside the box, goes too.
    FrameAt(core, 0.0f);
    core->UpdateGraphsInBounds(NuvraEngine::Bounds(MVector3(2, 0.5f, 2), MVector3(2.5f, 2, 2.5f)), 1.0f);
    FrameAt(core, 0.5f);
    DestroyObjectChecked(&box, true);
    DestroyObjectChecked(&other, true);
    FrameAt(core, 0.9f);
    EXPECT_FALSE(CellNode(core, 11, 11)->walkable);
    // A search queued before the update's frame completes on the old graph:
    // round the cells the box no longer blocks.
    ::Waypath::Seeker* seeker = MakeSeeker();
    const MVector3 from(1.5f, 0.0f, -2.5f), to(1.5f, 0.0f, 5.5f);
    ::Waypath::PointToPointPath* before = seeker->StartPath(::Waypath::PointToPointPath::Construct(from, to, nullptr), nullptr, -1);
    FrameAt(core, 1.0f);
    ASSERT_EQ(before->state, static_cast<int32_t>(::Waypath::PathState::Delivered));
    EXPECT_GT(before->points->GetCount(), 2);
    for (int32_t z = 11; z <= 12; ++z)
        for (int32_t x = 11; x <= 12; ++x)
            EXPECT_TRUE(CellNode(core, x, z)->walkable) << x << "," << z;
    // The next search sees the new graph: one straight run.
    ::Waypath::PointToPointPath* after = seeker->StartPath(::Waypath::PointToPointPath::Construct(from, to, nullptr), nullptr, -1);
    FrameAt(core, 1.02f);
    ASSERT_EQ(after->state, static_cast<int32_t>(::Waypath::PathState::Delivered));
    EXPECT_EQ(after->points->GetCount(), 2);
    // Cells outside the box keep what the last scan saw.
    EXPECT_FALSE(CellNode(core, 4, 4)->walkable);

    // A box larger than the graph is clamped to it: the whole graph is rescanned.
    core->UpdateGraphsInBounds(NuvraEngine::Bounds(MVector3(0, 0, 0), MVector3(1000, 1000, 1000)), 0.0f);
    FrameAt(core, 1.04f);
    EXPECT_TRUE(CellNode(core, 4, 4)->walkable);
}
} // namespace
} // namespace Nuvra::WaypathTests
