#pragma once
// Heaven or hell: any damage kills the player, and every enemy spawned
// after activation sets up with all its health values at 1.

#include "Game/Progression/Modifiers/RunModifier.h"

namespace Game
{
class EnemyCharacter;

class HeavenOrHellModifier : public RunModifier
{
    VORPEX_CLASS(HeavenOrHellModifier, RunModifier)
public:
    System::String* GetName() override;
    void OnActivate() override;
    void OnEnd() override;
    // Each enemy a spawn group brings in after activation.
    void OnEnemySpawned(EnemyCharacter* enemy);
};
} // namespace Game
