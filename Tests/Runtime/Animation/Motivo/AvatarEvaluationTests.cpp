// The avatar evaluation records (what each creates for generic and humanoid
// avatars, binding values and motion into a workspace) and the per-frame
// steps: feet pivot and root prediction, root motion, retargeting, IK and
// the write of the human skeleton pose into the avatar pose, with the
// humanoid kernels replaced by the recording fake.

#include "Runtime/Animation/Motivo/AvatarEvaluation.h"

#include "Runtime/Animation/Motivo/SkeletonPoseTransforms.h"
#include "Runtime/Animation/Motivo/XformMath.h"
#include "Tests/Runtime/Animation/Motivo/MotivoTestSupport.h"
#include "Tests/Support/AvatarFixtures.h"
#include "Tests/Support/FakeHumanEvaluation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Nuvra::Motivo
{
namespace
{
using Nuvra::Testing::FakeHumanEvaluation;
using Strings = std::vector<std::string>;

void ExpectNear(const float4& actual, const float4& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

void ExpectNear(const xform& actual, const xform& expected, float tolerance = 1e-5f)
{
    ExpectNear(actual.t, expected.t, tolerance);
    ExpectNear(actual.q, expected.q, tolerance);
    ExpectNear(actual.s, expected.s, tolerance);
}

xform MakeX(float x, float y, float z, float angle)
{
    xform result;
    result.t = float4(x, y, z, 0.0f);
    result.q = float4(0.0f, std::sin(0.5f * angle), 0.0f, std::cos(0.5f * angle));
    return result;
}

// Records of one avatar, created and destroyed through a counting
// allocator so that every release can be checked.
class AvatarRecords
{
public:
    AvatarRecords(bool humanoid, bool hierarchy = true)
    {
        m_Avatar = humanoid ? Nuvra::Testing::BuildHumanoidRig(m_Blob, m_TOS)
                            : Nuvra::Testing::BuildGenericRig(m_Blob, m_TOS, 3, -1);
        m_Input = CreateAvatarInput(*m_Avatar, m_Allocator);
        m_Memory = CreateAvatarMemory(*m_Avatar, m_Allocator);
        m_Output = CreateAvatarOutput(*m_Avatar, m_Allocator);
        m_Workspace = CreateAvatarWorkspace(*m_Avatar, hierarchy, true, m_Allocator);
        m_Values = CreateBindingValues(nullptr, nullptr, m_NoValues, 0, *m_Avatar, m_Allocator);
    }
    ~AvatarRecords()
    {
        DestroyBindingValues(m_Values, m_Allocator);
        DestroyAvatarWorkspace(m_Workspace, m_Allocator);
        DestroyAvatarOutput(m_Output, m_Allocator);
        DestroyAvatarMemory(m_Memory, m_Allocator);
        DestroyAvatarInput(m_Input, m_Allocator);
        EXPECT_EQ(m_Allocator.m_Live, 0);
    }

    void Retarget(bool fullPose) { AvatarRetarget(*m_Avatar, *m_Input, *m_Workspace, *m_Memory, *m_Output, fullPose); }
    void SolveIK(bool firstPass) { AvatarSolveIK(*m_Avatar, *m_Input, *m_Workspace, *m_Memory, *m_Output, firstPass); }
    void Write() { AvatarWriteSkeletonPose(*m_Avatar, *m_Input, *m_Workspace, *m_Memory, *m_Output); }
    void FeetPivot() { AvatarEvaluateFeetPivot(*m_Values, *m_Input, *m_Workspace, *m_Memory, *m_Output); }
    void RootMotion() { AvatarApplyRootMotion(*m_Avatar, *m_Input, *m_Workspace, *m_Memory, *m_Output); }

    memory::ChainedAllocator m_Blob;
    TOSVector m_TOS;
    Testing::CountingAllocator m_Allocator;
    ValueArrayConstant m_NoValues;
    AvatarConstant* m_Avatar = nullptr;
    AvatarInput* m_Input = nullptr;
    AvatarMemory* m_Memory = nullptr;
    AvatarOutput* m_Output = nullptr;
    AvatarWorkspace* m_Workspace = nullptr;
    BindingValues* m_Values = nullptr;
};

TEST(AvatarEvaluation, GenericAvatarRunsOnlyRootMotion)
{
    FakeHumanEvaluation human;
    AvatarRecords records(false);
    EXPECT_EQ(records.m_Output->m_HumanPoseLocal, nullptr);
    EXPECT_EQ(records.m_Output->m_HumanPoseGlobal, nullptr);
    EXPECT_EQ(records.m_Output->m_HumanPoseScratch, nullptr);
    // Root motion applied: a motion output, no human poses, no hierarchy pose.
    ASSERT_NE(records.m_Workspace->m_Motion, nullptr);
    EXPECT_EQ(records.m_Workspace->m_HumanPose, nullptr);
    EXPECT_EQ(records.m_Workspace->m_AvatarPose, nullptr);

    MotionOutput& motion = *records.m_Workspace->m_Motion;
    motion.m_DeltaTime = 0.5f;
    motion.m_Velocity = float4(2.0f, 0.0f, 4.0f, 0.0f);
    const AvatarMemory before = *records.m_Memory;
    const xform nextBefore = records.m_Output->m_NextAvatarX;
    records.FeetPivot();
    records.Retarget(true);
    records.SolveIK(true);
    records.Write();
    EXPECT_TRUE(human.m_Calls.empty());
    EXPECT_EQ(records.m_Memory->m_AvatarX, before.m_AvatarX);
    EXPECT_EQ(records.m_Memory->m_PivotWeight, before.m_PivotWeight);
    EXPECT_EQ(records.m_Output->m_NextAvatarX, nextBefore);

    records.m_Memory->m_AvatarX = MakeX(1.0f, 0.0f, 0.0f, 1.5707963f);
    records.RootMotion();
    // The delta (1, 0, 2) turned a quarter about y, unscaled: a generic rig has no human scale.
    ExpectNear(records.m_Memory->m_AvatarX.t, float4(3.0f, 0.0f, -1.0f, 0.0f));
}

TEST(AvatarEvaluation, RecordsFollowTheAvatarAndTheBinding)
{
    {
        AvatarRecords humanoid(true);
        EXPECT_NE(humanoid.m_Output->m_HumanPoseScratch, nullptr);
        EXPECT_EQ(humanoid.m_Output->m_HumanPoseLocal->m_X.size(), HumanSkeletonNodeCount(*humanoid.m_Avatar));
        EXPECT_NE(humanoid.m_Workspace->m_AvatarPose, nullptr);
        EXPECT_EQ(humanoid.m_Workspace->m_AvatarPoseAffine, nullptr);
        EXPECT_NE(humanoid.m_Workspace->m_HumanPoseExtra, nullptr);
        EXPECT_EQ(humanoid.m_Memory->m_PivotWeight, 0.5f);
        EXPECT_TRUE(humanoid.m_Memory->m_FirstEval);
        EXPECT_EQ(humanoid.m_Input->m_FeetPivotWeight, 1.0f);

        // Binding keeps the existing motion output and adds the values.
        MotionOutput* motion = humanoid.m_Workspace->m_Motion;
        ValueArrayConstant* constant = CreateValueArrayConstant(kPositionValueType, 2, humanoid.m_Allocator);
        BindAvatarWorkspace(*humanoid.m_Workspace, true, *constant, humanoid.m_Allocator);
        EXPECT_EQ(humanoid.m_Workspace->m_Motion, motion);
        ASSERT_NE(humanoid.m_Workspace->m_Values, nullptr);
        EXPECT_EQ(humanoid.m_Workspace->m_Values->m_PositionCount, 2u);
        UnbindAvatarWorkspace(*humanoid.m_Workspace, humanoid.m_Allocator);
        EXPECT_EQ(humanoid.m_Workspace->m_Motion, nullptr);
        EXPECT_EQ(humanoid.m_Workspace->m_Values, nullptr);
        DestroyValueArrayConstant(constant, humanoid.m_Allocator);
    }
    {
        // Without root motion or a root-motion bone a generic workspace has
        // no motion until binding asks for one; an optimised one has the
        // matrix pose.
        memory::ChainedAllocator blob;
        TOSVector tos;
        Testing::CountingAllocator allocator;
        AvatarConstant* avatar = Nuvra::Testing::BuildGenericRig(blob, tos, 3, -1);
        AvatarWorkspace* workspace = CreateAvatarWorkspace(*avatar, false, false, allocator);
        EXPECT_EQ(workspace->m_Motion, nullptr);
        ASSERT_NE(workspace->m_AvatarPoseAffine, nullptr);
        EXPECT_EQ(workspace->m_AvatarPoseAffine->m_X.size(), 3u);
        ValueArrayConstant empty;
        BindAvatarWorkspace(*workspace, false, empty, allocator);
        EXPECT_EQ(workspace->m_Motion, nullptr);
        UnbindAvatarWorkspace(*workspace, allocator);
        BindAvatarWorkspace(*workspace, true, empty, allocator);
        EXPECT_NE(workspace->m_Motion, nullptr);
        DestroyAvatarWorkspace(workspace, allocator);

        AnimationNodeOutput* node = CreateAnimationNodeOutput(empty, false, true, true, allocator);
        EXPECT_NE(node->m_Motion, nullptr);
        EXPECT_NE(node->m_HumanPose, nullptr);
        EXPECT_EQ(node->m_HumanPoseExtra, nullptr);
        DestroyAnimationNodeOutput(node, allocator);
        EXPECT_EQ(allocator.m_Live, 0);
    }
}

TEST(AvatarEvaluation, NodeOutputCopyTakesValuesMotionAndMaskedPoses)
{
    FakeHumanEvaluation human;
    Testing::CountingAllocator allocator;
    ValueArrayConstant* constant = CreateValueArrayConstant(kFloatValueType, 2, allocator);
    AnimationNodeOutput* source = CreateAnimationNodeOutput(*constant, true, true, false, allocator);
    AnimationNodeOutput* destination = CreateAnimationNodeOutput(*constant, true, true, false, allocator);
    source->m_Values->m_FloatValues[1] = 4.0f;
    source->m_ValuesMask->m_FloatValues[1] = true;
    source->m_Motion->m_Velocity = float4(1.0f, 2.0f, 3.0f, 0.0f);
    source->m_Motion->m_MotionX.t = float4(5.0f, 0.0f, 0.0f, 0.0f);

    CopyAnimationNodeOutput(*source, *destination, false, true, false, HumanPoseMask{1u, 0u, 0u});
    EXPECT_EQ(destination->m_Values->m_FloatValues[1], 4.0f);
    EXPECT_TRUE(destination->m_ValuesMask->m_FloatValues[1]);
    // Humanoid with the root bit: the velocity; no root-motion flag: no motion transform.
    EXPECT_EQ(destination->m_Motion->m_Velocity, source->m_Motion->m_Velocity);
    EXPECT_EQ(destination->m_Motion->m_MotionX.t, float4());
    EXPECT_TRUE(human.m_Calls.empty());

    CopyAnimationNodeOutput(*source, *destination, true, true, true, FullHumanPoseMask());
    EXPECT_EQ(destination->m_Motion->m_MotionX.t, source->m_Motion->m_MotionX.t);
    EXPECT_EQ(human.m_Calls, (Strings{"HumanPoseMaskedCopy", "HumanPoseMaskedCopy"}));
    DestroyAnimationNodeOutput(destination, allocator);
    DestroyAnimationNodeOutput(source, allocator);
    DestroyValueArrayConstant(constant, allocator);
    EXPECT_EQ(allocator.m_Live, 0);
}

// Left goal at (-0.1, 0, 0), right at (0.1, 0, 0); the motion moves the
// root by (1, 0, 0) in one second and the left foot's previous transform
// sits where the moved left goal lands: the left foot stands, the right
// one moves 1.1.
void SetUpFeet(AvatarRecords& records, float horizontalWeight)
{
    HumanPose& pose = *records.m_Workspace->m_HumanPose;
    pose.m_GoalArray[kLeftFootGoal].m_X.t = float4(-0.1f, 0.0f, 0.0f, 0.0f);
    pose.m_GoalArray[kRightFootGoal].m_X.t = float4(0.1f, 0.0f, 0.0f, 0.0f);
    MotionOutput& motion = *records.m_Workspace->m_Motion;
    motion.m_DeltaTime = 1.0f;
    motion.m_Velocity = float4(1.0f, 0.0f, 0.0f, 0.0f);
    motion.m_LeftFootX.t = float4(0.9f, 0.0f, 0.0f, 0.0f);
    motion.m_HorizontalWeight = horizontalWeight;
}

TEST(AvatarEvaluation, FeetPivot)
{
    {
        // First evaluation: no correction, but a new pivot beside the
        // standing foot and the predicted root scaled by the human's 1.25.
        AvatarRecords records(true);
        SetUpFeet(records, 1.0f);
        records.FeetPivot();
        EXPECT_EQ(records.m_Workspace->m_Motion->m_Velocity, float4(1.0f, 0.0f, 0.0f, 0.0f));
        EXPECT_NEAR(records.m_Memory->m_PivotWeight, 0.0f, 1e-6f);
        ExpectNear(records.m_Memory->m_Pivot, float4(-0.1f, 0.0f, 0.0f, 0.0f));
        ExpectNear(records.m_Output->m_NextAvatarX.t, float4(1.25f, 0.0f, 0.0f, 0.0f));
    }
    {
        // Later evaluation: the velocity takes the horizontal offset from
        // the pivot to between the feet, weighted by the feet pivot weight
        // and the horizontal weight; y is never corrected.
        AvatarRecords records(true);
        SetUpFeet(records, 0.5f);
        records.m_Memory->m_FirstEval = false;
        records.m_Memory->m_Pivot = float4(0.45f, 3.0f, 0.2f, 0.0f);
        records.m_Input->m_FeetPivotWeight = 0.5f;
        records.FeetPivot();
        // Between the feet (0.45, 0, 0) with pivot weight 0.5: offset (0, 3, 0.2) x 0.25.
        ExpectNear(records.m_Workspace->m_Motion->m_Velocity, float4(1.0f, 0.0f, 0.05f, 0.0f));
        EXPECT_NEAR(records.m_Memory->m_PivotWeight, 0.25f, 1e-6f);
    }
    {
        // Both feet still, and a zero time step: pivot weight 0.5 whatever
        // the horizontal weight; the corrected velocity is zero.
        AvatarRecords records(true);
        SetUpFeet(records, 0.3f);
        MotionOutput& motion = *records.m_Workspace->m_Motion;
        motion.m_DeltaTime = 0.0f;
        records.m_Memory->m_FirstEval = false;
        records.m_Memory->m_Pivot = float4(1.0f, 0.0f, 1.0f, 0.0f);
        records.FeetPivot();
        EXPECT_EQ(records.m_Memory->m_PivotWeight, 0.5f);
        EXPECT_EQ(motion.m_Velocity, float4());
        ExpectNear(records.m_Memory->m_Pivot, float4(0.0f, 0.0f, 0.0f, 0.0f));
    }
}

TEST(AvatarEvaluation, HumanStepsCallTheKernelsInOrder)
{
    FakeHumanEvaluation human;
    human.m_GoalHint = float4(7.0f, 8.0f, 9.0f, 0.0f);
    AvatarRecords records(true);
    HumanPose& pose = *records.m_Workspace->m_HumanPose;
    pose.m_GoalArray[kRightHandGoal].m_WeightR = 0.5f;
    pose.m_LookAtWeight = float4(0.0f, 1.0f, 0.0f, 0.0f);
    pose.m_GoalArray[kLeftFootGoal].m_X = MakeX(0.0f, 0.0f, 1.0f, 1.5707963f);
    records.m_Input->m_FeetIK = true;

    records.Retarget(false);
    EXPECT_EQ(human.m_Calls, (Strings{"HumanPoseCopy(skip transforms)", "HumanRetargetTo(second pose)"}));
    // IK weights cleared, then the feet goals set with the feet spacing
    // (0.1 x scale 1.25) turned by the goal's rotation, flattened.
    EXPECT_EQ(pose.m_GoalArray[kRightHandGoal].m_WeightR, 0.0f);
    EXPECT_EQ(pose.m_LookAtWeight, float4());
    EXPECT_EQ(pose.m_GoalArray[kLeftFootGoal].m_WeightT, 1.0f);
    EXPECT_EQ(pose.m_GoalArray[kRightFootGoal].m_WeightR, 1.0f);
    ExpectNear(pose.m_GoalArray[kLeftFootGoal].m_X.t, float4(-0.125f, 0.0f, 1.0f, 0.0f));
    ExpectNear(pose.m_GoalArray[kRightFootGoal].m_X.t, float4(0.0f, 0.0f, 0.125f, 0.0f));

    human.m_Calls.clear();
    records.Retarget(true);
    records.SolveIK(true);
    records.Write();
    EXPECT_EQ(human.m_Calls, (Strings{"HumanPoseCopy", "HumanRetargetTo", "HumanGoalHint(0)", "HumanGoalHint(1)",
                                      "HumanGoalHint(2)", "HumanGoalHint(3)", "HumanSolveIK",
                                      "HumanTwistDistribute"}));
    EXPECT_EQ(pose.m_GoalArray[kRightHandGoal].m_HintT, human.m_GoalHint);
    EXPECT_EQ(records.m_Memory->m_LeftFootX, pose.m_GoalArray[kLeftFootGoal].m_X);
    EXPECT_EQ(pose.m_GoalArray[kLeftFootGoal].m_WeightT, 0.0f);
}

TEST(AvatarEvaluation, IKWithoutWeightsLeavesThePosesButStoresTheFeet)
{
    FakeHumanEvaluation human;
    AvatarRecords records(true);
    HumanPose& pose = *records.m_Workspace->m_HumanPose;
    pose.m_RootX = MakeX(0.0f, 1.0f, 0.0f, 0.0f);
    pose.m_GoalArray[kLeftFootGoal].m_X = MakeX(-0.2f, 0.0f, 0.0f, 0.0f);
    pose.m_GoalArray[kRightFootGoal].m_X = MakeX(0.2f, 0.0f, 0.3f, 0.0f);
    SkeletonPose& global = *records.m_Output->m_HumanPoseGlobal;
    global.m_X[2] = MakeX(5.0f, 5.0f, 5.0f, 0.0f);
    const HumanPose before = pose;

    records.SolveIK(false);
    EXPECT_TRUE(human.m_Calls.empty());
    EXPECT_EQ(global.m_X[2], MakeX(5.0f, 5.0f, 5.0f, 0.0f));
    EXPECT_EQ(records.m_Output->m_HumanPoseLocal->m_X[0], pose.m_RootX);
    EXPECT_EQ(pose.m_GoalArray[kLeftFootGoal].m_X, before.m_GoalArray[kLeftFootGoal].m_X);
    EXPECT_EQ(records.m_Memory->m_LeftFootX, before.m_GoalArray[kLeftFootGoal].m_X);
    EXPECT_EQ(records.m_Memory->m_RightFootX, before.m_GoalArray[kRightFootGoal].m_X);
}

// The human skeleton pose as the null kernels leave it, written into the
// avatar pose: the avatar root at node 0, the human root's node from the
// avatar's default pose, the hips re-expressed under it, every other human
// node at its avatar node.
void ExpectSkeletonPoseWritten(bool hierarchy)
{
    AvatarRecords records(true, hierarchy);
    const AvatarConstant& avatar = *records.m_Avatar;
    SkeletonPose& local = *records.m_Output->m_HumanPoseLocal;
    for (uint32_t i = 0; i < local.m_X.size(); ++i)
        local.m_X[i] = MakeX(0.1f * float(i), 1.0f, -0.2f * float(i), 0.3f * float(i));
    records.m_Memory->m_AvatarX = MakeX(2.0f, 0.0f, 1.0f, 0.5f);
    records.Write();

    const SkeletonPose& defaults = *avatar.m_AvatarSkeletonPose;
    const int32_t* toAvatar = &avatar.m_HumanSkeletonIndexArray[0];
    const int32_t rootNode = toAvatar[0];
    const xform rootGlobal = XformMul(records.m_Memory->m_AvatarX, defaults.m_X[uint32_t(rootNode)]);
    std::vector<xform> expected(defaults.m_X.begin(), defaults.m_X.end());
    expected[0] = records.m_Memory->m_AvatarX;
    expected[uint32_t(rootNode)] = defaults.m_X[uint32_t(rootNode)];
    expected[uint32_t(toAvatar[1])] = XformInvMul(rootGlobal, XformMul(local.m_X[0], local.m_X[1]));
    for (uint32_t i = 2; i < local.m_X.size(); ++i)
        expected[uint32_t(toAvatar[i])] = local.m_X[i];

    if (hierarchy)
    {
        const SkeletonPose& written = *records.m_Workspace->m_AvatarPose;
        for (uint32_t i = 0; i < expected.size(); ++i)
        {
            SCOPED_TRACE(i);
            ExpectNear(written.m_X[i], expected[i]);
        }
        return;
    }
    const SkeletonMatrixPose& written = *records.m_Workspace->m_AvatarPoseAffine;
    for (uint32_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(i);
        const AffineX m = XformToAffine(expected[i]);
        ExpectNear(written.m_X[i].m_X, m.m_X, 1e-4f);
        ExpectNear(written.m_X[i].m_Y, m.m_Y, 1e-4f);
        ExpectNear(written.m_X[i].m_Z, m.m_Z, 1e-4f);
        ExpectNear(written.m_X[i].m_T, m.m_T, 1e-4f);
    }
}

TEST(AvatarEvaluation, WriteSkeletonPose)
{
    {
        SCOPED_TRACE("transforms");
        ExpectSkeletonPoseWritten(true);
    }
    {
        SCOPED_TRACE("matrices");
        ExpectSkeletonPoseWritten(false);
    }
}

TEST(AvatarEvaluation, MappedIndicesOutsideThePoseAreLeftUnbound)
{
    // An index table from another asset: the human root maps past the
    // avatar skeleton, so nothing is written; a later node past it is
    // passed over while the others are written.
    AvatarRecords records(true);
    BlobArray<int32_t>& toAvatar = records.m_Avatar->m_HumanSkeletonIndexArray;
    const SkeletonPose& written = *records.m_Workspace->m_AvatarPose;
    SkeletonPose& local = *records.m_Output->m_HumanPoseLocal;
    for (uint32_t i = 0; i < local.m_X.size(); ++i)
        local.m_X[i] = MakeX(float(i), 0.0f, 0.0f, 0.0f);

    const int32_t hips = toAvatar[0];
    toAvatar[0] = 99;
    records.Write();
    EXPECT_EQ(written.m_X[0], xform());

    toAvatar[0] = hips;
    toAvatar[3] = -7;
    toAvatar[4] = 1000;
    records.Write();
    EXPECT_EQ(written.m_X[uint32_t(toAvatar[2])], local.m_X[2]);
    EXPECT_EQ(written.m_X[uint32_t(toAvatar[5])], local.m_X[5]);
}
} // namespace
} // namespace Nuvra::Motivo
