/*
 * Assembles controller data in memory: blend trees, state machines, and the layers and parameters
 * that tie them together. Each call allocates its record at once from the builder's allocator,
 * while plain vectors keep the pointers in call order. Build then allocates the linked arrays,
 * whose sizes are known only at that point. Work runs from the inside out: trees are built first
 * and handed to states, finished machines go to the controller, and the controller is built last.
 * Records returned by reference can still have fields set, but items added after Build do not
 * reach the arrays already laid.
 */
#include "Runtime/Animation/Motivo/ControllerBuilders.h"

#include "Runtime/Animation/Motivo/ValueArrayOperations.h"

#include <cmath>

namespace Nuvra::Motivo
{

namespace
{
// Sizes the blob array to the vector and copies element by element; the vector may be a temporary,
// since nothing refers to it afterward.
template <class T> void Lay(BlobArray<T>& array, const std::vector<T>& values, memory::Allocator& allocator)
{
    AllocateBlobArray(array.m_Count, array.m_Data, values.size(), &allocator);
    for (size_t i = 0; i < values.size(); ++i)
        array[i] = values[i];
}

// Links to the records without copying them, so they must live as long as the array that points to
// them.
template <class T>
void LayLinks(BlobArray<OffsetPtr<T>>& array, const std::vector<T*>& records, memory::Allocator& allocator)
{
    AllocateBlobArray(array.m_Count, array.m_Data, records.size(), &allocator);
    for (size_t i = 0; i < records.size(); ++i)
        array[i].Set(records[i]);
}

float SignedAngle(const Vector2f& from, const Vector2f& to)
{
    // A zero vector has no direction, so the angle is defined as 0.
    if ((from.x == 0.0f && from.y == 0.0f) || (to.x == 0.0f && to.y == 0.0f))
        return 0.0f;
    // The cross product over the dot product gives the angle in radians with its sign, and the
    // vectors need no normalizing. From (1, 0) to (0, 1) the cross is 1 and the dot 0, giving a
    // quarter turn, positive.
    return std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y);
}
} // namespace

// A node's place in m_Nodes becomes its place in the tree's node array, so the order of calls
// fixes the indexes, starting at 0. The vector holds pointers, so references returned earlier stay
// valid as it grows.
BlendTreeNodeConstant& BlendTreeBuilder::Next()
{
    m_Nodes.push_back(NewBlobRecord<BlendTreeNodeConstant>(m_Allocator));
    return *m_Nodes.back();
}

BlendTreeNodeConstant& BlendTreeBuilder::Leaf(uint32_t clip, float timeFactor)
{
    BlendTreeNodeConstant& node = Next();
    node.m_ClipID = clip;
    // For a leaf the time factor is stored in the duration field.
    node.m_Duration = timeFactor;
    return node;
}

// children[i] goes with thresholds[i]. Both lists are stored as given, without sorting or a check
// of their lengths, so the caller supplies them in matching order.
BlendTreeNodeConstant& BlendTreeBuilder::Node1D(uint32_t parameter, const std::vector<uint32_t>& children,
                                                const std::vector<float>& thresholds)
{
    BlendTreeNodeConstant& node = Next();
    node.m_BlendType = kBlendTree1D;
    node.m_BlendEventID = parameter;
    Lay(node.m_ChildIndices, children, m_Allocator);
    node.m_Blend1dData.Set(NewBlobRecord<Blend1dDataConstant>(m_Allocator));
    Lay(node.m_Blend1dData->m_ChildThresholdArray, thresholds, m_Allocator);
    return node;
}

