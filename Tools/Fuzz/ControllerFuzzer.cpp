// Fuzz target: read the input as a controller blob through the stream
// reader, the byte-swapped reader and the guided reader (over a seed
// controller's type tree, in both byte orders), then check it. A controller
// the check accepts gets its per-animator records (input, memory and
// workspace) and has every stored index followed into its array, so a gap
// in the check shows as an access out of bounds.

#include "Runtime/Animation/Motivo/ChainedAllocator.h"
#include "Runtime/Animation/Motivo/ControllerMemory.h"
#include "Runtime/Animation/Motivo/ControllerWorkspace.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Support/ControllerFixtures.h"
#include "Tools/Fuzz/FuzzRuntime.h"

#include <bit>
#include <cstdint>

namespace
{
using namespace Nuvra;
using namespace Nuvra::Motivo;

// What the walks read goes here, so that no read is optimised away.
volatile uint64_t g_Sink = 0;

void Keep(uint64_t value);

// Read values are kept by their bits: a float from the input may be NaN or
// out of any integer's range.
void KeepFloat(float value)
{
    Keep(std::bit_cast<uint32_t>(value));
}

void Keep(uint64_t value)
{
    // The sum may wrap, which is defined for unsigned values; the total itself is never used.
    g_Sink = g_Sink + value;
}

// States and selector states share one range of destination numbers: kSelectorStateBase + 2 leads
// to selector state 2, a plain 2 to state 2. The index is used unchecked, so the machine must have
// passed ValidateControllerConstant.
void FollowDestination(const StateMachineConstant& machine, uint32_t destination)
{
    if (IsSelectorDestination(destination))
        Keep(machine.m_SelectorStateConstantArray[destination - kSelectorStateBase]->m_FullPathID);
    else
        Keep(machine.m_StateConstantArray[destination]->m_NameID);
}

// Follows each child index to its node, then reads the last entry of the node's blend data, the
// one a short array would lack.
void FollowTree(const BlendTreeConstant& tree)
{
    for (uint32_t i = 0; i < tree.m_NodeArray.size(); ++i)
    {
        const BlendTreeNodeConstant& node = *tree.m_NodeArray[i];
        for (uint32_t child : node.m_ChildIndices)
            Keep(tree.m_NodeArray[child]->m_ClipID);
        const uint32_t children = node.m_ChildIndices.m_Count;
        // With no children, children - 1 would wrap to 4294967295, so such nodes stop here.
        if (node.IsLeaf() || children == 0)
            continue;
        // The 1D and direct types are tested first, so the last branch takes the remaining types
        // up to kBlendTreeFreeformCartesian2D. Its array is indexed by the square of the child
        // count: 3 children reach index 8.
        if (node.m_BlendType == kBlendTree1D)
            KeepFloat(node.m_Blend1dData->m_ChildThresholdArray[children - 1]);
        else if (node.m_BlendType == kBlendTreeDirect)
            Keep(node.m_BlendDirectData->m_ChildBlendEventIDArray[children - 1]);
        else if (node.m_BlendType <= kBlendTreeFreeformCartesian2D)
            KeepFloat(node.m_Blend2dData->m_ChildPairAvgMagInvArray[children * children - 1]);
    }
}

// The check must come first, because nothing below tests a range before indexing. A refused
// controller is a normal end of the run, not a failure.
void Exercise(const ControllerConstant& constant)
{
    if (!ValidateControllerConstant(constant))
        return;
    for (const OffsetPtr<LayerConstant>& layer : constant.m_LayerArray)
        Keep(constant.m_StateMachineArray[layer->m_StateMachineIndex]->m_MotionSetCount);
    for (const OffsetPtr<StateMachineConstant>& machine : constant.m_StateMachineArray)
    {
        for (const OffsetPtr<StateConstant>& state : machine->m_StateConstantArray)
        {
            for (const OffsetPtr<TransitionConstant>& transition : state->m_TransitionConstantArray)
                FollowDestination(*machine, transition->m_DestinationState);
            for (uint32_t set = 0; set < state->m_BlendTreeConstantIndexArray.size(); ++set)
            {
                // A set may have no tree: a null answer is skipped.
                if (const BlendTreeConstant* tree = GetBlendTreeConstant(*state, set))
                    FollowTree(*tree);
            }
        }
        for (const OffsetPtr<SelectorStateConstant>& selector : machine->m_SelectorStateConstantArray)
        {
            for (const OffsetPtr<SelectorTransitionConstant>& transition : selector->m_TransitionConstantArray)
                FollowDestination(*machine, transition->m_Destination);
        }
        Keep(uint64_t(FindStateIndex(*machine, 0)));
    }
    memory::MotivoAllocator allocator(kMemAnimation);
    ControllerInput* input = CreateControllerInput(constant, allocator);
    ControllerMemory* memory = CreateControllerMemory(constant, allocator);
    ControllerWorkspace* workspace = CreateControllerWorkspace(constant, allocator);
    if (!constant.m_Values.IsNull())
    {
        // Every parameter through its index into the memory's values.
        const ValueArray& values = *memory->m_Values;
        for (const ValueConstant& value : constant.m_Values->m_ValueArray)
        {
            // m_Index is a position in the array of the value's own type, not in m_ValueArray, so
            // the type picks the array before the read. Bools and triggers share one.
            if (value.m_Type == kFloatValueType)
                KeepFloat(values.m_FloatValues[value.m_Index]);
            else if (value.m_Type == kBoolValueType || value.m_Type == kTriggerValueType)
                Keep(values.m_BoolValues[value.m_Index]);
            else if (value.m_Type == kQuaternionValueType)
                KeepFloat(values.m_QuaternionValues[value.m_Index].w);
        }
    }
    // The parts go back to the allocator that made them, in reverse order, and only after the last
    // read of the memory's values.
    DestroyControllerWorkspace(workspace, allocator);
    DestroyControllerMemory(memory, allocator);
    DestroyControllerInput(input, allocator);
}

// The reader type fixes the byte order. The allocator lives until the function returns, so what
// the reader placed in it is still there when Exercise runs after Close.
template <class Reader> void ReadStream(const uint8_t* data, size_t size)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    bytes.assign(data, data + size);
    MemoryCacheReader provider(bytes);
    memory::ChainedAllocator allocator;
    Reader reader(kTransferNoFlags, kMemSerialization);
    reader.SetBlobAllocator(&allocator);
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    ControllerConstant constant;
    constant.Transfer(reader);
    reader.GetCachedReader().Close();
    // No read error is looked at here: an input that ended early still goes to the check, which
    // alone decides.
    Exercise(constant);
}

