#pragma once
// NuvraEngine.Cursor: the system mouse cursor's visibility and lock mode,
// handed to the screen manager (which ignores them on a touch screen).
//
//   Cursor::set_lockState(CursorLockMode::Locked);

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace NuvraEngine
{
enum class CursorLockMode : int32_t
{
    None = 0,
    Locked = 1,
};
VORPEX_ENUM(CursorLockMode, "NuvraEngine", "CursorLockMode", kEngineImageName)
VORPEX_MANAGED_NAME(CursorLockMode, "NuvraEngine.CursorLockMode")

class Cursor : public System::Object
{
    VORPEX_CLASS(Cursor, System::Object)

    static void set_visible(bool value);
    static void set_lockState(CursorLockMode value);
};
VORPEX_MANAGED_NAME(Cursor, "NuvraEngine.Cursor")
} // namespace NuvraEngine