// Computes the tables for every ordered pair of children in advance, so that a blend can look them
// up. The type decides what a pair holds: an offset for freeform Cartesian, an angle and a
// relative magnitude for every other type. The number of positions sizes all tables, so it must
// match the number of children.
BlendTreeNodeConstant& BlendTreeBuilder::Node2D(uint32_t type, uint32_t x, uint32_t y,
                                                std::initializer_list<uint32_t> children,
                                                std::initializer_list<Vector2f> positions)
{
    BlendTreeNodeConstant& node = Next();
    node.m_BlendType = type;
    node.m_BlendEventID = x;
    node.m_BlendEventYID = y;
    Lay(node.m_ChildIndices, std::vector<uint32_t>(children), m_Allocator);
    Blend2dDataConstant* data = NewBlobRecord<Blend2dDataConstant>(m_Allocator);
    node.m_Blend2dData.Set(data);
    const std::vector<Vector2f> p(positions);
    const size_t n = p.size();
    std::vector<float> magnitudes(n);
    for (size_t i = 0; i < n; ++i)
        magnitudes[i] = std::sqrt(p[i].x * p[i].x + p[i].y * p[i].y);
    std::vector<Vector2f> pairs(n * n);
    std::vector<float> factors(n * n);
    for (size_t j = 0; j < n; ++j)
    {
        for (size_t i = 0; i < n; ++i)
        {
            // Row j is the child pointed to and column i the one measured from: with 3 children, i
            // = 2 and j = 1 land at 5. Whatever reads the tables has to use the same layout,
            // because swapping i and j flips the sign of the pair vector.
            const size_t k = j * n + i;
            if (type == kBlendTreeFreeformCartesian2D)
            {
                // Stores the offset from i to j and the inverse of its squared length, the factor
                // needed to project a point onto the offset as a fraction of its length. From (0,
                // 0) to (0, 2) that is (0, 2) and 0.25. Coinciding positions, and each child
                // paired with itself, get 0 instead of a division by zero.
                pairs[k] = Vector2f(p[j].x - p[i].x, p[j].y - p[i].y);
                const float squared = pairs[k].x * pairs[k].x + pairs[k].y * pairs[k].y;
                factors[k] = squared != 0.0f ? 1.0f / squared : 0.0f;
            }
            else
            {
                // The inverse of the average magnitude, 2 / (a + b), makes the magnitude
                // difference relative. For magnitudes 1 at i and 3 at j the inverse is 0.5 and the
                // difference (3 - 1) * 0.5 = 1. Two children at the origin get 0.
                const float sum = magnitudes[i] + magnitudes[j];
                const float inverse = sum != 0.0f ? 2.0f / sum : 0.0f;
                pairs[k] = Vector2f(SignedAngle(p[i], p[j]), (magnitudes[j] - magnitudes[i]) * inverse);
                factors[k] = inverse;
            }
        }
    }
    Lay(data->m_ChildPositionArray, p, m_Allocator);
    Lay(data->m_ChildMagnitudeArray, magnitudes, m_Allocator);
    Lay(data->m_ChildPairVectorArray, pairs, m_Allocator);
    Lay(data->m_ChildPairAvgMagInvArray, factors, m_Allocator);
    // Every child lists all the others as neighbors: with 3 children, child 1 gets 0 and 2. No
    // pair is ruled out in advance, so a blend that follows the lists compares each child with all
    // the rest.
    AllocateBlobArray(data->m_ChildNeighborListArray.m_Count, data->m_ChildNeighborListArray.m_Data, n, &m_Allocator);
    for (size_t i = 0; i < n; ++i)
    {
        std::vector<uint32_t> others;
        for (size_t j = 0; j < n; ++j)
        {
            if (j != i)
                others.push_back(uint32_t(j));
        }
        Lay(data->m_ChildNeighborListArray[i].m_NeighborArray, others, m_Allocator);
    }
    return node;
}

// parameters[i] is the weight parameter of children[i], so both lists must have the same length
// and order.
BlendTreeNodeConstant& BlendTreeBuilder::Direct(std::initializer_list<uint32_t> children,
                                                std::initializer_list<uint32_t> parameters, bool normalized)
{
    BlendTreeNodeConstant& node = Next();
    node.m_BlendType = kBlendTreeDirect;
    Lay(node.m_ChildIndices, std::vector<uint32_t>(children), m_Allocator);
    node.m_BlendDirectData.Set(NewBlobRecord<BlendDirectDataConstant>(m_Allocator));
    Lay(node.m_BlendDirectData->m_ChildBlendEventIDArray, std::vector<uint32_t>(parameters), m_Allocator);
    node.m_BlendDirectData->m_NormalizedBlendValues = normalized;
    return node;
}

BlendTreeConstant* BlendTreeBuilder::Build()
{
    BlendTreeConstant* tree = NewBlobRecord<BlendTreeConstant>(m_Allocator);
    LayLinks(tree->m_NodeArray, m_Nodes, m_Allocator);
    return tree;
}

// The index of a state is its place among the State calls, and Transition expects that index as
// its source. trees is indexed by motion set; a null entry or a short list means the state has no
// tree for that set.
StateConstant& StateMachineBuilder::State(uint32_t nameID, const std::vector<BlendTreeConstant*>& trees)
{
    StateConstant* state = NewBlobRecord<StateConstant>(m_Allocator);
    state->m_NameID = nameID;
    // The path IDs are derived from the name ID: 100 gives 101 and 102. Name IDs less than three
    // apart would make the IDs of two states overlap.
    state->m_PathID = nameID + 1;
    state->m_FullPathID = nameID + 2;
    state->m_Loop = true;
    m_States.push_back(StateEntry{state, trees, {}});
    return *state;
}

