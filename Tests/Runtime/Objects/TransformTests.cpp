// Transform data and world space on bare transforms (no game object, so no
// messages): scale classification, world values against a naive product of
// local matrices, the matrix cache, setters and the silent setters.

#include "Runtime/Core/Math/MathConstants.h"
#include "Runtime/Core/Math/RotationConversions.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Runtime/Objects/GameObjectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// Builds small father-child chains and compares what a Transform reports with values worked out
// separately, mostly by NaiveLocalToWorld. Make creates and records each transform and MakeChain
// stacks them into posed chains. The cache tests depend on call order: GetLocalToWorldMatrixCached
// has to fill a cache before a setter can be seen to drop it. The silent-setter test likewise has
// to consume the bits left by construction first. Scale bits are checked both on single transforms
// and combined along a chain.
constexpr float kWorldTolerance = 1e-3f;

// Bare transforms with the identity pose; destroyed with the fixture.
class TransformFixture : public ::testing::Test
{
protected:
    // Goes through m_Made in creation order. Make takes a father that already exists, so in a
    // plain chain the father is destroyed before its children. A test must not destroy a transform
    // it got from Make, as it would be destroyed again here.
    ~TransformFixture() override
    {
        for (Transform* transform : m_Made)
            DestroySingleObject(transform);
    }

    Transform* Make(Transform* father = nullptr)
    {
        Transform* transform = MakeObject<Transform>();
        transform->ResetToDefaults();
        m_Made.push_back(transform);
        // SetParent keeps the world pose, as UnparentingKeepsTheWorldPoseAndScale checks. Under a
        // father that already has a pose, the new child's local values therefore do not stay at
        // identity. Link first and pose the father afterwards, or set all local values after
        // linking as MakeChain does.
        if (father != nullptr)
            transform->SetParent(father);
        return transform;
    }

    // A chain of depth transforms, each offset, turned and scaled a little.
    std::vector<Transform*> MakeChain(int depth)
    {
        std::vector<Transform*> chain;
        for (int level = 0; level < depth; ++level)
        {
            // chain.back() is read only from level 1 on, when the chain has an entry. The previous
            // level is already posed here, so the three setters below replace whatever local
            // values the linking left.
            Transform* t = Make(level > 0 ? chain.back() : nullptr);
            t->SetLocalPosition(Vector3f(0.5f, 0.25f * static_cast<float>(level % 3), -0.125f));
            t->SetLocalRotation(EulerToQuaternion(Vector3f(0.05f, 0.1f * static_cast<float>(level % 4), 0.02f), kRotationOrderZXY));
            // Alternating scales keep the product bounded: 1.25 * 0.8 = 1.
            const float s = level % 2 == 0 ? 1.25f : 0.8f;
            // Levels 4, 9, 14 and so on leave y unscaled, which puts a non-uniform scale into
            // chains of five or more levels. Level 4 gets (1.25, 1, 1.25) and level 9 gets (0.8,
            // 1, 0.8), so the skipped y factors cancel in pairs too.
            t->SetLocalScale(level % 5 == 4 ? Vector3f(s, 1.0f, s) : Vector3f(s, s, s));
            chain.push_back(t);
        }
        return chain;
    }

    std::vector<Transform*> m_Made;
};

// The local-to-world matrix by plain recursion over full TRS matrices.
Matrix4x4f NaiveLocalToWorld(const Transform& t)
{
    // Built from the local values and the father link alone, without asking for a cached matrix,
    // so a stale cache cannot slip into the expected value.
    Matrix4x4f local;
    local.SetTRS(t.GetLocalPosition(), t.GetLocalRotation(), t.GetLocalScale());
    if (t.GetParent() == nullptr)
        return local;
    // The father's matrix stands on the left: a point goes through the local matrix first, then
    // through each ancestor up to the root.
    return NaiveLocalToWorld(*t.GetParent()) * local;
}

