/*
 * Walks a controller's blob from the root down and stops at the first stored index, count or null
 * record that fails a check. ValidateControllerConstant starts the walk in Check, which goes
 * through the state machines with their states, blend trees and transitions, then the layers, then
 * the parameter values. One Validation object is passed along by reference and keeps the text of
 * the first fault, while a false answer ends each caller's loop. State machines come before layers
 * because the layer checks dereference them. The field renames at the end take no part in the
 * walk.
 */
#include "Runtime/Animation/Motivo/ControllerConstant.h"

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Serialize/RenamedFields.h"

#include <cstdio>

namespace Nuvra::Motivo
{
namespace
{
// Fail and Repeated answer false, so a caller can return their result directly or chain it with &&
// and ||. The limit is exclusive: index 3 against limit 3 fails, index 2 passes.
struct Validation
{
    // Keeps the first fault only: one error per controller.
    bool Fail(const char* what, uint64_t index, uint64_t limit)
    {
        if (m_Valid)
            std::snprintf(m_Message, sizeof(m_Message), "%s %llu is out of range (%llu)", what,
                          static_cast<unsigned long long>(index), static_cast<unsigned long long>(limit));
        m_Valid = false;
        return false;
    }
    bool Check(const char* what, uint64_t index, uint64_t limit) { return index < limit || Fail(what, index, limit); }
    bool Repeated(const char* what, uint64_t index)
    {
        if (m_Valid)
            std::snprintf(m_Message, sizeof(m_Message), "%s %llu is listed more than once", what,
                          static_cast<unsigned long long>(index));
        m_Valid = false;
        return false;
    }
    // A null record is reported with two zeros, so the message reads "A state 0 is out of range
    // (0)" whichever entry was null.
    bool Present(const char* what, const void* record) { return record != nullptr || Fail(what, 0, 0); }

