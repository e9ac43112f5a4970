/*
 * Answers what strikes an enemy's shield: a projectile becomes a guard reaction of the owner, and
 * a thrown item is deflected or traded for a projectile sent back. ReceiveItem makes the draw and
 * passes a winning one to ReflectItem, which reads damage and flags from `visual` and therefore
 * needs it set. The new projectile is moved to the shield's surface first and turned afterwards,
 * since the turn depends on where it struck.
 */
#include "Game/Enemies/Shields/EnemyShieldPart.h"

#include "Game/Core/Support/Checked.h"
#include "Game/Combat/HitData.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Enemies/Shields/EnemyShieldVisual.h"
#include "Game/Presentation/Audio/SoundPlayback.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/Progression/Pickups/PhysicsCollectible.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Game/World/Projectiles/Projectile.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/InstanceAs.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

namespace
{
bool PlaysSound(SoundEvent* sound) { return sound != nullptr && SoundEvent::HoldsEvent(sound); }
} // namespace

void EnemyShieldPart::ReceiveProjectile(Projectile* projectile)
{
    if (Obj<EnemyCharacter>(owner) && projectile != nullptr)
    {
        // The guard reaction receives the projectile's heavy, guardBreak and areaHit flags; the
        // remaining arguments are fixed, whatever the projectile's tuning.
        const ProjectileBasicData& data = projectile->data;
        owner->GuardReaction(HitData::Make(false, false, data.heavy, data.guardBreak, nullptr, nullptr, data.areaHit,
                                           0.0f, Vector3(0.0f, 0.0f, 0.0f)));
    }
    // `quiet` mutes projectile hits only; ReceiveItem plays the same sound without asking it.
    if (PlaysSound(hitSound) && !quiet)
        SoundFacade::Play(hitSound, false);
}

void EnemyShieldPart::ReceiveItem(PhysicsCollectible* item)
{
    GameObject* own = get_gameObject();
    if (!Obj<GameObject>(own) || !own->get_activeInHierarchy() || !Obj<PhysicsCollectible>(item))
        return;
    // The draw is taken whatever the chance; a chance of 1 always reflects,
    // also on the rare draw of exactly 1.
    const bool reflects = NuvraEngine::Random::get_value() < reflectChance || reflectChance >= 1.0f;
    // With reflectChance 0.25 a draw of 0.2 reflects and one of 0.3 does not. A shield without a
    // visual has no prefab to answer with, so even a winning draw ends in a plain deflection.
    if (Obj<EnemyShieldVisual>(visual) && reflects)
    {
        ReflectItem(visual->reflectPrefab, item);
        return;
    }
    // The icon appears only on a shield that can never reflect, not after a lost draw. Its
    // argument is false for a HeavyThrownItem and true for other items.
    if (reflectChance <= 0.0f && Obj<EnemyCharacter>(owner))
        owner->ShowStaggerIcon(NuvraEngine::InstanceAs<HeavyThrownItem>(item) == nullptr);
    if (PlaysSound(hitSound))
        SoundFacade::Play(hitSound, false);
    item->Deflect();
}

void EnemyShieldPart::ReflectItem(GameObject* prefab, PhysicsCollectible* item)
{
    if (Obj<GameObject>(impactEffect))
        item->PlayEffect(impactEffect);
    Obj<EffectSpawner> spawner = EffectSpawner::get_Instance();
    NuvraEngine::Transform* itemTransform = item->get_transform();
    GameObject* made = spawner ? spawner->InstantiatePooled(prefab, itemTransform->get_position(),
                                                            itemTransform->get_rotation())
                               : nullptr;
    // A returning item is left to go on by itself. Others are deflected even if no projectile
    // could be made, in which case the method ends below without a pulse or a statistic.
    if (NuvraEngine::InstanceAs<ReturningThrownItem>(item) == nullptr)
        item->Deflect();
    Projectile* projectile = Obj<GameObject>(made) ? made->GetComponent<Projectile>() : nullptr;
    if (!Obj<Projectile>(projectile))
        return;

    // Where on the shield the answer leaves from: the point the projectile
    // would have struck, when the shield lies within reach behind it.
    NuvraEngine::Transform* shot = projectile->get_CachedTransform();
    const Vector3 forward = shot->get_forward();
    const Vector3 centre = get_transform()->get_position();
    Vector3 toCentre = centre - shot->get_position();
    NuvraEngine::RaycastHit hit;
    Obj<NuvraEngine::Collider> shieldCollider = GetComponent<NuvraEngine::Collider>();
    // Starting 1 unit back and looking 2 units far, the ray covers one unit on either side of the
    // projectile along its flight line. On a miss the projectile stays where it was made, and the
    // angle is taken from there.
    if (shieldCollider &&
        shieldCollider->Raycast(NuvraEngine::Ray(shot->get_position() - forward * kRayBack, forward), hit, kRayLength))
    {
        shot->set_position(hit.get_point());
        toCentre = centre - hit.get_point();
    }

    // Turned back off the shield: half-way round, and twice the angle by
    // which it missed the centre.
    const Vector3 flat(toCentre.x, 0.0f, toCentre.z);
    // Angle has no sign, so the y of the cross product tells on which side the centre lies. Flying
    // along +z with the centre at (1, 0, 1) gives +45 and a yaw of 0 + 180 + 90 = 270, away from
    // the centre's side; with (-1, 0, 1) it is 90. A level, central hit goes straight back at 180.
    float angle = Vector3::Angle(forward, flat);
    if (Vector3::Cross(forward, flat).y < 0.0f)
        angle = -angle;
    projectile->SetYaw(shot->get_localEulerAngles().y + 180.0f + 2.0f * angle);
    // The enemies' side, the same value HookProjectile tests for.
    projectile->side = 1;
    projectile->data.SetIntForCurrentDifficulty(Checked(visual)->reflectDamage);
    System::ArrayOf<bool>* flags = visual->reflectFlags;
    // A missing or shorter array leaves the projectile's own three flags as they are.
    if (flags != nullptr && flags->GetLength() >= EnemyShieldVisual::kReflectFlagCount)
    {
        projectile->data.knockback = (*flags)[0];
        projectile->data.heavy = (*flags)[1];
        projectile->data.bigShake = (*flags)[2];
    }
    projectile->set_Target(nullptr);

    visual->Pulse();
    ProgressTracker::AddToStat(Nuvra::Vorpex::NewString(kReflectStat), 1);
}

int32_t EnemyShieldPart::CheckAudioResult(int32_t result) { return SoundPlayback::CheckResult(result); }
} // namespace Game

VORPEX_BEGIN_CLASS(Game::EnemyShieldPart, "Game", "EnemyShieldPart", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(impactEffect, kFieldPublic)
    VORPEX_FIELD(visual, kFieldPublic)
    VORPEX_FIELD(owner, kFieldPublic)
    VORPEX_FIELD(reflectChance, kFieldPublic)
    VORPEX_FIELD(hitSound, kFieldPublic)
    VORPEX_FIELD(quiet, kFieldPublic)
    VORPEX_METHOD(ReceiveProjectile)
    VORPEX_METHOD(ReceiveItem)
    VORPEX_METHOD(ReflectItem)
    VORPEX_METHOD_EX("CheckAudioResult", &Self::CheckAudioResult, kMethodPublic)
VORPEX_END_CLASS()
