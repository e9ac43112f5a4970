/*
 * Grows a visual over the skill's grow time, then once lifts randomly picked enemies in range and
 * clears its own objects away. Start reads the upgrade and builds the hit; on the frame the growth
 * ends, Update calls Burst and AfterBurst and starts DelayedRemoval. The burst flag marks a spent
 * field and also an idle one whose Start failed. The enemy sequences are static coroutines on the
 * upgrade manager that take arguments in place of field members, so they go on after the field is
 * destroyed.
 */
#include "Game/World/Upgrades/LiftField.h"

#include "Game/Combat/Area/AreaHits.h"
#include "Game/Combat/Effects/ControlEffects.h"
#include "Game/Combat/Effects/MarkEffects.h"
#include "Game/Combat/GameUtil.h"
#include "Game/Combat/Skills/Placed/LiftFieldUpgrade.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/UI/Indicators/TargetIndicatorManager.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Game/World/Stats/StatKey.h"
#include "Kits/Waypath/WaypathCore.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/InstanceAs.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>

namespace Game
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

// The boss's bump when its record gives no curve: up and back down.
constexpr int32_t kBumpEase = 5;

bool Alive(Object* object) { return Object::op_Implicit(object); }

void DestroyIfAlive(GameObject* object)
{
    if (Alive(object))
        Object::Destroy(object);
}

// Gives null for a missing prefab; the lift sequences then run without a visual.
GameObject* Clone(GameObject* prefab, Vector3 at)
{
    if (!Alive(prefab))
        return nullptr;
    return NuvraEngine::CheckedCast<GameObject>(Object::Instantiate(prefab, at, Quaternion::get_identity()));
}

// Where the sequences that outlive the field run.
NuvraEngine::ScriptBehaviour* SequenceHost()
{
    UpgradeManager* manager = UpgradeManager::get_Instance();
    return Alive(manager) ? manager : nullptr;
}

// Without a living upgrade manager the routine is not started at all, and none of its steps
// happen.
void RunOnHost(Nuvra::Vorpex::ManagedEnumerator routine)
{
    if (NuvraEngine::ScriptBehaviour* host = SequenceHost())
        host->StartCoroutine(routine);
}

// The sequences move this transform; an enemy without a separate body is moved by its own
// transform.
NuvraEngine::Transform* Body(EnemyCharacter* enemy)
{
    NuvraEngine::Transform* body = enemy->get_BodyTransform();
    return Alive(body) ? body : enemy->get_transform();
}

// LiftBoss undoes this with AddTarget on the same root and kind. An ordinary enemy is killed at
// the end of its lift, so its indicator is not put back.
void HideIndicator(EnemyCharacter* enemy)
{
    if (!enemy->settings->noIndicator)
        TargetIndicatorManager::RemoveTarget(enemy->settings->root, enemy->IndicatorKind());
}

// Progress per second: a lift time of 0.5 gives 2, so a frame of 0.02 seconds at a time factor of
// 1 adds 0.04. Zero or less avoids the division and gives a rate so large that practically the
// first frame finishes the lift.
float Rate(float liftTime) { return liftTime > 0.0f ? 1.0f / liftTime : 1.0e9f; }

// The stun and the hold every lifted enemy carries until its sequence
// ends them; the hold is the one returned.
TimedEffect* HoldForLift(EnemyCharacter* enemy, TimedEffect*& stun)
{
    stun = enemy->RegisterHitEffect(AnimatorFreezeEffect::New(NewString(LiftField::kStunName), 0.0f), false, false);
    return enemy->RegisterHitEffect(MarkerEffect::New(NewString(LiftField::kHoldName), 0.0f), true, true);
}
} // namespace

