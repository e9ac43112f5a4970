/*
 * Answers whether VR is enabled by asking the engine through an internal call on every read,
 * caching nothing, and registers the class under its managed name.
 */
#include "ScriptingAPI/VR/VRSettings.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace NuvraEngine::VR
{
bool VRSettings::get_enabled()
{
    return Nuvra::Vorpex::InternalCall<"NuvraEngine.VR.VRSettings::get_enabled", bool()>::Invoke();
}

VORPEX_BEGIN_CLASS(VRSettings, "NuvraEngine.VR", "VRSettings", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD_EX("get_enabled", &Self::get_enabled, kMethodPublic)
VORPEX_END_CLASS()
} // namespace NuvraEngine::VR
