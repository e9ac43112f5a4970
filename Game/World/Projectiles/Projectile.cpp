/*
 * Runs a shot from arming to its end. Begin arms it, called from Start for an unpooled shot and
 * from Reactivate for a reused one. Update ages the shot and then steers it, which only stores a
 * velocity; FixedUpdate hands that velocity to the rigid body. Trigger, collision and swept
 * contacts meet in HandleHit, which picks a hook by tag; the hooks deal the damage and call
 * Impact, which may call Finish. Awake saves the launch values that Reactivate brings back, so
 * changes made in flight do not leak into the next one.
 */
#include "Game/World/Projectiles/Projectile.h"

#include "Game/Enemies/Shields/EnemyShieldPart.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/LayerBits.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Enemies/Character/EnemyCharacterBase.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/Dash/LootDropper.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Game/World/Projectiles/ProjectileReflector.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/InstanceAs.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace Game
{
namespace
{
using NuvraEngine::Collider;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

// Asks the engine's own object-to-bool conversion instead of testing the bare pointer.
bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

// Null and empty count alike as no text.
bool HasText(System::String* text) { return text != nullptr && text->GetLength() > 0; }

// The characters are copied into the returned string within the same expression, while the
// temporary behind c_str() still exists. Null becomes an empty string.
std::string Utf8(System::String* text) { return text != nullptr ? Nuvra::Vorpex::StringToUtf8(text).c_str() : ""; }

// What a struck collider counts as; HandleHit maps each kind to its hook.
enum class HitKind
{
    // No known tag: the contact has no effect and no hook hears of it.
    None,
    Player,
    Enemy,
    Guard,
    Damageable,
    // A known tag with a hook of its own, unlike None.
    Ignored,
};

struct TagKind
{
    const char* m_Tag;
    HitKind m_Kind;
};

// Walls count as damageables: a shot that reaches one ends there, and a
// wall with a hit receiver in its parents takes the hit like a prop.
HitKind KindOfTag(const std::string& tag)
{
    // Built once and scanned from the top for an exact match. A decoy maps to the same kind as the
    // player, so both arrive in OnHitPlayerObject.
    static const TagKind kTable[] = {
        {Names::kPlayerTag, HitKind::Player},    {Names::kDecoyTag, HitKind::Player},
        {Names::kEnemyTag, HitKind::Enemy},      {Names::kGuardTag, HitKind::Guard},
        {Names::kWallTag, HitKind::Damageable},  {Names::kPropTag, HitKind::Damageable},
        {Names::kProjectileTag, HitKind::Ignored},
    };
    for (const TagKind& entry : kTable)
        if (tag == entry.m_Tag)
            return entry.m_Kind;
    return HitKind::None;
}

// Makes a trigger solid for a cast and gives it its trigger state back
// however the cast ends, an exception included.
class SolidForCast
{
public:
    // The old trigger state is read in the initialiser list, before the body clears it.
    explicit SolidForCast(Collider* collider) : m_Collider(collider), m_WasTrigger(collider->get_isTrigger())
    {
        m_Collider->set_isTrigger(false);
    }
    ~SolidForCast() { m_Collider->set_isTrigger(m_WasTrigger); }
    // A copy would put the trigger state back a second time, possibly before the cast has run.
    SolidForCast(const SolidForCast&) = delete;
    SolidForCast& operator=(const SolidForCast&) = delete;

private:
    // Borrowed, not owned: the collider has to outlive this guard.
    Collider* m_Collider;
    bool m_WasTrigger;
};
} // namespace

void Projectile::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    // This and timeFactor multiply both the ageing and the velocity, so a shot left at 0 would
    // neither move nor expire.
    speedMultiplier = 1.0f;
    impactEffectLifetime = 1.0f;
    timeFactor = 1.0f;
    speedCurve = NuvraEngine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    speedCurveHard = NuvraEngine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    hitObjects = Nuvra::Vorpex::New<ObjectList>();
}

// Takes the snapshot that Reactivate restores, so it has to run before anything changes the side,
// data, steering or layer for a flight.
void Projectile::Awake()
{
    cachedTransform = get_transform();
    body = GetComponent<NuvraEngine::Rigidbody>();
    savedSide = side;
    savedData = data.Clone();
    savedSteeringMode = steeringMode;
    savedLayer = get_gameObject()->get_layer();
    trail = GetComponentInChildren<NuvraEngine::TrailRenderer>();
    // The trail's length is remembered here because the live value is set negative while the trail
    // is being reset.
    if (Alive(trail))
        trailTime = trail->get_time();
}

