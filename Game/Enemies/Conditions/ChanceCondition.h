#pragma once
// ChanceCondition: a percentage test drawn on a private key of the owner's
// draw table. A draw becomes readable `interval` seconds after it is made,
// so a fresh condition fails during its first interval; a failed draw is
// replaced by a new one each interval; once a draw passes the condition
// keeps passing until its behaviour ends, which renews the draw.

#include "Game/Enemies/Conditions/BehaviourCondition.h"

namespace System
{
class String;
}

namespace Game
{
class RandomSlotTable;

class ChanceCondition : public BehaviourCondition
{
    VORPEX_CLASS(ChanceCondition, BehaviourCondition)
public:
    static constexpr const char* kName = "Chance";

    System::String* get_Name() override;
    bool Evaluate(EnemyBehaviour* behaviour) override;
    void Init(EnemyCharacter* owner) override;
    void OnBehaviourEnded(EnemyCharacter* owner) override;

    float percent;
    // Seconds between a draw and the moment it can be read.
    float interval;
    // Run-time.
    float nextDrawTime;
    RandomSlotTable* table;
    System::String* key;
    bool passed;

private:
    void Redraw(float now);
};
} // namespace Game
