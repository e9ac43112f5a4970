/*
 * Replaces the human pose operations with ones that append their own name to a single call list,
 * so a test can check which ran and in what order. Poses, skeletons and motion outputs passed in
 * are left exactly as they were. The goal hint query is the one operation with a result, which the
 * test picks beforehand. Where an argument selects a different path, it becomes part of the
 * recorded text.
 */
#pragma once
// A HumanEvaluation that records which operations ran, in order, and does
// nothing else; installed for the lifetime of the object.
//
//   FakeHumanEvaluation human;
//   AvatarRetarget(...);
//   EXPECT_EQ(human.m_Calls, (std::vector<std::string>{"HumanPoseCopy", "HumanRetargetTo"}));
//
// Set m_GoalHint to choose what HumanGoalHint answers.

#include "Runtime/Animation/Motivo/HumanEvaluation.h"

#include <string>
#include <vector>

namespace Nuvra::Testing
{
class FakeHumanEvaluation final : public Motivo::HumanEvaluation
{
public:
    FakeHumanEvaluation();
    ~FakeHumanEvaluation() override;
    // A copy would carry the same previous pointer and restore the slot a second time, so copying
    // is ruled out.
    FakeHumanEvaluation(const FakeHumanEvaluation&) = delete;
    FakeHumanEvaluation& operator=(const FakeHumanEvaluation&) = delete;

    void HumanPoseReset(Motivo::HumanPose&) override { Record("HumanPoseReset"); }
    void HumanPoseClear(Motivo::HumanPose&) override { Record("HumanPoseClear"); }
    void HumanPoseCopy(Motivo::HumanPose&, const Motivo::HumanPose&, bool skipTransforms) override
    {
        // The flag changes the text, so a test expecting a plain "HumanPoseCopy" fails if the
        // caller skipped transforms.
        Record(skipTransforms ? "HumanPoseCopy(skip transforms)" : "HumanPoseCopy");
    }
    void HumanPoseMaskedCopy(Motivo::HumanPose&, const Motivo::HumanPose&, const Motivo::HumanPoseMask&) override
    {
        Record("HumanPoseMaskedCopy");
    }
    // The weight is not recorded, here or in the layer operations, so a test on m_Calls cannot
    // tell a weight of 0 from a weight of 1.
    void HumanPoseAccumulate(Motivo::HumanPose&, const Motivo::HumanPose&, float) override
    {
        Record("HumanPoseAccumulate");
    }
    void HumanPoseBlendComplete(Motivo::HumanPose&, float) override { Record("HumanPoseBlendComplete"); }
    void HumanPoseMaskClear(Motivo::HumanPose&, const Motivo::HumanPoseMask&) override
    {
        Record("HumanPoseMaskClear");
    }
    void HumanPoseLayerOverride(Motivo::HumanPose&, const Motivo::HumanPose&, const Motivo::HumanPoseMask&,
                                float) override
    {
        Record("HumanPoseLayerOverride");
    }
    void HumanPoseLayerAdditive(Motivo::HumanPose&, const Motivo::HumanPose&, const Motivo::HumanPoseMask&,
                                float) override
    {
        Record("HumanPoseLayerAdditive");
    }
    void HumanPoseSub(Motivo::HumanPose&, const Motivo::HumanPose&, const Motivo::HumanPose&) override
    {
        Record("HumanPoseSub");
    }
    void HumanPoseMirror(Motivo::HumanPose&) override { Record("HumanPoseMirror"); }
    void HumanRetargetTo(const Motivo::Human&, const Motivo::HumanPose&, const Motivo::HumanPose* second,
                         const Motivo::xform&, Motivo::HumanPose&, Motivo::SkeletonPose&,
                         Motivo::SkeletonPose&) override
    {
        // The second pose is optional and told by its pointer: null gives the plain name. The
        // output pose and both skeleton poses stay unwritten.
        Record(second != nullptr ? "HumanRetargetTo(second pose)" : "HumanRetargetTo");
    }
    void HumanSolveIK(const Motivo::Human&, Motivo::HumanPose&, Motivo::SkeletonPose&, Motivo::SkeletonPose&,
                      Motivo::SkeletonPose&) override
    {
        Record("HumanSolveIK");
    }
    void HumanTwistDistribute(const Motivo::Human&, Motivo::SkeletonPose&, Motivo::SkeletonPose&) override
    {
        Record("HumanTwistDistribute");
    }
    Motivo::float4 HumanGoalHint(const Motivo::Human&, const Motivo::SkeletonPose&, int32_t goal) override
    {
        // The goal number goes into the text, so asking for goal 2 is logged as
        // "HumanGoalHint(2)". The answer is the same for every goal.
        Record("HumanGoalHint(" + std::to_string(goal) + ")");
        return m_GoalHint;
    }
    // The motion output and the pose keep what they held before the call, so code under test that
    // reads them afterwards sees its own initial values.
    void EvaluateHumanClip(const Motivo::ClipMuscleConstant&, const Motivo::ClipMuscleInput&, Motivo::MotionOutput&,
                           Motivo::HumanPose&, Motivo::ClipMemory&) override
    {
        Record("EvaluateHumanClip");
    }
    void ClipReferencePose(const Motivo::ClipMuscleConstant&, Motivo::HumanPose&, bool mirror) override
    {
        Record(mirror ? "ClipReferencePose(mirrored)" : "ClipReferencePose");
    }

    std::vector<std::string> m_Calls;
    Motivo::float4 m_GoalHint;

private:
    // Takes the string by value so that temporaries, such as the built goal text, are moved into
    // the list.
    void Record(std::string call) { m_Calls.push_back(std::move(call)); }

    Motivo::HumanEvaluation* m_Previous = nullptr;
};
} // namespace Nuvra::Testing