// Puts a reused shot back into its launch state and begins it again. The flags and saved values
// are restored before Begin, which registers the shot and may already strike something.
void Projectile::Reactivate()
{
    // A second look-up for a body that Awake did not find; without one the velocity would have
    // nothing to act on.
    if (!Alive(body))
        body = GetComponent<NuvraEngine::Rigidbody>();
    if (!Alive(body))
    {
        NuvraEngine::Debug::LogError(
            Nuvra::Vorpex::NewString(("Projectile " + Utf8(get_gameObject()->get_name()) +
                                      " has no rigid body; the object is destroyed")
                                         .c_str()),
            this);
        NuvraEngine::Object::Destroy(get_gameObject());
        return;
    }
    body->set_isKinematic(false);
    set_enabled(true);
    // A fresh list, so a piercing shot can strike the enemies of its previous flight again.
    hitObjects = Nuvra::Vorpex::New<ObjectList>();
    finished = false;
    stopped = false;
    age = 0.0f;
    // Begin returns at once while this is set, so it has to be cleared before the call below.
    begun = false;
    side = savedSide;
    // Undone before the data comes back, so the speed saved by a time
    // scaling in flight cannot overwrite the prefab's.
    UndoScaleTime();
    // In-flight changes to speed and lifetime are written to `data`, so the saved copy still holds
    // the launch values.
    data = savedData.Clone();
    steeringMode = savedSteeringMode;
    SetLayer(savedLayer);
    Begin();
    // Begin can run contact hooks; a hook that calls Stop leaves the component disabled, and then
    // no trail routine is started.
    if (get_enabled())
        StartCoroutine(TrailResetRoutine());
}

// The registry's player, or none while no character is spawned yet (the
// registry's own look-up raises then).
static PlayerCharacter* CurrentPlayer()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (registry == nullptr || registry->get_Players() == nullptr || registry->get_Players()->get_Count() == 0)
        return nullptr;
    return registry->GetPlayer();
}

void Projectile::Start()
{
    // May still be null here when no player has spawned; HitPlayer looks again at the moment of
    // the strike.
    player = CurrentPlayer();
    // A pooled shot is begun by Reactivate instead.
    if (!isPooled)
        Begin();
}

// Arms the shot once per flight: `begun` turns a second call into nothing until Reactivate clears
// it.
void Projectile::Begin()
{
    if (begun)
        return;
    begun = true;
    reflected = false;
    held = false;
    // Limited turning at a rate of 0 counts as no homing, even where turnAcceleration would raise
    // the rate later.
    if (steeringMode == kSteerHoming && limitedTurning && turnRate == 0.0f)
        steeringMode = kSteerForward;
    if (EntityRegistry* registry = EntityRegistry::get_Instance())
    {
        registry->AddProjectileObject(get_gameObject());
        // The component may still be listed from an earlier flight, and a second entry would
        // outlive a single removal.
        if (!ListContains(registry->get_Projectiles(), static_cast<NuvraEngine::Component*>(this)))
            registry->AddProjectile(this);
    }
    // A lifetime of 0 means unset. Left at 0, it would end the shot on the first update that ages
    // it.
    if (data.lifetime == 0.0f)
        data.lifetime = kUnsetLifetime;
    // Colliders the shot starts inside are handed to the contact path by hand. The search uses the
    // shot's own collider radius, or 0.25 without a sphere or capsule.
    System::ArrayOf<Collider*>* touching =
        NuvraEngine::Physics::OverlapSphere(get_CachedTransform()->get_position(), OwnRadius(0.25f),
                                            NuvraEngine::Physics::kAllLayers);
    if (touching == nullptr)
        return;
    // Stops at the contact that ends the flight, so the remaining overlaps are not struck by a
    // finished shot.
    for (int32_t at = 0; at < touching->GetLength() && !finished; ++at)
        OnTriggerEnter((*touching)[at]);
}

// Keeps a reused trail from drawing a streak between the place the last flight ended and the new
// start. The trail is switched back on only after three frame ends.
Nuvra::Vorpex::ManagedEnumerator Projectile::TrailResetRoutine()
{
    if (!Alive(trail))
        co_return;
    // A negative time doubles as the mark of a reset in progress: ScaleTime and UndoScaleTime then
    // change trailTime alone, and the value restored below is already the scaled one.
    trail->set_time(-1.0f);
    for (int frame = 0; frame < 3; ++frame)
        co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    // Looked at again because the trail may have been destroyed while the routine was waiting.
    if (!Alive(trail))
        co_return;
    trail->set_enabled(true);
    trail->set_time(trailTime);
}

float Projectile::FrameStep() { return NuvraEngine::Time::get_deltaTime() * timeFactor * speedMultiplier; }

void Projectile::Update()
{
    if (stopped)
        return;
    // Side 0 follows the player's time factor; other sides, or a shot without a player, run at 1.
    // This comes before TickLifetime because FrameStep reads it.
    timeFactor = side != 0 || !Alive(player) ? 1.0f : player->get_TimeFactor();
    TickLifetime();
    // A shot that ended this frame steers no more (a second Finish would
    // hand the object to the pool twice).
    if (!finished)
        Steer();
}

void Projectile::TickLifetime()
{
    age += FrameStep();
    // An age equal to the lifetime still flies; the shot ends on the first update past it.
    if (age <= data.lifetime)
        return;
    // Spawned before Finish, which may destroy the object or give it back to the pool.
    if (Alive(expireEffect))
        SpawnEffectHere(expireEffect, 1.0f);
    // A virtual call, so a subclass such as a bursting shell adds its own ending here too.
    Finish();
}

// Replaces the launch values as well as the live ones; otherwise the next Reactivate would bring
// the old data back.
void Projectile::SetData(ProjectileBasicData value)
{
    data = value.Clone();
    savedData = data.Clone();
}

