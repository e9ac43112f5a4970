#include "Game/Analytics/Client/AnalyticsSdk.h"

#include "Game/Analytics/Client/AnalyticsQueue.h"
#include "Game/Core/GameNames.h"

namespace Game
{
std::shared_ptr<AnalyticsSettings> AnalyticsSdk::s_Settings;
bool AnalyticsSdk::s_LoadAttempted = false;
std::unique_ptr<AnalyticsApi> AnalyticsSdk::s_Api;
AnalyticsRoutineHost AnalyticsSdk::s_Runner;
AnalyticsSdk::EventHook AnalyticsSdk::s_EventHook = nullptr;

AnalyticsSettings* AnalyticsSdk::get_Settings()
{
    // One load per process: a missing resource is reported once and stays
    // missing, instead of every access loading again.
    if (!s_Settings && !s_LoadAttempted)
        LoadSettings();
    return s_Settings.get();
}

void AnalyticsSdk::set_Settings(std::shared_ptr<AnalyticsSettings> settings)
{
    s_Settings = std::move(settings);
    s_LoadAttempted = true;
}

AnalyticsApi* AnalyticsSdk::get_Api()
{
    if (!s_Api)
        s_Api = std::make_unique<AnalyticsApi>();
    get_Settings();
    return s_Api.get();
}

AnalyticsRoutineHost& AnalyticsSdk::get_Runner()
{
    return s_Runner;
}

void AnalyticsSdk::LoadSettings()
{
    s_LoadAttempted = true;
    if (!s_Api)
        s_Api = std::make_unique<AnalyticsApi>();
    std::string error;
    s_Settings = GetAnalyticsPlatform().LoadSettings(kSettingsPath, error);
    if (!s_Settings)
    {
        LogWarning("Analytics: the settings could not be loaded, the client stays off: " + error);
        return;
    }
    Initialize();
}

void AnalyticsSdk::Initialize()
{
    AnalyticsSettings* settings = s_Settings.get();
    if (settings == nullptr)
        return;
    if (!settings->collectorHost.empty())
        AnalyticsSubmitter::set_Host(settings->collectorHost);
    SetKeys(settings->gameKey, settings->secretKey);
    AnalyticsPlatform& platform = GetAnalyticsPlatform();
    if (!platform.IsPlaying())
        return;
    if (s_Api->deviceInfo.get_UserId().empty() && !settings->customUserId)
    {
        LogWarning("Analytics: no device identity could be found; the client does not start.");
        return;
    }
    platform.CreateClientObject(Names::kAnalyticsStartObject);
    StartRoutine(AnalyticsSubmitter::ProbeRoutine(settings, true));
}

void AnalyticsSdk::StartRoutine(std::unique_ptr<AnalyticsRoutine> routine)
{
    AnalyticsPlatform& platform = GetAnalyticsPlatform();
    if (platform.IsEditor() && !platform.IsPlaying())
        return;
    s_Runner.Start(std::move(routine), platform.GetTime());
}

void AnalyticsSdk::Tick()
{
    s_Runner.Step(GetAnalyticsPlatform().GetTime());
}

void AnalyticsSdk::SetKeys(const std::string& gameKey, const std::string& secretKey)
{
    AnalyticsApi* api = s_Api ? s_Api.get() : get_Api();
    api->submitter.gameKey = gameKey;
    api->submitter.secretKey = secretKey;
    if (s_Settings)
    {
        s_Settings->gameKey = gameKey;
        s_Settings->secretKey = secretKey;
    }
}

void AnalyticsSdk::SetCustomUserId(const std::string& id)
{
    if (!id.empty())
        get_Api()->deviceInfo.set_UserId(id);
}

void AnalyticsSdk::Log(const std::string& text, bool verbose)
{
    // Without settings info lines are skipped; warnings and errors still go out.
    const AnalyticsSettings* settings = get_Settings();
    if (settings == nullptr)
        return;
    if (settings->infoLog || (verbose && settings->verboseLogging))
        GetAnalyticsPlatform().Log(text);
}

void AnalyticsSdk::LogWarning(const std::string& text)
{
    GetAnalyticsPlatform().LogWarning(text);
}

void AnalyticsSdk::LogError(const std::string& text)
{
    GetAnalyticsPlatform().LogError(text);
}

void AnalyticsSdk::NotifyEvent(int eventClass, int kind, const std::string& eventId)
{
    if (s_EventHook != nullptr)
        s_EventHook(eventClass, kind, eventId);
}

AnalyticsSdk::EventHook AnalyticsSdk::SetEventHook(EventHook hook)
{
    EventHook previous = s_EventHook;
    s_EventHook = hook;
    return previous;
}

void AnalyticsSdk::Reset()
{
    s_Runner.Clear();
    s_Settings.reset();
    s_LoadAttempted = false;
    s_Api = std::make_unique<AnalyticsApi>();
    AnalyticsQueue::ResetState();
    AnalyticsSubmitter::set_Host(Names::kAnalyticsHost);
}
} // namespace Game
