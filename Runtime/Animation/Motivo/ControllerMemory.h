#pragma once
// The per-animator records of a controller: ControllerMemory (where each
// state machine stands, the layer weights and the parameter values, kept
// from frame to frame) and ControllerInput (the time scale and one pending
// goto-state request per layer). Both are made from the controller's
// shared constant and own everything they point at.
//
//   ControllerInput* input = CreateControllerInput(constant, allocator);
//   ControllerMemory* memory = CreateControllerMemory(constant, allocator);
//   ...
//   DestroyControllerInput(input, allocator);
//   DestroyControllerMemory(memory, allocator);

#include "Runtime/Animation/Motivo/ControllerConstant.h"
#include "Runtime/Animation/Motivo/MotivoAllocator.h"
#include "Runtime/Animation/Motivo/StateMachineMemory.h"
#include "Runtime/Animation/Motivo/ValueArray.h"
#include "Runtime/Serialize/OffsetPtr.h"

#include <cstdint>

namespace Nuvra::Motivo
{
enum ControllerFirstEval : uint32_t
{
    kControllerNotAdvanced = 0,
    kControllerFirstAdvance = 1,
    kControllerAdvanced = 2,
};

struct ControllerMemory
{
    uint32_t m_StateMachineCount = 0;
    OffsetPtr<OffsetPtr<StateMachineMemory>> m_StateMachineMemory;
    uint32_t m_LayerCount = 0;
    OffsetPtr<float> m_LayerWeights;
    OffsetPtr<ValueArray> m_Values;
    ControllerFirstEval m_FirstEval = kControllerNotAdvanced;
};

struct GotoStateRequest
{
    uint32_t m_StateID = 0;
    float m_NormalizedTime = 0.0f;
    float m_TransitionDuration = 0.0f;
    float m_TransitionTime = 0.0f;
    bool m_FixedDuration = false;
    // Seconds already spent past a transition's exit time, added to the
    // destination's start by its first evaluation.
    float m_PendingTime = 0.0f;
};

struct ControllerInput
{
    float m_TimeScale = 1.0f;
    // One per layer; null without layers.
    OffsetPtr<GotoStateRequest> m_GotoStateRequests;
};

// State machines in the constant's order at their default states, layers
// at their default weights, parameters at their default values.
ControllerMemory* CreateControllerMemory(const ControllerConstant& constant, memory::Allocator& allocator);
void DestroyControllerMemory(ControllerMemory* memory, memory::Allocator& allocator);
ControllerInput* CreateControllerInput(const ControllerConstant& constant, memory::Allocator& allocator);
void DestroyControllerInput(ControllerInput* input, memory::Allocator& allocator);

// The parameter with the identifier; -1 when none or without a constant.
int32_t FindParameterIndex(const ValueArrayConstant* constant, uint32_t id);
// Each controller parameter's default into the binding value that the
// table links it to (one entry per parameter, -1 for none), where their
// types agree.
void CopyParameterDefaults(const ValueArrayConstant& controllerValues, const ValueArray& controllerDefaults,
                           const ValueArrayConstant& bindingConstant, ValueArray& bindingDefaults,
                           const int32_t* parameterToBinding);
} // namespace Nuvra::Motivo
