#pragma once
// SightCondition: the behaviour's line of sight to its target. Mode 0
// holds with a clear line, mode 1 with a clear line inside the behaviour's
// forward cone, mode 2 while the line is blocked; other modes never hold.

#include "Game/Enemies/Conditions/BehaviourCondition.h"

#include <cstdint>

namespace Game
{
class SightCondition : public BehaviourCondition
{
    VORPEX_CLASS(SightCondition, BehaviourCondition)
public:
    static constexpr const char* kName = "Sight";

    System::String* get_Name() override;
    static constexpr int32_t kClearLine = 0;
    static constexpr int32_t kClearLineInCone = 1;
    static constexpr int32_t kBlockedLine = 2;

    bool Evaluate(EnemyBehaviour* behaviour) override;

    int32_t mode;
    float radius;
    float maxDistance;
};
} // namespace Game
