/*
 * Ties one companion object to the upgrade that owns it. Init stores the owner and prepares the
 * hit; Leave and OnDestroy both end the tie, and share the leaving flag so that the owner is asked
 * for the removal once.
 */
#include "Game/Progression/Upgrades/Shot/CompanionFollower.h"

#include "Game/Progression/Upgrades/Shot/CompanionUpgrade.h"
#include "Game/Progression/Upgrades/Shot/ShotEffectSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void CompanionFollower::Init(CompanionUpgrade* owner)
{
    // The owner must not be null, as its fields are read right away. Damage is copied into the
    // hit, so a later change to it needs another Init.
    upgrade = owner;
    hit = MakeEffectHit(false, owner->HitFlagB, owner->HitFlagC, nullptr, ShotTags::kRelicHit,
                        static_cast<float>(owner->Damage), NuvraEngine::Vector3(0, 0, 0));
}

void CompanionFollower::Leave()
{
    if (leaving)
        return;
    // Set before Destroy, so that the OnDestroy which follows skips a second Remove.
    leaving = true;
    if (upgrade != nullptr)
        upgrade->Remove(this);
    NuvraEngine::Object::Destroy(get_gameObject());
}

void CompanionFollower::OnDestroy()
{
    // A companion destroyed by anything else leaves the list as well.
    if (!leaving && upgrade != nullptr)
        upgrade->Remove(this);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CompanionFollower, "Game", "CompanionFollower", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(upgrade, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(orbitAngle, kFieldPublic)
    VORPEX_FIELD(hit, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(leaving, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnDestroy)
VORPEX_END_CLASS()
