// The animator's two passes: the update pass (state machines, evaluation
// as jobs, events, behaviour messages, root motion) and the pose pass
// (humanoid steps, IK messages, write-back), and the manual update.

#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorJobList.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorClipInfo.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/Director/DirectorGraph.h"
#include "Runtime/Animation/Director/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Animation/Motivo/ControllerConstant.h"
#include "Runtime/Animation/Motivo/ControllerMemory.h"
#include "Runtime/Animation/Motivo/ControllerWorkspace.h"
#include "Runtime/Animation/Motivo/StateMachineMemory.h"
#include "Runtime/Animation/Motivo/ValueArrayOperations.h"
#include "Runtime/Animation/Motivo/XformMath.h"
#include "Runtime/Animation/Motivo/SkeletonPoseTransforms.h"
#include "Runtime/Animation/PropertyBindings/AnimatedTransformWrites.h"
#include "Runtime/Animation/PropertyBindings/AvatarTransformBindings.h"
#include "Runtime/Animation/PropertyBindings/ControllerBindings.h"
#include "Runtime/Animation/StateMachineBehaviourMessages.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/AnimatorMoveRecord.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImmediateDestroyGuard.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/TimeManager.h"

#include <cmath>

namespace Nuvra
{
namespace
{
// Both passes gather the bound animators in a list, run the heavy work as jobs, wait for them, and
// then call handlers on the calling thread. The update pass lets Evaluate fill the avatar
// workspace with values and motion, from which events, behaviour messages and root motion follow.
// The pose pass reads that same workspace, so it has to come after. There m_WritePending decides
// whether WritePose does anything, which lets humanoids be written several times and the rest
// once. Handlers can unbind an animator, hence the repeated IsBound tests, and m_RecursionFlags
// keeps them from re-entering a step that is under way.
Quaternionf AvatarRotation(const Motivo::AvatarMemory* memory, bool ready)
{
    if (!ready || memory == nullptr)
        return Quaternionf::Identity();
    const Motivo::float4 q(Motivo::QuaternionNormalizeOrIdentity(memory->m_AvatarX.q.Get()));
    return Quaternionf(q.x, q.y, q.z, q.w);
}

Vector3f ToVector3(const Motivo::float4& value)
{
    return Vector3f(value.x, value.y, value.z);
}

// Sends the pending change notifications below root: a transform with
// pending changes is notified with its subtree, else its children are seen.
void SendPendingHierarchyChanges(Transform& transform)
{
    if (transform.GetPendingChangeBits() != 0)
    {
        transform.SendPendingChanges();
        return;
    }
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        SendPendingHierarchyChanges(transform.GetChild(i));
}
} // namespace

float Animator::PassDelta(float frameDelta) const
{
    // Unscaled time applies in play mode; otherwise, or without a time manager, the step of the
    // frame is used.
    if (m_UpdateMode == kUpdateUnscaledTime && IsPlayModeActive())
    {
        const TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? float(time->GetUnscaledDeltaTime()) : frameDelta;
    }
    return frameDelta;
}

// The animator's own controller playable takes precedence over the graph's root. The result is
// null when neither exists, which Evaluate handles by stopping early.
AnimationPlayable* Animator::GetEvaluatedPlayable() const
{
    if (m_ControllerPlayable != nullptr)
        return m_ControllerPlayable;
    return static_cast<AnimationPlayable*>(m_Playable);
}

void Animator::UpdatePass(dynamic_array<DirectorTask>& tasks)
{
    UpdateAnimators(tasks, true, false, false);
}

void Animator::PosePass(dynamic_array<DirectorTask>& tasks)
{
    UpdateAnimators(tasks, false, true, false);
}

// Runs on job threads, with the index choosing an entry of the list's array. That array may sit on
// the stack of UpdateAnimators, so the caller has to wait for the fence before the list is changed
// or goes out of scope.
void Animator::EvaluateJob(void* userData, unsigned index)
{
    Animator* animator = static_cast<Animator**>(userData)[index];
    if (animator->IsBound())
        animator->Evaluate();
}

// A humanoid can be scheduled here several times in one pose pass. WritePose clears the pending
// mark, so a repeat without new work returns at once.
void Animator::WriteJob(void* userData, unsigned index)
{
    Animator* animator = static_cast<Animator**>(userData)[index];
    if (animator->IsBound())
        animator->WritePose();
}

// Work is done in phases, each over the whole list, so the jobs of the animators end before the
// first handler runs. manual admits disabled animators and makes the pass advance the animator's
// own controller itself. Update requests both halves in one call; the regular passes request one
// each.
void Animator::UpdateAnimators(dynamic_array<DirectorTask>& tasks, bool updatePass, bool posePass, bool manual)
{
    // The first task's graph supplies the step for the whole batch, so tasks passed together must
    // share one frame. Times 1.00 and 1.02 give 0.02. An empty batch gives 0 without reading
    // tasks[0].
    const float frameDelta =
        tasks.empty() ? 0.0f
                      : float(tasks[0].m_Graph->GetFrameInfo().m_Time - tasks[0].m_Graph->GetFrameInfo().m_PreviousTime);
    AnimatorJobList list(tasks.size());

    if (updatePass)
    {
        for (DirectorTask& task : tasks)
        {
            auto* animator = static_cast<Animator*>(task.m_Player);
            // A task without a root leaves the animator with the playable it had and keeps it out
            // of this pass.
            if (task.m_Root == nullptr)
                continue;
            animator->SetPlayable(task.m_Root);
            // The order of the tests matters: EnsureBound has to succeed before the avatar memory
            // is read. A completely culled animator that is out of view still gets in while
            // m_FirstEval is set, so it is evaluated at least once before culling stops it.
            if ((manual || animator->GetEnabled()) && animator->EnsureBound() &&
                (animator->m_CullingMode != kCullCompletely || animator->m_AvatarDataSet.m_AvatarMemory->m_FirstEval ||
                 animator->m_Visible))
                list.push_back(animator);
        }
        for (Animator* animator : list)
        {
            AvatarDataSet& set = animator->m_AvatarDataSet;
            set.m_AvatarInput->m_DeltaTime = animator->PassDelta(frameDelta);
            set.m_AvatarInput->m_LinearVelocityBlending = animator->m_LinearVelocityBlending;
            // Jobs scheduled earlier under this fence must end before the pose is marked as not
            // ready. The mark returns when WritePose has built a new skeleton pose.
            WaitForJobFence(animator->m_JobFence);
            set.m_AvatarMemory->m_SkeletonPoseOutputReady = false;
            AnimatorControllerPlayable* own = animator->m_ControllerPlayable;
            if (manual && own != nullptr && own->GetMemory().m_ControllerMemory != nullptr)
            {
                const float delta = set.m_AvatarInput->m_DeltaTime;
                // The state machines advance by the manual delta alone.
                PlayableFrameInfo info;
                info.m_Time = double(delta);
                // A manual step counts as the first advance if it moves time or the animator is
                // disabled. Update(0) on an enabled animator leaves the controller marked as not
                // advanced.
                if (own->GetMemory().m_ControllerMemory->m_FirstEval == Motivo::kControllerNotAdvanced &&
                    (delta != 0.0f || !animator->GetEnabled()))
                    own->GetMemory().m_ControllerMemory->m_FirstEval = Motivo::kControllerFirstAdvance;
                own->PrepareFrame(info);
                AllocateTree(*own, animator->m_EvaluationConstant);
            }
        }
        if (!list.empty())
        {
            JobFence fence;
            // The wait directly after scheduling means that the handlers below see finished
            // values, and that no job still reads the list.
            ScheduleJobForEach(fence, &Animator::EvaluateJob, list.data(), unsigned(list.size()), nullptr);
            WaitForJobFence(fence);
        }
        for (Animator* animator : list)
        {
            // Events are gathered from the graph's root for the whole list before one is fired. An
            // animator that is firing is left out, because FireAnimationEvents is walking
            // m_PendingEvents and an append could move the array under its loop.
            if (auto* root = static_cast<AnimationPlayable*>(animator->m_Playable);
                root != nullptr && animator->IsBound() && (animator->m_RecursionFlags & kFiringEvents) == 0)
                root->CollectEvents(animator->m_PendingEvents, 1.0f);
        }
        {
            // The guard spans the whole loop, not one animator, since a handler of an early entry
            // could otherwise destroy a later one whose pointer is still in the list.
            ImmediateDestroyGuard forbid;
            for (Animator* animator : list)
            {
                if (!animator->IsBound())
                    continue;
                animator->FireAnimationEvents();
                // An animation event may have unbound the animator, so the test is repeated before
                // its behaviours are called.
                if (animator->IsBound())
                    animator->SendStateMachineBehaviourMessages(kStateMachineMessageEnter | kStateMachineMessageExit |
                                                                kStateMachineMessageUpdate);
            }
        }
        for (Animator* animator : list)
        {
            if (!animator->IsBound())
                continue;
            animator->ApplyRootMotion();
            // First-evaluation states move on after events, behaviour messages and root motion.
            // SendStateMachineBehaviourMessages reads this state, so advancing it sooner would
            // change which controllers may send in this pass.
            for (AnimationPlayable* playable : animator->m_ControllerPlayables)
                static_cast<AnimatorControllerPlayable*>(playable)->AdvanceFirstEval();
        }
    }

    if (posePass)
    {
        list.clear();
        AnimatorJobList humanoids(tasks.size());
        int32_t layerCount = 0;
        for (DirectorTask& task : tasks)
        {
            auto* animator = static_cast<Animator*>(task.m_Player);
            // Visibility is required here in every culling mode. An animator that is not culled
            // completely thus keeps its state machines running out of view in the update pass, but
            // its pose is not written.
            if (!((manual || animator->GetEnabled()) && animator->EnsureBound() && animator->m_Visible))
                continue;
            list.push_back(animator);
            // The highest layer count over the list sets the number of IK rounds below. With
            // controllers of one and three layers there are three rounds, and the shorter one has
            // no IK pass in the last two.
            for (AnimationPlayable* playable : animator->m_ControllerPlayables)
                layerCount = std::max(layerCount, static_cast<AnimatorControllerPlayable*>(playable)->GetLayerCount());
            Motivo::AvatarOutput& output = *animator->m_AvatarDataSet.m_AvatarOutput;
            Avatar* avatar = animator->GetAvatar();
            if (avatar != nullptr && avatar->IsHuman())
            {
                humanoids.push_back(animator);
                // Humanoids start with a solve and a skeleton pose due even if no layer asks for
                // IK. Other animators just get their write marked.
                output.m_FirstIKPass = true;
                output.m_RunIKAndSkeleton = true;
            }
            output.m_WritePending = true;
        }
        // One round solves the humanoids on the calling thread and then writes them as jobs. It
        // runs once with retargeting and afterwards once per layer without it, so the layers build
        // on the retargeted pose.
        auto runHumanoidSteps = [&](bool retarget) {
            if (humanoids.empty())
                return;
            for (Animator* animator : humanoids)
            {
                AvatarDataSet& set = animator->m_AvatarDataSet;
                if (!animator->IsBound())
                    continue;
                const Motivo::AvatarConstant& constant = *set.m_AvatarConstant;
                if (retarget)
                {
                    // The full pose is asked for unless the own controller has a layer count other
                    // than 1. One layer, or a graph without an own controller, keeps it true;
                    // three layers make it false.
                    bool fullPose = true;
                    const AnimatorControllerPlayable* own = animator->m_ControllerPlayable;
                    if (animator->m_Controller.GetInstanceID() != 0 && own != nullptr &&
                        own->GetMemory().m_ControllerConstant != nullptr &&
                        own->GetMemory().m_ControllerConstant->m_LayerArray.size() != 1)
                        fullPose = false;
                    Motivo::AvatarRetarget(constant, *set.m_AvatarInput, *set.m_AvatarWorkspace, *set.m_AvatarMemory,
                                           *set.m_AvatarOutput, fullPose);
                }
                // Cleared for a layer without an IK pass, so such a round leaves the pose of the
                // previous one in place.
                if (set.m_AvatarOutput->m_RunIKAndSkeleton)
                {
                    Motivo::AvatarSolveIK(constant, *set.m_AvatarInput, *set.m_AvatarWorkspace, *set.m_AvatarMemory,
                                          *set.m_AvatarOutput, set.m_AvatarOutput->m_FirstIKPass);
                    Motivo::AvatarWriteSkeletonPose(constant, *set.m_AvatarInput, *set.m_AvatarWorkspace,
                                                    *set.m_AvatarMemory, *set.m_AvatarOutput);
                }
            }
            JobFence fence;
            ScheduleJobForEach(fence, &Animator::WriteJob, humanoids.data(), unsigned(humanoids.size()), nullptr);
            // Writes end before the next layer's IK message is sent, so a handler that reads
            // transforms finds the result of the previous round, and no job writes while it runs.
            WaitForJobFence(fence);
        };
        runHumanoidSteps(true);
        for (int32_t layer = 0; layer < layerCount && !humanoids.empty(); ++layer)
        {
            for (Animator* animator : humanoids)
            {
                bool ikPass = false;
                for (AnimationPlayable* playable : animator->m_ControllerPlayables)
                {
                    auto* controller = static_cast<AnimatorControllerPlayable*>(playable);
                    const Motivo::ControllerConstant* constant = controller->GetMemory().m_ControllerConstant;
                    // One controller playable with an IK pass on this layer is enough to send the
                    // message. The layer count is tested before the array is indexed, because the
                    // loop runs to the highest count of the whole list.
                    if (controller->GetMemory().m_ControllerMemory != nullptr && constant != nullptr &&
                        controller->GetLayerCount() > layer && constant->m_LayerArray[uint32_t(layer)]->m_IKPass)
                        ikPass = true;
                }
                Motivo::AvatarOutput& output = *animator->m_AvatarDataSet.m_AvatarOutput;
                if (ikPass && animator->IsBound())
                {
                    // Handlers run before the round's solve, so IK goals they set now take effect
                    // in this layer. m_FirstIKPass is cleared afterwards, as the solve before the
                    // layers was the first.
                    animator->SendIK(layer);
                    output.m_FirstIKPass = false;
                    output.m_RunIKAndSkeleton = true;
                    output.m_WritePending = true;
                }
                else
                {
                    output.m_FirstIKPass = false;
                    output.m_RunIKAndSkeleton = false;
                    output.m_WritePending = false;
                }
            }
            runHumanoidSteps(false);
        }
        if (!list.empty())
        {
            JobFence fence;
            // Animators that are not humanoid are written here. Humanoids are in the list too, but
            // their rounds have consumed the pending mark, so their jobs return immediately.
            ScheduleJobForEach(fence, &Animator::WriteJob, list.data(), unsigned(list.size()), nullptr);
            WaitForJobFence(fence);
        }
        ImmediateDestroyGuard forbid;
        for (Animator* animator : list)
        {
            GameObject* gameObject = animator->GetGameObjectPtr();
            // IK handlers may have deactivated the object or unbound the animator since the list
            // was built, so both are checked again before the remaining values are applied.
            if (gameObject == nullptr || !gameObject->IsActiveInHierarchy() || !animator->IsBound())
                continue;
            const ControllerBindings& bindings = *animator->m_ControllerDataSet.m_ControllerBindings;
            const Motivo::ValueArray& values = *animator->m_AvatarDataSet.m_AvatarWorkspace->m_Values;
            SetGenericFloatValues(bindings, values);
            // Setting float values can reach code outside the animator, so the binding is tested
            // once more before references are written.
            if (!animator->IsBound())
                continue;
            SetGenericReferenceValues(bindings, values);
            // Change notices wait until the write jobs have ended and are sent from the calling
            // thread, where receivers may run.
            if (Transform* transform = animator->GetTransformPtr())
                SendPendingHierarchyChanges(*transform);
            // A frame without elapsed time does not use up the first evaluation: a delta of 0
            // keeps the mark set, a delta of 0.02 clears it.
            animator->m_AvatarDataSet.m_AvatarMemory->m_FirstEval = frameDelta == 0.0f;
        }
    }
}

// Runs inside a job. It evaluates the playable tree into the workspace, turns the motion into
// velocities, derives the world-space deltas and lastly lets the avatar apply its root motion. No
// transform is touched; ApplyRootMotion does that later on the calling thread.
void Animator::Evaluate()
{
    AvatarDataSet& set = m_AvatarDataSet;
    Motivo::AvatarWorkspace& workspace = *set.m_AvatarWorkspace;
    Motivo::AvatarInput& avatarInput = *set.m_AvatarInput;
    // Cleared ahead of the early return below, so an animator without a playable does not repeat
    // the motion of its last frame.
    m_DeltaPosition = Vector3f(0.0f, 0.0f, 0.0f);
    m_WorldVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    m_WorldAngularVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    avatarInput.m_FeetIK = m_Controller.GetInstanceID() != 0 && m_ControllerPlayable != nullptr &&
                           m_ControllerPlayable->GetMemory().m_ControllerWorkspace != nullptr &&
                           m_ControllerPlayable->GetMemory().m_ControllerWorkspace->m_AnyIKOnFeet;
    AnimationPlayable* root = GetEvaluatedPlayable();
    if (root == nullptr)
        return;
    AnimationEvaluationInput input;
    input.m_AvatarInput = &avatarInput;
    Motivo::AnimationNodeOutput output;
    // The output borrows the workspace's arrays, so the tree writes straight into them and nothing
    // has to be copied back.
    output.m_Values = workspace.m_Values;
    output.m_ValuesMask = workspace.m_ValuesMask;
    output.m_Motion = workspace.m_Motion;
    output.m_HumanPose = workspace.m_HumanPose;
    output.m_HumanPoseExtra = workspace.m_HumanPoseExtra;
    const EvaluationConstant& constant = m_EvaluationConstant;
    // The tree needs its memory before it is prepared, and has to be prepared before it is
    // evaluated. The mask and the motion are reset in between, so results of the previous frame
    // are not mistaken for new ones.
    AllocateTree(*root, constant);
    root->PrepareEvaluation(constant, nullptr);
    if (output.m_ValuesMask != nullptr)
        Motivo::ClearValueArrayMask(*output.m_ValuesMask);
    if (constant.m_RootMotion || constant.m_Humanoid)
        ResetNodeOutputMotion(constant, output);
    root->Evaluate(constant, input, output);
    Motivo::MotionOutput* motion = workspace.m_Motion;
    if ((constant.m_RootMotion || constant.m_Humanoid) && motion != nullptr)
    {
        motion->m_DeltaTime = avatarInput.m_DeltaTime;
        if (!avatarInput.m_LinearVelocityBlending)
        {
            const float delta = avatarInput.m_DeltaTime;
            // Without linear velocity blending the motion holds the displacement of the step, so
            // it is divided by the step: 0.1 over 0.02 becomes a velocity of 5. A step of 0 gives
            // zero velocity instead of an infinite one.
            const float inverse = delta != 0.0f ? 1.0f / delta : 0.0f;
            motion->m_Velocity = Motivo::float4(motion->m_Velocity.x * inverse, motion->m_Velocity.y * inverse,
                                        motion->m_Velocity.z * inverse, 0.0f);
            motion->m_AngularVelocity =
                Motivo::float4(motion->m_AngularVelocity.x * inverse, motion->m_AngularVelocity.y * inverse,
                       motion->m_AngularVelocity.z * inverse, 0.0f);
        }
    }
    const Motivo::BindingValues& values = *m_ControllerDataSet.m_ControllerBindings->m_BindingValues;
    Motivo::AvatarEvaluateFeetPivot(values, avatarInput, workspace, *set.m_AvatarMemory, *set.m_AvatarOutput);

    const Motivo::AvatarConstant& avatar = *set.m_AvatarConstant;
    const Motivo::AnimationSet& animationSet = *m_ControllerDataSet.m_AnimationSetBindings->m_AnimationSet;
    if (motion != nullptr)
    {
        // Read before AvatarApplyRootMotion gets the avatar memory below, so the deltas are turned
        // by the rotation the step started with.
        const Quaternionf rotation = AvatarRotation(set.m_AvatarMemory, set.m_IsReady);
        const Vector3f scale = ToVector3(set.m_AvatarMemory->m_AvatarX.s);
        float humanScale = 1.0f;
        // Motion counts with a root motion bone, with root motion in the evaluation constant, or
        // with a human whose skeleton has nodes. In the last case the human's scale is applied as
        // well; otherwise that factor stays 1.
        bool applies = avatar.m_RootMotionBoneIndex != -1 || constant.m_RootMotion;
        const Motivo::Human* human = avatar.m_Human.IsNull() ? nullptr : avatar.m_Human.Get();
        if (human != nullptr && !human->m_Skeleton.IsNull() && human->m_Skeleton->m_NodeCount != 0)
        {
            humanScale = human->m_Scale;
            applies = true;
        }
        if (applies)
        {
            const Vector3f velocity = ToVector3(motion->m_Velocity);
            // Scale acts along the avatar's own axes, so it goes in before the rotation. A
            // velocity of 2 along z with a z scale of 1.5 and a human scale of 1 becomes 3, and a
            // step of 0.02 moves 0.06. Angular velocity is rotated but not scaled, as size does
            // not alter a turning rate.
            const Vector3f scaled(velocity.x * scale.x * humanScale, velocity.y * scale.y * humanScale,
                                  velocity.z * scale.z * humanScale);
            const float delta = motion->m_DeltaTime;
            m_DeltaPosition = RotateVectorByQuaternion(rotation, scaled * delta);
            m_WorldVelocity = RotateVectorByQuaternion(rotation, scaled);
            m_WorldAngularVelocity = RotateVectorByQuaternion(rotation, ToVector3(motion->m_AngularVelocity));
        }
    }
    if (Motivo::IsHumanoid(avatar) || avatar.m_RootMotionBoneIndex != -1 || animationSet.m_HasRootMotionCurves)
        Motivo::AvatarApplyRootMotion(avatar, avatarInput, workspace, *set.m_AvatarMemory, *set.m_AvatarOutput);
}

namespace
{
// Local matrices of the non-human nodes from the evaluated values (a
// component no value drives keeps the avatar's skeleton pose), the root at
// the avatar's place when no human drives it, then local to global in place:
// parents come before their children.
void BuildGlobalSkeletonPose(const Motivo::AvatarConstant& avatar, const Motivo::BindingValues& binding,
                             const Motivo::ValueArray& values, const Motivo::xform& avatarX,
                             const Motivo::Skeleton& skeleton, Motivo::SkeletonMatrixPose& pose)
{
    // The smaller of the two sizes bounds the loops, so neither the skeleton nor the pose is read
    // past its end.
    const uint32_t nodeCount = skeleton.m_NodeCount < pose.m_X.size() ? skeleton.m_NodeCount : pose.m_X.size();
    const Motivo::SkeletonPose* defaults =
        avatar.m_AvatarSkeletonPose.IsNull() ? nullptr : avatar.m_AvatarSkeletonPose.Get();
    const bool hasHuman = Motivo::IsHumanoid(avatar);
    // Marks the nodes the human drives. Their matrices in pose are kept, so they must already hold
    // local matrices when the conversion to global runs. The marks have to start at 0, since the
    // loop below just sets ones.
    dynamic_array<uint8_t> humanNode(kMemTempAlloc);
    humanNode.resize(nodeCount);
    for (int32_t node : avatar.m_HumanSkeletonIndexArray)
        if (node >= 0 && uint32_t(node) < nodeCount)
            humanNode[uint32_t(node)] = 1;
    // Node 0 is the root and is handled after the loop.
    for (uint32_t node = 1; node < nodeCount; ++node)
    {
        if (humanNode[node] != 0)
            continue;
        Motivo::xform local;
        if (defaults != nullptr && node < defaults->m_X.size())
            local = defaults->m_X[node];
        if (node < binding.m_SkeletonBindingCount)
        {
            const Motivo::TransformBinding& channels = binding.m_SkeletonBindings[node];
            // An index at or beyond the count means that no value drives the channel, and the
            // component from the avatar's skeleton pose stays. The three channels are tested
            // separately, so a node may take its rotation from a value and its position from the
            // default.
            if (channels.m_PositionIndex < values.m_PositionCount)
                local.t = values.m_PositionValues[channels.m_PositionIndex];
            // Sampled between keys or blended, a rotation is rarely of unit
            // length; made into a matrix as it is, it would shrink the bone
            // (transform writes normalise it the same way).
            if (channels.m_RotationIndex < values.m_QuaternionCount)
                local.q = Motivo::float4(
                    Motivo::QuaternionNormalizeOrIdentity(values.m_QuaternionValues[channels.m_RotationIndex].Get()));
            if (channels.m_ScaleIndex < values.m_ScaleCount)
                local.s = values.m_ScaleValues[channels.m_ScaleIndex];
        }
        pose.m_X[node] = Motivo::XformToAffine(local);
    }
    if (!hasHuman)
        pose.m_X[0] = Motivo::XformToAffine(avatarX);
    Motivo::SkeletonMatrixPoseComputeGlobal(skeleton, pose, pose);
}

// In an affine matrix the length of a column is the scale along that axis: (0, 2, 0) gives 2. The
// sign is lost, so (0, -2, 0) gives 2 as well.
float ColumnLength(const Motivo::float4& column)
{
    return std::sqrt((column.x * column.x + column.y * column.y) + column.z * column.z);
}
} // namespace

// Each exposed child takes its driving node's global pose relative to the
// root node's; scale only where a scale value animates the node or a parent.
void Animator::WriteSkeletonPose(const AvatarTransformBindings& transforms, const uint8_t* scaleFlags,
                                 const Motivo::SkeletonMatrixPose& pose)
{
    const uint32_t nodeCount = pose.m_X.size();
    for (uint64_t j = 0; j < transforms.m_ExposedTransformCount; ++j)
    {
        const ExposedTransformBinding& exposed = transforms.m_ExposedTransforms[j];
        // Exposed children without a transform or with a node outside the pose are passed over and
        // keep their place.
        if (exposed.m_Transform == nullptr || exposed.m_DrivingNodeIndex < 0 ||
            uint32_t(exposed.m_DrivingNodeIndex) >= nodeCount)
            continue;
        // The inverse of the root's matrix takes the avatar's own place out of the result. With an
        // unrotated, unscaled root at (5, 0, 0) and a node at (5, 1, 0), the child gets (0, 1, 0).
        const Motivo::AffineX relative = Motivo::AffineInvMul(pose.m_X[0], pose.m_X[uint32_t(exposed.m_DrivingNodeIndex)]);
        const Motivo::xform local = Motivo::AffineToXform(relative);
        Transform& transform = *exposed.m_Transform;
        StoreAnimatedLocalPosition(transform, Vector3f(relative.m_T.x, relative.m_T.y, relative.m_T.z));
        StoreAnimatedLocalRotation(transform, Quaternionf(local.q.x, local.q.y, local.q.z, local.q.w));
        // The flags are indexed by the exposed transform, not by its driving node. Without a flag
        // the transform's present scale is left alone.
        if (scaleFlags != nullptr && scaleFlags[j] != 0)
            StoreAnimatedLocalScale(transform, Vector3f(ColumnLength(relative.m_X), ColumnLength(relative.m_Y),
                                                        ColumnLength(relative.m_Z)));
    }
}

// Runs inside a job and has two outcomes. With a transform hierarchy the pose goes to the
// transforms; without one a global skeleton pose is built and copied to the exposed children. In
// both cases the pending mark is consumed first, so one request leads to one write.
void Animator::WritePose()
{
    AvatarDataSet& set = m_AvatarDataSet;
    Motivo::AvatarOutput& output = *set.m_AvatarOutput;
    if (!output.m_WritePending)
        return;
    output.m_WritePending = false;
    const Motivo::AvatarConstant& avatar = *set.m_AvatarConstant;
    const ControllerBindings& bindings = *m_ControllerDataSet.m_ControllerBindings;
    Motivo::AvatarWorkspace& workspace = *set.m_AvatarWorkspace;
    if (m_HasTransformHierarchy)
    {
        const Motivo::Human* human = avatar.m_Human.IsNull() ? nullptr : avatar.m_Human.Get();
        if (human != nullptr && !human->m_Skeleton.IsNull() && human->m_Skeleton->m_NodeCount != 0 &&
            workspace.m_AvatarPose != nullptr && set.m_TransformBindings != nullptr)
            SetTransformsFromPose(*set.m_TransformBindings, *workspace.m_AvatarPose, 1);
        // Evaluated values follow the human pose, so where both drive the same transform the value
        // wins.
        SetTransformValues(bindings, *workspace.m_Values, GetTransformPtr());
        return;
    }
    // The optimised rig has no transform per node: the skeleton's global
    // pose is built here for skinning, and the exposed children take theirs.
    Motivo::SkeletonMatrixPose* pose = workspace.m_AvatarPoseAffine;
    const Motivo::Skeleton* skeleton = avatar.m_AvatarSkeleton.IsNull() ? nullptr : avatar.m_AvatarSkeleton.Get();
    // With no pose or skeleton to fill, the method leaves before the ready mark is set.
    if (pose == nullptr || skeleton == nullptr || skeleton->m_NodeCount == 0)
        return;
    BuildGlobalSkeletonPose(avatar, *bindings.m_BindingValues, *workspace.m_Values, set.m_AvatarMemory->m_AvatarX,
                            *skeleton, *pose);
    if (set.m_TransformBindings != nullptr)
        WriteSkeletonPose(*set.m_TransformBindings, bindings.m_ExposedScaleFlags, *pose);
    // Set last, when the global pose is complete. The next update pass takes it back before
    // evaluating.
    set.m_AvatarMemory->m_SkeletonPoseOutputReady = true;
}

void Animator::FireAnimationEvents()
{
    if (m_Playable == nullptr || (m_RecursionFlags & kFiringEvents) != 0)
        return;
    // While set, UpdateAnimators does not append to the array this loop walks, and a nested call
    // returns at once.
    m_RecursionFlags |= kFiringEvents;
    for (const AnimationEventWindow& window : m_PendingEvents)
    {
        // An event handler can unbind the animator. The remaining windows are then not fired, and
        // the clear below drops them instead of leaving them for the next frame.
        if (!IsBound() || window.m_Clip == nullptr)
            break;
        AnimatorStateInfo state;
        state.m_NameHash = window.m_StateInfo.m_NameHash;
        state.m_PathHash = window.m_StateInfo.m_PathHash;
        state.m_FullPathHash = window.m_StateInfo.m_FullPathHash;
        state.m_TagHash = window.m_StateInfo.m_TagHash;
        state.m_SpeedMultiplier = window.m_StateInfo.m_SpeedMultiplier;
        state.m_Loop = window.m_StateInfo.m_Loop ? 1 : 0;
        const float length = window.m_Clip->GetLength();
        state.m_Length = length;
        // Time becomes a fraction of the clip: 1.5 in a clip of length 2 gives 0.75. A clip of
        // length 0 reports 0 and avoids the division.
        state.m_NormalizedTime = length > 0.0f ? window.m_Time / length : 0.0f;
        state.m_Speed = window.m_SignedSpeed;
        AnimatorClipInfo clipInfo;
        clipInfo.m_ClipInstanceID = int32_t(window.m_ClipInstanceID);
        clipInfo.m_Weight = window.m_Weight;
        // A negative speed tells the clip that the window from the previous to the current time
        // was played backwards.
        window.m_Clip->FireAnimationEvents(*this, &state, &clipInfo, window.m_SignedSpeed < 0.0f,
                                           window.m_PreviousTime, window.m_Time);
    }
    m_PendingEvents.clear();
    m_RecursionFlags &= ~uint32_t(kFiringEvents);
}

// Sends the pending messages selected by mask and returns whether a behaviour took one.
// ApplyRootMotion relies on the result, because a handled move message replaces the built-in
// motion. A nested call reports false and leaves the messages pending.
bool Animator::SendStateMachineBehaviourMessages(uint32_t mask)
{
    if (m_Playable == nullptr || (m_RecursionFlags & kSendingBehaviourMessages) != 0)
        return false;
    // A controller can send once it has its constant, behaviours and memory and its
    // first-evaluation state is no longer 0.
    const auto sends = [](AnimationPlayable* entry) {
        auto* playable = static_cast<AnimatorControllerPlayable*>(entry);
        const auto& memory = playable->GetMemory();
        return memory.m_ControllerConstant != nullptr && playable->HasBehaviours() &&
               memory.m_ControllerMemory != nullptr && memory.m_ControllerMemory->m_FirstEval != 0;
    };
    // Most controllers carry no behaviours: then there is nothing to send
    // and no need for the snapshot below, which costs an allocation per pass.
    bool any = false;
    for (AnimationPlayable* entry : m_ControllerPlayables)
        any = any || sends(entry);
    if (!any)
        return false;
    m_RecursionFlags |= kSendingBehaviourMessages;
    bool sent = false;
    // A snapshot: a message may add or remove controller playables.
    dynamic_array<AnimationPlayable*> playables(m_ControllerPlayables);
    for (AnimationPlayable* entry : playables)
    {
        auto* playable = static_cast<AnimatorControllerPlayable*>(entry);
        // Asked again per playable, because a message sent for an earlier one may have changed the
        // answer.
        if (!sends(entry))
            continue;
        const int32_t layers = playable->GetLayerCount();
        for (int32_t layer = 0; layer < layers && IsBound(); ++layer)
        {
            Motivo::StateMachinePendingMessages* pending = playable->GetPendingMessages(layer);
            if (pending == nullptr)
                continue;
            for (Motivo::PendingStateMessages& slot : pending->m_Slots)
            {
                const uint32_t selected = slot.m_Messages & mask;
                // A negative state index belongs to a slot without a state.
                if (selected == 0 || slot.m_StateIndex < 0)
                    continue;
                AnimatorStateInfo info;
                // Leaving here comes before the bits are cleared, so messages whose state cannot
                // be described stay pending.
                if (!playable->GetStateInfo(layer, uint32_t(slot.m_StateIndex), info))
                    continue;
                // Read and cleared: the next evaluation marks what is due again.
                slot.m_Messages &= ~selected;
                // Bits are sent from the lowest up to the IK bit, so their numeric order is the
                // delivery order within a slot, and a bit above IK would not be sent. The call
                // stands before the OR with sent, since the other way round a first success would
                // suppress the later messages.
                for (uint32_t bit = 1; bit <= kStateMachineMessageIK; bit <<= 1)
                {
                    if ((selected & bit) != 0)
                        sent = SendStateMessage(playable->GetBehaviourContext(), info, layer, bit) || sent;
                }
            }
        }
    }
    m_RecursionFlags &= ~uint32_t(kSendingBehaviourMessages);
    return sent;
}

// Offers the motion to scripts first and applies it itself if none took it. In both cases the
// transform's resulting place is then read back into the avatar.
void Animator::ApplyRootMotion()
{
    if ((m_RecursionFlags & kApplyingRootMotion) != 0)
        return;
    m_RecursionFlags |= kApplyingRootMotion;
    bool handled = false;
    {
        // The script's handler may not free this animator (or its object)
        // under the pass that goes on reading it.
        ImmediateDestroyGuard forbid;
        GameObject* gameObject = GetGameObjectPtr();
        if (gameObject != nullptr && gameObject->WillHandleMessage(kOnAnimatorMove))
        {
            gameObject->SendMessageAny(kOnAnimatorMove, MessageData{});
            handled = true;
        }
        // Behaviours get their move message even when the object's own handler has run. One of the
        // two is enough to turn off the built-in motion.
        if (SendStateMachineBehaviourMessages(kStateMachineMessageMove))
            handled = true;
    }
    const ControllerBindings* bindings = m_ControllerDataSet.m_ControllerBindings;
    Transform* transform = GetTransformPtr();
    if (!handled && transform != nullptr)
    {
        // Built-in motion comes first and animated root values second, so the values have the last
        // word on what they drive. The binding is tested in between because the built-in step
        // sends a message of its own.
        if (m_ApplyRootMotion)
            ApplyBuiltinRootMotion();
        if (bindings != nullptr && IsBound() && HasRootTransformValues(*bindings, m_ApplyRootMotion))
            SetRootTransformValues(*bindings, *m_AvatarDataSet.m_AvatarWorkspace->m_Values, *transform,
                                   m_ApplyRootMotion);
    }
    // The next evaluation starts from where the object really is. If a handler or another
    // component stopped it short of the planned position, the difference does not build up in the
    // avatar. Scale is not read back here.
    if (m_AvatarDataSet.m_IsReady && transform != nullptr)
    {
        Vector3f position;
        Quaternionf rotation;
        transform->GetPositionAndRotation(position, rotation);
        m_AvatarDataSet.m_AvatarMemory->m_AvatarX.t = Motivo::float4(position.x, position.y, position.z, 0.0f);
        m_AvatarDataSet.m_AvatarMemory->m_AvatarX.q = Motivo::float4(rotation.x, rotation.y, rotation.z, rotation.w);
    }
    m_RecursionFlags &= ~uint32_t(kApplyingRootMotion);
}

void Animator::ApplyBuiltinRootMotion()
{
    // Works just while ApplyRootMotion is running, which sets this flag beforehand; a call at
    // another time does nothing.
    if ((m_RecursionFlags & kApplyingRootMotion) == 0)
        return;
    const AvatarDataSet& set = m_AvatarDataSet;
    // The record lives on the stack and travels by address, so a receiver may use it during the
    // message but must not keep the pointer. Setting m_Handled tells this method that the receiver
    // did the moving.
    AnimatorMoveRecord record;
    record.m_DeltaPosition = m_DeltaPosition;
    record.m_TargetRotation = AvatarRotation(set.m_AvatarMemory, set.m_IsReady);
    const Motivo::MotionOutput* motion = set.m_AvatarWorkspace != nullptr ? set.m_AvatarWorkspace->m_Motion : nullptr;
    record.m_GravityWeight = motion != nullptr ? motion->m_GravityWeight : 0.0f;
    record.m_Handled = 0;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr)
        gameObject->SendMessageAny(kOnAnimatorMoveBuiltin,
                                   MessageData{kMessageParameterAnimatorMove, uint64_t(reinterpret_cast<uintptr_t>(&record)), nullptr});
    if (record.m_Handled != 0)
        return;
    const ControllerBindings* bindings = m_ControllerDataSet.m_ControllerBindings;
    const Vector3f zero(0.0f, 0.0f, 0.0f);
    // A rect transform is left alone when neither velocity is set, so an animation without motion
    // does not overwrite its position.
    if (bindings != nullptr && bindings->m_HasRectTransform && m_WorldVelocity == zero && m_WorldAngularVelocity == zero)
        return;
    Transform* transform = GetTransformPtr();
    if (transform == nullptr)
        return;
    const Vector3f position = set.m_IsReady ? ToVector3(set.m_AvatarMemory->m_AvatarX.t) : zero;
    // The avatar's absolute place is set here rather than m_DeltaPosition added; the delta is
    // meant for the receivers of the message above.
    transform->SetPositionAndRotation(position, record.m_TargetRotation);
}

