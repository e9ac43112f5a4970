// The managed methods the audio engine calls by name, looked up once per
// load of the script classes, the configuration-change notice that goes
// through them, and the module's registrar.

#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/Bindings/AudioBindings.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingRuntime.h"

namespace Nuvra
{
namespace
{
constexpr const char* kApiImage = "NuvraEngine.dll";
constexpr const char* kApiNamespace = "NuvraEngine";

AudioScriptingCache s_Cache;
// Written on the main thread only while the mixer cannot read it (the
// clear holds the script buffer mutexes; the build runs before scripts are
// marked available again).
AudioScriptingCache* s_CachePointer = nullptr;
bool s_CallbacksRegistered = false;
// Once the script classes were loaded and cleared, only their next load
// builds the cache again: a request after the runtime's clean-up must not
// look up classes in a runtime that is gone.
bool s_EverBuilt = false;

void BuildAudioScriptingCache()
{
    AudioScriptingCache cache;
    uint8_t flag = 0;
    // A missing class is silent (no runtime, or an image without audio); a
    // class without its method is an image that does not match the engine,
    // which the look-up reports.
    const bool haveClip = FindScriptingClass(kApiImage, kApiNamespace, "AudioClip") != nullptr;
    if (haveClip)
    {
        cache.m_InvokePCMReaderCallback =
            FindScriptingMethod(kApiImage, kApiNamespace, "AudioClip", "InvokePCMReaderCallback_Internal", &flag);
        cache.m_InvokePCMSetPositionCallback = FindScriptingMethod(kApiImage, kApiNamespace, "AudioClip",
                                                                   "InvokePCMSetPositionCallback_Internal", &flag);
    }
    const bool haveSettings = FindScriptingClass(kApiImage, kApiNamespace, "AudioSettings") != nullptr;
    if (haveSettings)
        cache.m_InvokeOnAudioConfigurationChanged = FindScriptingMethod(
            kApiImage, kApiNamespace, "AudioSettings", "InvokeOnAudioConfigurationChanged", &flag);
    cache.m_WebCamDevice = FindScriptingClass(kApiImage, kApiNamespace, "WebCamDevice");
    s_Cache = cache;
    s_CachePointer = &s_Cache;
    s_EverBuilt = true;
    // Managed code is entered from the mixer thread only over loaded script
    // classes.
    SetAudioScriptsAvailable(haveClip || haveSettings);
}

void ReleaseAudioScriptingCache()
{
    // First: wait for any mixer-thread call in flight and let no new one in.
    SetAudioScriptsAvailable(false);
    s_CachePointer = nullptr;
    s_Cache = AudioScriptingCache();
}

void RegisterCacheCallbacksOnce()
{
    if (s_CallbacksRegistered)
        return;
    RegisterScriptingClassCacheCallbacks(&BuildAudioScriptingCache, &ReleaseAudioScriptingCache);
    s_CallbacksRegistered = true;
}
} // namespace

const AudioScriptingCache* GetAudioScriptingCache()
{
    if (s_CachePointer == nullptr && !s_EverBuilt && IsMainThread())
    {
        RegisterCacheCallbacksOnce();
        BuildAudioScriptingCache();
    }
    return s_CachePointer;
}

void InvokeOnAudioConfigurationChangedInScripts(bool deviceWasChanged)
{
    const AudioScriptingCache* cache = GetAudioScriptingCache();
    if (cache == nullptr || cache->m_InvokeOnAudioConfigurationChanged == nullptr)
        return;
    ScriptingInvocation invocation(cache->m_InvokeOnAudioConfigurationChanged);
    invocation.m_Arguments.AddInt(deviceWasChanged ? 1 : 0);
    ScriptingObjectPtr exception = nullptr;
    invocation.Invoke(exception);
}

void InstallAudioBindings()
{
    AddInternalCallRegistrar(&RegisterAudioBindings);
    RegisterCacheCallbacksOnce();
    InstallAudioScriptComponentModules();
}

void RegisterAudioBindings()
{
    RegisterAudioClipBindings();
    RegisterAudioSourceBindings();
}
} // namespace Nuvra
