#pragma once
// AnimatorControllerPlayable: runs a controller as a playable. It owns the
// controller's per-animator records (input, memory and workspace), builds
// the tree its layers blend through, advances the state machines in its
// PrepareFrame, answers parameter, layer and state queries, records
// goto-state requests and creates the controller's state machine
// behaviours, which the evaluation reaches through its sender face.
//
//   auto* playable = CreateAnimationPlayable<AnimatorControllerPlayable>(allocator);
//   playable->SetController(controller);      // this -> layer mixer -> one mixer per layer
//   player->Play(playable, nullptr);          // the director calls PrepareFrame every frame
//   playable->CreateBehaviours(player);
//   playable->SetTrigger(jumpHash);
//
// Tree: one input, an AnimationLayerMixerPlayable with one input per layer;
// each layer's input is the motion-set mixer its state machine fills with
// the current state (input 0) and the next state (input 1). Main thread
// only: the evaluation may call script behaviours.

#include "Runtime/Animation/AnimatorStateInfo.h"
#include "Runtime/Animation/Director/Playables/AnimationPlayable.h"
#include "Runtime/Animation/Motivo/StateMachineEvaluation.h"
#include "Runtime/Animation/StateMachineBehaviourMessages.h"

#include <cstdint>

namespace Nuvra
{
class AnimationLayerMixerPlayable;
class AnimationMixerPlayable;
class RuntimeAnimatorController;

namespace Motivo
{
struct ControllerConstant;
struct ControllerInput;
struct ControllerMemory;
struct ControllerWorkspace;
struct StateMachineMemory;
} // namespace Motivo

// Result bits of the parameter operations.
enum AnimatorParameterResult : int32_t
{
    kParameterDone = 1,
    kParameterTypeMismatch = 2,
    kParameterNotFound = 4,
    kParameterNotValid = 8,
    kParameterCurveDriven = 16,
};

// Which state GetAnimatorStateInfo reports.
enum AnimatorStateSelect : int32_t
{
    kCurrentAnimatorState = 0,
    kNextAnimatorState = 1,
    kExitAnimatorState = 2,
};

class AnimatorControllerPlayable : public AnimationPlayable, public IStateMachineBehaviourSender
{
public:
    // The controller's records; replaced whole when the controller changes.
    struct Memory
    {
        virtual ~Memory() = default;
        const Motivo::ControllerConstant* m_ControllerConstant = nullptr;
        Motivo::ControllerInput* m_ControllerInput = nullptr;
        Motivo::ControllerMemory* m_ControllerMemory = nullptr;
        Motivo::ControllerWorkspace* m_ControllerWorkspace = nullptr;
    };

    struct StateMachinePlayables
    {
        AnimationMixerPlayable** m_Mixers = nullptr; // one per motion set; null for one no layer plays
        uint32_t m_Count = 0;
    };

    AnimatorControllerPlayable();
    ~AnimatorControllerPlayable() override;

    void PrepareFrame(const PlayableFrameInfo& info) override;
    void ReleaseHandle() override;
    void Evaluate(const EvaluationConstant& constant, const AnimationEvaluationInput& input,
                  Motivo::AnimationNodeOutput& output) override;
    void CollectClips(dynamic_array<AnimationClip*>& clips) override;
    void PrepareEvaluation(const EvaluationConstant& constant, Motivo::AnimationNodeOutput* layerPose) override;
    void CollectControllerPlayables(dynamic_array<AnimationPlayable*>& controllers) override;
    // The animator's form; the player's managed object is the hooks'
    // animator argument.
    void CreateBehaviours(Animator* player) override;
    void CreateBehaviours(Object* player);
    void DestroyBehaviours() override;
    void ReleaseBindings() override;
    void CollectDependencies(dynamic_array<Object*>& dependencies) override;
    Object* GetAsset() const override;
    void DestroySelf(Motivo::memory::Allocator& allocator) override;

    // IStateMachineBehaviourSender.
    bool IsValid() const override;
    bool HasBehaviours() const override { return !m_BehaviourInstanceIDs.empty(); }
    const dynamic_array<int32_t>& GetBehaviours() const override { return m_BehaviourInstanceIDs; }
    const StateMachineBehaviourVectorDescription* GetBehaviourVectorDescription() const override;

