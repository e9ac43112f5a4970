#pragma once
// No UI: the HUD's section and the cursor are hidden while the modifier
// lasts, and no enemy spawned after activation shows a health bar.

#include "Game/Progression/Modifiers/RunModifier.h"

namespace Game
{
class EnemyCharacter;

class NoUiModifier : public RunModifier
{
    VORPEX_CLASS(NoUiModifier, RunModifier)
public:
    System::String* GetName() override;
    void OnActivate() override;
    void OnEnd() override;
    // Each enemy a spawn group brings in after activation.
    void OnEnemySpawned(EnemyCharacter* enemy);
};
} // namespace Game