TransitionConstant& StateMachineBuilder::Transition(uint32_t from, uint32_t destination)
{
    TransitionConstant* transition = NewBlobRecord<TransitionConstant>(m_Allocator);
    transition->m_DestinationState = destination;
    // Transitions from any state belong to the machine and are kept apart. For every other source
    // the state must already have been added, since its entry is indexed here.
    if (from == kAnyState)
        m_AnyState.push_back(transition);
    else
        m_States[from].m_Transitions.push_back(transition);
    return *transition;
}

void StateMachineBuilder::Condition(TransitionConstant& transition, uint32_t mode, uint32_t parameter, float threshold)
{
    ConditionConstant* condition = NewBlobRecord<ConditionConstant>(m_Allocator);
    condition->m_ConditionMode = mode;
    condition->m_EventID = parameter;
    condition->m_EventThreshold = threshold;
    // Conditions wait in one flat list with the address of their transition, because a
    // transition's array can be sized only once all its conditions are known.
    m_Conditions.push_back(ConditionEntry{&transition, condition});
}

uint32_t StateMachineBuilder::Selector(bool entry, uint32_t fullPathID)
{
    SelectorStateConstant* selector = NewBlobRecord<SelectorStateConstant>(m_Allocator);
    selector->m_IsEntry = entry;
    selector->m_FullPathID = fullPathID;
    m_Selectors.push_back(SelectorEntry{selector, {}});
    // The base keeps selector numbers apart from plain state indexes. SelectorTransition subtracts
    // it again, so callers must pass this result on and not a bare position.
    return kSelectorStateBase + uint32_t(m_Selectors.size() - 1);
}

void StateMachineBuilder::SelectorTransition(uint32_t selector, uint32_t destination,
                                             std::initializer_list<std::pair<uint32_t, uint32_t>> conditions)
{
    SelectorTransitionConstant* transition = NewBlobRecord<SelectorTransitionConstant>(m_Allocator);
    transition->m_Destination = destination;
    m_Selectors[selector - kSelectorStateBase].m_Transitions.push_back(transition);
    for (const auto& [mode, parameter] : conditions)
    {
        ConditionConstant* condition = NewBlobRecord<ConditionConstant>(m_Allocator);
        condition->m_ConditionMode = mode;
        condition->m_EventID = parameter;
        // Shares the list used by Condition: the owner is kept as an untyped address, which fits
        // both kinds of transition. No threshold is given here.
        m_Conditions.push_back(ConditionEntry{transition, condition});
    }
}

StateMachineConstant* StateMachineBuilder::Build(uint32_t defaultState)
{
    // Matches owners by address and keeps the order in which conditions were added. A transition
    // without conditions gets an empty list.
    auto conditionsOf = [&](const void* owner) {
        std::vector<ConditionConstant*> found;
        for (const ConditionEntry& entry : m_Conditions)
        {
            if (entry.m_Owner == owner)
                found.push_back(entry.m_Condition);
        }
        return found;
    };
    auto layTransitions = [&](BlobArray<OffsetPtr<TransitionConstant>>& array,
                              const std::vector<TransitionConstant*>& transitions) {
        for (TransitionConstant* transition : transitions)
            LayLinks(transition->m_ConditionConstantArray, conditionsOf(transition), m_Allocator);
        LayLinks(array, transitions, m_Allocator);
    };

    StateMachineConstant* machine = NewBlobRecord<StateMachineConstant>(m_Allocator);
    machine->m_DefaultState = defaultState;
    machine->m_MotionSetCount = m_MotionSetCount;
    std::vector<StateConstant*> states;
    for (StateEntry& entry : m_States)
    {
        StateConstant& state = *entry.m_State;
        std::vector<int32_t> indexes;
        std::vector<BlendTreeConstant*> trees;
        for (uint32_t set = 0; set < m_MotionSetCount; ++set)
        {
            // Sets without a tree are marked -1 and the trees are packed: with three motion sets
            // and trees A, null, B the indexes are 0, -1, 1 and the tree array holds A and B.
            // Trees beyond the motion set count are dropped.
            BlendTreeConstant* tree = set < entry.m_Trees.size() ? entry.m_Trees[set] : nullptr;
            indexes.push_back(tree != nullptr ? int32_t(trees.size()) : -1);
            if (tree != nullptr)
                trees.push_back(tree);
        }
        Lay(state.m_BlendTreeConstantIndexArray, indexes, m_Allocator);
        LayLinks(state.m_BlendTreeConstantArray, trees, m_Allocator);
        layTransitions(state.m_TransitionConstantArray, entry.m_Transitions);
        states.push_back(&state);
    }
    LayLinks(machine->m_StateConstantArray, states, m_Allocator);
    layTransitions(machine->m_AnyStateTransitionConstantArray, m_AnyState);
    std::vector<SelectorStateConstant*> selectors;
    // Kept in creation order, so subtracting kSelectorStateBase from a selector's number gives its
    // place in the array.
    for (SelectorEntry& entry : m_Selectors)
    {
        for (SelectorTransitionConstant* transition : entry.m_Transitions)
            LayLinks(transition->m_ConditionConstantArray, conditionsOf(transition), m_Allocator);
        LayLinks(entry.m_Selector->m_TransitionConstantArray, entry.m_Transitions, m_Allocator);
        selectors.push_back(entry.m_Selector);
    }
    LayLinks(machine->m_SelectorStateConstantArray, selectors, m_Allocator);
    return machine;
}

