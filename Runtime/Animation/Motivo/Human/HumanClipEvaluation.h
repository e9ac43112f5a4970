#pragma once
// A humanoid clip at the input's times: its body, goals and muscles as a
// HumanPose relative to the frame's motion transform, and what the
// animator takes of the motion: delta time, velocities, the motion
// transform, the previous feet, the target transform and the foot speeds.
// The clip's loop, loop-blend, keep, height-from-feet, level,
// orientation-offset and mirror settings apply. The motion comes from the
// clip's motion curves when it has any, else from the body projected onto
// the ground.
//
//   SamplePreviousMotionTransforms(constant, input, motion, memory);   // first
//   EvaluateHumanClip(constant, input, motion, pose, memory);
//
// Fills the whole pose and the motion output but for its start and stop
// motion (and the horizontal weight when the motion comes from curves).
// Allocates nothing.

#include "Runtime/Animation/Motivo/ClipMotion.h"

namespace Nuvra::Motivo
{
// Where the evaluation reads the clip: its transforms and single curves at
// a clip time.
class HumanClipSampler
{
public:
    virtual xform Motion(float time) = 0;
    virtual xform Root(float time) = 0;
    virtual xform Goal(int32_t goal, float time) = 0;
    virtual float Curve(uint32_t curve, float time) = 0;

protected:
    ~HumanClipSampler() = default;
};

// The clip's curves through the player's per-clip sampling memory.
class ClipMemorySampler : public HumanClipSampler
{
public:
    ClipMemorySampler(const ClipMuscleConstant& constant, ClipMemory& memory) : m_Constant(constant), m_Memory(memory)
    {
    }
    xform Motion(float time) override;
    xform Root(float time) override;
    xform Goal(int32_t goal, float time) override;
    float Curve(uint32_t curve, float time) override;

private:
    const ClipMuscleConstant& m_Constant;
    ClipMemory& m_Memory;
};

void EvaluateHumanClip(const ClipMuscleConstant& constant, const ClipMuscleInput& input, MotionOutput& motion,
                       HumanPose& pose, HumanClipSampler& sampler);
void EvaluateHumanClip(const ClipMuscleConstant& constant, const ClipMuscleInput& input, MotionOutput& motion,
                       HumanPose& pose, ClipMemory& memory);

// The clip's reference pose: its stored reference values when it has
// them, else the start of its value deltas.
void ClipReferencePose(const ClipMuscleConstant& constant, HumanPose& reference);
} // namespace Nuvra::Motivo
