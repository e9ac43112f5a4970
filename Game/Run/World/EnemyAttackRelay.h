#pragma once
// EnemyAttackRelay: sits on an enemy's model object, whose attack
// animation raises its events there rather than on the enemy's root; the
// relay hands the strike on to the enemy it serves.

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class EnemyCharacter;

class EnemyAttackRelay : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EnemyAttackRelay, NuvraEngine::ScriptBehaviour)
public:
    // The animation event's argument carries nothing the strike uses.
    void OnAttackEvent(int32_t argument);

    EnemyCharacter* Enemy;
};
} // namespace Game
