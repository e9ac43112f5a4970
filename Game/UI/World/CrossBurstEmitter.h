#pragma once
// CrossBurstEmitter: the short-lived object an enemy attack places in the
// room. It shows warning markers along four directions 90 degrees apart,
// 0.15 s later fires a projectile along each, and, for a strong enough
// attack, repeats the cross turned by 45 degrees after a second delay. It
// goes after its lifetime on the player's clock.
//
//   emitter->Setup(shot, 6.0f, 2, false, false, true, level, 2, 3, 0.8f, 0.5f);

#include "Game/Combat/ProjectileBasicData.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class CrossBurstEmitter : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(CrossBurstEmitter, NuvraEngine::ScriptBehaviour)
public:
    static constexpr float kMarkerLead = 0.15f;
    static constexpr float kAfterLastBurst = 1.5f;
    static constexpr const char* kProjectileName = "crossBurst";
    static constexpr const char* kBurstSound = "crossBurst";

    void ManagedConstructor() override;
    // The attack's values: its projectile, speed and damage, three hit
    // flags, its level against the two thresholds, and its two delays.
    void Setup(NuvraEngine::GameObject* projectile, float speed, int32_t damage, bool flagA, bool flagB, bool flagC,
               int32_t level, int32_t flagLevel, int32_t secondBurstLevel, float patternFirstDelay,
               float patternSecondDelay);
    void Start() { Fire(); }
    void Fire();
    void Update();
    Nuvra::Vorpex::ManagedEnumerator BurstRoutine(float delay, float angle);
    void PlaceMarkers(float angle);
    void LaunchProjectiles(float angle);

    NuvraEngine::Object* markerPrefab;
    System::ArrayOf<NuvraEngine::Transform*>* anchors;
    float heightOffset;
    float timer;
    NuvraEngine::GameObject* projectilePrefab;
    float firstDelay;
    float secondDelay;
    bool secondBurst;
    float lifetime;
    ProjectileBasicData projectileData;
    bool projectileFlag;
    // Markers and projectiles made so far (what the bursts did).
    int32_t markersPlaced;
    int32_t projectilesLaunched;
};
} // namespace Game
