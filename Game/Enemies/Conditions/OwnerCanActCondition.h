#pragma once
// OwnerCanActCondition: holds while the owner may act (or, inverted, while
// it may not, e.g. during its grow-in).

#include "Game/Enemies/Conditions/BehaviourCondition.h"

#include <cstdint>

namespace Game
{
class OwnerCanActCondition : public BehaviourCondition
{
    VORPEX_CLASS(OwnerCanActCondition, BehaviourCondition)
public:
    static constexpr const char* kName = "Owner can act";

    System::String* get_Name() override;
    bool Evaluate(EnemyBehaviour* behaviour) override;

    bool invert;
};
} // namespace Game
