/*
 * Runs an enemy's ranged attack as a cycle of aiming, firing and pausing. Begin hands over to a
 * companion behaviour when one can start, or opens a volley at once; UpdateBehaviour then keeps
 * the aim, opens later volleys after the cooldown and, with timedFire, fires by its own timer. The
 * timer and the clip events both end in FireVolley, which plans the shots and starts a coroutine
 * for each. The firing flag splits the cycle into pause and volley, and nextFireTime carries the
 * pause from OnVolleyEnd to UpdateBehaviour.
 */
#include "Game/Enemies/Behaviours/Ranged/EnemyShootBehaviour.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/Projectiles/ArcingShellProjectile.h"
#include "Game/Combat/Projectiles/GroundMarkShotProjectile.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/Behaviours/BehaviourRecords.h"
#include "Game/Enemies/Behaviours/BehaviourTuning.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Game/World/Projectiles/Projectile.h"
#include "Game/World/Random/RandomTextList.h"
#include "Game/World/Tuning/DifficultyTables.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Kits/Waypath/WaypathCore.h"
#include "Kits/Waypath/WaypathRecords.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <string>

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Quaternion;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;

namespace
{
// The target selector's kind for the player.
constexpr int32_t kPlayerTarget = 0;
// The marker a marker-seeking shot flies to is named after its owner.
constexpr const char* kMarkerSuffix = " shot marker";

// Copies the converted text into a std::string while the temporary that holds it is still alive.
// The object is read without a check, so it must not be null.
std::string NameOf(NuvraEngine::Object* object)
{
    return Nuvra::Vorpex::StringToUtf8(object->get_name()).c_str();
}

// Null stands for a missing muzzle: StartVolley and UpdateAim then skip the muzzle correction, and
// FireVolley falls back to the enemy's own transform.
Transform* TransformOf(GameObject* object)
{
    return Obj<GameObject>(object) ? object->get_transform() : nullptr;
}
} // namespace

void EnemyShootBehaviour::ManagedConstructor()
{
    EnemyBehaviour::ManagedConstructor();
    iterativeLead = true;
    shotSound = 1;
    shotSoundInterval = 0.1f;
    cooldownMin = Nuvra::Vorpex::New<DifficultyFloatList>();
    cooldownMax = Nuvra::Vorpex::New<DifficultyFloatList>();
}

System::String* EnemyShootBehaviour::get_Name()
{
    return Nuvra::Vorpex::NewString(kName);
}

// With a companion, StartVolley sets the bool and OnVolleyEnd clears it, so the animator can tell
// a volley from the movement between two. Without a companion this class never writes it.
void EnemyShootBehaviour::SetAnimatorBool(bool value)
{
    if (!Obj<EnemyCharacter>(owner) || animatorBool == nullptr)
        return;
    System::String* name = animatorBool->get_Current();
    if (name == nullptr || name->GetLength() == 0)
        return;
    NuvraEngine::Animator* animator = owner->get_Animator();
    if (Obj<NuvraEngine::Animator>(animator))
        animator->SetBool(name, value);
}

void EnemyShootBehaviour::Begin()
{
    EnemyBehaviour::Begin();
    // End leaves this flag alone, so a volley that was cut short is cleared here. nextFireTime is
    // not reset, so a pause set by an earlier volley still holds when the companion starts again.
    firing = false;
    if (Obj<EnemyBehaviour>(companion) && companion->CanStart())
    {
        companion->Begin();
        SetAnimatorBool(false);
    }
    else
    {
        StartVolley();
    }
}

void EnemyShootBehaviour::End(bool fromSelection)
{
    // Begin and UpdateBehaviour drive the companion, so it has to be closed here too; it gets true
    // whatever fromSelection says.
    if (Obj<EnemyBehaviour>(companion))
        companion->End(true);
    EnemyBehaviour::End(fromSelection);
}

