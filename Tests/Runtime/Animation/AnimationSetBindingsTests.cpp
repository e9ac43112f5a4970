// The union of a controller's clip bindings: one slot per distinct binding
// (rotations and Euler rotations of one transform sharing one), constant
// transform values recognised across clips, the fixed slot order, the
// per-clip curve maps and evaluated curve counts, clip slots kept for
// missing clips, layer masks and parameter links.

#include "Runtime/Animation/AnimationSetBindings.h"

#include "Runtime/Animation/Motivo/ChainedAllocator.h"
#include "Runtime/Animation/Motivo/NameIdTable.h"
#include "Runtime/Animation/Motivo/ValueArrayOperations.h"
#include "Tests/Runtime/Animation/AnimationSetTestSupport.h"
#include "Tests/Runtime/Animation/Motivo/MotivoTestSupport.h"
#include "Tests/Support/ControllerFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace Nuvra::Testing
{
namespace
{
using namespace Motivo;

// Builds small clips from recipes, merges them with CreateAnimationSetBindingsForClips or
// CreateAnimationSetBindingsForController, and checks the resulting slots, curve indices,
// constants and masks. A recipe lists bindings in curve order, and the tests work out by hand
// which clip curve each binding starts at, then compare that with the per-clip maps in the
// AnimationSet. The fixture owns the clips and the allocator, while a test owns each
// AnimationSetBindings it builds and must destroy it with that same allocator before it ends. The
// last two tests go through a controller, which adds parameters and layers to what is checked.
constexpr uint32_t kHips = 0x1111;
// Must stay greater than kHips: the tests expect transforms of the same kind to be ordered by path
// hash, so Hips takes slot 0 and Spine slot 1 when both are animated.
constexpr uint32_t kSpine = 0x2222;

class AnimationSetBindingsBuild : public ::testing::Test
{
protected:
    // Runs after the test body, so a test that returns early from a failed ASSERT also reports a
    // non-zero live count here, because its destroy call was skipped.
    ~AnimationSetBindingsBuild() override
    {
        for (AnimationClip* clip : m_Made)
            DestroySingleObject(clip);
        // Every test destroys what it built: nothing may be left behind.
        EXPECT_EQ(m_Allocator.m_Live, 0);
    }
    // The fixture keeps the pointer and destroys the clip later, so a test must not destroy it.
    // Each call makes a new clip, even for a recipe used before.
    AnimationClip* Clip(const AnimatorClipRecipe& recipe)
    {
        m_Made.push_back(MakeAnimatorClip(recipe));
        return m_Made.back();
    }
    // The order of the list is the order of m_Clips in the result. A braced list is evaluated left
    // to right, so nested Clip calls also create their clips in that order.
    AnimationSetBindings* Build(std::initializer_list<AnimationClip*> clips)
    {
        dynamic_array<AnimationClip*> list(kMemDynamicArray);
        for (AnimationClip* clip : clips)
            list.push_back(clip);
        return CreateAnimationSetBindingsForClips(list, m_Allocator);
    }
    // Takes instance IDs rather than pointers so that a test can name clips that don't exist, such
    // as ID 0.
    AnimationSetBindings* BuildForController(const ControllerConstant& controller,
                                             std::initializer_list<int32_t> clipIDs)
    {
        dynamic_array<PPtr<AnimationClip>> list(kMemDynamicArray);
        for (int32_t id : clipIDs)
            list.push_back(PPtr<AnimationClip>::FromInstanceID(id));
        return CreateAnimationSetBindingsForController(&controller, list, m_Allocator);
    }

    Motivo::Testing::CountingAllocator m_Allocator;
    std::vector<AnimationClip*> m_Made;
};

// Copies the values into a vector so that two sets compare by content and length in one EXPECT_EQ;
// a count of zero gives an empty vector.
std::vector<float> ConstantValues(const AnimationSetBindings& bindings)
{
    return {bindings.m_ConstantValues, bindings.m_ConstantValues + bindings.m_ConstantValueCount};
}

TEST_F(AnimationSetBindingsBuild, QuaternionAndEulerCurvesOfOneTransformShareOneRotation)
{
    AnimatorClipRecipe quaternion;
    // A quaternion rotation takes four curves, so this one binding uses all of 0 to 3.
    quaternion.m_Dense = 4;
    quaternion.m_Bindings = {TransformBinding(kHips, GenericBinding::kRotation)};
    AnimatorClipRecipe euler;
    // One float curve plus three angles: the float is curve 0 and the Euler rotation starts at
    // curve 1.
    euler.m_Dense = 4;
    // A float first, so the Euler curves do not start at curve 0.
    euler.m_Bindings = {FloatBinding(ClassIDs::Animator, 5),
                        TransformBinding(kHips, GenericBinding::kEulerRotation, 14)};

    AnimationSetBindings* bindings = Build({Clip(quaternion), Clip(euler)});

    ASSERT_EQ(bindings->m_TransformBindingCount, 1u);
    const AnimationSet& set = *bindings->m_AnimationSet;
    // Both clips use rotation slot 0, and each fills in only the map for the form it stores. The
    // other map holds -1, which tells a reader that the clip has no curve of that form.
    EXPECT_EQ(set.m_Clips[0].m_QuaternionCurveIndices[0], 0);
    EXPECT_EQ(set.m_Clips[0].m_EulerCurveIndices[0], -1);
    EXPECT_EQ(set.m_Clips[1].m_QuaternionCurveIndices[0], -1);
    EXPECT_EQ(set.m_Clips[1].m_EulerCurveIndices[0], 1);
    // The 14 passed to TransformBinding above is expected to come out as Euler order 4.
    EXPECT_EQ(set.m_Clips[1].m_EulerOrders[0], 4);
    DestroyAnimationSetBindings(bindings, m_Allocator);

    // Held constant in both, as a quaternion and as angles: the two forms
    // give no one constant, so the rotation is animated.
    AnimatorClipRecipe constantQuaternion = quaternion;
    // The copy keeps the binding, so moving the four curves from the dense part to the constants
    // changes only how the rotation is stored.
    constantQuaternion.m_Dense = 0;
    // The identity quaternion is the same orientation as the zero angles below, so the rotation
    // counts as animated because the forms differ and not because the poses do.
    constantQuaternion.m_Constants = {0, 0, 0, 1};
    AnimatorClipRecipe constantEuler;
    constantEuler.m_Constants = {0, 0, 0};
    constantEuler.m_Bindings = {TransformBinding(kHips, GenericBinding::kEulerRotation, 14)};
    AnimationSetBindings* constant = Build({Clip(constantQuaternion), Clip(constantEuler)});
    EXPECT_EQ(constant->m_AnimatedTransformCount, 1u);
    EXPECT_EQ(constant->m_ConstantValueCount, 0u);
    DestroyAnimationSetBindings(constant, m_Allocator);
}

TEST_F(AnimationSetBindingsBuild, APositionIsConstantOnlyWhenEveryClipHoldsTheSameConstant)
{
    // Hips sits at the front of the order by path; a constant Hips must
    // still sort after an animated Spine.
    struct Case
    {
        const char* m_Name;
        AnimatorClipRecipe m_Second;
        // Whether Hips is expected to end up constant once both clips are merged.
        bool m_Constant;
    };
    AnimatorClipRecipe same;
    same.m_Constants = {1, 2, 3};
    same.m_Bindings = {TransformBinding(kHips, GenericBinding::kPosition)};
    AnimatorClipRecipe different = same;
    different.m_Constants = {1, 2, 4};
    AnimatorClipRecipe dense;
    dense.m_Dense = 3;
    dense.m_Bindings = same.m_Bindings;
    AnimatorClipRecipe streamed = dense;
    // Still three curves, moved from the dense part to the streamed one, so the binding keeps its
    // curve index and only the storage differs.
    streamed.m_Dense = 0;
    streamed.m_Streamed = 3;
    const std::vector<Case> cases = {
        {"same constant", same, true},
        {"different constant", different, false},
        {"dense in the second clip", dense, false},
        {"streamed in the second clip", streamed, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        AnimatorClipRecipe first = same;
        // The dense curves come before the constants, so Spine takes curves 0 to 2 and Hips takes
        // 3 to 5, which hold the inherited constants 1, 2, 3. Spine is animated by this clip
        // alone, since no second clip binds it.
        first.m_Dense = 3;
        first.m_Bindings = {TransformBinding(kSpine, GenericBinding::kPosition),
                            TransformBinding(kHips, GenericBinding::kPosition)};
        AnimationSetBindings* bindings = Build({Clip(first), Clip(c.m_Second)});

        ASSERT_EQ(bindings->m_TransformBindingCount, 2u);
        // Animated transforms come before constant ones, and path order applies within each group.
        // A constant Hips therefore gives up slot 0 to Spine, although its hash is lower.
        EXPECT_EQ(bindings->m_TransformBindings[0].m_PathHash, c.m_Constant ? kSpine : kHips);
        EXPECT_EQ(bindings->m_AnimatedTransformCount, c.m_Constant ? 1u : 2u);
        // A constant shared by both clips is stored once, as three floats and not six.
        EXPECT_EQ(ConstantValues(*bindings),
                  c.m_Constant ? std::vector<float>({1, 2, 3}) : std::vector<float>());
        DestroyAnimationSetBindings(bindings, m_Allocator);
    }
}

TEST_F(AnimationSetBindingsBuild, CurvesPastTheLastAnimatedBindingAreNotEvaluated)
{
    // Curves: a float in the dense part, then a float and a position stored
    // as constants. The constant float is animated all the same.
    AnimatorClipRecipe recipe;
    recipe.m_Dense = 1;
    // With one dense curve, these are curves 1 to 4: the 7 belongs to the second float and the
    // three zeros to the position.
    recipe.m_Constants = {7, 0, 0, 0};
    recipe.m_Bindings = {FloatBinding(ClassIDs::Animator, 1), FloatBinding(ClassIDs::Animator, 2),
                         TransformBinding(kHips, GenericBinding::kPosition)};
    AnimationSetBindings* bindings = Build({Clip(recipe)});

    EXPECT_EQ(bindings->m_FloatBindingCount, 2u);
    EXPECT_EQ(bindings->m_AnimatedTransformCount, 0u);
    const AnimationSetClip& record = bindings->m_AnimationSet->m_Clips[0];
    EXPECT_EQ(record.m_FloatCurveIndices[1], 1);
    // The constant position still gets its curve index, even though that curve lies past the
    // evaluated count.
    EXPECT_EQ(record.m_PositionCurveIndices[0], 2);
    // The last animated curve is the second float at index 1, so the count is 1 + 1 = 2 and curves
    // 2 to 4 are left out.
    EXPECT_EQ(record.m_CurveCount, 2);

    // A humanoid curve on clip curve 40 is evaluated whatever the bindings.
    AnimatorClipRecipe human;
    human.m_Dense = 45;
    human.m_Bindings = {FloatBinding(ClassIDs::Animator, 1)};
    human.m_HumanCurves = {{kMuscleCurveStart, 40}};
    AnimationSetBindings* humanBindings = Build({Clip(human)});
    // The count is 40 + 1 = 41. The float on curve 0 alone would give 1, and the clip's full dense
    // size is 45, so neither of those decides it.
    EXPECT_EQ(humanBindings->m_AnimationSet->m_Clips[0].m_CurveCount, 41);
    DestroyAnimationSetBindings(humanBindings, m_Allocator);
    DestroyAnimationSetBindings(bindings, m_Allocator);
}

TEST_F(AnimationSetBindingsBuild, ValuesComeFloatsThenReferencesThenTransformsInTheirOrder)
{
    AnimatorClipRecipe recipe;
    recipe.m_Dense = 12;
    const GenericBinding muscle = []
    {
        GenericBinding binding = FloatBinding(ClassIDs::Animator, 99);
        // Only customType and the attribute set this apart from the plain Animator float below,
        // yet it must get no value slot.
        binding.customType = 8;
        return binding;
    }();
    // The listed order is deliberately not the slot order. Start curves are scale 0, reference 3,
    // float 20 at 4, muscle 5, position 6 and float 10 at 9: scale and position take three curves
    // each, the others one.
    recipe.m_Bindings = {TransformBinding(kSpine, GenericBinding::kScale),
                         ReferenceBinding(ClassIDs::SpriteRenderer, 3),
                         FloatBinding(ClassIDs::Animator, 20),
                         muscle,
                         TransformBinding(kHips, GenericBinding::kPosition),
                         FloatBinding(ClassIDs::MeshRenderer, 10)};
    AnimationSetBindings* bindings = Build({Clip(recipe)});

    const ValueArrayConstant& values = *bindings->m_AnimationSet->m_ValueConstant;
    // Six bindings give five values. The ASSERT also keeps the loop below from reading past the
    // array.
    ASSERT_EQ(values.m_ValueArray.size(), 5u);
    struct Expected
    {
        uint32_t m_ID, m_Type, m_Index;
    };
    // m_Index counts within one value type, so the floats get 0 and 1 and each other type starts
    // again at 0.
    const Expected expected[] = {{10, kFloatValueType, 0},
                                 {20, kFloatValueType, 1},
                                 {3, kIntValueType, 0},
                                 {kHips, kPositionValueType, 0},
                                 {kSpine, kScaleValueType, 0}};
    for (uint32_t i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(values.m_ValueArray[i].m_ID, expected[i].m_ID);
        EXPECT_EQ(values.m_ValueArray[i].m_Type, expected[i].m_Type);
        EXPECT_EQ(values.m_ValueArray[i].m_Index, expected[i].m_Index);
    }
    // Floats by class first; the muscle curve has no value slot.
    EXPECT_EQ(bindings->m_FloatBindings[0].classID, ClassIDs::MeshRenderer);
    const AnimationSetClip& record = bindings->m_AnimationSet->m_Clips[0];
    EXPECT_EQ(record.m_ScaleCurveIndices[0], 0);
    EXPECT_EQ(record.m_ReferenceCurveIndices[0], 3);
    EXPECT_EQ(record.m_FloatCurveIndices[1], 4);
    // Curve 6 and not 5: the muscle has no slot but still uses up a curve, and skipping it would
    // shift every later index.
    EXPECT_EQ(record.m_PositionCurveIndices[0], 6);
    // Float slot 0 is the MeshRenderer binding, which was listed last, so the slot order and the
    // curve order run opposite ways here.
    EXPECT_EQ(record.m_FloatCurveIndices[0], 9);
    EXPECT_EQ(bindings->m_AnimationSet->m_ReferenceStride, 4);
    DestroyAnimationSetBindings(bindings, m_Allocator);
}

TEST_F(AnimationSetBindingsBuild, ControllerClipsKeepTheirSlotsAndDriveTheirParameters)
{
    AnimatorClipRecipe recipe;
    recipe.m_Dense = 3;
    recipe.m_Bindings = {FloatBinding(ClassIDs::Animator, 12),
                         FloatBinding(ClassIDs::Animator, GetNameId(kNameIdGravityWeight)),
                         FloatBinding(ClassIDs::Animator, 500)};
    AnimationClip* clip = Clip(recipe);
    AnimatorClipRecipe other;
    other.m_Dense = 1;
    other.m_Bindings = {FloatBinding(ClassIDs::Animator, 600)};
    AnimationClip* withoutMuscleClip = Clip(other);
    // The clip object still exists and its ID still resolves, but it has nothing to play. Its
    // float 600 must not show up among the bindings.
    withoutMuscleClip->ReleaseMuscleClip();

    memory::ChainedAllocator blob;
    ControllerConstant* controller = MakeSampleController(blob);
    // Three kinds of missing clip come before the real one: a zero ID, a clip without a muscle
    // clip, and an ID that matches no clip. Dropping any of them would move the real clip away
    // from slot 3.
    AnimationSetBindings* bindings = BuildForController(
        *controller, {0, withoutMuscleClip->GetInstanceID(), 987654, clip->GetInstanceID()});

    const AnimationSet& set = *bindings->m_AnimationSet;
    ASSERT_EQ(set.m_ClipCount, 4u);
    for (uint32_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(set.m_Clips[i].m_Clip, nullptr);
        // An empty slot has no curve map at all, so code that walks the clips has to check for
        // null before indexing.
        EXPECT_EQ(set.m_Clips[i].m_FloatCurveIndices, nullptr);
    }
    EXPECT_EQ(set.m_Clips[3].m_Clip, clip->GetMuscleClip());
    // Only the clip that plays adds bindings.
    EXPECT_EQ(bindings->m_FloatBindingCount, 3u);
    // Parameters 11 (bool), 12 (float) and 13: only 12 has a curve.
    ASSERT_EQ(set.m_ParameterCount, 3u);
    EXPECT_EQ(set.m_ParameterBindingIndices[0], -1);
    // This is a float slot and not a curve: attribute 12 sorts first of the three floats, hence 0.
    // Parameters without a curve hold -1.
    EXPECT_EQ(set.m_ParameterBindingIndices[1], 0);
    EXPECT_EQ(set.m_ParameterBindingIndices[2], -1);
    // Floats sort by attribute: 12, 500, then the hash of "GravityWeight".
    EXPECT_EQ(set.m_GravityWeightIndex, 2);
    DestroyAnimationSetBindings(bindings, m_Allocator);
    EXPECT_EQ(CreateAnimationSetBindingsForController(
                  nullptr, dynamic_array<PPtr<AnimationClip>>(kMemDynamicArray), m_Allocator),
              nullptr);
}

TEST_F(AnimationSetBindingsBuild, AnEmptySkeletonMaskTakesEveryValueAndAMaskedLayerEveryFloat)
{
    AnimatorClipRecipe recipe;
    // One float and three transforms of three curves each make ten.
    recipe.m_Dense = 10;
    recipe.m_Bindings = {
        FloatBinding(ClassIDs::Animator, 12), TransformBinding(kHips, GenericBinding::kPosition),
        TransformBinding(kSpine, GenericBinding::kPosition), TransformBinding(0, GenericBinding::kScale)};
    AnimationClip* clip = Clip(recipe);

    memory::ChainedAllocator blob;
    ControllerConstant* controller = MakeSampleController(blob);
    // Layer 1 masks Hips in and Spine out (weight 0).
    SkeletonMask* mask = NewBlobRecord<SkeletonMask>(blob);
    FillArray(mask->m_Data, {SkeletonMaskElement{kHips, 1.0f}, SkeletonMaskElement{kSpine, 0.0f}}, blob);
    // The mask has to be on the layer before the build, because the layer masks checked below are
    // worked out during it.
    controller->m_LayerArray[1]->m_SkeletonMask.Set(mask);
    AnimationSetBindings* bindings = BuildForController(*controller, {clip->GetInstanceID()});

    const AnimationSet& set = *bindings->m_AnimationSet;
    ASSERT_EQ(set.m_LayerCount, 2u);
    // Layer 0 keeps the mask the sample controller gave it.
    const ValueArrayMask& all = *set.m_LayerMasks[0];
    EXPECT_TRUE(all.m_FloatValues[0]);
    EXPECT_TRUE(all.m_PositionValues[0] && all.m_PositionValues[1] && all.m_ScaleValues[0]);
    const ValueArrayMask& masked = *set.m_LayerMasks[1];
    // The mask lists only transform paths, so it has no say over floats and they stay on.
    EXPECT_TRUE(masked.m_FloatValues[0]);
    EXPECT_TRUE(masked.m_PositionValues[0]);  // Hips
    EXPECT_FALSE(masked.m_PositionValues[1]); // Spine
    // The root's value (path 0) goes with any weighted element.
    EXPECT_TRUE(masked.m_ScaleValues[0]);
    DestroyAnimationSetBindings(bindings, m_Allocator);
}
} // namespace
} // namespace Nuvra::Testing
