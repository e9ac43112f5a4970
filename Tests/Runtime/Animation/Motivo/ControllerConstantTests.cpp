// Controller blobs as stored: a whole controller through both readers, the
// old forms of its records, and the check that rejects stored indexes
// leading out of their arrays.

#include "Runtime/Animation/Motivo/ControllerConstant.h"
#include "Tests/Runtime/Animation/Motivo/MotivoTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/ControllerFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Nuvra::Motivo::Testing
{
namespace
{
using memory::ChainedAllocator;

template <class T> T* New(memory::Allocator& allocator)
{
    return NewBlobRecord<T>(allocator);
}

// Fills an array of offset pointers with newly made records, so callers can go through each
// element at once. Being a template, it serves the old record types below as well as the current
// ones.
template <class T> void Records(BlobArray<OffsetPtr<T>>& array, size_t count, memory::Allocator& allocator)
{
    Nuvra::Testing::FillRecords(array, count, allocator);
}

// T is deduced from the array and from the list, and both must agree. Literals need the element's
// exact type, such as 700u for an array of uint32_t.
template <class T> void Fill(BlobArray<T>& array, std::initializer_list<T> values, memory::Allocator& allocator)
{
    Nuvra::Testing::FillArray(array, values, allocator);
}

ControllerConstant* MakeController(memory::Allocator& allocator)
{
    return Nuvra::Testing::MakeSampleController(allocator);
}

// What the tests compare of a controller.
std::vector<uint64_t> Summary(const ControllerConstant& constant)
{
    // Follows pointers and subscripts without checks. It suits only controllers shaped like the
    // sample: two layers, a tree of at least three nodes, and a selector state with a conditional
    // transition.
    const StateMachineConstant& machine = *constant.m_StateMachineArray[0];
    const StateConstant& state = *machine.m_StateConstantArray[0];
    const BlendTreeConstant& tree = *state.m_BlendTreeConstantArray[0];
    const SelectorTransitionConstant& onward = *machine.m_SelectorStateConstantArray[0]->m_TransitionConstantArray[0];
    // The blend tree index is raised by one before the cast, so the stored -1 for "no tree"
    // becomes 0 instead of a huge unsigned number.
    return {constant.m_LayerArray.size(),
            constant.m_LayerArray[1]->m_StateMachineMotionSetIndex,
            machine.m_DefaultState,
            state.m_PathID,
            uint64_t(state.m_BlendTreeConstantIndexArray[1] + 1),
            tree.m_NodeArray[2]->m_ClipID,
            state.m_TransitionConstantArray[0]->m_DestinationState,
            onward.m_Destination,
            onward.m_ConditionConstantArray[0]->m_EventID,
            constant.m_DefaultValues->m_BoolValues[0]};
}

// Writes the sample once and reads the same bytes by both routes. The guided reader is given the
// type tree, while the stream reader gets none and depends on the bytes having the current layout.
TEST(ControllerConstantFormat, AControllerReadsBackThroughBothReaders)
{
    ChainedAllocator allocator;
    ControllerConstant* stored = MakeController(allocator);
    const dynamic_array<uint8_t> bytes = WriteBlob(*stored, allocator);
    const TypeTree tree = GenerateTree(*stored, ControllerConstant::kTypeName);
    // The fifth value, 0, stands for a blend tree index of -1. The seventh, 30000, is a transition
    // that leads to the first selector state, since destinations from 30000 up count selector
    // states.
    const std::vector<uint64_t> expected = {2, 1, 1, 0x1234, 0, 1, 30000, 1, 11, 1};
    // Checked before any reading, so a change in the sample fails here and isn't mistaken for a
    // reader's error.
    ASSERT_EQ(Summary(*stored), expected);
    for (bool guided : {false, true})
    {
        SCOPED_TRACE(guided ? "guided" : "stream");
        ControllerConstant read;
        const bool ok = guided ? ReadBlobGuided(tree, bytes, read, allocator)
                               : ReadBlob<BinaryStreamReader>(bytes, read, allocator);
        ASSERT_TRUE(ok);
        EXPECT_EQ(Summary(read), expected);
        // The unbroken sample must pass. The validation test below depends on this: each of its
        // cases then fails through its own change alone.
        EXPECT_TRUE(ValidateControllerConstant(read));
    }
}

// A state as versions 1 and 2 stored it: the path ID under its old name,
// clip IDs in the nodes and the leaf infos that turn them into indexes.
struct OldState
{
    // Carries the current type's name, so the generated tree looks like stored data of
    // StateConstant and the reader matches it to that record.
    static constexpr const char* kTypeName = "StateConstant";

    // The tree describes a default record, so the version is the type's.
    static inline int s_Version = 2;
    BlobArray<OffsetPtr<BlendTreeConstant>> m_BlendTreeConstantArray;
    // Arrives in the current record as m_PathID.
    uint32_t m_ID = 0;
    float m_CycleOffset = 0.0f;
    BlobArray<LeafInfoConstant> m_LeafInfoArray;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // Puts the version into the stored data. The reader needs it to tell a version 1 cycle
        // offset from a version 2 one.
        transfer.SetVersion(s_Version);
        transfer.Transfer(m_BlendTreeConstantArray, "m_BlendTreeConstantArray");
        transfer.Transfer(m_ID, "m_ID");
        transfer.Transfer(m_CycleOffset, "m_CycleOffset");
        transfer.Transfer(m_LeafInfoArray, "m_LeafInfoArray");
    }
};

// No selector states yet.
struct OldMachine
{
    static constexpr const char* kTypeName = "StateMachineConstant";

    BlobArray<OffsetPtr<OldState>> m_StateConstantArray;
    uint32_t m_DefaultState = 0;

    // Writes no selector array at all, so the current record must end up with an empty one.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_StateConstantArray, "m_StateConstantArray");
        transfer.Transfer(m_DefaultState, "m_DefaultState");
    }
};

