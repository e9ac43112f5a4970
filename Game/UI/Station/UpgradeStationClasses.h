#pragma once
// The upgrade station's classes: its records, the offer views and panels,
// the prompt, the station and the station room's terminal.

namespace Game
{
void RegisterUpgradeStationClasses();
}
