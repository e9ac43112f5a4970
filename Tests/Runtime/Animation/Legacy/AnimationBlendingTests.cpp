// Legacy blending: the layered weights the states get per target, rotations
// of opposite sign, additive states on top, the general path past 32
// blend states, and bindings that miss or lose their target.

#include "Runtime/Core/Math/Quaternion.h"
#include "Tests/Runtime/Animation/Legacy/LegacyAnimationTestSupport.h"

#include <cmath>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
constexpr float kTolerance = 1e-5f;

void ExpectNear(const Vector3f& actual, const Vector3f& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

class LegacyAnimationBlending : public LegacyAnimationHierarchy
{
protected:
    // A clip that holds path at value.
    AnimationClip* HoldClip(const char* name, const char* path, const Vector3f& value)
    {
        // Both ends of the move are the same value, so the sampled result does not depend on the
        // state's time. Expected positions then come from weights and layers alone.
        return MoveClip(name, path, value, value, 1.0f, AnimationState::kWrapLoop);
    }
    // Looks the state up by name, so the tests here call it only after adding their clips and
    // building the states. It leaves time and blend mode as they were.
    void Enable(const char* name, int32_t layer, float weight)
    {
        AnimationState& state = State(name);
        state.SetEnabled(true);
        state.SetLayer(layer);
        state.SetWeight(weight);
    }
};

// Checks how weight is handed down the layers, separately for each target: a higher layer takes
// its share first and a lower one gets what remains. With 0.6 on layer 1 and 1.0 on layer 0, the
// child gets 0.6 of x and 0.4 of y. Weights that do not fill a target are scaled up, so a lone
// state at 0.3 still writes its whole value.
TEST_F(LegacyAnimationBlending, LayeredWeightsPerTarget)
{
    struct StateSetup
    {
        const char* m_Name;
        const char* m_Path;
        Vector3f m_Value;
        int32_t m_Layer;
        float m_Weight;
    };
    struct Case
    {
        const char* m_Title;
        std::vector<StateSetup> m_States;
        // Expected local positions after one sample. A target that no state of the case animates
        // is expected to stay at zero, where the new hierarchy starts it.
        Vector3f m_Child;
        Vector3f m_Leaf;
    };
    const Vector3f x(1, 0, 0), y(0, 1, 0), z(0, 0, 1), zero(0, 0, 0);
    const Case cases[] = {
        {"one state of weight 0.3 is written whole", {{"A", "Child", x, 0, 0.3f}}, x, zero},
        {"layer 1 at 0.6 over layer 0 gives 0.6 and 0.4", {{"A", "Child", x, 1, 0.6f}, {"B", "Child", y, 0, 1.0f}},
         Vector3f(0.6f, 0.4f, 0), zero},
        {"two top states of weight 1 share, the lower one gets nothing",
         {{"A", "Child", x, 1, 1.0f}, {"B", "Child", y, 1, 1.0f}, {"C", "Child", z, 0, 1.0f}}, Vector3f(0.5f, 0.5f, 0),
         zero},
        {"a property only a lower layer animates gets full weight",
         {{"A", "Child", x, 1, 1.0f}, {"B", "Child/Leaf", y, 0, 0.5f}}, x, y},
        // Sorted: C (layer 2), B (layer 1, the leaf only), A (layer 1). For
        // the child the layer change is seen at B, which does not animate
        // it, so A joins C's group: weights 0.5 and 1 of 1.5.
        {"layers 2, 1, 1 with the middle one not contributing",
         {{"C", "Child", x, 2, 0.5f}, {"B", "Child/Leaf", y, 1, 1.0f}, {"A", "Child", z, 1, 1.0f}},
         Vector3f(1.0f / 3.0f, 0, 2.0f / 3.0f), y},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Title);
        // The framework sets the fixture up once for the whole test, so each case rebuilds it by
        // hand. Otherwise the states and positions of the case before would leak into this one.
        TearDown();
        SetUp();
        for (const StateSetup& s : c.m_States)
            Anim().AddClip(HoldClip(s.m_Name, s.m_Path, s.m_Value), s.m_Name);
        Anim().BuildStatesIfNeeded();
        for (const StateSetup& s : c.m_States)
            Enable(s.m_Name, s.m_Layer, s.m_Weight);
        Anim().Sample();
        ExpectNear(Child().GetLocalPosition(), c.m_Child);
        ExpectNear(Leaf().GetLocalPosition(), c.m_Leaf);
    }
}

