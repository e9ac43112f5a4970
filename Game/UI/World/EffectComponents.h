#pragma once
// Small scene components that animate materials and effects or apply hits:
//
// UnscaledMaterialCurve drives one material float by a curve over unscaled
// time from the moment it is enabled (0 again when disabled).
// DelayedEffectActivator hides an effect object a frame after it starts and
// brings it back after a delay (and once more after a second delay).
// UpgradeHitZone is the zone a leveled upgrade spawns: with no interval it
// hits each entering enemy once; with one, an enemy staying in it gets the
// zone's periodic hit on one even frame and has it ended on the next.
// PrefabSpawner makes one copy of a prefab when it starts.
//
//   zone->Init(upgrade);   // before its first trigger message

#include "Game/Combat/HitData.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class AnimationCurve;
class Collider;
class GameObject;
class ParticleSystem;
class Renderer;
} // namespace NuvraEngine

namespace Game
{
class LeveledUpgrade;

class UnscaledMaterialCurve : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(UnscaledMaterialCurve, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kProperty = "_Amount";

    void ManagedConstructor() override;
    void Awake();
    void OnEnable();
    void OnDisable();
    void Update();

    float unusedValue;
    NuvraEngine::AnimationCurve* curve;
    float duration;
    float startTime;
    NuvraEngine::Renderer* curveRenderer;

private:
    void Write(float value);
};

class DelayedEffectActivator : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(DelayedEffectActivator, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kFirstRoutine = "FirstActivation";
    static constexpr const char* kSecondRoutine = "SecondActivation";

    void Start() { StartCoroutine(StartRoutine()); }
    Nuvra::Vorpex::ManagedEnumerator StartRoutine();
    // Started by name, as the engine's routines by name are.
    System::Collections::IEnumerator* FirstActivation() { return FirstActivationBody(); }
    System::Collections::IEnumerator* SecondActivation() { return SecondActivationBody(); }
    Nuvra::Vorpex::ManagedEnumerator FirstActivationBody();
    Nuvra::Vorpex::ManagedEnumerator SecondActivationBody();
    void StopAll() { StopAllCoroutines(); }

    NuvraEngine::GameObject* target;
    float firstDelay;
    bool loop;
    bool secondPass;
    float secondDelay;
    System::ArrayOf<NuvraEngine::ParticleSystem*>* particles;
    // How many times the target was brought back.
    int32_t activations;
};

class UpgradeHitZone : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(UpgradeHitZone, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kEffectName = "UpgradeHitZone";
    static constexpr const char* kHitSound = "upgradeZoneHit";
    static constexpr float kEffectInterval = 0.1f;
    static constexpr float kLingerLife = 2.0f;

    void Init(LeveledUpgrade* upgrade);
    void Expire();
    void OnTriggerEnter(NuvraEngine::Collider* other);
    void OnTriggerStay(NuvraEngine::Collider* other);
    void OnEnter(NuvraEngine::Collider* other);
    void OnStay(NuvraEngine::Collider* other);

    NuvraEngine::GameObject* lingeringChild;
    bool linger;
    int32_t mode;
    HitData hit;
    float interval;
    float levelValue;
    // The upgrade level from which the zone leaves its lingering child.
    int32_t lingerLevel;
};

class PrefabSpawner : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PrefabSpawner, NuvraEngine::ScriptBehaviour)
public:
    void Start();

    NuvraEngine::Object* prefab;
    bool resetPosition;
    bool resetRotation;
    bool resetScale;
    bool parentToSelf;
};
} // namespace Game
