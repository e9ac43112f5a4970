/*
 * Drives a projectile through two legs, out to a send point and back to the player, with hits
 * along the way. Launch must run first: it copies the skill's values, fixes the destination and
 * the starting heading, and takes the runner's number. Steer then runs the legs, switching once
 * through the outbound flag, while Update drops secondary shots on a random timer if Launch
 * enabled them. HandleHit sorts what the runner touches into enemies and props, and both paths
 * build their hit from the same data. A push ends the steering described here and leaves movement
 * to the base class.
 */
#include "Game/Enemies/Allies/SummonedAllyRunner.h"

#include "Game/Combat/Area/PropHitReceiver.h"
#include "Game/Combat/Effects/PeriodicHitEffect.h"
#include "Game/Combat/Skills/Launched/LaunchSupport.h"
#include "Game/Combat/Skills/Launched/SummonRowSkill.h"
#include "Game/Core/GameNames.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>
#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Vector3;

// The engine's own truth test rather than a pointer comparison, because a destroyed object can
// still be held by a non-null pointer.
bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

// Reads x as the lower and y as the upper bound of the range.
float Draw(NuvraEngine::Vector2 range) { return NuvraEngine::Random::Range(range.x, range.y); }

// The squared distance on the ground plane.
float FlatDistanceSq(Vector3 a, Vector3 b)
{
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}
} // namespace

void SummonedAllyRunner::ManagedConstructor()
{
    // The base defaults go in first, so they cannot overwrite the values set here.
    Projectile::ManagedConstructor();
    returnTurnTime = 2.0f;
    outbound = true;
    spawnSoundPending = true;
}

// A tie does not simply go up: 2.5 gives 2, while 3.5 gives 4.
int32_t SummonedAllyRunner::RoundDamage(float damage)
{
    // The default rounding mode sends halves to the even neighbour.
    return static_cast<int32_t>(std::nearbyint(damage));
}

void SummonedAllyRunner::Launch(SummonRowSkill* skill, Vector3 sendPoint)
{
    // Hits carry the outbound text from here on; Steer swaps it for the return text at the turn.
    hitReference2 = NewString(kOutboundSource);
    set_KillStatId(NewString(kKillStatistic));
    // Damage and speed come from the skill, but the lifetime is the one already held in the
    // projectile's own data.
    SetData(ShotData(skill, RoundDamage(skill->AllyDamage()), skill->allySpeed, data.lifetime));

    dropsChildren = skill->level >= skill->allyUpgradeLevel;
    if (dropsChildren)
    {
        childPrefab = skill->allyPrefab;
        childIntervalRange = skill->allyValueA;
        childYawStepRange = skill->allyValueB;
        childYaw = NuvraEngine::Random::Range(0.0f, 360.0f);
        // The first drop waits for a drawn interval as well, so no shot appears at the moment of
        // launch.
        childTimer = Draw(childIntervalRange);
    }
    childData = ShotData(skill, skill->allySecondDamage, skill->allySecondSpeed, skill->allySecondLifetime);

    NuvraEngine::Transform* transform = get_CachedTransform();
    // The send point is taken at the runner's own height. LookAt therefore gives a level heading,
    // and the runner does not tilt towards a higher or lower target.
    destination = Vector3(sendPoint.x, transform->get_position().y, sendPoint.z);
    transform->LookAt(destination);
    set_Direction(transform->get_forward());
    // Kept for the way back, where Steer blends from this heading towards the player.
    initialHeading = direction;

    PlayerCharacter* caster = skill->player;
    hitInterval = Alive(caster) && caster->weaponSet != nullptr ? caster->weaponSet->fireInterval : 0.0f;
    // Squared once here because Steer compares it with a squared distance: a range of 3 is stored
    // as 9.
    turnRangeSq = skill->allyRange * skill->allyRange;
    // The number is taken before the counter rises, so consecutive launches from one skill get
    // different numbers and with them different touch keys.
    allyIndex = skill->summonCounter;
    ++skill->summonCounter;
    hitReference1 = reinterpret_cast<System::Object*>(skill->pushback);
}

void SummonedAllyRunner::Start()
{
    Projectile::Start();
    // A turn time of 0 or less turns at once: 1/0 would leave the rate
    // infinite and the progress never advancing.
    returnTurnRate = returnTurnTime > 0.0f ? 1.0f / returnTurnTime : 0.0f;
}