// The two states hold q and -q, which are the same rotation. Summed as they stand with equal
// weights they would cancel to zero, so the blend has to bring them to one sign first.
TEST_F(LegacyAnimationBlending, OppositeSignRotationsBlendToTheRotation)
{
    const Quaternionf q = Normalize(Quaternionf(0.0f, 0.7071068f, 0.0f, 0.7071068f));
    const Quaternionf values[] = {q, -q};
    const char* names[] = {"Plus", "Minus"};
    for (int i = 0; i < 2; ++i)
    {
        AnimationClip* clip = NewClip(names[i], AnimationState::kWrapLoop);
        QuaternionCurve curve;
        curve.path = "Child";
        curve.curve.AddKey(KeyframeQuat(0.0f, values[i]));
        curve.curve.AddKey(KeyframeQuat(1.0f, values[i]));
        clip->GetRotationCurves().push_back(curve);
        // The curve was pushed straight into the clip's own list, so the clip is told about the
        // change before it is added to the animation.
        clip->ClipWasModified(true);
        Anim().AddClip(clip, names[i]);
    }
    Anim().BuildStatesIfNeeded();
    Enable("Plus", 0, 1.0f);
    Enable("Minus", 0, 1.0f);
    Anim().Sample();
    const Quaternionf r = Child().GetLocalRotation();
    // Either sign of the result is the right rotation, hence the absolute value of the dot
    // product.
    EXPECT_NEAR(std::fabs(Dot(r, q)), 1.0f, kTolerance);
}

TEST_F(LegacyAnimationBlending, AdditiveStatesAddTheirChangeClampedToWeightOne)
{
    Anim().AddClip(HoldClip("Base", "Child", Vector3f(0, 0, 1)), "Base");
    // Moves from (0, 0, 0) to (2, 0, 0): at 0.5 its change is (1, 0, 0).
    Anim().AddClip(MoveClip("Nudge", "Child", Vector3f(0, 0, 0), Vector3f(2, 0, 0), 1.0f), "Nudge");
    Anim().BuildStatesIfNeeded();
    Enable("Base", 0, 1.0f);
    struct Case
    {
        float m_Weight;
        Vector3f m_Expected;
    };
    // The nudge's change at time 0.5 is (1, 0, 0), added to the base's (0, 0, 1). Weight 2 counts
    // as 1 and gives x = 1, while 0.5 gives x = 0.5. Weight 0.00005 must add nothing at all:
    // applied, it would move x by 0.00005, which is five times the tolerance and would fail.
    const Case cases[] = {
        {2.0f, Vector3f(1, 0, 1)},
        {0.5f, Vector3f(0.5f, 0, 1)},
        {0.00005f, Vector3f(0, 0, 1)},
    };
    // The cases share one hierarchy without a new setup. The base state writes the child again at
    // each sample, so an earlier nudge must not add up into the next case.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Weight);
        AnimationState& nudge = State("Nudge");
        nudge.SetBlendMode(AnimationState::kAdditive);
        Enable("Nudge", 0, c.m_Weight);
        nudge.SetTime(0.5);
        Anim().Sample();
        ExpectNear(Child().GetLocalPosition(), c.m_Expected);
    }
}

