// Controller bindings: an animation set bound to a hierarchy (constant
// transform values dropped when they equal the scene, human bones left to
// the humanoid pose, root indices, defaults read from the scene), the
// optimised variant through the avatar skeleton, the bulk writers with
// their batched awake calls and root rules, and targets destroyed while
// bound.

#include "Runtime/Animation/PropertyBindings/ControllerBindings.h"

#include "Runtime/Animation/Motivo/ValueArrayOperations.h"
#include "Runtime/Animation/PropertyBindings/AvatarTransformBindings.h"
#include "Runtime/Animation/PropertyBindings/PropertyBindingCache.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/RectTransform.h"
#include "Tests/Runtime/Animation/Motivo/MotivoTestSupport.h"
#include "Tests/Runtime/Animation/PropertyBindings/AvatarBindingsTestSupport.h"
#include "Tests/Runtime/Animation/PropertyBindings/BindingTestComponent.h"
#include "Tests/Support/AvatarFixtures.h"
#include "Tests/Support/ControllerFixtures.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
namespace
{
using namespace Motivo;

// The attribute is a field path and may reach into a nested struct, as in "m_Shadows.m_Strength".
// No scene is needed at this stage: whether the path and class exist is settled when the set is
// bound.
GenericBinding PropertyBinding(const char* path, int32_t classID, const char* attribute, bool reference = false)
{
    GenericBinding binding;
    PropertyBindingCache::Get()->CreateGenericBinding(path, classID, 0, attribute, reference, binding);
    return binding;
}

// Owns at most one bindings object and one value array, both made with the counting allocator.
// Tests that skip Bind and create bindings themselves store them in m_Bindings, so that the
// destructor releases them too.
class ControllerBindingsTest : public ::testing::Test
{
protected:
    // The body runs before the members are destroyed, so the scene and the avatars still exist
    // while the bindings that refer to them are released.
    ~ControllerBindingsTest() override
    {
        DestroyControllerBindings(m_Bindings, m_Allocator);
        if (m_Values != nullptr)
            DestroyValueArray(m_Values, m_Allocator);
        EXPECT_EQ(m_Allocator.m_Live, 0);
    }
    ControllerBindings& Bind(AnimationSetBindings& set, Transform& root, bool allowDropping = false,
                             const AvatarConstant* avatar = nullptr)
    {
        // Releases the earlier bindings first, so a test may bind repeatedly without leaving a
        // live allocation. References returned by an earlier call are dead afterwards.
        DestroyControllerBindings(m_Bindings, m_Allocator);
        m_Bindings = CreateControllerBindings(set, root, avatar != nullptr ? *avatar : *m_NoAvatar, nullptr,
                                              allowDropping, m_Allocator);
        return *m_Bindings;
    }
    // A value array of the bindings' values, starting from their defaults.
    ValueArray& Values()
    {
        // Built once, from the bindings current at the first call, which must already exist. A
        // later Bind does not rebuild it, so a test that rebinds to another set cannot use it for
        // the new one.
        if (m_Values == nullptr)
        {
            m_Values = CreateValueArray(*m_Bindings->m_BindingValues->m_ValueConstant, m_Allocator);
            // Starting from the defaults means that a write without edits changes nothing, and
            // that a test need set only the values it cares about.
            ValueArrayCopy(*m_Bindings->m_BindingValues->m_DefaultValueArray, *m_Values);
        }
        return *m_Values;
    }

