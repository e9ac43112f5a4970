#pragma once
// The data writer program's script support: the script classes it links
// (the sample's), the scripting runtime they need to make instances, the
// hooks through which the build makes script assets and script components,
// and the script assembly manager's derived lists.
//
//   StartScriptSupport();            // after the classes are registered
//   ... BuildDataFolder ...
//   StopScriptSupport();

namespace Nuvra::DataWriter
{
void StartScriptSupport();
void StopScriptSupport();
} // namespace Nuvra::DataWriter
