#pragma once
// The sample's script classes, in the content image "GameScripts.dll".
//
//   RegisterSampleScripts();   // with the engine API's classes, before the script assemblies open

namespace Game
{
void RegisterSampleScripts();
}