    memory::ChainedAllocator m_Blob;
    TOSVector m_TOS;
    // Stands in when a test passes no avatar. The initialiser allocates from m_Blob, so that
    // member has to be declared before this one.
    AvatarConstant* m_NoAvatar = NewBlobRecord<AvatarConstant>(m_Blob);
    Motivo::Testing::CountingAllocator m_Allocator;
    ControllerBindings* m_Bindings = nullptr;
    ValueArray* m_Values = nullptr;
    // Declared last and so destroyed first among the members, by which time the destructor body
    // has released the bindings.
    HierarchyBuilder m_Scene;
};

TEST_F(ControllerBindingsTest, ConstantsEqualToTheSceneAreDroppedWhenAllowed)
{
    Transform& a = m_Scene.Add("A");
    Transform& b = m_Scene.Add("B");
    // This position and B's scale match the constants added below, so the outcome of each case
    // hangs on A's rotation.
    a.SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
    b.SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    struct Case
    {
        const char* m_Name;
        float m_RotationY; // A's constant rotation y (the scene holds 0)
        bool m_Allow;
        // The animated curve is always kept, so 1 means that all three constants went and 4 that
        // all stayed.
        uint64_t m_Kept;
        // Set in the cases where no constant is left; dropping just some of them is not enough.
        uint8_t m_Limit;
    };
    // The scene's rotation is the identity. 9e-6 is under the 1e-5 tolerance and counts as equal,
    // 2e-5 is over it. In the last case only B's scale, which follows the differing rotation, is
    // dropped: 1 animated + 2 constants = 3.
    const Case cases[] = {
        {"all equal, allowed", 0.0f, true, 1, 1},
        {"all equal, not allowed", 0.0f, false, 4, 0},
        {"within 1e-5", 9e-6f, true, 1, 1},
        // Keeps the rotation and the equal constant before it.
        {"differs by 2e-5", 2e-5f, true, 3, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        HandBuiltSet built;
        built.AddTransform("B", GenericBinding::kPosition);
        built.AddConstantTransform("A", GenericBinding::kPosition, {1.0f, 2.0f, 3.0f});
        built.AddConstantTransform("A", GenericBinding::kRotation, {0.0f, c.m_RotationY, 0.0f, 1.0f});
        built.AddConstantTransform("B", GenericBinding::kScale, {2.0f, 2.0f, 2.0f});
        // A has no Light in this scene, yet the float still takes a slot in the value array. The
        // expected sizes are therefore 2, 5, 2 and 4.
        built.AddFloat(PropertyBinding("A", ClassIDs::Light, "m_Intensity"));
        AnimationSetBindings& set = built.Build();
        ControllerBindings& bindings = Bind(set, m_Scene.Root(), c.m_Allow);
        EXPECT_EQ(bindings.m_TransformTargetCount, c.m_Kept);
        EXPECT_EQ(bindings.m_LimitClipCurves, c.m_Limit);
        // The float, then the kept transform values.
        EXPECT_EQ(bindings.m_BindingValues->m_ValueConstant->m_ValueArray.size(), 1 + c.m_Kept);
    }
}

TEST_F(ControllerBindingsTest, HumanBonesAreLeftToTheHumanoidPose)
{
    AvatarConstant* avatar = BuildHumanoidRig(m_Blob, m_TOS);
    Transform& hips = m_Scene.Add("Hips");
    Transform& prop = m_Scene.Add("Prop");
    prop.SetLocalPosition(Vector3f(0.0f, 0.5f, 0.0f));
    HandBuiltSet built;
    built.AddTransform("Hips", GenericBinding::kPosition);
    built.AddTransform("Prop", GenericBinding::kPosition);
    AnimationSetBindings& set = built.Build();
    ControllerBindings& bindings = Bind(set, m_Scene.Root(), false, avatar);
    ASSERT_EQ(bindings.m_TransformTargetCount, 2u);
    // The record stays with a null target instead of being removed, so the prop keeps target 1 and
    // position value 1.
    EXPECT_EQ(bindings.m_TransformTargets[0].m_TargetObject, nullptr);
    EXPECT_EQ(bindings.m_TransformTargets[1].m_TargetObject, &prop);
    // Both curves are positions; the rotation bit is expected because the avatar is a humanoid.
    EXPECT_EQ(bindings.m_TransformChangeMask, kTransformChangePosition | kTransformChangeRotation);
    // The prop's node (9) takes position value 1; the hips' node none.
    const BindingValues& values = *bindings.m_BindingValues;
    EXPECT_EQ(values.m_SkeletonBindings[9].m_PositionIndex, 1u);
    EXPECT_EQ(values.m_SkeletonBindings[1].m_PositionIndex, TransformBinding::kUnbound);
    // Taken from the prop's position in the scene, not from the avatar.
    EXPECT_EQ(values.m_DefaultValueArray->m_PositionValues[1], float4(0.0f, 0.5f, 0.0f, 0.0f));

    // Without a humanoid the same curve binds.
    AvatarConstant* generic = BuildGenericRig(m_Blob, m_TOS, 2, -1);
    // Binds the same set again, which destroys the bindings above: the references bindings and
    // values must not be used after this.
    EXPECT_EQ(Bind(set, m_Scene.Root(), false, generic).m_TransformTargets[0].m_TargetObject, &hips);
}

TEST_F(ControllerBindingsTest, ParameterDefaultsReplaceTheDefaultsOfTheValuesDrivingThem)
{
    // Parameters: bool 11 (true), float 12 (0.75), quaternion 13. Float
    // binding 0 drives parameter 12, float binding 1 is linked to the bool,
    // whose type differs: it keeps the scene's value.
    ControllerConstant* controller = MakeSampleController(m_Blob);
    // The default of parameter 12, chosen to differ from anything the scene holds.
    controller->m_DefaultValues->m_FloatValues[0] = 0.75f;
    m_Scene.Add("A", nullptr, "Transform", "Light");
    HandBuiltSet built;
    built.AddFloat(PropertyBinding("", ClassIDs::Animator, "Speed"));
    built.AddFloat(PropertyBinding("A", ClassIDs::Light, "m_Intensity"));
    // One entry per parameter, in the controller's order: the bool is linked to float binding 1,
    // the float to binding 0, and the quaternion to none.
    built.SetParameterLinks({1, 0, -1});
    AnimationSetBindings& set = built.Build();
    // Called directly because Bind passes no controller. Storing the result in m_Bindings leaves
    // the release to the fixture.
    m_Bindings = CreateControllerBindings(set, m_Scene.Root(), *m_NoAvatar, controller, false, m_Allocator);
    const BindingValues& values = *m_Bindings->m_BindingValues;
    // The linked parameter has the same type as the value, so its 0.75 becomes the value's
    // default.
    EXPECT_EQ(values.m_DefaultValueArray->m_FloatValues[0], 0.75f);
    EXPECT_EQ(values.m_DefaultValueArray->m_FloatValues[1], 1.0f); // the light's intensity
    ASSERT_EQ(values.m_LayerCount, 2u);
    EXPECT_EQ(values.m_LayerRootMotionMask[0], 1); // no skeleton masks
    EXPECT_EQ(values.m_LayerRootMotionMask[1], 1);
}

TEST_F(ControllerBindingsTest, AnchoredPositionCurveMarksTheRectTransformMoved)
{
    Transform& panel = m_Scene.Add("Panel", nullptr, "RectTransform");
    HandBuiltSet built;
    built.AddFloat(PropertyBinding("Panel", ClassIDs::RectTransform, "m_AnchoredPosition.x"));
    AnimationSetBindings& set = built.Build();
    ControllerBindings& bindings = Bind(set, m_Scene.Root());
    // Checked first, since an unbound record would make the "nothing changes" check below pass for
    // the wrong reason.
    ASSERT_NE(bindings.m_FloatTargets[0].m_BindType, BoundProperty::kBindUnbound);
    // Clears what building the scene left pending, so that bits seen later come from the float
    // writer.
    m_Scene.Root().SendPendingChanges();
    ASSERT_EQ(panel.GetPendingChangeBits(), 0u);

    ValueArray& values = Values();
    SetGenericFloatValues(bindings, values); // the default: nothing changes
    EXPECT_EQ(panel.GetPendingChangeBits(), 0u);
    // Reset so that the true value expected below can come only from the second write.
    panel.SetHasChanged(false);
    values.m_FloatValues[0] = 12.0f;
    SetGenericFloatValues(bindings, values);
    // Marked moved; the awake that follows lays the rectangle out and
    // dispatches the change.
    EXPECT_EQ(static_cast<RectTransform&>(panel).GetAnchoredPosition().x, 12.0f);
    EXPECT_TRUE(panel.GetHasChanged());
    // The local position has followed the anchored one, which shows that the layout ran and the
    // field was not merely stored.
    EXPECT_EQ(panel.GetLocalPosition().x, 12.0f);
}

TEST_F(ControllerBindingsTest, AwakeOncePerRunOfChangesToOneObject)
{
    m_Scene.Add("A", nullptr, "Transform", "Light");
    m_Scene.Add("B", nullptr, "Transform", "Light");
    HandBuiltSet built;
    built.AddFloat(PropertyBinding("A", ClassIDs::Light, "m_Intensity"));
    built.AddFloat(PropertyBinding("A", ClassIDs::Light, "m_Shadows.m_Strength"));
    built.AddFloat(PropertyBinding("B", ClassIDs::Light, "m_Intensity"));
    // A's third curve is kept apart from its first two by B's, so changes to A can fall into two
    // separate runs.
    built.AddFloat(PropertyBinding("A", ClassIDs::Light, "m_Flag"));
    AnimationSetBindings& set = built.Build();
    ControllerBindings& bindings = Bind(set, m_Scene.Root());
    // The component's ID, not the game object's, because the component logs its own ID on awake.
    const int32_t a = bindings.m_FloatTargets[0].m_TargetObject->GetInstanceID();
    const int32_t b = bindings.m_FloatTargets[2].m_TargetObject->GetInstanceID();

    struct Case
    {
        const char* m_Name;
        float m_Values[4];
        std::vector<int32_t> m_Awakes;
    };
    // The cases build on each other, starting from intensity 1, strength 1 and flag off. The first
    // changes A's first two floats: one run, one awake. The second changes A's intensity, B's
    // intensity and A's flag, while the strength stays 0.5: three runs. The third repeats the
    // second's values, so nothing is written.
    const Case cases[] = {
        {"A, A", {2.0f, 0.5f, 1.0f, 0.0f}, {a}},
        {"A, B, A", {3.0f, 0.5f, 4.0f, 1.0f}, {a, b, a}},
        {"unchanged", {3.0f, 0.5f, 4.0f, 1.0f}, {}},
    };
    ValueArray& values = Values();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        for (uint32_t i = 0; i < 4; ++i)
            values.m_FloatValues[i] = c.m_Values[i];
        // The log is static and outlives each write, and each test too, so it is emptied right
        // before the call under test.
        BindingTestComponent::s_AnimationAwakes.clear();
        SetGenericFloatValues(bindings, values);
        EXPECT_EQ(BindingTestComponent::s_AnimationAwakes, c.m_Awakes);
    }
}

TEST_F(ControllerBindingsTest, DestroyedTargetUnbindsAllItsRecords)
{
    Transform& a = m_Scene.Add("A", nullptr, "Transform", "Light");
    Transform& b = m_Scene.Add("B", nullptr, "Transform", "Light");
    HandBuiltSet built;
    built.AddTransform("A", GenericBinding::kPosition);
    built.AddTransform("B", GenericBinding::kPosition);
    built.AddFloat(PropertyBinding("A", ClassIDs::Light, "m_Intensity"));
    built.AddFloat(PropertyBinding("B", ClassIDs::Light, "m_Intensity"));
    built.AddFloat(PropertyBinding("A", ClassIDs::Light, "m_Flag"));
    AnimationSetBindings& set = built.Build();
    ControllerBindings& bindings = Bind(set, m_Scene.Root());
    // Made while A is still alive, so the array has its slots and defaults before the target goes.
    ValueArray& values = Values();

    // Takes A's transform and its Light together, so three records in two arrays have to let go:
    // transform 0 and floats 0 and 2.
    DestroyObjectChecked(&a.GetGameObject(), true);
    EXPECT_EQ(bindings.m_TransformTargets[0].m_TargetObject, nullptr);
    // The transform record keeps its kind, so B still takes the second position.
    EXPECT_EQ(bindings.m_TransformTargets[0].m_BindType, int32_t(GenericBinding::kPosition));
    EXPECT_EQ(bindings.m_FloatTargets[0].m_BindType, BoundProperty::kBindUnbound);
    EXPECT_EQ(bindings.m_FloatTargets[0].m_TargetObject, nullptr);
    // A's second float record comes after B's, so the unbinding may not stop at the first match.
    EXPECT_EQ(bindings.m_FloatTargets[2].m_BindType, BoundProperty::kBindUnbound);
    EXPECT_EQ(bindings.m_FloatTargets[1].m_BindType, BoundProperty::kBindFloat);
    EXPECT_EQ(bindings.m_TransformTargets[1].m_TargetObject, &b);

    // Values for the destroyed A are set as well, to show that the writers pass over its records.
    values.m_FloatValues[0] = 5.0f;
    values.m_FloatValues[1] = 6.0f;
    values.m_PositionValues[0] = float4(7.0f, 0.0f, 0.0f, 0.0f);
    values.m_PositionValues[1] = float4(8.0f, 0.0f, 0.0f, 0.0f);
    BindingTestComponent::s_AnimationAwakes.clear();
    SetGenericFloatValues(bindings, values);
    SetTransformValues(bindings, values, nullptr);
    // One awake, for B's light; A's changed float causes none.
    EXPECT_EQ(BindingTestComponent::s_AnimationAwakes.size(), 1u);
    EXPECT_EQ(b.GetGameObject().QueryComponent<BindingTestComponent>()->m_Intensity, 6.0f);
    // B reads position value 1, not 0, although A's target is gone.
    EXPECT_EQ(b.GetLocalPosition(), Vector3f(8.0f, 0.0f, 0.0f));
}

TEST_F(ControllerBindingsTest, RootValuesAreWrittenOnlyByTheRootWriter)
{
    Transform& root = m_Scene.Root();
    Transform& arm = m_Scene.Add("Arm");
    HandBuiltSet built;
    // The empty path is the root itself.
    built.AddTransform("", GenericBinding::kPosition);
    built.AddTransform("Arm", GenericBinding::kEulerRotation);
    built.AddTransform("", GenericBinding::kRotation);
    built.AddTransform("", GenericBinding::kScale);
    AnimationSetBindings& set = built.Build();
    ControllerBindings& bindings = Bind(set, root);
    EXPECT_EQ(bindings.m_RootPositionIndex, 0);
    // The arm's Euler curve was added first and took rotation 0, so the root's quaternion is at 1.
    EXPECT_EQ(bindings.m_RootRotationIndex, 1); // Euler and quaternion rotations share the count
    EXPECT_EQ(bindings.m_RootScaleIndex, 0);
    EXPECT_EQ(bindings.m_TransformChangeMask, kTransformChangePosition | kTransformChangeRotation |
                                                  kTransformChangeScale);
    EXPECT_TRUE(HasRootTransformValues(bindings, true));

    ValueArray& values = Values();
    values.m_PositionValues[0] = float4(1.0f, 2.0f, 3.0f, 0.0f);
    values.m_QuaternionValues[0] = float4(0.0f, 0.0f, 0.0f, 0.0f); // no length: the identity
    // Has length 2, so it is expected on the root as (0, 1, 0, 0).
    values.m_QuaternionValues[1] = float4(0.0f, 2.0f, 0.0f, 0.0f);
    values.m_ScaleValues[0] = float4(3.0f, 3.0f, 3.0f, 1.0f);
    // Turned away from the identity first, so that writing the identity is a real change and sets
    // the pending bit checked below.
    arm.SetLocalRotation(Quaternionf(0.0f, 0.0f, 1.0f, 0.0f));
    // The rotation just set would otherwise leave its own pending bit, and the check after the
    // write would prove nothing.
    root.SendPendingChanges();

    // Passing the root makes the general writer skip that transform: it keeps position 0 and scale
    // 1 although values for both are present.
    SetTransformValues(bindings, values, &root);
    EXPECT_EQ(root.GetLocalPosition(), Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(root.GetLocalScale(), Vector3f(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(arm.GetLocalRotation(), Quaternionf(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(arm.GetPendingChangeBits(), kTransformChangeRotation);

    // Root motion applied: the scale only.
    SetRootTransformValues(bindings, values, root, true);
    EXPECT_EQ(root.GetLocalPosition(), Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(root.GetLocalScale(), Vector3f(3.0f, 3.0f, 3.0f));
    // The root writer sends its change itself, whereas the general writer left the arm's bit
    // pending.
    EXPECT_EQ(root.GetPendingChangeBits(), 0u); // dispatched
    // With the flag off, position and rotation are written as well.
    SetRootTransformValues(bindings, values, root, false);
    EXPECT_EQ(root.GetLocalPosition(), Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(root.GetLocalRotation(), Quaternionf(0.0f, 1.0f, 0.0f, 0.0f));

    HandBuiltSet armOnly;
    armOnly.AddTransform("Arm", GenericBinding::kPosition);
    // Replaces the bindings used so far, so the earlier reference is dead. The new set has no
    // curve for the root, so the query answers false.
    ControllerBindings& noRoot = Bind(armOnly.Build(), root);
    EXPECT_FALSE(HasRootTransformValues(noRoot, false));
}

TEST_F(ControllerBindingsTest, OptimizedVariantBindsThroughTheAvatarSkeleton)
{
    // Three nodes: the root, Bone1 at 1 and Bone1/Bone2 at 2.
    AvatarConstant* avatar = BuildGenericRig(m_Blob, m_TOS, 3, -1);
    Transform& bone1 = m_Scene.Add("Bone1", nullptr, "Transform", "Light");
    Transform& bone2 = m_Scene.Add("Bone2", &bone1, "Transform", "Light");
    // Names no node either and has a Light, but comes after Bone1/Bone2 in pre-order, so the
    // unmatched float must not land here.
    m_Scene.Add("Extra", nullptr, "Transform", "Light");
    HandBuiltSet built;
    built.AddTransform("Bone1", GenericBinding::kScale);
    built.AddTransform("Bone1/Bone2", GenericBinding::kPosition);
    built.AddFloat(PropertyBinding("Bone1", ClassIDs::Light, "m_Intensity"));
    // Names no node: matched against the transforms that are no node
    // either, the first of which (in pre-order) is Bone1/Bone2.
    built.AddFloat(PropertyBinding("Nowhere", ClassIDs::Light, "m_Intensity"));
    AnimationSetBindings& set = built.Build();
    // Has to exist before the controller bindings, which take it as input to work out the scale
    // flags of the exposed transforms.
    AvatarTransformBindings* exposed = CreateOptimizedAvatarBindings(m_Scene.Root(), *avatar, m_Allocator);
    // Stored in the fixture's member so that the destructor releases it.
    m_Bindings = CreateOptimizedControllerBindings(set, m_Scene.Root(), *avatar, nullptr, *exposed, false,
                                                   m_Allocator);
    const ControllerBindings& bindings = *m_Bindings;
    // Transform curves get no scene targets here; they reach the pose through the skeleton
    // bindings checked below.
    EXPECT_EQ(bindings.m_TransformTargetCount, 0u);
    // Neither transform curve in the set names the root.
    EXPECT_EQ(bindings.m_RootPositionIndex, -1);
    EXPECT_EQ(bindings.m_FloatTargets[0].m_TargetObject, bone1.GetGameObject().QueryComponent<BindingTestComponent>());
    EXPECT_EQ(bindings.m_FloatTargets[1].m_TargetObject, bone2.GetGameObject().QueryComponent<BindingTestComponent>());

    // Bone1 is exposed; its node is scaled by a curve.
    ASSERT_EQ(bindings.m_ExposedScaleFlagCount, 1u);
    EXPECT_EQ(bindings.m_ExposedScaleFlags[0], 1);

    // Defaults from the avatar's pose through the skeleton bindings: node 2
    // of the numbered pose at (2, 4, 6), node 1 scaled (1, 1, 1.1).
    const BindingValues& values = *bindings.m_BindingValues;
    // Positions and scales are numbered separately, so both curves have index 0.
    EXPECT_EQ(values.m_SkeletonBindings[2].m_PositionIndex, 0u);
    EXPECT_EQ(values.m_SkeletonBindings[1].m_ScaleIndex, 0u);
    // No transform in the scene was moved, so 2 and 6 can come only from the avatar's pose.
    EXPECT_EQ(values.m_DefaultValueArray->m_PositionValues[0].x, 2.0f);
    EXPECT_EQ(values.m_DefaultValueArray->m_PositionValues[0].z, 6.0f);
    EXPECT_NEAR(values.m_DefaultValueArray->m_ScaleValues[0].z, 1.1f, 1e-6f);
    // The controller bindings are still alive at this point and do not release this object, so the
    // test does it before the fixture counts allocations.
    DestroyAvatarTransformBindings(exposed, m_Allocator);
}
} // namespace
} // namespace Nuvra::Testing
