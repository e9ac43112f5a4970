/*
 * Passes the engine's device name and model on to the input kit, with OrEmpty standing between
 * them so that a missing value arrives as an empty string.
 */
#include "Game/Player/Support/DeviceInfoProvider.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Platform/SystemInfo.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
// Text that is present passes through unchanged; only null is replaced, so both getters return a
// string object.
System::String* OrEmpty(System::String* text)
{
    return text != nullptr ? text : Nuvra::Vorpex::NewString("");
}
} // namespace

System::String* DeviceInfoProvider::get_DeviceName()
{
    return OrEmpty(NuvraEngine::SystemInfo::get_deviceName());
}

System::String* DeviceInfoProvider::get_DeviceModel()
{
    return OrEmpty(NuvraEngine::SystemInfo::get_deviceModel());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::DeviceInfoProvider, "Game", "DeviceInfoProvider", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(get_DeviceName)
    VORPEX_METHOD(get_DeviceModel)
    VORPEX_METHOD(get_DeviceKind)
VORPEX_END_CLASS()
