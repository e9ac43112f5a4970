// The per-animator records made from a controller: their starting state,
// the arrays an empty controller leaves out, their complete release, and
// the lookups on a controller's states and parameters.

#include "Runtime/Animation/Motivo/ChainedAllocator.h"
#include "Runtime/Animation/Motivo/ControllerMemory.h"
#include "Runtime/Animation/Motivo/ControllerWorkspace.h"
#include "Runtime/Animation/Motivo/ValueArrayOperations.h"
#include "Runtime/Core/Memory/MemLabel.h"
#include "Tests/Runtime/Animation/Motivo/MotivoTestSupport.h"
#include "Tests/Support/ControllerFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace Nuvra::Motivo::Testing
{
namespace
{
using memory::ChainedAllocator;
using memory::MotivoAllocator;

using Nuvra::Testing::FillArray;
using Nuvra::Testing::FillRecords;
using Nuvra::Testing::MakeSampleController;

// Creates all three records from a controller without layers or state machines. Each optional
// array must be null and its count zero, so code that loops by the count never touches the
// pointer.
TEST(ControllerMemory, AnEmptyControllerLeavesEveryOptionalArrayOut)
{
    ChainedAllocator blob;
    ControllerConstant constant;
    // Parameters, but neither bools nor triggers.
    constant.m_Values.Set(CreateValueArrayConstant(kFloatValueType, 2, blob));

    // Kept apart from the blob's allocator, so the live count covers only the records under test
    // and must return to 0 once they are destroyed.
    CountingAllocator allocator;
    ControllerInput* input = CreateControllerInput(constant, allocator);
    ControllerMemory* memory = CreateControllerMemory(constant, allocator);
    ControllerWorkspace* workspace = CreateControllerWorkspace(constant, allocator);
    EXPECT_EQ(workspace->m_StateMachineCount, 0u);
    EXPECT_EQ(workspace->m_StateMachineOutputs, nullptr);
    EXPECT_EQ(workspace->m_StateMachineWorkspaces, nullptr);
    EXPECT_EQ(workspace->m_MotionSetTimingWeights, nullptr);
    // The controller has parameters, but none of them is a trigger, so there is nothing to keep a
    // consumed flag for.
    EXPECT_EQ(workspace->m_ConsumedTriggers, nullptr);
    EXPECT_EQ(workspace->m_AnyIKOnFeet, 0);
    DestroyControllerWorkspace(workspace, allocator);
    // Destroying null is allowed and must leave the live count alone. The same holds for the input
    // and memory records below.
    DestroyControllerWorkspace(nullptr, allocator);
    EXPECT_EQ(input->m_TimeScale, 1.0f);
    EXPECT_TRUE(input->m_GotoStateRequests.IsNull());
    EXPECT_EQ(memory->m_StateMachineCount, 0u);
    EXPECT_TRUE(memory->m_StateMachineMemory.IsNull());
    EXPECT_EQ(memory->m_LayerCount, 0u);
    EXPECT_TRUE(memory->m_LayerWeights.IsNull());
    EXPECT_EQ(memory->m_FirstEval, kControllerNotAdvanced);
    ASSERT_FALSE(memory->m_Values.IsNull());
    // Both parameters are floats, so there is storage for two floats and none for bools.
    EXPECT_EQ(memory->m_Values->m_FloatCount, 2u);
    EXPECT_TRUE(memory->m_Values->m_BoolValues.IsNull());
    DestroyControllerInput(input, allocator);
    DestroyControllerMemory(memory, allocator);
    DestroyControllerInput(nullptr, allocator);
    DestroyControllerMemory(nullptr, allocator);
    EXPECT_EQ(allocator.m_Live, 0);

    // Not even a value description.
    ControllerConstant bare;
    // The value array exists even without a description, only with zero counts, so users of the
    // memory can follow m_Values without a null check.
    ControllerMemory* bareMemory = CreateControllerMemory(bare, allocator);
    EXPECT_EQ(bareMemory->m_Values->m_FloatCount, 0u);
    DestroyControllerMemory(bareMemory, allocator);
    EXPECT_EQ(allocator.m_Live, 0);
}

// Uses two layers and two state machines. The first machine keeps its record defaults, and the
// second gets a default state and motion sets, so both forms of the machine memory are compared.
TEST(ControllerMemory, StartsAtTheDefaultStatesWeightsAndValues)
{
    ChainedAllocator blob;
    ControllerConstant constant;
    FillRecords(constant.m_LayerArray, 2, blob);
    constant.m_LayerArray[1]->m_DefaultWeight = 0.25f;
    FillRecords(constant.m_StateMachineArray, 2, blob);
    StateMachineConstant& machine = *constant.m_StateMachineArray[1];
    machine.m_DefaultState = 2;
    machine.m_MotionSetCount = 2;
    FillRecords(machine.m_StateConstantArray, 3, blob);
    // ID 50 is the name of state 1 and the path of state 2, which lets the lookup below show that
    // the earlier state wins whichever kind of ID matches.
    machine.m_StateConstantArray[1]->m_NameID = 50;
    machine.m_StateConstantArray[2]->m_PathID = 50;
    machine.m_StateConstantArray[2]->m_FullPathID = 60;
    ValueArrayConstant* values = CreateValueArrayConstant(kFloatValueType, 2, blob);
    values->m_ValueArray[0].m_ID = 7;
    // Turns the second parameter into a trigger. Triggers are stored with the bools, so its index
    // 0 refers to m_BoolValues and not to the floats.
    values->m_ValueArray[1] = ValueConstant{8, 0, kTriggerValueType, 0};
    constant.m_Values.Set(values);
    // Sized from the descriptions, so it must come after the change of type above, or there would
    // be no bool to set.
    constant.m_DefaultValues.Set(CreateValueArray(*values, blob));
    constant.m_DefaultValues->m_FloatValues[0] = 3.5f;
    constant.m_DefaultValues->m_BoolValues[0] = true;

    CountingAllocator allocator;
    ControllerInput* input = CreateControllerInput(constant, allocator);
    ControllerMemory* memory = CreateControllerMemory(constant, allocator);
    EXPECT_EQ(input->m_GotoStateRequests[1].m_StateID, 0u);
    EXPECT_EQ(std::vector<float>(memory->m_LayerWeights.Get(), memory->m_LayerWeights.Get() + 2),
              (std::vector<float>{1.0f, 0.25f}));
    EXPECT_EQ(memory->m_Values->m_FloatValues[0], 3.5f);
    EXPECT_TRUE(memory->m_Values->m_BoolValues[0]);

    const StateMachineMemory& first = *memory->m_StateMachineMemory[0];
    // Without motion sets the weight array is left out and not allocated empty.
    EXPECT_EQ(first.m_MotionSetCount, 0u);
    EXPECT_TRUE(first.m_MotionSetAutoWeightArray.IsNull());
    const StateMachineMemory& second = *memory->m_StateMachineMemory[1];
    // The machine starts in its default state, 2. The next and exit states are plain zeros, which
    // is also a valid state index, so the -1 transition index and the cleared flags are what show
    // that no transition is running.
    EXPECT_EQ(second.m_CurrentStateIndex, 2u);
    EXPECT_EQ(second.m_NextStateIndex, 0u);
    EXPECT_EQ(second.m_ExitStateIndex, 0u);
    EXPECT_EQ(second.m_TransitionIndex, -1);
    EXPECT_EQ(second.m_TransitionSourceStateIndex, -1);
    EXPECT_EQ(second.m_TransitionType, 1u);
    EXPECT_EQ(second.m_MotionSetCount, 2u);
    EXPECT_EQ(second.m_MotionSetAutoWeightArray[1], 0.0f);
    EXPECT_FALSE(second.m_InTransition || second.m_ActiveGotoState || second.m_FixedTransition);

    DestroyControllerInput(input, allocator);
    DestroyControllerMemory(memory, allocator);
    EXPECT_EQ(allocator.m_Live, 0);

    // Lookups: states by any of their three IDs (the first match wins),
    // parameters by ID.
    EXPECT_EQ(FindStateIndex(machine, 50), 1);
    // 60 matches only the full path ID of state 2, the third kind of ID that the lookup accepts.
    EXPECT_EQ(FindStateIndex(machine, 60), 2);
    EXPECT_EQ(FindStateIndex(machine, 61), -1);
    // The result is the position in the parameter list, 1, and not the trigger's index among the
    // bools, which is 0.
    EXPECT_EQ(FindParameterIndex(values, 8), 1);
    EXPECT_EQ(FindParameterIndex(nullptr, 8), -1);
}

// The sample controller's one state machine (two motion sets) gets a second
// state whose tree of five nodes plays in motion set 1, so the buffers must
// be sized by the largest tree over every state and motion set.
TEST(ControllerWorkspace, SizesEachStateMachinesBuffersByItsLargestTreeAndReleasesThemAll)
{
    ChainedAllocator blob;
    ControllerConstant& constant = *MakeSampleController(blob);
    StateMachineConstant& machine = *constant.m_StateMachineArray[0];
    StateConstant& second = *machine.m_StateConstantArray[1];
    // One entry per motion set: set 0 plays nothing in this state, and set 1 plays tree 0.
    FillArray(second.m_BlendTreeConstantIndexArray, {-1, 0}, blob);
    FillRecords(second.m_BlendTreeConstantArray, 1, blob);
    FillRecords(second.m_BlendTreeConstantArray[0]->m_NodeArray, 5, blob);
    // The first state's tree has three nodes, so the answer has to come from the second state and
    // from a motion set other than the first.
    EXPECT_EQ(GetMaxBlendTreeNodeCount(machine), 5u);
    // Two more parameters: a trigger has a consumed flag, an int has none.
    ValueArrayConstant* values = CreateValueArrayConstant(kFloatValueType, 5, blob);
    for (uint32_t i = 0; i < 3; ++i)
        values->m_ValueArray[i] = constant.m_Values->m_ValueArray[i];
    // Index 1 among the bools and triggers, since the sample already uses index 0. The consumed
    // flags therefore need at least two entries.
    values->m_ValueArray[3] = ValueConstant{14, 0, kTriggerValueType, 1};
    values->m_ValueArray[4] = ValueConstant{15, 0, kIntValueType, 0};
    // Replaces the descriptions but not the controller's default values, which still fit the three
    // old parameters. Only the workspace is made from this controller.
    constant.m_Values.Set(values);

    CountingAllocator allocator;
    ControllerWorkspace* workspace = CreateControllerWorkspace(constant, allocator);
    ASSERT_EQ(workspace->m_StateMachineCount, 1u);
    EXPECT_EQ(workspace->m_AnyIKOnFeet, 0);
    ASSERT_NE(workspace->m_MotionSetTimingWeights, nullptr);
    EXPECT_EQ(workspace->m_MotionSetTimingWeights[1], 0.0f);
    ASSERT_NE(workspace->m_ConsumedTriggers, nullptr);
    // The flag is found by the trigger's index among the bools, 1, and not by its place in the
    // parameter list, 3.
    EXPECT_EQ(workspace->m_ConsumedTriggers[1], 0);

    const StateMachineOutput& output = *workspace->m_StateMachineOutputs[0];
    EXPECT_FALSE(output.m_IKOnFeet || output.m_Interrupted);
    EXPECT_EQ(uint32_t(output.m_ExitCode), 128u);
    EXPECT_EQ(uint32_t(output.m_EnterCode), 128u);

    const StateMachineWorkspace& buffers = *workspace->m_StateMachineWorkspaces[0];
    ASSERT_EQ(buffers.m_MotionSetCount, 2u);
    for (uint32_t set = 0; set < 2; ++set)
    {
        SCOPED_TRACE(set);
        EXPECT_EQ(buffers.m_BlendTreeInputs[set]->m_Values, nullptr);
        const BlendTreeWorkspace& scratch = *buffers.m_BlendTreeWorkspaces[set];
        // Set 0 gets five nodes as well, although the large tree plays only in set 1: the size is
        // taken once for the whole machine.
        EXPECT_EQ(scratch.m_NodeCount, 5u);
        // Reads the last element of each scratch array, so all three must reach five entries and
        // start at zero.
        EXPECT_EQ(scratch.m_NodeWeights[4] + scratch.m_ChildWeights[4] + float(scratch.m_ChildScratch[4]), 0.0f);
        const BlendTreeOutput& leaves = *buffers.m_BlendTreeOutputs[set];
        ASSERT_EQ(leaves.m_Capacity, 5u);
        EXPECT_EQ(leaves.m_Duration, 0.0f);
        // There is room for as many leaves as the tree has nodes, so index 4 is the last valid
        // one.
        const BlendTreeLeafOutput& last = leaves.m_Leaves[4];
        EXPECT_EQ(last.m_Weight, 0.0f);
        EXPECT_EQ(last.m_ClipIndex, 0u);
        // The time factor starts at 1, unlike the other fields, so a leaf plays at its normal
        // speed until something changes it.
        EXPECT_EQ(last.m_TimeFactor, 1.0f);
        EXPECT_FALSE(last.m_Mirror);
        EXPECT_EQ(last.m_CycleOffset, 0.0f);
    }

    // Every buffer of every motion set goes back with the workspace.
    EXPECT_GT(allocator.m_Live, 10);
    DestroyControllerWorkspace(workspace, allocator);
    EXPECT_EQ(allocator.m_Live, 0);
}

// The motion set selects an entry of the index array. Set 0 holds -1 and gives null, set 1 holds 0
// and gives the first tree, and set 2 is past the array and gives null without reading it.
TEST(ControllerMemory, BlendTreesAreFoundPerMotionSet)
{
    ChainedAllocator blob;
    StateConstant state;
    FillRecords(state.m_BlendTreeConstantArray, 1, blob);
    AllocateBlobArray(state.m_BlendTreeConstantIndexArray.m_Count, state.m_BlendTreeConstantIndexArray.m_Data, 2,
                      &blob);
    state.m_BlendTreeConstantIndexArray[0] = -1;
    state.m_BlendTreeConstantIndexArray[1] = 0;
    EXPECT_EQ(GetBlendTreeConstant(state, 0), nullptr);
    EXPECT_EQ(GetBlendTreeConstant(state, 1), state.m_BlendTreeConstantArray[0].Get());
    EXPECT_EQ(GetBlendTreeConstant(state, 2), nullptr);
}

// Values move through a table from parameter to binding, and only where both have the same type.
TEST(ControllerMemory, ParameterDefaultsGoToTheirBindingValuesOfTheSameType)
{
    MotivoAllocator allocator(kMemAnimation);
    ValueArrayConstant* parameters = CreateValueArrayConstant(kFloatValueType, 3, allocator);
    // Changes the third parameter from a float to the first integer. It must happen before the
    // defaults are created, since their storage is sized by type.
    parameters->m_ValueArray[2].m_Type = kIntValueType;
    parameters->m_ValueArray[2].m_Index = 0;
    ValueArray* defaults = CreateValueArray(*parameters, allocator);
    defaults->m_FloatValues[0] = 1.5f;
    defaults->m_FloatValues[1] = 2.5f;
    defaults->m_IntValues[0] = 9;
    ValueArrayConstant* bindings = CreateValueArrayConstant(kFloatValueType, 2, allocator);
    ValueArray* bound = CreateValueArray(*bindings, allocator);
    // Parameter 0 to nothing, 1 to binding 0, the integer 2 to the float 1.
    const int32_t table[] = {-1, 0, 1};
    // Parameter 0 has no binding, so its 1.5 goes nowhere. Parameter 1 writes 2.5 into binding 0.
    // Parameter 2 is the integer 9 but its binding is a float, so binding 1 stays 0 and nothing is
    // converted.
    CopyParameterDefaults(*parameters, *defaults, *bindings, *bound, table);
    EXPECT_EQ(bound->m_FloatValues[0], 2.5f);
    EXPECT_EQ(bound->m_FloatValues[1], 0.0f);
    // This allocator is used with explicit releases, each value array before its description.
    DestroyValueArray(bound, allocator);
    DestroyValueArrayConstant(bindings, allocator);
    DestroyValueArray(defaults, allocator);
    DestroyValueArrayConstant(parameters, allocator);
}
} // namespace
} // namespace Nuvra::Motivo::Testing
