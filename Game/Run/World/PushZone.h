#pragma once
// PushZone: a trigger volume that pushes the collectibles and projectiles
// inside it along the line from its centre through them, with a strength
// that falls off over its radius along a curve. Objects are pushed only
// while they stay inside: leaving the trigger drops them from the lists.
// A collectible of the kind that ignores pushes is taken in only as the
// projectile it also carries.
//
//   zone->AffectProjectiles = true;  zone->Radius = 4.0f;  zone->StrengthCurve = curve;

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
class AnimationCurve;
class Collider;
class GameObject;
} // namespace NuvraEngine

namespace Game
{
class Collectible;
class Projectile;
class SoundEvent;

// How a collectible takes a push: its shot's steering adds it to the shot's
// velocity. That steering comes with the player's shots; until then the
// push goes nowhere (a test installs a recorder).
class ItemSteering
{
public:
    virtual ~ItemSteering() = default;
    virtual void Steer(Collectible* /*item*/, NuvraEngine::Vector3 /*push*/) {}
};
ItemSteering& GetItemSteering();
ItemSteering* SetItemSteering(ItemSteering* steering);

class PushZone : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PushZone, NuvraEngine::ScriptBehaviour)
public:
    template <class T>
    using List = System::Collections::Generic::List<T>;

    void ManagedConstructor() override;
    void Start();
    void OnTriggerEnter(NuvraEngine::Collider* other);
    void OnTriggerExit(NuvraEngine::Collider* other);
    void Update();
    // The push for an object at `position`: along the centre-to-object line,
    // scaled by the curve at 1 - distance / Radius (clamped to 0..1).
    NuvraEngine::Vector3 PushFor(NuvraEngine::Vector3 position, float force);

    List<Collectible*>* Items;
    List<Projectile*>* Projectiles;
    List<NuvraEngine::GameObject*>* Tracked;
    bool AffectProjectiles;
    bool AffectItems;
    float ProjectileForceSet;
    float ProjectileForceUnset;
    float ItemForce;
    float Radius;
    NuvraEngine::AnimationCurve* StrengthCurve;
    SoundEvent* EnterSound;

private:
    bool IsTracked(NuvraEngine::GameObject* object);
    void TakeIn(NuvraEngine::GameObject* object);
};
} // namespace Game
