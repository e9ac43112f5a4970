#pragma once
// The game's event audio classes (namespace "EventAudio" of the content
// image), registered by every program and test that links the integration,
// with the engine API's classes, before the script assemblies open.
//
//   NuvraEngine::RegisterScriptingApiClasses();
//   Nuvra::RegisterEventAudioIntegrationClasses();

namespace Nuvra
{
void RegisterEventAudioIntegrationClasses();
}
