/*
 * Resolves the player's close attack within a single call instead of over a flight. Sweep first
 * gathers what the spheres overlap, applying boost zones and deflecting projectiles as it finds
 * them, and only then passes the other contacts to the inherited HandleContact. The overrides of
 * GetHitOrigin, ComputeHitPoint and OnKill fit that inherited handling to an attack that stays
 * with the character. Awake has to run before the first strike because it completes the
 * ContactMask used by the overlap queries.
 */
#include "Game/Progression/Shots/SweepShot.h"

#include "Game/Progression/Shots/ShotLive.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/LayerBits.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Player/GameCamera.h"
#include "Game/World/Camera/CamShake.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/Shot/DeflectUpgrade.h"
#include "Game/Progression/Upgrades/Shot/LastStandUpgrade.h"
#include "Game/Progression/Upgrades/Shot/RangeBonusUpgrade.h"
#include "Game/Progression/Upgrades/Shot/ShotEffectSupport.h"
#include "Game/World/Projectiles/Projectile.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Collider;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;
using ShotSupport::Live;

void SweepShot::Awake()
{
    PlayerShot::Awake();
    // Adding works like setting the layer's bit only while the base mask lacks it; a bit added
    // twice would carry into the next layer, as 4 + 4 gives 8. The sum is unsigned so that the top
    // bit cannot cause signed overflow.
    ContactMask = static_cast<int32_t>(static_cast<uint32_t>(ContactMask) +
                                       static_cast<uint32_t>(SumLayerBits({GameUtil::get_Layer14()})));
}

Vector3 SweepShot::GetHitOrigin()
{
    // Hits of the sweep push away from the player, not from the point.
    if (Live(Player) && Live(Player->get_BodyTransform()))
        return Player->get_BodyTransform()->get_position();
    // Without a live player or body transform, the sweep's own position serves as the origin.
    return get_CachedTransform()->get_position();
}

void SweepShot::OnKill(EnemyCharacterBase*)
{
    // The kill counts even when the registry, camera or shake profile is missing; only the shake
    // is dropped then.
    ++Kills;
    EntityRegistry* registry = EntityRegistry::get_Instance();
    GameCamera* camera = Live(registry) ? registry->get_GameCamera() : nullptr;
    if (Live(camera) && Live(KillShake))
        camera->AddShake(KillShake);
}

void SweepShot::ComputeHitPoint(Collider* other)
{
    if (!Live(other))
    {
        ComputePoint();
        return;
    }
    float radius = kDefaultHitRadius;
    if (auto* capsule = dynamic_cast<NuvraEngine::CapsuleCollider*>(other))
        radius = capsule->get_radius();
    else if (auto* sphere = dynamic_cast<NuvraEngine::SphereCollider*>(other))
        radius = sphere->get_radius();
    // Steps back from the target's position against the sweep's forward axis. With the target at z
    // = 5, forward +z and a radius of 0.5, the point lies at z = 4.5, on the side facing the
    // player.
    SetPoint(other->get_transform()->get_position() - get_CachedTransform()->get_forward() * radius);
}

Vector3 SweepShot::RangeOffset()
{
    RangeBonusUpgrade* bonus = ShotSupport::ActiveUpgrade(&Kind4UpgradeCollection::RangeBonus);
    if (bonus == nullptr || !Live(EffectAnchor))
        return Vector3(0.0f, 0.0f, 0.0f);
    // A bonus value of 1.5 with the anchor facing +x gives (1.5, 0, 0). Without an active bonus or
    // a live anchor the offset is zero.
    return EffectAnchor->get_forward() * bonus->GetValue(false);
}

void SweepShot::Strike()
{
    EndBoost();
    Sweep();
}

