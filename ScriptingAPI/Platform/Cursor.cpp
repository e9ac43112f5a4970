/*
 * Forwards the two cursor settings straight to the engine by internal call, keeping no copy here,
 * and registers both setters under their script names.
 */
#include "ScriptingAPI/Platform/Cursor.h"

#include "Platform/Vorpex/InternalCallSlot.h"

namespace NuvraEngine
{
using Nuvra::Vorpex::InternalCall;

void Cursor::set_visible(bool value)
{
    InternalCall<"NuvraEngine.Cursor::set_visible", void(bool)>::Invoke(value);
}

void Cursor::set_lockState(CursorLockMode value)
{
    // The enum's base is int32_t, so Locked crosses as the number 1.
    InternalCall<"NuvraEngine.Cursor::set_lockState", void(CursorLockMode)>::Invoke(value);
}

VORPEX_BEGIN_CLASS(Cursor, "NuvraEngine", "Cursor", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD_EX("set_visible", &Self::set_visible, kMethodPublic)
    VORPEX_METHOD_EX("set_lockState", &Self::set_lockState, kMethodPublic)
VORPEX_END_CLASS()
} // namespace NuvraEngine
