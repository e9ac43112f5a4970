#pragma once
// BehaviourCondition: a condition asset that gates a behaviour's start.
// Behaviours clone their condition assets at start-up, so a condition's
// run-time state belongs to one behaviour of one enemy; each clone is
// initialised with the owner, asked whenever the start test reaches it and
// told when its behaviour ends. The base holds nothing and answers false;
// every kind answers its own, and names itself by a text of its class.
//
//   condition->Init(owner);
//   bool holds = condition->Evaluate(behaviour);

#include "ScriptingAPI/ScriptableObject.h"

namespace System
{
class String;
}

namespace Game
{
class EnemyBehaviour;
class EnemyCharacter;

class BehaviourCondition : public NuvraEngine::ScriptableObject
{
    VORPEX_CLASS(BehaviourCondition, NuvraEngine::ScriptableObject)
public:
    static constexpr const char* kName = "Condition";

    virtual System::String* get_Name();
    virtual bool Evaluate(EnemyBehaviour*) { return false; }
    virtual void Init(EnemyCharacter*) {}
    virtual void OnBehaviourEnded(EnemyCharacter*) {}
};
} // namespace Game
