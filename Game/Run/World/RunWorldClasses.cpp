#include "Game/Run/World/RunWorldClasses.h"

#include "Game/Progression/Upgrades/DeathBlastUpgrade.h"
#include "Game/Run/World/DeathBlastZone.h"
#include "Game/Run/World/EnemyAttackRelay.h"
#include "Game/Run/World/Rotator.h"

namespace Game
{
void RegisterRunWorldClasses()
{
    Rotator::VorpexClass();
    EnemyAttackRelay::VorpexClass();
    DeathBlastUpgrade::VorpexClass();
    DeathBlastZone::VorpexClass();
}
} // namespace Game
