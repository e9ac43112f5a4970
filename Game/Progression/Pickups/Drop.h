#pragma once
// Drop: a small physical pickup lying in a room (a coin, a heart, a key).
// It owns the whole physical life of the pickup: thrown out of its spawn
// point, falling under its own gravity, coming to rest, keeping a little
// apart from the other resting drops, drawn to the player once the player
// is near, flying there along an eased path and finally collected. What it
// grants is OnCollect, which every concrete drop overrides and ends with
// Finish (back to the pool, or destroyed when no pool made it).
//
//   class CoinDrop : public Drop { void OnCollect() override { Grant(); Finish(); } };
//
// A resting drop is kinematic with its collider off: it is collected by
// distance, never by contact.

#include "Game/World/Pool/Collectible.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class Collider;
class Collision;
class GameObject;
class Rigidbody;
}

namespace Game
{
class DropSettings;
class PlayerCharacter;

class Drop : public Collectible
{
    VORPEX_CLASS(Drop, Collectible)
public:
    using ObjectList = System::Collections::Generic::List<NuvraEngine::GameObject*>;

    // Height added when a drop begins its life, and to the player's
    // position for the point drops fly to and are collected at.
    static constexpr float kSpawnRaise = 0.5f;
    static constexpr float kTargetRaise = 0.5f;
    // A collectable drop at or below this height fell out of the room.
    static constexpr float kFallOutHeight = -2.0f;
    // Where a drop disabled in the air is put down when enabled again.
    static constexpr float kRestoredHeight = 0.25f;
    static constexpr float kGravity = 9.8f;
    // Spacing: entries beyond this squared distance are ignored; within
    // kSpacingNearSq the push is a fixed strength along the separation,
    // within kSpacingOverlapSq (on top of one another) a random direction.
    static constexpr float kSpacingIgnoreSq = 1.25f;
    static constexpr float kSpacingNearSq = 0.5f;
    static constexpr float kSpacingOverlapSq = 0.02f;
    static constexpr float kSpacingNearPush = 1.5f;
    static constexpr float kSpacingCastRadius = 0.25f;
    // The flight lasts between these many seconds; a flat distance below
    // kMinFlyDistance counts as that distance.
    static constexpr float kMinFlyDuration = 0.1f;
    static constexpr float kMaxFlyDuration = 3.0f;
    static constexpr float kMinFlyDistance = 0.1f;
    // The drop layer's index in the game's layer table, and the layers a
    // spacing push may not run into.
    static constexpr int32_t kDropLayerIndex = 10;
    static constexpr int32_t kRestLayer = 0;
    static constexpr const char* kStopTag = "Floor";

    void ManagedConstructor() override;

    // The pool's hooks: back in the pool resets, handed out begins a life.
    void OnReturnedToPool() override { Reset(); }
    void OnTakenFromPool() override { BeginLife(); }

    virtual void OnEnable();
    virtual void OnDisable();
    virtual void Update();
    // Called when the drop starts flying to the player; empty here.
    virtual void OnStartFlying() {}
    // What the drop grants; every concrete drop overrides it.
    virtual void OnCollect() {}
    virtual void CheckPickup();
    virtual void SpawnPickupEffect();
    virtual bool CanBeCollected();

    void Awake();
    void Start();
    void FixedUpdate();
    void OnCollisionEnter(NuvraEngine::Collision* collision);

    int32_t get_Amount() { return Amount; }
    void set_Amount(int32_t value) { Amount = value; }
    void SetAmount(int32_t value) { Amount = value; }

    void Reset();
    void BeginLife();
    void StopPhysics();
    // Puts the drop at rest where it is; before its launch the launch is
    // skipped once.
    void SettleInPlace();
    void Launch();
    void TickAge();
    void ApplyGravity();
    void KeepSpacing();
    void StartFlying(float speedFactor);
    Nuvra::Vorpex::ManagedEnumerator FlyToPlayer(float speedFactor);
    // The flight's length for a flat distance: clamped distance over the
    // speed and factor, itself clamped.
    static float FlyDuration(float flatDistance, float flySpeed, float speedFactor);
    void Finish();
    void StopFlying() { IsFlying = false; }

    // The pickup sounds of the drop family, by name in the game's sound table.
    static void PlayPickupSound(const char* name);
    // The registry's player, or null.
    static PlayerCharacter* Player();
    // The drop's game object shown or no longer shown by the screen's
    // target indicators under a kind.
    void ShowIndicator(int32_t kind);
    void HideIndicator(int32_t kind);

    // Serialized.
    NuvraEngine::Collider* PickupCollider;
    bool ExcludeFromSpacing;
    int32_t DefaultAmount;
    float PickupRadius;
    // Run time.
    float PickupRadiusSq;
    // Serialized.
    DropSettings* Settings;
    // Run time.
    float AttractRadiusSq;
    float MinCollectAge;
    bool IsFlying;
    bool IsAirborne;
    bool SkipLaunch;
    float Age;
    NuvraEngine::Vector3 TargetPoint;
    // Serialized.
    NuvraEngine::Rigidbody* DropBody;
    // Run time.
    float CurrentLift;
    // Serialized.
    NuvraEngine::GameObject* PickupEffect;
    int32_t DropKind;
    bool SaveWithRoom;
    // Run time.
    int32_t Amount;

    // Shared by every drop. The pickup spawner's frame update resets the
    // per-frame counters.
    static ObjectList* ActiveDrops;
    static int32_t SpawnedThisFrame;
    static int32_t EffectsThisFrame;
    static bool SpawnedLastFrame;
    // ActiveDrops, made on first use.
    static ObjectList* GetActiveDrops();
    // The spacing pass reads the positions of ActiveDrops once per physics
    // step, in list order, rather than through every drop's transform for
    // every other drop. Any change to the list, and a new step, make the
    // next pass read them again; a drop moved by its push within the step
    // is seen where it stood at the step's start.
    static void InvalidateSpacingPositions();
};
} // namespace Game