// Reports kRunning between volleys and kBusy for the whole volley, whether or not its shots have
// left yet.
int32_t EnemyShootBehaviour::UpdateBehaviour()
{
    const bool hasCompanion = NuvraEngine::Object::op_Implicit(companion);
    if (hasCompanion)
        companion->UpdateBehaviour();
    UpdateAim();
    if (!firing)
    {
        // Repeat volleys need a companion. Without one this update never opens a volley, and the
        // one from Begin stands alone.
        if (hasCompanion && nextFireTime <= NuvraEngine::Time::get_time())
            StartVolley();
        return kRunning;
    }
    if (!timedFire)
        return kBusy;
    // The timer is tested before and after the step, so the crossing happens once per volley. With
    // a fireDelay of 0.5 and steps of 0.2 it reads 0.2, 0.4, 0.6 and fires on the third update;
    // from then on this block is skipped until StartVolley resets the timer.
    if (fireTimer <= fireDelay)
    {
        const float factor = Obj<EnemyCharacter>(owner) ? owner->get_TimeFactor() : 1.0f;
        fireTimer += EnemyCharacter::get_TimeStep() * factor;
        if (fireTimer > fireDelay)
        {
            FireFromMuzzle();
            if (movement != nullptr && movement->twinMuzzle)
                FireFromSecondMuzzle();
        }
    }
    return kBusy;
}

// cooldownMin alone decides unless randomCooldown is set. A result of exactly zero has its own
// meaning in OnVolleyEnd: it ends the behaviour instead of pausing it.
float EnemyShootBehaviour::GetCooldown()
{
    const float low = DifficultyTables::GetFloat(cooldownMin, 1.0f);
    if (!randomCooldown)
        return low;
    return NuvraEngine::Random::Range(low, DifficultyTables::GetFloat(cooldownMax, 1.0f));
}

// The result is the predicted position minus the current one: a player now at x 5 and predicted at
// x 7 gives 2 on x. A missing registry, player or body gives zero, which leaves the aim on the
// target itself.
Vector3 EnemyShootBehaviour::LeadOffset()
{
    if (!leadTarget || target == nullptr || target->kind != kPlayerTarget)
        return Vector3(0.0f, 0.0f, 0.0f);
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (!Obj<EntityRegistry>(registry) || Obj<GameObject>(registry->GetDecoyTarget()))
        return Vector3(0.0f, 0.0f, 0.0f);
    PlayerCharacter* player = registry->GetPlayer();
    if (!Obj<PlayerCharacter>(player) || !Obj<Transform>(player->get_BodyTransform()))
        return Vector3(0.0f, 0.0f, 0.0f);
    return PredictPlayerPosition(player, leadTime, kLeadRange) - player->get_BodyTransform()->get_position();
}

void EnemyShootBehaviour::StartVolley()
{
    if (!running)
        return;
    firing = true;
    fireTimer = 0.0f;
    if (!holdMovement)
    {
        const Vector3 offset = LeadOffset();
        FaceTargetWithOffset(offset);
        Transform* muzzleTransform = movement != nullptr ? TransformOf(movement->muzzle) : nullptr;
        // Shifting the aim point by the reverse of the muzzle's offset makes a shot from the
        // muzzle, flying parallel to the enemy's facing, meet the intended point. A muzzle 0.5 to
        // the right moves the aim 0.5 to the left. Its position is read after the first facing
        // call, so any turn made there is already counted.
        if (muzzleCorrection && muzzleTransform != nullptr)
            FaceTargetWithOffset(offset + (ownTransform->get_position() - muzzleTransform->get_position()));
    }
    if (Obj<EnemyBehaviour>(companion))
        SetAnimatorBool(true);
}

void EnemyShootBehaviour::UpdateAim()
{
    // Without aimWhileFiring the facing chosen by StartVolley stays for the whole volley.
    if (holdMovement || (firing && !aimWhileFiring))
        return;
    Vector3 offset = LeadOffset();
    Transform* muzzleTransform = movement != nullptr ? TransformOf(movement->muzzle) : nullptr;
    if (muzzleCorrection && muzzleTransform != nullptr)
    {
        const Vector3 own = ownTransform->get_position();
        // The angle must come from the plain lead, before the next line changes offset. The
        // muzzle's offset is then turned about the vertical by minus twice that angle and halved:
        // an angle of 30 degrees turns it by -60.
        const float angle = GameUtil::SignedAngle(GetTargetPosition() - own, offset);
        offset = offset + Quaternion::Euler(0.0f, -2.0f * angle, 0.0f) * (muzzleTransform->get_position() - own) * 0.5f;
    }
    TurnTowardTarget(offset);
}

void EnemyShootBehaviour::FireFromMuzzle()
{
    if (running && movement != nullptr)
        FireVolley(TransformOf(movement->muzzle));
}

// Plans its own volley, so a random shot count or jitter is drawn again and can differ from the
// first muzzle's.
void EnemyShootBehaviour::FireFromSecondMuzzle()
{
    if (running && movement != nullptr)
        FireVolley(TransformOf(movement->secondMuzzle));
}

