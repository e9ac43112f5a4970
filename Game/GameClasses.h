#pragma once
// The game's managed classes, in the content image "GameScripts.dll" (shared
// with the sample's scripts, under the managed namespace "Game"). The one
// list every game class joins; a kit the game uses registers at its head.
//
//   RegisterGameClasses();   // with the engine API's classes, before the script assemblies open

namespace Game
{
void RegisterGameClasses();
}