// Begin also calls this for the colliders the shot starts inside. A finished shot ignores further
// contacts.
void Projectile::OnTriggerEnter(Collider* other)
{
    if (!finished)
        HandleHit(other);
}

void Projectile::OnCollisionEnter(NuvraEngine::Collision* collision)
{
    if (!finished && collision != nullptr)
        HandleHit(collision->get_collider());
}

// Picks the hook by the tag on the collider's own object; a tag on a parent is not considered.
void Projectile::HandleHit(Collider* other)
{
    if (!Alive(other))
        return;
    switch (KindOfTag(Utf8(other->get_gameObject()->get_tag())))
    {
    case HitKind::Player:
        OnHitPlayerObject(other);
        break;
    case HitKind::Enemy:
        OnHitEnemy(other);
        break;
    case HitKind::Guard:
        OnHitGuard(other);
        break;
    case HitKind::Damageable:
        OnHitDamageable(other);
        break;
    case HitKind::Ignored:
        OnHitIgnored(other);
        break;
    case HitKind::None:
        break;
    }
}

// passThrough lets only side 0 past guards, while ignoreGuards works for any side.
bool Projectile::IgnoresGuards() { return ignoreGuards || (passThrough && side == 0); }

// A guard can reflect enemy fire (side 1) or stop player fire (side 0); shots of other sides pass.
void Projectile::OnHitGuard(Collider* other)
{
    if (IgnoresGuards())
        return;
    if (side == 1)
    {
        if (unreflectable)
            return;
        NuvraEngine::Transform* parent = other->get_transform()->get_parent();
        // A guard directly under an enemy does not reflect the enemies' own fire. Only the
        // immediate parent is looked at.
        if (parent != nullptr && parent->CompareTag(Nuvra::Vorpex::NewString(Names::kEnemyTag)))
            return;
        ProjectileReflector* reflector = other->GetComponent<ProjectileReflector>();
        if (!Alive(reflector))
            return;
        GameAudioManager::PlayReflectionSound();
        OnReflected(reflector);
        return;
    }
    if (side != 0)
        return;
    // A shield in front of the enemy takes the shot for its guard.
    if (EnemyShieldPart* shield = other->GetComponent<EnemyShieldPart>(); Alive(shield))
    {
        shield->ReceiveProjectile(this);
        // Ends the shot even when it pierces: a shield is not something to fly through.
        Impact(true, true, 1.0f);
        return;
    }
    // When no living enemy with a guard stands behind the collider, the shot simply flies on.
    if (BlockByGuard(other))
        Impact(true, true, 1.0f);
}

// Answers whether an enemy's guard stopped the shot; the caller then ends it.
bool Projectile::BlockByGuard(Collider* other)
{
    EnemyCharacter* enemy = other->GetComponentInParent<EnemyCharacter>();
    if (!Alive(enemy) || enemy->guard == nullptr)
        return false;
    // A blocked shot still shakes, pushes and may break the guard, but
    // deals no damage.
    enemy->TakeHit(HitData::Make(false, data.knockback, data.heavy, data.guardBreak, nullptr, hitReference2, false,
                                 0.0f, get_CachedTransform()->get_position()));
    // Counts as blocked whatever TakeHit answered.
    return true;
}

void Projectile::OnReflected(ProjectileReflector* reflector)
{
    if (Alive(reflector))
        reflector->Reflect(this);
}

void Projectile::OnHitPlayerObject(Collider* other)
{
    if (side == 0)
        return;
    bool landed = false;
    // The component decides between the player and a loot dropper. A collider tagged as player or
    // decoy with neither takes no hit, so `landed` stays false.
    if (Alive(other->GetComponent<PlayerCharacter>()))
    {
        landed = HitPlayer();
    }
    else if (LootDropper* dropper = other->GetComponent<LootDropper>(); Alive(dropper))
    {
        dropper->DropLoot();
        landed = true;
    }
    // The sound plays either way, the effect appears only for a hit that landed, and a piercing
    // shot flies on.
    Impact(!pierce, landed, 2.0f);
}

void Projectile::OnHitEnemy(Collider* other)
{
    // Only an enemy's trigger colliders count as places to hit; its solid ones are passed over.
    if (!other->get_isTrigger())
        return;
    CountHitOnUi();
    if (side == 1)
    {
        // Enemy fire flies through enemies unless it is meant to hurt them.
        if (!hitsEnemies)
            return;
        // Enemy fire hurts other enemies by its own enemyDamage, not by the damage in its data.
        DamageCollider(other, enemyDamage);
    }
    else
    {
        DamageColliderWithData(other);
    }
    // Reached even when no hit receiver was found above, so the shot still ends on the enemy's
    // collider.
    Impact(!pierce, true, 2.0f);
}

void Projectile::CountHitOnUi()
{
    // Only outside the main game mode, and only for the shots whose name
    // says they are counted.
    GameFlowController* flow = GameFlowController::get_Instance();
    if (!Alive(flow) || flow->get_GameMode() == 0)
        return;
    // The text may stand anywhere in the name, so a number or suffix on a copy does not matter.
    if (Utf8(get_gameObject()->get_name()).find(Names::kCountedShotText) != std::string::npos)
        GetUiServices().CountShotHit();
}

