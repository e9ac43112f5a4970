#pragma once
// The vegetation wind in the frame: the player loop's wind hook advances the
// wind manager to the current game time before the scripts run. Installed by
// the graphics start-up, removed by its clean-up.

namespace Nuvra
{
void InstallVegetationWindUpdate();
void RemoveVegetationWindUpdate();
} // namespace Nuvra
