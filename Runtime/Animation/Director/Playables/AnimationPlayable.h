#pragma once
// AnimationPlayable: the base of the engine-made playables that produce an
// animated pose. The animator allocates a tree's evaluation memory
// (AllocateTree), prepares it, asks the root to Evaluate into an output and
// finally releases (DeallocateTree) and destroys it (DestroyTree) through
// the Motivo allocator that made its nodes.
//
//   auto* mixer = CreateAnimationPlayable<AnimationMixerPlayable>(allocator);
//   Playable::Connect(clip, mixer, -1, -1);
//   AllocateTree(*mixer, constant);
//   mixer->PrepareEvaluation(constant, nullptr);
//   mixer->Evaluate(constant, input, *output);
//   DeallocateTree(*mixer);
//   mixer->DestroyTree(allocator);
//
// The passing-on operations visit the inputs in index order and skip empty
// ports. Animation playables have no script callbacks but are not thread
// safe: their trees are prepared on the main thread.

#include "Runtime/Animation/Director/Playable.h"
#include "Runtime/Animation/Director/Playables/AnimationEventWindow.h"
#include "Runtime/Animation/Director/Playables/EvaluationConstant.h"
#include "Runtime/Animation/Motivo/MotivoAllocator.h"
#include "Runtime/Core/Containers/dynamic_array.h"

#include <atomic>
#include <new>

namespace Nuvra
{
class Animator;
class Object;

namespace Motivo
{
struct ValueArrayWeight;
} // namespace Motivo

class AnimationPlayable : public Playable
{
public:
    AnimationPlayable();

    bool IsThreadSafe() const override { return false; }
    bool ConnectInput(Playable* input, int32_t index) override;
    // Clears m_MemoryReady and frees the handle.
    void ReleaseHandle() override;

    virtual void AllocateMemory(const EvaluationConstant& constant);
    virtual void Evaluate(const EvaluationConstant& constant, const AnimationEvaluationInput& input,
                          Motivo::AnimationNodeOutput& output) = 0;
    // Evaluate into a scratch output followed by ValueArrayBlendAccumulate
    // of its values into output with weight w, done straight into output
    // and its weights where the node can; false, with nothing done, where it
    // cannot, and the caller evaluates it into its scratch instead.
    virtual bool AccumulateInto(const EvaluationConstant& constant, const AnimationEvaluationInput& input,
                                Motivo::AnimationNodeOutput& output, Motivo::ValueArrayWeight& weights, float w)
    {
        return false;
    }
    virtual void CollectClips(dynamic_array<AnimationClip*>& clips);
    virtual void PrepareEvaluation(const EvaluationConstant& constant, Motivo::AnimationNodeOutput* layerPose);
    virtual void CollectEvents(dynamic_array<AnimationEventWindow>& windows, float weight);
    virtual void CollectControllerPlayables(dynamic_array<AnimationPlayable*>& controllers);
    virtual void CreateBehaviours(Animator* player);
    virtual void DestroyBehaviours();
    virtual void ReleaseBindings();
    virtual void CollectDependencies(dynamic_array<Object*>& dependencies);
    virtual bool NeedsRebind() const;
    virtual Object* GetAsset() const { return nullptr; }
    virtual void SetEventFlags(int32_t flags) {}
    // Each input's subtree, then this node. Connections stay: the caller
    // disconnects the root first.
    virtual void DestroyTree(Motivo::memory::Allocator& allocator);
    virtual void DestroySelf(Motivo::memory::Allocator& allocator);

    bool IsMemoryReady() const { return m_MemoryReady.load() != 0; }
    // A parent that rebuilt this node's inputs itself marks it bound again.
    void ClearRebind() { m_NeedsRebind = 0; }
    // The input at index as an animation playable; null for an empty port.
    AnimationPlayable* GetAnimationInput(int32_t index) const;

protected:
    // Every connected input, in index order, with its port weight.
    template <class Call> void ForEachAnimationInput(Call&& call) const
    {
        for (int32_t i = 0; i < GetInputCount(); ++i)
        {
            if (AnimationPlayable* input = GetAnimationInput(i))
                call(*input, i, GetInputWeight(i));
        }
    }

    uint8_t m_NeedsRebind = 0;
    Motivo::memory::MotivoAllocator m_Allocator{kMemAnimation};
    std::atomic<uint8_t> m_MemoryReady{0};
};

template <class T> T* CreateAnimationPlayable(Motivo::memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(T), alignof(T));
    return new (memory) T();
}

// AllocateMemory over the tree, parents before their inputs.
void AllocateTree(AnimationPlayable& root, const EvaluationConstant& constant);
// ReleaseHandle over the tree, inputs before their parents.
void DeallocateTree(AnimationPlayable& root);

// The allocator of an evaluation's temporary records: the input's, else
// the evaluating thread's temporary memory.
class TemporaryEvaluationAllocator
{
public:
    explicit TemporaryEvaluationAllocator(const AnimationEvaluationInput& input)
        : m_Used(input.m_Temporary != nullptr ? *input.m_Temporary : m_Thread)
    {
    }
    operator Motivo::memory::Allocator&() { return m_Used; }

private:
    Motivo::memory::MotivoAllocator m_Thread{kMemTempAlloc};
    Motivo::memory::Allocator& m_Used;
};
// The output's motion and human poses reset, as an output nothing wrote.
void ResetNodeOutputMotion(const EvaluationConstant& constant, Motivo::AnimationNodeOutput& output);
} // namespace Nuvra