// Layers under their old name.
struct OldController
{
    static constexpr const char* kTypeName = "ControllerConstant";

    // Arrives in the current record as m_LayerArray. The element type is the current
    // LayerConstant, because only the field's name differs here.
    BlobArray<OffsetPtr<LayerConstant>> m_HumanLayerArray;
    BlobArray<OffsetPtr<OldMachine>> m_StateMachineArray;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_HumanLayerArray, "m_HumanLayerArray");
        transfer.Transfer(m_StateMachineArray, "m_StateMachineArray");
    }
};

TEST(ControllerConstantFormat, OldRecordsReadIntoTheCurrentForm)
{
    // The renames must be registered before the guided read, since that is how m_ID and
    // m_HumanLayerArray find the fields m_PathID and m_LayerArray.
    RegisterControllerFieldRenames();
    for (int version : {1, 2})
    {
        SCOPED_TRACE(version);
        ChainedAllocator allocator;
        OldController stored;
        Records(stored.m_HumanLayerArray, 1, allocator);
        stored.m_HumanLayerArray[0]->m_DefaultWeight = 0.5f;
        Records(stored.m_StateMachineArray, 1, allocator);
        Records(stored.m_StateMachineArray[0]->m_StateConstantArray, 1, allocator);
        OldState& state = *stored.m_StateMachineArray[0]->m_StateConstantArray[0];
        // Must be set before the blob is written and the tree generated, because both take the
        // version from this static.
        OldState::s_Version = version;
        state.m_ID = 0xBEEF;
        state.m_CycleOffset = 0.5f;
        Records(state.m_BlendTreeConstantArray, 1, allocator);
        BlendTreeConstant& tree = *state.m_BlendTreeConstantArray[0];
        Records(tree.m_NodeArray, 3, allocator);
        // Clip IDs: 700 in both entries (the later wins), 500 in the second
        // at position 3, 999 in neither.
        tree.m_NodeArray[0]->m_ClipID = 700;
        tree.m_NodeArray[1]->m_ClipID = 500;
        tree.m_NodeArray[2]->m_ClipID = 999;
        // A clip's index is its entry's offset plus its position in that entry. Clip 700 is at 0 +
        // 0 = 0 in the first entry and 10 + 1 = 11 in the second, and the later one counts. Clip
        // 500 gives 10 + 3 = 13. Clip 999 is in neither and keeps its ID.
        Fill(state.m_LeafInfoArray, {LeafInfoConstant(), LeafInfoConstant()}, allocator);
        Fill(state.m_LeafInfoArray[0].m_IDArray, {700u, 1u}, allocator);
        state.m_LeafInfoArray[0].m_IndexOffset = 0;
        Fill(state.m_LeafInfoArray[1].m_IDArray, {2u, 700u, 3u, 500u}, allocator);
        state.m_LeafInfoArray[1].m_IndexOffset = 10;
        const dynamic_array<uint8_t> bytes = WriteBlob(stored, allocator);
        const TypeTree storedTree = GenerateTree(stored, ControllerConstant::kTypeName);

        ControllerConstant read;
        ASSERT_TRUE(ReadBlobGuided(storedTree, bytes, read, allocator));
        ASSERT_EQ(read.m_LayerArray.size(), 1u);
        EXPECT_EQ(read.m_LayerArray[0]->m_DefaultWeight, 0.5f);
        const StateMachineConstant& machine = *read.m_StateMachineArray[0];
        EXPECT_TRUE(machine.m_SelectorStateConstantArray.empty());
        const StateConstant& readState = *machine.m_StateConstantArray[0];
        EXPECT_EQ(readState.m_PathID, 0xBEEFu);
        // The same 0.5 is stored both times, but a version 1 cycle offset is dropped on reading
        // and only version 2 keeps it.
        EXPECT_EQ(readState.m_CycleOffset, version == 1 ? 0.0f : 0.5f);
        const BlendTreeConstant& readTree = *readState.m_BlendTreeConstantArray[0];
        EXPECT_EQ(readTree.m_NodeArray[0]->m_ClipID, 11u);
        EXPECT_EQ(readTree.m_NodeArray[1]->m_ClipID, 13u);
        EXPECT_EQ(readTree.m_NodeArray[2]->m_ClipID, 999u);
    }
    // The static outlives the test, so it goes back to its initial value for whatever runs next.
    OldState::s_Version = 2;
}

