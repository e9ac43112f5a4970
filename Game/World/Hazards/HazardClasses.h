#pragma once

namespace Game
{
// The room hazards: their base and the hazard zone.
void RegisterHazardClasses();
} // namespace Game