NuvraEngine::GameObject* SweepShot::Sweep()
{
    using ObjectList = System::Collections::Generic::List<NuvraEngine::GameObject*>;
    using ComponentList = System::Collections::Generic::List<NuvraEngine::Component*>;
    using ColliderList = System::Collections::Generic::List<Collider*>;
    // Holds objects rather than colliders, so a target with several colliders, or one inside two
    // overlapping spheres, is handled once per strike.
    ObjectList* struck = Nuvra::Vorpex::New<ObjectList>();
    ComponentList* deflected = Nuvra::Vorpex::New<ComponentList>();
    // Contacts wait here until the last sphere is done, so a boost zone found late still counts
    // for targets found early.
    ColliderList* contacts = Nuvra::Vorpex::New<ColliderList>();

    Transform* transform = get_CachedTransform();
    DeflectUpgrade* deflect = ShotSupport::ActiveUpgrade(&Kind4UpgradeCollection::Deflect);
    // Taken once per strike, so all projectiles turned back by it share one yaw.
    if (deflect != nullptr)
        DeflectYaw = GameUtil::SignedYaw(transform->get_forward());
    const Vector3 offset = RangeOffset();
    EntityRegistry* registry = EntityRegistry::get_Instance();

    for (int32_t s = 0; HitSpheres != nullptr && s < HitSpheres->GetLength(); ++s)
    {
        NuvraEngine::SphereCollider* sphere = (*HitSpheres)[s];
        if (!Live(sphere))
            continue;
        // The sphere's centre is read in the sweep's local frame. With the sweep upright at (10,
        // 0, 0), facing +x and no offset, a centre of (0, 1, 2) lands at (12, 1, 0).
        const Vector3 centre = transform->get_position() + transform->get_rotation() * sphere->get_center() + offset;
        const float radius = sphere->get_radius();
        System::ArrayOf<Collider*>* found = NuvraEngine::Physics::OverlapSphere(centre, radius, ContactMask);
        for (int32_t at = 0; found != nullptr && at < found->GetLength(); ++at)
        {
            Collider* other = (*found)[at];
            if (!Live(other))
                continue;
            const std::string tag = ShotSupport::TagOf(other);
            // Enemies count only through their trigger volumes.
            if (tag == ShotTagNames::kEnemyTag && !other->get_isTrigger())
                continue;
            NuvraEngine::GameObject* object = other->get_gameObject();
            if (ListContains(struck, object))
                continue;
            // Recorded only after the trigger test; otherwise an enemy's solid collider found
            // first would block the trigger volume on the same object.
            struck->Add(object);
            if (tag == ShotTagNames::kBoostTag)
                OnBoostContact(other);
            else
                contacts->Add(other);
        }
        if (deflect == nullptr || !Live(registry))
            continue;
        // Projectiles come from the registry, so ContactMask has no say in which ones are found.
        ComponentList* near = registry->GetProjectilesInRadius(centre.x, centre.y, centre.z, radius);
        for (int32_t at = 0; near != nullptr && at < near->GetCount(); ++at)
        {
            NuvraEngine::Component* projectile = (*near)[at];
            if (ListContains(deflected, projectile))
                continue;
            // Remembered across spheres, since a second deflection in the same strike would act on
            // a projectile already turned.
            deflected->Add(projectile);
            if (Projectile* enemyShot = projectile->get_gameObject()->GetComponent<Projectile>(); Live(enemyShot))
                deflect->Deflect(enemyShot, DeflectYaw);
        }
    }

    for (int32_t at = 0; at < contacts->GetCount(); ++at)
        HandleContact((*contacts)[at]);

    // Chosen after the gathering, so Boosted reflects zones met in this strike. An active
    // last-stand upgrade takes precedence over the boosted look.
    NuvraEngine::GameObject* prefab = ShotSupport::Active(ShotSupport::Set() != nullptr
                                                              ? ShotSupport::Set()->LastStand
                                                              : nullptr)
                                          ? LastStandSweepEffect
                                      : Boosted ? BoostedSweepEffect
                                                : SweepEffect;
    // Hits are already dealt here, so a missing prefab or anchor costs only the visual.
    if (!Live(prefab) || !Live(EffectAnchor))
        return nullptr;
    return SpawnEffect(prefab, EffectAnchor->get_position() + offset, EffectAnchor->get_rotation(),
                               kEffectLifetime);
}
} // namespace Game

// DeflectYaw is not serialized because Sweep computes it again whenever the deflect upgrade is
// active.
VORPEX_BEGIN_CLASS(Game::SweepShot, "Game", "SweepShot", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(SweepEffect, kFieldPublic)
    VORPEX_FIELD(LastStandSweepEffect, kFieldPublic)
    VORPEX_FIELD(BoostedSweepEffect, kFieldPublic)
    VORPEX_FIELD(EffectAnchor, kFieldPublic)
    VORPEX_FIELD(HitSpheres, kFieldPublic)
    VORPEX_FIELD(KillShake, kFieldPublic)
    VORPEX_FIELD(DeflectYaw, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Strike)
VORPEX_END_CLASS()
