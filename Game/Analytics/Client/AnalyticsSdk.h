#pragma once
// AnalyticsSdk: the analytics client's one entry point. It loads the
// settings resource once on first use, holds the client's parts
// (AnalyticsApi), runs the client's coroutines on its host, and offers the
// client's logging, which obeys the settings' switches.
//
//   AnalyticsSdk::get_Api()->designEvents.NewEvent("run:start");
//   AnalyticsSdk::Tick();        // once per frame, from the client's component
//
// A settings resource that is missing or of the wrong type is reported
// once and stays missing: the client then keeps queueing but never starts,
// and the logging calls still write warnings and errors.

#include "Game/Analytics/Client/AnalyticsArchive.h"
#include "Game/Analytics/Client/AnalyticsDeviceInfo.h"
#include "Game/Analytics/Client/AnalyticsEvents.h"
#include "Game/Analytics/Client/AnalyticsMonitors.h"
#include "Game/Analytics/Client/AnalyticsRoutines.h"
#include "Game/Analytics/Client/AnalyticsSettings.h"
#include "Game/Analytics/Client/AnalyticsSubmitter.h"

#include <memory>
#include <string>

namespace Game
{
class AnalyticsApi
{
public:
    AnalyticsUserEvents userEvents;
    AnalyticsDesignEvents designEvents;
    AnalyticsPurchaseEvents purchaseEvents;
    AnalyticsDeviceInfo deviceInfo;
    AnalyticsErrorEvents errorEvents;
    AnalyticsArchive archive;
    AnalyticsSubmitter submitter;
    // The log capture of the runtime monitors.
    AnalyticsLogCapture logCapture;
};

class AnalyticsSdk
{
public:
    static constexpr const char* kSettingsPath = "Analytics/AnalyticsSettings";

    // The settings, loaded on the first access; null when the load failed.
    static AnalyticsSettings* get_Settings();
    static void set_Settings(std::shared_ptr<AnalyticsSettings> settings);
    // The same holder on every call, also while the settings are missing.
    static AnalyticsApi* get_Api();
    static AnalyticsRoutineHost& get_Runner();
    static void LoadSettings();
    static void Initialize();

    static void StartRoutine(std::unique_ptr<AnalyticsRoutine> routine);
    // Resumes the client's routines whose wait is over.
    static void Tick();

    static void SetKeys(const std::string& gameKey, const std::string& secretKey);
    static void SetCustomUserId(const std::string& id);

    static void Log(const std::string& text, bool verbose);
    static void LogInfo(const std::string& text) { Log(text, false); }
    static void LogWarning(const std::string& text);
    static void LogError(const std::string& text);
    static bool get_IsSupported() { return true; }

    // The event monitor's notification (kind 2: design 0, purchase 1); the
    // ad banner manager installs a hook, none by default.
    using EventHook = void (*)(int eventClass, int kind, const std::string& eventId);
    static void NotifyEvent(int eventClass, int kind, const std::string& eventId);
    static EventHook SetEventHook(EventHook hook);

    // Back to the state of a fresh process: no settings, new parts, no
    // routines, the queue at its start values.
    static void Reset();

private:
    static std::shared_ptr<AnalyticsSettings> s_Settings;
    static bool s_LoadAttempted;
    static std::unique_ptr<AnalyticsApi> s_Api;
    static AnalyticsRoutineHost s_Runner;
    static EventHook s_EventHook;
};
} // namespace Game
