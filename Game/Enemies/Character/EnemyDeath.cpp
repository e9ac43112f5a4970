// The death of an enemy after its bookkeeping: the kill statistics, the
// effects and icons it carried, the hooks of the player, the upgrades, the
// HUD and the score, the death event, its spawner, the sounds, the
// camera's shake, the body and its launch, and the drops. A handler of the
// death event may destroy the enemy's object, so every step after it
// checks what is still alive, and the drops fall where the body was before
// the event.

#include "Game/Combat/Effects/MarkEffects.h"
#include "Game/Combat/Effects/TimedEffect.h"
#include "Game/Combat/PushbackSettings.h"
#include "Game/Combat/Remains/EnemyRemains.h"
#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/TextEquality.h"
#include "Game/Enemies/Character/EnemyBodyAtDeath.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Platform/Vorpex/GCVector.h"
#include "Game/Enemies/Character/EnemyDeathSettings.h"
#include "Game/Enemies/Character/EnemyEvents.h"
#include "Game/Enemies/Character/EnemyGuard.h"
#include "Game/Enemies/Character/TimedEffectHolder.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Enemies/Sound/EnemySounds.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Score/ScoreKeeper.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/UI/GameUiController.h"
#include "Game/UI/Hud/HudPresenter.h"
#include "Game/World/Spawning/EnemySpawner.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Game/Progression/PickupSpawner.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/UI/GaugeBar.h"
#include "Game/UI/Indicators/TargetIndicatorManager.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Game/World/Stats/StatKey.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Object;
using NuvraEngine::Vector3;

