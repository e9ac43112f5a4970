#pragma once
// BeamShot: the player's beam. It does not fly and is not pooled: the
// overcharge character holds two (one per beam mode) in its beam record and
// switches them on and off. While on, the beam lays itself out every frame
// from its body along the body's forward axis up to its length or the first
// blocking surface, keeps what touches its volume in three contact lists by
// tag, and a tick routine strikes everything listed once per interval.
//
//   beam->Activate(record);   // after its object was activated
//   beam->Deactivate();       // lists cleared, the routine ends by itself

#include "Game/Progression/Shots/PlayerShot.h"

#include "Platform/Vorpex/ManagedEnumerator.h"

namespace Game
{
class BreakableProp;
class OverchargeWeaponSet;

class BeamShot : public PlayerShot
{
    VORPEX_CLASS(BeamShot, PlayerShot)
public:
    using ColliderList = System::Collections::Generic::List<NuvraEngine::Collider*>;
    using PropList = System::Collections::Generic::List<BreakableProp*>;

    // Added to the length while the console's god mode is on.
    static constexpr float kGodModeExtraLength = 15.0f;
    // An obstacle struck by a beam that passes obstacles takes this share.
    static constexpr float kPassingObstacleFactor = 0.333f;
    // Below this length the beam shows no hit effect (it is in its muzzle).
    static constexpr float kMinEffectLength = 0.25f;

    void ManagedConstructor() override;

    void Activate(OverchargeWeaponSet* record);
    void Deactivate();
    void set_Width(float width) { Width = width; }
    // The tick interval the last activation chose.
    float get_Interval() { return Interval; }

    // Not pooled: the pool's hooks, the flight, the despawn and the
    // beam's own reactions to enemies and obstacles do nothing.
    void OnReturnedToPool() override {}
    void OnTakenFromPoolLate() override {}
    void ComputePoint() override;
    void OnStart() override;
    void Update() override;
    void FixedUpdate() override {}
    float GetRange() override;
    float GetBaseDamage() override;
    void OnEnemyContact(NuvraEngine::Collider*) override {}
    void OnObstacleContact(NuvraEngine::Collider*) override {}
    // Every listed target is struck on every tick, piercing or not.
    bool CanHit(EnemyCharacterBase*) override { return true; }
    void SpawnHitEffect(bool enemyHit) override;
    System::String* GetSourceName() override;
    HitData MakeEnemyHit(NuvraEngine::Vector3 origin) override;
    void Despawn() override {}
    void OnTriggerEnter(NuvraEngine::Collider* other) override;
    void OnTriggerExit(NuvraEngine::Collider* other);
    void OnCollisionExit(NuvraEngine::Collision* collision);

    // Lays the beam out for this frame (the frame's update calls it).
    void Layout();
    // One tick: every listed enemy, obstacle and prop is struck once.
    void Tick();

    int32_t Mode;
    NuvraEngine::GameObject* BeamBody;
    NuvraEngine::GameObject* BeamTip;
    float TipExtraLength;
    float Length;
    ColliderList* EnemyContacts;
    ColliderList* ObstacleContacts;
    PropList* BreakableContacts;
    bool Active;
    float Width;
    bool PiercesEnemies;
    bool BeamPassesObstacles;
    bool IgnoresBreakables;
    bool HitFlag;
    float Interval;

private:
    void OnLeft(NuvraEngine::Collider* other);
};

// The beam's tick coroutine: waits for the end of the first frame, then
// adds each frame's time (times the player's time factor) and strikes once
// per interval, several times in a long frame. It ends at the first resume
// after its beam was switched off; it cannot be restarted.
class BeamTickRoutine : public System::Object, public System::Collections::IEnumerator
{
    VORPEX_CLASS(BeamTickRoutine, System::Object)
public:
    static BeamTickRoutine* New(BeamShot* beam, float interval);
    bool MoveNext() override;
    System::Object* get_Current() override { return Current; }
    // Raises: the routine runs once.
    void Reset();
    // Ends the routine where it stands.
    void Dispose() { State = -1; }

    float Elapsed;
    float Interval;
    BeamShot* Beam;
    int32_t State;
    System::Object* Current;
};
} // namespace Game
