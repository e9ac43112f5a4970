#pragma once
// GenericBinding: which value of which object one animation curve drives.
// The transform by the hash of its path below the animated root, the
// component by class ID (and script, for script components), the property
// by the hash of its attribute name, the custom binding that serves it, if
// any, and whether the curve holds object references. Clips store these
// records; the property bindings resolve them against a hierarchy.
//
//   GenericBinding rotation;
//   rotation.path = Motivo::NameHash("Hips");
//   rotation.attribute = GenericBinding::kRotation;
//   rotation.classID = ClassIDs::Transform;          // covers four curves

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
} // namespace Nuvra