void Animator::SendIK(int32_t layer)
{
    if ((m_RecursionFlags & kSendingIK) != 0)
        return;
    m_RecursionFlags |= kSendingIK;
    {
        // Handlers run while UpdateAnimators is still going through its list of humanoids, so
        // immediate destruction is held off until both kinds of message have been sent.
        ImmediateDestroyGuard forbid;
        GameObject* gameObject = GetGameObjectPtr();
        if (gameObject != nullptr && gameObject->WillHandleMessage(kOnAnimatorIK))
            gameObject->SendMessageAny(kOnAnimatorIK, MessageData::FromInt(layer));
        SendStateMachineBehaviourMessages(kStateMachineMessageIK);
    }
    m_RecursionFlags &= ~uint32_t(kSendingIK);
}

void Animator::Update(float deltaTime)
{
    // From inside its own callbacks a manual update would re-enter the
    // passes it is called from.
    if (m_RecursionFlags != 0)
    {
        LogMessage("Animator.Update cannot be called from the animator's own callbacks.", 0, "", 0, kLogModeWarning,
                   GetInstanceID(), 0, 0);
        return;
    }
    // Binding comes before the task is built, because the task copies m_Playable as its root.
    EnsureBound();
    // This temporary graph plays nothing and serves to carry the time step: the batch reads its
    // frame times to get the delta.
    DirectorGraph graph;
    graph.Advance(deltaTime, 1.0f);
    dynamic_array<DirectorTask> tasks(kMemTempAlloc);
    tasks.push_back(DirectorTask{&graph, this, 0, m_Playable, 0});
    UpdateAnimators(tasks, true, true, true);
}
} // namespace Nuvra