void ControllerBuilder::Float(uint32_t id, float value)
{
    m_Parameters.push_back(Parameter{id, kFloatValueType, value, 0, false});
}

void ControllerBuilder::Int(uint32_t id, int32_t value)
{
    m_Parameters.push_back(Parameter{id, kIntValueType, 0.0f, value, false});
}

void ControllerBuilder::Bool(uint32_t id, bool value)
{
    m_Parameters.push_back(Parameter{id, kBoolValueType, 0.0f, 0, value});
}

// A trigger has no initial value to choose: it starts out false.
void ControllerBuilder::Trigger(uint32_t id)
{
    m_Parameters.push_back(Parameter{id, kTriggerValueType, 0.0f, 0, false});
}

// The index returned is the one to pass to Layer.
uint32_t ControllerBuilder::Machine(StateMachineConstant* machine)
{
    m_Machines.push_back(machine);
    return uint32_t(m_Machines.size() - 1);
}

LayerConstant& ControllerBuilder::Layer(uint32_t machine, uint32_t motionSet, float weight)
{
    LayerConstant* layer = NewBlobRecord<LayerConstant>(m_Allocator);
    layer->m_StateMachineIndex = machine;
    layer->m_StateMachineMotionSetIndex = motionSet;
    layer->m_DefaultWeight = weight;
    m_Layers.push_back(layer);
    return *layer;
}

ControllerConstant* ControllerBuilder::Build()
{
    ControllerConstant* constant = NewBlobRecord<ControllerConstant>(m_Allocator);
    LayLinks(constant->m_LayerArray, m_Layers, m_Allocator);
    LayLinks(constant->m_StateMachineArray, m_Machines, m_Allocator);
    ValueArrayConstant* values = NewBlobRecord<ValueArrayConstant>(m_Allocator);
    std::vector<ValueConstant> entries;
    uint32_t floats = 0, ints = 0, bools = 0;
    for (const Parameter& parameter : m_Parameters)
    {
        // Each storage type counts its own slots, and triggers share the bool counter. Parameters
        // declared as float, bool, int, trigger, float get slots 0, 0, 0, 1, 1.
        uint32_t& slot = parameter.m_Type == kFloatValueType ? floats : parameter.m_Type == kIntValueType ? ints : bools;
        entries.push_back(ValueConstant{parameter.m_ID, 0, parameter.m_Type, slot++});
    }
    Lay(values->m_ValueArray, entries, m_Allocator);
    constant->m_Values.Set(values);
    // Has to follow the laying of the entries, since the default array is created from them.
    ValueArray* defaults = CreateValueArray(*values, m_Allocator);
    for (size_t i = 0; i < m_Parameters.size(); ++i)
    {
        const Parameter& parameter = m_Parameters[i];
        // Entries were pushed in parameter order, so the same i names the same parameter in both
        // lists.
        const uint32_t slot = entries[i].m_Index;
        if (parameter.m_Type == kFloatValueType)
            defaults->m_FloatValues[slot] = parameter.m_Float;
        else if (parameter.m_Type == kIntValueType)
            defaults->m_IntValues[slot] = parameter.m_Int;
        else
            defaults->m_BoolValues[slot] = parameter.m_Bool;
    }
    constant->m_DefaultValues.Set(defaults);
    return constant;
}
} // namespace Nuvra::Motivo