// A passThrough shot neither hurts nor stops at a wall or prop; the others do both.
void Projectile::OnHitDamageable(Collider* other)
{
    if (!passThrough)
    {
        EnemyCharacterBase* receiver = other->GetComponentInParent<EnemyCharacterBase>();
        if (Alive(receiver))
        {
            // Uses the base hit data, whose damage is scaled by the balance settings, rather than
            // the unscaled data used for enemies.
            receiver->TakeHit(BuildBaseHitData());
        }
        else
        {
            // Anything else that takes hits (a breakable prop) hears the
            // game's hit message; most struck objects have no receiver.
            HitData hit = BuildBaseHitData();
            other->SendMessageUpwards(Nuvra::Vorpex::NewString(Names::kHitMessage),
                                      Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<HitData>(), &hit),
                                      NuvraEngine::SendMessageOptions::DontRequireReceiver);
        }
    }
    // Volume 0 makes PlayHitSound return at once, so walls and props bring the effect but no hit
    // sound from here.
    Impact(!passThrough, !passThrough, 0.0f);
}

// Prefers the sound event when it has a path, then the numbered sound, and warns when there is
// neither. The volume reaches only the numbered sound; for an event it matters just by being 0 or
// not.
void Projectile::PlayHitSound(float volume)
{
    if (volume == 0.0f)
        return;
    if (hitSound != nullptr && HasText(hitSound->path))
    {
        SoundFacade::Play(hitSound, false);
        return;
    }
    if (hitSoundId == 0)
    {
        NuvraEngine::Debug::LogWarning(
            Nuvra::Vorpex::NewString(
                ("Projectile " + Utf8(get_gameObject()->get_name()) + " has neither a hit sound nor a sound id").c_str()),
            this);
        return;
    }
    GameAudioManager::PlayNumberedSound(hitSoundId, 0, volume);
}

// Hangs the effect under the same parent as the shot's owner, or under none when the owner is
// gone. Without a spawner nothing appears.
void Projectile::SpawnEffectHere(GameObject* prefab, float lifetime)
{
    EffectSpawner* pool = EffectSpawner::get_Instance();
    if (!Alive(pool))
        return;
    NuvraEngine::Transform* parent = Alive(owner) ? owner->get_transform()->get_parent() : nullptr;
    pool->Spawn(prefab, parent, get_CachedTransform()->get_position(), NuvraEngine::Quaternion::get_identity(),
                lifetime);
}

// The common end of a strike. Finish comes last because the sound and the effect still need the
// shot in its place.
void Projectile::Impact(bool finish, bool spawnEffect, float volume)
{
    PlayHitSound(volume);
    if (spawnEffect && Alive(impactEffect))
        SpawnEffectHere(impactEffect, impactEffectLifetime);
    if (finish)
        Finish();
}

// Like the first pair, nothing reaches the hook once the shot has ended.
void Projectile::OnTriggerContact2(Collider* other)
{
    if (!finished)
        OnContact2(other);
}

void Projectile::OnCollisionContact2(NuvraEngine::Collision* collision)
{
    if (!finished && collision != nullptr)
        OnContact2(collision->get_collider());
}

void Projectile::DamageColliderWithData(Collider* other) { DamageCollider(other, data.GetDamage()); }

// Takes the nearest hit receiver at or above the collider, so a collider on a limb can stand for
// the whole enemy.
void Projectile::DamageCollider(Collider* other, int32_t amount)
{
    // An enemy-tagged collider with nothing to take the hit is left alone.
    EnemyCharacterBase* receiver = other->GetComponentInParent<EnemyCharacterBase>();
    if (!Alive(receiver))
        return;
    ApplyHit(receiver, amount, GetHitPoint(other));
}

// Strikes an enemy without a contact, so the point of impact has to be worked out from one of its
// colliders.
void Projectile::DamageEnemy(EnemyCharacter* enemy, int32_t amount)
{
    if (!Alive(enemy))
        return;
    // The enemy's own hit collider is where shots meet it; an enemy built
    // without one is met at its first collider.
    Collider* collider = enemy->get_HitCollider();
    if (!Alive(collider))
        collider = enemy->GetComponentInChildren<Collider>();
    // With no collider at all, the point lies one `direction` behind the shot, as in GetHitPoint's
    // own fallback.
    const Vector3 point = Alive(collider) ? GetHitPoint(collider) : get_CachedTransform()->get_position() - direction;
    ApplyHit(enemy, amount, point);
}

void Projectile::ApplyHit(EnemyCharacterBase* target, int32_t amount, Vector3 point)
{
    // AlreadyHit also records the target, so it is asked once per strike and only for a living
    // one. A piercing shot whose hit is then refused does not try that target again.
    if (!Alive(target) || AlreadyHit(target))
        return;
    // Full enemies go through the virtual HitEnemy, which also counts kills; other receivers take
    // the hit directly and count only towards damageDealt.
    if (auto* enemy = NuvraEngine::InstanceAs<EnemyCharacter>(target))
    {
        HitEnemy(enemy, amount, point.x, point.y, point.z);
        return;
    }
    const HitData hit = BuildHitData(point, static_cast<float>(amount));
    if (target->TakeHit(hit))
        damageDealt += hit.damage;
}

