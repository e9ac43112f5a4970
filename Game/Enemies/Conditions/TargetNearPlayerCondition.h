#pragma once
// TargetNearPlayerCondition: holds while the behaviour's target lies within
// a horizontal radius of the player's body (or, inverted, outside it):
// an ally guard keeps close to whom it guards. Without a player it never
// holds.

#include "Game/Enemies/Conditions/BehaviourCondition.h"

#include <cstdint>

namespace Game
{
class TargetNearPlayerCondition : public BehaviourCondition
{
    VORPEX_CLASS(TargetNearPlayerCondition, BehaviourCondition)
public:
    static constexpr const char* kName = "Target near player";

    System::String* get_Name() override;
    bool Evaluate(EnemyBehaviour* behaviour) override;

    bool invert;
    float radius;
};
} // namespace Game
