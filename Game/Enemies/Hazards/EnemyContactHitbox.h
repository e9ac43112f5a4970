#pragma once
// EnemyContactHitbox: an enemy's body hitbox. A touch by the player's tag
// goes to the enemy's contact handling, pushes recoilBody away and shows
// the two effects, at most once every kHitInterval seconds of game time.
// The first contact always counts (lastHitTime starts at minus infinity).

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Collider;
class GameObject;
class Rigidbody;
} // namespace NuvraEngine

namespace Game
{
class EnemyCharacter;

class EnemyContactHitbox : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EnemyContactHitbox, NuvraEngine::ScriptBehaviour)
public:
    static constexpr float kHitInterval = 0.25f;
    static constexpr float kGroundEffectLifetime = 1.0f;
    static constexpr float kBodyEffectLifetime = 0.5f;

    void ManagedConstructor() override;
    void OnTriggerEnter(NuvraEngine::Collider* other) { Contact(other); }
    void OnTriggerStay(NuvraEngine::Collider* other) { Contact(other); }
    void Contact(NuvraEngine::Collider* other);

    float recoilForce;
    NuvraEngine::Rigidbody* recoilBody;
    EnemyCharacter* enemy;
    NuvraEngine::GameObject* groundEffect;
    float groundEffectHeight;
    NuvraEngine::GameObject* bodyEffect;
    float lastHitTime;
};
} // namespace Game
