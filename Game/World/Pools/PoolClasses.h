#pragma once
// The run's offers: the item and upgrade pools with their records, the
// in-run shop's offer and the owned-upgrade slot that gives an upgrade back.

namespace Game
{
void RegisterPoolClasses();
} // namespace Game
