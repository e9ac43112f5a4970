#pragma once
// OwnerShieldCondition: mode 0 holds while the owner shows a shield bar,
// every other mode while it has none (the bar goes when the shield breaks).

#include "Game/Enemies/Conditions/BehaviourCondition.h"

#include <cstdint>

namespace Game
{
class OwnerShieldCondition : public BehaviourCondition
{
    VORPEX_CLASS(OwnerShieldCondition, BehaviourCondition)
public:
    static constexpr const char* kName = "Owner shield";

    System::String* get_Name() override;
    static constexpr int32_t kWhileShielded = 0;

    bool Evaluate(EnemyBehaviour* behaviour) override;

    int32_t mode;
};
} // namespace Game
