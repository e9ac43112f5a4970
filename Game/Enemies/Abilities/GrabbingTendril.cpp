/*
 * Moves a trigger volume around its owner or a nearby target, slowing shots and items that enter
 * it and holding the player. Update alternates between waiting and walking to a random point, then
 * carries out a release requested by a trigger exit; LateUpdate fits the rope once that movement
 * is done. The trigger callbacks record what is affected in two lists and the playerHeld flag,
 * from which ReleaseAll works when the component is disabled. Start subscribes to the owner's
 * death, and OnDestroy drops the subscription if the owner still exists.
 */
#include "Game/Enemies/Abilities/GrabbingTendril.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/Checked.h"
#include "Game/Enemies/Character/EnemyEvents.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Enemies/Hazards/PlayerHazardRules.h"
#include "Game/Enemies/Sound/EnemySounds.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/Progression/Pickups/PhysicsCollectible.h"
#include "Game/World/Projectiles/Projectile.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Obj;
using NuvraEngine::Object;
using NuvraEngine::Vector3;
using ItemList = System::Collections::Generic::List<PhysicsCollectible*>;
using ShotList = System::Collections::Generic::List<Projectile*>;

namespace
{
// The list without the first entry equal to the item (the list itself
// when there is none).
template <class List, class T>
List* Without(List* list, T* item)
{
    // Entries are compared by pointer and only the first match goes: {A, B, A} without A gives {B,
    // A}.
    for (int32_t found = 0; found < list->GetCount(); ++found)
    {
        if ((*list)[found] != item)
            continue;
        // The list passed in is left unchanged, so the caller has to store the returned one.
        List* kept = Nuvra::Vorpex::New<List>();
        for (int32_t index = 0; index < list->GetCount(); ++index)
            if (index != found)
                kept->Add((*list)[index]);
        return kept;
    }
    return list;
}
} // namespace

// The lists are made here rather than in Start, so that trigger callbacks and ReleaseAll have them
// even if they run before Start.
void GrabbingTendril::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    slowFactor = 0.2f;
    playerSpeedFactor = 0.5f;
    slowedItems = Nuvra::Vorpex::New<ItemList>();
    slowedProjectiles = Nuvra::Vorpex::New<ShotList>();
}

void GrabbingTendril::Start()
{
    stopped = false;
    // The handler is looked up by name, so OnOwnerDied must stay registered at the end of the file
    // under that name with its two parameters. The delegate is kept in a field because the same
    // one is needed to unsubscribe.
    deathHandler = static_cast<EnemyDeathEvent*>(Nuvra::Vorpex::NewDelegate(
        EnemyDeathEvent::VorpexClass(), this, VorpexClass()->FindMethod("OnOwnerDied", 2, 0)));
    // Combine returns the joined delegate, so the result has to be stored back; handlers already
    // subscribed are kept.
    Checked(owner)->onDeath = static_cast<EnemyDeathEvent*>(System::Delegate::Combine(owner->onDeath, deathHandler));
    if (owner->sounds != nullptr)
    {
        grabSound = owner->sounds->ForKind(kGrabSoundKind);
        releaseSound = owner->sounds->ForKind(kReleaseSoundKind);
    }
}

// Serves both as the death handler and as Update's way out when the owner has vanished; the second
// case passes null, so there is nothing to unsubscribe from. Destroying the object disables the
// component, which lets go of everything held.
void GrabbingTendril::OnOwnerDied(EnemyCharacter* dead, bool heavy)
{
    (void)heavy;
    if (Obj<EnemyCharacter>(dead) && deathHandler != nullptr)
        dead->onDeath = static_cast<EnemyDeathEvent*>(System::Delegate::Remove(dead->onDeath, deathHandler));
    Object::Destroy(get_gameObject());
}

// Covers a tendril that is destroyed while its owner lives on, whose event would otherwise still
// call into it. After OnOwnerDied has already unsubscribed, the second removal finds no match and
// changes nothing.
void GrabbingTendril::OnDestroy()
{
    if (Obj<EnemyCharacter>(owner) && deathHandler != nullptr)
        owner->onDeath = static_cast<EnemyDeathEvent*>(System::Delegate::Remove(owner->onDeath, deathHandler));
}

// Activation runs OnEnable, which clears stopped and so allows grabs again.
void GrabbingTendril::Show() { get_gameObject()->SetActive(true); }

// Deactivation runs OnDisable, so hiding the tendril also frees the player.
void GrabbingTendril::Hide() { get_gameObject()->SetActive(false); }