// The tolerance is absolute and holds for each component separately, so a failure shows which axis
// is off.
void ExpectNear(const Vector3f& actual, const Vector3f& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Both quaternions must have unit length. The dot product is then the cosine of half the angle
// between the rotations, which is flat near 1: a tolerance of 1e-5 accepts an angle of up to about
// 0.009 radians.
void ExpectSameRotation(const Quaternionf& actual, const Quaternionf& expected, float tolerance)
{
    // q and -q are the same rotation.
    EXPECT_NEAR(std::fabs(Dot(actual, expected)), 1.0f, tolerance);
}

// In the expected values 1 stands for uniform, 2 for non-uniform, and 4 is added for an odd number
// of negative axes. (-2, -2, -2) has three negative axes and gives 2 + 4 = 6, while (-1, -1, 1)
// has two and gives 2.
TEST_F(TransformFixture, LocalScaleClassifiesIntoOwnScaleBits)
{
    struct Case
    {
        Vector3f m_Scale;
        TransformScaleBits m_Bits;
    };
    const Case cases[] = {
        {{1.0f, 1.0f, 1.0f}, 0},       {{1.00005f, 1.0f, 1.0f}, 0}, // within 1e-4 of 1: no scale
        {{2.0f, 2.0f, 2.0f}, 1},       {{1.0f, 2.0f, 3.0f}, 2},
        {{-2.0f, -2.0f, -2.0f}, 6},    // uniform negative: non-uniform with odd parity
        {{-1.0f, 1.0f, 1.0f}, 6},      {{-1.0f, -1.0f, 1.0f}, 2}, // even parity
        {{2.0f, 2.00005f, 2.0f}, 1},
    };
    Transform* t = Make();
    // One transform takes all the rows in turn, so each setter call must also clear bits left by
    // the row before, such as the parity bit between (-1, 1, 1) and (-1, -1, 1).
    for (const Case& c : cases)
    {
        t->SetLocalScale(c.m_Scale);
        EXPECT_EQ(t->GetOwnScaleBits(), c.m_Bits) << c.m_Scale.x << ", " << c.m_Scale.y << ", " << c.m_Scale.z;
    }
}

// The parity bit flips with each mirrored level while the non-uniform bit stays once set. With
// one, two and three mirrors the results are 6, 2 and 6, even though the two mirrors above b
// multiply out to no scale at all.
TEST_F(TransformFixture, NegativeScalesCancelAlongAChainInTheCombinedBits)
{
    Transform* a = Make();
    Transform* b = Make(a);
    Transform* c = Make(b);
    for (Transform* t : {a, b, c})
        t->SetLocalScale(Vector3f(-1.0f, 1.0f, 1.0f));

    Matrix4x4f m;
    Vector3f position;
    Quaternionf rotation;
    EXPECT_EQ(a->GetLocalToWorldMatrixCached(m), 6);
    EXPECT_EQ(b->GetLocalToWorldMatrixCached(m), 2);
    // Asks for the same bits by a second route that yields position and rotation instead of a
    // matrix; both must combine the chain alike.
    EXPECT_EQ(b->GetPositionRotationAndType(position, rotation), 2);
    EXPECT_EQ(c->GetLocalToWorldMatrixCached(m), 6);
    EXPECT_EQ(c->GetPositionRotationAndType(position, rotation), 6);

    // A uniform scale under a non-uniform one shows only as non-uniform.
    a->SetLocalScale(Vector3f(1.0f, 2.0f, 3.0f));
    b->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(b->GetLocalToWorldMatrixCached(m), 2);
}

TEST_F(TransformFixture, ScaleClassedAsNoneIsIgnoredByInversesAndTheLocalMatrixButNotByChildPositions)
{
    Transform* father = Make();
    Transform* child = Make(father);
    // 1.00005 lies inside the 1e-4 band that counts as no scale. The distance of 10000 used below
    // turns that small factor into half a unit, so the exact comparisons can tell whether it was
    // applied: 10000 if ignored, about 10000.5 if not.
    father->SetLocalScale(Vector3f(1.00005f, 1.0f, 1.0f));
    child->SetLocalPosition(Vector3f(10000.0f, 0.0f, 0.0f));

    EXPECT_EQ(father->InverseTransformPoint(Vector3f(10000.0f, 0.0f, 0.0f)).x, 10000.0f);
    Matrix4x4f local = father->GetLocalMatrix();
    EXPECT_EQ(local.Get(0, 0), 1.0f);
    // The walk of world positions applies every ancestor's scale.
    EXPECT_EQ(child->GetPosition().x, 10000.0f * 1.00005f);
}

TEST_F(TransformFixture, WorldValuesMatchTheNaiveProduct)
{
    std::vector<Transform*> chain = MakeChain(6);
    Transform* leaf = chain.back();
    const Matrix4x4f naive = NaiveLocalToWorld(*leaf);

    ExpectNear(leaf->GetPosition(), naive.GetPosition(), kWorldTolerance);
    // Multiplied from the root down, father on the left. The quaternions are used rather than the
    // naive matrix because level 4 scales non-uniformly above the turned level 5, which shears the
    // matrix so that no exact rotation can be read from it.
    Quaternionf naiveRotation = Quaternionf::Identity();
    for (Transform* t : chain)
        naiveRotation = naiveRotation * t->GetLocalRotation();
    ExpectSameRotation(leaf->GetRotation(), naiveRotation, 1e-5f);

    const Vector3f point(1.0f, -2.0f, 3.0f);
    const Vector3f world = leaf->TransformPoint(point);
    ExpectNear(world, naive.MultiplyPoint3(point), kWorldTolerance);
    ExpectNear(leaf->InverseTransformPoint(world), point, kWorldTolerance);

    // Takes the same world point back by matrix, so the matrix and InverseTransformPoint have to
    // agree on the inverse.
    Matrix4x4f worldToLocal = leaf->GetWorldToLocalMatrix();
    ExpectNear(worldToLocal.MultiplyPoint3(world), point, kWorldTolerance);

    // Directions ignore scale: lengths are kept.
    const Vector3f direction = leaf->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f));
    EXPECT_NEAR(Magnitude(direction), 1.0f, 1e-5f);
    ExpectNear(leaf->InverseTransformDirection(direction), Vector3f(0.0f, 0.0f, 1.0f), 1e-5f);

    // The rotation-and-scale block is the naive matrix's upper 3x3.
    const Matrix3x3f rotationAndScale = leaf->GetWorldRotationAndScale();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_NEAR(rotationAndScale.Get(row, column), naive.Get(row, column), kWorldTolerance);
}