void LiftField::Start()
{
    elapsed = 0.0f;
    UpgradeManager* manager = UpgradeManager::get_Instance();
    upgrade = Alive(manager) && manager->slotTable != nullptr ? manager->slotTable->liftFieldUpgrade : nullptr;
    if (upgrade == nullptr)
    {
        NuvraEngine::Debug::LogError(NewString("Lift field: no lift upgrade in the slot table; the field stays idle"));
        // Marks the field as spent, so Update returns at once and never reaches the growth or the
        // burst.
        burst = true;
        return;
    }
    NuvraEngine::Transform* own = get_transform();
    const Vector3 at = own->get_position();
    // The damage is fixed here, at the level the field starts with. Radius, grow time and target
    // count are asked from the upgrade again at each use, so a level gained during the growth can
    // change those but not the damage.
    hit = HitData::Make(true, upgrade->knockback, upgrade->heavy, upgrade->bigShake,
                        reinterpret_cast<System::Object*>(upgrade->pushback), NewString(kHitSource), false,
                        upgrade->LevelDamage(), at);
    visual = Alive(upgrade->visualPrefab)
                 ? NuvraEngine::InstanceAs<GameObject>(Object::Instantiate(upgrade->visualPrefab, at, own->get_rotation()))
                 : nullptr;
    if (visual == nullptr)
    {
        NuvraEngine::Debug::LogError(
            NewString("Lift field: the visual prefab is missing or not a game object; the field stays idle"));
        burst = true;
        return;
    }
    visual->get_transform()->set_localScale(upgrade->startScale);
    // The ring is optional, unlike the visual, and takes the full radius at once: a radius of 3
    // gives a scale of (3, 1, 3).
    if (Alive(upgrade->ringPrefab))
    {
        ring = NuvraEngine::InstanceAs<GameObject>(Object::Instantiate(upgrade->ringPrefab, at, own->get_rotation()));
        const float r = upgrade->LevelRadius();
        if (ring != nullptr)
            ring->get_transform()->set_localScale(Vector3(r, 1.0f, r));
    }
    if (EffectSpawner* spawner = EffectSpawner::get_Instance(); Alive(spawner) && Alive(startEffect))
        spawner->SpawnAt(startEffect, own, false, kEffectLifetime);
    // Level 1 shows the first list and hides the second; from level 2 on it is the other way
    // round. Either list may be null or hold empty entries.
    const bool higher = upgrade->level > 1;
    for (int32_t at = 0; levelOneObjects != nullptr && at < levelOneObjects->GetCount(); ++at)
        if (Alive((*levelOneObjects)[at]))
            (*levelOneObjects)[at]->SetActive(!higher);
    for (int32_t at = 0; higherLevelObjects != nullptr && at < higherLevelObjects->GetCount(); ++at)
        if (Alive((*higherLevelObjects)[at]))
            (*higherLevelObjects)[at]->SetActive(higher);
    RequestGraphUpdate();
}

void LiftField::Update()
{
    if (burst || upgrade == nullptr)
        return;
    // Growth follows the player's pace: at a time factor of 0.5, a grow time of 2 needs 4 seconds
    // of deltaTime. A grow time of zero or less makes t equal 1, so the field bursts on its first
    // Update.
    elapsed += NuvraEngine::Time::get_deltaTime() * PlayerTimeFactor();
    const float grow = upgrade->LevelGrowTime();
    const float t = grow > 0.0f ? elapsed / grow : 1.0f;
    if (t < 1.0f)
    {
        const Vector3 from = upgrade->startScale;
        const float r = upgrade->LevelRadius();
        // Only x and z move towards the radius; y keeps the height of the start scale.
        if (Alive(visual))
            visual->get_transform()->set_localScale(
                Vector3::Lerp(from, Vector3(r, from.y, r), GameUtil::Ease(upgrade->easeKind, t)));
        return;
    }
    Burst();
    AfterBurst();
    RunOnHost(DelayedRemoval(this, upgrade));
}