void GrabbingTendril::Update()
{
    // An owner can be destroyed without raising its death event; the tendril then removes itself
    // here.
    if (!Obj<EnemyCharacter>(owner))
    {
        OnOwnerDied(nullptr, false);
        return;
    }
    if (moving)
    {
        MoveStep();
    }
    else
    {
        idleTimer += NuvraEngine::Time::get_deltaTime();
        if (idleTimer > idleTime)
            ChooseWanderTarget();
    }
    // The release waits for Update instead of happening in the trigger exit. If the player enters
    // again before then, GrabPlayer clears the request and the hold goes on without its factor and
    // status being taken off and put back.
    if (releaseRequested)
        ReleasePlayer();
}

void GrabbingTendril::ChooseWanderTarget()
{
    const Vector3 body = Checked(owner->get_BodyTransform())->get_position();
    const Vector3 own = get_transform()->get_position();
    Vector3 base = body;
    NuvraEngine::GameObject* near = Checked(EntityRegistry::get_Instance())->GetTargetNear(own.x, own.y, own.z);
    if (Object::op_Implicit(near))
    {
        // Without a table the tendril keeps to its owner.
        const float range = chaseRangeByDifficulty.floatByDifficulty != nullptr ? chaseRangeByDifficulty.GetValue() : 0.0f;
        const Vector3 at = near->get_transform()->get_position();
        // The range is measured from the owner's body, not from the tendril, and compared in
        // squares: with a range of 10, a target 8 away gives 64 < 100 and becomes the base. A
        // range of 0 never passes, because the comparison is strict.
        if ((body - at).get_sqrMagnitude() < range * range)
            base = at;
    }
    const float angle = static_cast<float>(NuvraEngine::Random::Range(0, 360));
    // A forward vector of random length is turned about the vertical axis: 90 degrees and a length
    // of 2 give an offset of (2, 0, 0). Because the length is drawn evenly, points gather toward
    // the base.
    const Vector3 offset = NuvraEngine::Quaternion::Euler(0.0f, angle, 0.0f) *
                           Vector3(0.0f, 0.0f, NuvraEngine::Random::Range(0.0f, roamRadius));
    wanderTarget = base + offset;
    // Keeps the tendril at its own height. This has to come before the direction is computed, or
    // it would drift up or down on the way.
    wanderTarget.y = own.y;
    moveDirection = (wanderTarget - own).get_normalized();
    moving = true;
}

void GrabbingTendril::MoveStep()
{
    NuvraEngine::Transform* own = get_transform();
    const float step = moveSpeed * NuvraEngine::Time::get_deltaTime();
    // The last stretch is snapped instead of stepped, so the tendril cannot overshoot and swing
    // about its goal. At a speed of 3 and a frame of 0.02 seconds the step is 0.06; with 0.05 left
    // it lands exactly on the target.
    if (Vector3::Distance(own->get_position(), wanderTarget) > step)
    {
        own->set_position(own->get_position() + moveDirection * step);
        return;
    }
    own->set_position(wanderTarget);
    moving = false;
    idleTimer = 0.0f;
}

void GrabbingTendril::UpdateRope()
{
    if (!Obj<EnemyCharacter>(owner) || !Object::op_Implicit(ropeBase) || !Object::op_Implicit(ropeSegment))
        return;
    NuvraEngine::Transform* base = ropeBase->get_transform();
    NuvraEngine::Transform* segment = ropeSegment->get_transform();
    Vector3 body = Checked(owner->get_BodyTransform())->get_position();
    // Levelling the body with the rope's base keeps the rope horizontal whatever the owner's
    // height.
    body.y = base->get_position().y;
    const Vector3 away = base->get_position() - body;
    // A zero vector has no direction, so with the base right on the body the old facing stays.
    if (away.get_sqrMagnitude() > 0.0f)
        base->set_forward(away);
    // If the body is nearer to the base than the segment is, there is no gap to span and the
    // segment is flattened to zero length. With the segment 1 from the base, a body 3 away gives 9
    // >= 1 and the rope shows; at 0.5 away, 0.25 < 1 hides it. The base is turned first, since
    // that can move a segment attached to it.
    const bool reaches = away.get_sqrMagnitude() >= (base->get_position() - segment->get_position()).get_sqrMagnitude();
    segment->set_localScale(Vector3(1.0f, 1.0f, reaches ? Vector3::Distance(segment->get_position(), body) : 0.0f));
}

void GrabbingTendril::OnTriggerEnter(NuvraEngine::Collider* other)
{
    if (!Object::op_Implicit(other))
        return;
    if (other->CompareTag(Nuvra::Vorpex::NewString(kCatchableTag)))
    {
        // The parents are searched as well, since the collider may sit on a child of the item. A
        // shot is looked for only when no item is found, and only one whose side is 0 is slowed.
        if (PhysicsCollectible* item = other->GetComponentInParent<PhysicsCollectible>(); Object::op_Implicit(item))
        {
            item->SetSpeedFactor(slowFactor);
            slowedItems->Add(item);
        }
        else if (Projectile* shot = other->GetComponentInParent<Projectile>(); Object::op_Implicit(shot) && shot->side == 0)
        {
            shot->ScaleTime(slowFactor);
            slowedProjectiles->Add(shot);
        }
        return;
    }
    if (PlayerHazardRules::IsPlayer(other))
        GrabPlayer();
}