// Only the shot count, yaw offsets and delays are settled here. Each ShotRoutine reads the enemy's
// facing, the target and the muzzle position when its own shot leaves.
void EnemyShootBehaviour::FireVolley(Transform* muzzleTransform)
{
    // A volley with no muzzle fires from the enemy itself rather than not at all.
    if (muzzleTransform == nullptr)
        muzzleTransform = ownTransform;
    int32_t count = 1;
    if (multiShot)
    {
        // The upper bound of the integer draw is exclusive, so the + 1 lets shotCountMax come up.
        // The drawn count is used only with fan or burst; otherwise the volley stays at one shot.
        const int32_t drawn =
            randomShotCount ? NuvraEngine::Random::Range(shotCountMin, shotCountMax + 1) : shotCount;
        if (fan || burst)
            count = std::max(1, drawn);
    }
    // A burst of 3 at an interval of 0.2 fires at 0, 0.2 and 0.4 and ends at 0.6, one interval
    // after the last shot.
    if (endAfterVolley)
        StartCoroutine(EndAfter(burst ? static_cast<float>(count) * burstInterval : kSingleVolleyEnd));
    for (int32_t at = 0; at < count; ++at)
    {
        ShotSpec shot;
        // Centres the fan on the enemy's yaw: 3 shots at a fanAngle of 10 get 10, 0 and -10
        // degrees, and 4 shots get 15, 5, -5 and -15. A single shot gets 0.
        if (fan)
            shot.yawOffset = (static_cast<float>(count - 1) * 0.5f - static_cast<float>(at)) * fanAngle;
        if (burst)
            shot.delay = static_cast<float>(at) * burstInterval;
        // Size and sign are drawn apart, so a minimum above zero keeps shots off the centre line:
        // 5 to 10 gives a turn of 5 to 10 degrees to either side. It adds to the fan's offset.
        if (yawJitter)
        {
            const float magnitude = NuvraEngine::Random::Range(yawJitterMin, yawJitterMax);
            const int32_t sign = NuvraEngine::Random::Range(0, 2);
            shot.yawOffset += sign != 0 ? -magnitude : magnitude;
        }
        if (fixedYawOffset)
            shot.yawOffset += yawOffset;
        StartCoroutine(ShotRoutine(shot, muzzleTransform));
    }
}

// Only the player's own object is led; another target, such as a decoy, keeps its current
// position. The height is put back after the prediction, so leading moves the point on x and z
// only.
Vector3 EnemyShootBehaviour::GroundPoint(GameObject* targetObject)
{
    Vector3 point = targetObject->get_transform()->get_position();
    const float targetHeight = point.y;
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (Obj<EntityRegistry>(registry) && targetObject == registry->GetPlayerObject())
    {
        PlayerCharacter* player = registry->GetPlayer();
        if (Obj<PlayerCharacter>(player) && Obj<Transform>(player->get_BodyTransform()))
            point = iterativeLead ? PredictPlayerPosition(player, leadTime, kLeadRange)
                                  : PredictPlayerPositionLinear(player, leadTime);
    }
    point.y = targetHeight;
    // Without a graph, or with no node near, the point stays where it is.
    Waypath::WaypathCore* core = Waypath::WaypathCore::active;
    if (!Obj<Waypath::WaypathCore>(core))
        return point;
    Waypath::NearestNodeConstraint* constraint = Waypath::NearestNodeConstraint::New();
    constraint->graphMask = 1;
    const Waypath::NNInfo nearest = core->GetNearest(point, constraint);
    if (nearest.node == nullptr)
        return point;
    const Vector3 node = nearest.node->position.ToVector3();
    // The distance is squared and includes height. A node 0.6 away on both x and z gives 0.72 and
    // pulls the point over; 0.5 on both gives 0.5, which is not above the limit, so the point
    // stays.
    if ((node - point).get_sqrMagnitude() > kNodeSnapSqrDistance)
    {
        point.x = node.x;
        point.z = node.z;
    }
    return point;
}