// The choice of path depends on the number of states, disabled ones included, and not on how many
// are enabled. The blended position must be the plain average on either path.
TEST_F(LegacyAnimationBlending, PastThirtyTwoBlendStatesTheGeneralPathBlendsAll)
{
    struct Case
    {
        const char* m_Title;
        int m_Enabled;
        int m_Disabled;
    };
    const Case cases[] = {
        {"33 candidates", 33, 0},
        {"32 candidates and one disabled state after them", 32, 1},
        {"32 candidates alone take the masked path", 32, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Title);
        TearDown();
        SetUp();
        // Names sorted descending put "S00" last: the disabled one is after all.
        const int total = c.m_Enabled + c.m_Disabled;
        for (int i = 0; i < total; ++i)
        {
            // Counting from 100 keeps each number at three digits, so the names sort as text in
            // the same order as their indices.
            const std::string name = "S" + std::to_string(100 + i);
            Anim().AddClip(HoldClip(name.c_str(), "Child", Vector3f(static_cast<float>(i), 0, 0)), name.c_str());
        }
        Anim().BuildStatesIfNeeded();
        float sum = 0.0f;
        // The first m_Disabled states are left disabled and out of the sum. The expected x is 528
        // / 33 = 16 for the first case, 528 / 32 = 16.5 for the second and 496 / 32 = 15.5 for the
        // third.
        for (int i = c.m_Disabled; i < total; ++i)
        {
            Enable(("S" + std::to_string(100 + i)).c_str(), 0, 1.0f);
            sum += static_cast<float>(i);
        }
        Anim().Sample();
        // True stands for the masked path. The second case has 32 enabled states but 33 in total,
        // so it expects false.
        EXPECT_EQ(Anim().PrepareActiveStates(), c.m_Enabled + c.m_Disabled <= 32);
        EXPECT_NEAR(Child().GetLocalPosition().x, sum / static_cast<float>(c.m_Enabled), 1e-4f);
    }
}

// A clip whose path finds no object must neither disturb other transforms nor stop the states
// beside it. The child starts at (5, 5, 5) so that a stray write to it would show.
TEST_F(LegacyAnimationBlending, AMissingPathAnimatesNothing)
{
    Child().SetLocalPosition(Vector3f(5, 5, 5));
    Anim().AddClip(HoldClip("Lost", "Nowhere", Vector3f(1, 0, 0)), "Lost");
    Anim().AddClip(HoldClip("Leafy", "Child/Leaf", Vector3f(0, 1, 0)), "Leafy");
    Anim().BuildStatesIfNeeded();
    Enable("Lost", 0, 1.0f);
    Enable("Leafy", 0, 1.0f);
    Anim().Sample();
    ExpectNear(Child().GetLocalPosition(), Vector3f(5, 5, 5));
    ExpectNear(Leaf().GetLocalPosition(), Vector3f(0, 1, 0));
}

TEST_F(LegacyAnimationBlending, ADestroyedTargetIsReboundBeforeTheNextWrite)
{
    Anim().AddClip(HoldClip("Leafy", "Child/Leaf", Vector3f(0, 3, 0)), "Leafy");
    Anim().BuildStatesIfNeeded();
    Enable("Leafy", 0, 1.0f);
    Anim().Sample();
    ExpectNear(Leaf().GetLocalPosition(), Vector3f(0, 3, 0));

    // The leaf goes; a new one of the same name takes its place.
    DestroyObjectChecked(m_Leaf, true);
    m_Leaf = CreateGameObject("Leaf", "Transform", nullptr);
    // The new leaf has to hang under the child, because the clip finds its target by the path
    // "Child/Leaf". No state is rebuilt here: the next sample has to notice the lost target by
    // itself.
    m_Leaf->GetTransform().SetParent(&Child());
    Anim().Sample();
    ExpectNear(Leaf().GetLocalPosition(), Vector3f(0, 3, 0));
    // Exactly one entry means the destroyed transform was dropped from the list and not kept
    // beside the new one. The assert also guards the index below.
    ASSERT_EQ(Anim().GetAnimatedTransforms().size(), 1u);
    EXPECT_EQ(Anim().GetAnimatedTransforms()[0], &Leaf());
}

