#pragma once
// The enemy behaviour as the game core reaches it: whether it is running,
// its damage for the current difficulty, its hit record and base damage,
// its effect prefab, its attack counter and the linked follow-up behaviour
// it can start. The enemy systems grow this class.

#include "Game/Combat/HitData.h"

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class EnemyBehaviour : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EnemyBehaviour, NuvraEngine::ScriptBehaviour)
public:
    bool get_IsRunning() { return running; }
    void SetDifficultyDamage(int32_t value) { difficultyDamage = value; }
    // The initial counter copied into the current one.
    void ResetAttackCounter() { attackCounter = initialAttackCounter; }
    // Starts the linked follow-up behaviour; a line with this behaviour's
    // name in the log when it has none.
    void StartLinkedBehaviour();
    // Stops the behaviour; what each kind undoes on the way out comes with
    // its own operations.
    void End(bool interrupted)
    {
        (void)interrupted;
        running = false;
    }

    bool running;
    int32_t difficultyDamage;
    HitData hit;
    int32_t baseDamage;
    NuvraEngine::GameObject* effectPrefab;
    int32_t attackCounter;
    int32_t initialAttackCounter;
    EnemyBehaviour* linkedBehaviour;
    // While it runs, its owner makes no sound.
    bool muted;
};
} // namespace Game
