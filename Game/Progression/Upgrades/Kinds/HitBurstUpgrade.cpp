/*
 * Answers a hit on the player with a sound, a pooled effect and a timed freeze on the enemies
 * nearby. OnPlayerHit first filters by ownership and hit source, then plays the burst, then asks
 * the entity registry for targets. Each living target gets two effects, the freeze and a visible
 * mark, with one shared duration.
 */
#include "Game/Progression/Upgrades/Kinds/HitBurstUpgrade.h"

#include "Game/Combat/Effects/ControlEffects.h"
#include "Game/Combat/Effects/VisualEffects.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;

constexpr int32_t kBossKind = 3;
} // namespace

void HitBurstUpgrade::ManagedConstructor()
{
    UpgradeEffect::ManagedConstructor();
    burstOnFirstSource = true;
}

void HitBurstUpgrade::OnPlayerHit(PlayerCharacter* player, System::String* sourceName)
{
    if (!IsActive() || !NuvraEngine::Object::op_Implicit(player))
        return;
    // Copied into a std::string because the converted text may be a temporary that ends with this
    // statement.
    const std::string source = sourceName != nullptr ? Nuvra::Vorpex::StringToUtf8(sourceName).c_str() : "";
    // Other source names pass whatever the flags say. With the first flag on and the second off,
    // "EnemyShot" bursts and "EnemyBeam" does not.
    if ((source == kFirstSource && !burstOnFirstSource) || (source == kSecondSource && !burstOnSecondSource))
        return;
    NuvraEngine::Transform* body = player->get_BodyTransform();
    if (!NuvraEngine::Object::op_Implicit(body))
        return;

    GameAudioManager::PlaySound(NewString(kBurstSound));
    // A missing pool costs only the visual; the freeze below still happens.
    if (EffectSpawner* pool = EffectSpawner::get_Instance(); NuvraEngine::Object::op_Implicit(pool))
        pool->Spawn(burstEffect, body->get_parent(), body->get_position(), body->get_rotation(), kBurstLifetime);

    // Without a registry the sound and effect have already played, but no enemy is frozen.
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (!NuvraEngine::Object::op_Implicit(registry))
        return;
    const NuvraEngine::Vector3 centre = body->get_position();
    auto* enemies = registry->GetEnemiesInRadius(nullptr, centre.x, centre.y, centre.z, radius);
    // The null test covers a query without a list, and the count is read again on each pass.
    for (int32_t index = 0; enemies != nullptr && index < enemies->GetCount(); ++index)
    {
        EnemyCharacter* enemy = (*enemies)[index];
        if (!NuvraEngine::Object::op_Implicit(enemy))
            continue;
        const bool boss = enemy->settings != nullptr && enemy->settings->kind == kBossKind;
        // With freezeTime 2 and a boss factor of 0.5, a boss freezes for 1 second and others for
        // 2. An enemy without settings counts as no boss.
        const float duration = freezeTime * (boss ? enemy->get_EffectDurationFactor() : 1.0f);
        enemy->RegisterHitEffect(AnimatorFreezeEffect::New(NewString(kFreezeKey), duration), true, true);
        // Uses the same duration as the freeze, so the mark does not outlast it.
        enemy->RegisterHitEffect(AttachedPrefabEffect::New(NewString(kMarkKey), freezeMark, false, false, duration),
                                 false, false);
    }
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::HitBurstUpgrade, "Game", "HitBurstUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(burstEffect, kFieldPublic)
    VORPEX_FIELD(freezeMark, kFieldPublic)
    VORPEX_FIELD(radius, kFieldPublic)
    VORPEX_FIELD(freezeTime, kFieldPublic)
    VORPEX_FIELD(burstOnFirstSource, kFieldPublic)
    VORPEX_FIELD(burstOnSecondSource, kFieldPublic)
    VORPEX_METHOD(OnPlayerHit)
VORPEX_END_CLASS()
