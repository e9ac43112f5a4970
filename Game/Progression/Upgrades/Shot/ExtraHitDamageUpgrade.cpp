/*
 * Latches a boost on the first hurt: OnPlayerHurt sets Triggered, Refresh clears it, and the bonus
 * getters read it through IsBoosting, which also needs an active upgrade.
 */
#include "Game/Progression/Upgrades/Shot/ExtraHitDamageUpgrade.h"

#include "Game/Progression/Upgrades/Shot/ShotEffectSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void ExtraHitDamageUpgrade::ManagedConstructor()
{
    PassiveUpgradeEffect::ManagedConstructor();
    // The shot bonus is returned as it is, while the two factors lose 1 first: an AttackFactor of
    // 1.25 gives 0.25.
    HitDamageBonus = 4.0f;
}

bool ExtraHitDamageUpgrade::OnPlayerHurt(PlayerCharacter*)
{
    // Further hurts neither replay the sound nor report a start.
    if (Triggered)
        return false;
    Triggered = true;
    PlayEffectSound(kTriggerSound);
    return true;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ExtraHitDamageUpgrade, "Game", "ExtraHitDamageUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(HitDamageBonus, kFieldPublic)
    VORPEX_FIELD(Overlays, kFieldPublic)
    VORPEX_FIELD(AttachedPrefabs, kFieldPublic)
    VORPEX_FIELD(BodyPrefabs, kFieldPublic)
    VORPEX_FIELD(AttackFactor, kFieldPublic)
    VORPEX_FIELD(DamageFactor, kFieldPublic)
    VORPEX_FIELD(Triggered, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
