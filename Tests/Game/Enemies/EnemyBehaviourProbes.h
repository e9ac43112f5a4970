#pragma once
// Script classes the behaviour tests register: a behaviour kind named by
// its test with a settable reach, a condition that answers as told and
// counts what it is asked, and a component that runs a test's step inside
// each frame's update, where the owner runs its behaviours.

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/Conditions/BehaviourCondition.h"
#include "Game/Player/PlayerCharacter.h"

#include "ScriptingAPI/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Game
{
class EnemyCharacter;
}

namespace Game::Testing
{
class ProbeBehaviour : public EnemyBehaviour
{
    VORPEX_CLASS(ProbeBehaviour, EnemyBehaviour)
public:
    System::String* get_Name() override;
    // The base's warning and refusal unless `reachSet`.
    bool CanHitTarget(NuvraEngine::Transform* aimed) override;

    System::String* kindName;
    bool reachSet;
    bool reach;
};

class CountingCondition : public BehaviourCondition
{
    VORPEX_CLASS(CountingCondition, BehaviourCondition)
public:
    bool Evaluate(EnemyBehaviour*) override
    {
        ++evaluations;
        return answer;
    }
    void Init(EnemyCharacter*) override { ++inits; }
    void OnBehaviourEnded(EnemyCharacter*) override { ++ended; }

    bool answer;
    int32_t evaluations;
    int32_t inits;
    int32_t ended;
};

class FrameProbe : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(FrameProbe, NuvraEngine::ScriptBehaviour)
public:
    void Update()
    {
        if (s_OnUpdate != nullptr)
            s_OnUpdate();
    }
    inline static void (*s_OnUpdate)() = nullptr;
};

// A player that writes every hit it is handed, "<damage> from <source> by
// <attacker>", before taking it as any player does.
class RecordingPlayer : public PlayerCharacter
{
    VORPEX_CLASS(RecordingPlayer, PlayerCharacter)
public:
    bool TakeHit(int32_t damage, System::String* source, NuvraEngine::GameObject* attacker) override;
    inline static std::vector<std::string> s_Hits;
};

// For the fakes' character factory: every character a recording player.
PlayerCharacter* AddRecordingPlayer(NuvraEngine::GameObject* body, int32_t index);

// The arena scripts and the classes above.
void RegisterBehaviourProbes();

// A probe behaviour with that label (and kind name, "Probe" by default)
// on the enemy's object, last in its list; a frame probe comes with the
// first behaviour of an object.
ProbeBehaviour* AddProbe(EnemyCharacter* enemy, const char* label, const char* kind = nullptr);
} // namespace Game::Testing
