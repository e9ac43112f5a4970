// The enemy's small state operations: its registration, the push-back
// switch, the guard's animation events, message relays and the body
// switch, and its events' empty handlers.

#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/TextEquality.h"
#include "Game/Enemies/Behaviours/CompositeBehaviours.h"
#include "Game/Enemies/Character/EnemyGuard.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Enemies/Sound/EnemySounds.h"
#include "Game/UI/GaugeBar.h"
#include "Game/UI/Indicators/TargetIndicatorManager.h"
#include "Game/World/Random/RandomTextList.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"

namespace Game
{
namespace
{
// Takes the array rather than the enemy, and accepts a missing array or empty slots by passing
// over them.
void SetCollidersEnabled(System::ArrayOf<NuvraEngine::CapsuleCollider*>* colliders, bool on)
{
    for (int32_t at = 0; colliders != nullptr && at < colliders->GetLength(); ++at)
    {
        if (NuvraEngine::Object::op_Implicit((*colliders)[at]))
            (*colliders)[at]->set_enabled(on);
    }
}

using BehaviourList = System::Collections::Generic::List<EnemyBehaviour*>;
using NameList = System::Collections::Generic::List<System::String*>;

// Appends the behaviour's animator bool names to the caller's list as they come. Names are not
// compared, so two behaviours sharing a bool put it in the list twice. A missing behaviour, bool
// or text list adds nothing.
void AddNamesOf(EnemyBehaviour* behaviour, NameList* names)
{
    if (!NuvraEngine::Object::op_Implicit(behaviour) || behaviour->animatorBool == nullptr ||
        behaviour->animatorBool->texts == nullptr)
        return;
    NameList* texts = behaviour->animatorBool->texts;
    for (int32_t at = 0; at < texts->GetCount(); ++at)
        names->Add((*texts)[at]);
}

// Whether the behaviour is one of the composite kinds, found by its name
// as the owner knows the kinds, and then its entry list (none when missing).
bool IsComposite(EnemyBehaviour* behaviour, BehaviourList*& entries)
{
    // Cleared first so that the caller never walks a stale list when the behaviour turns out to be
    // a plain one.
    entries = nullptr;
    System::String* name = behaviour->get_Name();
    if (TextEquals(name, Nuvra::Vorpex::NewString(EnemyRandomVariantBehaviour::kName)))
    {
        // The name decides the answer and the cast merely fetches the list. A behaviour whose name
        // matches but whose type does not is still reported as composite, with no entries, so the
        // caller collects no names from it.
        if (auto* variant = dynamic_cast<EnemyRandomVariantBehaviour*>(behaviour))
            entries = variant->variants;
        return true;
    }
    if (TextEquals(name, Nuvra::Vorpex::NewString(EnemyParallelBehaviour::kName)))
    {
        if (auto* parallel = dynamic_cast<EnemyParallelBehaviour*>(behaviour))
            entries = parallel->children;
        return true;
    }
    return false;
}

// Needs a health object, but the bar on it may be missing, in which case there is nothing to show
// or hide.
void SetBarShown(EnemyHealth* health, bool shown)
{
    if (NuvraEngine::Object::op_Implicit(health->bar))
        health->bar->get_gameObject()->SetActive(shown);
}
} // namespace

// Looks the root up afresh from the settings on each call and overwrites both cached fields
// together, so object and transform stay a matching pair. Call it again after settings->root
// changes.
NuvraEngine::Transform* EnemyCharacter::FindRootTransform()
{
    cachedRoot = settings->root;
    cachedRootTransform = NuvraEngine::Obj<NuvraEngine::GameObject>(settings->root)->get_transform();
    return cachedRootTransform;
}

// The filters for kind and unregistered cover removal as well as joining, so such enemies never
// touch the registry through here.
void EnemyCharacter::SetRegistered(bool add)
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    // Inert objects and enemies kept out of the count never join; a dead
    // enemy does not come back to the live list.
    if (registry == nullptr || settings->kind == 4 || settings->unregistered)
        return;
    // Blocks joining alone: a dead enemy can still be taken off the list with add set to false.
    if (add && isDead)
        return;
    if (add)
        registry->AddEnemy(this);
    else
        registry->RemoveEnemy(this);
}

