#pragma once
// The player character as the game core reaches it: its character index,
// the transform of its body and its time factor. The character's own
// systems (life cycle, movement, time scale) grow this class; until its
// time scale exists the player's time runs with the game's (factor 1).

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Transform;
}

namespace Game
{
class PlayerCharacter : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PlayerCharacter, NuvraEngine::ScriptBehaviour)
public:
    NuvraEngine::Transform* get_BodyTransform() { return bodyTransform; }
    void set_BodyTransform(NuvraEngine::Transform* value) { bodyTransform = value; }
    float get_TimeFactor() { return 1.0f; }

    int32_t characterIndex;
    NuvraEngine::Transform* bodyTransform;
};
} // namespace Game
