/*
 * Runs a timed pulling field frame by frame. Configure (from an upgrade) or Init (from a pull
 * zone) sets the numbers, Start makes the two lists, and Update then drives everything: at
 * intervals Capture adds newcomers to the lists, and in each frame the pull methods move, hold or
 * drop what is listed. The lists are the shared state: an enemy or shot is affected only while it
 * has an entry. Update ends in Finish, which reports the end, releases the enemies and destroys
 * the object.
 */
#include "Game/World/AttractionField.h"

#include "Game/Combat/Effects/ControlEffects.h"
#include "Game/Combat/Effects/MarkEffects.h"
#include "Game/Combat/Effects/ModifierEffects.h"
#include "Game/Combat/Effects/PeriodicHitEffect.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Upgrades/AttractionFieldUpgrade.h"
#include "Game/Combat/Skills/Placed/PullZoneSkill.h"
#include "Game/World/Projectiles/Projectile.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>

namespace Game
{
namespace
{
using NuvraEngine::Obj;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

// A capture comes when the timer passes this; the timer then starts over
// at 0, so captures are this far apart or a little more.
constexpr float kCaptureTick = 0.1f;

// Entries can outlive what they point to, since an enemy or shot may be destroyed between two
// frames, so the pull methods and Finish ask the engine before using a stored pointer.
bool Alive(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}

// Drops the height, so pull distances and directions lie in the ground plane and nothing is
// dragged up or down.
Vector3 Flat(Vector3 v)
{
    return Vector3(v.x, 0.0f, v.z);
}

PlayerCharacter* ThePlayer()
{
    return Obj<EntityRegistry>(EntityRegistry::get_Instance())->GetPlayer();
}
} // namespace

// DynamicInvoke takes the addresses of the arguments, so the slot holds where the parameter lies,
// not the field pointer itself. The parameter lives until the call returns.
void FieldFinishedCallback::Invoke(AttractionField* field)
{
    void* arguments[] = {&field};
    DynamicInvoke(arguments);
}

void AttractionField::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    captureSoundInterval = 0.3f;
    // Starts with a callback that does nothing, so a field nobody listens to can still report its
    // end. The method is looked up by its text name, so a rename must also change this string and
    // the registration at the end.
    finished = static_cast<FieldFinishedCallback*>(Nuvra::Vorpex::NewDelegate(
        FieldFinishedCallback::VorpexClass(), nullptr,
        AttractionField::VorpexClass()->FindMethod("IgnoreFinished", 1, Nuvra::Vorpex::kFindMethodStaticOnly)));
}

// Copies the upgrade's current level into the field once. Later level or multiplier changes do not
// reach a field already configured. The fraction of the level's damage is cut off first: 12.7 with
// a multiplier of 1.5 gives 12 * 1.5 = 18, not 19.05.
void AttractionField::Configure(AttractionFieldUpgrade* upgrade)
{
    if (upgrade == nullptr)
        NuvraEngine::RaiseNullObjReference();
    AttractionFieldUpgrade* from = upgrade;
    const float multiplier = Obj<PlayerCharacter>(ThePlayer())->GetAttackMultiplier();
    // The level's damage is a whole number before the multiplier applies.
    const float damage = static_cast<float>(static_cast<int32_t>(from->LevelValue(from->damages))) * multiplier;
    hit = HitData::Make(true, from->hitFlagA, from->hitFlagB, from->hitFlagC, from->hitEffectPrefab,
                        NewString(kSourceTag), false, damage, Vector3(0.0f, 0.0f, 0.0f));
    hitInterval = from->hitInterval;
    pullSpeed = from->pullSpeed;
    projectileCoreRadius = from->projectileCoreRadius;
    duration = from->LevelValue(from->durations);
    radius = from->LevelValue(from->radii);
    coreRadius = from->coreRadius;
    stationaryCoreRadius = from->stationaryCoreRadius;
    // Below the projectile level Capture skips shots and Update never calls PullProjectiles; the
    // turn rates are zeroed to match.
    attractProjectiles = from->level >= from->projectileLevel;
    turnRateNear = attractProjectiles ? from->turnRateNear : 0.0f;
    turnRateFar = attractProjectiles ? from->turnRateFar : 0.0f;
}

