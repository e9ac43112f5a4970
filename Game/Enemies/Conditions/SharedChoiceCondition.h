#pragma once
// SharedChoiceCondition: one band of a weighted draw that several
// behaviours of one enemy share under one key of the owner's draw table.
// The bands lie side by side in behaviour order; a behaviour may start
// while the key's draw falls in its band, so one readable draw lets exactly
// one of the group start. The behaviour that ends rests the key for a
// random delay, during which no band holds.

#include "Game/Enemies/Conditions/BehaviourCondition.h"

namespace System
{
class String;
}

namespace Game
{
class RandomSlotTable;

class SharedChoiceCondition : public BehaviourCondition
{
    VORPEX_CLASS(SharedChoiceCondition, BehaviourCondition)
public:
    static constexpr const char* kName = "Shared choice";
    // How many more draws an ending behaviour may ask for to avoid taking
    // its own band again.
    static constexpr int kMaxRepeatRedraws = 25;

    System::String* get_Name() override;
    bool Evaluate(EnemyBehaviour* behaviour) override;
    void Init(EnemyCharacter* owner) override;
    void OnBehaviourEnded(EnemyCharacter* owner) override;

    System::String* key;
    float weight;
    bool avoidRepeat;
    float redrawDelayMin;
    float redrawDelayMax;
    // Run-time.
    RandomSlotTable* table;
    float bandStart;

private:
    bool InBand();
};
} // namespace Game
