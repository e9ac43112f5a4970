/*
 * Pushes projectiles and collectibles away from the zone's centre for as long as they stay inside.
 * The trigger messages keep three lists in step: Tracked holds the game object of everything taken
 * in, and Items or Projectiles holds its component. Update first drops what was destroyed or
 * switched off, then gives the rest a push computed by PushFor. Projectiles take it as an impulse,
 * while items are handed to the replaceable ItemSteering object. The lists are made in Start, and
 * the messages do nothing before that.
 */
#include "Game/Run/World/PushZone.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/World/Pool/Collectible.h"
#include "Game/World/Projectiles/Projectile.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

ItemSteering s_NoSteering;
// The slot starts out with the default object above, so Update can call Steer before anything else
// has been installed. constinit makes the compiler insist on constant initialization, so the slot
// is ready before any dynamic initializer runs.
constinit Nuvra::ServiceSlot<ItemSteering> s_Steering(s_NoSteering);

// Null, destroyed or switched off: nothing to push.
bool IsGone(NuvraEngine::Component* component)
{
    return !NuvraEngine::Object::op_Implicit(component) || !component->get_gameObject()->get_activeInHierarchy();
}

// Finds the component entry that belongs to a tracked game object, or -1. Destroyed entries are
// passed over, as their game object can no longer be asked for.
template <class T>
int32_t IndexOfObject(System::Collections::Generic::List<T*>* list, GameObject* object)
{
    for (int32_t i = 0; i < list->GetCount(); ++i)
    {
        T* entry = (*list)[i];
        if (NuvraEngine::Object::op_Implicit(entry) && entry->get_gameObject() == object)
            return i;
    }
    return -1;
}
} // namespace

ItemSteering& GetItemSteering() { return s_Steering.Get(); }
ItemSteering* SetItemSteering(ItemSteering* steering) { return s_Steering.Install(steering); }

void PushZone::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    ProjectileForceSet = 50.0f;
    ProjectileForceUnset = 200.0f;
    ItemForce = 1500.0f;
}

// Until these lists exist, Tracked is null, and the trigger handlers and Update take that as the
// sign to return.
void PushZone::Start()
{
    Items = Nuvra::Vorpex::New<List<Collectible*>>();
    Projectiles = Nuvra::Vorpex::New<List<Projectile*>>();
    Tracked = Nuvra::Vorpex::New<List<GameObject*>>();
}

bool PushZone::IsTracked(GameObject* object) { return ListContains(Tracked, object); }

// Called right after the component was added to Items or Projectiles, so each tracked object has
// its entry in one of them. As callers first check that the object is new, the sound plays once
// per entry and not once per collider.
void PushZone::TakeIn(GameObject* object)
{
    Tracked->Add(object);
    if (EnterSound != nullptr)
        SoundFacade::Play(EnterSound, false);
}

void PushZone::OnTriggerEnter(NuvraEngine::Collider* other)
{
    if (Tracked == nullptr)
        return;
    GameObject* object = other->get_gameObject();
    const int32_t layer = object->get_layer();
    if (AffectProjectiles && layer == GameUtil::get_Layer14() && !IsTracked(object))
    {
        // The projectile may sit on a parent of the collider: the zone tracks
        // the projectile's object, so a second collider of it is no new entry.
        Projectile* projectile = other->GetComponentInParent<Projectile>();
        if (projectile == nullptr || IsTracked(projectile->get_gameObject()))
            return;
        Projectiles->Add(projectile);
        TakeIn(projectile->get_gameObject());
    }
    else if (AffectItems && layer == GameUtil::get_Layer15() && !IsTracked(object))
    {
        // A collectible of the kind that ignores pushes is not taken in as an item, but the object
        // is still tried as a projectile below.
        if (Collectible* item = other->GetComponent<Collectible>();
            item != nullptr && item->Kind != Collectible::kIgnoresPushes)
        {
            Items->Add(item);
            TakeIn(item->get_gameObject());
        }
        else if (Projectile* projectile = other->GetComponent<Projectile>(); projectile != nullptr)
        {
            Projectiles->Add(projectile);
            TakeIn(projectile->get_gameObject());
        }
    }
}

