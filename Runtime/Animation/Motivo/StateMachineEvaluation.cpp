/*
 * Advances one animation state machine by one frame. A temporary StateMachineFrame evaluates the
 * current state, takes up a goto request or tests the transition lists, blends the next state in,
 * and hands the current role over once the blend is complete. What must last between frames lives
 * in StateMachineMemory, while clip times and weights are written into the playables under each
 * motion-set mixer. Messages for behaviours are only collected in pending slots, except those of
 * selector states, which are sent during the walk and may invalidate the controller in mid-frame.
 * The records swap roles in the frame that ends a transition, but the playables follow at the
 * start of the next one, so that order must be kept.
 */
#include "Runtime/Animation/Motivo/StateMachineEvaluation.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Director/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Director/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animation/Director/Playables/AnimationPosePlayable.h"
#include "Runtime/Animation/Motivo/ControllerMemory.h"
#include "Runtime/Animation/Motivo/ValueArray.h"
#include "Runtime/Animation/Motivo/ValueArrayConstant.h"
#include "Runtime/Animation/StateMachineBehaviourMessages.h"
#include "Runtime/Core/Logging/LogAssert.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Nuvra::Motivo
{
namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Marks a clip or a state that is being evaluated on any advance but the first; on the first,
// kStateCodeEnter is used in its place.
constexpr StateCode kStateCodeUpdate = StateCode(28);
constexpr uint32_t kUpdateMessages = kStateMachineMessageUpdate | kStateMachineMessageMove | kStateMachineMessageIK;

// The values are used directly as port numbers in GetAnimationInput and SetInputWeight, so
// renumbering them would rewire the mixers.
enum StateRole : int32_t
{
    kCurrentState = 0, // input 0 of the motion-set mixers
    kNextState = 1,    // input 1
};

// The numeric order carries no priority: TestTransitionLists fills an array with these names, and
// the position in that array decides which list is tried first.
enum TransitionList : int32_t
{
    kAnyStateList,
    kCurrentStateList,
    kNextStateList,
};

// Normalized times of one state before and after a step. EvaluateTransition excludes the previous
// time and includes the current one, so an exit time lying on the border of two consecutive steps
// fires in just one of them.
struct TimeWindow
{
    float m_Previous = 0.0f;
    float m_Current = 0.0f;
};

const ValueConstant* FindParameter(const StateMachineInput& input, uint32_t id)
{
    const int32_t index = FindValueIndex(input.m_ValuesConstant, id);
    return index < 0 ? nullptr : &input.m_ValuesConstant->m_ValueArray[uint32_t(index)];
}

// Leaves value untouched when it returns false, so callers load their default first and may ignore
// the result. An id of 0 stands for no parameter. m_Index counts within the float values, not
// within the parameter list, hence the check against m_FloatCount.
bool ReadFloat(const StateMachineInput& input, uint32_t id, float& value)
{
    const ValueConstant* parameter = id != 0 ? FindParameter(input, id) : nullptr;
    if (parameter == nullptr || input.m_Values == nullptr || parameter->m_Index >= input.m_Values->m_FloatCount)
        return false;
    value = input.m_Values->m_FloatValues[parameter->m_Index];
    return true;
}

bool ReadBool(const StateMachineInput& input, uint32_t id, bool& value)
{
    const ValueConstant* parameter = id != 0 ? FindParameter(input, id) : nullptr;
    if (parameter == nullptr || input.m_Values == nullptr || parameter->m_Index >= input.m_Values->m_BoolCount)
        return false;
    value = input.m_Values->m_BoolValues[parameter->m_Index];
    return true;
}

// An empty list passes, which is what makes a selector transition without conditions a catch-all
// and lets an exit time stand alone. A null entry fails the whole list.
bool AllConditionsPass(const BlobArray<OffsetPtr<ConditionConstant>>& conditions, const ValueArrayConstant* constant,
                       const ValueArray* values)
{
    for (const OffsetPtr<ConditionConstant>& condition : conditions)
    {
        if (condition.IsNull() || !EvaluateCondition(*condition, constant, values))
            return false;
    }
    return true;
}

// One frame of one state machine: the records and what the frame found.
class StateMachineFrame
{
public:
    // Keeps references to all five records, so the object must not outlive the call that made it;
    // EvaluateStateMachine uses it as a temporary.
    StateMachineFrame(const StateMachineConstant& constant, const StateMachineInput& input, StateMachineOutput& output,
                      StateMachineMemory& memory, StateMachineWorkspace& workspace)
        : m_Constant(constant), m_Input(input), m_Output(output), m_Memory(memory), m_Workspace(workspace)
    {
    }

    void Run();

private:
    uint32_t MotionSetCount() const { return m_Constant.m_MotionSetCount; }
    // The mixer array is not bounds-checked: set must be below MotionSetCount(). A null result is
    // normal and means that this set has nothing to drive.
    AnimationMixerPlayable* Mixer(uint32_t set) const
    {
        return m_Input.m_MotionSetMixers != nullptr ? m_Input.m_MotionSetMixers[set] : nullptr;
    }
    // The state's own mixer under a motion-set mixer (or the pose playable
    // of an interrupted transition); null for an empty port.
    AnimationPlayable* StateNode(uint32_t set, StateRole role) const
    {
        AnimationMixerPlayable* mixer = Mixer(set);
        if (mixer == nullptr || mixer->GetInputCount() <= role)
            return nullptr;
        return mixer->GetAnimationInput(role);
    }
    // An index past the array yields null. BuildStatePlayables then makes an empty mixer, and
    // EvaluateState returns without advancing anything.
    const StateConstant* State(uint32_t index) const
    {
        return index < m_Constant.m_StateConstantArray.size() ? m_Constant.m_StateConstantArray[index].Get()
                                                              : nullptr;
    }
    // The answer latches: once the sender has reported invalid, m_Stopped stays true for the rest
    // of the frame. Ask after anything that can run behaviour code and before touching m_Memory
    // again.
    bool Invalid()
    {
        if (!m_Stopped && StateMachineEvaluationStopped(m_Input))
            m_Stopped = true;
        return m_Stopped;
    }
    memory::Allocator& Allocator() const { return *m_Input.m_Allocator; }

    void SendStateCode(StateCode code, StateRole role);
    bool HasActiveMotion(uint32_t set, StateRole role) const;
    AnimationMixerPlayable* BuildStateMixer(const StateConstant* state, uint32_t set);
    void BuildStatePlayables(StateRole role);
    void ReleaseInput(Playable& parent, int32_t index);
    void ConnectPoseSnapshot(Playable& parent, int32_t index);
    void PromoteNextState();
    void EvaluateState(StateRole role, bool carry);
    float EvaluateStateMotions(const StateConstant& state, uint32_t stateIndex, StateRole role);
    void TakeGotoRequest(bool runningAtStart);
    bool TestTransitionLists(const TransitionConstant* reference, bool runningAtStart, float currentTimeBefore);
    bool EvaluateTransitionSet(const BlobArray<OffsetPtr<TransitionConstant>>& list, uint32_t count,
                               const TimeWindow& window, int32_t sourceIndex);
    uint32_t ResolveDestination(uint32_t destination);
    void ConsumeTriggers(const BlobArray<OffsetPtr<ConditionConstant>>& conditions);
    void Pending(PendingMessageSlot slot, uint32_t state, uint32_t messages);

    const StateMachineConstant& m_Constant;
    const StateMachineInput& m_Input;
    StateMachineOutput& m_Output;
    StateMachineMemory& m_Memory;
    StateMachineWorkspace& m_Workspace;
    bool m_Stopped = false;
    // Set when this frame's transition came from a goto request. It keeps the transition lists
    // from being tested in the same frame, which could replace the destination just chosen.
    bool m_StartedByGoto = false;
    // Set when a transition list started the transition this frame. Its progress then begins from
    // m_Remaining alone and not from the whole frame step.
    bool m_StartedByList = false;
    // How far the source state's normalized time had run past the exit time of the transition that
    // fired. It stays 0 for goto requests and for transitions already under way.
    float m_Remaining = 0.0f;
};

// Messages for the same state add up, while a different state index drops what the slot held. A
// destination entered this frame thus gets Enter when the transition starts and the update
// messages from EvaluateState, all in one entry.
void StateMachineFrame::Pending(PendingMessageSlot slot, uint32_t state, uint32_t messages)
{
    if (m_Input.m_PendingMessages == nullptr)
        return;
    PendingStateMessages& entry = m_Input.m_PendingMessages->m_Slots[slot];
    if (entry.m_StateIndex != int32_t(state))
    {
        entry.m_StateIndex = int32_t(state);
        entry.m_Messages = 0;
    }
    entry.m_Messages |= messages;
}

// Clips with zero weight get the idle code whatever code is asked for, so weights have to be set
// before a code other than idle is sent.
void StateMachineFrame::SendStateCode(StateCode code, StateRole role)
{
    for (uint32_t set = 0; set < MotionSetCount(); ++set)
    {
        AnimationPlayable* node = StateNode(set, role);
        if (node == nullptr)
            return;
        for (int32_t i = 0; i < node->GetInputCount(); ++i)
        {
            if (auto* clip = dynamic_cast<AnimationClipPlayable*>(node->GetAnimationInput(i)))
                clip->SetEventFlags(node->GetInputWeight(i) > 0.0f ? int32_t(code) : int32_t(kStateCodeIdle));
        }
    }
}

bool StateMachineFrame::HasActiveMotion(uint32_t set, StateRole role) const
{
    // In an interrupted transition port 0 holds a pose snapshot instead of a state mixer, so there
    // are no clip weights to judge by.
    if (role == kCurrentState && m_Memory.m_InInterruptedTransition)
        return true;
    AnimationPlayable* node = StateNode(set, role);
    if (node == nullptr)
        return false;
    for (int32_t i = 0; i < node->GetInputCount(); ++i)
    {
        if (node->GetInputWeight(i) != 0.0f)
            return true;
    }
    return false;
}

// Makes one clip playable per leaf in node order. EvaluateStateMotions later addresses the ports
// by m_LeafIndex, so a leaf without a clip still gets a playable: with leaves A, none and C,
// dropping the middle one would put C on port 1 instead of 2.
AnimationMixerPlayable* StateMachineFrame::BuildStateMixer(const StateConstant* state, uint32_t set)
{
    auto* mixer = CreateAnimationPlayable<AnimationMixerPlayable>(Allocator());
    const BlendTreeConstant* tree = state != nullptr ? GetBlendTreeConstant(*state, set) : nullptr;
    // A state without a tree still yields a mixer, so the port is occupied and the state does not
    // look unbuilt on the next frame.
    if (tree == nullptr)
        return mixer;
    for (const OffsetPtr<BlendTreeNodeConstant>& node : tree->m_NodeArray)
    {
        if (node.IsNull() || !node->IsLeaf())
            continue;
        // A clip index past the controller's list plays nothing.
        AnimationClip* clip = nullptr;
        if (node->m_ClipID < m_Input.m_ClipConstants.m_Count && m_Input.m_AnimationClips != nullptr)
            clip = m_Input.m_AnimationClips[node->m_ClipID];
        // Only the first match is applied, and replacements are not looked up again: with the
        // overrides A to B and B to C, a leaf with clip A plays B.
        for (uint32_t i = 0; clip != nullptr && i < m_Input.m_ClipOverrideCount; ++i)
        {
            if (m_Input.m_ClipOverrides[i].m_ClipInstanceID == clip->GetInstanceID())
            {
                clip = m_Input.m_ClipOverrides[i].m_Replacement;
                break;
            }
        }
        auto* playable = CreateAnimationPlayable<AnimationClipPlayable>(Allocator());
        playable->m_Clip = clip;
        playable->SetPlayState(0);
        Playable::Connect(playable, mixer, -1, -1);
    }
    return mixer;
}

// The child has to be fetched before the disconnect, because afterwards the port no longer leads
// to it. It is used once more by DeallocateTree and destroyed last. A missing or empty port is a
// no-op, so callers need not test first.
void StateMachineFrame::ReleaseInput(Playable& parent, int32_t index)
{
    if (index >= parent.GetInputCount())
        return;
    // Inputs of an animation tree are animation playables by construction.
    auto* child = static_cast<AnimationPlayable*>(RealPlayable(parent.GetInput(index)));
    Playable::Disconnect(&parent, index);
    if (child == nullptr)
        return;
    DeallocateTree(*child);
    child->DestroyTree(Allocator());
}

// The pose is not taken here; the flag marks the capture as still to be done. Used on port 0 when
// a blend is interrupted, and under the mixer of a state that has no clips. In the second case the
// mixer then has an input, so later frames do not add another snapshot.
void StateMachineFrame::ConnectPoseSnapshot(Playable& parent, int32_t index)
{
    auto* pose = CreateAnimationPlayable<AnimationPosePlayable>(Allocator());
    pose->m_CapturePending = 1;
    Playable::Connect(pose, &parent, -1, index < parent.GetInputCount() ? index : -1);
}

// The next role first frees what a previous or abandoned destination left on its port. The current
// role frees nothing, because Run asks for it only when port 0 of the first set is missing or
// empty.
void StateMachineFrame::BuildStatePlayables(StateRole role)
{
    const StateConstant* state = State(role == kCurrentState ? m_Memory.m_CurrentStateIndex : m_Memory.m_NextStateIndex);
    for (uint32_t set = 0; set < MotionSetCount(); ++set)
    {
        AnimationMixerPlayable* mixer = Mixer(set);
        if (mixer == nullptr)
            continue;
        if (role == kNextState)
            ReleaseInput(*mixer, kNextState);
        AnimationMixerPlayable* stateMixer = BuildStateMixer(state, set);
        // A port can be named only if it exists already; otherwise -1 leaves the placing to
        // Connect. Run fills port 0 before it builds a next state, and the next state relies on
        // that to land on port 1.
        Playable::Connect(stateMixer, mixer, -1, mixer->GetInputCount() > role ? role : -1);
    }
}

// Catches the playables up with a role swap that the records made at the end of an earlier frame.
// Until then the finished source stays on port 0 and the destination on port 1, which lets the
// last frame of the blend still be played from the graph.
void StateMachineFrame::PromoteNextState()
{
    for (uint32_t set = 0; set < MotionSetCount(); ++set)
    {
        AnimationMixerPlayable* mixer = Mixer(set);
        if (mixer == nullptr || mixer->GetInputCount() <= 1)
            continue;
        ReleaseInput(*mixer, kCurrentState);
        // Taken before the disconnect, which would otherwise lose the only route to it. The
        // subtree is moved and not rebuilt, so the destination keeps its clip playables.
        Playable* next = RealPlayable(mixer->GetInput(kNextState));
        Playable::Disconnect(mixer, kNextState);
        if (next != nullptr)
            Playable::Connect(next, mixer, -1, kCurrentState);
    }
    m_Memory.m_StateSwapPending = 0;
}

// Returns the length of one cycle in seconds before any speed is applied, and sets leaf weights
// and clip settings on the way. A tree is evaluated even if its set has no playables, because its
// duration still counts.
float StateMachineFrame::EvaluateStateMotions(const StateConstant& state, uint32_t stateIndex, StateRole role)
{
    bool mirror = state.m_Mirror;
    // If no parameter is bound or found, the state's own value loaded above stays in force; the
    // cycle offset below works the same way.
    ReadBool(m_Input, state.m_MirrorParamID, mirror);
    float cycleOffset = state.m_CycleOffset;
    ReadFloat(m_Input, state.m_CycleOffsetParamID, cycleOffset);
    cycleOffset = std::clamp(cycleOffset, 0.0f, 1.0f);

    // The workspace arrays are indexed by motion set too, so the smaller of the two counts bounds
    // the loop.
    const uint32_t sets = std::min(MotionSetCount(), m_Workspace.m_MotionSetCount);
    float duration = 0.0f;
    // A later motion set overrides the timing of the earlier ones by its
    // weight: walk backwards, keeping the product of (1 - weight) behind.
    float laterShare = 1.0f;
    // With durations 2 and 4 and weights 1 and 0.25, set 1 adds 4 * 0.25 = 1 and leaves a share of
    // 0.75; set 0 then adds 2 * 1 * 0.75 = 1.5, giving 2.5 seconds.
    for (uint32_t back = sets; back-- > 0;)
    {
        const BlendTreeConstant* tree = GetBlendTreeConstant(state, back);
        if (tree == nullptr)
            continue;
        AnimationPlayable* node = StateNode(back, role);
        // The loop below sets a weight only for leaves the tree reports, so a leaf that dropped
        // out would keep last frame's weight without this reset.
        if (node != nullptr)
        {
            for (int32_t i = 0; i < node->GetInputCount(); ++i)
                node->SetInputWeight(i, 0.0f);
        }
        BlendTreeInput& treeInput = *m_Workspace.m_BlendTreeInputs[back];
        treeInput.m_ValuesConstant = m_Input.m_ValuesConstant;
        treeInput.m_Values = m_Input.m_Values;
        BlendTreeOutput& treeOutput = *m_Workspace.m_BlendTreeOutputs[back];
        // The plan made with the workspace; a workspace made without plans
        // evaluates the tree as it is.
        if (const BlendTreePlan* plan = m_Workspace.Plan(stateIndex, back))
            EvaluateBlendTreePlan(*plan, treeInput, treeOutput, *m_Workspace.m_BlendTreeWorkspaces[back],
                                  m_Input.m_ClipConstants);
        else
            EvaluateBlendTree(*tree, treeInput, treeOutput, *m_Workspace.m_BlendTreeWorkspaces[back],
                              m_Input.m_ClipConstants);
        for (uint32_t l = 0; node != nullptr && l < treeOutput.m_Capacity; ++l)
        {
            const BlendTreeLeafOutput& leaf = treeOutput.m_Leaves[l];
            // The list of leaves ends at the first kBlendTreeNone, or at the capacity if it is
            // full.
            if (leaf.m_ClipIndex == kBlendTreeNone)
                break;
            const int32_t port = int32_t(leaf.m_LeafIndex);
            node->SetInputWeight(port, leaf.m_Weight);
            auto* clip = dynamic_cast<AnimationClipPlayable*>(node->GetAnimationInput(port));
            if (clip == nullptr)
                continue;
            clip->m_Speed = state.m_Speed * leaf.m_TimeFactor;
            // Mirroring the state and the leaf cancels out, so the clip is mirrored only when
            // exactly one of them asks for it.
            clip->m_Mirror = uint8_t(mirror != leaf.m_Mirror);
            // A mirrored state is shifted by half a cycle. With a state offset of 0.1 and a leaf
            // offset of 0.2, the clip gets 0.8 when the state is mirrored and 0.3 when it is not.
            // The sum is not wrapped and may exceed 1.
            clip->m_CycleOffset = (mirror ? 0.5f : 0.0f) + cycleOffset + leaf.m_CycleOffset;
            clip->m_StateInfo.m_NameHash = state.m_NameID;
            clip->m_StateInfo.m_PathHash = state.m_PathID;
            clip->m_StateInfo.m_FullPathHash = state.m_FullPathID;
            clip->m_StateInfo.m_TagHash = state.m_TagID;
            clip->m_StateInfo.m_Loop = state.m_Loop;
        }
        // Without a weight array only set 0 determines the duration.
        const float weight = m_Input.m_MotionSetWeights != nullptr ? m_Input.m_MotionSetWeights[back]
                                                                   : (back == 0 ? 1.0f : 0.0f);
        duration += treeOutput.m_Duration * weight * laterShare;
        laterShare *= 1.0f - weight;
    }
    return duration;
}

// Advances one role in normalized time, where 1 is a full cycle, and writes the result to its
// clips. A 2 second motion with state speed -1, speed parameter 0.5 and input speed 1 has an
// effective speed of 0.5 and lasts 4 seconds; a 0.1 second frame moves it by 0.025. The sign of
// the state's speed does not enter here, it reaches the clips through m_Speed.
void StateMachineFrame::EvaluateState(StateRole role, bool carry)
{
    const bool current = role == kCurrentState;
    const uint32_t index = current ? m_Memory.m_CurrentStateIndex : m_Memory.m_NextStateIndex;
    const StateConstant* state = State(index);
    if (state == nullptr)
        return;
    float& previousTime = current ? m_Memory.m_CurrentStatePreviousTime : m_Memory.m_NextStatePreviousTime;
    float& stateDuration = current ? m_Memory.m_CurrentStateDuration : m_Memory.m_NextStateDuration;
    float& speedModifierField = current ? m_Memory.m_CurrentStateSpeedModifier : m_Memory.m_NextStateSpeedModifier;

    float duration = EvaluateStateMotions(*state, index, role);
    // Stands in for a state without motion, so that the division by duration below is defined and
    // time still advances.
    if (duration == 0.0f)
        duration = 1.0f;
    float speedModifier = 1.0f;
    ReadFloat(m_Input, state->m_SpeedParamID, speedModifier);
    speedModifierField = speedModifier;
    const float effectiveSpeed = speedModifier * std::fabs(state->m_Speed) * m_Input.m_Speed;
    // An infinite duration marks a state that stands still. Dividing pending seconds by it gives
    // 0, but multiplying 0 by it gives NaN, which is why other places test for infinity first.
    stateDuration = effectiveSpeed == 0.0f ? kInfinity : duration / std::fabs(effectiveSpeed);
    const float delta = effectiveSpeed * m_Input.m_DeltaTime / duration;

    GotoStateRequest* request = m_Input.m_GotoState;
    float t;
    // A request with state ID 0 is a jump in time and not a search for a state.
    // EvaluateTransitionSet files one for the destination it has chosen, and the next-state
    // evaluation of the same frame uses it up. With an offset of 0.2, 0.1 seconds pending and a 2
    // second state, t becomes 0.25.
    if (m_Memory.m_ActiveGotoState && request != nullptr && request->m_StateID == 0)
    {
        t = request->m_NormalizedTime + request->m_PendingTime / stateDuration;
        previousTime = t - delta;
        m_Memory.m_ActiveGotoState = false;
        request->m_PendingTime = 0.0f;
    }
    else if (carry)
    {
        // Reached by the next role on the frame a goto request starts, after TakeGotoRequest has
        // put the entry time into m_NextStatePreviousTime. In that role previousTime refers to the
        // same field, so t has to be computed before previousTime is written.
        const float pending = request != nullptr ? request->m_PendingTime : 0.0f;
        t = m_Memory.m_NextStatePreviousTime + pending / stateDuration;
        previousTime = t - delta;
        if (request != nullptr)
            request->m_PendingTime = 0.0f;
    }
    else
        t = previousTime + delta;

    for (uint32_t set = 0; set < MotionSetCount(); ++set)
    {
        AnimationPlayable* node = StateNode(set, role);
        if (node == nullptr)
            continue;
        for (int32_t i = 0; i < node->GetInputCount(); ++i)
        {
            auto* clip = dynamic_cast<AnimationClipPlayable*>(node->GetAnimationInput(i));
            if (clip == nullptr || clip->m_Clip == nullptr)
                continue;
            // Clips were set to idle at the start of the frame and are raised here only if they
            // carry weight; a flag below kStateCodeIdle is left alone.
            if (clip->m_EventFlags >= int32_t(kStateCodeIdle) && node->GetInputWeight(i) > 0.0f)
                clip->m_EventFlags = m_Input.m_FirstEval == kControllerFirstAdvance ? kStateCodeEnter : kStateCodeUpdate;
            const float length = clip->m_Clip->GetLength();
            // t is not wrapped, so a state at 1.5 gives a 2 second clip the time 3.
            clip->m_ClipTime = t * length;
            clip->m_PreviousClipTime = previousTime * length;
            clip->m_ExitInfo = &m_Memory;
            // Values of m_FirstEval above kControllerAdvanced are folded into it.
            clip->m_PlaybackStage = int32_t(std::min<uint32_t>(m_Input.m_FirstEval, kControllerAdvanced));
            clip->m_WriteDefaultValues = state->m_WriteDefaultValues ? 1 : 0;
            clip->m_StateInfo.m_SpeedMultiplier = speedModifier;
        }
        // A state with nothing to play keeps the pose it found rather than
        // falling back to the defaults it does not write.
        if (node->GetInputCount() == 0 && !state->m_WriteDefaultValues)
            ConnectPoseSnapshot(*node, -1);
    }

    // m_ExitCode describes the current state and m_EnterCode the next one. A code below
    // kStateCodeIdle is kept as it is.
    StateCode& code = current ? m_Output.m_ExitCode : m_Output.m_EnterCode;
    if (code >= kStateCodeIdle)
        code = m_Input.m_FirstEval == kControllerFirstAdvance ? kStateCodeEnter : kStateCodeUpdate;
    // Stored last, because the clips above needed the time before the step as well. The next frame
    // continues from here.
    previousTime = t;

    uint32_t messages = kUpdateMessages;
    // The very first state is entered without a transition, so nothing else would announce it. A
    // next state has its Enter posted by whatever started the transition.
    if (current && m_Input.m_FirstEval == kControllerFirstAdvance)
        messages |= kStateMachineMessageEnter;
    Pending(current ? kPendingCurrentState : kPendingNextState, index, messages);
}

// Starts a transition to a state named by ID, without a transition record or conditions. It runs
// after the current state has been evaluated, so the start time it stores is already this frame's.
void StateMachineFrame::TakeGotoRequest(bool runningAtStart)
{
    GotoStateRequest* request = m_Input.m_GotoState;
    // ID 0 is left to EvaluateState, which treats it as a jump in time.
    if (!m_Memory.m_ActiveGotoState || request == nullptr || request->m_StateID == 0)
        return;
    const int32_t found = FindStateIndex(m_Constant, request->m_StateID);
    // An unknown state stays pending and is tried again every frame.
    if (found < 0)
        return;
    // The abandoned destination is told that it was left, unless the request leads to that same
    // state.
    if (runningAtStart && m_Memory.m_NextStateIndex != uint32_t(found))
        Pending(kPendingExitedState, m_Memory.m_NextStateIndex, kStateMachineMessageExit);
    m_Memory.m_ActiveGotoState = false;
    // With an index of -1 GetCurrentTransitionConstant returns null, so no transition record
    // supplies settings for this blend.
    m_Memory.m_TransitionSourceStateIndex = m_Memory.m_TransitionIndex = -1;
    m_Memory.m_NextStateIndex = uint32_t(found);
    m_Memory.m_InTransition = m_Memory.m_InDynamicTransition = true;
    m_Memory.m_TransitionDuration = request->m_TransitionDuration;
    m_Memory.m_TransitionOffset = request->m_NormalizedTime;
    m_Memory.m_TransitionStartTime = m_Memory.m_CurrentStatePreviousTime;
    m_Memory.m_TransitionTime = request->m_TransitionTime;
    m_Memory.m_FixedTransition = request->m_FixedDuration;
    // A request may start part way into its blend, in which case the destination's time is moved
    // ahead by the same number: an offset of 0.2 with a transition time of 0.5 enters at 0.7.
    m_Memory.m_NextStatePreviousTime = request->m_NormalizedTime + request->m_TransitionTime;
    m_Output.m_Interrupted = runningAtStart;
    m_Output.m_EnterCode = kStateCodeEnter;
    m_StartedByGoto = true;
    Pending(kPendingNextState, uint32_t(found), kStateMachineMessageEnter);
}

// Called with the conditions of a transition that was taken, so a trigger tested by one that lost
// stays set. It only raises flags and does not change the bool value, so one trigger can open
// several selectors in the same walk.
void StateMachineFrame::ConsumeTriggers(const BlobArray<OffsetPtr<ConditionConstant>>& conditions)
{
    if (m_Input.m_ConsumedTriggers == nullptr || m_Input.m_Values == nullptr)
        return;
    for (const OffsetPtr<ConditionConstant>& condition : conditions)
    {
        // Only a condition that needs the trigger set uses it up; a kConditionIfNot on a trigger
        // does not.
        if (condition.IsNull() || condition->m_ConditionMode != kConditionIf)
            continue;
        const ValueConstant* parameter = FindParameter(m_Input, condition->m_EventID);
        // Indexed by the trigger's bool slot: the flags are one per bool value.
        if (parameter != nullptr && parameter->m_Type == kTriggerValueType &&
            parameter->m_Index < m_Input.m_Values->m_BoolCount)
            m_Input.m_ConsumedTriggers[parameter->m_Index] = 1;
    }
}

// Follows selector states until a real state index comes out. Missing selectors, out-of-range
// indices and selectors where nothing passes all lead to state 0. A stop also returns 0, so the
// caller has to ask Invalid() before using the result.
uint32_t StateMachineFrame::ResolveDestination(uint32_t destination)
{
    const uint32_t selectorCount = uint32_t(m_Constant.m_SelectorStateConstantArray.size());
    for (uint32_t steps = 0;; ++steps)
    {
        if (Invalid() || destination == kBlendTreeNone)
            return 0;
        if (!IsSelectorDestination(destination))
            return destination < m_Constant.m_StateConstantArray.size() ? destination : 0;
        const uint32_t index = destination - kSelectorStateBase;
        if (index >= selectorCount || m_Constant.m_SelectorStateConstantArray[index].IsNull())
            return 0;
        // Selectors whose transitions all pass may lead round in a circle:
        // a walk longer than the selectors ends at state 0.
        if (steps >= selectorCount)
        {
            ErrorString("A state machine's selector states lead round in a circle; the transition goes to state 0");
            return 0;
        }
        const SelectorStateConstant& selector = *m_Constant.m_SelectorStateConstantArray[index];
        // Adds to the 1 that EvaluateTransitionSet stored: a path through an exit selector and
        // then an entry selector ends at 1 | 4 | 2 = 7.
        m_Memory.m_TransitionType |= selector.m_IsEntry ? 2u : 4u;
        const StateMachineBehaviourContext* behaviour = m_Input.m_Behaviour;
        if (behaviour != nullptr && behaviour->m_Sender != nullptr && behaviour->m_Sender->HasBehaviours())
        {
            SendStateMachineMessage(*behaviour, selector.m_FullPathID, m_Input.m_LayerIndex,
                                    selector.m_IsEntry ? kStateMachineMessageMachineEnter
                                                       : kStateMachineMessageMachineExit);
            // The message just sent may have ended the controller, so the selector and the memory
            // must not be used before this check.
            if (Invalid())
                return 0;
        }
        // The first passing transition wins, so the order in the list is the priority.
        const SelectorTransitionConstant* taken = nullptr;
        for (const OffsetPtr<SelectorTransitionConstant>& transition : selector.m_TransitionConstantArray)
        {
            if (!transition.IsNull() &&
                AllConditionsPass(transition->m_ConditionConstantArray, m_Input.m_ValuesConstant, m_Input.m_Values))
            {
                taken = transition.Get();
                break;
            }
        }
        if (taken == nullptr)
            return 0;
        ConsumeTriggers(taken->m_ConditionConstantArray);
        destination = taken->m_Destination;
    }
}

// Tries the first count entries in order and starts the first that fires. The return value is
// false both when none fires and when a behaviour stopped the evaluation; the caller tells them
// apart with Invalid().
bool StateMachineFrame::EvaluateTransitionSet(const BlobArray<OffsetPtr<TransitionConstant>>& list, uint32_t count,
                                              const TimeWindow& window, int32_t sourceIndex)
{
    for (uint32_t i = 0; i < count && i < list.size(); ++i)
    {
        if (list[i].IsNull())
            continue;
        const TransitionConstant& transition = *list[i];
        float remaining = 0.0f;
        if (!EvaluateTransition(transition, window.m_Previous, window.m_Current, m_Input.m_ValuesConstant,
                                m_Input.m_Values, remaining))
            continue;
        // The bar on re-entering the current state applies only while no transition is running;
        // during one, going back to the current state is allowed.
        if (!transition.m_CanTransitionToSelf && transition.m_DestinationState == m_Memory.m_CurrentStateIndex &&
            !m_Memory.m_InTransition)
            continue;
        ConsumeTriggers(transition.m_ConditionConstantArray);

        // Both values are needed after the fields have been overwritten, to tell an abandoned
        // destination that it was left.
        const bool wasInTransition = m_Memory.m_InTransition;
        const uint32_t abandoned = m_Memory.m_NextStateIndex;
        // Has to be copied before the next line sets m_InTransition, or every transition would
        // count as an interruption.
        m_Memory.m_InInterruptedTransition = m_Memory.m_InTransition;
        m_Memory.m_InTransition = true;
        m_Memory.m_TransitionType = 1;
        // A behaviour called on the way may release these records: nothing
        // is written to them once the controller reports invalid.
        const uint32_t destination = ResolveDestination(transition.m_DestinationState);
        if (Invalid())
            return false;
        // If the new transition resolves to the destination already being entered, that state
        // receives no Exit.
        m_Memory.m_NextStateIndex = destination;
        if (wasInTransition && abandoned != m_Memory.m_NextStateIndex)
            Pending(kPendingExitedState, abandoned, kStateMachineMessageExit);
        m_Memory.m_TransitionIndex = int32_t(i);
        m_Memory.m_TransitionSourceStateIndex = sourceIndex;
        m_Memory.m_TransitionDuration = transition.m_TransitionDuration;
        m_Memory.m_TransitionOffset = transition.m_TransitionOffset;
        m_Memory.m_TransitionTime = 0.0f;
        m_Memory.m_TransitionStartTime = transition.m_HasExitTime ? transition.m_ExitTime : window.m_Current;
        // Uses the goto request as a carrier: it takes the entry offset and the overshoot to
        // EvaluateState, which reads them for the next state later in this frame and clears the
        // flag.
        m_Memory.m_ActiveGotoState = true;
        m_Memory.m_FixedTransition = transition.m_HasFixedDuration;
        if (GotoStateRequest* request = m_Input.m_GotoState)
        {
            request->m_StateID = 0;
            request->m_NormalizedTime = transition.m_TransitionOffset;
            // A state at speed 0 never reaches an exit time: nothing is pending.
            request->m_PendingTime =
                std::isinf(m_Memory.m_CurrentStateDuration) ? 0.0f : remaining * m_Memory.m_CurrentStateDuration;
        }
        m_Output.m_EnterCode = kStateCodeEnter;
        m_Remaining = remaining;
        Pending(kPendingNextState, m_Memory.m_NextStateIndex, kStateMachineMessageEnter);
        return true;
    }
    return false;
}

// Chooses which lists may start a transition now, and in what order. With no reference, as when no
// transition is running, the order is any-state and then the current state.
bool StateMachineFrame::TestTransitionLists(const TransitionConstant* reference, bool runningAtStart,
                                            float currentTimeBefore)
{
    TransitionList lists[3];
    uint32_t listCount = 0;
    const uint32_t source = reference != nullptr ? uint32_t(reference->m_InterruptionSource) : kInterruptionSource;
    switch (source)
    {
    case kInterruptionSource:
        lists[0] = kAnyStateList, lists[1] = kCurrentStateList, listCount = 2;
        break;
    case kInterruptionDestination:
        lists[0] = kAnyStateList, lists[1] = kNextStateList, listCount = 2;
        break;
    case kInterruptionSourceThenDestination:
        lists[0] = kAnyStateList, lists[1] = kCurrentStateList, lists[2] = kNextStateList, listCount = 3;
        break;
    case kInterruptionDestinationThenSource:
        lists[0] = kAnyStateList, lists[1] = kNextStateList, lists[2] = kCurrentStateList, listCount = 3;
        break;
    default:
        break; // none: the running transition cannot be interrupted
    }

    // Ordered interruption: only what comes before the running transition
    // in the interruption order may interrupt it.
    int32_t orderedPosition = -1;
    // Tells where the running transition came from: 0 for the any-state list, 1 for the current
    // state, 2 for another state. orderedPosition is the place of that list in the order above,
    // and -1 leaves the lists uncut.
    int32_t kind = -1;
    if (runningAtStart && reference != nullptr && reference->m_OrderedInterruption)
    {
        const int32_t from = m_Memory.m_TransitionSourceStateIndex;
        kind = from == -1 ? 0 : (uint32_t(from) == m_Memory.m_CurrentStateIndex ? 1 : 2);
        // The any-state list comes first in every order above, so position 0 holds for all
        // interruption sources.
        if (kind == 0)
            orderedPosition = 0;
        else if (source == kInterruptionSource && kind == 1)
            orderedPosition = 1;
        else if (source == kInterruptionDestination && kind == 2)
            orderedPosition = 1;
        else if (source == kInterruptionSourceThenDestination)
            orderedPosition = kind == 1 ? 1 : 2;
        else if (source == kInterruptionDestinationThenSource)
            orderedPosition = kind == 2 ? 1 : 2;
    }

    for (uint32_t position = 0; position < listCount; ++position)
    {
        if (orderedPosition >= 0 && int32_t(position) > orderedPosition)
            break;
        const BlobArray<OffsetPtr<TransitionConstant>>* list = nullptr;
        // The current state has already been advanced this frame, so m_CurrentStatePreviousTime is
        // the end of the step and its start has to come from the value Run saved.
        TimeWindow window{currentTimeBefore, m_Memory.m_CurrentStatePreviousTime};
        int32_t sourceIndex = -1;
        switch (lists[position])
        {
        case kAnyStateList:
            list = &m_Constant.m_AnyStateTransitionConstantArray;
            break;
        case kCurrentStateList:
            if (const StateConstant* state = State(m_Memory.m_CurrentStateIndex))
                list = &state->m_TransitionConstantArray;
            sourceIndex = int32_t(m_Memory.m_CurrentStateIndex);
            break;
        case kNextStateList:
            if (const StateConstant* state = State(m_Memory.m_NextStateIndex))
                list = &state->m_TransitionConstantArray;
            sourceIndex = int32_t(m_Memory.m_NextStateIndex);
            // The next state has not been evaluated yet this frame, so the window is its last
            // step, worked out backwards: at time 0.5 with a 0.1 second frame, speed 1 and
            // duration 2, it runs from 0.45 to 0.5.
            window.m_Current = m_Memory.m_NextStatePreviousTime;
            window.m_Previous = window.m_Current - m_Input.m_DeltaTime * m_Input.m_Speed / m_Memory.m_NextStateDuration;
            break;
        }
        if (list == nullptr)
            continue;
        uint32_t count = uint32_t(list->size());
        // In the running transition's own list only earlier entries may interrupt: if entry 3 is
        // running, entries 0 to 2 are tried. For kind 2 the list tested now belongs to the state
        // that transition led to, so its index need not apply and the whole list is tried.
        if (int32_t(position) == orderedPosition && kind != 2)
            count = std::min<uint32_t>(count, uint32_t(std::max(m_Memory.m_TransitionIndex, 0)));
        if (EvaluateTransitionSet(*list, count, window, sourceIndex))
            return true;
        // The records may be gone after a stop, so no further list is read.
        if (Invalid())
            return false;
    }
    return false;
}

// The order is fixed by what each step reads: the swap of the playables comes before any port is
// used, the current state is evaluated before its exit times are tested, and the destination is
// settled before it is built and evaluated.
void StateMachineFrame::Run()
{
    m_Output.m_Interrupted = false;
    if (m_Constant.m_StateConstantArray.empty())
    {
        for (uint32_t set = 0; set < m_Memory.m_MotionSetCount; ++set)
            m_Memory.m_MotionSetAutoWeightArray[set] = 0.0f;
        return;
    }
    // Building and releasing playables needs the allocator, so without one the frame ends before
    // anything is advanced.
    if (m_Input.m_Allocator == nullptr)
        return;

    // Everything starts as idle, and the evaluation then raises what is really playing. Doing this
    // later would wipe out codes set during the frame.
    m_Output.m_ExitCode = m_Output.m_EnterCode = kStateCodeIdle;
    SendStateCode(kStateCodeIdle, kCurrentState);
    SendStateCode(kStateCodeIdle, kNextState);
    if (m_Memory.m_StateSwapPending != 0)
        PromoteNextState();
    // The first set stands for all: if its port 0 is missing or empty, the current state is built
    // for each set that has a mixer.
    if (MotionSetCount() > 0 && Mixer(0) != nullptr && StateNode(0, kCurrentState) == nullptr)
        BuildStatePlayables(kCurrentState);
    for (uint32_t set = 0; set < MotionSetCount(); ++set)
    {
        if (AnimationMixerPlayable* mixer = Mixer(set))
            mixer->SetInputWeight(kCurrentState, 1.0f);
    }

    // Both are saved here because the steps below overwrite them: a transition may start, and
    // EvaluateState moves the current time on.
    const bool runningAtStart = m_Memory.m_InTransition;
    const float currentTimeBefore = m_Memory.m_CurrentStatePreviousTime;
    // During an interrupted transition the source is a frozen pose, so the current state's time
    // stands still.
    if (!m_Memory.m_InInterruptedTransition)
        EvaluateState(kCurrentState, false);
    const StateConstant* current = State(m_Memory.m_CurrentStateIndex);
    m_Output.m_IKOnFeet = current != nullptr && current->m_IKOnFeet;
    // Starting value per set; the blend below replaces it where only one side of the transition
    // has motion.
    for (uint32_t set = 0; set < m_Memory.m_MotionSetCount && set < MotionSetCount(); ++set)
        m_Memory.m_MotionSetAutoWeightArray[set] = HasActiveMotion(set, kCurrentState) ? 1.0f : 0.0f;

    TakeGotoRequest(runningAtStart);
    const StateMachineBehaviourContext* behaviour = m_Input.m_Behaviour;
    // The rest needs a sender: without one neither list transitions nor blending are processed.
    if (behaviour == nullptr || behaviour->m_Sender == nullptr)
        return;

    // Read before the lists are tested, because a transition that fires there overwrites the
    // index. It therefore describes the transition that was running at the start of the frame.
    const TransitionConstant* reference = GetCurrentTransitionConstant(m_Constant, m_Memory);
    // A transition started by a goto request is not open to interruption by the lists; another
    // goto request can replace it.
    if (!m_StartedByGoto && !m_Memory.m_InDynamicTransition)
    {
        m_StartedByList = TestTransitionLists(reference, runningAtStart, currentTimeBefore);
        if (m_Stopped)
            return;
        m_Output.m_Interrupted = runningAtStart && m_StartedByList;
    }

    if (m_Output.m_Interrupted)
    {
        // The blend in progress is frozen into a pose that the new
        // transition blends away from.
        for (uint32_t set = 0; set < MotionSetCount(); ++set)
        {
            if (AnimationMixerPlayable* mixer = Mixer(set))
            {
                ReleaseInput(*mixer, kCurrentState);
                ConnectPoseSnapshot(*mixer, kCurrentState);
            }
        }
        // EvaluateTransitionSet has set this already, but an interruption by a goto request has
        // not.
        m_Memory.m_InInterruptedTransition = true;
    }

    if (!m_Memory.m_InTransition)
        return;
    const bool started = m_StartedByGoto || m_StartedByList;
    AnimationMixerPlayable* first = MotionSetCount() > 0 ? Mixer(0) : nullptr;
    // Besides a new start, this rebuilds the next state when a transition is under way but its
    // playables are missing.
    if (started || (first != nullptr && (first->GetInputCount() < 2 || StateNode(0, kNextState) == nullptr)))
        BuildStatePlayables(kNextState);
    // A fixed transition measures its duration in seconds, any other as a share of the source
    // state's cycle.
    const bool fixed = m_Memory.m_FixedTransition || (reference != nullptr && reference->m_HasFixedDuration);
    float base = 0.0f;
    if (!m_StartedByList)
    {
        // With a 0.05 second frame, a speed of 1 and a transition duration of 0.25, a fixed blend
        // advances by 0.05 / 0.25 = 0.2. If it is not fixed and the source lasts 2 seconds, the
        // step is 0.025 and the blend advances by 0.1.
        const float divisor = fixed ? 1.0f : (m_Memory.m_CurrentStateDuration == 0.0f ? 1.0f : m_Memory.m_CurrentStateDuration);
        base = m_Input.m_DeltaTime * m_Input.m_Speed / divisor;
    }
    // m_Remaining is a share of the source's cycle, so a fixed transition needs it in seconds:
    // 0.05 of 2 seconds is 0.1. An infinite duration would turn a remainder of 0 into NaN and is
    // replaced by 1.
    const float carryScale =
        fixed ? (std::isinf(m_Memory.m_CurrentStateDuration) ? 1.0f : m_Memory.m_CurrentStateDuration) : 1.0f;
    const float carry = m_Remaining * carryScale;
    // A transition without duration completes in the frame that starts it, and this also avoids
    // the division by zero.
    if (m_Memory.m_TransitionDuration == 0.0f)
        m_Memory.m_TransitionTime += 1.0f;
    else
        m_Memory.m_TransitionTime += (base + carry) / m_Memory.m_TransitionDuration;
    const float w = std::clamp(m_Memory.m_TransitionTime, 0.0f, 1.0f);

    // Only a goto start uses the carry path. A start from a list reaches its entry time through
    // the request that EvaluateTransitionSet filed.
    EvaluateState(kNextState, started && m_Memory.m_InDynamicTransition);
    const StateConstant* next = State(m_Memory.m_NextStateIndex);
    m_Output.m_IKOnFeet = m_Output.m_IKOnFeet || (next != nullptr && next->m_IKOnFeet);
    // Comes after EvaluateState, which sets the clip weights this call looks at and may have
    // marked the same clips as updating.
    if (started)
        SendStateCode(kStateCodeEnter, kNextState);

    for (uint32_t set = 0; set < MotionSetCount(); ++set)
    {
        AnimationMixerPlayable* mixer = Mixer(set);
        const bool currentActive = HasActiveMotion(set, kCurrentState);
        const bool nextActive = HasActiveMotion(set, kNextState);
        float weights[2] = {1.0f - w, w};
        // If only one side has motion in this set, that side gets the full mixer weight and the
        // fade moves to the set's own weight. At w = 0.3 with only the next state active, the
        // mixer gets 0 and 1 and the set 0.3; with both active the mixer gets 0.7 and 0.3.
        if (!currentActive && nextActive)
        {
            if (set < m_Memory.m_MotionSetCount)
                m_Memory.m_MotionSetAutoWeightArray[set] = w;
            weights[0] = 0.0f, weights[1] = 1.0f;
        }
        else if (!nextActive && currentActive)
        {
            if (set < m_Memory.m_MotionSetCount)
                m_Memory.m_MotionSetAutoWeightArray[set] = 1.0f - w;
            weights[0] = 1.0f, weights[1] = 0.0f;
        }
        if (mixer != nullptr)
        {
            mixer->SetInputWeight(kCurrentState, weights[0]);
            mixer->SetInputWeight(kNextState, weights[1]);
        }
    }

    if (m_Memory.m_TransitionTime >= 1.0f)
    {
        const uint32_t left = m_Memory.m_CurrentStateIndex;
        // Kept because the clips hold a pointer to this memory as their exit info, and the index
        // and duration of the state being left are overwritten below.
        m_Memory.m_ExitStateIndex = left;
        m_Memory.m_ExitStateDuration = m_Memory.m_CurrentStateDuration;
        m_Output.m_ExitCode = kStateCodeExit;
        // The playables have not moved yet, so port 0 still holds the state that is being left.
        SendStateCode(kStateCodeExit, kCurrentState);
        m_Memory.m_InTransition = m_Memory.m_InInterruptedTransition = m_Memory.m_InDynamicTransition = false;
        m_Memory.m_TransitionTime = m_Memory.m_TransitionOffset = 0.0f;
        m_Memory.m_TransitionIndex = m_Memory.m_TransitionSourceStateIndex = -1;
        m_Memory.m_CurrentStateIndex = m_Memory.m_NextStateIndex;
        m_Memory.m_CurrentStatePreviousTime = m_Memory.m_NextStatePreviousTime;
        m_Memory.m_CurrentStateDuration = m_Memory.m_NextStateDuration;
        m_Memory.m_CurrentStateSpeedModifier = m_Memory.m_NextStateSpeedModifier;
        // Leaves moving the playables to PromoteNextState on the next frame, as this frame's
        // result still has to come from the present ports.
        m_Memory.m_StateSwapPending = 1;
        if (StateMachinePendingMessages* pending = m_Input.m_PendingMessages)
        {
            // The roles move with the states: the source is left, the
            // destination is now the current state.
            PendingStateMessages exited = pending->m_Slots[kPendingCurrentState];
            exited.m_StateIndex = int32_t(left);
            exited.m_Messages |= kStateMachineMessageExit;
            // The slots are moved from exited to current to next, each copied before it is
            // overwritten.
            pending->m_Slots[kPendingExitedState] = exited;
            pending->m_Slots[kPendingCurrentState] = pending->m_Slots[kPendingNextState];
            pending->m_Slots[kPendingNextState] = PendingStateMessages();
        }
    }
}
} // namespace

