/*
 * Carries a pooled player shot through one flight, from spawn to return. OnTakenFromPoolLate
 * resets the flight's state and lists the shot; FixedUpdate then moves it and counts the distance
 * until CheckRange ends it. Trigger and collision events meet in HandleContact, which picks a
 * handler by the other object's tag, and damaging contacts with characters run through TryHit: may
 * it hit, where, with what damage, and what follows. Every ending goes through Despawn, whose
 * Finished flag stops further moves and contacts. The player is shared by all shots, while range,
 * speed, damage and piercing are asked for anew when needed, so upgrades and subclasses can change
 * them in flight.
 */
#include "Game/Progression/Shots/PlayerShot.h"

#include "Game/Progression/Shots/ShotLive.h"
#include "Game/Progression/Shots/BeamShot.h"

#include "Game/Combat/Effects/ControlEffects.h"
#include "Game/Combat/Effects/TimedEffect.h"
#include "Game/Combat/Effects/VisualEffects.h"
#include "Game/Combat/GameUtil.h"
#include "Game/Combat/LayerBits.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Player/Shots/PlayerShotPool.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Run/World/PushZone.h"
#include "Game/Progression/Upgrades/Shot/BonusDamageUpgrade.h"
#include "Game/Progression/Upgrades/Shot/ChainHitUpgrade.h"
#include "Game/Progression/Upgrades/Shot/ExtraHitDamageUpgrade.h"
#include "Game/Progression/Upgrades/Shot/LastStandUpgrade.h"
#include "Game/Progression/Upgrades/Shot/LinkedBonusDamageUpgrade.h"
#include "Game/Progression/Upgrades/Shot/PowerScaledDamageUpgrade.h"
#include "Game/Progression/Upgrades/Shot/RangeBlastUpgrade.h"
#include "Game/Progression/Upgrades/Shot/RangeBonusUpgrade.h"
#include "Game/Progression/Upgrades/Shot/ShotEffectSupport.h"
#include "Game/Progression/Upgrades/Shot/ShotFlagUpgrade.h"
#include "Game/Progression/Upgrades/Shot/StunOnHitUpgrade.h"
#include "ScriptingAPI/Math/Random.h"
#include "Game/World/Props/BreakableProp.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "Game/Enemies/Character/EnemyCharacterBase.h"

#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace Game
{
using ShotSupport::Live;
using ShotSupport::Active;
using ShotSupport::ActiveUpgrade;
using ShotSupport::HasTag;
using ShotSupport::Set;
using ShotSupport::Utf8;
using NuvraEngine::Collider;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

namespace
{
constexpr const char* kShotSource = "PlayerShot";
constexpr const char* kLastStandHitSound = "lastStandHit";
constexpr const char* kStunEffectName = "ShotStun";
constexpr const char* kStunVisualName = "ShotStunVisual";
constexpr const char* kStunSound = "shotStun";
// The key that prints the damage report while the console's switch is on.
constexpr int32_t kDamageReportKey = 300;

// None is the answer for a tag outside the table, and HandleContact then leaves the shot flying.
enum class ContactCase
{
    Enemy,
    Obstacle,
    Breakable,
    Boost,
    None,
};

// The tag table, built on first use: five tags, everything else ignored.
ContactCase CaseOfTag(const std::string& tag)
{
    struct Entry
    {
        const char* tag;
        ContactCase contact;
    };
    static const Entry kTable[5] = {
        {ShotTagNames::kEnemyTag, ContactCase::Enemy},
        {ShotTagNames::kObstacleTagA, ContactCase::Obstacle},
        {ShotTagNames::kObstacleTagB, ContactCase::Obstacle},
        {ShotTagNames::kBreakableTag, ContactCase::Breakable},
        {ShotTagNames::kBoostTag, ContactCase::Boost},
    };
    for (const Entry& entry : kTable)
        if (tag == entry.tag)
            return entry.contact;
    return ContactCase::None;
}

} // namespace

// Factors of 1 are neutral: ApplyBoost multiplies the size by one and adds the other less 1, so a
// zone left at these values changes neither size nor damage.
void BoostZone::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    SizeFactor = 1.0f;
    DamageFactor = 1.0f;
}

// DamageFactor starts at 1 because ScaleDamage adds it to another factor and takes 1 away; a start
// at 0 would cancel the whole damage of an unboosted shot.
void PlayerShot::ManagedConstructor()
{
    Collectible::ManagedConstructor();
    Renderers = Nuvra::Vorpex::New<RendererList>();
    HitTargets = Nuvra::Vorpex::New<TargetList>();
    BoostedColliderRadius = 3.6f;
    DamageFactor = 1.0f;
}

Transform* PlayerShot::get_CachedTransform()
{
    // The shot's own transform goes only with the shot: once read it is
    // kept without asking the engine again on every step.
    if (CachedTransform == nullptr)
        CachedTransform = get_transform();
    return CachedTransform;
}

