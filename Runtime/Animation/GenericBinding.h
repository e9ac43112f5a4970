#pragma once
// The stored bindings of a clip's muscle clip: per curve run, which value
// of which object it drives (GenericBinding, kept with the object model so
// that modules below animation can serve custom bindings), and the objects
// its object-reference curves refer to (pptrCurveMapping).

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/GenericBinding.h"
#include "Runtime/Objects/PPtr.h"

#include <cstdint>

namespace Nuvra
{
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
