#pragma once
// OwnerGuardCondition: holds while the owner's guard is up (or, inverted,
// while it is down).

#include "Game/Enemies/Conditions/BehaviourCondition.h"

#include <cstdint>

namespace Game
{
class OwnerGuardCondition : public BehaviourCondition
{
    VORPEX_CLASS(OwnerGuardCondition, BehaviourCondition)
public:
    static constexpr const char* kName = "Owner guard";

    System::String* get_Name() override;
    bool Evaluate(EnemyBehaviour* behaviour) override;

    bool invert;
};
} // namespace Game
