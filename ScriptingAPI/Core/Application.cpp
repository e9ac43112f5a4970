/*
 * Gives scripts the player's state, its level-loading members and the engine's log messages. The
 * platform, path, quit and URL members go straight to the engine through internal calls identified
 * by their full managed name, while the level members hand over to SceneManager. Log handlers are
 * kept as two combined delegates, one for main-thread messages and one for messages from any
 * thread, beside a record of the legacy handler so that it can be replaced. Adding a handler
 * stores the new list first and then tells the engine that a callback is defined. Messages come
 * back in through CallLogCallback, which runs the stored lists.
 */
#include "ScriptingAPI/Core/Application.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Core/SceneManager.h"
#include "ScriptingAPI/Platform/AsyncOperation.h"

namespace NuvraEngine
{
using Nuvra::Vorpex::InternalCall;

namespace
{
// Main thread only: the read, the new object and the store are not one
// atomic step, and need not be, since no other thread writes.
void CombineInto(std::atomic<System::Delegate*>& list, System::Delegate* value)
{
    // The result calls the old list first and value last. An empty list gives back value and a
    // null value gives back the old list, so neither the first subscriber nor a null one needs a
    // branch of its own.
    System::Delegate* combined = System::Delegate::Combine(list.load(std::memory_order_acquire), value);
    // Null passes the check because combining null with an empty list is no error. The test comes
    // before the store, so when it raises, the list still holds its earlier subscribers.
    if (combined != nullptr && combined->GetScriptingClass() != Application::LogCallback::VorpexClass())
        Nuvra::Vorpex::RaiseException(System::InvalidCastException::VorpexClass(), nullptr);
    list.store(combined, std::memory_order_release);
}

void RemoveFrom(std::atomic<System::Delegate*>& list, System::Delegate* value)
{
    // One call takes out one entry, the last that matches: a handler added twice still runs once
    // after a single removal. A value that is not in the list changes nothing, and removing the
    // sole entry yields null, the empty state that InvokeSubscribers tests for.
    list.store(System::Delegate::Remove(list.load(std::memory_order_acquire), value), std::memory_order_release);
}

// Takes the delegate itself and not the atomic, so the whole call works on one snapshot even if
// the list is replaced while handlers run.
void InvokeSubscribers(System::Delegate* subscribers, System::String* message, System::String* stackTrace,
                       LogType type)
{
    if (subscribers == nullptr)
        return;
    // Each entry is the address of an argument, so the two strings are passed as pointers to
    // references. The order has to match the LogCallback signature: message, stack trace, type.
    // The addresses point at this call's own parameters and are valid only until it returns.
    void* arguments[] = {&message, &stackTrace, &type};
    subscribers->DynamicInvoke(arguments);
}
} // namespace

std::atomic<System::Delegate*> Application::s_MainThreadLogSubscribers{nullptr};
std::atomic<System::Delegate*> Application::s_AnyThreadLogSubscribers{nullptr};
// Remembers which handler RegisterLogCallback put in, because the combined lists do not tell a
// legacy entry from an ordinary subscriber.
std::atomic<System::Delegate*> Application::s_LegacyLogCallback{nullptr};

// --- Internal calls -----------------------------------------------------------

void Application::Quit() { InternalCall<"NuvraEngine.Application::Quit", void()>::Invoke(); }
void Application::CancelQuit() { InternalCall<"NuvraEngine.Application::CancelQuit", void()>::Invoke(); }
bool Application::get_isPlaying() { return InternalCall<"NuvraEngine.Application::get_isPlaying", bool()>::Invoke(); }
bool Application::get_isEditor() { return InternalCall<"NuvraEngine.Application::get_isEditor", bool()>::Invoke(); }

PlatformCode Application::get_platform()
{
    // The signature is written out beside the name, so a change to the return type or the
    // parameters has to be made here as well as in the declaration.
    return InternalCall<"NuvraEngine.Application::get_platform", PlatformCode()>::Invoke();
}

System::String* Application::get_dataPath()
{
    return InternalCall<"NuvraEngine.Application::get_dataPath", System::String*()>::Invoke();
}

System::String* Application::get_streamingAssetsPath()
{
    return InternalCall<"NuvraEngine.Application::get_streamingAssetsPath", System::String*()>::Invoke();
}

System::String* Application::get_persistentDataPath()
{
    return InternalCall<"NuvraEngine.Application::get_persistentDataPath", System::String*()>::Invoke();
}

System::String* Application::get_absoluteURL()
{
    return InternalCall<"NuvraEngine.Application::get_absoluteURL", System::String*()>::Invoke();
}

System::String* Application::get_nuvraVersion()
{
    return InternalCall<"NuvraEngine.Application::get_nuvraVersion", System::String*()>::Invoke();
}

void Application::OpenURL(System::String* url)
{
    InternalCall<"NuvraEngine.Application::OpenURL", void(System::String*)>::Invoke(url);
}

void Application::SetLogCallbackDefined(bool defined)
{
    InternalCall<"NuvraEngine.Application::SetLogCallbackDefined", void(bool)>::Invoke(defined);
}

InternetReachability Application::get_internetReachability()
{
    return InternalCall<"NuvraEngine.Application::get_internetReachability", InternetReachability()>::Invoke();
}

// --- Managed members ----------------------------------------------------------

bool Application::get_isHandheldPlatform()
{
    // Compared as a number because PlatformCode names only the value 8, while the test below
    // covers further codes.
    const int32_t platform = static_cast<int32_t>(get_platform());
    // Both ends of the range count: 18 and 23 give true, 17 and 24 give false. Codes 8 and 11 lie
    // outside the range and are tested singly.
    return platform == 8 || platform == 11 || (platform >= 18 && platform <= 23);
}

System::String* Application::get_currentSceneName()
{
    // Asks for the active scene on each call and caches nothing, so the name follows a scene
    // change.
    return SceneManagement::SceneManager::GetActiveScene().get_name();
}

void Application::LoadLevelByIndex(int32_t index)
{
    SceneManagement::SceneManager::LoadScene(index, SceneManagement::LoadSceneMode::Single);
}

void Application::LoadLevelByName(System::String* name)
{
    SceneManagement::SceneManager::LoadScene(name, SceneManagement::LoadSceneMode::Single);
}

AsyncOperation* Application::AddLevelAsync(System::String* name)
{
    // The one level member here that passes Additive; both LoadLevel members pass Single. The
    // caller gets the operation object to follow the load.
    return SceneManagement::SceneManager::LoadSceneAsync(name, SceneManagement::LoadSceneMode::Additive);
}

bool Application::UnloadLevelByName(System::String* name)
{
    return SceneManagement::SceneManager::UnloadScene(name);
}

// --- Log subscription ---------------------------------------------------------

void Application::add_logMessageReceived(LogCallback* value)
{
    // Goes first because it can raise on a wrong delegate class; the engine is then not told of a
    // callback that was never stored.
    CombineInto(s_MainThreadLogSubscribers, value);
    SetLogCallbackDefined(true);
}

void Application::remove_logMessageReceived(LogCallback* value)
{
    RemoveFrom(s_MainThreadLogSubscribers, value);
}

void Application::add_logMessageReceivedAnyThread(LogCallback* value)
{
    CombineInto(s_AnyThreadLogSubscribers, value);
    // Both kinds of subscriber set the same engine flag. Which list a message reaches is decided
    // later, in CallLogCallback, by the thread it was logged on.
    SetLogCallbackDefined(true);
}

void Application::remove_logMessageReceivedAnyThread(LogCallback* value)
{
    RemoveFrom(s_AnyThreadLogSubscribers, value);
}

void Application::RegisterLogCallback(LogCallback* handler, bool threaded)
{
    // The threaded choice of the earlier registration is not recorded, so the old handler is
    // removed from both lists; the list that lacks it stays as it was. Example: after A was
    // registered unthreaded, registering B threaded takes A out of the main-thread list and adds B
    // to the any-thread list.
    if (System::Delegate* previous = s_LegacyLogCallback.load(std::memory_order_acquire))
    {
        RemoveFrom(s_MainThreadLogSubscribers, previous);
        RemoveFrom(s_AnyThreadLogSubscribers, previous);
    }
    // Stored before the null return, so that passing null also clears the record and the next
    // registration has no previous handler to remove.
    s_LegacyLogCallback.store(handler, std::memory_order_release);
    if (handler == nullptr)
        return;
    // Goes through the public add members to get their class check and their notice to the engine.
    if (threaded)
        add_logMessageReceivedAnyThread(handler);
    else
        add_logMessageReceived(handler);
}

void Application::CallLogCallback(System::String* message, System::String* stackTrace, LogType type,
                                  bool onMainThread)
{
    // Each list is read once: a replacement made meanwhile takes effect
    // with the next message.
    if (onMainThread)
        InvokeSubscribers(s_MainThreadLogSubscribers.load(std::memory_order_acquire), message, stackTrace, type);
    // Runs for main-thread messages too, after the main-thread list, so a handler present in both
    // lists is called twice for such a message. For a message from another thread this is the only
    // list that runs.
    InvokeSubscribers(s_AnyThreadLogSubscribers.load(std::memory_order_acquire), message, stackTrace, type);
}

// The namespace is empty because this is a nested type: its place comes from the declaring class,
// which gives the managed name NuvraEngine.Application/LogCallback.
VORPEX_BEGIN_CLASS(Application::LogCallback, "", "LogCallback", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_DECLARED_IN(Application)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Application, "NuvraEngine", "Application", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD_EX("Quit", &Self::Quit, kMethodPublic)
    VORPEX_METHOD_EX("CancelQuit", &Self::CancelQuit, kMethodPublic)
    VORPEX_METHOD_EX("get_isPlaying", &Self::get_isPlaying, kMethodPublic)
    VORPEX_METHOD_EX("get_isEditor", &Self::get_isEditor, kMethodPublic)
    VORPEX_METHOD_EX("get_platform", &Self::get_platform, kMethodPublic)
    VORPEX_METHOD_EX("get_dataPath", &Self::get_dataPath, kMethodPublic)
    VORPEX_METHOD_EX("get_streamingAssetsPath", &Self::get_streamingAssetsPath, kMethodPublic)
    VORPEX_METHOD_EX("get_persistentDataPath", &Self::get_persistentDataPath, kMethodPublic)
    VORPEX_METHOD_EX("get_absoluteURL", &Self::get_absoluteURL, kMethodPublic)
    VORPEX_METHOD_EX("get_nuvraVersion", &Self::get_nuvraVersion, kMethodPublic)
    VORPEX_METHOD_EX("OpenURL", &Self::OpenURL, kMethodPublic)
    VORPEX_METHOD_EX("SetLogCallbackDefined", &Self::SetLogCallbackDefined, kMethodPrivate)
    VORPEX_METHOD_EX("get_internetReachability", &Self::get_internetReachability, kMethodPublic)
    VORPEX_METHOD_EX("get_isHandheldPlatform", &Self::get_isHandheldPlatform, kMethodPublic)
    VORPEX_METHOD_EX("get_isMobilePlatform", &Self::get_isMobilePlatform, kMethodPublic)
    VORPEX_METHOD_EX("get_currentSceneName", &Self::get_currentSceneName, kMethodPublic)
    VORPEX_METHOD_EX("add_logMessageReceived", &Self::add_logMessageReceived, kMethodPublic)
    VORPEX_METHOD_EX("remove_logMessageReceived", &Self::remove_logMessageReceived, kMethodPublic)
    VORPEX_METHOD_EX("add_logMessageReceivedAnyThread", &Self::add_logMessageReceivedAnyThread, kMethodPublic)
    VORPEX_METHOD_EX("remove_logMessageReceivedAnyThread", &Self::remove_logMessageReceivedAnyThread, kMethodPublic)
    VORPEX_METHOD_EX("CallLogCallback", &Self::CallLogCallback, kMethodPrivate)
VORPEX_END_CLASS()
} // namespace NuvraEngine
