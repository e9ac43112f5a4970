/*
 * Makes and releases the records that one animator keeps for a shared controller constant. The
 * create functions take their array sizes from the constant and follow its layer and state machine
 * pointers without null tests, so it has to have passed ValidateControllerConstant. Each destroy
 * function needs the allocator its record was made with. The last two functions hand parameter
 * lookups and copies on to the value array operations.
 */
#include "Runtime/Animation/Motivo/ControllerMemory.h"

#include "Runtime/Animation/Motivo/ValueArrayOperations.h"

#include <cstring>

namespace Nuvra::Motivo
{
ControllerMemory* CreateControllerMemory(const ControllerConstant& constant, memory::Allocator& allocator)
{
    ControllerMemory* memory = NewBlobRecord<ControllerMemory>(allocator);
    // The counts are kept in the record so that DestroyControllerMemory can walk the arrays
    // without the constant.
    memory->m_StateMachineCount = constant.m_StateMachineArray.m_Count;
    memory->m_LayerCount = constant.m_LayerArray.m_Count;
    memory->m_StateMachineMemory.Set(memory::NewZeroedArray<OffsetPtr<StateMachineMemory>>(memory->m_StateMachineCount, allocator));
    memory->m_LayerWeights.Set(memory::NewZeroedArray<float>(memory->m_LayerCount, allocator));

    // A controller without a value description has no parameters.
    ValueArrayConstant noValues;
    const ValueArrayConstant& values = constant.m_Values.IsNull() ? noValues : *constant.m_Values;
    ValueArray* parameters = CreateValueArray(values, allocator);
    // Defaults are optional: without them the parameters stay as CreateValueArray made them.
    if (!constant.m_DefaultValues.IsNull())
        ValueArrayCopy(*constant.m_DefaultValues, *parameters);
    memory->m_Values.Set(parameters);

    for (uint32_t i = 0; i < memory->m_LayerCount; ++i)
        memory->m_LayerWeights[i] = constant.m_LayerArray[i]->m_DefaultWeight;
    for (uint32_t i = 0; i < memory->m_StateMachineCount; ++i)
        memory->m_StateMachineMemory[i].Set(CreateStateMachineMemory(*constant.m_StateMachineArray[i], allocator));
    return memory;
}

void DestroyControllerMemory(ControllerMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    // Children go first, since their addresses are read from the arrays and the record freed
    // below.
    for (uint32_t i = 0; i < memory->m_StateMachineCount; ++i)
        DestroyStateMachineMemory(memory->m_StateMachineMemory[i].Get(), allocator);
    DestroyValueArray(memory->m_Values.Get(), allocator);
    allocator.Deallocate(memory->m_LayerWeights.Get());
    allocator.Deallocate(memory->m_StateMachineMemory.Get());
    allocator.Deallocate(memory);
}

ControllerInput* CreateControllerInput(const ControllerConstant& constant, memory::Allocator& allocator)
{
    ControllerInput* input = NewBlobRecord<ControllerInput>(allocator);
    // The number of requests is not stored in the input: whoever indexes them by layer has to take
    // the bound from the same constant.
    input->m_GotoStateRequests.Set(memory::NewZeroedArray<GotoStateRequest>(constant.m_LayerArray.m_Count, allocator));
    return input;
}

void DestroyControllerInput(ControllerInput* input, memory::Allocator& allocator)
{
    if (input == nullptr)
        return;
    allocator.Deallocate(input->m_GotoStateRequests.Get());
    allocator.Deallocate(input);
}

int32_t FindParameterIndex(const ValueArrayConstant* constant, uint32_t id)
{
    return FindValueIndex(constant, id);
}

void CopyParameterDefaults(const ValueArrayConstant& controllerValues, const ValueArray& controllerDefaults,
                           const ValueArrayConstant& bindingConstant, ValueArray& bindingDefaults,
                           const int32_t* parameterToBinding)
{
    // The table is indexed by controller parameter. With {2, -1, 0}, parameter 0 goes to binding
    // value 2, parameter 1 goes nowhere and parameter 2 goes to binding value 0.
    ValueArrayScatter(controllerValues, controllerDefaults, bindingConstant, bindingDefaults, parameterToBinding);
}
} // namespace Nuvra::Motivo