void SummonedAllyRunner::Update()
{
    // The base update runs first, so if it stops or finishes the runner, no shot is dropped in
    // that same frame.
    Projectile::Update();
    if (!dropsChildren || stopped || finished)
        return;
    // The timer runs on the projectile's scaled time, so a timeFactor of 0.5 doubles the wait
    // between drops.
    childTimer -= NuvraEngine::Time::get_deltaTime() * timeFactor;
    if (childTimer >= 0.0f)
        return;
    // The timer is drawn afresh and the overshoot is discarded, which limits the runner to one
    // drop per frame even after a long frame.
    childTimer = Draw(childIntervalRange);
    DropChild();
}

void SummonedAllyRunner::DropChild()
{
    if (!Alive(childPrefab))
        return;
    // The yaw accumulates from the random start angle, so each shot is turned relative to the
    // last: 350 plus a step of 30 gives 380, the same direction as 20.
    childYaw += Draw(childYawStepRange);
    const NuvraEngine::Quaternion yaw = NuvraEngine::Quaternion::Euler(0.0f, childYaw, 0.0f);
    // The offset is rotated by the same yaw the copy receives, so place and facing turn together.
    // At yaw 0 the shot sits 0.3 along the world x axis from the runner.
    const Vector3 at = get_CachedTransform()->get_position() + yaw * Vector3(kChildOffset, 0.0f, 0.0f);
    auto* copy = static_cast<NuvraEngine::GameObject*>(NuvraEngine::Object::Instantiate(childPrefab, at, yaw));
    Projectile* child = Alive(copy) ? copy->GetComponent<Projectile>() : nullptr;
    if (!Alive(child))
    {
        // A secondary prefab without its shot is no shot: nothing is left over.
        if (Alive(copy))
            NuvraEngine::Object::Destroy(copy);
        return;
    }
    child->SetData(childData);
    // The handler is looked up by its name and its single parameter, so renaming OnChildEnded
    // means changing this string and the registration at the end as well.
    child->Finished = static_cast<ProjectileFinishedHandler*>(Nuvra::Vorpex::NewDelegate(
        ProjectileFinishedHandler::VorpexClass(), this,
        Nuvra::ScriptingClassFindMethod(SummonedAllyRunner::VorpexClass(), "OnChildEnded", 1)));
    // The summon sound belongs to the first shot that really spawns; a failed drop leaves the flag
    // set for the next one.
    if (spawnSoundPending)
    {
        spawnSoundPending = false;
        GameAudioManager::PlaySound(NewString(kSummonSound));
    }
}

void SummonedAllyRunner::OnChildEnded(Projectile* child)
{
    if (child != nullptr)
        damageDealt += child->get_DamageDealt();
}

void SummonedAllyRunner::AddImpulse(Vector3 impulse)
{
    // On the first push the model is turned back to its travel direction, since on the way back it
    // already faces the player while the direction still lags behind. A zero direction is skipped
    // because it has no facing to give.
    if (!pushed)
    {
        pushed = true;
        if (direction.get_sqrMagnitude() > 0.0f)
            get_CachedTransform()->set_forward(direction);
    }
    Projectile::AddImpulse(impulse);
}

void SummonedAllyRunner::Steer()
{
    // Once pushed, the runner neither turns round nor checks for home, so it no longer ends by
    // reaching the player.
    if (pushed)
    {
        Projectile::Steer();
        return;
    }
    NuvraEngine::Transform* transform = get_CachedTransform();
    const Vector3 position = transform->get_position();
    if (outbound)
    {
        // The distance is measured in all three axes. The frame that flips the flag still moves on
        // the old heading; the blend towards the player begins with the next call.
        if ((destination - position).get_sqrMagnitude() < turnRangeSq)
        {
            outbound = false;
            hitReference2 = NewString(kReturnSource);
        }
        Projectile::Steer();
        return;
    }
    if (returnTurnTime <= 0.0f)
    {
        returnProgress = 1.0f;
    }
    else if (returnElapsed < returnTurnTime)
    {
        // With a turn time of 2 the rate is 0.5, so one second after the turn the progress is 0.5.
        // The last step may carry it past 1, which the check below treats as complete.
        returnElapsed += NuvraEngine::Time::get_deltaTime() * timeFactor;
        returnProgress = returnElapsed * returnTurnRate;
    }
    if (!Alive(player) || !Alive(player->get_BodyTransform()))
    {
        // No player to run back to: the runner keeps its heading until its
        // lifetime ends.
        Projectile::Steer();
        return;
    }
    const Vector3 home = player->get_BodyTransform()->get_position();
    // The model faces the player at once, at its own height, while the direction of travel catches
    // up through the blend.
    transform->LookAt(Vector3(home.x, position.y, home.z));
    const Vector3 forward = transform->get_forward();
    // The factor slows the runner in mid-turn: it is 1 at progress 0, falls to 0.25 at 0.5 and
    // climbs back to 1 at the end, where the plain forward vector takes over without a jump.
    if (returnProgress < 1.0f)
        set_Direction(Vector3::Lerp(initialHeading, forward, returnProgress) *
                      (std::fabs(0.5f - returnProgress) * 1.5f + 0.25f));
    else
        set_Direction(forward);
    // Height is ignored, so a body transform above the ground does not keep the runner away. The
    // limit of 0.25 is squared and means half a unit.
    if (FlatDistanceSq(position, home) < kHomeDistanceSq)
    {
        GameAudioManager::PlaySound(NewString(kReturnSound));
        Finish();
        return;
    }
    Projectile::Steer();
}

