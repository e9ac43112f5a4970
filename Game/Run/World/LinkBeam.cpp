/*
 * Stretches a beam to the player's distance and, when it deals damage, lays segments along it and
 * hits enemies that enter its collider. Either setup method fills the hit, the spacing and
 * DealsDamage, the switch that both Stretch and OnTouch obey. LinkBeamFollower places and turns
 * the beam before it calls Stretch, which measures from the beam's current position. The segment
 * list only grows, so a shorter beam hides its surplus and a longer one shows it again.
 */
#include "Game/Run/World/LinkBeam.h"

#include "Game/Combat/Effects/PeriodicHitEffect.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Vector3;

// False for null and for an object the engine has destroyed, which a plain pointer test would not
// notice.
bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

// The player's body, or none while no player is in the scene.
NuvraEngine::Transform* PlayerBody()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    // The count is tested first so that GetPlayer is asked only when there is a player to return.
    if (!Alive(registry) || registry->get_Players() == nullptr || registry->get_Players()->get_Count() == 0)
        return nullptr;
    PlayerCharacter* player = registry->GetPlayer();
    return Alive(player) && Alive(player->get_BodyTransform()) ? player->get_BodyTransform() : nullptr;
}
} // namespace

void LinkBeam::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    // The list exists from construction on, so PlaceSegments can use it without a null test, even
    // before Start.
    Segments = Nuvra::Vorpex::New<ObjectList>();
}

// Looks the transform up again when it is missing or destroyed, so Stretch and DistanceToPlayer
// also work when they are called before Start.
NuvraEngine::Transform* LinkBeam::OwnTransform()
{
    if (!Alive(BeamTransform))
        BeamTransform = get_transform();
    return BeamTransform;
}

void LinkBeam::Start()
{
    BeamTransform = get_transform();
    Stretch();
}

float LinkBeam::DistanceToPlayer()
{
    NuvraEngine::Transform* body = PlayerBody();
    // With no player the length is 0: the beam collapses to nothing and PlaceSegments hides every
    // segment.
    if (body == nullptr)
        return 0.0f;
    return (body->get_position() - OwnTransform()->get_position()).get_magnitude();
}

void LinkBeam::Stretch()
{
    NuvraEngine::Transform* transform = OwnTransform();
    const float length = DistanceToPlayer();
    const Vector3 scale = transform->get_localScale();
    // Only z follows the length, as the beam runs along its forward axis; x and y keep the
    // thickness set in the scene.
    transform->set_localScale(Vector3(scale.x, scale.y, length));
    if (!DealsDamage)
        return;
    // The cast gives null for a missing collider as well as for one of another shape, so both end
    // in the exception. A beam that deals no damage returns above and needs no collider.
    auto* capsule = dynamic_cast<NuvraEngine::CapsuleCollider*>(GetComponent<NuvraEngine::Collider>());
    if (capsule == nullptr)
        Nuvra::Vorpex::RaiseException(System::InvalidCastException::VorpexClass(),
                                      "Specified cast is not valid: the link beam's collider is not a capsule collider.");
    capsule->set_height(length);
    PlaceSegments(length);
}

// Shows as many segments as fit the length, one every SegmentSpacing, and hides the others. It is
// called on every Stretch, so segments move with the beam.
void LinkBeam::PlaceSegments(float length)
{
    int32_t wanted = 0;
    if (SegmentSpacing > 0.0f)
    {
        // The margin keeps the last segment at least 0.25 short of the far end. Length 5.25 with
        // spacing 1 gives floor(5.0 / 1) = 5 segments, at 1 to 5 from the start. Length 0.2 gives
        // floor(-0.05) = -1, which becomes 0 below.
        const float count = std::floor((length - kSegmentMargin) / SegmentSpacing);
        wanted = count > 0.0f ? static_cast<int32_t>(count) : 0;
    }
    else if (!spacingReported)
    {
        // A spacing of 0 would ask for endless segments: the beam shows none.
        spacingReported = true;
        NuvraEngine::Debug::LogError(NewString("Link beam: a damaging beam needs a positive segment spacing; it shows no segments"));
    }
    NuvraEngine::Transform* transform = OwnTransform();
    while (Segments->GetCount() < wanted && Alive(SegmentPrefab))
    {
        auto* segment = static_cast<NuvraEngine::GameObject*>(NuvraEngine::Object::Instantiate(SegmentPrefab));
        // Without this exit a failed instantiation would leave the count unchanged and the loop
        // would never end.
        if (!Alive(segment))
            break;
        Segments->Add(segment);
        // Segments become siblings of the beam, not children, so the beam's z scale does not
        // stretch them.
        segment->get_transform()->set_parent(transform->get_parent());
    }
    const Vector3 from = transform->get_position();
    const Vector3 forward = transform->get_forward();
    for (int32_t at = 0; at < Segments->GetCount(); ++at)
    {
        NuvraEngine::GameObject* segment = (*Segments)[at];
        // A destroyed segment keeps its slot, so the ones after it stay at their own distances.
        if (!Alive(segment))
            continue;
        if (at >= wanted)
        {
            segment->SetActive(false);
            continue;
        }
        segment->SetActive(true);
        NuvraEngine::Transform* placed = segment->get_transform();
        // Counting from at + 1 puts the first segment one full spacing away from the beam's start.
        placed->set_position(from + forward * (SegmentSpacing * static_cast<float>(at + 1)));
        placed->set_rotation(transform->get_rotation());
    }
}

