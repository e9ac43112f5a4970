#pragma once
// The path-finding kit's managed classes (namespace "Waypath" of the
// content image), registered by every program and test that links the kit,
// with the engine API's classes, before the script assemblies open.
//
//   NuvraEngine::RegisterScriptingApiClasses();
//   Nuvra::RegisterWaypathClasses();

namespace Nuvra
{
void RegisterWaypathClasses();
}