bool Projectile::HitEnemy(EnemyCharacter* enemy, int32_t damage, float x, float y, float z)
{
    if (!DealHit(enemy, BuildHitData(Vector3(x, y, z), static_cast<float>(damage))))
        return false;
    // Read after the enemy took the hit, so it sees the health the hit left. A refused hit has
    // returned above and counts no kill.
    if (enemy->health->current <= 0.0f && HasText(killStatistic))
        ProgressTracker::AddToStat(killStatistic, 1);
    return true;
}

bool Projectile::DealHit(EnemyCharacter* enemy, const HitData& hit)
{
    if (!Alive(enemy) || !enemy->TakeHit(hit))
        return false;
    // Adds the full damage of the hit, not the health lost: a hit of 30 on an enemy with 10 left
    // adds 30.
    damageDealt += hit.damage;
    return true;
}

// A question with a side effect: the first call for a target records it and answers false, later
// ones answer true. A shot that does not pierce keeps no record.
bool Projectile::AlreadyHit(System::Object* target)
{
    if (!pierce)
        return false;
    if (ListContains(hitObjects, target))
        return true;
    hitObjects->Add(target);
    return false;
}

// Falls back to the registry when the player found in Start is missing or gone. The answer is
// whether the player took the hit.
bool Projectile::HitPlayer()
{
    PlayerCharacter* hit = Alive(player) ? player : CurrentPlayer();
    return Alive(hit) && hit->ReceiveProjectileHit(data.GetDamage(), this);
}

HitData Projectile::BuildHitData(Vector3 point, float amount)
{
    return HitData::Make(data.bigShake, data.knockback, data.heavy, data.guardBreak, hitReference1, hitReference2,
                         data.areaHit, amount, point);
}

// The hit for props and other base receivers. It differs from BuildHitData in the scaled damage,
// the absent first reference and a point at the origin.
HitData Projectile::BuildBaseHitData()
{
    const int32_t damage = data.GetDamage();
    BalanceSettings* balance = BalanceSettings::get_Instance();
    const int32_t scaled = Alive(balance) ? balance->ScaleByDamageUnit(damage) : damage;
    return HitData::Make(data.bigShake, data.knockback, data.heavy, data.guardBreak, nullptr, hitReference2,
                         data.areaHit, static_cast<float>(scaled), Vector3(0.0f, 0.0f, 0.0f));
}

// Adds the impulse to the current motion as vectors and splits the sum into a speed and a heading.
// A heading of (0, 0, 1) at speed 3 with an impulse of (4, 0, 0) gives (4, 0, 3), so speed 5.
// Other steering modes ignore the impulse.
void Projectile::AddImpulse(Vector3 impulse)
{
    NuvraEngine::Transform* transform = get_CachedTransform();
    if (steeringMode == kSteerForward || steeringMode == kSteerHoming)
    {
        const Vector3 sum = transform->get_forward() * data.GetSpeed() + impulse;
        data.SetSpeed(sum.get_magnitude());
        // A sum of zero has no heading to look along, so the shot keeps its rotation and only its
        // speed drops to 0.
        if (sum.get_magnitude() > 0.0f)
            transform->set_rotation(NuvraEngine::Quaternion::LookRotation(sum));
    }
    else if (steeringMode == kSteerDirection)
    {
        // In this mode the heading lives in `direction`, so the object's rotation stays as it is.
        const Vector3 sum = direction * data.GetSpeed() + impulse;
        data.SetSpeed(sum.get_magnitude());
        direction = sum.get_normalized();
    }
}

// Turns the steering mode into this frame's heading and velocity. Update calls it only while the
// shot is unfinished.
void Projectile::Steer()
{
    NuvraEngine::Transform* transform = get_CachedTransform();
    switch (steeringMode)
    {
    case kSteerHoming:
        if (Alive(target))
        {
            const Vector3 at = target->get_transform()->get_position();
            // The target's height is replaced by the shot's own, which keeps homing level.
            TurnTowards(Vector3(at.x, transform->get_position().y, at.z));
            direction = transform->get_forward();
            SetVelocity(direction);
            return;
        }
        if (finishWhenTargetLost)
        {
            Finish();
            return;
        }
        // The mode itself changes, so a shot that lost its target flies straight from here on and
        // does not pick up a target set later.
        steeringMode = kSteerForward;
        [[fallthrough]];
    case kSteerForward:
        direction = transform->get_forward();
        SetVelocity(direction);
        return;
    case kSteerDirection:
        SetVelocity(direction);
        return;
    case kSteerCustom:
        SteerCustom();
        return;
    default:
        return;
    }
}

void Projectile::TurnTowards(Vector3 point)
{
    const float step = FrameStep();
    // The rate grows before it is used: 90 with an acceleration of 30 and a step of 0.1 becomes
    // 93, which allows a turn of 9.3 this frame.
    turnRate += turnAcceleration * step;
    if (limitedTurning)
        GameUtil::TurnTowardsLimited(get_CachedTransform(), point, turnRate * step);
    else
        GameUtil::TurnTowards(get_CachedTransform(), point);
}

