#pragma once
// The video player's managed classes (namespace "Video" of the content
// image), registered by every program and test that links nuvra_video, with
// the engine API's classes, before the script assemblies open.
//
//   NuvraEngine::RegisterScriptingApiClasses();
//   Nuvra::RegisterVideoClasses();

namespace Nuvra
{
void RegisterVideoClasses();
}
