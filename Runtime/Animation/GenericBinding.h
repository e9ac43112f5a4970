#pragma once
// The stored bindings of a clip's muscle clip: per curve run, which value
// of which object it drives (GenericBinding), and the objects its
// object-reference curves refer to (pptrCurveMapping).
//
//   GenericBinding rotation;
//   rotation.path = Motivo::NameHash("Hips");
//   rotation.attribute = GenericBinding::kRotation;
//   rotation.classID = ClassIDs::Transform;          // covers four curves

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/PPtr.h"

#include <cstdint>

namespace Nuvra
{
struct GenericBinding
{
    static constexpr const char* kTypeName = "GenericBinding";
    // Transform attributes; other components use the CRC-32 of the name.
    static constexpr uint32_t kPosition = 1;
    static constexpr uint32_t kRotation = 2;
    static constexpr uint32_t kScale = 3;
    static constexpr uint32_t kEulerRotation = 4;

    uint32_t path = 0;
    uint32_t attribute = 0;
    PPtr<Object> script;
    uint16_t classID = 0;
    uint8_t customType = 0;
    uint8_t isPPtrCurve = 0;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        if constexpr (TransferFunction::kIsRemapper)
        {
            transfer.Transfer(script, "script");
        }
        else
        {
            transfer.Transfer(path, "path");
            transfer.Transfer(attribute, "attribute");
            transfer.Transfer(script, "script");
            transfer.Transfer(classID, "classID");
            transfer.Transfer(customType, "customType");
            transfer.Transfer(isPPtrCurve, "isPPtrCurve");
        }
    }
};

struct AnimationClipBindingConstant
{
    static constexpr const char* kTypeName = "AnimationClipBindingConstant";

    dynamic_array<GenericBinding> genericBindings{kMemDynamicArray};
    dynamic_array<PPtr<Object>> pptrCurveMapping{kMemDynamicArray};

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(genericBindings, "genericBindings");
        transfer.Transfer(pptrCurveMapping, "pptrCurveMapping");
    }
};
} // namespace Nuvra