namespace
{
// Carries an enemy from its last hit to its drops. Die takes it out of the shared lists once and
// hands the hit to RunDeathSequence, which settles effects, carried objects and upgrades before
// the death event is raised. After the event the path splits: if the enemy is gone, only its
// spawner and the drops are served; otherwise the sounds, the effect, the camera shake and the
// body follow. CorpseLaunchRoutine finishes the launch at the end of the frame, so it has to check
// again what still exists.
constexpr int32_t kKillMarkKind = 9;
constexpr int32_t kDeathSound = 3;
constexpr int32_t kHeavyDeathSound = 4;
constexpr float kBodyRemovalDelay = 0.05f;
constexpr float kComponentRetireDelay = 2.5f;
// A launch without an origin starts this far in front of and above the corpse.
constexpr float kLaunchOriginOffset = 0.5f;
constexpr float kExternalLaunchFactor = 0.5f;
constexpr float kExternalLaunchLift = 0.25f;

// Falls back to the enemy's own transform when the body's transform is missing, so there is a drop
// position in either case.
Vector3 BodyPosition(EnemyCharacter* enemy)
{
    return Object::op_Implicit(enemy->bodyTransform) ? enemy->bodyTransform->get_position()
                                                     : enemy->get_transform()->get_position();
}

// Stops kinds 0 up to, but not including, kLivingKindCount. The death runs it twice: before the
// sequence, and again after the death sound has been started.
void StopLivingSounds(EnemyCharacter* enemy)
{
    for (int32_t kind = 0; kind < EnemySounds::kLivingKindCount; ++kind)
        enemy->StopSound(kind);
}

// Ends every effect present now, over a copy because ending removes an
// effect from the list; whether one of them was a kill mark.
bool EndEffects(EnemyCharacter* enemy)
{
    auto* list = enemy->effects->list;
    Nuvra::Vorpex::GCVector<TimedEffect*> kept;
    for (int32_t at = 0; list != nullptr && at < list->GetCount(); ++at)
        kept.push_back((*list)[at]);
    bool marked = false;
    for (TimedEffect* effect : kept)
    {
        // The kind is read before End, while the effect is still in place. Either the kind or the
        // class is enough to make it a kill mark, and one mark among several effects is enough for
        // the result.
        marked = marked || effect->kind == kKillMarkKind || dynamic_cast<KillMarkEffect*>(effect) != nullptr;
        effect->End(enemy);
    }
    return marked;
}

void DestroyCarried(EnemyCharacter* enemy)
{
    if (enemy->attachedObjects != nullptr)
    {
        for (int32_t at = 0; at < enemy->attachedObjects->get_Count(); ++at)
        {
            if (Obj<GameObject> icon = enemy->attachedObjects->GetValueAt(at))
                Object::Destroy(icon.Get());
        }
        // Cleared only after the loop, since removing entries during it would shift the indexes
        // still to be visited.
        enemy->attachedObjects->Clear();
        if (enemy->attachments != nullptr)
            enemy->attachments->Clear();
    }
    for (int32_t at = 0; enemy->spawnedObjects != nullptr && at < enemy->spawnedObjects->GetCount(); ++at)
    {
        if (Obj<GameObject> spawned = (*enemy->spawnedObjects)[at])
            Object::Destroy(spawned.Get());
    }
}

// Turns a destroyed player into a plain null, so callers need only a null test.
PlayerCharacter* LivePlayer()
{
    PlayerCharacter* player = CurrentPlayerOrNone();
    return Object::op_Implicit(player) ? player : nullptr;
}

// Outside normal runs a plain kill refreshes the HUD's kill display; the
// guided run counts every kill.
void CountKillForMode(bool heavyHit)
{
    const int32_t mode = CurrentGameMode();
    // In mode 1 a plain kill refreshes the display and raises both counters, while a heavy kill
    // raises only the counters. In mode 0 neither block runs.
    if (mode != 0 && !heavyHit)
    {
        if (HudPresenter* hud = HudPresenter::get_Instance(); Object::op_Implicit(hud))
            hud->RefreshKillDisplay();
    }
    if (mode == 1)
    {
        if (GameUiController* ui = GameUiController::get_Instance(); Object::op_Implicit(ui))
        {
            ++ui->killCounter;
            // The steps' goal counter of the tutorial level.
            ui->set_StepCount3(ui->get_StepCount3() + 1);
        }
    }
}

// The last living enemy of the mark's group takes the player's mark with
// it. The dying enemy has left the registry already.
void ReleaseGroupMark(EnemyCharacter* enemy)
{
    System::String* name = enemy->get_gameObject()->get_name();
    if (!TextIs(name, Names::kMarkGroupEnemyName))
        return;
    EntityRegistry* registry = EntityRegistry::get_Instance();
    auto* enemies = Object::op_Implicit(registry) ? registry->GetEnemies() : nullptr;
    for (int32_t at = 0; enemies != nullptr && at < enemies->GetCount(); ++at)
    {
        EnemyCharacter* other = (*enemies)[at];
        // The name must match exactly. Enemies already marked dead do not count as survivors, even
        // if they are still listed. With no registry or no list the loop finds nobody, and this
        // enemy counts as the last.
        if (other != enemy && Object::op_Implicit(other) && !other->isDead &&
            TextEquals(other->get_gameObject()->get_name(), name))
            return;
    }
    if (PlayerCharacter* player = LivePlayer())
        player->OnLastGroupEnemyKilled();
}

// Runs while the enemy's object still exists, ahead of the death event. Kills whose source is not
// a player attack, such as a forced kill without a source, depend on IsPlayerAttackSource to be
// turned away.
void RunOnKillUpgrade(EnemyCharacter* enemy, System::String* source)
{
    UpgradeManager* manager = UpgradeManager::get_Instance();
    UpgradeEffect* upgrade = Object::op_Implicit(manager) ? manager->onKillUpgrade : nullptr;
    if (upgrade != nullptr && upgrade->IsActive() && EnemyCharacter::IsPlayerAttackSource(source))
        upgrade->OnEnemyKilled(enemy);
}

void RaiseDeathEvent(EnemyCharacter* enemy, bool heavy)
{
    if (enemy->onDeath == nullptr)
        return;
    // The array holds the addresses of this function's own parameters, in the order the event
    // declares: the enemy, then the heavy flag. They are valid only during the call.
    void* arguments[] = {&enemy, &heavy};
    enemy->onDeath->DynamicInvoke(arguments);
}

} // namespace

// Does its work for the first call only; later calls return at the isDead test. The bigShake flag
// matters only for the camera's shake near the end of the sequence.
void EnemyCharacter::Die(bool bigShake, HitData hit)
{
    if (isDead)
        return;
    SetRegistered(false);
    LeaveDecisionGroup();
    // Only an enemy that showed an indicator (set up, not kept off it) has
    // one to remove.
    if (!settings->noIndicator && Object::op_Implicit(bodyTransform))
        TargetIndicatorManager::RemoveTarget(settings->root, IndicatorKind());
    StopLivingSounds(this);
    // Set before the sequence starts, so a handler or upgrade that calls Die again from inside it
    // cannot run the death a second time.
    isDead = true;
    RunDeathSequence(bigShake, hit);
}