TEST_F(TransformFixture, LossyScaleAndScaleMatrixOfARotatedChain)
{
    Transform* father = Make();
    Transform* child = Make(father);
    father->SetLocalRotation(EulerToQuaternion(Vector3f(0.0f, 0.7f, 0.0f), kRotationOrderZXY));
    father->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    child->SetLocalRotation(EulerToQuaternion(Vector3f(0.3f, 0.0f, 0.0f), kRotationOrderZXY));
    child->SetLocalScale(Vector3f(1.0f, 3.0f, 0.5f));
    // The offset is there to show that the scale matrix leaves translation out.
    child->SetLocalPosition(Vector3f(4.0f, 5.0f, 6.0f));

    // The father's scale is uniform, so the child's turn causes no shear and the scales multiply
    // per axis: 2 * 1, 2 * 3 and 2 * 0.5.
    ExpectNear(child->GetWorldScaleLossy(), Vector3f(2.0f, 6.0f, 1.0f), 1e-4f);
    Matrix4x4f scaleMatrix;
    EXPECT_EQ(child->GetWorldScaleMatrix(scaleMatrix), 2);
    EXPECT_NEAR(scaleMatrix.Get(1, 1), 6.0f, 1e-4f);
    EXPECT_EQ(scaleMatrix.GetPosition(), Vector3f(0.0f, 0.0f, 0.0f));

    // Without scale anywhere the scale matrix is the identity.
    Transform* plain = Make();
    plain->SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
    // scaleMatrix still holds the child's scale at this point, so the call has to write the
    // identity even when there is no scale to report.
    EXPECT_EQ(plain->GetWorldScaleMatrix(scaleMatrix), 0);
    Matrix4x4f identity;
    identity.SetIdentity();
    EXPECT_TRUE(CompareApproximately(scaleMatrix, identity, 0.0f));
}

