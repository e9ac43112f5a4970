#pragma once
// The small scene components' classes (markers, material pulses and fades,
// the hex grid builder, the token counter, trigger damage, toggles, test
// aids and level decoration), registered with the game's.

namespace Game
{
void RegisterSceneClasses();
}
