/*
 * Reads a one-digit system version out of the engine's operating system description.
 */
#include "Game/World/Util/DeviceInfoUtil.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Platform/SystemInfo.h"

#include <string>

namespace Game
{
float DeviceInfoUtil::GetOsMajorVersion()
{
    std::string description = Nuvra::Vorpex::StringToUtf8(NuvraEngine::SystemInfo::get_operatingSystem()).c_str();
    // The prefix is removed only at the very start: "Linux 6.2" becomes "6.2" and gives 6, while a
    // description starting with another name keeps its letter and gives 0.
    if (description.rfind(kOsPrefix, 0) == 0)
        description.erase(0, std::char_traits<char>::length(kOsPrefix));
    if (description.empty() || description[0] < '0' || description[0] > '9')
        return 0.0f;
    return static_cast<float>(description[0] - '0');
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::DeviceInfoUtil, "Game", "DeviceInfoUtil", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeAbstract | kTypeAttributeSealed)
    VORPEX_METHOD(GetOsMajorVersion)
VORPEX_END_CLASS()