TEST_F(TransformFixture, CachedMatricesDownA40DeepChainMatchTheNaiveProduct)
{
    // Deeper than the 31-entry fill stack, so the upper part takes the walk.
    std::vector<Transform*> chain = MakeChain(40);
    auto expectMatchesNaive = [](const Transform& t) {
        Matrix4x4f cached;
        t.GetLocalToWorldMatrixCached(cached);
        EXPECT_TRUE(CompareApproximately(cached, NaiveLocalToWorld(t), kWorldTolerance));
    };

    // The leaf must be asked first, while the caches are empty. Asking a transform higher up
    // before it would fill caches that the check on level 7 expects to find empty.
    expectMatchesNaive(*chain.back());
    // The stack filled levels 9-39; level 8 was walked, which fills only its own cache.
    EXPECT_TRUE(chain[9]->IsMatrixCacheValid());
    EXPECT_TRUE(chain[8]->IsMatrixCacheValid());
    EXPECT_FALSE(chain[7]->IsMatrixCacheValid());
    // Leaves every cache filled as well. Without that, the checks after the root moves would pass
    // on caches that had never been valid.
    for (Transform* t : chain)
        expectMatchesNaive(*t);

    // Moving the root invalidates every cache below it.
    chain.front()->SetLocalPosition(Vector3f(-3.0f, 7.0f, 1.0f));
    for (Transform* t : chain)
        EXPECT_FALSE(t->IsMatrixCacheValid());
    // Refills levels 8 to 39, which the next step needs: level 19 must be valid before the change
    // at level 20 for its check to mean anything.
    expectMatchesNaive(*chain.back());

    // A change in the middle leaves the upper caches alone.
    chain[20]->SetLocalRotation(EulerToQuaternion(Vector3f(0.4f, 0.0f, 0.0f), kRotationOrderZXY));
    EXPECT_TRUE(chain[19]->IsMatrixCacheValid());
    EXPECT_FALSE(chain[20]->IsMatrixCacheValid());
    EXPECT_FALSE(chain[39]->IsMatrixCacheValid());
    expectMatchesNaive(*chain[39]);
    expectMatchesNaive(*chain[25]);
}

TEST_F(TransformFixture, DeepChainWalkCombinesNegativeScaleParity)
{
    // 34 levels: the walk fills the upper transforms' caches; with two
    // negative scales up there, the parity must still cancel.
    std::vector<Transform*> chain;
    // All links are made while every pose is still the identity, so the scales set afterwards are
    // not balanced out by SetParent.
    for (int level = 0; level < 34; ++level)
        chain.push_back(Make(level > 0 ? chain.back() : nullptr));
    chain[0]->SetLocalScale(Vector3f(-1.0f, 1.0f, 1.0f));
    chain[1]->SetLocalScale(Vector3f(-1.0f, 1.0f, 1.0f));

    Matrix4x4f m;
    // The leaf is level 33, so the 31 stack entries cover levels 3 to 33 and level 2 takes the
    // walk, with both negative scales at or above it. Two mirrors leave even parity, hence 2 and
    // not 6.
    EXPECT_EQ(chain.back()->GetLocalToWorldMatrixCached(m), 2);
    // Reads level 2 again after the walk, so the bits kept with its cache must be right and not
    // just those returned for the leaf.
    EXPECT_EQ(chain[2]->GetLocalToWorldMatrixCached(m), 2);
}

