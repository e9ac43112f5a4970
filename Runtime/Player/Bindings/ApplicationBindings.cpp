// Native bodies of NuvraEngine.Application, and the engine's forwarder of
// log messages to the scripts' subscribers.
//
// The forwarder sits in the log's callback array and so runs on whatever
// thread logs. Managed code may run only on a thread the runtime knows: a
// thread that is not attached borrows one of the runtime's foreign-thread
// slots for the call, and when every slot is taken the message does not
// reach the scripts.

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/RuntimeStartup.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Files/DataFolders.h"
#include "Runtime/Files/PathUtilities.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Player/ApplicationPlatformServices.h"
#include "Runtime/Player/Bindings/PlayerBindings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptAssemblyManager.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Core/Application.h"

#include <atomic>

namespace Nuvra
{
namespace
{
// The platform code of this player.
constexpr NuvraEngine::PlatformCode kPlayerPlatform = NuvraEngine::PlatformCode::IPhonePlayer;
constexpr const char* kStreamingAssetsFolderName = "Raw";

// Application::CallLogCallback, taken from the engine classes' record on the
// main thread when the forwarder is registered; logging threads read it.
// Release and acquire: a thread that sees the method sees it whole. Method
// records live as long as their class.
std::atomic<ScriptingMethodPtr> s_CallLogCallback{nullptr};

System::String* NewManagedString(const EngineString& text)
{
    return Vorpex::NewString(text.data(), text.size());
}

void InvokeCallLogCallback(ScriptingMethodPtr method, const char* message, const char* stackTrace, LogType type,
                           bool isMainThread)
{
    ScriptingInvocation invocation(method);
    invocation.m_Arguments.AddString(message);
    invocation.m_Arguments.AddString(stackTrace);
    invocation.m_Arguments.AddInt(static_cast<int32_t>(type));
    invocation.m_Arguments.AddInt(isMainThread ? 1 : 0);
    // A subscriber's exception ends the call; the invocation logs it (the
    // log drops it while this thread is still logging).
    ScriptingObjectPtr exception = nullptr;
    invocation.Invoke(exception);
}

void ForwardLogMessageToScripts(const char* message, const char* stackTrace, LogType type, bool isMainThread)
{
    if (!ScriptAssemblyManagerExists() || !Vorpex::IsRuntimeInitialized())
        return;
    ScriptingMethodPtr method = s_CallLogCallback.load(std::memory_order_acquire);
    if (method == nullptr)
        return;
    if (ScriptingThreadCurrent() != nullptr)
    {
        InvokeCallLogCallback(method, message, stackTrace, type, isMainThread);
        return;
    }
    if (AttachCurrentThreadToScripting(ScriptingCurrentDomain()) == nullptr)
        return;
    InvokeCallLogCallback(method, message, stackTrace, type, isMainThread);
    DetachCurrentThreadFromScripting();
}

// --- Internal calls -----------------------------------------------------------

void Application_Quit()
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetShouldQuit(true);
}

void Application_CancelQuit()
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetShouldQuit(false);
}

bool Application_get_isPlaying()
{
    return IsPlayModeActive();
}

bool Application_get_isEditor()
{
    return false;
}

NuvraEngine::PlatformCode Application_get_platform()
{
    return kPlayerPlatform;
}

System::String* Application_get_dataPath()
{
    return NewManagedString(GetDataPath());
}

System::String* Application_get_streamingAssetsPath()
{
    return NewManagedString(JoinPath(GetDataPath(), kStreamingAssetsFolderName));
}

System::String* Application_get_persistentDataPath()
{
    // Empty, never null, when there is no documents folder or it cannot be made.
    return NewManagedString(GetPersistentDataPath());
}

System::String* Application_get_absoluteURL()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return NewManagedString(settings != nullptr ? settings->absoluteURL : EngineString());
}

System::String* Application_get_nuvraVersion()
{
    return Vorpex::NewString(kEngineVersionText);
}

void Application_OpenURL(System::String* url)
{
    const EngineString text = Vorpex::StringToUtf8(url);
    GetApplicationPlatformServices().OpenPlatformURL(text.c_str());
}

void Application_SetLogCallbackDefined(bool defined)
{
    auto& callbacks = GetGlobalCallbacks().m_LogMessage;
    if (!defined)
    {
        callbacks.Unregister(&ForwardLogMessageToScripts);
        return;
    }
    const CommonScriptingClasses* classes = GetCommonScriptingClasses();
    s_CallLogCallback.store(classes != nullptr ? classes->m_ApplicationCallLogCallback.m_Method : nullptr,
                            std::memory_order_release);
    if (!callbacks.Contains(&ForwardLogMessageToScripts))
        callbacks.Register(&ForwardLogMessageToScripts);
}

NuvraEngine::InternetReachability Application_get_internetReachability()
{
    return static_cast<NuvraEngine::InternetReachability>(GetApplicationPlatformServices().GetInternetReachability());
}
} // namespace

void RegisterApplicationBindings()
{
    RegisterInternalCall("NuvraEngine.Application::Quit", &Application_Quit);
    RegisterInternalCall("NuvraEngine.Application::CancelQuit", &Application_CancelQuit);
    RegisterInternalCall("NuvraEngine.Application::get_isPlaying", &Application_get_isPlaying);
    RegisterInternalCall("NuvraEngine.Application::get_isEditor", &Application_get_isEditor);
    RegisterInternalCall("NuvraEngine.Application::get_platform", &Application_get_platform);
    RegisterInternalCall("NuvraEngine.Application::get_dataPath", &Application_get_dataPath);
    RegisterInternalCall("NuvraEngine.Application::get_streamingAssetsPath", &Application_get_streamingAssetsPath);
    RegisterInternalCall("NuvraEngine.Application::get_persistentDataPath", &Application_get_persistentDataPath);
    RegisterInternalCall("NuvraEngine.Application::get_absoluteURL", &Application_get_absoluteURL);
    RegisterInternalCall("NuvraEngine.Application::get_nuvraVersion", &Application_get_nuvraVersion);
    RegisterInternalCall("NuvraEngine.Application::OpenURL", &Application_OpenURL);
    RegisterInternalCall("NuvraEngine.Application::SetLogCallbackDefined", &Application_SetLogCallbackDefined);
    RegisterInternalCall("NuvraEngine.Application::get_internetReachability",
                         &Application_get_internetReachability);
}
} // namespace Nuvra
