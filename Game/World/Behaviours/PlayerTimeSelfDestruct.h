#pragma once
// PlayerTimeSelfDestruct: removes its game object once its lifetime has
// run out in the player's time, so a slowed or stopped player keeps it
// longer. A lifetime of 0 goes on the first frame the player's time moves.

#include "ScriptingAPI/Component.h"

namespace Game
{
class PlayerTimeSelfDestruct : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PlayerTimeSelfDestruct, NuvraEngine::ScriptBehaviour)
public:
    void Update();
    // For animation events and callers: the object goes at once.
    void DestroyNow();
    // Kept for animation events that name it; does nothing.
    void Idle() {}

    float lifetime;
    float elapsed;
};
} // namespace Game