// Player, Stats and Upgrades are set together so that they describe the same character. A player
// that is not live clears Stats, and the damage, range and speed read from it then fall back to 0.
void PlayerShot::SetPlayer(PlayerCharacter* player)
{
    Player = player;
    Stats = Live(player) ? player->weaponSet : nullptr;
    Upgrades = ShotUpgrades();
}

// Needs the upgrade active and the health at exactly 1. It is worked out on each call, so healing
// in mid-flight takes the bonus from a shot already in the air.
bool PlayerShot::LastStandHolds()
{
    return ActiveUpgrade(&Kind4UpgradeCollection::LastStand) != nullptr && Live(Player) &&
           Player->get_Health() == 1;
}

void PlayerShot::Awake()
{
    Point = Vector3(kUnsetPoint, kUnsetPoint, kUnsetPoint);
    Body = GetComponent<NuvraEngine::Rigidbody>();
    CachedTransform = get_transform();
    Capsule = GetComponentInChildren<NuvraEngine::CapsuleCollider>();
    // Keeps the prefab's radius for EndBoost. A collider that is not live is stored as plain null,
    // which the later tests look for first.
    if (Live(Capsule))
        BaseColliderRadius = Capsule->get_radius();
    else
        Capsule = nullptr;
    // Added as unsigned because a signed sum that reaches the top bit would overflow. Adding gives
    // the same as a bitwise OR only while no bit appears in two of the masks.
    ContactMask = static_cast<int32_t>(static_cast<uint32_t>(GameUtil::get_BaseMask()) +
                                       static_cast<uint32_t>(SumLayerBits(
                                           {GameUtil::get_Layer9(), GameUtil::get_Layer12(), GameUtil::get_Layer13()})));
    PointCached = false;
}

void PlayerShot::OnStart()
{
    // The registry lists a shot while it flies, from its spawn to its
    // despawn, so a pooled shot used again is listed again (see Register).
    if (EntityRegistry* registry = EntityRegistry::get_Instance())
        if (!Live(Player))
            Player = registry->GetPlayer();
}

// The flag keeps a shot from being listed twice. When there is no registry yet, the flag stays
// false, so a later call can still list the shot.
void PlayerShot::Register()
{
    if (Registered)
        return;
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (!Live(registry))
        return;
    registry->AddProjectileObject(get_gameObject());
    registry->AddProjectile(this);
    Registered = true;
}

// Despawn and OnReturnedToPool both call this, and the flag turns the second call into nothing. It
// is cleared before the registry is looked up, so a shot whose registry is gone doesn't go on
// counting as listed.
void PlayerShot::Unregister()
{
    if (!Registered)
        return;
    Registered = false;
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (!Live(registry))
        return;
    // Register made two entries, the game object and the component, so two removals are needed.
    registry->RemoveProjectile(get_gameObject());
    ListRemove(registry->get_Projectiles(), static_cast<NuvraEngine::Component*>(this));
}

void PlayerShot::ComputePoint()
{
    Transform* transform = get_CachedTransform();
    Point = transform->get_position() -
            transform->get_forward() * (NuvraEngine::Time::get_deltaTime() * GetSpeed() * 0.25f);
    PointCached = true;
}

void PlayerShot::SetPoint(Vector3 point)
{
    Point = point;
    PointCached = true;
}

// The point is worked out once and then kept, even though the shot flies on. It changes when
// ComputeHitPoint or a collision sets a new one, and the next spawn marks it as stale.
Vector3 PlayerShot::GetPoint()
{
    if (!PointCached)
        ComputePoint();
    return Point;
}

// One unit behind the point, against the flight, so the hit's origin lies on the side the shot
// came from.
Vector3 PlayerShot::GetHitOrigin()
{
    return GetPoint() - get_CachedTransform()->get_forward();
}

WeaponSet* PlayerShot::GetStats()
{
    return Stats;
}