// Without a behaviour context or a sender nothing can invalidate the controller, so evaluation is
// not stopped.
bool StateMachineEvaluationStopped(const StateMachineInput& input)
{
    const StateMachineBehaviourContext* behaviour = input.m_Behaviour;
    return behaviour != nullptr && behaviour->m_Sender != nullptr && !behaviour->m_Sender->IsValid();
}

// Finds the record of the running transition from its index and source, where a negative source
// means the any-state list. Returns null when no transition runs, for a goto transition, and for
// indices that do not fit the constant, so callers must allow for null.
const TransitionConstant* GetCurrentTransitionConstant(const StateMachineConstant& constant,
                                                       const StateMachineMemory& memory)
{
    if (memory.m_TransitionIndex < 0)
        return nullptr;
    const uint32_t index = uint32_t(memory.m_TransitionIndex);
    const BlobArray<OffsetPtr<TransitionConstant>>* list = &constant.m_AnyStateTransitionConstantArray;
    if (memory.m_TransitionSourceStateIndex >= 0)
    {
        const uint32_t source = uint32_t(memory.m_TransitionSourceStateIndex);
        if (source >= constant.m_StateConstantArray.size() || constant.m_StateConstantArray[source].IsNull())
            return nullptr;
        list = &constant.m_StateConstantArray[source]->m_TransitionConstantArray;
    }
    return index < list->size() ? (*list)[index].Get() : nullptr;
}

