/*
 * Ties a managed gradient to its native counterpart: construction runs the Init internal call and
 * finalisation runs Cleanup, each passing the object itself. The blocks at the end register the
 * class and its two key types with the runtime.
 */
#include "ScriptingAPI/Math/Gradient.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace NuvraEngine
{
using Nuvra::Vorpex::InstanceInternalCall;

void Gradient::ManagedConstructor()
{
    // The base object is constructed before Init hands this to native code.
    System::Object::ManagedConstructor();
    Init();
}

void Gradient::Finalize()
{
    Cleanup();
}

void Gradient::Init()
{
    InstanceInternalCall<"NuvraEngine.Gradient::Init", void(Gradient*)>::Invoke(this);
}

void Gradient::Cleanup()
{
    InstanceInternalCall<"NuvraEngine.Gradient::Cleanup", void(Gradient*)>::Invoke(this);
}

VORPEX_BEGIN_CLASS(Gradient, "NuvraEngine", "Gradient", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_NativeHandle, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(GradientColorKey, "NuvraEngine", "GradientColorKey", kEngineImageName,
                        kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(GradientAlphaKey, "NuvraEngine", "GradientAlphaKey", kEngineImageName,
                        kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()
} // namespace NuvraEngine