void LinkBeam::OnTouch(NuvraEngine::Collider* other)
{
    if (!DealsDamage || !Alive(other) || !other->CompareTag(NewString(Names::kEnemyTag)))
        return;
    EnemyCharacter* enemy = other->GetComponentInParent<EnemyCharacter>();
    // The owner is the enemy the beam starts from, so its own colliders would otherwise touch the
    // beam.
    if (!Alive(enemy) || enemy == Owner)
        return;
    if (enemy->FindTimedEffect(NewString(kShieldEffect)) != nullptr)
        return;
    // A second touch while the hit is running ends it and adds nothing; once the 0.1 duration has
    // run out, the next touch starts a new hit.
    if (TimedEffect* running = enemy->FindTimedEffect(NewString(kBeamEffect)); running != nullptr)
    {
        enemy->EndTimedEffectInstance(running);
        return;
    }
    enemy->RegisterHitEffect(PeriodicHitEffect::New(NewString(kBeamEffect), Hit, HitInterval, kTouchDuration), false,
                             false);
}

// Copies the attack's values into the beam, so later changes to the record's numbers do not reach
// a beam already set up.
void LinkBeam::SetupFromAttack(LinkAttack* record, EnemyCharacter* owner)
{
    if (record == nullptr)
        NuvraEngine::RaiseNullObjReference();
    float factor = 1.0f;
    // The player's multiplier is read once, here: damage 10 with a multiplier of 1.5 gives a hit
    // of 15 for the beam's whole life. With no player the factor stays 1.
    if (EntityRegistry* registry = EntityRegistry::get_Instance();
        Alive(registry) && registry->get_Players() != nullptr && registry->get_Players()->get_Count() > 0)
        factor = registry->GetPlayer()->GetAttackMultiplier();
    const float damage = record->damage * factor;
    Hit = HitData::Make(true, record->flag1 != 0, record->flag2 != 0, record->flag3 != 0, record->source, nullptr, false,
                        damage, Vector3(0.0f, 0.0f, 0.0f));
    HitInterval = record->interval;
    // Reaching the threshold is enough: with a threshold of 3, a counter of 2 gives a harmless
    // beam and 3 a damaging one.
    DealsDamage = record->useCounter >= record->useThreshold;
    SegmentSpacing = record->segmentSpacing;
    SegmentPrefab = record->segmentPrefab;
    Owner = owner;
}

void LinkBeam::SetupFromShot(LinkShotRecord* record)
{
    if (record == nullptr)
        NuvraEngine::RaiseNullObjReference();
    Hit = HitData::Make(true, record->flag1 != 0, record->flag2 != 0, record->flag3 != 0, record->source, nullptr, false,
                        record->damage, Vector3(0.0f, 0.0f, 0.0f));
    HitInterval = record->interval;
    // With this off, Stretch only scales the beam and OnTouch returns at once. The zero spacing
    // below is therefore not reported, as PlaceSegments is not reached.
    DealsDamage = false;
    SegmentSpacing = 0.0f;
    SegmentPrefab = nullptr;
}

// The order matters: position first, then direction, then length, because the direction and the
// length both depend on where the beam now starts, and the segments are laid along its new forward
// axis.
void LinkBeamFollower::Update()
{
    if (!Alive(Beam))
        return;
    NuvraEngine::Transform* beam = Beam->get_transform();
    if (Alive(Target))
        beam->set_position(Target->get_position());
    // Two equal positions give no direction to look in, so the beam keeps its last rotation.
    if (NuvraEngine::Transform* body = PlayerBody(); body != nullptr && body->get_position() != beam->get_position())
        beam->LookAt(body->get_position());
    Beam->Stretch();
}
} // namespace Game

// In the registrations below, fields marked kFieldNotSerialized hold run-time state that code
// sets, such as the segment list and the cached transform; the other fields can be stored with the
// object.
VORPEX_BEGIN_CLASS(Game::LinkAttack, "Game", "LinkAttack", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(damage, kFieldPublic)
    VORPEX_FIELD(flag1, kFieldPublic)
    VORPEX_FIELD(flag2, kFieldPublic)
    VORPEX_FIELD(flag3, kFieldPublic)
    VORPEX_FIELD(source, kFieldPublic)
    VORPEX_FIELD(useCounter, kFieldPublic)
    VORPEX_FIELD(useThreshold, kFieldPublic)
    VORPEX_FIELD(interval, kFieldPublic)
    VORPEX_FIELD(segmentSpacing, kFieldPublic)
    VORPEX_FIELD(segmentPrefab, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::LinkShotRecord, "Game", "LinkShotRecord", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(damage, kFieldPublic)
    VORPEX_FIELD(flag1, kFieldPublic)
    VORPEX_FIELD(flag2, kFieldPublic)
    VORPEX_FIELD(flag3, kFieldPublic)
    VORPEX_FIELD(source, kFieldPublic)
    VORPEX_FIELD(interval, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::LinkBeam, "Game", "LinkBeam", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(Hit, kFieldPublic)
    VORPEX_FIELD(HitInterval, kFieldPublic)
    VORPEX_FIELD(DealsDamage, kFieldPublic)
    VORPEX_FIELD(SegmentPrefab, kFieldPublic)
    VORPEX_FIELD(SegmentSpacing, kFieldPublic)
    VORPEX_FIELD(Segments, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Owner, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(BeamTransform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(spacingReported, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Stretch)
    VORPEX_METHOD(DistanceToPlayer)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(OnTouch)
    VORPEX_METHOD(SetupFromAttack)
    VORPEX_METHOD(SetupFromShot)
    VORPEX_METHOD(get_Owner)
    VORPEX_METHOD(set_Owner)
    VORPEX_METHOD(get_BeamTransform)
    VORPEX_METHOD(set_BeamTransform)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::LinkBeamFollower, "Game", "LinkBeamFollower", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(Beam, kFieldPublic)
    VORPEX_FIELD(Target, kFieldPublic)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
