#pragma once
// The enemy's events. Each starts with a cached handler that does
// nothing, so raising one never checks for null and subscribers only add
// and remove their own.

#include "Game/Combat/HitData.h"

#include "Platform/Vorpex/Delegate.h"

namespace NuvraEngine
{
class Collider;
}

namespace Game
{
class EnemyCharacter;

// Raised at death with the enemy and whether the death was heavy.
class EnemyDeathEvent : public System::MulticastDelegate
{
    VORPEX_CLASS(EnemyDeathEvent, System::MulticastDelegate)
};

// Raised when the corpse is launched, with the killing hit and the speed.
class EnemyCorpseLaunchEvent : public System::MulticastDelegate
{
    VORPEX_CLASS(EnemyCorpseLaunchEvent, System::MulticastDelegate)
};

// Raised by the trigger handler with the enemy and the collider it met.
class EnemyTriggerEvent : public System::MulticastDelegate
{
    VORPEX_CLASS(EnemyTriggerEvent, System::MulticastDelegate)
};

// Raised with one flag for components placed under the enemy; a ground
// spawner takes false as its go-ahead and true as "never spawn".
class EnemySignalEvent : public System::MulticastDelegate
{
    VORPEX_CLASS(EnemySignalEvent, System::MulticastDelegate)
};
} // namespace Game
