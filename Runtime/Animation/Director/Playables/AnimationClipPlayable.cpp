/*
 * Plays one clip at a local time of its own and writes the sampled curves into the node's output.
 * AllocateMemory looks up the clip's record in the evaluation constant and publishes it through
 * m_Constant, the pointer that evaluation and event collection test first. PrepareFrame then moves
 * the time once per frame, Evaluate or the shorter AccumulateInto samples at that time, and
 * CollectEvents turns the previous and current times into an event window. Without usable
 * bindings, Evaluate falls back on EvaluateNoClip. ReleaseBindings undoes the allocation so that
 * the node can be bound again.
 */
#include "Runtime/Animation/Director/Playables/AnimationClipPlayable.h"

#include "Runtime/Animation/Director/Playables/RootMotionNode.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Motivo/ClipMotion.h"
#include "Runtime/Animation/Motivo/ClipValues.h"
#include "Runtime/Animation/Motivo/GenericRootMotion.h"
#include "Runtime/Animation/Motivo/HumanEvaluation.h"
#include "Runtime/Animation/Motivo/MuscleClipReaders.h"
#include "Runtime/Animation/Motivo/StateMachineMemory.h"
#include "Runtime/Animation/Motivo/ValueArrayBlend.h"
#include "Runtime/Animation/Motivo/ValueArrayOperations.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <typeinfo>