TEST_F(LegacyAnimationBlending, AStateWhoseClipIsDestroyedKeepsItsRangeAndNameAndSamplesNothing)
{
    // The clip runs 4 units along z in 2 seconds, so at time 1 the child stands at z = 2.
    AnimationClip* gone = MoveClip("Gone", "Child", Vector3f(0, 0, 0), Vector3f(0, 0, 4), 2.0f);
    Anim().AddClip(gone, "Gone");
    Anim().AddClip(HoldClip("Leafy", "Child/Leaf", Vector3f(0, 1, 0)), "Leafy");
    Anim().BuildStatesIfNeeded();
    Enable("Gone", 0, 1.0f);
    Enable("Leafy", 0, 1.0f);
    State("Gone").SetTime(1.0);
    Anim().Sample();
    ExpectNear(Child().GetLocalPosition(), Vector3f(0, 0, 2));

    DestroySingleObject(gone);
    // Both positions are moved away from what the first sample wrote. The child then shows that
    // nothing writes it any more, and the leaf that the remaining state does.
    Child().SetLocalPosition(Vector3f(5, 5, 5));
    Leaf().SetLocalPosition(Vector3f(0, 0, 0));
    AnimationState& state = State("Gone");
    EXPECT_EQ(state.GetClip(), nullptr);
    // The clip is gone, so the end of the range, 2 seconds, must come from what the state itself
    // kept.
    EXPECT_EQ(state.GetClipStop(), 2.0f);
    EXPECT_FALSE(state.HasEvents());
    Anim().Sample();
    // The other state still plays; the child is no one's target any more.
    ExpectNear(Child().GetLocalPosition(), Vector3f(5, 5, 5));
    ExpectNear(Leaf().GetLocalPosition(), Vector3f(0, 1, 0));
}

TEST_F(LegacyAnimationBlending, EulerCurvesAndAdditiveRotations)
{
    // A base rotation of 90 degrees about y from an Euler curve, and an
    // additive quaternion curve turning from identity to 90 degrees about x.
    AnimationClip* base = NewClip("Base", AnimationState::kWrapLoop);
    Vector3Curve euler;
    euler.path = "Child";
    AddLine(euler, Vector3f(0, 90, 0), Vector3f(0, 90, 0), 1.0f);
    base->GetEulerCurves().push_back(euler);
    base->ClipWasModified(true);
    // Clamping matters for the sample at time 1, the very end of the clip: it holds the last key
    // there, where a looping clip could wrap back to identity.
    AnimationClip* tilt = NewClip("Tilt", AnimationState::kWrapClampForever);
    QuaternionCurve turn;
    turn.path = "Child";
    const Quaternionf quarterX(0.7071068f, 0.0f, 0.0f, 0.7071068f);
    turn.curve.AddKey(KeyframeQuat(0.0f, Quaternionf::Identity()));
    turn.curve.AddKey(KeyframeQuat(1.0f, quarterX));
    tilt->GetRotationCurves().push_back(turn);
    tilt->ClipWasModified(true);
    Anim().AddClip(base, "Base");
    Anim().AddClip(tilt, "Tilt");
    Anim().BuildStatesIfNeeded();
    Enable("Base", 0, 1.0f);
    Anim().Sample();
    // The Euler curve's keys are in degrees, while this conversion takes radians: 1.5707964 is the
    // same 90 degrees.
    const Quaternionf quarterY = EulerToQuaternion(Vector3f(0, 1.5707964f, 0), kRotationOrderZXY);
    EXPECT_NEAR(std::fabs(Dot(Child().GetLocalRotation(), quarterY)), 1.0f, kTolerance);

    // Fully applied at its end, the additive turn follows the base rotation.
    State("Tilt").SetBlendMode(AnimationState::kAdditive);
    Enable("Tilt", 0, 1.0f);
    State("Tilt").SetTime(1.0);
    Anim().Sample();
    // The order of the product is part of the check, since these two quarter turns do not commute:
    // the additive turn multiplies on the right, in the frame the base rotation has already
    // turned.
    EXPECT_NEAR(std::fabs(Dot(Child().GetLocalRotation(), quarterY * quarterX)), 1.0f, kTolerance);
}
} // namespace
} // namespace Nuvra::Testing