void Projectile::SetVelocity(Vector3 heading)
{
    // Only stored here; FixedUpdate gives it to the body. A speed of 10 with a time factor of 0.5,
    // a multiplier of 0.8 and a curve factor of 1 makes 4.
    velocity = heading * (data.GetSpeed() * timeFactor * speedMultiplier * GetCurveFactor());
}

float Projectile::GetCurveFactor()
{
    if (!useSpeedCurve)
        return 1.0f;
    GameFlowController* flow = GameFlowController::get_Instance();
    // The hard curve needs both the shot's own flag and difficulty 2; the matching duration is
    // chosen along with it.
    const bool hard = useHardCurve && Alive(flow) && flow->get_Difficulty() == 2;
    NuvraEngine::AnimationCurve* curve = hard ? speedCurveHard : speedCurve;
    const float duration = hard ? curveDurationHard : curveDuration;
    if (curve == nullptr)
        return 1.0f;
    // The curve is read at the share of the duration flown: age 0.5 of 2 reads it at 0.25. A
    // duration of 0 keeps reading its start instead of dividing by zero.
    return curve->Evaluate(duration != 0.0f ? age / duration : 0.0f);
}

void Projectile::FixedUpdate()
{
    // Set again at each physics step, so a change to the body's velocity from elsewhere does not
    // last.
    if (Alive(body))
        body->set_velocity(velocity);
    if (!continuousCollision)
        return;
    const Vector3 from = get_CachedTransform()->get_position();
    // Where this step will carry the shot: at a velocity of 50 and a fixed step of 0.02 the line
    // is 1 unit long.
    const Vector3 to = from + velocity * NuvraEngine::Time::get_fixedDeltaTime();
    NuvraEngine::RaycastHit hit{};
    // The world's base layers as well as walls and players: a fast shot
    // must not pass through any of them between two steps.
    const int32_t mask =
        GameUtil::get_BaseMask() | SumLayerBits({GameUtil::get_Layer9(), GameUtil::get_Layer16(), GameUtil::GetLayer(17)});
    if (NuvraEngine::Physics::Linecast(from, to, hit, mask))
        HandleHit(hit.get_collider());
}

// Ends the flight: listeners first, then the registry, then the pool or destruction. Subclasses
// that override it still have to reach this version, or the object stays in the scene.
void Projectile::Finish()
{
    Projectile* self = this;
    void* arguments[] = {&self};
    // Listeners run while the shot is still registered and in place, so they can read where it
    // ended.
    if (Finished != nullptr)
        Finished->DynamicInvoke(arguments);
    // Set before the object is handed back, so contacts arriving during the hand-over are ignored.
    finished = true;
    if (EntityRegistry* registry = EntityRegistry::get_Instance())
        registry->RemoveProjectile(get_gameObject());
    EffectSpawner* pool = EffectSpawner::get_Instance();
    // A pooled shot without a pool to go back to is destroyed instead of
    // flying on unseen.
    if (!isPooled || !Alive(pool))
    {
        NuvraEngine::Object::Destroy(get_gameObject());
        return;
    }
    // TrailResetRoutine switches the trail on again after the next Reactivate.
    if (Alive(trail))
        trail->set_enabled(false);
    pool->DespawnProjectile(get_gameObject(), false);
}

// Leaving the scene stops the shot as Stop does, except that the component
// stays enabled: a disabled component gets no OnEnable when the pool
// switches its object back on, so the shot would never be re-armed.
void Projectile::OnDisable() { Halt(); }

// Takes the shot out of play without ending it as Finish does: no listener is told, and the object
// is neither pooled nor destroyed here.
void Projectile::Stop()
{
    set_enabled(false);
    Halt();
}

void Projectile::Halt()
{
    // Update returns at once while this is set, so the shot stops ageing and steering until
    // Reactivate.
    stopped = true;
    if (EntityRegistry* registry = EntityRegistry::get_Instance())
        registry->RemoveProjectile(get_gameObject());
    if (Alive(trail))
    {
        // The negative time keeps ScaleTime and UndoScaleTime from giving the trail a length again
        // while the shot is out of play.
        trail->set_time(-1.0f);
        trail->set_enabled(false);
    }
}

// Moves the shot's object and one chosen child; other children keep their layers.
void Projectile::SetLayer(int32_t layer)
{
    get_gameObject()->set_layer(layer);
    if (Alive(layerChild))
        layerChild->set_layer(layer);
}

// Changes the pace but not the path. A factor of 0.5 turns speed 10 into 5 and lifetime 4 into 8,
// still 40 units, and halves the turn rate. The factor must not be 0, since lifetime and trail
// time are divided by it. Repeated scalings multiply, and one undo takes them all back.
void Projectile::ScaleTime(float factor)
{
    // Only the first scaling saves: a second one on top must not make the
    // scaled values the ones an undo brings back.
    if (!timeScaled)
    {
        savedSpeed = data.GetSpeed();
        savedTurnRate = turnRate;
        savedLifetime = data.lifetime;
        savedTrailTime = trailTime;
    }
    timeScaled = true;
    data.lifetime /= factor;
    turnRate *= factor;
    data.SetSpeed(data.GetSpeed() * factor);
    trailTime /= factor;
    // A negative time means the trail is being reset or is stopped; the new length then waits in
    // trailTime.
    if (Alive(trail) && trail->get_time() >= 0.0f)
        trail->set_time(trailTime);
}

