#pragma once
// EnemySpawner: the component that spawned an enemy and is told when it is
// gone. The enemy only holds it; the world systems grow this class.

#include "ScriptingAPI/Component.h"

namespace Game
{
class EnemySpawner : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EnemySpawner, NuvraEngine::ScriptBehaviour)
};
} // namespace Game
