#pragma once
// OwnerEffectCondition: holds while one of the owner's timed effects is of
// the given kind (or, inverted, while none is).

#include "Game/Enemies/Conditions/BehaviourCondition.h"

#include <cstdint>

namespace Game
{
class OwnerEffectCondition : public BehaviourCondition
{
    VORPEX_CLASS(OwnerEffectCondition, BehaviourCondition)
public:
    static constexpr const char* kName = "Owner effect";

    System::String* get_Name() override;
    bool Evaluate(EnemyBehaviour* behaviour) override;

    int32_t effectKind;
    bool invert;
};
} // namespace Game
