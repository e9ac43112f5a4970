/*
 * Asks each run-world class for its Vorpex class and drops the result, so the calls count only for
 * what they set off. LinkAttack, LinkShotRecord and LinkBeamFollower have no include of their own
 * name and come in through the headers above.
 */
#include "Game/Run/World/RunWorldClasses.h"

#include "Game/Progression/Upgrades/DeathBlastUpgrade.h"
#include "Game/Run/World/AmbientLightController.h"
#include "Game/Run/World/DeathBlastZone.h"
#include "Game/Run/World/EnemyAttackRelay.h"
#include "Game/Run/World/GroundSpawner.h"
#include "Game/Run/World/LinkBeam.h"
#include "Game/Run/World/MarkerComponent.h"
#include "Game/Run/World/PropSpinner.h"
#include "Game/Run/World/PushZone.h"
#include "Game/Run/World/Rotator.h"

namespace Game
{
void RegisterRunWorldClasses()
{
    Rotator::VorpexClass();
    EnemyAttackRelay::VorpexClass();
    DeathBlastUpgrade::VorpexClass();
    DeathBlastZone::VorpexClass();
    AmbientLightController::VorpexClass();
    MarkerComponent::VorpexClass();
    PushZone::VorpexClass();
    GroundSpawner::VorpexClass();
    LinkAttack::VorpexClass();
    LinkShotRecord::VorpexClass();
    LinkBeam::VorpexClass();
    LinkBeamFollower::VorpexClass();
    PropSpinner::VorpexClass();
}
} // namespace Game