// Each case breaks one rule in an otherwise valid controller. Validation must refuse it with a
// single log entry, so it has to stop at the first error or report only once.
TEST(ControllerConstantValidation, AnIndexOutOfItsArrayIsReportedOnce)
{
    struct Case
    {
        const char* m_Name;
        std::function<void(ControllerConstant&, memory::Allocator&)> m_Break;
    };
    // The reference return types are needed: a lambda with a deduced type would return a copy, and
    // the cases would change that instead of the controller.
    const auto machine = [](ControllerConstant& c) -> StateMachineConstant& { return *c.m_StateMachineArray[0]; };
    const auto state = [&](ControllerConstant& c) -> StateConstant& { return *machine(c).m_StateConstantArray[0]; };
    // Node 0 is the root. A child's index must be greater than its parent's, so naming 0 as the
    // root's child makes the node its own child and would let a walk of the tree go round forever.
    const auto root = [&](ControllerConstant& c) -> BlendTreeNodeConstant& {
        return *state(c).m_BlendTreeConstantArray[0]->m_NodeArray[0];
    };
    // Many cases use the first index past the end. With two states, 2 is the lowest bad default
    // state. With one selector state, 30001 is the lowest bad selector destination. For blend
    // trees -1 is allowed and means none, so the negative case has to use -2.
    const std::vector<Case> cases = {
        {"layer's state machine", [](ControllerConstant& c, auto&) { c.m_LayerArray[0]->m_StateMachineIndex = 1; }},
        {"layer's motion set", [](ControllerConstant& c, auto&) { c.m_LayerArray[1]->m_StateMachineMotionSetIndex = 2; }},
        {"default state", [&](ControllerConstant& c, auto&) { machine(c).m_DefaultState = 2; }},
        {"motion sets beyond the layers", [&](ControllerConstant& c, auto&) { machine(c).m_MotionSetCount = 3; }},
        {"transition destination",
         [&](ControllerConstant& c, auto&) { state(c).m_TransitionConstantArray[0]->m_DestinationState = 2; }},
        {"selector destination",
         [&](ControllerConstant& c, auto&) { state(c).m_TransitionConstantArray[0]->m_DestinationState = 30001; }},
        {"selector transition destination",
         [&](ControllerConstant& c, auto&) {
             machine(c).m_SelectorStateConstantArray[0]->m_TransitionConstantArray[0]->m_Destination = 5;
         }},
        {"blend tree index", [&](ControllerConstant& c, auto&) { state(c).m_BlendTreeConstantIndexArray[1] = 1; }},
        {"negative blend tree index",
         [&](ControllerConstant& c, auto&) { state(c).m_BlendTreeConstantIndexArray[1] = -2; }},
        {"child index", [&](ControllerConstant& c, auto&) { root(c).m_ChildIndices[1] = 3; }},
        {"child before its parent", [&](ControllerConstant& c, auto&) { root(c).m_ChildIndices[0] = 0; }},
        // Regression: each listed child takes a weight in scratch sized by
        // the node count, so repeats wrote past it.
        {"repeated child", [&](ControllerConstant& c, auto&) { root(c).m_ChildIndices[0] = 2; }},
        {"more children than nodes",
         [&](ControllerConstant& c, memory::Allocator& a) {
             // Sixteen entries that each name an existing node, 1 or 2. A check of single indexes
             // would accept them all, so the length or the repeats must be tested as well.
             Nuvra::Testing::FillArray(root(c).m_ChildIndices, {1u, 2u, 1u, 2u, 1u, 2u, 1u, 2u, 1u, 2u, 1u, 2u, 1u, 2u, 1u, 2u}, a);
             // A threshold for each, so only the list itself is wrong.
             Nuvra::Testing::FillArray(root(c).m_Blend1dData->m_ChildThresholdArray,
                       {0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f, 11.0f, 12.0f, 13.0f, 14.0f, 15.0f},
                       a);
         }},
        {"missing thresholds",
         [&](ControllerConstant& c, auto&) { root(c).m_Blend1dData->m_ChildThresholdArray.m_Count = 1; }},
        {"2D node without pair data",
         [&](ControllerConstant& c, memory::Allocator& a) {
             // The type and its data record agree, but the record is newly made and its arrays are
             // empty, so the node lacks what its blend type needs.
             root(c).m_BlendType = kBlendTreeFreeformCartesian2D;
             root(c).m_Blend2dData.Set(New<Blend2dDataConstant>(a));
         }},
        {"value index", [](ControllerConstant& c, auto&) { c.m_Values->m_ValueArray[0].m_Index = 1; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        ChainedAllocator allocator;
        ControllerConstant* constant = MakeController(allocator);
        c.m_Break(*constant, allocator);
        // Starts capturing after the controller has been built and broken, so the entries counted
        // below come from the validation.
        LogCapture log;
        EXPECT_FALSE(ValidateControllerConstant(*constant));
        // An assertion that ends the test, because the next line reads entry 0.
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_NE(log.Entries()[0].m_Message.find("corrupt"), std::string::npos);
    }
}
} // namespace
} // namespace Nuvra::Motivo::Testing
