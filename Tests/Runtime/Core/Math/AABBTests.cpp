// Boxes in their two forms: corners, point distance, transforms and the
// min-max overlap, plus the stored field list.

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/MinMaxAABB.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Tests/Runtime/Core/Math/ExpectNear.h"
#include "Tests/Runtime/Core/Math/RecordingTransfer.h"

#include <gtest/gtest.h>

#include <random>

using namespace Nuvra;

// The closest point is found by limiting each axis to the box, and the squared distance adds up
// what was cut off. For (-3, 2, 0) that is 2 on x and 1 on y, giving 4 + 1 = 5.
TEST(AABB, PointDistanceAndClosestPoint)
{
    // The second argument is the extent, half the size, so this box runs from -1 to 1 on each
    // axis.
    const AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    struct Case
    {
        Vector3f m_Point, m_Closest;
        float m_SqrDistance;
    };
    const Case cases[] = {
        {{2, 0, 0}, {1, 0, 0}, 1.0f},
        {{0.5f, -0.25f, 1}, {0.5f, -0.25f, 1}, 0.0f}, // inside, on a face: the point itself
        {{-3, 2, 0}, {-1, 1, 0}, 5.0f},               // beyond an edge: two axes add
        {{2, -2, 3}, {1, -1, 1}, 6.0f},               // beyond a corner
    };
    for (const Case& c : cases)
    {
        Vector3f closest;
        // Starts at a value no squared distance can have, so the row that expects 0 also proves
        // that the result was written.
        float sqrDistance = -1.0f;
        CalculateClosestPoint(c.m_Point, box, closest, sqrDistance);
        EXPECT_EQ(c.m_Closest, closest);
        EXPECT_EQ(c.m_SqrDistance, sqrDistance);
        EXPECT_EQ(c.m_SqrDistance, CalculateSqrDistance(c.m_Point, box));
    }
}

// The two forms number the same eight corners differently, so an index from one must not be used
// with the other. The box covers x 9 to 11, y 18 to 22 and z 27 to 33, which makes each coordinate
// tell its axis and side.
TEST(AABB, CornerOrdersOfTheTwoForms)
{
    const AABB box(Vector3f(10, 20, 30), Vector3f(1, 2, 3));
    Vector3f corners[8];
    box.GetVertices(corners);
    EXPECT_EQ(Vector3f(9, 18, 27), corners[0]);
    EXPECT_EQ(Vector3f(11, 18, 27), corners[1]); // bit 0: +x
    EXPECT_EQ(Vector3f(9, 22, 27), corners[2]);  // bit 1: +y
    EXPECT_EQ(Vector3f(11, 22, 33), corners[7]);

    MinMaxAABB minMax(box);
    minMax.GetVertices(corners);
    EXPECT_EQ(Vector3f(9, 18, 27), corners[0]);
    EXPECT_EQ(Vector3f(11, 18, 27), corners[1]);
    EXPECT_EQ(Vector3f(11, 22, 27), corners[2]); // turning around the face
    // Corners 2 and 3 are swapped compared with the bit order above, where index 3 would be (11,
    // 22, 27).
    EXPECT_EQ(Vector3f(9, 22, 27), corners[3]);
    // Indices 4 to 7 go around the far z face in the same order as 0 to 3.
    EXPECT_EQ(Vector3f(9, 18, 33), corners[4]);
    EXPECT_EQ(Vector3f(9, 22, 33), corners[7]);
}

TEST(AABB, InsideTestsIncludeFaces)
{
    const AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    EXPECT_TRUE(box.IsInside(Vector3f(1, -1, 0.5f)));
    EXPECT_FALSE(box.IsInside(Vector3f(1.0001f, 0, 0)));
    // The inner box spans x from 0 to 1 and so shares a face with the outer one; with extent 0.6
    // in the next check it reaches 1.1 and sticks out.
    EXPECT_TRUE(IsAABBInsideAABB(AABB(Vector3f(0.5f, 0, 0), Vector3f(0.5f, 1, 1)), box));
    EXPECT_FALSE(IsAABBInsideAABB(AABB(Vector3f(0.5f, 0, 0), Vector3f(0.6f, 1, 1)), box));
}

TEST(AABB, TransformMatchesCarryingTheCorners)
{
    // The fixed seed gives the same boxes and matrices on each run.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    for (int i = 0; i < 200; ++i)
    {
        // Adding 1 moves the random range to 0 to 2, as an extent must not be negative.
        const AABB box(Vector3f(value(rng), value(rng), value(rng)) * 5.0f,
                       Vector3f(value(rng) + 1.0f, value(rng) + 1.0f, value(rng) + 1.0f));
        Matrix4x4f m;
        // The x and y scales can be negative, so mirrored axes are covered as well; the fast form
        // has to keep the extents positive there.
        m.SetTRS(Vector3f(value(rng), value(rng), value(rng)) * 10.0f,
                 Normalize(Quaternionf(value(rng), value(rng), value(rng), value(rng))),
                 Vector3f(value(rng) * 3.0f, 0.5f + value(rng), 2.0f));
        // Shear as well: the fast form must not assume orthogonal axes.
        m.Get(0, 1) += value(rng);

        AABB fast, slow;
        TransformAABB(box, m, fast);
        TransformAABBSlow(box, m, slow);
        ExpectNear(slow.m_Center, fast.m_Center, 1e-4f);
        ExpectNear(slow.m_Extent, fast.m_Extent, 1e-4f);

        // The min-max form goes through its own corner walk and has to reach the same bounds as
        // the centre form.
        MinMaxAABB minMax;
        TransformMinMaxAABBSlow(MinMaxAABB(box), m, minMax);
        ExpectNear(slow.GetMin(), minMax.m_Min, 1e-4f);
        ExpectNear(slow.GetMax(), minMax.m_Max, 1e-4f);
    }
}

