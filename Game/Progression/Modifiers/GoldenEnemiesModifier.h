#pragma once
// Golden enemies: every enemy the room's spawn groups bring in after
// activation is golden (its death drop is enlarged and doubled) and wears
// the golden material for as long as it lives.

#include "Game/Progression/Modifiers/RunModifier.h"

namespace Game
{
class EnemyCharacter;

class GoldenEnemiesModifier : public RunModifier
{
    VORPEX_CLASS(GoldenEnemiesModifier, RunModifier)
public:
    // The name of the golden material's effect on an enemy.
    static constexpr const char* kGoldenEffectName = "GoldenMaterial";
    System::String* GetName() override;
    void OnActivate() override;
    // Each enemy a spawn group brings in after activation.
    void OnEnemySpawned(EnemyCharacter* enemy);
};
} // namespace Game