void LiftField::Burst()
{
    // Set before any of the returns below, so a field that finds no registry or no enemy is spent
    // as well and does not try again next frame.
    burst = true;
    GameAudioManager::PlaySound(NewString(kLiftSound));
    const Vector3 at = get_transform()->get_position();
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (!Alive(registry))
        return;
    auto* candidates = registry->GetEnemiesNear(at.x, at.y, at.z, upgrade->LevelRadius());
    if (candidates == nullptr || candidates->GetCount() == 0)
        return;
    // Reached only with at least one enemy in range, so a burst over empty floor does not shake
    // the camera.
    if (GameCamera* camera = registry->get_GameCamera(); Alive(camera))
        camera->AddDefaultShake(upgrade->bigShake);
    const int32_t most = upgrade->LevelMaxTargets();
    // Each drawn enemy leaves the list, which is what rules out repeats. With 5 candidates and a
    // maximum of 3, the draws are over 5, 4 and 3 entries; with 2 candidates the loop stops after
    // the second. A candidate that LiftEnemy turns down still uses up its pick.
    for (int32_t pick = 0; pick < most && candidates->GetCount() > 0; ++pick)
    {
        const int32_t index = NuvraEngine::Random::Range(0, candidates->GetCount());
        LiftEnemy((*candidates)[index]);
        ListRemoveAt(candidates, index);
    }
}

void LiftField::LiftEnemy(EnemyCharacter* enemy)
{
    if (!Alive(enemy) || enemy->get_IsDead())
        return;
    ++lifted;
    // The hit and the floor height are passed by value, because the field may be gone before the
    // sequence reads them.
    if (enemy->settings->kind == kBossKind)
        RunOnHost(LiftBoss(enemy, upgrade, hit));
    else
        RunOnHost(LiftOrdinary(enemy, upgrade, hit, get_transform()->get_position().y));
}

void LiftField::AfterBurst()
{
    // Collapse destroys the visual and the ring too, so a field removed at the burst takes both
    // along shortly after, whatever their own removal modes say.
    if (upgrade->fieldRemoval == LiftFieldUpgrade::kAtBurst)
        Invoke(NewString(kCollapseMethod), kCollapseDelay);
    if (upgrade->ringRemoval == LiftFieldUpgrade::kAtBurst && Alive(ring))
        Object::Destroy(ring);
    if (upgrade->visualRemoval == LiftFieldUpgrade::kAtBurst && Alive(visual))
        Object::Destroy(visual);
}

void LiftField::Collapse()
{
    DestroyIfAlive(visual);
    DestroyIfAlive(ring);
    // The steps below still use this object's transform and layer, so they rely on Destroy not
    // taking effect within this call.
    Object::Destroy(get_gameObject());
    GameAudioManager::PlaySound(NewString(kCollapseSound));
    if (EffectSpawner* spawner = EffectSpawner::get_Instance(); Alive(spawner) && Alive(endEffect))
        spawner->SpawnAt(endEffect, get_transform(), false, kEffectLifetime);
    get_gameObject()->set_layer(GameUtil::get_Layer11());
    RequestGraphUpdate();
}

// Asked for by Start and by Collapse, so the graphs are brought up to date both when the field
// appears and when it goes. Without an active core nothing happens.
void LiftField::RequestGraphUpdate()
{
    Waypath::WaypathCore* core = Waypath::WaypathCore::active;
    if (!Alive(core))
        return;
    core->UpdateGraphsInBounds(
        NuvraEngine::Bounds(get_transform()->get_position() + Vector3(0.0f, 0.5f, 0.0f), Vector3(1.0f, 1.0f, 1.0f)),
        kGraphUpdateDelay);
}

Nuvra::Vorpex::ManagedEnumerator LiftField::DelayedRemoval(LiftField* field, LiftFieldUpgrade* from)
{
    // This wait counts console seconds, while the lifts advance by deltaTime times the player's
    // factor, so with time slowed the field's parts can go while enemies are still rising.
    co_yield ScreenTimeUtil::WaitConsoleSeconds(from->liftTime);
    if (from->ringRemoval == LiftFieldUpgrade::kAfterLift)
        DestroyIfAlive(field->ring);
    if (from->visualRemoval == LiftFieldUpgrade::kAfterLift)
        DestroyIfAlive(field->visual);
    // The ring and visual tests above cope with objects that are already gone; this one keeps a
    // field destroyed during the wait from collapsing.
    if (from->fieldRemoval == LiftFieldUpgrade::kAfterLift && Alive(field))
        field->Collapse();
}

