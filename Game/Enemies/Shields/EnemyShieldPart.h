#pragma once
// EnemyShieldPart: the collider in front of a shielded enemy. A player's
// projectile that touches it reaches the enemy's guard instead of its body;
// a thrown item bounces off or, by `reflectChance`, is answered with a
// projectile of the shield visual's tuning fired back from where it struck.

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class EnemyCharacter;
class EnemyShieldVisual;
class PhysicsCollectible;
class Projectile;
class SoundEvent;

class EnemyShieldPart : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EnemyShieldPart, NuvraEngine::ScriptBehaviour)
public:
    // The statistic each reflection adds to.
    static constexpr const char* kReflectStat = "shieldReflections";
    // How far behind the new projectile the ray back to the shield starts,
    // and how far it looks.
    static constexpr float kRayBack = 1.0f;
    static constexpr float kRayLength = 2.0f;

    // A player's projectile struck the shield; the projectile ends itself.
    void ReceiveProjectile(Projectile* projectile);
    // A thrown item struck the shield.
    void ReceiveItem(PhysicsCollectible* item);
    // A projectile of the prefab answers the item, from where it struck,
    // turned back off the shield.
    void ReflectItem(NuvraEngine::GameObject* prefab, PhysicsCollectible* item);
    // Every code but 0 is logged by the audio integration; the code back.
    static int32_t CheckAudioResult(int32_t result);

    NuvraEngine::GameObject* impactEffect;
    EnemyShieldVisual* visual;
    EnemyCharacter* owner;
    float reflectChance;
    SoundEvent* hitSound;
    bool quiet;
};
} // namespace Game