// Sets only the time, radius, pull and core values and restarts the clock. The hit, its interval,
// the stationary core radius and the projectile settings stay as they were, and enemies already
// listed stay listed.
void AttractionField::Init(PullZoneSkill* skill)
{
    if (skill == nullptr)
        NuvraEngine::RaiseNullObjReference();
    duration = skill->GrowDuration();
    radius = skill->attractionA;
    pullSpeed = skill->attractionB;
    coreRadius = skill->attractionC;
    elapsed = 0.0f;
    // Starting below the tick by the delay puts the first capture just after captureDelay: with a
    // delay of 0.5 the timer starts at -0.4 and passes 0.1 once a little over 0.5 of scaled time
    // has gone by.
    captureTimer = kCaptureTick - captureDelay;
}

// Does not touch the values from Configure or Init, so either may run before it. It must run
// before the first pull, as nothing else creates the lists.
void AttractionField::Start()
{
    elapsed = 0.0f;
    enemies = Nuvra::Vorpex::New<System::Collections::Generic::List<AttractedNme>>();
    projectiles = Nuvra::Vorpex::New<System::Collections::Generic::List<AttractedProj>>();
    cachedTransform = get_transform();
    captureTimer = kCaptureTick - captureDelay;
}

void AttractionField::Update()
{
    // No lists means Start has not run yet, so there is no cached transform to measure from
    // either.
    if (enemies == nullptr)
        return;
    const float factor = Obj<PlayerCharacter>(ThePlayer())->get_TimeFactor();
    const float deltaTime = NuvraEngine::Time::get_deltaTime();
    const float step = deltaTime * factor;
    elapsed += step;
    // Tested before capturing and pulling, so the frame that reaches the duration only cleans up.
    // A duration of 0 ends the field on its first update.
    if (elapsed >= duration)
    {
        Finish();
        return;
    }
    captureTimer += step;
    if (captureTimer > kCaptureTick)
    {
        Capture();
        // Set to 0 instead of reduced by the tick, so a long frame brings one capture and no
        // backlog of them.
        captureTimer = 0.0f;
    }
    PullEnemies(step);
    if (attractProjectiles)
        PullProjectiles(step, factor, deltaTime);
}

// Adds whatever is in radius and not yet listed; it never removes anything, which is left to the
// pull methods and Finish. An enemy that was dropped for leaving the radius can therefore be
// captured again at a later tick.
void AttractionField::Capture()
{
    EntityRegistry* registry = Obj<EntityRegistry>(EntityRegistry::get_Instance()).operator->();
    const Vector3 p = cachedTransform->get_position();
    auto* near = registry->GetEnemiesInRadius(nullptr, p.x, p.y, p.z, radius);
    for (int32_t at = 0; at < near->GetCount(); ++at)
    {
        EnemyCharacter* enemy = (*near)[at];
        // The registry returns enemies that are already held as well. A second entry would pull
        // the same enemy twice per frame.
        bool held = false;
        for (int32_t entry = 0; entry < enemies->GetCount() && !held; ++entry)
            held = (*enemies)[entry].enemy == enemy;
        if (held)
            continue;
        enemies->Add(AttractedNme{enemy->get_gameObject(), enemy});
        const float now = NuvraEngine::Time::get_time();
        // The clock does not advance within a frame, so a group caught in one capture makes at
        // most one sound as long as the interval is not negative. This uses game time, not the
        // player's time factor.
        if (now - lastCaptureSoundTime > captureSoundInterval)
        {
            GameAudioManager::PlaySound(NewString(kCaptureSound));
            lastCaptureSoundTime = now;
        }
    }
    if (!attractProjectiles)
        return;
    auto* shots = registry->GetProjectilesInRadius(p.x, p.y, p.z, radius);
    for (int32_t at = 0; at < shots->GetCount(); ++at)
    {
        NuvraEngine::GameObject* object = (*shots)[at]->get_gameObject();
        Projectile* projectile = object->GetComponent<Projectile>();
        // The registry's result may include objects without a Projectile component, and shots can
        // opt out of attraction.
        if (projectile == nullptr || !projectile->attractable)
            continue;
        bool held = false;
        for (int32_t entry = 0; entry < projectiles->GetCount() && !held; ++entry)
            held = (*projectiles)[entry].projectile == projectile;
        if (!held)
            projectiles->Add(AttractedProj{object, projectile});
    }
}

