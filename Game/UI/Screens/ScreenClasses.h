#pragma once
// The UI toolkit's screens: the rate prompt, and the room components (the
// shop stock and its pickups, the zone turret). Registering them also
// installs the shop-station link, so an offer bought at a shop stock
// reaches its station.

namespace Game
{
void RegisterScreenClasses();
} // namespace Game
