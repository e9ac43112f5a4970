#pragma once
// OwnerHealthCondition: compares the owner's current health with a
// threshold: at least it in mode 1, at most it in every other mode.

#include "Game/Enemies/Conditions/BehaviourCondition.h"

#include <cstdint>

namespace Game
{
class OwnerHealthCondition : public BehaviourCondition
{
    VORPEX_CLASS(OwnerHealthCondition, BehaviourCondition)
public:
    static constexpr const char* kName = "Owner health";

    System::String* get_Name() override;
    static constexpr int32_t kAtLeast = 1;

    bool Evaluate(EnemyBehaviour* behaviour) override;

    int32_t mode;
    float threshold;
};
} // namespace Game