// Builds both lists anew, so calling it again does not pile up names from the earlier run. As an
// example, a plain behaviour with two names and a parallel one with two children of one name each
// give 2 + 2 + 1 = 5 entries, the last being the incapacitated bool. spareNames is left empty.
void EnemyCharacter::CollectAnimatorBoolNames()
{
    animatorBoolNames = Nuvra::Vorpex::New<NameList>();
    spareNames = Nuvra::Vorpex::New<NameList>();
    for (int32_t at = 0; behaviours != nullptr && at < behaviours->GetCount(); ++at)
    {
        EnemyBehaviour* behaviour = (*behaviours)[at];
        if (!NuvraEngine::Object::op_Implicit(behaviour))
            continue;
        BehaviourList* entries = nullptr;
        // A composite's own animator bool is not collected, its entries' are. The walk goes one
        // level deep: a composite found among the entries adds its own names through AddNamesOf,
        // but not those of its children.
        if (!IsComposite(behaviour, entries))
            AddNamesOf(behaviour, animatorBoolNames);
        for (int32_t entry = 0; entries != nullptr && entry < entries->GetCount(); ++entry)
            AddNamesOf((*entries)[entry], animatorBoolNames);
    }
    // Added even when there are no behaviours, so the list always holds at least this name after
    // the call.
    animatorBoolNames->Add(Nuvra::Vorpex::NewString(Names::kIncapacitatedBool));
}

// Without a rigidbody the push state stays as it was, also when active is false. Otherwise the
// timer restarts from zero on each call, so a new push during an old one runs for its full
// duration.
void EnemyCharacter::SetPush(bool active, float duration)
{
    if (!NuvraEngine::Object::op_Implicit(rigidbody))
        return;
    pushActive = active;
    pushTimer = 0.0f;
    pushDuration = duration;
}

// Copies the starting setting rather than forcing the guard up: with startsUp false the guard ends
// up lowered. The blocks flag is not touched.
void EnemyCharacter::RaiseGuard()
{
    guard->up = guard->startsUp;
}

// Has an effect just while the guard is up, so an animation event that fires with the guard down
// cannot start blocking.
void EnemyCharacter::BlockOn()
{
    if (guard->up)
        guard->blocks = true;
}

// Tied to the raised guard in the same way as BlockOn; with the guard down, blocks keeps its last
// value.
void EnemyCharacter::BlockOff()
{
    if (guard->up)
        guard->blocks = false;
}

// Lets an animation event call a method by name on the components of this object.
// DontRequireReceiver keeps a message that nobody handles from being reported as an error.
void EnemyCharacter::Relay(System::String* message)
{
    SendMessage(message, NuvraEngine::SendMessageOptions::DontRequireReceiver);
}

// Switches off the capsule colliders and the health bar and nothing else: behaviours, renderers
// and the registry entry stay as they are. EnableBody is its exact counterpart, so keep the two in
// step.
void EnemyCharacter::DisableBody()
{
    SetCollidersEnabled(colliders, false);
    SetBarShown(health, false);
}

// Turns on all colliders in the array, without remembering which of them were off before
// DisableBody.
void EnemyCharacter::EnableBody()
{
    SetCollidersEnabled(colliders, true);
    SetBarShown(health, true);
}

// Does nothing on purpose. It gives the death event a handler to call when nobody has subscribed,
// and EnemyClassState keeps the made handler for all enemies, so no per-enemy state belongs here.
void EnemyCharacter::NoDeathSubscriber(EnemyCharacter* enemy, bool heavy)
{
    (void)enemy;
    (void)heavy;
}

// The same stand-by for the corpse launch event; its parameters have to match what that event
// passes.
void EnemyCharacter::NoCorpseLaunchSubscriber(HitData hit, float speed)
{
    (void)hit;
    (void)speed;
}

// The same for the trigger event, called with the enemy and the other collider.
void EnemyCharacter::NoTriggerSubscriber(EnemyCharacter* enemy, NuvraEngine::Collider* other)
{
    (void)enemy;
    (void)other;
}
} // namespace Game