Nuvra::Vorpex::ManagedEnumerator EnemyShootBehaviour::ShotRoutine(ShotSpec shot, Transform* muzzleTransform)
{
    float waited = 0.0f;
    // A zero delay skips the loop without yielding. Waiting follows the owner's time factor, so at
    // 0.5 a delay of 0.2 lasts 0.4 seconds of game time. The component can be destroyed during a
    // yield, so it is tested before any member is read again.
    while (waited < shot.delay)
    {
        co_yield nullptr;
        if (!Obj<EnemyShootBehaviour>(this))
            co_return;
        waited += NuvraEngine::Time::get_deltaTime() * (Obj<EnemyCharacter>(owner) ? owner->get_TimeFactor() : 1.0f);
    }
    // No yield follows this point, so the owner and target checks cover the rest of the routine.
    if (!Obj<EnemyCharacter>(owner) || owner->get_IsDead())
        co_return;
    GameObject* targetObject = GetTargetObject();
    if (!Obj<GameObject>(targetObject))
        co_return;
    // The muzzle may have gone with a dying part; the shot then leaves from the enemy.
    if (!Obj<Transform>(muzzleTransform))
        muzzleTransform = ownTransform;
    // Read after the wait, so later shots of a burst follow an enemy that has turned since the
    // volley began.
    const float baseYaw = ownTransform->get_localEulerAngles().y;
    EffectSpawner* spawner = EffectSpawner::get_Instance();
    if (flashOnShot && Obj<EffectSpawner>(spawner))
    {
        Transform* bodyParent = Obj<Transform>(owner->get_BodyTransform()) ? owner->get_BodyTransform()->get_parent()
                                                                            : nullptr;
        spawner->Spawn(shotFlashPrefab, bodyParent, muzzleTransform->get_position(), ownTransform->get_rotation(),
                       kShotFlashLifetime);
    }
    const float now = NuvraEngine::Time::get_time();
    // The limit is shared by all shots of this component. Five fan shots leaving in one frame make
    // one sound, because the first moves nextShotSoundTime past the current time.
    if (now > nextShotSoundTime)
    {
        owner->PlaySound(shotSound);
        nextShotSoundTime = now + shotSoundInterval;
    }
    if (movement == nullptr || !Obj<GameObject>(movement->projectilePrefab))
    {
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(
            ("The shooter on " + NameOf(get_gameObject()) + " has no projectile prefab; the shot is skipped").c_str()));
        co_return;
    }
    // Pitch and roll are zero, so the projectile starts level whatever the muzzle's tilt.
    const Quaternion rotation = Quaternion::Euler(0.0f, baseYaw + shot.yawOffset, 0.0f);
    GameObject* instance = Obj<EffectSpawner>(spawner)
                               ? spawner->InstantiatePooled(movement->projectilePrefab, muzzleTransform->get_position(),
                                                            rotation)
                               : nullptr;
    if (!Obj<GameObject>(instance))
    {
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(
            ("The shooter on " + NameOf(get_gameObject()) + " got no projectile from the pool; the shot is skipped")
                .c_str()));
        co_return;
    }
    Projectile* projectile = instance->GetComponent<Projectile>();
    if (!Obj<Projectile>(projectile))
        co_return;
    projectile->set_Owner(get_gameObject());
    projectile->set_Target(targetObject);
    // Leading by a ground point concerns two projectile types; others keep the target object set
    // above.
    if (leadTarget && target->kind == kPlayerTarget)
    {
        const Vector3 point = GroundPoint(targetObject);
        if (auto* marking = dynamic_cast<GroundMarkShotProjectile*>(projectile))
        {
            marking->AimAt(point);
        }
        else if (dynamic_cast<ArcingShellProjectile*>(projectile) != nullptr)
        {
            // The arcing shell takes an object as its target, so the point is given one. The
            // marker shares the enemy's parent rather than hanging under the enemy, so it does not
            // move along with it.
            GameObject* marker =
                GameObject::New(Nuvra::Vorpex::NewString((NameOf(owner->get_gameObject()) + kMarkerSuffix).c_str()));
            marker->get_transform()->set_position(point);
            marker->get_transform()->set_parent(ownTransform->get_parent());
            projectile->set_Target(marker);
        }
    }
    projectile->data.SetIntForCurrentDifficulty(projectile->data.GetDamage() + owner->get_BonusDamage());
    // The factor is passed on once, at launch.
    projectile->SetSpeedMultiplier(owner->get_TimeFactor());
}

// Counts time by the owner's factor just as ShotRoutine does, so a slowed burst and its end stay
// in step.
Nuvra::Vorpex::ManagedEnumerator EnemyShootBehaviour::EndAfter(float seconds)
{
    float waited = 0.0f;
    while (waited < seconds)
    {
        co_yield nullptr;
        if (!Obj<EnemyShootBehaviour>(this))
            co_return;
        waited += NuvraEngine::Time::get_deltaTime() * (Obj<EnemyCharacter>(owner) ? owner->get_TimeFactor() : 1.0f);
    }
    state = kDone;
    End(true);
}

