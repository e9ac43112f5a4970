#pragma once
// DamageZone: the floor area the zone upgrade leaves. A prop that enters
// takes one hit each time; an enemy that enters gets a short touch hit, a
// longer tick and, from the upgrade's threshold level on, a visual, all as
// periodic effects (an entry while they run only starts their timers over).
// An entry is a collider coming into the zone's sphere, whether the
// engine reports it or the zone's own look finds it. The zone adds up what
// its effects dealt and goes when its lifetime, in
// the console's unscaled seconds, is over.
//
//   DamageZone* zone = clone->GetComponent<DamageZone>();
//   zone->Init(zoneUpgrade);               // before its Start

#include "Game/Combat/HitData.h"

#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Collider;
class Coroutine;
class GameObject;
} // namespace NuvraEngine

namespace Game
{
class DamageZone;
class PeriodicHitEffect;
class ZoneUpgrade;

// Raised with the zone as it goes.
class DamageZoneEnded : public System::MulticastDelegate
{
    VORPEX_CLASS(DamageZoneEnded, System::MulticastDelegate)
public:
    void Invoke(DamageZone* zone);
};

class DamageZone : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(DamageZone, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kTouchName = "DamageZoneTouch";
    static constexpr const char* kVisualName = "DamageZoneVisual";
    static constexpr const char* kTickName = "DamageZoneTick";
    static constexpr const char* kHitSource = "DamageZone";
    static constexpr const char* kHitSound = "damageZoneHit";
    static constexpr const char* kLoopSound = "damageZoneLoop";
    static constexpr float kTouchDuration = 0.1f;
    static constexpr float kLeastInterval = 0.01f;

    void ManagedConstructor() override;
    void Init(ZoneUpgrade* upgrade);
    void Start();
    // With restart the lifetime starts over; otherwise the zone goes.
    void End(bool restart);
    // The engine's entry callback; an object already inside is not new.
    void OnTriggerEnter(NuvraEngine::Collider* other);
    // Trigger pairs (the stand-in enemies' hit capsules are triggers too)
    // raise no engine callback: every frame the area's overlaps are taken
    // and each collider that was not inside enters.
    void Update();
    void WatchEntries();
    void Enter(NuvraEngine::Collider* other);
    void OnDestroy();
    void RaiseEnded();
    void AddTickDamage(PeriodicHitEffect* effect);
    Nuvra::Vorpex::ManagedEnumerator LifetimeRoutine();

    int32_t get_DamageTotal() { return damageTotal; }
    void set_DamageTotal(int32_t value) { damageTotal = value; }
    void add_Ended(DamageZoneEnded* handler);
    void remove_Ended(DamageZoneEnded* handler);

    System::Collections::Generic::List<System::Object*>* spare;
    int32_t state;
    float lifetime;
    HitData touchHit;
    float touchInterval;
    bool flagA;
    bool flagB;
    bool flagC;
    bool attachEnabled;
    float effectDuration;
    HitData tickHit;
    float tickInterval;
    NuvraEngine::GameObject* attachPrefab;
    DamageZoneEnded* Ended;
    int32_t damageTotal;
    // The running lifetime wait, stopped when the lifetime starts over.
    NuvraEngine::Coroutine* lifetimeRoutine;
    bool endRaised;
    // The colliders inside the area as of the last look.
    System::Collections::Generic::List<NuvraEngine::Collider*>* inside;
};
} // namespace Game