void PushZone::OnTriggerExit(NuvraEngine::Collider* other)
{
    if (Tracked == nullptr)
        return;
    GameObject* object = other->get_gameObject();
    // A projectile taken in through a collider below it is tracked by its own
    // object; leaving through that collider must drop it as well.
    if (!IsTracked(object))
    {
        if (Projectile* projectile = other->GetComponentInParent<Projectile>(); projectile != nullptr)
            object = projectile->get_gameObject();
    }
    // Objects that were never taken in, or that Update has already dropped, end here.
    if (!ListRemove(Tracked, object))
        return;
    // An object sits in only one of the two lists, so the items are searched only when no
    // projectile matched.
    if (const int32_t index = IndexOfObject(Projectiles, object); index >= 0)
        ListRemoveAt(Projectiles, index);
    else if (const int32_t itemIndex = IndexOfObject(Items, object); itemIndex >= 0)
        ListRemoveAt(Items, itemIndex);
}

// Returns the push for one frame, pointing from the centre to the position. Radius 10 and distance
// 4 give the curve 1 - 4 / 10 = 0.6; if the curve answers 0.6, a force of 50 over 0.02 seconds
// gives a push of 0.6.
Vector3 PushZone::PushFor(Vector3 position, float force)
{
    const Vector3 offset = position - get_transform()->get_position();
    const float distance = offset.get_magnitude();
    // An object exactly at the centre has no direction to be pushed in.
    if (distance <= 0.0f)
        return Vector3(0.0f, 0.0f, 0.0f);
    // The curve is read at 1 in the centre and at 0 on the radius; beyond the radius the value
    // turns negative. A radius of 0 or less reads the curve at 0 everywhere.
    const float along = Radius > 0.0f ? 1.0f - distance / Radius : 0.0f;
    // A missing curve means no push at all, and the clamp keeps a curve from pulling inwards or
    // exceeding the set force.
    const float strength =
        NuvraEngine::Mathf::Clamp(StrengthCurve != nullptr ? StrengthCurve->Evaluate(along) : 0.0f, 0.0f, 1.0f);
    return offset / distance * strength * force * NuvraEngine::Time::get_deltaTime();
}

void PushZone::Update()
{
    if (Tracked == nullptr)
        return;
    // Walking backwards lets an entry be removed without skipping the next one. Dropping
    // switched-off objects here lets a reused one be taken in again when it next enters.
    for (int32_t i = Tracked->GetCount() - 1; i >= 0; --i)
    {
        GameObject* object = (*Tracked)[i];
        if (!NuvraEngine::Object::op_Implicit(object) || !object->get_activeInHierarchy())
            ListRemoveAt(Tracked, i);
    }
    for (int32_t i = Items->GetCount() - 1; i >= 0; --i)
    {
        Collectible* item = (*Items)[i];
        if (IsGone(item))
        {
            ListRemoveAt(Items, i);
            continue;
        }
        GetItemSteering().Steer(item, PushFor(item->get_transform()->get_position(), ItemForce));
    }
    for (int32_t i = Projectiles->GetCount() - 1; i >= 0; --i)
    {
        Projectile* projectile = (*Projectiles)[i];
        if (IsGone(projectile))
        {
            ListRemoveAt(Projectiles, i);
            continue;
        }
        // The projectile's isPooled flag picks the force: by default 50 when it is set and 200
        // when it is not.
        const float force = projectile->isPooled ? ProjectileForceSet : ProjectileForceUnset;
        projectile->AddImpulse(PushFor(projectile->get_transform()->get_position(), force));
    }
}
} // namespace Game

// The three lists are registered as not serialized because Start creates them anew.
VORPEX_BEGIN_CLASS(Game::PushZone, "Game", "PushZone", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(Items, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(Projectiles, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(Tracked, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(AffectProjectiles, kFieldPublic)
    VORPEX_FIELD(AffectItems, kFieldPublic)
    VORPEX_FIELD(ProjectileForceSet, kFieldPublic)
    VORPEX_FIELD(ProjectileForceUnset, kFieldPublic)
    VORPEX_FIELD(ItemForce, kFieldPublic)
    VORPEX_FIELD(Radius, kFieldPublic)
    VORPEX_FIELD(StrengthCurve, kFieldPublic)
    VORPEX_FIELD(EnterSound, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(OnTriggerExit)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(PushFor)
VORPEX_END_CLASS()
