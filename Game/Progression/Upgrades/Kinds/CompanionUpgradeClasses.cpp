/*
 * Registers twelve upgrade classes and three object scripts by calling VorpexClass() on each; the
 * results are not used, the calls are made for their registering effect. A class added to this
 * group needs its own call here before content can hold it by name.
 */
#include "Game/Progression/Upgrades/Kinds/CompanionUpgradeClasses.h"

#include "Game/World/AuraCompanion.h"
#include "Game/World/PickupMarker.h"
#include "Game/Progression/Upgrades/Kinds/CharacterKindUpgrades.h"
#include "Game/Progression/Upgrades/Kinds/CyclingAuraUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/DeployableUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/FollowerUpgrades.h"
#include "Game/Progression/Upgrades/Kinds/PlacedObjectUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/PulseFieldUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/ToggleCompanionUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/TransformUpgrade.h"
#include "Game/UI/PlacedObjectScript.h"

namespace Game
{
void RegisterCompanionUpgradeClasses()
{
    PulseFieldUpgrade::VorpexClass();
    CyclingAuraUpgrade::VorpexClass();
    AuraCompanionUpgrade::VorpexClass();
    ToggleCompanionUpgrade::VorpexClass();
    PlacedObjectUpgrade::VorpexClass();
    DeployableUpgrade::VorpexClass();
    FollowerUpgrade::VorpexClass();
    SideFollowerUpgrade::VorpexClass();
    GuardedFollowerUpgrade::VorpexClass();
    TransformUpgrade::VorpexClass();
    CharacterAttachmentUpgrade::VorpexClass();
    ReadyEffectUpgrade::VorpexClass();
    // These are scripts on spawned objects rather than upgrades. Spawning code finds AuraCompanion
    // and PickupMarker through GetComponent on the new object.
    AuraCompanion::VorpexClass();
    PlacedObjectScript::VorpexClass();
    PickupMarker::VorpexClass();
}
} // namespace Game