TEST_F(TransformFixture, SettingAnEqualValueKeepsTheCachesAndADifferentOneDropsThem)
{
    Transform* father = Make();
    Transform* child = Make(father);
    father->SetLocalTRS(Vector3f(1.0f, 2.0f, 3.0f), Quaternionf::Identity(), Vector3f(2.0f, 2.0f, 2.0f));
    Matrix4x4f m;
    child->GetLocalToWorldMatrixCached(m);
    // Clears the flag after the setup, so that a set flag later on can only come from the calls
    // below.
    child->SetHasChanged(false);

    father->SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
    father->SetLocalRotation(Quaternionf::Identity());
    father->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    father->SetLocalTRS(Vector3f(1.0f, 2.0f, 3.0f), Quaternionf::Identity(), Vector3f(2.0f, 2.0f, 2.0f));
    // One check covers the four setters: if a single one of them treated an equal value as a
    // change, the child's cache would be gone. The child is examined because a father's change has
    // to reach it.
    EXPECT_TRUE(child->IsMatrixCacheValid());
    EXPECT_FALSE(child->GetHasChanged());

    father->SetLocalPosition(Vector3f(1.0f, 2.0f, 4.0f));
    EXPECT_FALSE(child->IsMatrixCacheValid());
    EXPECT_TRUE(child->GetHasChanged());
}

TEST_F(TransformFixture, RotationSettersNormaliseByTheQuaternionRule)
{
    Transform* t = Make();
    t->SetLocalRotation(Quaternionf(0.0f, 0.0f, 0.0f, 2.0f));
    EXPECT_EQ(t->GetLocalRotation(), Quaternionf(0.0f, 0.0f, 0.0f, 2.0f)); // stored as given

    // The length is 5. The expected value is written as the same divisions, 3 / 5 and 4 / 5,
    // because the comparison is exact.
    t->SetLocalRotationSafe(Quaternionf(0.0f, 3.0f, 0.0f, 4.0f));
    EXPECT_EQ(t->GetLocalRotation(), Quaternionf(0.0f, 3.0f / 5.0f, 0.0f, 4.0f / 5.0f));

    // The length is about 7.1e-6, too short to give a direction, so the result is the identity
    // instead of a scaled-up quaternion.
    t->SetLocalRotationSafe(Quaternionf(0.0f, 5e-6f, 0.0f, 5e-6f)); // shorter than 1e-5
    EXPECT_EQ(t->GetLocalRotation(), Quaternionf::Identity());

    t->SetLocalTRS(Vector3f(), Quaternionf(0.0f, 0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(t->GetLocalRotation(), Quaternionf::Identity());
}

TEST_F(TransformFixture, EulerAnglesWrapOnceIntoJustBelowZeroToAFullTurn)
{
    struct Case
    {
        float m_Radians; // the turn about Y that is set
        float m_MinDegrees;
        float m_MaxDegrees;
    };
    // -0.00005 radians is about -0.00286 degrees and stays as it is, while -0.001 radians is about
    // -0.0573 degrees and becomes 359.9427. The bounds leave room for float rounding.
    const Case cases[] = {
        {-0.00005f, -0.0030f, -0.0027f},          // within 1e-4 of 0: stays slightly negative
        {-0.001f, 359.94f, 359.95f},              // wraps up by a full turn
        {kTwoPI - 0.00005f, -0.0030f, -0.0027f},  // just below a full turn: slightly negative
        {1.0f, 57.29f, 57.30f},
    };
    Transform* t = Make();
    for (const Case& c : cases)
    {
        // A turn about Y holds the sine and cosine of half the angle. Just below a full turn the
        // cosine is close to -1, which is the negated form of a tiny negative turn, so that row
        // shares the bounds of the first.
        t->SetLocalRotation(Quaternionf(0.0f, std::sin(c.m_Radians * 0.5f), 0.0f, std::cos(c.m_Radians * 0.5f)));
        const Vector3f degrees = t->GetLocalEulerAngles(kRotationOrderZXY);
        EXPECT_GE(degrees.y, c.m_MinDegrees) << c.m_Radians;
        EXPECT_LE(degrees.y, c.m_MaxDegrees) << c.m_Radians;
    }

    // Degrees in, the same rotation out.
    t->SetLocalEulerAngles(Vector3f(10.0f, 20.0f, 30.0f), kRotationOrderZXY);
    ExpectNear(t->GetLocalEulerAngles(kRotationOrderZXY), Vector3f(10.0f, 20.0f, 30.0f), 1e-3f);
}

TEST_F(TransformFixture, WorldSettersPlaceTheTransformUnderAScaledTurnedFather)
{
    Transform* father = Make();
    Transform* child = Make(father);
    // The scale is uniform so that the child's world rotation can be set exactly; the turn and
    // offset make local and world values differ.
    father->SetLocalTRS(Vector3f(1.0f, 2.0f, 3.0f), EulerToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), kRotationOrderZXY),
                        Vector3f(2.0f, 2.0f, 2.0f));

    const Vector3f target(-4.0f, 5.0f, 0.5f);
    const Quaternionf targetRotation = EulerToQuaternion(Vector3f(0.3f, -0.2f, 0.1f), kRotationOrderZXY);
    child->SetPosition(target);
    ExpectNear(child->GetPosition(), target, kWorldTolerance);
    child->SetRotationSafe(targetRotation);
    ExpectSameRotation(child->GetRotation(), targetRotation, 1e-5f);

    child->SetPositionAndRotation(Vector3f(0.0f, 0.0f, 0.0f), Quaternionf::Identity());
    ExpectNear(child->GetPosition(), Vector3f(0.0f, 0.0f, 0.0f), kWorldTolerance);
    ExpectSameRotation(child->GetRotation(), Quaternionf::Identity(), 1e-5f);

    // The local point (1, 0, 0) lands on the target.
    child->SetPositionAtLocalPoint(target, Vector3f(1.0f, 0.0f, 0.0f));
    // The world rotation was just set to identity and the father scales by 2, so the local point
    // lies 2 units along x from the child's own position, which ends near (-6, 5, 0.5).
    ExpectNear(child->TransformPoint(Vector3f(1.0f, 0.0f, 0.0f)), target, kWorldTolerance);
}