// Puts back the saved values rather than dividing by the factor, so a speed changed since the
// first scaling is lost as well. Without a scaling it does nothing, which lets Reactivate call it
// each time.
void Projectile::UndoScaleTime()
{
    if (!timeScaled)
        return;
    timeScaled = false;
    data.SetSpeed(savedSpeed);
    turnRate = savedTurnRate;
    data.lifetime = savedLifetime;
    trailTime = savedTrailTime;
    if (Alive(trail) && trail->get_time() >= 0.0f)
        trail->set_time(trailTime);
}

void Projectile::SetSpeedMultiplier(float value)
{
    BalanceSettings* balance = BalanceSettings::get_Instance();
    const float factor = Alive(balance) ? balance->SlowEffectFactor : 1.0f;
    // The balance factor weakens the distance from full speed: a value of 0.4 with a factor of 0.5
    // gives 1 - 0.6 * 0.5 = 0.7. A factor of 1 passes the value through.
    speedMultiplier = 1.0f - (1.0f - value) * factor;
}

// Sets all three local angles, so any pitch or roll is cleared along with the yaw.
void Projectile::SetYaw(float degrees) { get_CachedTransform()->set_localEulerAngles(Vector3(0.0f, degrees, 0.0f)); }

// Finds where the shot met the collider by sweeping a sphere along its last 4 units of heading. A
// contact on a trigger brings no point of its own.
Vector3 Projectile::GetHitPoint(Collider* other)
{
    NuvraEngine::Transform* transform = get_CachedTransform();
    const Vector3 position = transform->get_position();
    const Vector3 forward = transform->get_forward();
    // Wider than the shot, so a grazing contact is still found: a radius of 0.2 gives 0.3 and is
    // raised to 0.66, a radius of 0.6 gives 0.9.
    const float radius = std::max(0.66f, 1.5f * OwnRadius(0.2f));
    // Solid until the function returns, on either path, so the sweep can report a trigger too.
    SolidForCast solid(other);
    // Starts 4 units behind and ends at the shot's present position, looking only at the
    // collider's own layer. Hits on other colliders of that layer are skipped below.
    System::ArrayOf<NuvraEngine::RaycastHit>* hits = NuvraEngine::Physics::SphereCastAll(
        position - forward * 4.0f, radius, forward, 4.0f, 1 << other->get_gameObject()->get_layer());
    if (hits != nullptr)
        for (int32_t at = 0; at < hits->GetLength(); ++at)
            if ((*hits)[at].get_collider() == other)
                return (*hits)[at].get_point();
    return position - direction;
}

// The radius as set on the collider, without the object's scale. A sphere is preferred to a
// capsule, and the fallback serves other shapes.
float Projectile::OwnRadius(float fallback)
{
    if (auto* sphere = GetComponent<NuvraEngine::SphereCollider>(); Alive(sphere))
        return sphere->get_radius();
    if (auto* capsule = GetComponent<NuvraEngine::CapsuleCollider>(); Alive(capsule))
        return capsule->get_radius();
    return fallback;
}

// Undoes both registrations made in Begin, the object's and the component's, so the registry keeps
// no entry for a destroyed shot.
void Projectile::OnDestroy()
{
    if (EntityRegistry* registry = EntityRegistry::get_Instance())
    {
        registry->RemoveProjectile(get_gameObject());
        ListRemove(registry->get_Projectiles(), static_cast<NuvraEngine::Component*>(this));
    }
}

// Fetched on demand, so the methods here also work when they are called before Awake has filled
// the field.
NuvraEngine::Transform* Projectile::get_CachedTransform()
{
    if (cachedTransform == nullptr)
        cachedTransform = get_transform();
    return cachedTransform;
}

// Shifts the position directly and leaves the velocity and heading as they are.
void Projectile::MoveByOffset(Vector3 offset)
{
    NuvraEngine::Transform* transform = get_CachedTransform();
    transform->set_position(transform->get_position() + offset);
}
} // namespace Game

