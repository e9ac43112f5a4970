#pragma once
// The small components scenes and world objects carry (sound player, debug
// overlay switches, patrol mover, blinking light, lock indicator, delayed
// activator, exit trigger, markers) and the character menu's state,
// registered with the game's.

namespace Game
{
void RegisterSceneComponentClasses();
}
