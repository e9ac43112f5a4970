#pragma once
// AnalyticsRunner: the analytics client's host in the running game. It
// installs the engine's answers, starts the client on wake-up (the first
// settings access loads the settings text resource at
// AnalyticsSdk::kSettingsPath), runs the client's routines every frame and
// starts a new session when the application resumes.

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Core/GameObject.h"


namespace Game
{
class AnalyticsRunner : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(AnalyticsRunner, NuvraEngine::ScriptBehaviour)
public:
    void Awake();
    void Update();
    void OnApplicationPause(bool paused);
    // The routines hold managed requests: they go with their host, while
    // the managed runtime still runs (also at quit).
    void OnDestroy();
};

// Installs the engine's answers as the client's platform (once).
void InstallAnalyticsEnginePlatform();
} // namespace Game
