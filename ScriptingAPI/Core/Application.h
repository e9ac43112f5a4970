#pragma once
// NuvraEngine.Application: the running player as scripts see it: whether it
// plays and on which platform, its folders, the engine version, opening
// URLs, quitting, the older level-loading members, and subscribing to every
// message of the engine's log.
//
//   Application::add_logMessageReceived(callback);     // main-thread messages
//   Application::Quit();                                // acted on after this frame
//   System::String* saves = Application::get_persistentDataPath();
//
// The three subscriber statics are replaced as a whole on the main thread
// (combining and removing make new immutable callback objects) and read by
// whichever thread logs: each is an atomic reference, stored with release
// and loaded with acquire, so a logging thread sees a complete object. They
// live in static storage, which the collector scans.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <atomic>
#include <cstdint>

namespace NuvraEngine
{
class AsyncOperation;

// The player platform codes; this player always reports 8.
enum class PlatformCode : int32_t
{
    IPhonePlayer = 8,
};
VORPEX_ENUM(PlatformCode, "NuvraEngine", "PlatformCode", kEngineImageName)
VORPEX_MANAGED_NAME(PlatformCode, "NuvraEngine.PlatformCode")

enum class InternetReachability : int32_t
{
    Unreachable = 0,
    ReachableViaCarrier = 1,
    ReachableViaLocalNetwork = 2,
};
VORPEX_ENUM(InternetReachability, "NuvraEngine", "InternetReachability", kEngineImageName)
VORPEX_MANAGED_NAME(InternetReachability, "NuvraEngine.InternetReachability")

class Application : public System::Object
{
    VORPEX_CLASS(Application, System::Object)

    // (string message, string stackTrace, LogType type), no result.
    class LogCallback : public System::MulticastDelegate
    {
        VORPEX_CLASS(LogCallback, System::MulticastDelegate)
    };

    // --- Internal calls ---------------------------------------------------
    static void Quit();
    static void CancelQuit();
    static bool get_isPlaying();
    static bool get_isEditor();
    static PlatformCode get_platform();
    static System::String* get_dataPath();
    static System::String* get_streamingAssetsPath();
    // Never null: the empty string when there is no documents folder.
    static System::String* get_persistentDataPath();
    static System::String* get_absoluteURL();
    static System::String* get_nuvraVersion();
    // Handed to the platform unchanged, as one argument.
    static void OpenURL(System::String* url);
    static void SetLogCallbackDefined(bool defined);
    static InternetReachability get_internetReachability();

    // --- Managed members --------------------------------------------------
    // True for the platform codes 8, 11 and 18 to 23.
    static bool get_isHandheldPlatform();
    // The same platform set under the name game code asks by.
    static bool get_isMobilePlatform() { return get_isHandheldPlatform(); }
    static System::String* get_currentSceneName();
    static void LoadLevelByIndex(int32_t index);
    static void LoadLevelByName(System::String* name);
    static AsyncOperation* AddLevelAsync(System::String* name);
    static bool UnloadLevelByName(System::String* name);

    // --- Log subscription -------------------------------------------------
    // Subscribers of messages logged on the main thread.
    static void add_logMessageReceived(LogCallback* value);
    static void remove_logMessageReceived(LogCallback* value);
    // Subscribers of messages logged on any thread; they run on the logging
    // thread and must be thread-safe.
    static void add_logMessageReceivedAnyThread(LogCallback* value);
    static void remove_logMessageReceivedAnyThread(LogCallback* value);
    // The one legacy handler: replaces the previous one; null removes it.
    static void RegisterLogCallback(LogCallback* handler) { RegisterLogCallback(handler, false); }
    static void RegisterLogCallback(LogCallback* handler, bool threaded);
    // Called by the engine by name for every logged message. An exception
    // from a subscriber ends the call for that message.
    static void CallLogCallback(System::String* message, System::String* stackTrace, LogType type,
                                bool onMainThread);

    static std::atomic<System::Delegate*> s_MainThreadLogSubscribers;
    static std::atomic<System::Delegate*> s_AnyThreadLogSubscribers;
    static std::atomic<System::Delegate*> s_LegacyLogCallback;
};
VORPEX_MANAGED_NAME(Application, "NuvraEngine.Application")
VORPEX_MANAGED_NAME(Application::LogCallback, "NuvraEngine.Application/LogCallback")
} // namespace NuvraEngine
