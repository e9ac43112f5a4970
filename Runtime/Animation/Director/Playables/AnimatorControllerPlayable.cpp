/*
 * Runs a controller's state machines against a set of per-node records and steers a small tree of
 * mixers with the outcome. Setting a controller allocates the records from its constant data and
 * then builds one layer mixer with a mixer under it per layer. PrepareFrame advances the machines
 * and pushes the layer weights into that tree, and a later Evaluate runs the tree and hands its
 * values to the curve-driven parameters. Parameter, layer and state calls work on the same
 * records, so they depend on these being present. Releasing the records raises a generation count,
 * which halts an evaluation under way.
 */
#include "Runtime/Animation/Director/Playables/AnimatorControllerPlayable.h"

#include "Runtime/Animation/Animator.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/Director/Playables/AnimationLayerMixerPlayable.h"
#include "Runtime/Animation/Director/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animation/Motivo/AnimationSet.h"
#include "Runtime/Animation/Motivo/ControllerMemory.h"
#include "Runtime/Animation/Motivo/ControllerWorkspace.h"
#include "Runtime/Animation/Motivo/CurveDrivenParameters.h"
#include "Runtime/Animation/Motivo/MotionOutput.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Animation/StateMachineBehaviourVectorDescription.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Objects/CloneObject.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "Runtime/Scripting/ScriptClassCache.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "ScriptingAPI/Animation/AnimatorControllerPlayable.h"

#include <cmath>
#include <limits>

