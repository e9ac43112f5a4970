#pragma once
// The audio module's script side: the internal calls of AudioClip and
// AudioSource, the cache of the managed methods the engine calls by name
// (the two PCM callbacks of script-fed clips and the configuration-change
// notice), and the script-component glue that gives scripts with
// `OnAudioFilterRead` their filter.
//
//   InstallAudioBindings();                       // before the scripting runtime starts
//   InvokeOnAudioConfigurationChangedInScripts(true);
//
// The cache is built on first use and again whenever the script classes
// load; it is cleared when they go away, and from then until the next load
// no mixer-thread callback enters managed code. Main thread only, except
// where a function says otherwise.

#include "Runtime/Scripting/ScriptingClassLookup.h"

#include <cstdint>

namespace Nuvra
{
void InstallAudioBindings();
// Every registrar of the audio bindings.
void RegisterAudioBindings();
void RegisterAudioClipBindings();
void RegisterAudioSourceBindings();

struct AudioScriptingCache
{
    ScriptingMethodPtr m_InvokePCMReaderCallback = nullptr;
    ScriptingMethodPtr m_InvokePCMSetPositionCallback = nullptr;
    ScriptingMethodPtr m_InvokeOnAudioConfigurationChanged = nullptr;
    // No webcam exists here; looked up silently and left null.
    ScriptingClassPtr m_WebCamDevice = nullptr;
};
// Built when the script classes load, or on the first request on the main
// thread before they ever did; a missing method is logged once per build
// and stays null. Null once they are cleared, until their next load. Any
// thread: the mixer thread reads it under the script buffer mutexes, which
// the clear takes.
const AudioScriptingCache* GetAudioScriptingCache();

// The static "InvokeOnAudioConfigurationChanged" (deviceWasChanged); an
// exception is logged. Nothing without the managed method.
void InvokeOnAudioConfigurationChangedInScripts(bool deviceWasChanged);

// Installs the script-component glue of the audio module in front of the
// modules installed so far (idempotent), and removes it again.
void InstallAudioScriptComponentModules();
void RemoveAudioScriptComponentModules();
} // namespace Nuvra