// Refreshes the time factor for the flight; everything after the console test only prints the
// damage report, once per key press.
void PlayerShot::Update()
{
    if (Finished || !Live(Player))
        return;
    TimeFactor = Player->get_TimeFactor();
    DevConsole* console = DevConsole::get_Instance();
    if (console == nullptr || !console->LogCombat || !Live(console) ||
        !NuvraEngine::Input::GetKeyDownInt(kDamageReportKey))
        return;
    // The report shows the sum the way the upgrades see it: unlike the
    // damage itself, the player's bonus is not scaled by the multiplier.
    auto line = [](const char* label, float value) {
        char text[96];
        std::snprintf(text, sizeof text, "%s: %g", label, static_cast<double>(value));
        NuvraEngine::Debug::Log(NewString(text));
    };
    const float base = GetBaseDamage();
    const float playerBonus = Player->get_DamageBonus();
    float upgrades = 0.0f;
    line("Shot base damage", base);
    line("Player damage bonus", playerBonus);
    ExtraHitDamageUpgrade* extra = ActiveUpgrade(&Kind4UpgradeCollection::ExtraHitDamage);
    // Owning the upgrade is not enough: its bonus counts only while Triggered is set, as in
    // ComputeDamage.
    const float extraBonus = extra != nullptr && extra->Triggered ? extra->HitDamageBonus : 0.0f;
    line("Extra hit damage bonus", extraBonus);
    upgrades += extraBonus;
    if (PowerScaledDamageUpgrade* power = ActiveUpgrade(&Kind4UpgradeCollection::PowerScaledDamage))
    {
        int32_t counted = 0;
        const float bonus = power->GetBonus(counted);
        line("Power scaled damage bonus", bonus);
        upgrades += bonus;
    }
    if (BonusDamageUpgrade* a = ActiveUpgrade(&Kind4UpgradeCollection::BonusDamageA))
    {
        line("Bonus damage A", a->Value);
        upgrades += a->Value;
    }
    if (LinkedBonusDamageUpgrade* b = ActiveUpgrade(&Kind4UpgradeCollection::BonusDamageB))
    {
        line("Bonus damage B", b->Value);
        upgrades += b->Value;
    }
    const float multiplier = Live(GetStats()) ? GetStats()->DamageMultiplier : 1.0f;
    line("Upgrade bonus scaled", upgrades * multiplier);
    // With base 10, player bonus 2, upgrades 3 and multiplier 0.5 this shows 10 + 2 + 1.5 = 13.5
    // before scaling, where ComputeDamage gets 10 + 5 * 0.5 = 12.5. A new bonus has to be added in
    // both methods to appear in both.
    line("Scaled damage", ScaleDamage(base + playerBonus + upgrades * multiplier));
}

// Reads the time factor again so that each step uses the current one. If the player is gone, the
// last known factor carries the shot on to the end of its range.
void PlayerShot::FixedUpdate()
{
    if (Finished)
        return;
    if (Live(Player))
        TimeFactor = Player->get_TimeFactor();
    Move();
}

void PlayerShot::Move()
{
    const float speed = GetSpeed();
    // At speed 20, SpeedMultiplier 0.5 and steps of 0.02 seconds, the body moves at 10 while
    // Travelled grows by 0.4 a step. A range of 8 is thus used up after about 20 steps, with some
    // 4 units really flown.
    if (Live(Body))
        Body->set_velocity(get_CachedTransform()->get_forward() * (speed * TimeFactor * SpeedMultiplier));
    // A slowing area slows the flight, not the count: the shot still ends
    // after the same number of steps.
    Travelled += NuvraEngine::Time::get_fixedDeltaTime() * speed * TimeFactor;
    // Comes last because it may despawn the shot, after which this step has nothing left to do.
    CheckRange();
}

// The range upgrade adds a fixed amount on top of the weapon's range; without a live weapon only
// that amount is left.
float PlayerShot::GetRange()
{
    float range = Live(GetStats()) ? GetStats()->Range : 0.0f;
    if (RangeBonusUpgrade* bonus = ActiveUpgrade(&Kind4UpgradeCollection::RangeBonus))
        range += bonus->GetValue(false);
    return range;
}

// OnRangeEnd runs before Despawn because subclasses still need the shot in its place: the bounce
// shot spawns its end effect there. The comparison is strict, so a shot with range 0 that has not
// moved stays.
void PlayerShot::CheckRange()
{
    if (Travelled > GetRange() + (Boosted ? BoostExtraRange : 0.0f))
    {
        OnRangeEnd();
        Despawn();
    }
}

// A speed stored by Steer wins over the weapon's until the next spawn clears the override.
float PlayerShot::GetSpeed()
{
    if (SpeedOverridden)
        return OverrideSpeed;
    return Live(GetStats()) ? GetStats()->Speed : 0.0f;
}

namespace
{
// The push adds to a shot's velocity; other collectibles keep their course.
class ShotSteering final : public ItemSteering
{
public:
    void Steer(Collectible* item, Vector3 push) override
    {
        // Other collectibles fail the cast and are left alone, and the second test drops shots the
        // engine has already destroyed.
        if (auto* shot = dynamic_cast<PlayerShot*>(item); shot != nullptr && NuvraEngine::Object::op_Implicit(shot))
            shot->Steer(push);
    }
};
// One object without state serves all shots. It has static storage, so the pointer handed over by
// InstallItemSteering stays valid while the program runs.
ShotSteering s_ShotSteering;
} // namespace

void PlayerShot::InstallItemSteering() { SetItemSteering(&s_ShotSteering); }

