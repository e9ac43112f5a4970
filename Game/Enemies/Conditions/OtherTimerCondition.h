#pragma once
// OtherTimerCondition: holds while another behaviour's first timer
// condition is ready, asked as that behaviour would ask it; false while
// the other behaviour has no timer.

#include "Game/Enemies/Conditions/BehaviourCondition.h"

namespace Game
{
class TimerCondition;

class OtherTimerCondition : public BehaviourCondition
{
    VORPEX_CLASS(OtherTimerCondition, BehaviourCondition)
public:
    static constexpr const char* kName = "Other timer";

    System::String* get_Name() override;
    bool Evaluate(EnemyBehaviour* behaviour) override;
    void Init(EnemyCharacter* owner) override;

    EnemyBehaviour* other;
    // Run-time.
    TimerCondition* timer;
};
} // namespace Game