TEST_F(TransformFixture, RotateAroundTurnsAboutAWorldAxisAndIgnoresAZeroAxis)
{
    Transform* father = Make();
    Transform* child = Make(father);
    father->SetLocalRotation(EulerToQuaternion(Vector3f(0.5f, 0.0f, 0.0f), kRotationOrderZXY));
    Matrix4x4f m;
    // Fills the cache, so that its staying valid after the zero axis shows that nothing was
    // changed.
    child->GetLocalToWorldMatrixCached(m);

    child->RotateAroundInternal(Vector3f(0.0f, 0.0f, 0.0f), 1.0f);
    EXPECT_EQ(child->GetLocalRotation(), Quaternionf::Identity());
    EXPECT_TRUE(child->IsMatrixCacheValid());

    const Quaternionf before = child->GetRotation();
    child->RotateAroundInternal(Vector3f(0.0f, 1.0f, 0.0f), kPI * 0.5f);
    const Quaternionf turn(0.0f, std::sin(kPI * 0.25f), 0.0f, std::cos(kPI * 0.25f));
    // The turn stands on the left because the axis is in world space. The father's turn about x
    // makes before * turn a different rotation, so an axis taken as local would fail here.
    ExpectSameRotation(child->GetRotation(), turn * before, 1e-5f);
    EXPECT_FALSE(child->IsMatrixCacheValid());
}

