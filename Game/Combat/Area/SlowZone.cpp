/*
 * Slows an enemy whose collider enters the trigger. OnTriggerEnter filters by tag, finds the
 * enemy, then either restarts its running slow or registers a new SlowEffect built from the values
 * set by Configure. No exit handler exists, so leaving the zone does not end the slow.
 */
#include "Game/Combat/Area/SlowZone.h"

#include "Game/Combat/Effects/ControlEffects.h"
#include "Game/Core/GameNames.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using Nuvra::Vorpex::NewString;

void SlowZone::Configure(float slow, float bossSlow, float duration)
{
    slowFactor = slow;
    bossSlowFactor = bossSlow;
    slowDuration = duration;
}

void SlowZone::OnTriggerEnter(NuvraEngine::Collider* other)
{
    if (!NuvraEngine::Object::op_Implicit(other) || !other->CompareTag(NewString(Names::kEnemyTag)))
        return;
    // The tagged collider may sit on a child object, so the enemy is looked up through its
    // parents.
    EnemyCharacter* enemy = other->GetComponentInParent<EnemyCharacter>();
    if (!NuvraEngine::Object::op_Implicit(enemy))
        return;
    System::String* name = NewString(kEffectName);
    // The fixed effect name is the key here and at registration; a different name would stack
    // slows.
    if (enemy->RestartTimedEffect(name))
        return;
    // An enemy without settings gets the normal factor.
    const bool boss = enemy->settings != nullptr && enemy->settings->kind == kBossKind;
    enemy->RegisterHitEffect(SlowEffect::New(name, true, boss ? bossSlowFactor : slowFactor, slowDuration), false,
                             false);
    GameAudioManager::PlaySound(NewString(kSlowSound));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SlowZone, "Game", "SlowZone", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(slowFactor, kFieldPublic)
    VORPEX_FIELD(bossSlowFactor, kFieldPublic)
    VORPEX_FIELD(slowDuration, kFieldPublic)
    VORPEX_METHOD(OnTriggerEnter)
VORPEX_END_CLASS()