// Raises the enemy by liftHeight from where it stood, then kills it with Die and not with TakeHit.
// The stun and the hold are not ended here, since the enemy does not come back down.
Nuvra::Vorpex::ManagedEnumerator LiftField::LiftOrdinary(EnemyCharacter* enemy, LiftFieldUpgrade* from, HitData hit,
                                                         float floorY)
{
    TimedEffect* stun = nullptr;
    HoldForLift(enemy, stun);
    enemy->DisableBody();
    HideIndicator(enemy);
    NuvraEngine::Transform* body = Body(enemy);
    const Vector3 start = body->get_position();
    // The visual is placed at the field's floor height under the enemy, whatever the height of the
    // enemy's body.
    GameObject* liftVisual = Clone(from->enemyLiftPrefab, Vector3(start.x, floorY, start.z));
    if (liftVisual != nullptr)
        RunOnHost(GrowLiftVisual(liftVisual, enemy->get_Radius()));
    const Vector3 to = start + Vector3(0.0f, from->liftHeight, 0.0f);
    const float rate = Rate(from->liftTime);
    float progress = 0.0f;
    while (progress < 1.0f)
    {
        // The first pass writes the start position, as time is added only after the yield.
        // Progress is therefore below 1 at each write, and the last step up to 1 goes straight to
        // the kill.
        body->set_position(Vector3::Lerp(start, to, GameUtil::Ease(kLiftEase, progress)));
        co_yield nullptr;
        // An enemy destroyed on the way has nothing left to strike: its
        // sequence ends here, with its visual.
        if (!Alive(enemy) || !Alive(body))
        {
            DestroyIfAlive(liftVisual);
            co_return;
        }
        progress += NuvraEngine::Time::get_deltaTime() * rate * PlayerTimeFactor();
    }
    // Counts only enemies still at full health, so one that was hurt before or during the lift
    // adds to neither statistic. The test has to come before Die, while the health is still what
    // the lift left.
    if (enemy->health->current == enemy->get_MaxHealth())
    {
        ProgressTracker::AddToStat(NewString(kLiftKillStat), 1);
        ProgressTracker::AddToStat(JoinStatKey(NewString(kLiftKillOfPrefix), enemy->GetEnemyId()), 1);
    }
    enemy->Die(from->bigShake, hit);
    DestroyIfAlive(liftVisual);
}

// The movement, the effect, the strike and the visual's removal are separate routines with their
// own timers. Their order depends on the upgrade's delays, so the strike may land while the boss
// is up or after it is back down.
Nuvra::Vorpex::ManagedEnumerator LiftField::LiftBoss(EnemyCharacter* boss, LiftFieldUpgrade* from, HitData hit)
{
    TimedEffect* stun = nullptr;
    TimedEffect* hold = HoldForLift(boss, stun);
    boss->DisableBody();
    HideIndicator(boss);
    NuvraEngine::Transform* body = Body(boss);
    const Vector3 start = body->get_position();
    const float rate = Rate(from->liftTime);
    GameObject* liftVisual = Clone(from->bossLiftPrefab, start);
    if (liftVisual != nullptr)
        RunOnHost(GrowLiftVisual(liftVisual, boss->get_Radius()));
    RunOnHost(DelayedBossEffect(boss, from));
    RunOnHost(DelayedStrike(boss, hold, from->bossStrikeDelay, hit));
    // The visual's removal belongs to this routine alone, which is why the early return in the
    // loop below can leave the visual as it is.
    if (liftVisual != nullptr)
        RunOnHost(DelayedDestroy(liftVisual, from->bossVisualLife));
    float progress = 0.0f;
    while (progress < 1.0f)
    {
        const float height =
            from->bossCurve != nullptr ? from->bossCurve->Evaluate(progress) : GameUtil::Ease(kBumpEase, progress);
        body->set_position(Vector3(start.x, height * from->liftHeight, start.z));
        co_yield nullptr;
        if (!Alive(boss) || !Alive(body))
            co_return;
        progress += NuvraEngine::Time::get_deltaTime() * rate * PlayerTimeFactor();
    }
    // The loop's last write was made below progress 1, and a curve need not end at zero, so the
    // exact start position is put back before the body is enabled.
    body->set_position(start);
    // A boss that the strike has killed gets no indicator back, and one that never had an
    // indicator is left without.
    if (!boss->get_IsDead() && !boss->settings->noIndicator)
        TargetIndicatorManager::AddTarget(boss->settings->root, boss->IndicatorKind());
    boss->EnableBody();
    // By reference: the strike may have ended the hold already.
    if (stun != nullptr)
        boss->EndTimedEffectInstance(stun);
    if (hold != nullptr)
        boss->EndTimedEffectInstance(hold);
}