TEST_F(TransformFixture, SilentSettersIgnoreTinyChangesAndPendingBitsAreSentOncePerSubtree)
{
    Transform* root = Make();
    Transform* middle = Make(root);
    Transform* leaf = Make(middle);
    Matrix4x4f m;
    // Consume the construction's pending bits.
    root->SendTransformChanged(0);
    ASSERT_EQ(leaf->GetPendingChangeBits(), 0u);

    // The three values differ from the current ones by too little to count. They must be dropped
    // entirely: no bit is set and the stored position stays exactly zero.
    middle->SetLocalPositionSilently(Vector3f(1e-6f, 0.0f, 0.0f));
    middle->SetLocalRotationSilently(-middle->GetLocalRotation()); // the same rotation
    middle->SetLocalScaleSilently(Vector3f(1.0f, 1.0f, 1.0f + 1e-6f));
    EXPECT_EQ(middle->GetPendingChangeBits(), 0u);
    EXPECT_EQ(middle->GetLocalPosition(), Vector3f(0.0f, 0.0f, 0.0f));

    // The leaf's cache has to be valid before the silent writes, or the two checks on it below
    // would show nothing.
    leaf->GetLocalToWorldMatrixCached(m);
    middle->SetLocalPositionSilently(Vector3f(0.5f, 0.0f, 0.0f));
    leaf->SetLocalScaleSilently(Vector3f(2.0f, 2.0f, 2.0f));
    // Each silent setter marks only the transform it is called on: 0x01 for the middle's position
    // and 0x08 for the leaf's scale. The middle's change does not show on the leaf until the bits
    // are sent.
    EXPECT_EQ(middle->GetPendingChangeBits(), 0x01u);
    EXPECT_EQ(leaf->GetPendingChangeBits(), 0x08u);
    EXPECT_EQ(leaf->GetOwnScaleBits(), 1); // reclassified at once
    EXPECT_TRUE(leaf->IsMatrixCacheValid()); // nothing marked yet

    // The root has no change of its own, so the call must still look further down to find the
    // middle's bits.
    root->SendPendingChanges();
    EXPECT_EQ(middle->GetPendingChangeBits(), 0u);
    EXPECT_EQ(leaf->GetPendingChangeBits(), 0u); // consumed by the father's marking
    EXPECT_FALSE(leaf->IsMatrixCacheValid());
    leaf->GetLocalToWorldMatrixCached(m);
    EXPECT_TRUE(CompareApproximately(m, NaiveLocalToWorld(*leaf), 1e-6f));
}

TEST_F(TransformFixture, UnparentingKeepsTheWorldPoseAndScale)
{
    Transform* father = Make();
    Transform* child = Make(father);
    // Both scales are uniform because a turned child under a non-uniform scale could be sheared,
    // and a sheared pose cannot be kept in a position, rotation and scale.
    father->SetLocalTRS(Vector3f(3.0f, -1.0f, 2.0f), EulerToQuaternion(Vector3f(0.2f, 0.9f, -0.4f), kRotationOrderZXY),
                        Vector3f(2.0f, 2.0f, 2.0f));
    child->SetLocalTRS(Vector3f(1.0f, 1.0f, 1.0f), EulerToQuaternion(Vector3f(0.1f, 0.0f, 0.3f), kRotationOrderZXY),
                       Vector3f(1.5f, 1.5f, 1.5f));
    const Matrix4x4f before = NaiveLocalToWorld(*child);

    ASSERT_TRUE(child->SetParent(nullptr));
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_EQ(father->GetChildrenCount(), 0u);
    EXPECT_TRUE(CompareApproximately(NaiveLocalToWorld(*child), before, kWorldTolerance));
    // Without a father the local scale has to carry the whole world scale: 2 * 1.5 = 3.
    ExpectNear(child->GetLocalScale(), Vector3f(3.0f, 3.0f, 3.0f), 1e-4f);

    // And back under a different father.
    Transform* other = Make();
    other->SetLocalTRS(Vector3f(-5.0f, 0.0f, 0.0f), EulerToQuaternion(Vector3f(0.0f, 0.0f, 1.2f), kRotationOrderZXY),
                       Vector3f(0.5f, 0.5f, 0.5f));
    ASSERT_TRUE(child->SetParent(other));
    EXPECT_EQ(&other->GetChild(0), child);
    // Compared with the matrix taken before the first unlinking, so errors of both moves add up
    // here. Under a father scaled by 0.5 the local scale has to become 3 / 0.5 = 6.
    EXPECT_TRUE(CompareApproximately(NaiveLocalToWorld(*child), before, kWorldTolerance));
}
} // namespace
} // namespace Nuvra::Testing
