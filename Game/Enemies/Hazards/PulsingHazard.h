#pragma once
// PulsingHazard: a blob that leaves its enemy's hierarchy at start, follows
// the enemy's body, keeps growing and shrinking toward random sizes and
// hurts the player on touch (with the enemy's bonus damage). It goes when
// its enemy dies or disappears. A grow sound plays on a big enough growth,
// at most once per soundCooldown after the first pick.

#include "Game/World/Tuning/DifficultyValues.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
class Collider;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class EnemyCharacter;
class SoundEvent;

class PulsingHazard : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PulsingHazard, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kDamageSource = "EnemyPulsingHazard";

    void ManagedConstructor() override;
    void Start();
    void Update();
    void OnTriggerEnter(NuvraEngine::Collider* other);
    void OnDestroy();
    void PickTargetSize();
    int32_t GetDamage();

    float growSpeed;
    NuvraEngine::Vector2 sizeRange;
    float sizeFactor;
    bool spin;
    float spinSpeed;
    DifficultyInt damageByDifficulty;
    SoundEvent* growSound;
    float soundCooldown;
    float minGrowthForSound;
    SoundEvent* hitSound;
    NuvraEngine::Transform* cachedTransform;
    float targetScale;
    float lerpT;
    EnemyCharacter* owner;
    bool soundReady;
    float cooldownTimer;
};
} // namespace Game