// Adds the push to the current velocity and stores the result as heading and speed. A shot at
// speed 12 pushed by 5 from the side goes on at 13, turned toward the push. As the plain GetSpeed
// then returns the stored value, repeated pushes add up.
void PlayerShot::Steer(Vector3 delta)
{
    // The beam is laid out from its body every frame: nothing bends it.
    if (dynamic_cast<BeamShot*>(this) != nullptr)
        return;
    Transform* transform = get_CachedTransform();
    const Vector3 v = transform->get_forward() * GetSpeed() + delta;
    SpeedOverridden = true;
    OverrideSpeed = v.get_magnitude();
    // A push that cancels the velocity exactly leaves no direction to turn to, so the shot keeps
    // its heading.
    if (OverrideSpeed > 0.0f)
        transform->set_forward(v);
}

// The conditions are tested in order of priority, so a boosted shot under the last stand wears the
// last stand material. If the chosen material is not live, the renderers keep what they have.
// Subclasses with look objects replace this method.
void PlayerShot::RefreshLook()
{
    NuvraEngine::Material* material = LastStandHolds() ? LastStandMaterial
                                      : Boosted        ? BoostedMaterial
                                      : PassesObstacles() ? PhaseMaterial
                                                          : NormalMaterial;
    if (Renderers != nullptr && Live(material))
        for (int32_t at = 0; at < Renderers->GetCount(); ++at)
            if (Live((*Renderers)[at]))
            {
                // An array with one entry replaces the renderer's whole material list, however
                // many slots it had.
                System::ArrayOf<NuvraEngine::Material*>* one = Nuvra::Vorpex::NewArray<NuvraEngine::Material*>(1);
                (*one)[0] = material;
                (*Renderers)[at]->set_sharedMaterials(one);
            }
    if (Live(PierceIndicator) && PierceIndicator->get_activeSelf() != IsPiercing())
        PierceIndicator->SetActive(IsPiercing());
}

bool PlayerShot::PassesObstacles()
{
    return ActiveUpgrade(&Kind4UpgradeCollection::Phase) != nullptr || DevConsole::IsGodModeOn();
}

bool PlayerShot::IsPiercing()
{
    return ActiveUpgrade(&Kind4UpgradeCollection::Pierce) != nullptr || DevConsole::IsGodModeOn();
}

void PlayerShot::SetSize(float factor)
{
    Transform* transform = get_CachedTransform();
    transform->set_localScale(transform->get_localScale() * factor);
}

// A shot that passes or pierces becomes a trigger: physics no longer stops it, and its contacts
// arrive in OnTriggerEnter instead of OnCollisionEnter. Continuous detection keeps a fast shot
// from skipping a thin collider between two steps. OnTakenFromPoolLate settles this at each spawn,
// so an upgrade gained in flight doesn't change the collider.
void PlayerShot::ApplyPhysicsMode()
{
    if (Live(Body))
    {
        Body->set_isKinematic(false);
        Body->set_collisionDetectionMode(NuvraEngine::CollisionDetectionMode::ContinuousDynamic);
    }
    if (Capsule != nullptr && Live(Capsule))
        Capsule->set_isTrigger(PassesObstacles() || IsPiercing());
}

float PlayerShot::GetBaseDamage()
{
    return Live(GetStats()) ? GetStats()->Damage : 0.0f;
}

float PlayerShot::GetColliderRadius()
{
    return Capsule != nullptr && Live(Capsule) ? Capsule->get_radius() : 0.0f;
}

// The two factors add up and do not multiply: a last stand factor of 2 with a boost of 1.5 gives 2
// + 1.5 - 1 = 2.5, not 3. The upgrade's factor is read only after LastStandHolds has found the
// upgrade active.
float PlayerShot::ScaleDamage(float amount)
{
    float m = 1.0f;
    if (LastStandHolds())
        m = Upgrades->LastStand->Factor;
    return amount * (m + DamageFactor - 1.0f);
}

// The multiplier applies to the sum of the bonuses and not to the weapon's own damage: base 10,
// bonuses 4 and multiplier 0.5 give 12, and a DamageFactor of 1.5 raises that to 18. GetBaseDamage
// is virtual, which is where the bounce shot takes off its loss per target.
float PlayerShot::ComputeDamage()
{
    float bonus = Live(Player) ? Player->get_DamageBonus() : 0.0f;
    ExtraHitDamageUpgrade* extra = ActiveUpgrade(&Kind4UpgradeCollection::ExtraHitDamage);
    if (extra != nullptr && extra->Triggered)
        bonus += extra->HitDamageBonus;
    if (PowerScaledDamageUpgrade* power = ActiveUpgrade(&Kind4UpgradeCollection::PowerScaledDamage))
    {
        int32_t counted = 0;
        bonus += power->GetBonus(counted);
    }
    if (BonusDamageUpgrade* a = ActiveUpgrade(&Kind4UpgradeCollection::BonusDamageA))
        bonus += a->Value;
    if (LinkedBonusDamageUpgrade* b = ActiveUpgrade(&Kind4UpgradeCollection::BonusDamageB))
        bonus += b->Value;
    const float multiplier = Live(GetStats()) ? GetStats()->DamageMultiplier : 1.0f;
    return ScaleDamage(GetBaseDamage() + bonus * multiplier);
}

