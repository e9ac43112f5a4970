#pragma once
// Registers the ranks, rewards, run-end relays and small room components,
// and installs the ranks' answers of the achievement services.

namespace Game
{
void RegisterRankClasses();
}
