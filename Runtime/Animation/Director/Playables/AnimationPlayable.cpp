/*
 * Supplies the default behaviour of a node in an animation tree: most operations do nothing
 * themselves and hand the call to the connected inputs, so a leaf or special node overrides just
 * what it needs. A node's own state here is a rebind flag, raised by connecting and lowered by
 * preparing, and a memory flag, raised by allocating and lowered by releasing. The free functions
 * walk a whole tree to allocate or release it.
 */
#include "Runtime/Animation/Director/Playables/AnimationPlayable.h"

#include "Runtime/Animation/Motivo/HumanEvaluation.h"
#include "Runtime/Animation/Motivo/MotionOutput.h"

namespace Nuvra
{
AnimationPlayable::AnimationPlayable() : Playable(nullptr) {}

bool AnimationPlayable::ConnectInput(Playable* input, int32_t index)
{
    const bool connected = Playable::ConnectInput(input, index);
    // Raised even when the connection failed, which costs no more than an unneeded rebind.
    m_NeedsRebind = 1;
    return connected;
}

void AnimationPlayable::ReleaseHandle()
{
    // The flag drops along with the handle, so a later AllocateMemory sees the node as not ready.
    m_MemoryReady.store(0);
    Playable::ReleaseHandle();
}

AnimationPlayable* AnimationPlayable::GetAnimationInput(int32_t index) const
{
    // Inputs of an animation tree are animation playables by construction.
    return static_cast<AnimationPlayable*>(RealPlayable(GetInput(index)));
}

void AnimationPlayable::AllocateMemory(const EvaluationConstant&)
{
    m_MemoryReady.store(1);
}

void AnimationPlayable::CollectClips(dynamic_array<AnimationClip*>& clips)
{
    ForEachAnimationInput([&](AnimationPlayable& input, int32_t, float) { input.CollectClips(clips); });
}

void AnimationPlayable::PrepareEvaluation(const EvaluationConstant& constant, Motivo::AnimationNodeOutput* layerPose)
{
    // An override that does not call this base version must lower the flag and prepare its inputs
    // itself, or NeedsRebind stays true.
    m_NeedsRebind = 0;
    ForEachAnimationInput(
        [&](AnimationPlayable& input, int32_t, float) { input.PrepareEvaluation(constant, layerPose); });
}

void AnimationPlayable::CollectEvents(dynamic_array<AnimationEventWindow>& windows, float weight)
{
    // Weights multiply on the way down: a clip at port weight 0.5 under a mixer at 0.5 receives
    // 0.25. Inputs with weight 0 are still visited.
    ForEachAnimationInput(
        [&](AnimationPlayable& input, int32_t, float portWeight) { input.CollectEvents(windows, weight * portWeight); });
}

void AnimationPlayable::CollectControllerPlayables(dynamic_array<AnimationPlayable*>& controllers)
{
    ForEachAnimationInput(
        [&](AnimationPlayable& input, int32_t, float) { input.CollectControllerPlayables(controllers); });
}

void AnimationPlayable::CreateBehaviours(Animator* player)
{
    ForEachAnimationInput([&](AnimationPlayable& input, int32_t, float) { input.CreateBehaviours(player); });
}

void AnimationPlayable::DestroyBehaviours()
{
    ForEachAnimationInput([](AnimationPlayable& input, int32_t, float) { input.DestroyBehaviours(); });
}

void AnimationPlayable::ReleaseBindings()
{
    ForEachAnimationInput([](AnimationPlayable& input, int32_t, float) { input.ReleaseBindings(); });
}

void AnimationPlayable::CollectDependencies(dynamic_array<Object*>& dependencies)
{
    ForEachAnimationInput(
        [&](AnimationPlayable& input, int32_t, float) { input.CollectDependencies(dependencies); });
}

bool AnimationPlayable::NeedsRebind() const
{
    bool needs = m_NeedsRebind != 0;
    // The input is asked before the running result is tested, so each one is called even after the
    // answer is already true.
    ForEachAnimationInput([&](AnimationPlayable& input, int32_t, float) { needs = input.NeedsRebind() || needs; });
    return needs;
}

void AnimationPlayable::DestroyTree(Motivo::memory::Allocator& allocator)
{
    // Inputs go first because they are reached through this node's ports. A node connected under
    // two parents would be destroyed twice, so the structure must be a real tree.
    ForEachAnimationInput([&](AnimationPlayable& input, int32_t, float) { input.DestroyTree(allocator); });
    DestroySelf(allocator);
}

void AnimationPlayable::DestroySelf(Motivo::memory::Allocator& allocator)
{
    // The node was built by placement new, so its destructor is run by hand and the memory
    // returned separately. The destructor is virtual and runs the derived part too. Nothing may
    // touch the node afterwards.
    this->~AnimationPlayable();
    allocator.Deallocate(this);
}

void AllocateTree(AnimationPlayable& root, const EvaluationConstant& constant)
{
    root.AllocateMemory(constant);
    for (int32_t i = 0; i < root.GetInputCount(); ++i)
    {
        if (AnimationPlayable* input = root.GetAnimationInput(i))
            AllocateTree(*input, constant);
    }
}

void DeallocateTree(AnimationPlayable& root)
{
    for (int32_t i = 0; i < root.GetInputCount(); ++i)
    {
        if (AnimationPlayable* input = root.GetAnimationInput(i))
            DeallocateTree(*input);
    }
    // Released last, so that the ports are read while the handle is still held.
    root.ReleaseHandle();
}

void ResetNodeOutputMotion(const EvaluationConstant& constant, Motivo::AnimationNodeOutput& output)
{
    // Only motion and human poses are reset; the values and their mask are left to the caller.
    if ((constant.m_RootMotion || constant.m_Humanoid) && output.m_Motion != nullptr)
        Motivo::MotionOutputReset(*output.m_Motion);
    if (constant.m_Humanoid)
    {
        Motivo::HumanEvaluation& human = Motivo::GetHumanEvaluation();
        if (output.m_HumanPose != nullptr)
            human.HumanPoseReset(*output.m_HumanPose);
        if (output.m_HumanPoseExtra != nullptr)
            human.HumanPoseReset(*output.m_HumanPoseExtra);
    }
}
} // namespace Nuvra