System::String* PlayerShot::GetSourceName()
{
    return NewString(kShotSource);
}

// Carries damage alone, without flags, push-back or source name. Obstacles and props get this one.
HitData PlayerShot::MakeHit()
{
    return HitData::Make(false, false, false, false, nullptr, nullptr, false, ComputeDamage(), Vector3(0, 0, 0));
}

HitData PlayerShot::MakeEnemyHit(Vector3 origin)
{
    WeaponSet* stats = GetStats();
    const bool valid = Live(stats);
    // The record's flag 1 (heavy) takes the set's second flag, flag 2 (big
    // shake) its third and flag 3 (knock-back) its first.
    return HitData::Make(valid && stats->HitFlag3, valid && stats->HitFlag1, (valid && stats->HitFlag2) || LastStandHolds(),
                         false, valid ? stats->Pushback : nullptr, GetSourceName(), false, ComputeDamage(), origin);
}

// Uses the flags and push-back that ApplyBoost copied from the zone instead of the weapon's, in
// the same argument order as MakeEnemyHit. The damage still starts from the weapon.
HitData PlayerShot::MakeBoostedHit(Vector3 origin)
{
    return HitData::Make(BoostFlag3, BoostFlag1, BoostFlag2 || LastStandHolds(), false, BoostPushback,
                         GetSourceName(), false, ComputeDamage(), origin);
}

// Hits each live enemy within the upgrade's radius with one shared hit. The damage is the
// upgrade's own number and skips ComputeDamage, so neither bonuses nor a boost raise it. Without
// the upgrade an empty hit comes back and nobody is struck.
HitData PlayerShot::AreaBlast()
{
    RangeBlastUpgrade* blast = Set() != nullptr ? Set()->RangeBlast : nullptr;
    if (!Live(blast))
        return HitData{};
    const Vector3 at = get_CachedTransform()->get_position();
    const HitData hit = HitData::Make(blast->HitFlagC, blast->HitFlagA, blast->HitFlagB, false, nullptr, nullptr,
                                      false, static_cast<float>(blast->Damage), at);
    if (EntityRegistry* registry = EntityRegistry::get_Instance())
        if (auto* enemies = registry->GetEnemiesNear(at.x, at.y, at.z, blast->Radius))
            for (int32_t index = 0; index < enemies->GetCount(); ++index)
                if (Live((*enemies)[index]))
                    ApplyHit((*enemies)[index], hit);
    return hit;
}

// A contact with an obstacle gets the plain hit even from a boosted shot; the boost then shows
// only in the damage, through DamageFactor.
HitData PlayerShot::BuildHit(bool enemyHit, Vector3 origin)
{
    if (!enemyHit)
        return MakeHit();
    return Boosted ? MakeBoostedHit(origin) : MakeEnemyHit(origin);
}

bool PlayerShot::ApplyHit(EnemyCharacterBase* target, HitData hit)
{
    return Live(target) && target->TakeHit(hit);
}

// Keeps a piercing shot from striking one enemy twice, for instance through two of its colliders.
// A shot that does not pierce ends on its first enemy and needs no list. A null target is allowed,
// and TryHit deals with it.
bool PlayerShot::CanHit(EnemyCharacterBase* target)
{
    if (!IsPiercing() || !Live(target))
        return true;
    if (ListContains(HitTargets, target))
        return false;
    HitTargets->Add(target);
    return true;
}

void PlayerShot::OnKill(EnemyCharacterBase*)
{
    ++Kills;
}

// The phase effect is reserved for contacts that are not enemy hits. For these it wins over the
// last stand effect, while enemies get the last stand or the normal one.
void PlayerShot::SpawnHitEffect(bool enemyHit)
{
    NuvraEngine::GameObject* prefab = !enemyHit && Set() != nullptr && Active(Set()->Phase) ? PhaseHitEffect
                                      : LastStandHolds()                                    ? LastStandHitEffect
                                                                                           : HitEffect;
    if (!Live(prefab))
        return;
    SpawnEffect(prefab, GetPoint(), NuvraEngine::Quaternion::get_identity(), kHitEffectLifetime);
}

