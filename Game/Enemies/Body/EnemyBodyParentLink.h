#pragma once
// EnemyBodyParentLink: an object attached to an enemy (a light, a trail)
// that lives beside the enemy's body in the hierarchy, so it keeps the
// body's space without being part of it. When the enemy is gone or dead the
// link removes itself; its object stays where it was put.

#include "ScriptingAPI/Component.h"

namespace Game
{
class EnemyCharacter;

class EnemyBodyParentLink : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EnemyBodyParentLink, NuvraEngine::ScriptBehaviour)
public:
    void Start();
    void Update();

    EnemyCharacter* enemy;
};
} // namespace Game