void GrabbingTendril::OnTriggerExit(NuvraEngine::Collider* other)
{
    if (!Object::op_Implicit(other))
        return;
    if (other->CompareTag(Nuvra::Vorpex::NewString(kCatchableTag)))
    {
        if (PhysicsCollectible* item = other->GetComponent<PhysicsCollectible>(); Object::op_Implicit(item))
        {
            // Normal speed is restored before the item leaves the list, because ReleaseAll can no
            // longer reach it afterwards.
            item->SetSpeedFactor(1.0f);
            slowedItems = Without(slowedItems, item);
        }
        if (Projectile* shot = other->GetComponentInParent<Projectile>(); Object::op_Implicit(shot) && shot->side == 0)
            slowedProjectiles = Without(slowedProjectiles, shot);
        return;
    }
    if (PlayerHazardRules::IsPlayer(other))
    {
        SoundFacade::Stop(grabSound);
        SoundFacade::Play(releaseSound, false);
        // The sounds change at once, but the player stays held until the next Update acts on this
        // request.
        releaseRequested = true;
    }
}

void GrabbingTendril::GrabPlayer()
{
    // Set by ReleaseAll, this blocks grabs until OnEnable or Start clears it.
    if (stopped)
        return;
    // Cleared before the playerHeld test, so that a return also cancels a pending release for a
    // player who is still held.
    releaseRequested = false;
    SoundFacade::Play(grabSound, false);
    // A player touching with several colliders comes here repeatedly; the factor and status must
    // go on once, as ReleasePlayer takes them off once.
    if (playerHeld)
        return;
    PlayerCharacter* player = PlayerHazardRules::Player();
    if (!Object::op_Implicit(player))
        return;
    playerHeld = true;
    player->AddSpeedFactor(playerSpeedFactor);
    player->AddStatus(kHeldStatusKind, playerStatusValue);
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString("Grabbing tendril: holds the player"));
}

void GrabbingTendril::ReleasePlayer()
{
    PlayerCharacter* player = PlayerHazardRules::Player();
    if (playerHeld && Object::op_Implicit(player))
    {
        // This passes the value GrabPlayer added, so playerSpeedFactor should not change while the
        // player is held.
        player->RemoveSpeedFactor(playerSpeedFactor);
        player->RemoveStatus(kHeldStatusKind);
    }
    // The flags are cleared even when the player no longer exists, so a later player can be
    // grabbed afresh.
    playerHeld = false;
    releaseRequested = false;
}

void GrabbingTendril::ReleaseAll()
{
    SoundFacade::Stop(grabSound);
    if (playerHeld)
        ReleasePlayer();
    // Listed items may have been destroyed since they entered, so each is tested before use.
    for (int32_t index = 0; index < slowedItems->GetCount(); ++index)
        if (PhysicsCollectible* item = (*slowedItems)[index]; Object::op_Implicit(item))
            item->SetSpeedFactor(1.0f);
    slowedItems = Nuvra::Vorpex::New<ItemList>();
    for (int32_t index = 0; index < slowedProjectiles->GetCount(); ++index)
        if (Projectile* shot = (*slowedProjectiles)[index]; Object::op_Implicit(shot))
            shot->SetSpeedMultiplier(1.0f);
    slowedProjectiles = Nuvra::Vorpex::New<ShotList>();
    // If the player was held, the call above has already cleared this request; otherwise this only
    // resets the flags.
    if (releaseRequested)
        ReleasePlayer();
    stopped = true;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::GrabbingTendril, "Game", "GrabbingTendril", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(slowFactor, kFieldPublic)
    VORPEX_FIELD(playerSpeedFactor, kFieldPublic)
    VORPEX_FIELD(playerStatusValue, kFieldPublic)
    VORPEX_FIELD(playerHeld, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(slowedItems, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(slowedProjectiles, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(owner, kFieldPublic)
    VORPEX_FIELD(roamRadius, kFieldPublic)
    VORPEX_FIELD(chaseRangeByDifficulty, kFieldPublic)
    VORPEX_FIELD(idleTime, kFieldPublic)
    VORPEX_FIELD(moveSpeed, kFieldPublic)
    VORPEX_FIELD(releaseRequested, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(idleTimer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(wanderTarget, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(moving, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(moveDirection, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(ropeBase, kFieldPublic)
    VORPEX_FIELD(ropeSegment, kFieldPublic)
    VORPEX_FIELD(grabSound, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(releaseSound, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(stopped, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(deathHandler, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(LateUpdate)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(OnTriggerExit)
    VORPEX_METHOD(OnOwnerDied)
    VORPEX_METHOD(Show)
    VORPEX_METHOD(Hide)
VORPEX_END_CLASS()
