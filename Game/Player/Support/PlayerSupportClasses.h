#pragma once
// The controls area's small support components and records (the support
// link, timed self-destruct, the enemy-attached effect, priced entries and
// named counts), registered with the game's.

namespace Game
{
void RegisterPlayerSupportClasses();
}
