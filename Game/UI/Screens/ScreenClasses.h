#pragma once
// The room components of the UI toolkit's screens: the shop stock and its
// pickups, and the zone turret. Registering them also installs the
// shop-station link, so an offer bought at a shop stock reaches its station.

namespace Game
{
void RegisterScreenClasses();
} // namespace Game
