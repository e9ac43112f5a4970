/*
 * Converts a hostile projectile in place instead of spawning a replacement. Deflect rejects
 * unsuitable shots before it changes anything, then rewrites motion, hit data, ownership and
 * layer, and leaves the sound and the stat for last. It sets hitsEnemies, which its own first
 * check rejects, so a turned shot is not turned again while that holds. Pulse is independent of
 * this and touches just the visual.
 */
#include "Game/Progression/Upgrades/Shot/DeflectUpgrade.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/Shot/ShotEffectSupport.h"
#include "Game/World/Projectiles/Projectile.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Game
{
void DeflectUpgrade::ManagedConstructor()
{
    PassiveUpgradeEffect::ManagedConstructor();
    MinSpeed = 12.0f;
}

bool DeflectUpgrade::Deflect(Projectile* projectile, float yaw)
{
    if (!IsActive() || !NuvraEngine::Obj<Projectile>(projectile) || projectile->get_IsFinished() ||
        projectile->hitsEnemies || projectile->get_Reflected())
        return false;
    // A turn about the vertical axis, applied to direction and velocity alike so that the two stay
    // in step; their vertical parts are unchanged.
    const NuvraEngine::Quaternion turn = NuvraEngine::Quaternion::Euler(0.0f, yaw, 0.0f);
    projectile->direction = turn * projectile->direction;
    projectile->velocity = turn * projectile->velocity;
    projectile->reflected = true;
    projectile->hitsEnemies = true;
    // A reference, not a copy: the writes below change the projectile's own data.
    ProjectileBasicData& data = projectile->data;
    // Without a damage table the shot keeps the damage it had; the speed table below is guarded in
    // the same way.
    if (data.damageByDifficulty != nullptr)
        data.SetIntForCurrentDifficulty(GetDamage());
    data.heavy = false;
    data.bigShake = false;
    data.knockback = false;
    data.guardBreak = false;
    data.areaHit = false;
    // MinSpeed is a floor, not a fixed speed: at 12, a shot of speed 8 leaves at 12 and one of 20
    // keeps 20.
    if (data.speedByDifficulty != nullptr)
        data.SetSpeed(std::max(MinSpeed, data.GetSpeed()));
    projectile->target = nullptr;
    projectile->player = CurrentPlayer();
    projectile->get_gameObject()->set_layer(GameUtil::get_Layer15());
    // The suffix is added to the existing reference, so the original source stays readable in
    // front of it. A null reference leaves the suffix alone.
    const std::string source =
        std::string(projectile->hitReference2 != nullptr ? Nuvra::Vorpex::StringToUtf8(projectile->hitReference2).c_str()
                                                         : "") +
        ShotTags::kDeflectSuffix;
    projectile->hitReference2 = Nuvra::Vorpex::NewString(source.c_str());
    if (DeflectSound != nullptr)
        SoundFacade::Play(DeflectSound, false);
    ProgressTracker::AddToStat(Nuvra::Vorpex::NewString(ShotTags::kDeflectCountStat), 1);
    return true;
}

float DeflectUpgrade::GetDamageValue() { return PerLevelValue(LevelValues, HardLevelValues); }

// Rounds to the nearest whole, halves away from zero: 7.5 gives 8 and 7.4 gives 7, where a bare
// cast would cut 7.9 to 7.
int32_t DeflectUpgrade::GetDamage() { return static_cast<int32_t>(std::lround(GetDamageValue())); }

void DeflectUpgrade::Pulse(float scale)
{
    if (!NuvraEngine::Object::op_Implicit(PulseVisual))
        return;
    // Height stays at 1, so the scale widens the visual without making it taller.
    PulseVisual->get_transform()->set_localScale(NuvraEngine::Vector3(scale, 1.0f, scale));
    auto* animators = PulseVisual->GetComponentsInChildren<NuvraEngine::Animator>(true);
    // A null array ends the loop before its length is read. The speed stays at 8 afterwards, as
    // nothing in this class sets it back.
    for (int32_t at = 0; animators != nullptr && at < static_cast<int32_t>(animators->GetLength()); ++at)
        (*animators)[at]->set_speed(8.0f);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::DeflectUpgrade, "Game", "DeflectUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(LevelValues, kFieldPublic)
    VORPEX_FIELD(HardLevelValues, kFieldPublic)
    VORPEX_FIELD(MinSpeed, kFieldPublic)
    VORPEX_FIELD(DeflectSound, kFieldPublic)
    VORPEX_FIELD(HitHeavy, kFieldPublic)
    VORPEX_FIELD(HitBigShake, kFieldPublic)
    VORPEX_FIELD(HitKnockback, kFieldPublic)
    VORPEX_FIELD(PulseVisual, kFieldPublic)
    VORPEX_METHOD(GetDamageValue)
    VORPEX_METHOD(GetDamage)
    VORPEX_METHOD(Pulse)
VORPEX_END_CLASS()