// False means the contact was refused, because the collider is gone or the target was struck
// before. True only means that it counted: it is also returned when there was no character to hurt
// or the target did not take the hit.
bool PlayerShot::TryHit(Collider* other, bool enemyHit, float factor)
{
    if (!Live(other))
        return false;
    EnemyCharacterBase* target = other->GetComponentInParent<EnemyCharacterBase>();
    if (!Live(target))
        target = nullptr;
    // Has to come before the hit is built: the bounce shot counts the target in CanHit, and its
    // damage is worked out from that count.
    if (!CanHit(target))
        return false;
    if (Set() != nullptr && Active(Set()->LastStand))
        PlayEffectSound(kLastStandHitSound);
    if (target == nullptr)
        return true;
    // Sets the point that both SpawnHitEffect and GetHitOrigin read, so it must come before them.
    ComputeHitPoint(other);
    SpawnHitEffect(enemyHit);
    HitData hit = BuildHit(enemyHit, GetHitOrigin());
    auto* enemy = dynamic_cast<EnemyCharacter*>(target);
    if (enemyHit && enemy != nullptr && Live(enemy->FindTimedEffect(NewString(ShotTagNames::kMarkerEffect))))
        hit.heavy = 1;
    hit.damage *= factor;
    const bool applied = ApplyHit(target, hit);
    // What follows is for enemy hits that really landed. Obstacle contacts and refused hits give
    // no kill and set off no chain.
    if (!enemyHit || !applied || enemy == nullptr)
        return true;
    // Tested after ApplyHit, so it sees the result of this very hit. The chain upgrade below
    // strikes whether or not the enemy died.
    if (enemy->get_IsDead())
    {
        OnKill(target);
        NuvraEngine::Debug::Log(NewString(("Player shot " + Utf8(GetSourceName()) + " killed " +
                                           Utf8(enemy->get_gameObject()->get_name()))
                                              .c_str()));
    }
    if (ChainHitUpgrade* chain = ActiveUpgrade(&Kind4UpgradeCollection::ChainHit))
        chain->Strike(enemy, Live(GetStats()) ? GetStats()->DamageMultiplier : 1.0f);
    return true;
}

void PlayerShot::OnEnemyContact(Collider* other)
{
    // A shot that does not pierce is gone before its hit lands, so a kill
    // that sets off more hits never meets it again.
    if (!IsPiercing())
        Despawn();
    // Here the shot may already be back in the pool, yet TryHit still reads its Travelled, its
    // transform and its boost state. They hold because they are reset at the next spawn and not on
    // return; clearing them in OnReturnedToPool would spoil the last hit.
    if (!TryHit(other, true, 1.0f))
        return;
    RollStun(Live(other) ? other->GetComponentInParent<EnemyCharacter>() : nullptr, false);
}

// Kind 3 uses the boss chance unless the caller asks for the normal one. The weapon's multiplier
// scales either: 0.2 with a multiplier of 0.5 leaves 0.1. A null or dead enemy is never stunned.
void PlayerShot::RollStun(EnemyCharacter* enemy, bool normalChanceOnly)
{
    StunOnHitUpgrade* stun = ActiveUpgrade(&Kind4UpgradeCollection::StunOnHit);
    if (stun == nullptr)
        return;
    const int32_t kind = Live(enemy) && enemy->settings != nullptr ? enemy->settings->kind : 0;
    const float chance = kind == 3 && !normalChanceOnly ? stun->BossChance : stun->NormalChance;
    const float multiplier = Live(GetStats()) ? GetStats()->ChanceMultiplier : 1.0f;
    if (!(NuvraEngine::Random::get_value() < chance * multiplier) || !Live(enemy) || enemy->get_IsDead())
        return;
    // Kind 3 also scales the time by its own factor, so 2 seconds at 0.5 become 1. The stun and
    // its visual are given the same duration, so they run for the same time.
    float duration = stun->StunDuration;
    if (kind == 3)
        duration *= enemy->get_EffectDurationFactor();
    enemy->RegisterHitEffect(StunEffect::New(NewString(kStunEffectName), false, duration), true, true);
    enemy->RegisterHitEffect(
        AttachedPrefabEffect::New(NewString(kStunVisualName), stun->StunPrefab, false, false, duration), true, true);
    PlayEffectSound(kStunSound);
}

// The answer is read once so that the damage factor and the despawn agree even if the hit changes
// something. Piercing alone doesn't carry a shot through an obstacle; only passing does.
void PlayerShot::OnObstacleContact(Collider* other)
{
    const bool passes = PassesObstacles();
    TryHit(other, false, passes ? kObstaclePassFactor : 1.0f);
    if (!passes)
        Despawn();
}

// With its Flag set, the phase or pierce upgrade makes the shot ignore props altogether: it flies
// on and the prop takes no hit.
void PlayerShot::OnBreakableContact(Collider* other)
{
    Kind4UpgradeCollection* set = Set();
    if (set != nullptr && PassesObstacles() && Live(set->Phase) && set->Phase->Flag)
        return;
    if (set != nullptr && IsPiercing() && Live(set->Pierce) && set->Pierce->Flag)
        return;
    BreakableProp* prop = Live(other) ? other->GetComponentInParent<BreakableProp>() : nullptr;
    if (!Live(prop))
    {
        // Any other prop that takes hits (an arena core) hears the game's
        // hit message; most have no receiver.
        if (Live(other))
        {
            HitData hit = MakeHit();
            other->SendMessageUpwards(NewString(Names::kHitMessage),
                                      Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<HitData>(), &hit),
                                      NuvraEngine::SendMessageOptions::DontRequireReceiver);
        }
        // Without a breakable prop the shot ends here even when it pierces or passes; only
        // StrikeProp lets it fly on.
        Despawn();
        return;
    }
    ComputeHitPoint(other);
    StrikeProp(prop);
}

