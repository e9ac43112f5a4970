#pragma once
// The UI toolkit's managed classes (namespace "Kite" of the content image),
// registered by every program and test that links the toolkit, with the
// engine API's classes, before the script assemblies open.
//
//   NuvraEngine::RegisterScriptingApiClasses();
//   Nuvra::RegisterKiteClasses();

namespace Nuvra
{
void RegisterKiteClasses();
}
