#pragma once
// DeathListCondition: asks whether the owner still holds objects that die
// with it. Destroyed entries are dropped from the owner's list first, so
// the answer follows what is actually left: mode 0 holds while the list
// has entries, every other mode while it is empty.

#include "Game/Enemies/Conditions/BehaviourCondition.h"

#include <cstdint>

namespace Game
{
class DeathListCondition : public BehaviourCondition
{
    VORPEX_CLASS(DeathListCondition, BehaviourCondition)
public:
    static constexpr const char* kName = "Death list";

    System::String* get_Name() override;
    static constexpr int32_t kWhileAny = 0;

    bool Evaluate(EnemyBehaviour* behaviour) override;

    int32_t mode;
};
} // namespace Game
