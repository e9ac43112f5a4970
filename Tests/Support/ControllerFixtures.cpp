/*
 * Builds one small, fixed controller blob from the top down: layers, a state machine with its
 * states and blend tree, a selector state, and the values with their defaults. Each array is
 * filled with records before its elements are set, since the next steps dereference them. The
 * parts refer to each other by index or ID, so changing a count or an ID means changing its users
 * too.
 */
#include "Tests/Support/ControllerFixtures.h"

#include "Runtime/Animation/Motivo/ValueArrayOperations.h"

namespace Nuvra::Testing
{
using namespace Motivo;

ControllerConstant* MakeSampleController(memory::Allocator& allocator)
{
    ControllerConstant* constant = NewBlobRecord<ControllerConstant>(allocator);
    FillRecords(constant->m_LayerArray, 2, allocator);
    constant->m_LayerArray[1]->m_StateMachineMotionSetIndex = 1;
    constant->m_LayerArray[1]->m_DefaultWeight = 0.25f;
    FillRecords(constant->m_StateMachineArray, 1, allocator);
    StateMachineConstant& machine = *constant->m_StateMachineArray[0];
    machine.m_MotionSetCount = 2;
    machine.m_DefaultState = 1;
    FillRecords(machine.m_StateConstantArray, 2, allocator);
    StateConstant& state = *machine.m_StateConstantArray[0];
    state.m_PathID = 0x1234;
    // One entry per motion set: set 0 uses tree 0, and set 1, which the second layer selects, has
    // no tree in this state.
    FillArray(state.m_BlendTreeConstantIndexArray, {0, -1}, allocator);
    FillRecords(state.m_BlendTreeConstantArray, 1, allocator);
    BlendTreeConstant& tree = *state.m_BlendTreeConstantArray[0];
    FillRecords(tree.m_NodeArray, 3, allocator);
    FillArray(tree.m_NodeArray[0]->m_ChildIndices, {1u, 2u}, allocator);
    tree.m_NodeArray[0]->m_Blend1dData.Set(NewBlobRecord<Blend1dDataConstant>(allocator));
    // Thresholds run parallel to the child indices: node 1 sits at 0 and node 2 at 1.
    FillArray(tree.m_NodeArray[0]->m_Blend1dData->m_ChildThresholdArray, {0.0f, 1.0f}, allocator);
    tree.m_NodeArray[1]->m_ClipID = 0;
    tree.m_NodeArray[2]->m_ClipID = 1;
    FillRecords(state.m_TransitionConstantArray, 1, allocator);
    state.m_TransitionConstantArray[0]->m_DestinationState = kSelectorStateBase;
    FillRecords(machine.m_SelectorStateConstantArray, 1, allocator);
    SelectorStateConstant& selector = *machine.m_SelectorStateConstantArray[0];
    FillRecords(selector.m_TransitionConstantArray, 1, allocator);
    selector.m_TransitionConstantArray[0]->m_Destination = 1;
    FillRecords(selector.m_TransitionConstantArray[0]->m_ConditionConstantArray, 1, allocator);
    // Matches the ID of the bool value created below.
    selector.m_TransitionConstantArray[0]->m_ConditionConstantArray[0]->m_EventID = 11;
    ValueArrayConstant* values = CreateValueArrayConstant(kBoolValueType, 3, allocator);
    // All three values start as bools; the next two are then replaced whole, leaving one bool, one
    // float and one quaternion.
    values->m_ValueArray[0].m_ID = 11;
    values->m_ValueArray[1] = ValueConstant{12, 0, kFloatValueType, 0};
    values->m_ValueArray[2] = ValueConstant{13, 0, kQuaternionValueType, 0};
    constant->m_Values.Set(values);
    // Must follow the type changes above, because the default values are created from this
    // description.
    constant->m_DefaultValues.Set(CreateValueArray(*values, allocator));
    constant->m_DefaultValues->m_BoolValues[0] = true;
    return constant;
}
} // namespace Nuvra::Testing