void SummonedAllyRunner::Finish()
{
    // The summon sound is stopped here rather than at the home check, so it also ends when the
    // runner finishes in some other way that calls Finish.
    GameAudioManager::StopSound(NewString(kSummonSound));
    Projectile::Finish();
}

System::String* SummonedAllyRunner::TouchKey()
{
    // The outbound text is used on both legs, so a touch on the way back finds the hit left on the
    // way out. Runner 3 uses "SummonedAllyOut3".
    return NewString((std::string(kOutboundSource) + std::to_string(allyIndex)).c_str());
}

HitData SummonedAllyRunner::TouchHit(bool withOwner)
{
    // The source text is read at the time of the touch, so hits on the two legs are told apart by
    // it. The skill's pushback object goes in only when asked for, which TouchEnemy does and
    // TouchProp does not.
    return HitData::Make(data.bigShake, data.knockback, data.heavy, data.guardBreak, withOwner ? hitReference1 : nullptr,
                         hitReference2, data.areaHit, static_cast<float>(data.GetDamage()),
                         get_CachedTransform()->get_position());
}

void SummonedAllyRunner::HandleHit(NuvraEngine::Collider* other)
{
    // Solid colliders are ignored; an enemy or prop has to present a trigger to be hit.
    if (!Alive(other) || !other->get_isTrigger())
        return;
    if (other->CompareTag(NewString(Names::kEnemyTag)))
        TouchEnemy(other);
    else if (other->CompareTag(NewString(Names::kPropTag)))
        TouchProp(other);
}

void SummonedAllyRunner::TouchEnemy(NuvraEngine::Collider* other)
{
    // The search goes up the hierarchy because the touched collider may sit on a child of the
    // enemy.
    EnemyCharacter* enemy = other->GetComponentInParent<EnemyCharacter>();
    if (!Alive(enemy))
        return;
    System::String* key = TouchKey();
    // Still marked by this runner's last touch: the touch takes it off
    // instead of stacking a second one.
    if (TimedEffect* running = enemy->FindTimedEffect(key); running != nullptr)
    {
        enemy->EndTimedEffectInstance(running);
        return;
    }
    enemy->RegisterHitEffect(PeriodicHitEffect::New(key, TouchHit(true), hitInterval, kTouchDuration), false, false);
}

void SummonedAllyRunner::TouchProp(NuvraEngine::Collider* other)
{
    HitData hit = TouchHit(false);
    // The hit travels as a boxed copy up through the prop's parents, and a prop without a receiver
    // is no error.
    other->get_gameObject()->SendMessageUpwards(NewString(Names::kHitMessage),
                                                Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<HitData>(), &hit),
                                                NuvraEngine::SendMessageOptions::DontRequireReceiver);
}
} // namespace Game

// Values marked as not serialized are working state filled by Launch, Start and the updates.
// OnChildEnded has to be listed because DropChild finds it by name.
VORPEX_BEGIN_CLASS(Game::SummonedAllyRunner, "Game", "SummonedAllyRunner", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(childPrefab, kFieldPublic)
    VORPEX_FIELD(childData, kFieldPublic)
    VORPEX_FIELD(dropsChildren, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(initialHeading, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(destination, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(turnRangeSq, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(returnElapsed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(returnTurnTime, kFieldPublic)
    VORPEX_FIELD(returnTurnRate, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(returnProgress, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hitInterval, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(childIntervalRange, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(childTimer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(childYaw, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(childYawStepRange, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(outbound, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(spawnSoundPending, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(allyIndex, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(pushed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnChildEnded)
VORPEX_END_CLASS()
