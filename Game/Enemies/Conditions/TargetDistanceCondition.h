#pragma once
// TargetDistanceCondition: holds while the behaviour's target lies within a
// horizontal radius of the behaviour's object (or, inverted, outside it).
// A random radius is drawn once per clone, so enemies of one prefab keep
// different but steady reaches.

#include "Game/Enemies/Conditions/BehaviourCondition.h"

#include <cstdint>

namespace Game
{
class TargetDistanceCondition : public BehaviourCondition
{
    VORPEX_CLASS(TargetDistanceCondition, BehaviourCondition)
public:
    static constexpr const char* kName = "Target distance";

    System::String* get_Name() override;
    bool Evaluate(EnemyBehaviour* behaviour) override;
    void Init(EnemyCharacter* owner) override;

    bool invert;
    bool randomRadius;
    float radius;
    float radiusMin;
    float radiusMax;
};
} // namespace Game
