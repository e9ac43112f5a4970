#include "Tools/Fuzz/ControllerSeeds.h"

#include "Runtime/Animation/Motivo/ChainedAllocator.h"
#include "Runtime/Animation/Motivo/ValueArrayOperations.h"
#include "Runtime/Serialize/BinaryStreamWriter.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"

namespace Nuvra::Fuzz
{
namespace
{
using namespace Motivo;

template <class T> void Records(BlobArray<OffsetPtr<T>>& array, size_t count, memory::Allocator& allocator)
{
    AllocateBlobArray(array.m_Count, array.m_Data, count, &allocator);
    for (size_t i = 0; i < count; ++i)
        array[i].Set(NewBlobRecord<T>(allocator));
}

template <class T> void Fill(BlobArray<T>& array, std::initializer_list<T> values, memory::Allocator& allocator)
{
    AllocateBlobArray(array.m_Count, array.m_Data, values.size(), &allocator);
    size_t i = 0;
    for (const T& value : values)
        array[i++] = value;
}
} // namespace

ControllerConstant* MakeSeedController(memory::Allocator& allocator)
{
    ControllerConstant* constant = NewBlobRecord<ControllerConstant>(allocator);
    Records(constant->m_LayerArray, 2, allocator);
    constant->m_LayerArray[1]->m_StateMachineMotionSetIndex = 1;
    Records(constant->m_StateMachineArray, 1, allocator);
    StateMachineConstant& machine = *constant->m_StateMachineArray[0];
    machine.m_MotionSetCount = 2;
    machine.m_DefaultState = 1;
    Records(machine.m_StateConstantArray, 2, allocator);
    StateConstant& state = *machine.m_StateConstantArray[0];
    Fill(state.m_BlendTreeConstantIndexArray, {0, -1}, allocator);
    Records(state.m_BlendTreeConstantArray, 1, allocator);
    BlendTreeConstant& tree = *state.m_BlendTreeConstantArray[0];
    Records(tree.m_NodeArray, 3, allocator);
    Fill(tree.m_NodeArray[0]->m_ChildIndices, {1u, 2u}, allocator);
    tree.m_NodeArray[0]->m_Blend1dData.Set(NewBlobRecord<Blend1dDataConstant>(allocator));
    Fill(tree.m_NodeArray[0]->m_Blend1dData->m_ChildThresholdArray, {0.0f, 1.0f}, allocator);
    tree.m_NodeArray[1]->m_ClipID = 0;
    tree.m_NodeArray[2]->m_ClipID = 1;
    Records(state.m_TransitionConstantArray, 1, allocator);
    state.m_TransitionConstantArray[0]->m_DestinationState = kSelectorStateBase;
    Records(machine.m_AnyStateTransitionConstantArray, 1, allocator);
    Records(machine.m_SelectorStateConstantArray, 1, allocator);
    SelectorStateConstant& selector = *machine.m_SelectorStateConstantArray[0];
    Records(selector.m_TransitionConstantArray, 1, allocator);
    selector.m_TransitionConstantArray[0]->m_Destination = 1;
    Records(selector.m_TransitionConstantArray[0]->m_ConditionConstantArray, 1, allocator);
    selector.m_TransitionConstantArray[0]->m_ConditionConstantArray[0]->m_EventID = 11;
    ValueArrayConstant* values = CreateValueArrayConstant(kBoolValueType, 3, allocator);
    values->m_ValueArray[0].m_ID = 11;
    values->m_ValueArray[1] = ValueConstant{12, 0, kFloatValueType, 0};
    values->m_ValueArray[2] = ValueConstant{13, 0, kQuaternionValueType, 0};
    constant->m_Values.Set(values);
    constant->m_DefaultValues.Set(CreateValueArray(*values, allocator));
    return constant;
}

std::vector<std::vector<uint8_t>> MakeControllerSeeds()
{
    std::vector<std::vector<uint8_t>> seeds;
    for (bool empty : {true, false})
    {
        memory::ChainedAllocator allocator;
        ControllerConstant* constant = empty ? NewBlobRecord<ControllerConstant>(allocator) : MakeSeedController(allocator);
        dynamic_array<uint8_t> bytes(kMemSerialization);
        MemoryCacheWriter provider(bytes);
        BinaryStreamWriter writer;
        writer.SetBlobAllocator(&allocator);
        writer.GetCachedWriter().Open(&provider);
        constant->Transfer(writer);
        writer.GetCachedWriter().Finish();
        seeds.emplace_back(bytes.begin(), bytes.end());
    }
    return seeds;
}
} // namespace Nuvra::Fuzz
