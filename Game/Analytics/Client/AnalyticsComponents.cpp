/*
 * Ties the analytics client to the life of one object that survives scene loads, passing the
 * engine's wake-up, frame, pause and destroy calls on to it.
 */
#include "Game/Analytics/Client/AnalyticsComponents.h"

#include "Game/Analytics/Client/AnalyticsSdk.h"

namespace Game
{
void AnalyticsRunner::Awake()
{
    NuvraEngine::Object::DontDestroyOnLoad(get_gameObject());
    // Comes before the settings access, because the client started there gets its paths, time and
    // device ids through the platform.
    InstallAnalyticsEnginePlatform();
    // The first settings access loads the resource and starts the client.
    AnalyticsSdk::get_Settings();
}

void AnalyticsRunner::Update()
{
    AnalyticsSdk::Tick();
}

void AnalyticsRunner::OnApplicationPause(bool paused)
{
    // Called for both pausing and resuming; OnResume itself ignores the pause.
    AnalyticsSdk::get_Api()->deviceInfo.OnResume(paused);
}
void AnalyticsRunner::OnDestroy()
{
    AnalyticsSdk::get_Runner().Clear();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::AnalyticsRunner, "Game", "AnalyticsRunner", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnApplicationPause)
    VORPEX_METHOD(OnDestroy)
VORPEX_END_CLASS()
