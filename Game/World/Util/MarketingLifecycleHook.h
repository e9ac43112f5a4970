#pragma once
// MarketingLifecycleHook: feeds the application's lifecycle to the
// marketing-analytics client. It lives for the whole run (it survives scene
// loads): its wake-up starts lifecycle collection and tracks the launch, a
// pause pauses collection, a resume starts it again and tracks the resume.
//
//   MarketingLifecycleHook::TrackAction(NewString("launch"));   // with the two context entries

#include "ScriptingAPI/Component.h"

namespace System
{
class String;
}

namespace Game
{
class MarketingLifecycleHook : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(MarketingLifecycleHook, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kLaunchAction = "launch";
    static constexpr const char* kResumeAction = "resume";
    // The context every tracked action carries.
    static constexpr const char* kContextKeys[2] = {"client", "channel"};
    static constexpr const char* kContextValues[2] = {"nuvra-game", "direct"};

    void Awake();
    void OnApplicationPause(bool paused);
    // Tracks the action with the two fixed context entries.
    static void TrackAction(System::String* action);
};
} // namespace Game
