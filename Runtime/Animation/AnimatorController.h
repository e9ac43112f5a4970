#pragma once
// AnimatorController: the asset an Animator plays. It owns everything the
// state-machine runtime shares between animators and nothing per instance:
// the controller blob (layers, state machines, blend trees, parameters and
// their defaults) in a chained allocator of its own, the table of strings
// that names the blob's IDs, the clips its states play by index, its state
// machine behaviours and which state each belongs to, and after load the
// union of its clips' bindings (AnimationSetBindings.h).
//
//   AnimatorController* controller = ...;              // loaded from a file
//   const Motivo::ControllerConstant* constant = controller->GetControllerConstant();
//   const AnimationSetBindings* bindings = controller->GetAnimationSetBindings();
//   EngineString name = controller->StringFromID(stateID);
//
// Life: empty until read; a read leaves a complete blob (records the data
// lacks get their defaults); AwakeAfterLoad validates the blob, links the
// controller with its clips and builds the bindings once. When a clip
// changes or goes away the bindings are dropped, rebuilt on next use, and
// the users are told "OnDidModifyAnimatorController". Main thread only.

#include "Runtime/Animation/Motivo/ChainedAllocator.h"
#include "Runtime/Animation/Motivo/TableOfStrings.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"

#include <cstdint>

namespace Nuvra
{
class AnimatorController : public RuntimeAnimatorController
{
    NUVRA_DECLARE_OBJECT_CLASS(AnimatorController, RuntimeAnimatorController)
public:
    static constexpr int kVersion = 5;
    static constexpr uint64_t kAllocatorBlockSize = 4096;
    // A stored blob size beyond this is not trusted for the one block
    // reserved before the read: such a blob reads block by block.
    static constexpr uint32_t kMaxReservedControllerSize = 16u * 1024u * 1024u;

    AnimatorController(MemLabel label, ObjectCreationMode mode);

    // The clip messages' handlers.
    static void InitializeClass();

    void CleanupBeforeDestroy() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override {}

    const Motivo::ControllerConstant* GetControllerConstant() const override { return m_Controller; }
    const AnimationSetBindings* GetAnimationSetBindings() override;
    const AnimationClipList& GetAnimationClips() const override { return m_AnimationClips; }
    EngineString StringFromID(uint32_t id) const override;
    const BehaviourList& GetStateMachineBehaviours() const override { return m_StateMachineBehaviours; }
    const StateMachineBehaviourVectorDescription& GetStateMachineBehaviourVectorDescription() const override
    {
        return m_StateMachineBehaviourVectorDescription;
    }
    dynamic_array<int32_t> GetAnimationClipsCopy() const override;

    // Content building and tests fill a controller through these before it
    // is written or awakened.
    AnimationClipList& GetAnimationClipList() { return m_AnimationClips; }
    BehaviourList& GetStateMachineBehaviourList() { return m_StateMachineBehaviours; }
    StateMachineBehaviourVectorDescription& GetDescription()
    {
        return m_StateMachineBehaviourVectorDescription;
    }
    Motivo::TOSVector& GetTOS() { return m_TOS; }
    uint32_t GetControllerSize() const { return m_ControllerSize; }
    Motivo::memory::ChainedAllocator& GetBlobAllocator() { return m_Allocator; }
    // Takes a blob built in GetBlobAllocator() as the controller's.
    void SetControllerConstant(Motivo::ControllerConstant* constant, uint32_t size);
    // The blob size stored with the blob, for the reservation of a read.
    void SetControllerSize(uint32_t size) { m_ControllerSize = size; }

protected:
    ~AnimatorController() override;

private:
    // A clip of the controller changed or goes away.
    static void OnClipChanged(Object& receiver, int32_t, const MessageData&);
    void BuildBindings();
    // The empty root record, in a block of the stored size when plausible.
    void CreateDefaultConstant();
    // Frees the blob, the bindings and the tables.
    void ReleaseData();

    AnimationClipList m_AnimationClips{kMemDynamicArray};
    Motivo::memory::ChainedAllocator m_Allocator{kAllocatorBlockSize};
    Motivo::ControllerConstant* m_Controller = nullptr;
    uint32_t m_ControllerSize = 0;
    AnimationSetBindings* m_AnimationSetBindings = nullptr;
    // Set when a clip changed after the bindings were built.
    bool m_BindingsOutdated = false;
    Motivo::TOSVector m_TOS;
    StateMachineBehaviourVectorDescription m_StateMachineBehaviourVectorDescription;
    BehaviourList m_StateMachineBehaviours{kMemDynamicArray};
};
} // namespace Nuvra
