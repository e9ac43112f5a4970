#pragma once
// The scripted scenes' classes (the finale, the timed camera sequence) with
// the ending table and the two display components they place.

namespace Game
{
void RegisterScriptedSceneClasses();
}
