#pragma once
// ProximityMine: a mine placed by the mine skill. Its fuse (on the player's
// time factor) waits for an enemy to touch its trigger; a touch detonates
// it: the lure comes out to draw enemies in, the animation speeds up, and
// after the detonation delay the explosion hits every enemy within the
// outer radius (damage falling off with distance) and every prop in range.
// A fuse that runs out either detonates or, without the skill's flag,
// fades the mine out over the fade duration of plain frame time and
// removes it without any damage.
//
//   mine->Setup(skill);             // skill: the CappedPlacementSkill record

#include "Game/Combat/HitData.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Animator;
class CapsuleCollider;
class Collider;
class GameObject;
class Renderer;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class CappedPlacementSkill;

class ProximityMine : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ProximityMine, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kHitSource = "ProximityMine";
    static constexpr const char* kKillStatistic = "mineKills";
    static constexpr const char* kKillTotalStatistic = "skillKills";
    static constexpr const char* kDetonateTrigger = "detonate";
    static constexpr const char* kArmSound = "explosionMineArm";
    static constexpr const char* kExplosionSound = "explosionMine";
    static constexpr float kEffectLifetime = 3.0f;

    void ManagedConstructor() override;
    void Setup(CappedPlacementSkill* from);
    void Update();
    void OnTriggerEnter(NuvraEngine::Collider* other);
    void Detonate();
    // Starts the fade-out.
    void Dismiss();
    // Destroys the mine's object.
    void Remove();
    // The damage at the transform's straight-line distance, times the
    // player's attack multiplier (not truncated).
    float DamageFor(NuvraEngine::Transform* target);
    void ResetKills() { killCount = 0; }

    NuvraEngine::Animator* animator;
    float detonationAnimSpeed;
    System::Collections::Generic::List<NuvraEngine::Renderer*>* renderers;
    System::String* colorProperty;
    float fadeDuration;
    NuvraEngine::GameObject* lurePrefab;
    NuvraEngine::GameObject* explosionEffect;
    NuvraEngine::GameObject* rangeIndicator;
    float innerRadius;
    float outerRadius;
    int32_t fullDamage;
    int32_t minDamage;
    float detonationDelay;
    bool keepAfterFade;
    int32_t killCount;
    NuvraEngine::CapsuleCollider* triggerCollider;
    CappedPlacementSkill* settings;
    float fuseTime;
    bool exploded;

private:
    Nuvra::Vorpex::ManagedEnumerator DetonationRoutine();
    Nuvra::Vorpex::ManagedEnumerator SpeedUpRoutine();
    Nuvra::Vorpex::ManagedEnumerator FadeOut();
};
} // namespace Game