void EnemyShootBehaviour::OnVolleyEnd()
{
    if (!running)
        return;
    // Without a companion there is nothing to return to, so only the state is set and End is not
    // called here.
    if (!Obj<EnemyBehaviour>(companion))
    {
        state = kDone;
        return;
    }
    SetAnimatorBool(false);
    const float cooldown = GetCooldown();
    const float now = NuvraEngine::Time::get_time();
    // At time 10 a cooldown of 2 allows the next volley from 12, and clearing firing lets
    // UpdateBehaviour watch for it.
    if (cooldown != 0.0f)
    {
        nextFireTime = now + cooldown;
        firing = false;
        return;
    }
    // With no cooldown the behaviour ends, yet a volley opened by UpdateBehaviour after a new
    // Begin still waits for one second.
    nextFireTime = now + 1.0f;
    state = kDone;
    End(true);
}

void EnemyShootBehaviour::OnMuzzleFlash()
{
    if (movement == nullptr || !Obj<GameObject>(movement->muzzleFlashPrefab))
        return;
    if (Obj<EnemyCharacter>(owner))
        owner->PlaySound(kFlashSound);
    // The muzzle serves as anchor when no separate one is set. The sound has already played by
    // then, so it does not depend on finding an anchor or spawner.
    GameObject* anchor = Obj<GameObject>(movement->muzzleFlashAnchor) ? movement->muzzleFlashAnchor : movement->muzzle;
    EffectSpawner* spawner = EffectSpawner::get_Instance();
    if (!Obj<GameObject>(anchor) || !Obj<EffectSpawner>(spawner))
        return;
    Transform* at = anchor->get_transform();
    spawner->Spawn(movement->muzzleFlashPrefab, at, at->get_position(), at->get_rotation(), kMuzzleFlashLifetime);
}
} // namespace Game

// Run-time state is registered as not serialized. Clip events reach the listed methods by name, so
// renaming one means changing the clips as well.
VORPEX_BEGIN_CLASS(Game::EnemyShootBehaviour, "Game", "EnemyShootBehaviour", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(flashOnShot, kFieldPublic)
    VORPEX_FIELD(shotFlashPrefab, kFieldPublic)
    VORPEX_FIELD(leadTarget, kFieldPublic)
    VORPEX_FIELD(iterativeLead, kFieldPublic)
    VORPEX_FIELD(leadTime, kFieldPublic)
    VORPEX_FIELD(aimWhileFiring, kFieldPublic)
    VORPEX_FIELD(muzzleCorrection, kFieldPublic)
    VORPEX_FIELD(multiShot, kFieldPublic)
    VORPEX_FIELD(randomShotCount, kFieldPublic)
    VORPEX_FIELD(shotCount, kFieldPublic)
    VORPEX_FIELD(shotCountMin, kFieldPublic)
    VORPEX_FIELD(shotCountMax, kFieldPublic)
    VORPEX_FIELD(endAfterVolley, kFieldPublic)
    VORPEX_FIELD(fan, kFieldPublic)
    VORPEX_FIELD(fanAngle, kFieldPublic)
    VORPEX_FIELD(burst, kFieldPublic)
    VORPEX_FIELD(burstInterval, kFieldPublic)
    VORPEX_FIELD(yawJitter, kFieldPublic)
    VORPEX_FIELD(yawJitterMin, kFieldPublic)
    VORPEX_FIELD(yawJitterMax, kFieldPublic)
    VORPEX_FIELD(fixedYawOffset, kFieldPublic)
    VORPEX_FIELD(yawOffset, kFieldPublic)
    VORPEX_FIELD(timedFire, kFieldPublic)
    VORPEX_FIELD(fireDelay, kFieldPublic)
    VORPEX_FIELD(fireTimer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(shotSound, kFieldPublic)
    VORPEX_FIELD(shotSoundInterval, kFieldPublic)
    VORPEX_FIELD(nextShotSoundTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(randomCooldown, kFieldPublic)
    VORPEX_FIELD(cooldownMin, kFieldPublic)
    VORPEX_FIELD(cooldownMax, kFieldPublic)
    VORPEX_FIELD(nextFireTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(companion, kFieldPublic)
    VORPEX_FIELD(firing, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(get_Name)
    VORPEX_METHOD(FireFromMuzzle)
    VORPEX_METHOD(FireFromSecondMuzzle)
    VORPEX_METHOD(OnMuzzleFlash)
    VORPEX_METHOD(OnVolleyEnd)
VORPEX_END_CLASS()
