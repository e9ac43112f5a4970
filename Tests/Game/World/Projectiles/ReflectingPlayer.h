#pragma once
// The player a shot reflects for, with the upgrades each reflection mode
// reads: a deflect upgrade (damage per level, hit flags) in the upgrade
// manager's kind-4 collection, another in the character tuning, and a
// current slot table entry. A shot without a player gets a bare one, a
// scene without an upgrade manager a new one.
//
//   ReflectingUpgrades upgrades = ArmForReflection(shot);

#include "Game/Combat/Skills/LeveledUpgrade.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/Shot/DeflectUpgrade.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/World/Projectiles/Projectile.h"

#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game::Testing
{
struct ReflectingUpgrades
{
    DeflectUpgrade* m_Held = nullptr;
    DeflectUpgrade* m_Tuning = nullptr;
    LeveledUpgrade* m_Slot = nullptr;
};

inline DeflectUpgrade* NewDeflect(float damage, bool heavy, bool bigShake, bool knockback)
{
    auto* deflect = Nuvra::Vorpex::New<DeflectUpgrade>();
    deflect->LevelValues = Nuvra::Vorpex::New<System::Collections::Generic::List<float>>();
    for (int level = 0; level < 6; ++level)
        deflect->LevelValues->Add(damage);
    deflect->HitHeavy = heavy;
    deflect->HitBigShake = bigShake;
    deflect->HitKnockback = knockback;
    return deflect;
}

// The held upgrade deals 6 with the first flag; the tuning's deals 2.5
// with the second; the slot entry's level value is 5.
inline ReflectingUpgrades ArmForReflection(Projectile* shot)
{
    PlayerCharacter* player = shot->player;
    if (!NuvraEngine::Object::op_Implicit(player))
    {
        player = NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString("Reflecting Player"))
                     ->AddComponent<PlayerCharacter>();
        shot->player = player;
    }
    UpgradeManager* manager = UpgradeManager::get_Instance();
    if (manager == nullptr)
        manager = NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString("Upgrades"))->AddComponent<UpgradeManager>();
    if (manager->kind4Upgrades == nullptr)
        manager->kind4Upgrades = Nuvra::Vorpex::New<Kind4UpgradeCollection>();
    ReflectingUpgrades upgrades;
    upgrades.m_Held = NewDeflect(6.0f, true, false, false);
    manager->kind4Upgrades->Deflect = upgrades.m_Held;
    auto* tuning = Nuvra::Vorpex::New<Kind2UpgradeCollection>();
    upgrades.m_Tuning = NewDeflect(2.5f, false, true, false);
    tuning->upgrade02 = upgrades.m_Tuning;
    player->characterTuning = tuning;
    if (player->upgradeSlots == nullptr)
        player->upgradeSlots = Nuvra::Vorpex::New<UpgradeSlotTable>();
    upgrades.m_Slot = Nuvra::Vorpex::New<LeveledUpgrade>();
    upgrades.m_Slot->level = 1;
    upgrades.m_Slot->value1 = 5;
    player->upgradeSlots->current = upgrades.m_Slot;
    return upgrades;
}
} // namespace Game::Testing
