#pragma once
// What a dead enemy leaves behind, as the enemy's death record holds it.
// The combat systems grow this class.

#include "ScriptingAPI/Component.h"

namespace Game
{
class EnemyRemains : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EnemyRemains, NuvraEngine::ScriptBehaviour)
public:
    // Whether the remains move under physics; what that moves comes with
    // the combat systems.
    void SetPhysics(bool on) { physicsOn = on; }

    bool physicsOn;
};
} // namespace Game
