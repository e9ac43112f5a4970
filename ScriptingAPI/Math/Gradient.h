#pragma once
// NuvraEngine.Gradient: the managed handle of an engine colour gradient,
// which it creates at construction and frees in its finaliser (on the main
// thread). GradientColorKey and GradientAlphaKey have no members in this
// build.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedTypeName.h"

namespace NuvraEngine
{
class Gradient : public System::Object
{
    VORPEX_CLASS(Gradient, System::Object)

    // Two white colour keys and two opaque alpha keys, at times 0 and 1.
    void ManagedConstructor() override;
    void Finalize();

    // Internal calls.
    void Init();
    void Cleanup();

    // The native gradient, or null once freed.
    void* m_NativeHandle;
};
VORPEX_MANAGED_NAME(Gradient, "NuvraEngine.Gradient")

struct GradientColorKey
{
    VORPEX_VALUE_TYPE(GradientColorKey)
};
VORPEX_MANAGED_NAME(GradientColorKey, "NuvraEngine.GradientColorKey")

struct GradientAlphaKey
{
    VORPEX_VALUE_TYPE(GradientAlphaKey)
};
VORPEX_MANAGED_NAME(GradientAlphaKey, "NuvraEngine.GradientAlphaKey")
} // namespace NuvraEngine