void EnemyCharacter::RunDeathSequence(bool bigShake, HitData hit)
{
    // The statistics and the mode counters see only the hit's own heavy flag. A kill mark makes
    // the death heavy further down, after both have been recorded.
    RecordKillStatistics(hit, hit.heavy != 0);
    CountKillForMode(hit.heavy != 0);
    if (Object::op_Implicit(health->bar))
        health->bar->get_gameObject()->SetActive(false);
    ReleaseHeldTargetPoint(this);
    // EndEffects must stay on the left of the test: with hit.heavy first, a heavy hit would skip
    // the call and leave the effects running.
    const bool heavy = EndEffects(this) || hit.heavy != 0;
    DestroyCarried(this);
    ReleaseGroupMark(this);
    RunOnKillUpgrade(this, hit.source);
    if (heavy)
    {
        if (PlayerCharacter* player = LivePlayer())
            player->OnHeavyKill();
    }

    // The drops fall where the body was now, whatever the event's handlers
    // do, and the spawner hears of the object even when a handler took it.
    const Vector3 dropAt = BodyPosition(this);
    // Kept in a local because the enemy may no longer be able to give its object once the handlers
    // have run.
    GameObject* own = get_gameObject();
    RaiseDeathEvent(this, heavy);
    // Told before the check for a destroyed enemy, so the kill is scored on both paths.
    if (ScoreKeeper* score = ScoreKeeper::get_Instance(); Object::op_Implicit(score))
        score->OnEnemyKilled(this, heavy);
    if (!Object::op_Implicit(this) || !Object::op_Implicit(get_gameObject()))
    {
        // The early way out repeats the two steps that must not be lost. Each path tells the
        // spawner once and asks for drops once.
        TellSpawner(own);
        DropOnDeath(heavy, dropAt);
        return;
    }

    if (destroyListOnDeath)
    {
        for (int32_t at = 0; destroyOnDeath != nullptr && at < destroyOnDeath->GetCount(); ++at)
        {
            if (Obj<GameObject> gone = (*destroyOnDeath)[at])
                Object::Destroy(gone.Get());
        }
    }
    if (Obj<GameObject> destroyed = death->destroyedObject)
        Object::Destroy(destroyed.Get());
    if (Obj<GameObject> hiddenObject = death->hiddenObject)
        hiddenObject->SetActive(false);
    if (guard->up)
        BreakGuard();
    TellSpawner(own);

    // An enemy without a heavy death sound plays the ordinary one, even for a heavy death.
    const bool heavySound = heavy && sounds->ForKind(kHeavyDeathSound) != nullptr;
    PlaySound(heavySound ? kHeavyDeathSound : kDeathSound);
    StopLivingSounds(this);
    // The effect is spawned under the body's parent, not under the body, so removing the body
    // alone does not take the effect with it.
    if (death->deathEffect && Obj<GameObject>(death->deathEffectPrefab) && Object::op_Implicit(bodyTransform))
    {
        if (Obj<EffectSpawner> spawner = EffectSpawner::get_Instance())
            spawner->Spawn(death->deathEffectPrefab, bodyTransform->get_parent(),
                           bodyTransform->get_position() + Vector3(0.0f, death->deathEffectHeight, 0.0f),
                           bodyTransform->get_rotation(), death->deathEffectLifetime);
    }
    if (Obj<EntityRegistry> registry = EntityRegistry::get_Instance())
    {
        if (Obj<GameCamera> camera = registry->get_GameCamera())
            camera->AddDefaultShake(bigShake);
    }
    GameObject* launched = LeaveBodyAtDeath(this);
    // The coroutine runs on this component, so it is started only while the component is active
    // and enabled. A hit without knockback still launches the corpse when the settings give a
    // launch speed above 0.
    if ((hit.knockback != 0 || death->launchSpeed > 0) && get_isActiveAndEnabled())
        StartCoroutine(CorpseLaunchRoutine(launched, hit, heavy));
    DropOnDeath(heavy, dropAt);
}

// Takes the object as an argument instead of asking the enemy for it, because this is also called
// after the object was destroyed.
void EnemyCharacter::TellSpawner(GameObject* gone)
{
    if (Obj<EnemySpawner> group = spawner)
        group->OnEnemyGone(gone);
}