    bool m_Valid = true;
    char m_Message[160] = {};
};

// States and selectors share one number range for destinations. With selectors starting at 30000,
// destination 30002 is selector 2 and needs at least three selectors; a number not taken as a
// selector is tested as a plain state index.
bool CheckDestination(Validation& v, uint32_t destination, const StateMachineConstant& machine)
{
    if (IsSelectorDestination(destination))
        return v.Check("A selector destination", destination - kSelectorStateBase,
                       machine.m_SelectorStateConstantArray.size());
    return v.Check("A transition destination", destination, machine.m_StateConstantArray.size());
}

// An empty list passes: a transition is valid without conditions.
bool CheckConditions(Validation& v, const BlobArray<OffsetPtr<ConditionConstant>>& conditions)
{
    for (const OffsetPtr<ConditionConstant>& condition : conditions)
    {
        if (!v.Present("A condition", condition.Get()))
            return false;
    }
    return true;
}

// Serves both a state's own transitions and the machine's any-state ones. The null test has to
// stay first, as the two tests after it dereference the transition.
bool CheckTransitions(Validation& v, const BlobArray<OffsetPtr<TransitionConstant>>& transitions,
                      const StateMachineConstant& machine)
{
    for (const OffsetPtr<TransitionConstant>& transition : transitions)
    {
        if (!v.Present("A transition", transition.Get()) ||
            !CheckDestination(v, transition->m_DestinationState, machine) ||
            !CheckConditions(v, transition->m_ConditionConstantArray))
            return false;
    }
    return true;
}

// listedBy holds, per node, one more than the index of the last node that
// listed it as a child (0: none yet).
bool CheckNode(Validation& v, const BlendTreeNodeConstant& node, uint32_t nodeIndex, uint32_t nodeCount,
               dynamic_array<uint32_t>& listedBy)
{
    const uint32_t children = node.m_ChildIndices.m_Count;
    // The evaluation's scratch holds one weight per node: a longer child
    // list cannot be distinct children and would write past it.
    if (children > nodeCount)
        return v.Fail("A blend tree node's child count", children, nodeCount);
    for (uint32_t child : node.m_ChildIndices)
    {
        // Weights flow down in one walk in index order: a child before its
        // parent (or the node itself) would never receive one, or loop.
        if (child <= nodeIndex)
            return v.Fail("A blend tree child", child, nodeIndex);
        if (!v.Check("A blend tree child", child, nodeCount))
            return false;
        // The mark is the parent's index plus one, so that node 0's mark differs from "none yet".
        // If node 2 lists child 5 twice, the second pass finds 3 there and fails. Another parent
        // has another mark, so two nodes may share a child and the marks need no clearing between
        // nodes.
        if (listedBy[child] == nodeIndex + 1)
            return v.Repeated("A blend tree child", child);
        listedBy[child] = nodeIndex + 1;
    }
    // Without children there is no blend data to match. Leaving here also keeps children - 1 below
    // from wrapping round to 4294967295.
    if (node.IsLeaf() || children == 0)
        return true;
    switch (node.m_BlendType)
    {
    case kBlendTree1D:
        // Testing the last child's index asks for at least one threshold per child: three children
        // need index 2 to exist, and a longer array passes too. Present goes first because the
        // next operand dereferences the data.
        return v.Present("One-dimensional blend data", node.m_Blend1dData.Get()) &&
               v.Check("A blend tree child threshold", children - 1, node.m_Blend1dData->m_ChildThresholdArray.size());
    case kBlendTreeSimpleDirectional2D:
    case kBlendTreeFreeformDirectional2D:
    case kBlendTreeFreeformCartesian2D:
    {
        if (!v.Present("Two-dimensional blend data", node.m_Blend2dData.Get()))
            return false;
        const Blend2dDataConstant& data = *node.m_Blend2dData;
        // Pair arrays hold one entry per ordered pair, so three children need nine. The product is
        // taken in 64 bits: 70000 children give 4900000000, which 32 bits would wrap to 605032704.
        const uint64_t pairs = uint64_t(children) * children;
        return v.Check("A blend tree child position", children - 1, data.m_ChildPositionArray.size()) &&
               v.Check("A blend tree child magnitude", children - 1, data.m_ChildMagnitudeArray.size()) &&
               v.Check("A blend tree pair vector", pairs - 1, data.m_ChildPairVectorArray.size()) &&
               v.Check("A blend tree pair factor", pairs - 1, data.m_ChildPairAvgMagInvArray.size());
    }
    case kBlendTreeDirect:
        return v.Present("Direct blend data", node.m_BlendDirectData.Get()) &&
               v.Check("A direct blend parameter", children - 1, node.m_BlendDirectData->m_ChildBlendEventIDArray.size());
    // A type not named above has no blend data tested here and passes on its child list alone.
    default: return true;
    }
}

bool CheckState(Validation& v, const StateConstant& state, const StateMachineConstant& machine)
{
    if (!CheckTransitions(v, state.m_TransitionConstantArray, machine))
        return false;
    const uint32_t trees = state.m_BlendTreeConstantArray.m_Count;
    for (int32_t tree : state.m_BlendTreeConstantIndexArray)
    {
        // -1 marks a motion set without a tree. Other negative values are refused before the
        // unsigned comparison, and -2 is printed as 4294967294. When Check has already failed, the
        // Fail below leaves its message as it is.
        if (tree != -1 && (tree < 0 || !v.Check("A blend tree index", uint32_t(tree), trees)))
            return v.Fail("A blend tree index", uint32_t(tree), trees);
    }
    for (const OffsetPtr<BlendTreeConstant>& tree : state.m_BlendTreeConstantArray)
    {
        if (!v.Present("A blend tree", tree.Get()))
            return false;
        const uint32_t nodeCount = tree->m_NodeArray.m_Count;
        // Node indexes start again at 0 in each tree, so each tree gets its own marks, one per
        // node.
        dynamic_array<uint32_t> listedBy(kMemTempAlloc);
        listedBy.resize(nodeCount);
        for (uint32_t i = 0; i < nodeCount; ++i)
        {
            const BlendTreeNodeConstant* node = tree->m_NodeArray[i].Get();
            if (!v.Present("A blend tree node", node) || !CheckNode(v, *node, i, nodeCount, listedBy))
                return false;
        }
    }
    return true;
}

bool CheckMachine(Validation& v, const StateMachineConstant& machine)
{
    const uint32_t states = machine.m_StateConstantArray.m_Count;
    // A machine without states has no default to point at and passes here. A transition to a state
    // still fails in it, since no index is below 0.
    if (states > 0 && !v.Check("The default state", machine.m_DefaultState, states))
        return false;
    for (const OffsetPtr<StateConstant>& state : machine.m_StateConstantArray)
    {
        if (!v.Present("A state", state.Get()) || !CheckState(v, *state, machine))
            return false;
    }
    if (!CheckTransitions(v, machine.m_AnyStateTransitionConstantArray, machine))
        return false;
    for (const OffsetPtr<SelectorStateConstant>& selector : machine.m_SelectorStateConstantArray)
    {
        if (!v.Present("A selector state", selector.Get()))
            return false;
        // Selector transitions are a record type of their own, so CheckTransitions cannot take
        // them; its tests are repeated here in the same order.
        for (const OffsetPtr<SelectorTransitionConstant>& transition : selector->m_TransitionConstantArray)
        {
            if (!v.Present("A selector transition", transition.Get()) ||
                !CheckDestination(v, transition->m_Destination, machine) ||
                !CheckConditions(v, transition->m_ConditionConstantArray))
                return false;
        }
    }
    return true;
}

bool CheckValues(Validation& v, const ValueArrayConstant& values)
{
    // Each value's index against the number of values of its kind, counted
    // as the value arrays made from this description will hold them.
    uint32_t counts[16] = {};
    // Counting has to finish before the first index is tested, because a value may hold an index
    // higher than the number of its kind met so far.
    for (const ValueConstant& value : values.m_ValueArray)
    {
        // Triggers are counted as bools. With a bool, a trigger and a float there are two bools
        // and one float, so the trigger may hold index 0 or 1 and the float only 0.
        const uint32_t kind = value.m_Type == kTriggerValueType ? kBoolValueType : value.m_Type;
        // The type comes from the blob; the bound keeps an unknown one from writing past counts.
        if (kind < 16)
            ++counts[kind];
    }
    for (const ValueConstant& value : values.m_ValueArray)
    {
        const uint32_t kind = value.m_Type == kTriggerValueType ? kBoolValueType : value.m_Type;
        const bool stored = kind == kFloatValueType || kind == kIntValueType || kind == kBoolValueType ||
                            kind == kPositionValueType || kind == kQuaternionValueType || kind == kScaleValueType;
        if (stored && !v.Check("A parameter value index", value.m_Index, counts[kind]))
            return false;
    }
    return true;
}

bool Check(Validation& v, const ControllerConstant& constant)
{
    for (const OffsetPtr<StateMachineConstant>& machine : constant.m_StateMachineArray)
    {
        if (!v.Present("A state machine", machine.Get()) || !CheckMachine(v, *machine))
            return false;
        // Each motion set belongs to a layer: a machine cannot have more than
        // the controller has layers (the count sizes per-animator memory).
        if (machine->m_MotionSetCount > constant.m_LayerArray.m_Count)
            return v.Fail("A state machine's motion set count", machine->m_MotionSetCount,
                          constant.m_LayerArray.m_Count);
    }
    for (const OffsetPtr<LayerConstant>& layer : constant.m_LayerArray)
    {
        // The index must pass before the line below uses it. The record found there is not null,
        // as the loop above has already been through all the state machines.
        if (!v.Present("A layer", layer.Get()) ||
            !v.Check("A layer's state machine", layer->m_StateMachineIndex, constant.m_StateMachineArray.size()))
            return false;
        const StateMachineConstant& machine = *constant.m_StateMachineArray[layer->m_StateMachineIndex];
        // Motion set 0 is the owning layer's, there even in a machine that
        // counts none.
        if (layer->m_StateMachineMotionSetIndex != 0 &&
            !v.Check("A layer's motion set", layer->m_StateMachineMotionSetIndex, machine.m_MotionSetCount))
            return false;
    }
    // A controller without a value description is valid: it has no parameters.
    return constant.m_Values.IsNull() || CheckValues(v, *constant.m_Values);
}
} // namespace

bool ValidateControllerConstant(const ControllerConstant& constant)
{
    Validation validation;
    if (Check(validation, constant))
        return true;
    // Holds the 52 characters of the prefix, up to 159 from the fault and the terminator, 212 in
    // all.
    char message[224];
    std::snprintf(message, sizeof(message), "The animator controller is corrupt and stays empty: %s",
                  validation.m_Message);
    ErrorString(message);
    return false;
}

void RegisterControllerFieldRenames()
{
    // The stored name comes before the current one: m_LayerArray is the name that
    // ControllerConstant::Transfer uses.
    RegisterAllowedFieldRename(ControllerConstant::kTypeName, "m_HumanLayerArray", "m_LayerArray");
    RegisterAllowedFieldRename(StateConstant::kTypeName, "m_ID", "m_PathID");
}
} // namespace Nuvra::Motivo
