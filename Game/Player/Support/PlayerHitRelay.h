#pragma once
// PlayerHitRelay: stands where the player stands and passes damage on, so
// colliders and hazards that address an object of their own by message can
// hurt whichever character is playing.

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Transform;
}

namespace Game
{
class PlayerCharacter;

class PlayerHitRelay : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PlayerHitRelay, NuvraEngine::ScriptBehaviour)
public:
    // The source the player's hit statistics see for relayed damage.
    static constexpr const char* kSource = "HitRelay";

    void Start();
    void Update();
    // The damage message, reached by name.
    void ForwardDamage(int32_t damage);

    PlayerCharacter* player;
    NuvraEngine::Transform* ownTransform;
};
} // namespace Game