// Widens the visual from nothing to the given size in x and z, with y staying 1. At 6.0240965 per
// second this takes about 0.166 seconds at a time factor of 1. The loop condition ends the routine
// if the visual is destroyed first, as happens when an enemy vanishes or dies early.
Nuvra::Vorpex::ManagedEnumerator LiftField::GrowLiftVisual(GameObject* liftVisual, float size)
{
    const Vector3 from(0.0f, 1.0f, 0.0f);
    const Vector3 to(size, 1.0f, size);
    float progress = 0.0f;
    while (Alive(liftVisual))
    {
        progress += NuvraEngine::Time::get_deltaTime() * kVisualGrowRate * PlayerTimeFactor();
        if (progress >= 1.0f)
        {
            liftVisual->get_transform()->set_localScale(to);
            co_return;
        }
        liftVisual->get_transform()->set_localScale(Vector3::Lerp(from, to, progress));
        co_yield nullptr;
    }
}

Nuvra::Vorpex::ManagedEnumerator LiftField::DelayedBossEffect(EnemyCharacter* boss, LiftFieldUpgrade* from)
{
    co_yield ScreenTimeUtil::WaitConsoleSeconds(from->bossEffectDelay);
    if (!Alive(boss))
        co_return;
    // The body is read after the wait, so the effect appears where the boss is by then and not
    // where its lift began.
    NuvraEngine::Transform* body = Body(boss);
    if (EffectSpawner* spawner = EffectSpawner::get_Instance(); Alive(spawner) && Alive(from->bossHitEffect))
        spawner->Spawn(from->bossHitEffect, nullptr, body->get_position(), body->get_rotation(), kEffectLifetime);
}

Nuvra::Vorpex::ManagedEnumerator LiftField::DelayedStrike(EnemyCharacter* boss, TimedEffect* hold, float delay,
                                                          HitData hit)
{
    co_yield ScreenTimeUtil::WaitConsoleSeconds(delay);
    if (!Alive(boss))
        co_return;
    // The hold is taken off before the hit, so the boss no longer carries it when TakeHit runs.
    if (hold != nullptr)
        boss->EndTimedEffectInstance(hold);
    boss->TakeHit(hit);
}

Nuvra::Vorpex::ManagedEnumerator LiftField::DelayedDestroy(GameObject* liftVisual, float delay)
{
    co_yield ScreenTimeUtil::WaitConsoleSeconds(delay);
    DestroyIfAlive(liftVisual);
}
} // namespace Game

// Collapse is called by name through Invoke in AfterBurst, so this entry, the method's name and
// kCollapseMethod have to agree.
VORPEX_BEGIN_CLASS(Game::LiftField, "Game", "LiftField", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(upgrade, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(elapsed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hit, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(startEffect, kFieldPublic)
    VORPEX_FIELD(endEffect, kFieldPublic)
    VORPEX_FIELD(levelOneObjects, kFieldPublic)
    VORPEX_FIELD(higherLevelObjects, kFieldPublic)
    VORPEX_FIELD(visual, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(ring, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(burst, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lifted, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Collapse)
VORPEX_END_CLASS()