TEST(AABB, PositionRotationTransformAndItsInverse)
{
    const AABB box(Vector3f(1, 0, 0), Vector3f(2, 1, 0.5f));
    const Quaternionf quarterTurnY(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)); // x → −z
    const Vector3f position(0, 5, 0);

    AABB moved;
    TransformAABBByPositionRotation(box, position, quarterTurnY, moved);
    // The turn takes the centre (1, 0, 0) to (0, 0, -1), and the position then adds 5 on y. The
    // extents only swap x and z, from (2, 1, 0.5) to (0.5, 1, 2).
    ExpectNear(Vector3f(0, 5, -1), moved.m_Center, 1e-6f);
    ExpectNear(Vector3f(0.5f, 1, 2), moved.m_Extent, 1e-6f);

    AABB back;
    // The original box comes back because a quarter turn maps axes onto axes. At a slanted angle
    // the enclosing box would grow on both ways.
    InverseTransformAABBByPositionRotation(moved, position, quarterTurnY, back);
    ExpectNear(box.m_Center, back.m_Center, 1e-6f);
    ExpectNear(box.m_Extent, back.m_Extent, 1e-6f);
}

TEST(MinMaxAABB, StartsEmptyAndGrows)
{
    // A new min-max box is empty: it does not overlap even a box that reaches 1e30 in all
    // directions. The first point then sets both corners, with no special case for the caller.
    MinMaxAABB bounds;
    EXPECT_FALSE(IntersectMinMaxAABB(
        bounds, MinMaxAABB(Vector3f(-1e30f, -1e30f, -1e30f), Vector3f(1e30f, 1e30f, 1e30f))));
    bounds.Encapsulate(Vector3f(1, 2, 3));
    EXPECT_EQ(MinMaxAABB(Vector3f(1, 2, 3), Vector3f(1, 2, 3)), bounds);
    // Each axis grows by itself: x and z lower the minimum to -1 and 0, while y raises the maximum
    // to 5.
    bounds.Encapsulate(Vector3f(-1, 5, 0));
    EXPECT_EQ(MinMaxAABB(Vector3f(-1, 2, 0), Vector3f(1, 5, 3)), bounds);
}

TEST(MinMaxAABB, OverlapAndIntersection)
{
    const MinMaxAABB a(Vector3f(0, 0, 0), Vector3f(2, 2, 2));
    MinMaxAABB out(Vector3f(9, 9, 9), Vector3f(9, 9, 9));

    // The result takes the larger minimum and the smaller maximum per axis: x from 1 to 2, y from
    // 0 to 1, z from 1 to 2.
    EXPECT_TRUE(IntersectionMinMaxAABB(a, MinMaxAABB(Vector3f(1, -1, 1), Vector3f(3, 1, 5)), out));
    EXPECT_EQ(MinMaxAABB(Vector3f(1, 0, 1), Vector3f(2, 1, 2)), out);

    // Touching faces overlap in the min-max form.
    EXPECT_TRUE(IntersectMinMaxAABB(a, MinMaxAABB(Vector3f(2, 0, 0), Vector3f(3, 1, 1))));

    // The boxes are 0.5 apart on y. Without an overlap the output keeps its previous contents, so
    // callers have to look at the return value first.
    const MinMaxAABB before = out;
    EXPECT_FALSE(IntersectionMinMaxAABB(a, MinMaxAABB(Vector3f(0, 2.5f, 0), Vector3f(1, 3, 1)), out));
    EXPECT_EQ(before, out);
}

TEST(AABB, FieldListAndSharedZeroBox)
{
    EXPECT_STREQ("AABB", AABB::kTypeName);
    EXPECT_EQ(AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)), ZeroAABB);

    AABB box(Vector3f(1, 2, 3), Vector3f(4, 5, 6));
    RecordingTransfer transfer;
    box.Transfer(transfer);
    // The names, types and order form the stored layout, so changing one of them changes what is
    // written.
    const std::vector<std::string> expected = {
        "m_Center:Vector3f{", "x:float=1", "y:float=2", "z:float=3", "}",
        "m_Extent:Vector3f{", "x:float=4", "y:float=5", "z:float=6", "}",
    };
    EXPECT_EQ(expected, transfer.m_Fields);
}