bool EvaluateCondition(const ConditionConstant& condition, const ValueArrayConstant* constant, const ValueArray* values)
{
    const uint32_t mode = condition.m_ConditionMode;
    // An unknown mode fails here for every parameter type; a known mode that does not suit the
    // type fails in the switch below.
    if (mode != kConditionIf && mode != kConditionIfNot && mode != kConditionGreater && mode != kConditionLess &&
        mode != kConditionEquals && mode != kConditionNotEqual)
        return false;
    const int32_t found = FindValueIndex(constant, condition.m_EventID);
    if (found < 0 || values == nullptr)
        return false;
    const ValueConstant& parameter = constant->m_ValueArray[uint32_t(found)];
    const float threshold = condition.m_EventThreshold;
    switch (parameter.m_Type)
    {
    case kBoolValueType:
    case kTriggerValueType:
    {
        if (parameter.m_Index >= values->m_BoolCount)
            return false;
        const bool set = values->m_BoolValues[parameter.m_Index];
        // Booleans and triggers ignore the threshold and answer only to kConditionIf and
        // kConditionIfNot.
        return mode == kConditionIf ? set : (mode == kConditionIfNot ? !set : false);
    }
    case kIntValueType:
    {
        if (parameter.m_Index >= values->m_IntCount)
            return false;
        // Compared as float, which is exact only up to 2^24: 16777217 becomes 16777216 and would
        // equal that threshold.
        const float value = float(values->m_IntValues[parameter.m_Index]);
        switch (mode)
        {
        case kConditionGreater: return value > threshold;
        case kConditionLess: return value < threshold;
        case kConditionEquals: return value == threshold;
        case kConditionNotEqual: return value != threshold;
        default: return false;
        }
    }
    case kFloatValueType:
    {
        if (parameter.m_Index >= values->m_FloatCount)
            return false;
        const float value = values->m_FloatValues[parameter.m_Index];
        // Floats know only strict comparisons; the equality modes return false for them.
        return mode == kConditionGreater ? value > threshold : (mode == kConditionLess ? value < threshold : false);
    }
    default:
        return false;
    }
}