// Names the members for the scripting side, so a renamed field or method has to be changed here
// too. State that belongs to one flight, such as age or finished, is marked not serialized, while
// the tuning values are public.
VORPEX_BEGIN_CLASS(Game::ProjectileFinishedHandler, "Game", "ProjectileFinishedHandler",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::Projectile, "Game", "Projectile", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(isPooled, kFieldPublic)
    VORPEX_FIELD(side, kFieldPublic)
    VORPEX_FIELD(savedSide, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(savedLayer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hitSoundId, kFieldPublic)
    VORPEX_FIELD(hitSound, kFieldPublic)
    VORPEX_FIELD(data, kFieldPublic)
    VORPEX_FIELD(savedData, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(speedMultiplier, kFieldPublic)
    VORPEX_FIELD(unreflectable, kFieldPublic)
    VORPEX_FIELD(continuousCollision, kFieldPublic)
    VORPEX_FIELD(ignoreGuards, kFieldPublic)
    VORPEX_FIELD(pierce, kFieldPublic)
    VORPEX_FIELD(passThrough, kFieldPublic)
    VORPEX_FIELD(hitsEnemies, kFieldPublic)
    VORPEX_FIELD(enemyDamage, kFieldPublic)
    VORPEX_FIELD(steeringMode, kFieldPublic)
    VORPEX_FIELD(savedSteeringMode, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(limitedTurning, kFieldPublic)
    VORPEX_FIELD(turnRate, kFieldPublic)
    VORPEX_FIELD(turnAcceleration, kFieldPublic)
    VORPEX_FIELD(hitReference2, kFieldPublic)
    VORPEX_FIELD(impactEffect, kFieldPublic)
    VORPEX_FIELD(expireEffect, kFieldPublic)
    VORPEX_FIELD(impactEffectLifetime, kFieldPublic)
    VORPEX_FIELD(stopped, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(age, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(player, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(timeFactor, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(trail, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(trailTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(finishWhenTargetLost, kFieldPublic)
    VORPEX_FIELD(timeScaled, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(savedSpeed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(savedTurnRate, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(savedLifetime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(savedTrailTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(velocity, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(layerChild, kFieldPublic)
    VORPEX_FIELD(useSpeedCurve, kFieldPublic)
    VORPEX_FIELD(useHardCurve, kFieldPublic)
    VORPEX_FIELD(speedCurve, kFieldPublic)
    VORPEX_FIELD(speedCurveHard, kFieldPublic)
    VORPEX_FIELD(curveDuration, kFieldPublic)
    VORPEX_FIELD(curveDurationHard, kFieldPublic)
    VORPEX_FIELD(hitReference1, kFieldPublic)
    VORPEX_FIELD(hitObjects, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Finished, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(direction, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(target, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(killStatistic, kFieldPublic)
    VORPEX_FIELD(body, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(finished, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(cachedTransform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(owner, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(damageDealt, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(reflected, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(held, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(attractable, kFieldPublic)
    VORPEX_FIELD(motionKind, kFieldPublic)
    VORPEX_FIELD(begun, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Begin)
    VORPEX_METHOD(TickLifetime)
    VORPEX_METHOD(SetData)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(OnCollisionEnter)
    VORPEX_METHOD(HandleHit)
    VORPEX_METHOD(OnHitIgnored)
    VORPEX_METHOD(IgnoresGuards)
    VORPEX_METHOD(OnHitGuard)
    VORPEX_METHOD(OnReflected)
    VORPEX_METHOD(OnHitPlayerObject)
    VORPEX_METHOD(OnHitEnemy)
    VORPEX_METHOD(OnHitDamageable)
    VORPEX_METHOD(Impact)
    VORPEX_METHOD(OnTriggerContact2)
    VORPEX_METHOD(OnCollisionContact2)
    VORPEX_METHOD(OnContact2)
    VORPEX_METHOD(DamageCollider)
    VORPEX_METHOD(DamageEnemy)
    VORPEX_METHOD(ApplyHit)
    VORPEX_METHOD(HitPlayer)
    VORPEX_METHOD(BuildHitData)
    VORPEX_METHOD(BuildBaseHitData)
    VORPEX_METHOD(AddImpulse)
    VORPEX_METHOD(Steer)
    VORPEX_METHOD(SteerCustom)
    VORPEX_METHOD(TurnTowards)
    VORPEX_METHOD(SetVelocity)
    VORPEX_METHOD(FixedUpdate)
    VORPEX_METHOD(Finish)
    VORPEX_METHOD(SetYaw)
    VORPEX_METHOD(GetHitPoint)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(OnTriggerStay)
    VORPEX_METHOD(OnCollisionStay)
    VORPEX_METHOD(Reactivate)
    VORPEX_METHOD(Stop)
    VORPEX_METHOD(SetLayer)
    VORPEX_METHOD(ScaleTime)
    VORPEX_METHOD(UndoScaleTime)
    VORPEX_METHOD(PlayHitSound)
    VORPEX_METHOD(AlreadyHit)
    VORPEX_METHOD(DamageColliderWithData)
    VORPEX_METHOD(GetCurveFactor)
    VORPEX_METHOD(get_CachedTransform)
    VORPEX_METHOD(set_CachedTransform)
    VORPEX_METHOD(get_Target)
    VORPEX_METHOD(set_Target)
    VORPEX_METHOD(get_SpeedMultiplier)
    VORPEX_METHOD(SetSpeedMultiplier)
    VORPEX_METHOD(get_Direction)
    VORPEX_METHOD(set_Direction)
    VORPEX_METHOD(get_KillStatId)
    VORPEX_METHOD(set_KillStatId)
    VORPEX_METHOD(get_Body)
    VORPEX_METHOD(set_Body)
    VORPEX_METHOD(get_IsFinished)
    VORPEX_METHOD(set_IsFinished)
    VORPEX_METHOD(get_Owner)
    VORPEX_METHOD(set_Owner)
    VORPEX_METHOD(get_DamageDealt)
    VORPEX_METHOD(set_DamageDealt)
    VORPEX_METHOD(get_Reflected)
    VORPEX_METHOD(set_Reflected)
    VORPEX_METHOD(get_Held)
    VORPEX_METHOD(set_Held)
    VORPEX_METHOD(EndFlight)
    VORPEX_METHOD(MoveByOffset)
    VORPEX_METHOD(HitEnemy)
VORPEX_END_CLASS()
