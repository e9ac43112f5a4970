#pragma once

namespace Game
{
// The lifecycle base and the small world behaviours.
void RegisterWorldBehaviourClasses();
} // namespace Game
