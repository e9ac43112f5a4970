#pragma once
// NuvraEngineSupport.FloatLimits: the float constants from which Mathf takes
// its smallest usable value. The two floats are volatile statics: every
// read and write goes through a full fence, so a reader on any thread sees
// them as the static constructor left them.
//
//   const float tiny = FloatLimits::ReadSmallestNormalFloat();   // 2^-126

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedTypeName.h"

namespace NuvraEngineSupport
{
struct FloatLimits
{
    VORPEX_VALUE_TYPE(FloatLimits)

    // Set by the static constructor, in this order.
    static volatile float SmallestNormalFloat;   // bits 0x00800000
    static volatile float SmallestDenormalFloat; // bits 0x00000001
    static bool FlushesDenormalsToZero;

    static float ReadSmallestNormalFloat();
    static float ReadSmallestDenormalFloat();
};
VORPEX_MANAGED_NAME(FloatLimits, "NuvraEngineSupport.FloatLimits")
} // namespace NuvraEngineSupport