// Gives each listed enemy one outcome per frame: forgotten when dead, released when outside the
// radius, held in the core, or drawn closer. The walk runs backwards so that removing an entry
// cannot make it skip one not yet visited.
void AttractionField::PullEnemies(float step)
{
    const Vector3 p = cachedTransform->get_position();
    for (int32_t at = enemies->GetCount() - 1; at >= 0; --at)
    {
        const AttractedNme entry = (*enemies)[at];
        EnemyCharacter* enemy = entry.enemy;
        // A dead or destroyed enemy is only taken off the list; its effects are not looked up, as
        // the object may be gone.
        if (!Alive(enemy) || enemy->get_IsDead())
        {
            ListRemoveAt(enemies, at);
            continue;
        }
        const Vector3 d = Flat(p - enemy->GetRootTransform()->get_position());
        const float w = d.get_magnitude();
        if (w > radius)
        {
            ReleaseEnemy(at);
            continue;
        }
        const bool stationary = enemy->settings->weightClass == kStationaryMobility;
        // An immovable enemy is never moved by the step below, so it has a reach of its own. With
        // a core radius of 1 and a stationary one of 3, an immovable enemy 2 away is held where it
        // stands, while any other at that distance is still pulled.
        if (w < coreRadius || (stationary && w < stationaryCoreRadius))
        {
            GameAudioManager::PlaySound(NewString(kCoreSound));
            // The same text names the periodic hit and marks the source. ReleaseEnemy finds the
            // effects again by these four names, so a name changed or added here must be matched
            // there.
            System::String* tag = NewString(kSourceTag);
            enemy->RegisterHitEffect(IncapacitateEffect::New(NewString(kStunName), duration), true, true);
            PeriodicHitEffect* periodic = PeriodicHitEffect::New(tag, hit, hitInterval, 0.0f);
            // The stack count each landing adds to the field's total.
            periodic->set_Value(1);
            // The callback is bound to this field, so landings are counted on the field that
            // created the effect.
            periodic->notifier = static_cast<PeriodicHitNotifier*>(Nuvra::Vorpex::NewDelegate(
                PeriodicHitNotifier::VorpexClass(), this,
                AttractionField::VorpexClass()->FindMethod("OnPeriodicHitApplied", 1, Nuvra::Vorpex::kFindMethodInstanceOnly)));
            enemy->RegisterHitEffect(periodic, true, true);
            enemy->RegisterHitEffect(VulnerabilityEffect::New(NewString(kTagName), tag, 0.0f), true, true);
            enemy->RegisterHitEffect(MarkerEffect::New(NewString(kMarkerName), duration), true, true);
        }
        else if (enemy->externalBody)
        {
            // An external-body enemy moves by its separate physics body.
            NuvraEngine::Rigidbody* body = enemy->movement->externalRigidbody;
            // The force is the whole flat offset, so it grows with distance: 4 units away pulls
            // twice as hard as 2. The pull speed and the step play no part here.
            Obj<NuvraEngine::Rigidbody>(body)->AddForce(d, NuvraEngine::ForceMode::Force);
        }
        else if (!stationary && w > 0.0f)
        {
            // The enemy's own object moves by the step: its body may sit
            // above it, and starting from the body's point would lift the
            // enemy by that height every frame.
            NuvraEngine::Transform* moved = Obj<NuvraEngine::GameObject>(entry.nme)->get_transform();
            // Dividing by w turns d into a direction, so the move is pullSpeed * step long at any
            // distance. For d = (3, 0, 4), w = 5, speed 10 and step 0.02 the factor is 0.04 and
            // the move (0.12, 0, 0.16), which is 0.2 long. The test for w above 0 keeps the
            // division valid.
            moved->set_position(moved->get_position() + d * (pullSpeed * step / w));
        }
    }
}