void PlayerShot::StrikeProp(BreakableProp* prop)
{
    // The prop takes the shot's plain hit; a piercing or passing shot flies
    // on through it.
    if (prop->TakeHit(MakeHit()))
        NuvraEngine::Debug::Log(NewString(("Player shot " + Utf8(GetSourceName()) + " broke " +
                                           Utf8(prop->get_gameObject()->get_name()))
                                              .c_str()));
    if (!IsPiercing() && !PassesObstacles())
        Despawn();
}

// Looks for the place on the target's surface by sweeping a sphere along the shot's path, since a
// trigger contact brings no point with it. When nothing fits, ComputePoint's place just behind the
// shot is used.
void PlayerShot::ComputeHitPoint(Collider* other)
{
    if (!Live(other))
    {
        ComputePoint();
        return;
    }
    const int32_t layer = other->get_gameObject()->get_layer();
    const bool wasTrigger = other->get_isTrigger();
    // Made solid for the length of the sweep, so that the target is found even where queries pass
    // over triggers.
    if (wasTrigger)
        other->set_isTrigger(false);
    Transform* transform = get_CachedTransform();
    const float r = GetColliderRadius();
    const Vector3 forward = transform->get_forward();
    // A flying shot looks back over half again what it flew; the beam
    // from just behind its body over its whole length.
    const bool beam = dynamic_cast<BeamShot*>(this) != nullptr;
    // After 4 units of flight the sweep starts 6 behind the shot and ends at its position. A beam
    // of radius 0.4 and length 10 starts 0.5 behind its body and covers 10.5.
    const float back = beam ? r * 1.25f : Travelled * 1.5f;
    const float distance = beam ? r * 1.25f + Travelled : back;
    const Vector3 start = transform->get_position() - forward * back;
    // The mask holds only the target's own layer, which keeps the other layers out of the results.
    System::ArrayOf<NuvraEngine::RaycastHit>* hits =
        NuvraEngine::Physics::SphereCastAll(start, r, forward, distance, 1 << (layer & 31));
    // The trigger flag comes back on every path, found or not.
    if (wasTrigger)
        other->set_isTrigger(true);
    if (hits != nullptr)
        for (int32_t at = 0; at < hits->GetLength(); ++at)
        {
            const NuvraEngine::RaycastHit& hit = (*hits)[at];
            const Vector3 p = hit.get_point();
            // Skips neighbours on the same layer, and treats a point of exactly zero as no point
            // at all.
            if (hit.get_collider() != other || (p.x == 0.0f && p.y == 0.0f && p.z == 0.0f))
                continue;
            // Takes x and z from the surface but keeps the shot's height: a surface point (3, 0.2,
            // 7) with the shot at height 1 becomes (3, 1, 7).
            SetPoint(Vector3(p.x, transform->get_position().y, p.z));
            return;
        }
    ComputePoint();
}

void PlayerShot::EndBoost()
{
    DamageFactor = 1.0f;
    SetSize(1.0f);
    // Must be cleared before RefreshLook, which would otherwise pick the boosted look again.
    Boosted = false;
    RefreshLook();
    BoostExtraRange = 0.0f;
    if (Capsule != nullptr && Live(Capsule))
        Capsule->set_radius(BaseColliderRadius);
}

void PlayerShot::OnBoostContact(Collider* other)
{
    ApplyBoost(Live(other) ? other->GetComponentInParent<BoostZone>() : nullptr);
}

// A second zone builds on the first: two zones with a damage factor of 1.5 bring DamageFactor to
// 2, and their size factors multiply. Extra range, flags and push-back are replaced by the latest
// zone's. Boosted is set first because RefreshLook reads it.
void PlayerShot::ApplyBoost(BoostZone* zone)
{
    if (!Live(zone))
        return;
    Boosted = true;
    RefreshLook();
    SetSize(zone->SizeFactor);
    DamageFactor += zone->DamageFactor - 1.0f;
    BoostExtraRange = zone->ExtraRange;
    if (Capsule != nullptr && Live(Capsule))
        Capsule->set_radius(BoostedColliderRadius);
    BoostFlag1 = zone->Flag1;
    BoostFlag2 = zone->Flag2;
    BoostFlag3 = zone->Flag3;
    BoostPushback = zone->Pushback;
}

void PlayerShot::OnTriggerEnter(Collider* other)
{
    HandleContact(other);
}

// A solid contact brings its own point, which is stored before the contact is handled. It stands
// for contacts that don't look for a surface point themselves.
void PlayerShot::OnCollisionEnter(NuvraEngine::Collision* collision)
{
    if (collision == nullptr)
        return;
    System::ArrayOf<NuvraEngine::ContactPoint>* contacts = collision->get_contacts();
    if (contacts != nullptr && contacts->GetLength() > 0)
        SetPoint((*contacts)[0].get_point());
    HandleContact(collision->get_collider());
}

