#pragma once

namespace Game
{
// The components that present combat: material swaps, stretch and the
// player's glow, the aim hint and its small companions, the follow, turn
// and pan behaviours, the lightning bolt and the trail width scaler.
void RegisterPresentationBehaviourClasses();
} // namespace Game
