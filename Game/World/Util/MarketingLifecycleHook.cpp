/*
 * Reports application start, pause and resume to the marketing client. Awake and
 * OnApplicationPause switch lifecycle collection and send the matching action through TrackAction,
 * which adds the fixed context and writes a log line. TrackAction is static and uses no state of
 * the component, so other code can call it without an instance.
 */
#include "Game/World/Util/MarketingLifecycleHook.h"

#include "Kits/Social/SocialClasses.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;

void MarketingLifecycleHook::Awake()
{
    NuvraEngine::Object::DontDestroyOnLoad(get_gameObject());
    Social::MarketingClient::StartLifecycleCollection();
    TrackAction(NewString(kLaunchAction));
}

void MarketingLifecycleHook::OnApplicationPause(bool paused)
{
    // Pausing tracks no action. Each call with false is treated as a resume, without checking that
    // a pause came before.
    if (paused)
    {
        Social::MarketingClient::PauseLifecycleCollection();
        return;
    }
    Social::MarketingClient::StartLifecycleCollection();
    TrackAction(NewString(kResumeAction));
}

void MarketingLifecycleHook::TrackAction(System::String* action)
{
    // This must agree with the length of kContextKeys and kContextValues: a larger number would
    // read past them, a smaller one would drop entries.
    constexpr int32_t kEntries = 2;
    System::ArrayOf<System::String*>* keys = Nuvra::Vorpex::NewArray<System::String*>(kEntries);
    System::ArrayOf<System::String*>* values = Nuvra::Vorpex::NewArray<System::String*>(kEntries);
    // Keys and values are paired by index, so entry 0 sends "client" with "nuvra-game".
    for (int32_t i = 0; i < kEntries; ++i)
    {
        (*keys)[i] = NewString(kContextKeys[i]);
        (*values)[i] = NewString(kContextValues[i]);
    }
    Social::MarketingClient::TrackAction(action, keys, values);
    // The local client keeps what it is given to itself; the line shows a
    // run that the lifecycle reached it.
    const std::string line = std::string("Marketing: tracked action '") + Nuvra::Vorpex::StringToUtf8(action).c_str() + "'";
    NuvraEngine::Debug::Log(NewString(line.c_str()));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::MarketingLifecycleHook, "Game", "MarketingLifecycleHook", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnApplicationPause)
    VORPEX_METHOD_EX("TrackAction", &Self::TrackAction, kMethodPublic | kMethodStatic)
VORPEX_END_CLASS()