    // Parameters by ID; the answers are AnimatorParameterResult codes.
    int32_t GetFloat(uint32_t id, float* value) const;
    int32_t SetFloat(uint32_t id, const float* value);
    int32_t GetInteger(uint32_t id, int32_t* value) const;
    int32_t SetInteger(uint32_t id, const int32_t* value);
    int32_t GetBool(uint32_t id, bool* value) const;
    int32_t SetBool(uint32_t id, const bool* value);
    int32_t ResetTrigger(uint32_t id);
    int32_t SetTrigger(uint32_t id);

    // Nothing when it is the current one; else the records and the tree are
    // made again from the controller's defaults.
    void SetController(RuntimeAnimatorController* controller);
    RuntimeAnimatorController* GetController() const { return m_Controller; }
    void AdvanceFirstEval();
    bool ValidateLayerIndex(int32_t index) const;
    int32_t GetLayerCount() const;
    void SetLayerWeight(int32_t index, float weight);
    bool IsInTransition(int32_t layer) const;
    bool GetStateInfo(int32_t layer, uint32_t stateIndex, AnimatorStateInfo& info) const;
    const Motivo::StateMachineMemory* GetStateMachineMemory(int32_t layer) const;
    bool GetAnimatorStateInfo(int32_t layer, AnimatorStateSelect which, AnimatorStateInfo& info) const;
    // A normalized time of -infinity means none was given.
    bool GotoState(int32_t layer, uint32_t stateID, float normalizedTime, float transitionDuration,
                   float transitionTime);

    // The behaviour messages the last evaluations made due for the state
    // machine of a layer; the animator reads and clears them.
    Motivo::StateMachinePendingMessages* GetPendingMessages(int32_t layer);
    // The managed AnimatorControllerPlayable standing for this node, made
    // on first use and kept until the node goes.
    ScriptingObjectPtr GetManagedObject();
    const Memory& GetMemory() const { return m_Memory; }
    AnimationLayerMixerPlayable* GetLayerMixer() const;
    const StateMachineBehaviourContext& GetBehaviourContext() const { return m_BehaviourContext; }

private:
    void ResetMemory();
    void ReleaseMemory();
    void BuildGraph();
    void ReleaseTree();
    void CheckControllerChanged();
    void UpdateController(const PlayableFrameInfo& info);
    void EvaluateStateMachines(float delta);
    // The parameter's entry and the code of the checks before the type.
    int32_t FindParameter(uint32_t id, const Motivo::ValueConstant*& parameter, bool setter) const;
    // The parameter's value of type T, null with the refusal's code.
    template <class T> int32_t Slot(uint32_t id, bool setter, T*& slot) const;
    template <class T> int32_t Get(uint32_t id, T* value) const;
    template <class T> int32_t Set(uint32_t id, const T* value);
    bool IsCurveDriven(int32_t parameterIndex) const;
    void CacheClips();
    void FreeClipCache();
    void DestroyStateMachinePlayables();

    RuntimeAnimatorController* m_Controller = nullptr;
    Memory m_Memory;
    dynamic_array<int32_t> m_BehaviourInstanceIDs{kMemDynamicArray};
    StateMachineBehaviourContext m_BehaviourContext;
    StateMachinePlayables* m_StateMachinePlayables = nullptr;
    uint32_t m_StateMachinePlayableCount = 0;

    // The controller's clips and their muscle constants by index, taken
    // when the records are made so a frame allocates nothing.
    AnimationClip** m_Clips = nullptr;
    const Motivo::ClipMuscleConstant** m_ClipConstants = nullptr;
    uint32_t m_ClipCount = 0;
    Motivo::StateMachinePendingMessages* m_PendingMessages = nullptr;
    // Counts every release of the records: a behaviour that replaces the
    // controller during an evaluation makes the sender answer invalid
    // until that evaluation has stopped.
    uint32_t m_MemoryGeneration = 0;
    uint32_t m_EvaluationGeneration = 0;
    bool m_Evaluating = false;
    ScriptingGCHandle m_ManagedHandle = 0;
};
} // namespace Nuvra