// Decides whether one transition fires in the step from previous to current. remaining is meant
// for use only when the result is true; it is then how far the step ran past the exit time, or 0
// without one.
bool EvaluateTransition(const TransitionConstant& transition, float previous, float current,
                        const ValueArrayConstant* constant, const ValueArray* values, float& remaining)
{
    remaining = 0.0f;
    if (transition.m_HasExitTime)
    {
        const float e = transition.m_ExitTime;
        bool crossed = false;
        if (e <= 1.0f)
        {
            // Within the unit cycle, so a looping state fires every cycle.
            const float p = previous - std::trunc(previous);
            const float c = current - std::trunc(current);
            // No wrap in this step: from 1.2 to 1.4 becomes 0.2 to 0.4, which crosses an exit time
            // of 0.3 and leaves 0.1.
            if (p <= c)
            {
                crossed = p < e && e <= c;
                remaining = c - e;
            }
            else if (p - 1.0f < e && e <= c)
            {
                // The step wrapped and the exit time lies after the wrap: from 0.95 to 1.05 with
                // an exit time of 0.02, the test is -0.05 < 0.02 <= 0.05 and 0.03 remains.
                crossed = true;
                remaining = c - e;
            }
            else if (p < e && e <= c + 1.0f)
            {
                // The step wrapped but the exit time lies before the wrap: for the same step and
                // an exit time of 0.98, 1.05 - 0.98 = 0.07 remains. An exit time of exactly 1 is
                // caught here too, since c stays below 1.
                crossed = true;
                remaining = c + 1.0f - e;
            }
        }
        else
        {
            // An exit time above 1 is compared with the unwrapped time, so while time runs forward
            // it is crossed once and not in every cycle: from 2.4 to 2.6 crosses 2.5 and leaves
            // 0.1.
            crossed = previous < e && e <= current;
            remaining = current - e;
        }
        if (!crossed)
        {
            remaining = 0.0f;
            return false;
        }
        return AllConditionsPass(transition.m_ConditionConstantArray, constant, values);
    }
    // Without an exit time an empty condition list must not fire; AllConditionsPass would accept
    // it and the transition would start on every test.
    if (transition.m_ConditionConstantArray.empty())
        return false;
    return AllConditionsPass(transition.m_ConditionConstantArray, constant, values);
}

void EvaluateStateMachine(const StateMachineConstant& constant, const StateMachineInput& input,
                          StateMachineOutput& output, StateMachineMemory& memory, StateMachineWorkspace& workspace)
{
    StateMachineFrame(constant, input, output, memory, workspace).Run();
}
} // namespace Nuvra::Motivo
