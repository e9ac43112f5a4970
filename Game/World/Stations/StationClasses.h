#pragma once
// The room stations' bases: the interaction station and its option button.

namespace Game
{
void RegisterStationClasses();
} // namespace Game