// Shots moved by offsets are shifted towards the centre; the others keep their own flight and are
// only turned towards it. A shot outside the radius is simply forgotten and keeps the heading it
// has by then.
void AttractionField::PullProjectiles(float step, float factor, float deltaTime)
{
    const Vector3 p = cachedTransform->get_position();
    for (int32_t at = projectiles->GetCount() - 1; at >= 0; --at)
    {
        Projectile* projectile = (*projectiles)[at].projectile;
        if (!Alive(projectile) || projectile->finished)
        {
            ListRemoveAt(projectiles, at);
            continue;
        }
        NuvraEngine::Transform* shot = projectile->get_CachedTransform();
        const Vector3 d = Flat(p - shot->get_position());
        const float w = d.get_magnitude();
        // At the exact centre there is no direction, and dividing by 0 would spoil the shot's
        // position or rotation.
        const Vector3 n = w > 0.0f ? d * (1.0f / w) : Vector3(0.0f, 0.0f, 0.0f);
        if (w > radius)
        {
            ListRemoveAt(projectiles, at);
            continue;
        }
        if (w < projectileCoreRadius)
            projectile->EndFlight();
        if (projectile->motionKind == Projectile::kMovedByOffsets)
        {
            projectile->MoveByOffset(n * (pullSpeed * step));
            continue;
        }
        // Picks the turn rate by distance, with the near rate from the core inwards. With radius 8
        // and core 2, a shot 6 away gets (6 - 2) / 8 = 0.5, halfway between the two rates.
        const float fraction = radius > 0.0f ? NuvraEngine::Mathf::Clamp01((w - projectileCoreRadius) / radius) : 0.0f;
        const float rate = NuvraEngine::Mathf::Lerp(turnRateNear, turnRateFar, fraction);
        const Vector3 forward = shot->get_forward();
        // Rounding can push the dot product of two unit vectors slightly past 1, where the arc
        // cosine has no value.
        const float cosine = std::clamp(Vector3::Dot(forward, n), -1.0f, 1.0f);
        const float angle = NuvraEngine::Mathf::Acos(cosine) * 57.29578f;
        // The cross product's height tells the side: facing +z with the centre towards +x gives
        // +1, a positive turn about the up axis. A centre exactly behind gives 0 and so the
        // negative turn.
        const float sign = Vector3::Cross(forward, n).y > 0.0f ? 1.0f : -1.0f;
        // Both values are in degrees, and the smaller one wins so the shot does not swing past the
        // centre. At a rate of 180, factor 0.5 and a 0.02 second frame it turns at most 1.8
        // degrees.
        shot->Rotate(Vector3(0.0f, sign, 0.0f), std::min(angle, factor * rate * deltaTime));
    }
}

namespace
{
// Refreshed with what it has left: a timed effect runs its time again from
// the release, an untimed one (the periodic hit, the tag) has nothing left
// and ends. Kept, an untimed core effect would hold the enemy for the rest
// of the run, and by its name it would take the place of every later
// field's own (a pull's harmless hit standing in for a field that hurts).
void RefreshOrEnd(EnemyCharacter* enemy, const char* name)
{
    System::String* effectName = NewString(name);
    TimedEffect* running = enemy->FindTimedEffect(effectName);
    // An enemy that was pulled but never reached the core carries none of these effects, which is
    // normal on release.
    if (running == nullptr)
        return;
    if (running->timed == 1)
        running->ResetTimer(-1.0f);
    else
        enemy->EndTimedEffect(effectName);
}
} // namespace

