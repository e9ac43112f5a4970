#pragma once
// The classes of the stored input data and the touch and tilt controls,
// registered with the game's others.

namespace Game
{
void RegisterInputMapAndDeviceClasses();
}