void EnemyCharacter::DropOnDeath(bool heavy, Vector3 at)
{
    if (death->noDrops || CurrentGameMode() == 1)
        return;
    // The effective kind, not the kind, tells a boss's drops: only an
    // effective kind of 3 makes them boss drops.
    PickupSpawner::SpawnEnemyDrops(settings->kind, heavy, settings->effectiveKind, settings->dropTier, at);
}

void EnemyCharacter::RemoveBodySoon()
{
    // The colliders go off at once, so the body blocks nothing during the short delay before it is
    // destroyed.
    for (int32_t at = 0; colliders != nullptr && at < colliders->GetLength(); ++at)
    {
        if (Obj<NuvraEngine::CapsuleCollider> collider = (*colliders)[at])
            collider->set_enabled(false);
    }
    Object::Destroy(get_gameObject(), kBodyRemovalDelay);
}

Nuvra::Vorpex::ManagedEnumerator EnemyCharacter::RetireAnimatedBody()
{
    auto* capsules = get_gameObject()->GetComponentsInChildren<NuvraEngine::CapsuleCollider>();
    for (int32_t at = 0; capsules != nullptr && at < capsules->GetLength(); ++at)
        (*capsules)[at]->set_enabled(false);
    co_yield NuvraEngine::WaitForSeconds::New(kComponentRetireDelay);
    // Destroys only this component; the object with its animated body stays.
    Object::Destroy(this);
}

Nuvra::Vorpex::ManagedEnumerator EnemyCharacter::CorpseLaunchRoutine(GameObject* launched, HitData hit, bool heavy)
{
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    if (!Object::op_Implicit(launched))
        co_return;
    EnemyRemains* remains = launched->GetComponent<EnemyRemains>();
    // Past this point, remains can be missing only for an external body, and that branch returns
    // before Explode is reached.
    if (!Object::op_Implicit(remains) && !externalBody)
        co_return;
    PushbackSettings* settingsUsed = PushbackFor(hit, heavy);
    float speed = static_cast<float>(death->launchSpeed);
    // The configured launch speed is a floor for the random one. With a floor of 5, a draw of 9
    // gives 9 and a draw of 3 gives 5. Without knockback or settings the floor itself is used.
    if (hit.knockback != 0 && settingsUsed != nullptr)
        speed = std::max(NuvraEngine::Random::Range(settingsUsed->launchSpeedRange.x, settingsUsed->launchSpeedRange.y),
                         speed);
    if (DevConsole::HitLogOn())
        NuvraEngine::Debug::Log(NewString((std::string(Nuvra::Vorpex::StringToUtf8(get_gameObject()->get_name()).c_str()) +
                                           " corpse launched at " + std::to_string(speed))
                                              .c_str()));
    // Raised before the external body's factor is applied, so handlers are given the full speed.
    if (onCorpseLaunch != nullptr)
    {
        void* arguments[] = {&hit, &speed};
        onCorpseLaunch->DynamicInvoke(arguments);
    }
    NuvraEngine::Transform* body = Object::op_Implicit(bodyTransform) ? bodyTransform : launched->get_transform();
    Vector3 origin = hit.origin;
    // An origin of exactly zero means none was given. For an upright body at (2, 0, 4) facing
    // along z the origin becomes (2, 0.5, 4.5), and a launchHeight of 1 then lifts it to y 1.5.
    if (origin.x == 0.0f && origin.y == 0.0f && origin.z == 0.0f)
        origin = body->get_position() + body->get_forward() * kLaunchOriginOffset + body->get_up() * kLaunchOriginOffset;
    origin.y += death->launchHeight;
    if (externalBody)
    {
        // A speed of 10 reaches the external body's rigidbodies as 5.
        speed *= kExternalLaunchFactor;
        auto* bodies = get_gameObject()->GetComponentsInChildren<NuvraEngine::Rigidbody>();
        for (int32_t at = 0; bodies != nullptr && at < bodies->GetLength(); ++at)
            (*bodies)[at]->AddExplosionForce(speed, origin, 0.0f, kExternalLaunchLift,
                                             NuvraEngine::ForceMode::VelocityChange);
        co_return;
    }
    remains->Explode(origin, speed);
}
} // namespace Game
