#pragma once
// HasTargetCondition: holds while the behaviour's target object exists.

#include "Game/Enemies/Conditions/BehaviourCondition.h"

#include <cstdint>

namespace Game
{
class HasTargetCondition : public BehaviourCondition
{
    VORPEX_CLASS(HasTargetCondition, BehaviourCondition)
public:
    static constexpr const char* kName = "Has target";

    System::String* get_Name() override;
    bool Evaluate(EnemyBehaviour* behaviour) override;
};
} // namespace Game