namespace Nuvra
{
using namespace Motivo;

AnimationClipPlayable::~AnimationClipPlayable()
{
    FreeClipMemory();
}

void AnimationClipPlayable::FreeClipMemory()
{
    if (m_Memory.m_ClipMemory != nullptr)
        DestroyClipMemory(m_Memory.m_ClipMemory, m_Allocator);
    // ReleaseHandle, ReleaseBindings and the destructor can all run on the same node, so both
    // pointers are nulled to keep a second call from freeing them again.
    m_Memory.m_ClipMemory = nullptr;
    DestroyClipOutput(m_Sampled, m_Allocator);
    m_Sampled = nullptr;
}

void AnimationClipPlayable::PrepareFrame(const PlayableFrameInfo& info)
{
    // A node reached through several paths is prepared once per path; the frame counter lets just
    // the first call advance the time. m_LastFrame starts at 0, so a call with the counter still
    // at 0 changes nothing either.
    if (GetPlayState() == 0 || info.m_FrameCounter == m_LastFrame)
        return;
    // Subtracted as doubles and narrowed afterwards: at 100000 seconds neighbouring floats lie
    // about 0.008 apart, which would swamp a frame's delta.
    const float delta = float(info.m_Time - info.m_PreviousTime);
    m_PreviousClipTime = m_ClipTime;
    // With a factor of 2 and a delta of 0.02, a clip time of 1.00 becomes 1.04. m_Speed is not
    // applied here; it goes to the sampling and event calculations instead.
    m_ClipTime += m_TimeScaleFactor * delta;
    m_LastFrame = info.m_FrameCounter;
    // Flags last for one advance, so SetEventFlags has to be called after this method to have an
    // effect on the frame's events.
    m_EventFlags = kEventFlagsIdle;
    // The first advance with a non-zero delta enters stage 1 and carries kFirstFrame; the one
    // after it enters stage 2 whatever its delta. Zero deltas before that leave the stage at 0,
    // where CollectEvents reports no window for this clip.
    if (m_PlaybackStage == 1)
        m_PlaybackStage = 2;
    else if (m_PlaybackStage == 0 && delta != 0.0f)
    {
        m_EventFlags = kFirstFrame;
        m_PlaybackStage = 1;
    }
}

void AnimationClipPlayable::SetTime(double time)
{
    // A jump from 0.5 to 2.0 leaves 0.5 as the previous time until the next advance in
    // PrepareFrame replaces it with 2.0.
    m_PreviousClipTime = m_ClipTime;
    m_ClipTime = float(time);
}

void AnimationClipPlayable::ReleaseHandle()
{
    // m_Constant and m_Bindings stay set, but Evaluate and AccumulateInto also test the clip
    // memory and so no longer sample.
    FreeClipMemory();
    AnimationPlayable::ReleaseHandle();
}

void AnimationClipPlayable::AllocateMemory(const EvaluationConstant& constant)
{
    if (IsMemoryReady())
        return;
    for (uint32_t i = 0; m_Clip != nullptr && i < constant.m_ClipCount; ++i)
    {
        const AnimationSetClip& record = constant.m_ClipRecords[i];
        // Records are matched by the address of the muscle clip, and the first match ends the
        // search.
        if (record.m_Clip == nullptr || record.m_Clip != m_Clip->GetMuscleClip())
            continue;
        // Points into the constant's own array, so the constant must stay alive until
        // ReleaseBindings drops the pointer.
        m_Memory.m_Bindings = &record;
        const Clip* curves = record.m_Clip->m_Clip.Get();
        if (curves != nullptr)
        {
            // A negative count is raised to 0 before the cast, which would otherwise turn -1 into
            // about 4.29 billion curves.
            const uint32_t count = constant.m_LimitClipCurves ? uint32_t(std::max(record.m_CurveCount, 0))
                                                              : GetClipCurveCount(*curves);
            m_Memory.m_ClipMemory = CreateClipMemory(*curves, count, m_Allocator);
            m_Sampled = CreateClipOutput(*curves, m_Allocator);
        }
        // Another thread may read the constant as soon as it sees the flag.
        m_Memory.m_Constant.store(curves != nullptr ? record.m_Clip : nullptr, std::memory_order_seq_cst);
        break;
    }
    // Set even when no record matched or the clip has no curves; m_Constant is then null and
    // Evaluate takes the EvaluateNoClip path.
    m_MemoryReady.store(1, std::memory_order_seq_cst);
}

void AnimationClipPlayable::ReleaseBindings()
{
    // Frees the memory that sampling works in, so no thread may be evaluating this node during the
    // call.
    FreeClipMemory();
    m_Memory.m_Constant.store(nullptr, std::memory_order_seq_cst);
    m_Memory.m_Bindings = nullptr;
    m_MemoryReady.store(0, std::memory_order_seq_cst);
}

void AnimationClipPlayable::CollectClips(dynamic_array<AnimationClip*>& clips)
{
    if (m_Clip != nullptr)
        clips.push_back(m_Clip);
}

Object* AnimationClipPlayable::GetAsset() const
{
    return m_Clip;
}

void AnimationClipPlayable::EvaluateNoClip(const EvaluationConstant& constant, const AnimationEvaluationInput& input,
                                           AnimationNodeOutput& output)
{
    const ValueArray* current = input.m_CurrentValues != nullptr ? input.m_CurrentValues : constant.m_DefaultValues;
    // When defaults are to be written, or there are no values at all, the cleared mask marks
    // nothing as written by this node. Otherwise the node passes the current values on unchanged,
    // with the whole mask set.
    if (m_WriteDefaultValues != 0 || current == nullptr)
        SetValueArrayMask(*output.m_ValuesMask, false);
    else
    {
        SetValueArrayMask(*output.m_ValuesMask, true);
        ValueArrayCopy(*current, *output.m_Values);
    }
    ResetNodeOutputMotion(constant, output);
}

namespace
{
// The clip's sampling input at the playable's time, speed and mirroring.
ClipMuscleInput MuscleInput(const AnimationClipPlayable& playable, const AnimationEvaluationInput& input)
{
    const float length = playable.m_Clip->GetLength();
    ClipMuscleInput clipInput;
    // Time goes in as a fraction of the clip's length: 3 seconds into a 2 second clip gives 1.5. A
    // clip of zero length stays at 0 instead of dividing by zero.
    clipInput.m_Time = length != 0.0f ? playable.m_ClipTime / length : 0.0f;
    clipInput.m_PreviousTime = length != 0.0f ? playable.m_PreviousClipTime / length : 0.0f;
    // Out-of-range indices are pulled to the nearest end, so -1 becomes 0 and 7 becomes 5.
    clipInput.m_TargetIndex = std::clamp(input.m_TargetIndex, 0, 5);
    clipInput.m_TargetTime = input.m_TargetTime;
    clipInput.m_Speed = playable.m_Speed;
    clipInput.m_Mirror = playable.m_Mirror != 0;
    clipInput.m_CycleOffset = playable.m_CycleOffset;
    return clipInput;
}
} // namespace

// Returns false before anything has been written, so the caller can still run Evaluate on the same
// output. On true, the sampled values have been added with weight w and no further evaluation is
// needed.
bool AnimationClipPlayable::AccumulateInto(const EvaluationConstant& constant, const AnimationEvaluationInput& input,
                                           AnimationNodeOutput& output, ValueArrayWeight& weights, float w)
{
    // A playable that evaluates in its own way is evaluated.
    if (typeid(*this) != typeid(AnimationClipPlayable))
        return false;
    const ClipMuscleConstant* muscle = m_Memory.m_Constant.load(std::memory_order_seq_cst);
    const Clip* curves = muscle != nullptr ? muscle->m_Clip.Get() : nullptr;
    // What Evaluate does besides sampling values (no clip, motion, human
    // poses, additive references, loop blending) is left to it.
    if (muscle == nullptr || curves == nullptr || m_Memory.m_ClipMemory == nullptr || m_Memory.m_Bindings == nullptr ||
        constant.m_DefaultValues == nullptr || m_Sampled == nullptr || output.m_Values == nullptr ||
        output.m_ValuesMask == nullptr || constant.m_RootMotion || constant.m_Humanoid || input.m_Additive ||
        (muscle->m_LoopTime && muscle->m_LoopBlend))
        return false;
    const ClipMuscleInput clipInput = MuscleInput(*this, input);
    const ClipTime clipTime = ComputeClipMuscleTime(*muscle, clipInput.m_Time, clipInput, clipInput.m_Time < 0.0f);
    SampleClip(*curves, clipTime.m_Seconds, *m_Memory.m_ClipMemory, *m_Sampled);
    // Missing current values force the defaults, which keeps the dereference in the next statement
    // valid. Evaluate chooses its base values in the same way.
    const bool writeDefaults = m_WriteDefaultValues != 0 || input.m_CurrentValues == nullptr;
    ValueArrayAccumulateFromClip(writeDefaults ? *constant.m_DefaultValues : *input.m_CurrentValues, *m_Sampled,
                                 *m_Memory.m_Bindings, constant.m_ReferenceStride, *output.m_Values, weights,
                                 *output.m_ValuesMask, !writeDefaults, w);
    return true;
}

void AnimationClipPlayable::Evaluate(const EvaluationConstant& constant, const AnimationEvaluationInput& input,
                                     AnimationNodeOutput& output)
{
    const ClipMuscleConstant* muscle = m_Memory.m_Constant.load(std::memory_order_seq_cst);
    const Clip* curves = muscle != nullptr ? muscle->m_Clip.Get() : nullptr;
    // m_Sampled is not tested here, unlike in AccumulateInto, because a temporary record can stand
    // in for it below.
    if (muscle == nullptr || curves == nullptr || m_Memory.m_ClipMemory == nullptr || m_Memory.m_Bindings == nullptr ||
        constant.m_DefaultValues == nullptr)
    {
        EvaluateNoClip(constant, input, output);
        return;
    }

    const ClipMuscleInput clipInput = MuscleInput(*this, input);
    const ClipTime clipTime = ComputeClipMuscleTime(*muscle, clipInput.m_Time, clipInput, clipInput.m_Time < 0.0f);

    // Motion is worked out when the constant asks for it and the caller supplied a place to store
    // it; later steps reuse this flag.
    const bool motion = (constant.m_RootMotion || constant.m_Humanoid) && output.m_Motion != nullptr;
    if (motion)
    {
        if (constant.m_Humanoid)
        {
            SamplePreviousMotionTransforms(*muscle, clipInput, *output.m_Motion, *m_Memory.m_ClipMemory);
            if (output.m_HumanPose != nullptr)
                GetHumanEvaluation().EvaluateHumanClip(*muscle, clipInput, *output.m_Motion, *output.m_HumanPose,
                                                       *m_Memory.m_ClipMemory);
        }
        else
            EvaluateGenericRootMotion(*muscle, clipInput, *output.m_Motion, *m_Memory.m_ClipMemory);
    }

    // Owns the scratch memory for the rest of the method, so whatever is created from it must be
    // destroyed before the method returns.
    TemporaryEvaluationAllocator scope(input);
    memory::Allocator& temporary = scope;
    ClipOutput* sampled = m_Sampled != nullptr ? m_Sampled : CreateClipOutput(*curves, temporary);
    SampleClip(*curves, clipTime.m_Seconds, *m_Memory.m_ClipMemory, *sampled);
    const bool writeDefaults = m_WriteDefaultValues != 0 || input.m_CurrentValues == nullptr;
    ValueArrayFromClip(writeDefaults ? *constant.m_DefaultValues : *input.m_CurrentValues, *sampled,
                       *m_Memory.m_Bindings, constant.m_ReferenceStride, *output.m_Values, *output.m_ValuesMask,
                       !writeDefaults);
    if (sampled != m_Sampled)
        DestroyClipOutput(sampled, temporary);

    const bool loopBlend = muscle->m_LoopTime && muscle->m_LoopBlend;
    const bool additiveOrLoop = input.m_Additive || loopBlend;
    // The three scratch arrays exist only for an additive or loop-blended clip. Their later uses
    // sit behind the same conditions, so the null pointers are not dereferenced.
    ValueArray* start = additiveOrLoop ? CreateValueArray(*constant.m_ValueConstant, temporary) : nullptr;
    ValueArray* stop = additiveOrLoop ? CreateValueArray(*constant.m_ValueConstant, temporary) : nullptr;
    ValueArray* reference = additiveOrLoop ? CreateValueArray(*constant.m_ValueConstant, temporary) : nullptr;
    // Takes the output mask, so it follows the ValueArrayFromClip call that handles that mask.
    if (additiveOrLoop)
        GetClipStartStopValues(*muscle, *m_Memory.m_Bindings, *output.m_ValuesMask, *start, *stop, *reference);
    if (motion && constant.m_Humanoid)
    {
        if (input.m_Additive && output.m_HumanPose != nullptr)
        {
            // The reference pose lies in clip space, the evaluated root
            // relative to the frame's motion: back into clip space first.
            output.m_HumanPose->m_RootX = XformRigidMul(output.m_Motion->m_MotionX, output.m_HumanPose->m_RootX);
            GetHumanEvaluation().ClipReferencePose(*muscle, *output.m_HumanPose, m_Mirror != 0);
            // Must follow the multiplication above, which still needs m_MotionX.
            MotionOutputReset(*output.m_Motion);
        }
    }
    else if (motion && constant.m_RootMotionNodeIndex >= 0)
    {
        if (input.m_Additive)
            MotionOutputReset(*output.m_Motion);
        else
        {
            // The root node's values are re-expressed relative to the motion transform, as the
            // motion is reported separately in the output. For loop blending, the start and stop
            // values get the same treatment with their own transforms, so that ValueArrayLoop
            // works on values of the same kind.
            ExpressRootMotionNodeRelative(constant, *output.m_Values, output.m_Motion->m_MotionX, temporary);
            if (loopBlend)
            {
                ExpressRootMotionNodeRelative(constant, *start, output.m_Motion->m_MotionStartX, temporary);
                ExpressRootMotionNodeRelative(constant, *stop, output.m_Motion->m_MotionStopX, temporary);
            }
        }
    }
    if (additiveOrLoop)
    {
        // Both steps can apply to one clip: the reference is taken out of the values first and the
        // loop correction follows.
        if (input.m_Additive)
            ValueArraySub(*reference, *output.m_Values, *output.m_ValuesMask);
        if (loopBlend)
            ValueArrayLoop(*stop, *start, *output.m_Values, *output.m_ValuesMask, float(clipTime.m_Cycle));
        // Destroyed in the reverse of the order in which they were created.
        DestroyValueArray(reference, temporary);
        DestroyValueArray(stop, temporary);
        DestroyValueArray(start, temporary);
    }
    // Copied this late so that the extra pose includes the change made by ClipReferencePose.
    if (constant.m_Humanoid && output.m_HumanPose != nullptr && output.m_HumanPoseExtra != nullptr)
        GetHumanEvaluation().HumanPoseCopy(*output.m_HumanPoseExtra, *output.m_HumanPose, false);

    if (output.m_Motion != nullptr)
    {
        MotionOutput& out = *output.m_Motion;
        const int32_t gravity = constant.m_GravityWeightIndex;
        // A gravity weight among the output values wins if its index is valid and its mask bit is
        // set; the sign test comes before the cast, and both range tests before the array access.
        // Failing that, a clip with motion gives 1 or 0 by its m_LoopBlendPositionY flag, and one
        // without motion gives 1.
        if (gravity >= 0 && uint32_t(gravity) < output.m_Values->m_FloatCount &&
            output.m_ValuesMask->m_FloatValues[uint32_t(gravity)])
            out.m_GravityWeight = output.m_Values->m_FloatValues[uint32_t(gravity)];
        else if (motion)
            out.m_GravityWeight = muscle->m_LoopBlendPositionY ? 1.0f : 0.0f;
        else
            out.m_GravityWeight = 1.0f;
        const bool linear = input.m_AvatarInput != nullptr && input.m_AvatarInput->m_LinearVelocityBlending;
        // Unless velocities are blended linearly, they leave here as displacements per frame: 2
        // units per second over 0.02 seconds becomes 0.04. A missing avatar input counts as not
        // linear.
        if (!linear)
        {
            const MathSimd::Float4 dt = MathSimd::Splat(out.m_DeltaTime);
            out.m_Velocity.Set(out.m_Velocity.Get() * dt);
            out.m_AngularVelocity.Set(out.m_AngularVelocity.Get() * dt);
        }
    }
}

void AnimationClipPlayable::CollectEvents(dynamic_array<AnimationEventWindow>& windows, float weight)
{
    const ClipMuscleConstant* muscle = m_Memory.m_Constant.load(std::memory_order_seq_cst);
    // A flagged frame reports its window even at zero weight.
    const bool flagged = (m_EventFlags & (kFirstFrame | kLimitToExit)) != 0;
    if (m_PlaybackStage != 0 && m_Clip != nullptr && muscle != nullptr && !m_Clip->GetEvents().empty() &&
        (weight > 0.0f || flagged))
    {
        const float length = m_Clip->GetLength();
        const float divisor = length == 0.0f ? 1.0f : length;
        const float offset = muscle->m_CycleOffset + m_CycleOffset;
        // Written by each ComputeClipTime call below; the one value read back is the cycle count
        // left by the call that computes begin.
        float normalized = 0.0f, cycles = 0.0f;
        AnimationEventWindow window;
        window.m_Clip = m_Clip;
        window.m_StateInfo = m_StateInfo;
        window.m_ClipInstanceID = uint32_t(m_Clip->GetInstanceID());
        window.m_Weight = weight;
        window.m_SignedSpeed = m_Speed * m_StateInfo.m_SpeedMultiplier;
        const float now = m_ClipTime / divisor;
        const float before = m_PreviousClipTime / divisor;
        window.m_Time = ComputeClipTime(muscle->m_LoopTime, now, muscle->m_StartTime, muscle->m_StopTime, offset,
                                        m_Speed, now < 0.0f, normalized, cycles);
        window.m_PreviousTime = ComputeClipTime(muscle->m_LoopTime, before, muscle->m_StartTime, muscle->m_StopTime,
                                                offset, m_Speed, before < 0.0f, normalized, cycles);
        // Moves the window's start slightly against the playing direction, so an event exactly at
        // the starting time lies inside the window: a start of 0 at speed 1 becomes -0.000001. A
        // first frame takes precedence over the exit limit.
        if ((m_EventFlags & kFirstFrame) != 0)
            window.m_PreviousTime += window.m_SignedSpeed > 0.0f ? -1e-6f : 1e-6f;
        else if ((m_EventFlags & kLimitToExit) != 0 && muscle->m_LoopTime && m_ExitInfo != nullptr)
        {
            const float begin = ComputeClipTime(true, m_ExitInfo->m_TransitionStartTime, muscle->m_StartTime,
                                                muscle->m_StopTime, 0.0f, 1.0f, false, normalized, cycles);
            // A begin of 0 with a non-zero cycle count is read as the end of a loop, so one clip
            // length is added. With a length of 2 and a relative duration of 0.25, the exit is 0 +
            // 2 + 0.5 = 2.5; if the clip stops at 2, the window is left as it was.
            const float wrap = (begin == 0.0f && cycles != 0.0f) ? 1.0f : 0.0f;
            // A fixed duration is used as it stands; otherwise it is a fraction of the clip's
            // length.
            const float duration = m_ExitInfo->m_FixedTransition ? m_ExitInfo->m_TransitionDuration
                                                                 : length * m_ExitInfo->m_TransitionDuration;
            const float exit = begin + length * wrap + duration;
            if (exit <= muscle->m_StopTime)
            {
                // With begin at 1.5 and a duration of 0.2, the window ends at 1.7. A previous time
                // of 1.9 is pulled back to 1.7 too, so the window does not start after its end.
                window.m_Time = exit;
                window.m_PreviousTime = std::min(window.m_PreviousTime, exit);
            }
        }
        windows.push_back(window);
    }
    // Runs whether or not this clip added a window.
    AnimationPlayable::CollectEvents(windows, weight);
}
} // namespace Nuvra
