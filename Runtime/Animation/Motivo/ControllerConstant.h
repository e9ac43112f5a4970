#pragma once
// ControllerConstant: the root of an animator controller's blob, shared by
// every animator that plays the controller: its layers, its state machines,
// the description of its parameters and their initial values.
//
//   ControllerConstant* constant = ...;          // read into the asset's chained allocator
//   if (!ValidateControllerConstant(*constant))  // logs once when corrupt
//       ...                                      // the owner keeps an empty controller
//
// Indexes stored in the blob point into its other arrays; the evaluation
// trusts them, so a blob read from a file is validated before first use.

#include "Runtime/Animation/Motivo/LayerConstant.h"
#include "Runtime/Animation/Motivo/StateMachineConstant.h"
#include "Runtime/Animation/Motivo/ValueArray.h"
#include "Runtime/Animation/Motivo/ValueArrayConstant.h"
#include "Runtime/Serialize/BlobArray.h"
#include "Runtime/Serialize/OffsetPtr.h"

namespace Nuvra::Motivo
{
struct ControllerConstant
{
    static constexpr const char* kTypeName = "ControllerConstant";

    BlobArray<OffsetPtr<LayerConstant>> m_LayerArray;
    BlobArray<OffsetPtr<StateMachineConstant>> m_StateMachineArray;
    OffsetPtr<ValueArrayConstant> m_Values;
    OffsetPtr<ValueArray> m_DefaultValues;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        if constexpr (!TransferFunction::kIsRemapper)
        {
            transfer.Transfer(m_LayerArray, "m_LayerArray");
            transfer.Transfer(m_StateMachineArray, "m_StateMachineArray");
            transfer.Transfer(m_Values, "m_Values");
            transfer.Transfer(m_DefaultValues, "m_DefaultValues");
        }
    }
};

// True when every stored index and count that the evaluation follows stays
// inside its array: layers' state machines, default and destination states,
// selector destinations, blend tree indexes and children, value indexes and
// the default values' kinds. Otherwise logs one error naming the first fault
// found and answers false.
bool ValidateControllerConstant(const ControllerConstant& constant);

// The old field names a stored controller may use.
void RegisterControllerFieldRenames();
} // namespace Nuvra::Motivo
