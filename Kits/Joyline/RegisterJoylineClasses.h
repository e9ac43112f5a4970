#pragma once
// The input kit's managed classes (namespace "Joyline" of the content
// image), registered by every program and test that links the kit, with
// the engine API's classes, before the script assemblies open.
//
//   NuvraEngine::RegisterScriptingApiClasses();
//   Nuvra::RegisterJoylineClasses();

namespace Nuvra
{
void RegisterJoylineClasses();
}
