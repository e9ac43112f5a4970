#pragma once
// A behaviour whose answers a test sets: whether it can start (after a
// number of refusals), the state its update returns and the velocity it
// asks its owner for. Each begin, end, update and hit event is kept as
// "<label> <call>" in Calls(), so a test reads what the owner's loop did.

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/EnemyCharacter.h"

#include <string>
#include <vector>

namespace Game::Testing
{
class ScriptedBehaviour : public EnemyBehaviour
{
    VORPEX_CLASS(ScriptedBehaviour, EnemyBehaviour)
public:
    bool CanStart() override;
    int32_t UpdateBehaviour() override;
    void Begin() override;
    void End(bool fromSelection) override;
    void OnHitEvent(NuvraEngine::GameObject* targetObject) override;

    static std::vector<std::string>& Calls();
    // Calls() joined by ", " and emptied; "nothing" when empty.
    static std::string TakeCalls();
    // A scripted behaviour added to the enemy's object and list.
    static ScriptedBehaviour* AddTo(EnemyCharacter* enemy, const char* label, bool startable, int32_t answer);

    bool startable;
    int32_t refusals;
    int32_t answer;
    bool asksVelocity;
    NuvraEngine::Vector3 velocity;
};

// The arena's own scripts and the scripted behaviour.
void RegisterEnemyLoopScripts();
} // namespace Game::Testing