// Like ReadStream, but guided by the type tree's description of the fields, and with the byte
// order chosen by the flags instead of the reader type.
void ReadGuided(const uint8_t* data, size_t size, const TypeTree& tree, uint32_t flags)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    bytes.assign(data, data + size);
    MemoryCacheReader provider(bytes);
    memory::ChainedAllocator allocator;
    TypeTreeGuidedReader reader(flags, kMemSerialization, tree.Root(), 0, bytes.size());
    reader.SetBlobAllocator(&allocator);
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    ControllerConstant constant;
    // The name and type match the root node ControllerTree makes. If the field is absent,
    // EndTransfer is skipped too and the constant reaches Exercise as it was constructed.
    if (reader.BeginTransfer("Base", ControllerConstant::kTypeName, nullptr, 0) != TypeTreeGuidedReader::kFieldAbsent)
    {
        constant.Transfer(reader);
        reader.EndTransfer();
    }
    reader.GetCachedReader().Close();
    Exercise(constant);
}

// Built on the first call and shared by later runs. The generator goes through the same Transfer
// as the readers, so the tree's fields stay in step with the code.
const TypeTree& ControllerTree()
{
    static TypeTree tree = [] {
        TypeTree built;
        memory::ChainedAllocator allocator;
        ControllerConstant* constant = Testing::MakeSampleController(allocator);
        TypeTreeGenerator generator(built, kTransferNoFlags);
        generator.BeginNode("Base", ControllerConstant::kTypeName, constant, kMetaNoFlags);
        constant->Transfer(generator);
        generator.EndNode();
        return built;
    }();
    return tree;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Nuvra::Fuzz::StartFuzzRuntime(*argc, *argv);
    Nuvra::Motivo::RegisterControllerFieldRenames();
    return 0;
}

// Each of the four reads makes its own copy, allocator and constant, so no records carry over from
// one to the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadStream<BinaryStreamReader>(data, size);
    ReadStream<SwappedBinaryStreamReader>(data, size);
    ReadGuided(data, size, ControllerTree(), kTransferNoFlags);
    ReadGuided(data, size, ControllerTree(), kTransferSwapEndian);
    return 0;
}
