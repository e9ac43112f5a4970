#pragma once
// ThrownWeapon: a weapon the player throws. It flies to a point on the
// ground (eased in, end test on the plain share) or back toward a transform
// it follows, in unscaled time so slow motion leaves its timing alone, and
// damages each enemy it passes once. The throw upgrades add a freeze, a
// slow or a burn to every hit that does not kill, and a chain that tethers
// two hit enemies when the flight ends. It goes at 95 % of its flight.
//
//   ThrownWeapon* weapon = clone->GetComponent<ThrownWeapon>();
//   weapon->ConfigureDamage(throwUpgrade);
//   weapon->Launch(nullptr, true, aimPoint);

#include "Game/Combat/HitData.h"

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class Collider;
class Collision;
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class EnemyCharacter;
class ThrowUpgrade;
class ThrowFreezeUpgrade;
class ThrowSlowUpgrade;
class ThrowChainUpgrade;
class ThrowBurnUpgrade;

class ThrownWeapon : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ThrownWeapon, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kHitSource = "ThrownWeapon";
    static constexpr float kEndShare = 0.95f;
    static constexpr float kRayLift = 1.0f;
    static constexpr float kRayLength = 10.0f;
    // Statistics: the kills of the last throw, all kills, kills per enemy
    // kind and burns (per kind, with a boss prefix of its own).
    static constexpr const char* kThrowKillsStat = "thrownWeaponThrowKills";
    static constexpr const char* kKillStat = "thrownWeaponKills";
    static constexpr const char* kKillOfPrefix = "thrownWeaponKillsOf";
    static constexpr const char* kBurnStat = "thrownWeaponBurns";
    static constexpr const char* kBurnOfPrefix = "thrownWeaponBurnsOf";
    static constexpr const char* kBossBurnOfPrefix = "thrownWeaponBossBurnsOf";
    // Effect names.
    static constexpr const char* kSlowName = "ThrownWeaponSlow";
    static constexpr const char* kFreezeName = "ThrownWeaponFreeze";
    static constexpr const char* kFreezeHoldName = "ThrownWeaponFreezeHold";
    static constexpr const char* kBurnName = "ThrownWeaponBurn";
    static constexpr const char* kBurnVisualName = "ThrownWeaponBurnVisual";
    static constexpr const char* kChainName = "ThrownWeaponChain";
    static constexpr const char* kChainVisualName = "ThrownWeaponChainVisual";
    // Sounds of the audio manager's table.
    static constexpr const char* kHitSound = "thrownWeaponHit";
    static constexpr const char* kFreezeSound = "thrownWeaponFreeze";
    static constexpr const char* kChainSound = "thrownWeaponChain";

    void ManagedConstructor() override;
    void Awake();
    void Update();
    void OnTriggerEnter(NuvraEngine::Collider* other);
    void OnCollisionEnter(NuvraEngine::Collision* collision);

    void Launch(NuvraEngine::Transform* follow, bool toPoint, NuvraEngine::Vector3 point);
    void ConfigureDamage(ThrowUpgrade* upgrade);
    void ConfigureFreeze(ThrowFreezeUpgrade* upgrade);
    void ConfigureSlow(ThrowSlowUpgrade* upgrade);
    void ConfigureChain(ThrowChainUpgrade* upgrade);
    void ConfigureBurn(ThrowBurnUpgrade* upgrade);

    // The flight's share so far, before easing (0 before a launch).
    float FlightShare();
    void HitEnemy(NuvraEngine::Collider* other);
    void Chain();

    System::Collections::Generic::List<EnemyCharacter*>* hitEnemies;
    float followSpeed;
    float pointSpeed;
    int32_t damage;
    bool hitFlagA;
    System::Object* hitReference;
    bool hitFlagB;
    bool hitFlagC;
    bool freezeOnHit;
    float freezeDuration;
    bool slowOnHit;
    float slowStrength;
    float slowDuration;
    NuvraEngine::GameObject* hitEffect;
    bool followMode;
    bool pointMode;
    NuvraEngine::Transform* followTarget;
    NuvraEngine::Transform* cachedTransform;
    float startTime;
    float distance;
    NuvraEngine::Vector3 startPosition;
    NuvraEngine::Vector3 targetPoint;
    int32_t killCount;
    bool chain;
    float chainRadius;
    float chainDuration;
    NuvraEngine::GameObject* chainPrefab;
    NuvraEngine::GameObject* chainAttachedPrefab;
    bool burnOnHit;
    NuvraEngine::GameObject* burnPrefab;
    HitData burnHit;
    float burnInterval;
    float burnDuration;
    // Set once the flight has ended (the object goes at the end of the frame).
    bool ended;
};
} // namespace Game