namespace Nuvra
{
using namespace Motivo;

namespace
{
// Clones of unshared behaviours are kept out of scenes, saving and the
// hierarchy: every hide flag but the one that keeps them editable.
constexpr uint32_t kClonedBehaviourHideFlags = 61;
// A layer's state machine index with every bit set: the layer plays none.
constexpr uint32_t kNoStateMachine = 0xFFFFFFFFu;

// Decides both who gets cloned in CreateBehaviours and who gets destroyed in DestroyBehaviours, so
// the two must keep using the same test. A behaviour without a script cache counts as unshared.
bool IsShared(ScriptBehaviour& behaviour)
{
    ScriptClassCache* cache = behaviour.GetScriptCache();
    return cache != nullptr && cache->IsSharedBetweenAnimators();
}
} // namespace

AnimatorControllerPlayable::AnimatorControllerPlayable()
{
    // The state machines receive this context with their input and reach IsValid and the behaviour
    // list through the sender.
    m_BehaviourContext.m_Sender = this;
}

// The records and the mixer tables go first, then the link to the managed object is cut.
AnimatorControllerPlayable::~AnimatorControllerPlayable()
{
    ReleaseMemory();
    DestroyStateMachinePlayables();
    if (m_ManagedHandle != 0)
    {
        // The wrapper keeps its native pointer right after the object header. Clearing it matters
        // because a script may hold the wrapper longer than this node lives, and it would
        // otherwise point at freed memory.
        if (ScriptingObjectPtr managed = ScriptingGCHandleTarget(m_ManagedHandle))
            *reinterpret_cast<void**>(reinterpret_cast<char*>(managed) + Vorpex::kObjectHeaderSize) = nullptr;
        // The handle is freed even when its target is already gone, since the handle itself is
        // still held.
        ScriptingGCHandleFree(m_ManagedHandle);
    }
}

ScriptingObjectPtr AnimatorControllerPlayable::GetManagedObject()
{
    // The cast fixes which base address the wrapper stores. With several bases, a pointer to this
    // class and one to its Playable part need not be the same number.
    return GetOrCreatePointerWrapper(static_cast<Playable*>(this), m_ManagedHandle,
                                     NuvraEngine::Experimental::Director::AnimatorControllerPlayable::VorpexClass());
}

// --- Records and tree ------------------------------------------------------

void AnimatorControllerPlayable::SetController(RuntimeAnimatorController* controller)
{
    // Only the pointer is compared here. A controller that stays the same but gets new constant
    // data is caught by CheckControllerChanged instead.
    if (controller == m_Controller)
        return;
    m_Controller = controller;
    ResetMemory();
}

// Frees everything made from the constant and leaves all record pointers null, which is how the
// other methods recognise that there is nothing to work on. The tree and the mixer tables are not
// touched here.
void AnimatorControllerPlayable::ReleaseMemory()
{
    DestroyControllerInput(m_Memory.m_ControllerInput, m_Allocator);
    DestroyControllerMemory(m_Memory.m_ControllerMemory, m_Allocator);
    DestroyControllerWorkspace(m_Memory.m_ControllerWorkspace, m_Allocator);
    // This must come before the pointers are cleared, because the test reads one of them. A second
    // release in a row finds null and does not count again.
    if (m_Memory.m_ControllerMemory != nullptr)
        ++m_MemoryGeneration;
    m_Memory.m_ControllerConstant = nullptr;
    m_Memory.m_ControllerInput = nullptr;
    m_Memory.m_ControllerMemory = nullptr;
    m_Memory.m_ControllerWorkspace = nullptr;
    FreeClipCache();
}

// Rebuilds from nothing: old records out, new ones in, then the tree. Parameter values, layer
// weights and state progress held in the old records are lost.
void AnimatorControllerPlayable::ResetMemory()
{
    ReleaseMemory();
    // BuildGraph overwrites the table pointer without freeing it, so the old tables have to go
    // before it runs.
    DestroyStateMachinePlayables();
    const ControllerConstant* constant = m_Controller != nullptr ? m_Controller->GetControllerConstant() : nullptr;
    if (constant != nullptr)
    {
        m_Memory.m_ControllerConstant = constant;
        m_Memory.m_ControllerInput = CreateControllerInput(*constant, m_Allocator);
        m_Memory.m_ControllerMemory = CreateControllerMemory(*constant, m_Allocator);
        m_Memory.m_ControllerWorkspace = CreateControllerWorkspace(*constant, m_Allocator);
        // One message slot per state machine, not per layer; layers that share a machine share its
        // slot.
        m_PendingMessages =
            memory::NewZeroedArray<StateMachinePendingMessages>(constant->m_StateMachineArray.size(), m_Allocator);
        for (uint32_t i = 0; i < constant->m_StateMachineArray.size(); ++i)
            new (m_PendingMessages + i) StateMachinePendingMessages();
        CacheClips();
    }
    // Called even when there is no constant, because BuildGraph is also what tears down the old
    // tree.
    BuildGraph();
}

// Copies the clip list into two parallel arrays that every state machine is given. It reads the
// controller without a check, so the caller must have made sure there is one.
void AnimatorControllerPlayable::CacheClips()
{
    const RuntimeAnimatorController::AnimationClipList& clips = m_Controller->GetAnimationClips();
    m_ClipCount = uint32_t(clips.size());
    m_Clips = memory::NewZeroedArray<AnimationClip*>(m_ClipCount, m_Allocator);
    m_ClipConstants = memory::NewZeroedArray<const ClipMuscleConstant*>(m_ClipCount, m_Allocator);
    for (uint32_t i = 0; i < m_ClipCount; ++i)
    {
        AnimationClip* clip = clips[i];
        // A missing clip keeps its place as null in both arrays. Skipping it would shift every
        // later clip to a wrong index.
        m_Clips[i] = clip;
        m_ClipConstants[i] = clip != nullptr ? clip->GetMuscleClip() : nullptr;
    }
}

// Also frees the pending messages, so pointers obtained from GetPendingMessages end here. Nulling
// the pointers and the count makes a repeated call free nothing twice.
void AnimatorControllerPlayable::FreeClipCache()
{
    m_Allocator.Deallocate(m_Clips);
    m_Allocator.Deallocate(m_ClipConstants);
    m_Allocator.Deallocate(m_PendingMessages);
    m_Clips = nullptr;
    m_ClipConstants = nullptr;
    m_PendingMessages = nullptr;
    m_ClipCount = 0;
}

// Frees only the tables that point at the mixers. The mixers are nodes of the tree and are
// destroyed with it in ReleaseTree.
void AnimatorControllerPlayable::DestroyStateMachinePlayables()
{
    for (uint32_t i = 0; i < m_StateMachinePlayableCount; ++i)
        m_Allocator.Deallocate(m_StateMachinePlayables[i].m_Mixers);
    m_Allocator.Deallocate(m_StateMachinePlayables);
    m_StateMachinePlayables = nullptr;
    m_StateMachinePlayableCount = 0;
}

void AnimatorControllerPlayable::ReleaseTree()
{
    // Going from the last input down keeps the remaining indices right whether or not
    // disconnecting shortens the list.
    for (int32_t i = GetInputCount() - 1; i >= 0; --i)
    {
        AnimationPlayable* input = GetAnimationInput(i);
        if (input == nullptr)
            continue;
        // The link is cut before the subtree is destroyed, so this node never holds a pointer to a
        // destroyed input.
        Playable::Disconnect(this, i);
        m_NeedsRebind = 0;
        DeallocateTree(*input);
        input->DestroyTree(m_Allocator);
    }
}

// Replaces the tree under this node to fit the current constant. It expects ResetMemory to have
// created the controller memory first, since it dereferences it whenever a constant is set.
void AnimatorControllerPlayable::BuildGraph()
{
    ReleaseTree();
    const ControllerConstant* constant = m_Memory.m_ControllerConstant;
    if (m_Controller == nullptr || constant == nullptr)
        return;

    auto* layers = CreateAnimationPlayable<AnimationLayerMixerPlayable>(m_Allocator);
    // If the old tree left an empty slot behind, slot 0 is used again. GetLayerMixer looks at
    // input 0 only, so the layer mixer has to end up there.
    Playable::Connect(layers, this, -1, GetInputCount() == 0 ? -1 : 0);
    m_NeedsRebind = 0;

    const uint32_t machines = uint32_t(constant->m_StateMachineArray.size());
    m_StateMachinePlayableCount = machines;
    m_StateMachinePlayables = memory::NewZeroedArray<StateMachinePlayables>(machines, m_Allocator);
    for (uint32_t i = 0; i < machines; ++i)
    {
        // The table has one place per motion set. If layer 0 plays machine 0 with set 0 and layer
        // 1 plays machine 0 with set 1, machine 0 gets a table of two mixers, the first for layer
        // 0 and the second for layer 1.
        const uint32_t sets = constant->m_StateMachineArray[i]->m_MotionSetCount;
        m_StateMachinePlayables[i].m_Count = sets;
        m_StateMachinePlayables[i].m_Mixers = memory::NewZeroedArray<AnimationMixerPlayable*>(sets, m_Allocator);
    }

    ControllerMemory& memory = *m_Memory.m_ControllerMemory;
    for (uint32_t l = 0; l < constant->m_LayerArray.size(); ++l)
    {
        const LayerConstant& layer = *constant->m_LayerArray[l];
        // A mixer is made for every layer, even one that plays no machine, so that an input's
        // index in the layer mixer equals its layer's index. The weight and mask code relies on
        // this.
        auto* mixer = CreateAnimationPlayable<AnimationMixerPlayable>(m_Allocator);
        Playable::Connect(mixer, layers, -1, -1);
        mixer->ConnectInput(nullptr, -1);
        mixer->ConnectInput(nullptr, -1);
        mixer->ClearRebind();
        // A layer naming a state machine or motion set the controller lacks
        // keeps its mixer empty: nothing ever fills it.
        if (layer.m_StateMachineIndex >= machines)
            continue;
        memory.m_StateMachineMemory[layer.m_StateMachineIndex]->m_InInterruptedTransition = false;
        StateMachinePlayables& entry = m_StateMachinePlayables[layer.m_StateMachineIndex];
        if (layer.m_StateMachineMotionSetIndex < entry.m_Count)
            entry.m_Mixers[layer.m_StateMachineMotionSetIndex] = mixer;
    }
}

void AnimatorControllerPlayable::CheckControllerChanged()
{
    // Only the addresses are compared; the old constant is not read, as it may no longer exist. If
    // the controller now has no constant, the reset leaves the records null and the tree empty.
    if (m_Controller != nullptr && m_Controller->GetControllerConstant() != m_Memory.m_ControllerConstant)
        ResetMemory();
}

AnimationLayerMixerPlayable* AnimatorControllerPlayable::GetLayerMixer() const
{
    // The cast holds because BuildGraph puts nothing but a layer mixer in input 0. The result is
    // null while the slot is empty or there are no inputs.
    return GetInputCount() > 0 ? static_cast<AnimationLayerMixerPlayable*>(GetAnimationInput(0)) : nullptr;
}

// --- The frame -------------------------------------------------------------

void AnimatorControllerPlayable::PrepareFrame(const PlayableFrameInfo& info)
{
    UpdateController(info);
}

void AnimatorControllerPlayable::UpdateController(const PlayableFrameInfo& info)
{
    if (m_Controller == nullptr || GetLayerMixer() == nullptr || m_Memory.m_ControllerMemory == nullptr)
        return;
    CheckControllerChanged();
    // Checked a second time because the reset just above can end without records.
    if (m_Memory.m_ControllerMemory == nullptr)
        return;
    // A frame at 2.5 after one at 2.25 gives 0.25. Equal times give 0, and the machines are still
    // evaluated with it.
    const float delta = float(info.m_Time - info.m_PreviousTime);
    ControllerMemory& memory = *m_Memory.m_ControllerMemory;
    // The mark moves on only when time really changes, so evaluations with a delta of 0 can be
    // repeated and the next moving frame still counts as the first advance.
    if (memory.m_FirstEval == kControllerNotAdvanced && delta != 0.0f)
        memory.m_FirstEval = kControllerFirstAdvance;
    EvaluateStateMachines(delta);
}

// Works in three steps: run every state machine, clear the triggers they consumed, then set each
// layer's weight and blend mode. The last two steps are skipped if a behaviour replaced the
// records during the first.
void AnimatorControllerPlayable::EvaluateStateMachines(float delta)
{
    const ControllerConstant* constant = m_Controller->GetControllerConstant();
    if (constant == nullptr || constant != m_Memory.m_ControllerConstant)
        return;
    ControllerMemory& memory = *m_Memory.m_ControllerMemory;
    ControllerWorkspace& workspace = *m_Memory.m_ControllerWorkspace;
    ControllerInput& input = *m_Memory.m_ControllerInput;
    ValueArray& values = *memory.m_Values;
    // Triggers live among the bools, so there is one mark per bool. The marks gather over all
    // machines of this pass and must start at zero, or a trigger consumed in the last pass would
    // be cleared again.
    std::fill(workspace.m_ConsumedTriggers, workspace.m_ConsumedTriggers + values.m_BoolCount, uint8_t(0));
    workspace.m_AnyIKOnFeet = 0;

    // A behaviour may release or replace the records from inside; the
    // generation taken here tells the sender the ones in use are gone.
    m_EvaluationGeneration = m_MemoryGeneration;
    m_Evaluating = true;
    bool stopped = false;
    for (uint32_t i = 0; i < constant->m_StateMachineArray.size() && !stopped; ++i)
    {
        // The owner is the first layer that plays this machine with motion set 0. With layers
        // (machine 0, set 0), (machine 0, set 1) and (machine 1, set 0), machine 0 is owned by
        // layer 0 and machine 1 by layer 2.
        int32_t owner = -1;
        for (uint32_t j = 0; j < constant->m_LayerArray.size(); ++j)
        {
            const LayerConstant& layer = *constant->m_LayerArray[j];
            if (layer.m_StateMachineIndex != i)
                continue;
            const uint32_t set = layer.m_StateMachineMotionSetIndex;
            // The same bound BuildGraph uses for the mixer table. Without it a layer naming a set
            // the machine lacks would write a weight for a set that does not exist.
            if (set >= constant->m_StateMachineArray[i]->m_MotionSetCount)
                continue;
            if (set == 0)
            {
                // Set 0 counts fully toward timing. Another set counts with its layer's weight,
                // say 0.5, if that layer affects timing, and with 0 if it does not.
                workspace.m_MotionSetTimingWeights[set] = 1.0f;
                if (owner < 0)
                    owner = int32_t(j);
            }
            else
                workspace.m_MotionSetTimingWeights[set] = layer.m_SyncedLayerAffectsTiming ? memory.m_LayerWeights[j] : 0.0f;
        }

        // This is filled with pointers into the records, not copies, so it is good for this one
        // call and must not be kept.
        StateMachineInput machineInput;
        machineInput.m_DeltaTime = delta;
        machineInput.m_AnimationClips = m_Clips;
        machineInput.m_ClipConstants.m_Clips = m_ClipConstants;
        machineInput.m_ClipConstants.m_Count = m_ClipCount;
        machineInput.m_Speed = input.m_TimeScale;
        machineInput.m_ValuesConstant = constant->m_Values.Get();
        machineInput.m_Values = &values;
        machineInput.m_MotionSetWeights = workspace.m_MotionSetTimingWeights;
        // Requests are stored by layer, and GotoState accepts only layers with motion set 0, so
        // the owner's slot is the one to read. A machine without an owner gets no request.
        machineInput.m_GotoState = owner >= 0 ? &input.m_GotoStateRequests[uint32_t(owner)] : nullptr;
        machineInput.m_FirstEval = memory.m_FirstEval;
        machineInput.m_Behaviour = &m_BehaviourContext;
        machineInput.m_LayerIndex = owner >= 0 ? owner : 0;
        machineInput.m_Allocator = &m_Allocator;
        machineInput.m_ConsumedTriggers = workspace.m_ConsumedTriggers;
        machineInput.m_MotionSetMixers = m_StateMachinePlayables[i].m_Mixers;
        machineInput.m_PendingMessages = m_PendingMessages + i;
        EvaluateStateMachine(*constant->m_StateMachineArray[i], machineInput, *workspace.m_StateMachineOutputs[i],
                             *memory.m_StateMachineMemory[i], *workspace.m_StateMachineWorkspaces[i]);
        // A behaviour may have called SetController in the meantime. The references taken at the
        // top then point at freed records, so this test must come before anything else reads them.
        if (!IsValid())
        {
            stopped = true;
            break;
        }
        workspace.m_AnyIKOnFeet |= workspace.m_StateMachineOutputs[i]->m_IKOnFeet ? 1 : 0;
    }
    // Reset on the stopped path too. Otherwise IsValid would keep comparing against the old
    // generation and refuse the new records.
    m_Evaluating = false;
    if (stopped)
        return;

    // Done after the loop rather than per machine, so a trigger marked by machine 0 is not cleared
    // here before machine 1 has been evaluated.
    for (uint32_t i = 0; i < values.m_BoolCount; ++i)
    {
        if (workspace.m_ConsumedTriggers[i] != 0)
            values.m_BoolValues[i] = false;
    }
    AnimationLayerMixerPlayable* layers = GetLayerMixer();
    for (uint32_t l = 0; l < constant->m_LayerArray.size(); ++l)
    {
        const LayerConstant& layer = *constant->m_LayerArray[l];
        // Layer 0 is the base and stays at 1. Another layer multiplies its motion set's automatic
        // weight by the weight set by the user, so 0.5 and 0.5 give 0.25, and a layer without a
        // valid machine or set gets 0 and adds nothing.
        float weight = 1.0f;
        if (l != 0)
        {
            float autoWeight = 0.0f;
            if (layer.m_StateMachineIndex < memory.m_StateMachineCount)
            {
                const StateMachineMemory& machine = *memory.m_StateMachineMemory[layer.m_StateMachineIndex];
                if (layer.m_StateMachineMotionSetIndex < machine.m_MotionSetCount)
                    autoWeight = machine.m_MotionSetAutoWeightArray[layer.m_StateMachineMotionSetIndex];
            }
            weight = autoWeight * memory.m_LayerWeights[l];
        }
        layers->SetInputWeight(int32_t(l), weight);
        layers->GetLayer(int32_t(l)).m_Additive = layer.m_LayerBlendingMode == kLayerBlendingAdditive ? 1 : 0;
    }
}

// Ends the phase that UpdateController begins with the first moving frame. Called before such a
// frame it changes nothing, so the first-advance phase cannot be skipped.
void AnimatorControllerPlayable::AdvanceFirstEval()
{
    if (m_Controller != nullptr && m_Memory.m_ControllerMemory != nullptr &&
        m_Memory.m_ControllerMemory->m_FirstEval == kControllerFirstAdvance)
        m_Memory.m_ControllerMemory->m_FirstEval = kControllerAdvanced;
}

// --- Evaluation and the tree's walks ---------------------------------------

void AnimatorControllerPlayable::ReleaseHandle()
{
    if (IsMemoryReady() && m_Controller != nullptr)
    {
        // With the controller cleared first, ResetMemory only takes down: it frees the records and
        // the tree and builds nothing in their place. The base release comes after that.
        m_Controller = nullptr;
        ResetMemory();
    }
    AnimationPlayable::ReleaseHandle();
}

void AnimatorControllerPlayable::Evaluate(const EvaluationConstant& constant, const AnimationEvaluationInput& input,
                                          AnimationNodeOutput& output)
{
    // The children run first because the parameter copy below reads the values they leave in the
    // output.
    ForEachAnimationInput(
        [&](AnimationPlayable& child, int32_t, float) { child.Evaluate(constant, input, output); });
    if (m_Controller == nullptr || m_Memory.m_ControllerMemory == nullptr || m_Memory.m_ControllerConstant == nullptr)
        return;
    const AnimationSetBindings* bindings = m_Controller->GetAnimationSetBindings();
    const AnimationSet* set = bindings != nullptr ? bindings->m_AnimationSet : nullptr;
    // Leaving here skips only the parameter copy; the children have already produced their output.
    if (set == nullptr || output.m_Values == nullptr || m_Memory.m_ControllerConstant->m_Values.IsNull())
        return;
    CopyCurveDrivenParameters(*output.m_Values, output.m_ValuesMask, *m_Memory.m_ControllerConstant->m_Values,
                              *m_Memory.m_ControllerMemory->m_Values, set->m_ParameterBindingIndices,
                              set->m_ParameterCount);
}

void AnimatorControllerPlayable::CollectClips(dynamic_array<AnimationClip*>& clips)
{
    if (m_Controller == nullptr || m_Memory.m_ControllerMemory == nullptr)
        return;
    // Takes the clips from the controller's list, not from the tree. Clips that are not available
    // are left out, so positions in the result do not match the controller's clip indices.
    for (const PPtr<AnimationClip>& clip : m_Controller->GetAnimationClips())
    {
        if (AnimationClip* loaded = clip)
            clips.push_back(loaded);
    }
}

// Stands in for the layer mixer's own preparation: it goes straight to the layer inputs, giving
// each its pose buffer and mask. The pose passed in by the caller is not used.
void AnimatorControllerPlayable::PrepareEvaluation(const EvaluationConstant& constant, AnimationNodeOutput*)
{
    AnimationLayerMixerPlayable* layers = GetLayerMixer();
    if (m_Controller == nullptr || layers == nullptr)
        return;
    m_NeedsRebind = 0;
    layers->ClearRebind();
    const ControllerConstant* controller = m_Memory.m_ControllerConstant;
    for (int32_t i = 0; i < layers->GetInputCount(); ++i)
    {
        AnimationPlayable* input = layers->GetAnimationInput(i);
        if (input == nullptr)
            continue;
        // Poses are handed out per layer only if the layer mixer keeps them, and the size check
        // covers a list shorter than the inputs. Null means this layer has no buffer of its own.
        AnimationNodeOutput* pose = (layers->m_KeepLayerPoses != 0 && size_t(i) < layers->m_LayerPoses.size())
                                        ? layers->m_LayerPoses[size_t(i)]
                                        : nullptr;
        input->PrepareEvaluation(constant, pose);
        // The mask is a pointer into the constant, not a copy, so it is valid only as long as that
        // constant is.
        if (controller != nullptr && uint32_t(i) < controller->m_LayerArray.size())
            layers->GetLayer(i).m_HumanMask = &controller->m_LayerArray[uint32_t(i)]->m_BodyMask;
    }
}

void AnimatorControllerPlayable::CollectControllerPlayables(dynamic_array<AnimationPlayable*>& controllers)
{
    // Added before the walk goes on, so a controller stands ahead of those found below it.
    controllers.push_back(this);
    AnimationPlayable::CollectControllerPlayables(controllers);
}

void AnimatorControllerPlayable::ReleaseBindings()
{
    // Bindings are about to be dropped anyway, which makes this the moment to pick up new constant
    // data. It comes first so that the base call walks the rebuilt tree.
    CheckControllerChanged();
    AnimationPlayable::ReleaseBindings();
}

void AnimatorControllerPlayable::CollectDependencies(dynamic_array<Object*>& dependencies)
{
    if (m_Controller != nullptr)
        dependencies.push_back(m_Controller);
    AnimationPlayable::CollectDependencies(dependencies);
}

Object* AnimatorControllerPlayable::GetAsset() const
{
    return m_Controller;
}

void AnimatorControllerPlayable::DestroySelf(memory::Allocator& allocator)
{
    // The destructor frees these tables as well. By then the pointer is null and the count 0, so
    // nothing is freed twice.
    DestroyStateMachinePlayables();
    AnimationPlayable::DestroySelf(allocator);
}

// --- Behaviours ------------------------------------------------------------

void AnimatorControllerPlayable::CreateBehaviours(Animator* player)
{
    // The cast picks the Object overload. Without it this function would call itself forever.
    CreateBehaviours(static_cast<Object*>(player));
}

// Fills the ID list with one entry per behaviour of the controller, in the same order. A list that
// is not empty counts as done, so DestroyBehaviours must run before behaviours can be made afresh.
void AnimatorControllerPlayable::CreateBehaviours(Object* player)
{
    if (m_Controller == nullptr || !m_BehaviourInstanceIDs.empty())
        return;
    if (m_Controller->GetControllerConstant() == nullptr)
        return;
    // Set before the loop so that the context already names the player and this node by the time
    // the list is filled.
    m_BehaviourContext.m_Player = player;
    m_BehaviourContext.m_Playable = this;
    for (const PPtr<ScriptBehaviour>& entry : m_Controller->GetStateMachineBehaviours())
    {
        ScriptBehaviour* behaviour = entry;
        if (behaviour != nullptr && !IsShared(*behaviour))
        {
            // The behaviour alone: were it a component of an object whose
            // animator plays this controller, copying that object would make
            // another animator that clones the behaviour again, without end.
            Object* clone = CloneObjectAlone(*behaviour);
            auto* script = dynamic_cast<ScriptBehaviour*>(clone);
            if (clone != nullptr)
                clone->SetHideFlags(kClonedBehaviourHideFlags);
            // A failed clone is stored as 0 instead of being left out, which keeps later entries
            // at their index.
            m_BehaviourInstanceIDs.push_back(script != nullptr ? script->GetInstanceID() : 0);
        }
        else
            m_BehaviourInstanceIDs.push_back(entry.GetInstanceID());
    }
    AnimationPlayable::CreateBehaviours(nullptr);
}

// Destroys the clones and leaves shared behaviours alone, as those are the controller's own
// objects. SetController does not touch this list, so entries made for an earlier controller
// remain until this is called.
void AnimatorControllerPlayable::DestroyBehaviours()
{
    for (int32_t id : m_BehaviourInstanceIDs)
    {
        PPtr<ScriptBehaviour> reference;
        reference.SetInstanceID(id);
        ScriptBehaviour* behaviour = reference;
        // The ID may be 0 or belong to an object already destroyed, in which case it resolves to
        // null and is passed over.
        if (behaviour != nullptr && !IsShared(*behaviour))
            DestroyObjectChecked(behaviour, false);
    }
    m_BehaviourInstanceIDs.clear();
}

bool AnimatorControllerPlayable::IsValid() const
{
    if (m_Memory.m_ControllerMemory == nullptr)
        return false;
    // If an evaluation starts at generation 3 and a behaviour sets another controller, the count
    // becomes 4. The new records exist, yet the answer is false until that evaluation ends.
    // Outside an evaluation, having records is enough.
    return !m_Evaluating || m_EvaluationGeneration == m_MemoryGeneration;
}

const StateMachineBehaviourVectorDescription* AnimatorControllerPlayable::GetBehaviourVectorDescription() const
{
    return m_Controller != nullptr ? &m_Controller->GetStateMachineBehaviourVectorDescription() : nullptr;
}

// Layers that play the same machine get the same pointer. It stays good until the records are
// released.
Motivo::StateMachinePendingMessages* AnimatorControllerPlayable::GetPendingMessages(int32_t layer)
{
    if (!ValidateLayerIndex(layer))
        return nullptr;
    const uint32_t machine = m_Memory.m_ControllerConstant->m_LayerArray[uint32_t(layer)]->m_StateMachineIndex;
    return machine < m_Memory.m_ControllerConstant->m_StateMachineArray.size() ? m_PendingMessages + machine : nullptr;
}

// --- Parameters ------------------------------------------------------------

bool AnimatorControllerPlayable::IsCurveDriven(int32_t parameterIndex) const
{
    if (m_Controller == nullptr)
        return false;
    const AnimationSetBindings* bindings = m_Controller->GetAnimationSetBindings();
    const AnimationSet* set = bindings != nullptr ? bindings->m_AnimationSet : nullptr;
    // The unsigned cast turns a negative index into a huge one, so a single comparison rejects
    // both ends. An entry of -1 means no curve is bound to the parameter.
    return set != nullptr && set->m_ParameterBindingIndices != nullptr && uint32_t(parameterIndex) < set->m_ParameterCount &&
           set->m_ParameterBindingIndices[parameterIndex] != -1;
}

// Runs the checks in a fixed order: records, ID, then curve binding. A caller therefore gets the
// first refusal that applies, and the entry is set only together with kParameterDone.
int32_t AnimatorControllerPlayable::FindParameter(uint32_t id, const ValueConstant*& parameter, bool setter) const
{
    parameter = nullptr;
    if (m_Memory.m_ControllerMemory == nullptr || m_Memory.m_ControllerConstant == nullptr)
        return kParameterNotValid;
    const ValueArrayConstant* values = m_Memory.m_ControllerConstant->m_Values.Get();
    const int32_t index = FindValueIndex(values, id);
    if (index < 0)
        return kParameterNotFound;
    // Only writes are refused, since the curve would supply the value. Reading a curve-driven
    // parameter works as usual.
    if (setter && IsCurveDriven(index))
        return kParameterCurveDriven;
    parameter = &values->m_ValueArray[uint32_t(index)];
    return kParameterDone;
}

namespace
{
// Where a parameter of one storage kind lives in the value array; the
// types a kind accepts (bools and triggers share the bool values).
template <class T> struct ParameterStorage;
template <> struct ParameterStorage<float>
{
    static bool Accepts(uint32_t type) { return type == kFloatValueType; }
    static uint32_t Count(const ValueArray& values) { return values.m_FloatCount; }
    static float* Values(const ValueArray& values) { return values.m_FloatValues.Get(); }
};
template <> struct ParameterStorage<int32_t>
{
    static bool Accepts(uint32_t type) { return type == kIntValueType; }
    static uint32_t Count(const ValueArray& values) { return values.m_IntCount; }
    static int32_t* Values(const ValueArray& values) { return values.m_IntValues.Get(); }
};
template <> struct ParameterStorage<bool>
{
    static bool Accepts(uint32_t type) { return type == kBoolValueType || type == kTriggerValueType; }
    static uint32_t Count(const ValueArray& values) { return values.m_BoolCount; }
    static bool* Values(const ValueArray& values) { return values.m_BoolValues.Get(); }
};
} // namespace

// Turns an ID into a pointer to the live value, which is non-null exactly when the code is
// kParameterDone. Get and Set rely on that and test the pointer alone.
template <class T> int32_t AnimatorControllerPlayable::Slot(uint32_t id, bool setter, T*& slot) const
{
    slot = nullptr;
    const ValueConstant* parameter;
    if (int32_t code = FindParameter(id, parameter, setter); code != kParameterDone)
        return code;
    const ValueArray& values = *m_Memory.m_ControllerMemory->m_Values;
    // An index counts within its own storage kind, so it is checked against that kind's count.
    // Asking for a float under an integer's ID gives 2, and so does an index out of range.
    if (!ParameterStorage<T>::Accepts(parameter->m_Type) || parameter->m_Index >= ParameterStorage<T>::Count(values))
        return kParameterTypeMismatch;
    slot = ParameterStorage<T>::Values(values) + parameter->m_Index;
    return kParameterDone;
}

template <class T> int32_t AnimatorControllerPlayable::Get(uint32_t id, T* value) const
{
    T* slot;
    const int32_t code = Slot(id, false, slot);
    *value = slot != nullptr ? *slot : T();
    // On a refusal the caller's variable has been set to 0 or false, so it is never left
    // unwritten.
    return code;
}

template <class T> int32_t AnimatorControllerPlayable::Set(uint32_t id, const T* value)
{
    T* slot;
    const int32_t code = Slot(id, true, slot);
    // On a refusal the stored value stays as it was and only the code tells the caller.
    if (slot != nullptr)
        *slot = *value;
    return code;
}

int32_t AnimatorControllerPlayable::GetFloat(uint32_t id, float* value) const { return Get(id, value); }
int32_t AnimatorControllerPlayable::SetFloat(uint32_t id, const float* value) { return Set(id, value); }
int32_t AnimatorControllerPlayable::GetInteger(uint32_t id, int32_t* value) const { return Get(id, value); }
int32_t AnimatorControllerPlayable::SetInteger(uint32_t id, const int32_t* value) { return Set(id, value); }
int32_t AnimatorControllerPlayable::GetBool(uint32_t id, bool* value) const { return Get(id, value); }
int32_t AnimatorControllerPlayable::SetBool(uint32_t id, const bool* value) { return Set(id, value); }

int32_t AnimatorControllerPlayable::ResetTrigger(uint32_t id)
{
    const bool value = false;
    return SetBool(id, &value);
}

// A trigger is a bool that the machines can consume. It stays true until EvaluateStateMachines
// clears it after being consumed, or until ResetTrigger is called. The type check also lets a
// plain bool through.
int32_t AnimatorControllerPlayable::SetTrigger(uint32_t id)
{
    const bool value = true;
    return SetBool(id, &value);
}

// --- Layers and states -----------------------------------------------------

bool AnimatorControllerPlayable::ValidateLayerIndex(int32_t index) const
{
    // Without usable records the answer is false and nothing is logged; the warning is kept for an
    // index that is really out of range.
    if (!IsValid() || m_Memory.m_ControllerConstant == nullptr)
        return false;
    // The sign is tested before the cast, so -1 is refused as negative and not compared as a huge
    // number.
    if (index >= 0 && uint32_t(index) < m_Memory.m_ControllerConstant->m_LayerArray.size())
        return true;
    NUVRA_LOG_AT(FormatString("Invalid Layer Index '%d'", index).c_str(), kLogModeWarning,
                 m_Controller != nullptr ? m_Controller->GetInstanceID() : 0);
    return false;
}

int32_t AnimatorControllerPlayable::GetLayerCount() const
{
    return IsValid() && m_Memory.m_ControllerConstant != nullptr
               ? int32_t(m_Memory.m_ControllerConstant->m_LayerArray.size())
               : 0;
}

void AnimatorControllerPlayable::SetLayerWeight(int32_t index, float weight)
{
    // The weight is stored as given, without clamping, and reaches the mixer in the next
    // evaluation. Layer 0 blends at 1 whatever is stored for it.
    if (ValidateLayerIndex(index))
        m_Memory.m_ControllerMemory->m_LayerWeights[uint32_t(index)] = weight;
}

// The result points into the records and must not be kept beyond their release. It is null for a
// bad layer and for a layer whose machine does not exist.
const StateMachineMemory* AnimatorControllerPlayable::GetStateMachineMemory(int32_t layer) const
{
    if (!ValidateLayerIndex(layer))
        return nullptr;
    const uint32_t machine = m_Memory.m_ControllerConstant->m_LayerArray[uint32_t(layer)]->m_StateMachineIndex;
    if (machine >= m_Memory.m_ControllerMemory->m_StateMachineCount)
        return nullptr;
    return m_Memory.m_ControllerMemory->m_StateMachineMemory[machine].Get();
}

bool AnimatorControllerPlayable::IsInTransition(int32_t layer) const
{
    const StateMachineMemory* memory = GetStateMachineMemory(layer);
    return memory != nullptr && memory->m_InTransition;
}

// Joins the fixed data of a state with its running times. The index is a position in the layer's
// machine, not an ID.
bool AnimatorControllerPlayable::GetStateInfo(int32_t layer, uint32_t stateIndex, AnimatorStateInfo& info) const
{
    const StateMachineMemory* memory = GetStateMachineMemory(layer);
    if (memory == nullptr)
        return false;
    // Needs no check of its own: GetStateMachineMemory returned non-null, so the layer and its
    // machine index have passed.
    const uint32_t machineIndex = m_Memory.m_ControllerConstant->m_LayerArray[uint32_t(layer)]->m_StateMachineIndex;
    const StateMachineConstant& machine = *m_Memory.m_ControllerConstant->m_StateMachineArray[machineIndex];
    if (stateIndex >= machine.m_StateConstantArray.size() || machine.m_StateConstantArray[stateIndex].IsNull())
        return false;
    const StateConstant& state = *machine.m_StateConstantArray[stateIndex];
    info.m_NameHash = state.m_NameID;
    info.m_PathHash = state.m_PathID;
    info.m_FullPathHash = state.m_FullPathID;
    // Tested before the next state, so a state that is both current and next is reported with the
    // current one's times.
    if (stateIndex == memory->m_CurrentStateIndex)
    {
        info.m_NormalizedTime = memory->m_CurrentStatePreviousTime;
        info.m_Length = memory->m_CurrentStateDuration;
        info.m_SpeedMultiplier = memory->m_CurrentStateSpeedModifier;
    }
    else if (stateIndex == memory->m_NextStateIndex)
    {
        info.m_NormalizedTime = memory->m_NextStatePreviousTime;
        info.m_Length = memory->m_NextStateDuration;
        info.m_SpeedMultiplier = memory->m_NextStateSpeedModifier;
    }
    else
    {
        // A state that is neither current nor next is reported as finished, with a normalized time
        // of 1 and the length and speed modifier kept for the exit state.
        info.m_NormalizedTime = 1.0f;
        info.m_Length = memory->m_ExitStateDuration;
        info.m_SpeedMultiplier = memory->m_ExitStateSpeedModifier;
    }
    info.m_Speed = state.m_Speed;
    info.m_TagHash = state.m_TagID;
    info.m_Loop = state.m_Loop ? 1 : 0;
    return true;
}

bool AnimatorControllerPlayable::GetAnimatorStateInfo(int32_t layer, AnimatorStateSelect which,
                                                      AnimatorStateInfo& info) const
{
    const StateMachineMemory* memory = GetStateMachineMemory(layer);
    if (memory == nullptr)
        return false;
    switch (which)
    {
    case kCurrentAnimatorState: return GetStateInfo(layer, memory->m_CurrentStateIndex, info);
    // The next state's index means something only during a transition, so outside one the answer
    // is false.
    case kNextAnimatorState: return memory->m_InTransition && GetStateInfo(layer, memory->m_NextStateIndex, info);
    case kExitAnimatorState: return GetStateInfo(layer, memory->m_ExitStateIndex, info);
    }
    return false;
}

// Only records a request; the state changes when the machine is next evaluated. A false result
// means nothing was recorded, which includes the case where the wanted state is already playing.
bool AnimatorControllerPlayable::GotoState(int32_t layer, uint32_t stateID, float normalizedTime,
                                           float transitionDuration, float transitionTime)
{
    if (!IsValid() || m_Memory.m_ControllerConstant == nullptr)
        return false;
    const ControllerConstant& constant = *m_Memory.m_ControllerConstant;
    // Layer -1 asks for a search. ID 0 goes straight to layer 0; any other ID takes the first
    // layer with motion set 0 whose machine knows the state.
    if (layer == -1)
    {
        if (stateID == 0)
            layer = 0;
        for (uint32_t l = 0; layer == -1 && l < constant.m_LayerArray.size(); ++l)
        {
            const LayerConstant& candidate = *constant.m_LayerArray[l];
            if (candidate.m_StateMachineMotionSetIndex != 0 ||
                candidate.m_StateMachineIndex >= constant.m_StateMachineArray.size())
                continue;
            if (FindStateIndex(*constant.m_StateMachineArray[candidate.m_StateMachineIndex], stateID) >= 0)
                layer = int32_t(l);
        }
        // The layer is still -1 after this, so the index check below adds its own warning and ends
        // the call.
        if (layer == -1)
            WarningString("Animator.GotoState: State could not be found");
    }
    if (!ValidateLayerIndex(layer))
        return false;
    const LayerConstant& target = *constant.m_LayerArray[uint32_t(layer)];
    // A layer that plays no machine is a normal setup, so it is refused without a warning, unlike
    // an index that is merely out of range.
    if (target.m_StateMachineIndex == kNoStateMachine)
        return false;
    if (target.m_StateMachineIndex >= constant.m_StateMachineArray.size())
    {
        WarningString("Animator.GotoState: Cannot find statemachine");
        return false;
    }
    // A synced layer has no state of its own to change; it shares the machine owned by a layer
    // with motion set 0, and the request belongs there.
    if (target.m_StateMachineMotionSetIndex != 0)
    {
        WarningString("Calling Animator.GotoState on Synchronize layer");
        return false;
    }

    StateMachineMemory& memory = *m_Memory.m_ControllerMemory->m_StateMachineMemory[target.m_StateMachineIndex];
    const StateMachineConstant& machine = *constant.m_StateMachineArray[target.m_StateMachineIndex];
    // With no time given, asking for the state that is already current does nothing, whichever of
    // its three IDs is used. An explicit time, even 0, skips this test and restarts the state.
    if (normalizedTime == -std::numeric_limits<float>::infinity())
    {
        const uint32_t current = memory.m_CurrentStateIndex;
        if (current < machine.m_StateConstantArray.size() && !machine.m_StateConstantArray[current].IsNull())
        {
            const StateConstant& state = *machine.m_StateConstantArray[current];
            if (state.m_FullPathID == stateID || state.m_PathID == stateID || state.m_NameID == stateID)
                return false;
        }
        normalizedTime = 0.0f;
    }
    // The flag and the request go together: the flag sits with the machine, the request with the
    // layer. A second call before the next evaluation overwrites the first.
    memory.m_ActiveGotoState = true;
    GotoStateRequest& request = m_Memory.m_ControllerInput->m_GotoStateRequests[uint32_t(layer)];
    request.m_StateID = stateID;
    request.m_NormalizedTime = normalizedTime;
    request.m_TransitionDuration = transitionDuration;
    request.m_TransitionTime = transitionTime;
    return true;
}
} // namespace Nuvra