// One physics step can report several contacts. Once the first has despawned the shot, Finished
// turns the rest away, so a shot that doesn't pierce strikes only once.
void PlayerShot::HandleContact(Collider* other)
{
    if (Finished || !HasTag(other))
        return;
    switch (CaseOfTag(Utf8(other->get_gameObject()->get_tag())))
    {
    case ContactCase::Enemy:
        OnEnemyContact(other);
        break;
    case ContactCase::Obstacle:
        OnObstacleContact(other);
        break;
    case ContactCase::Breakable:
        OnBreakableContact(other);
        break;
    case ContactCase::Boost:
        OnBoostContact(other);
        break;
    case ContactCase::None:
        break;
    }
}

// Makes a used shot like new. Without a live player it returns at once: nothing is reset and the
// shot is not listed.
void PlayerShot::OnTakenFromPoolLate()
{
    if (!Live(Player))
        return;
    if (!get_gameObject()->get_activeSelf())
        get_gameObject()->SetActive(true);
    // Comes before the scale is set, so that whatever the boost did to the size is overwritten by
    // the plain scale below. It also brings back the collider's normal radius and a DamageFactor
    // of 1.
    if (Boosted)
        EndBoost();
    RefreshLook();
    get_CachedTransform()->set_localScale(Vector3(1.0f, 1.0f, 1.0f));
    SpeedOverridden = false;
    SpeedMultiplier = 1.0f;
    // A fresh list for each flight; with the old one, a piercing shot would fly through enemies it
    // had struck on an earlier flight.
    HitTargets = Nuvra::Vorpex::New<TargetList>();
    Returned = false;
    Finished = false;
    Travelled = 0.0f;
    PointCached = false;
    Kills = 0;
    TimeFactor = Player->get_TimeFactor();
    Register();
    ApplyPhysicsMode();
}

void PlayerShot::OnReturnedToPool()
{
    Returned = true;
    // Taken back without its despawn (the pool cleared from outside), it
    // still stops being listed.
    Unregister();
}

// Finished is set before anything else, so a contact or second call that arrives during the return
// ends at once and the shot goes back only once. The body is stopped so that a waiting shot does
// not drift. Nothing may follow ReturnShot here, as the pool has the shot from then on.
void PlayerShot::Despawn()
{
    if (Finished)
        return;
    Finished = true;
    Unregister();
    if (Live(Body))
        Body->set_velocity(Vector3(0.0f, 0.0f, 0.0f));
    PlayerShotPool::get_Instance()->ReturnShot(this);
}
} // namespace Game

// DamageFactor appears in both classes with different roles: on the zone it is a set value, on the
// shot the running total that ApplyBoost adds to. The shot's fields marked private and not
// serialized are filled at run time by the methods above.
VORPEX_BEGIN_CLASS(Game::BoostZone, "Game", "BoostZone", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(SizeFactor, kFieldPublic)
    VORPEX_FIELD(DamageFactor, kFieldPublic)
    VORPEX_FIELD(ExtraRange, kFieldPublic)
    VORPEX_FIELD(Flag1, kFieldPublic)
    VORPEX_FIELD(Flag2, kFieldPublic)
    VORPEX_FIELD(Flag3, kFieldPublic)
    VORPEX_FIELD(Pushback, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PlayerShot, "Game", "PlayerShot", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(Renderers, kFieldPublic)
    VORPEX_FIELD(PhaseMaterial, kFieldPublic)
    VORPEX_FIELD(BoostedMaterial, kFieldPublic)
    VORPEX_FIELD(LastStandMaterial, kFieldPublic)
    VORPEX_FIELD(NormalMaterial, kFieldPublic)
    VORPEX_FIELD(PierceIndicator, kFieldPublic)
    VORPEX_FIELD(HitEffect, kFieldPublic)
    VORPEX_FIELD(PhaseHitEffect, kFieldPublic)
    VORPEX_FIELD(LastStandHitEffect, kFieldPublic)
    VORPEX_FIELD(BoostedColliderRadius, kFieldPublic)
    VORPEX_FIELD(BaseColliderRadius, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(TimeFactor, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Travelled, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Returned, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Finished, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(SpeedOverridden, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(OverrideSpeed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Boosted, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(DamageFactor, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(BoostExtraRange, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(BoostFlag1, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(BoostFlag2, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(BoostFlag3, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(BoostPushback, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Kills, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(HitTargets, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Capsule, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(PointCached, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Point, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(CachedTransform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(SpeedMultiplier, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Body, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(ContactMask, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Registered, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(FixedUpdate)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(OnCollisionEnter)
    VORPEX_METHOD(Steer)
    VORPEX_METHOD(GetPoint)
    VORPEX_METHOD(Despawn)
VORPEX_END_CLASS()