// Needs a living enemy, as it looks up effects on it; callers check that first. The entry is
// removed last, so the index must not be used for this enemy afterwards.
void AttractionField::ReleaseEnemy(int32_t index)
{
    EnemyCharacter* enemy = (*enemies)[index].enemy;
    RefreshOrEnd(enemy, kStunName);
    RefreshOrEnd(enemy, kSourceTag);
    RefreshOrEnd(enemy, kTagName);
    RefreshOrEnd(enemy, kMarkerName);
    ListRemoveAt(enemies, index);
}

// Reached only from Update, after its check that the lists exist.
void AttractionField::Finish()
{
    // Called before anything is let go, so a listener still sees the captured counts and the final
    // total.
    if (finished != nullptr)
        finished->Invoke(this);
    GameAudioManager::StopSound(NewString(kLoopSound));
    for (int32_t at = enemies->GetCount() - 1; at >= 0; --at)
    {
        if (Alive((*enemies)[at].enemy))
            ReleaseEnemy(at);
        else
            ListRemoveAt(enemies, at);
    }
    // Shots carry no effects from the field, so forgetting them is enough.
    for (int32_t at = projectiles->GetCount() - 1; at >= 0; --at)
        ListRemoveAt(projectiles, at);
    NuvraEngine::Object::Destroy(get_gameObject());
}

// Adds the effect's value, which PullEnemies sets to 1, so damageTotal counts landings and not the
// damage in the hit.
void AttractionField::OnPeriodicHitApplied(PeriodicHitEffect* effect)
{
    if (effect != nullptr)
        damageTotal += effect->get_Value();
}
} // namespace Game

// FindMethod is given IgnoreFinished and OnPeriodicHitApplied as text, so both must stay
// registered in the AttractionField table below.
VORPEX_BEGIN_VALUE_TYPE(Game::AttractedNme, "Game", "AttractedNme", NuvraEngine::kGameScriptImageName,
                        kTypeAttributePublic)
    VORPEX_FIELD(nme, kFieldPublic)
    VORPEX_FIELD(enemy, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(Game::AttractedProj, "Game", "AttractedProj", NuvraEngine::kGameScriptImageName,
                        kTypeAttributePublic)
    VORPEX_FIELD(proj, kFieldPublic)
    VORPEX_FIELD(projectile, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::FieldFinishedCallback, "Game", "FieldFinishedCallback", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(Invoke)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::AttractionField, "Game", "AttractionField", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(lastCaptureSoundTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(captureSoundInterval, kFieldPublic)
    VORPEX_FIELD(hit, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hitInterval, kFieldPublic)
    VORPEX_FIELD(captureDelay, kFieldPublic)
    VORPEX_FIELD(duration, kFieldPublic)
    VORPEX_FIELD(radius, kFieldPublic)
    VORPEX_FIELD(coreRadius, kFieldPublic)
    VORPEX_FIELD(stationaryCoreRadius, kFieldPublic)
    VORPEX_FIELD(projectileCoreRadius, kFieldPublic)
    VORPEX_FIELD(pullSpeed, kFieldPublic)
    VORPEX_FIELD(elapsed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(enemies, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(projectiles, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(captureTimer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(attractProjectiles, kFieldPublic)
    VORPEX_FIELD(turnRateNear, kFieldPublic)
    VORPEX_FIELD(turnRateFar, kFieldPublic)
    VORPEX_FIELD(finished, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(cachedTransform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(damageTotal, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Configure)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnPeriodicHitApplied)
    VORPEX_METHOD(IgnoreFinished)
    VORPEX_METHOD(get_CachedTransform)
    VORPEX_METHOD(set_CachedTransform)
    VORPEX_METHOD(get_DamageTotal)
    VORPEX_METHOD(set_DamageTotal)
VORPEX_END_CLASS()
