#pragma once
// Icy floor: the room's floor renderer of the current level takes the
// icy look at set-up; after activation the player slides (unless the
// anti-slide upgrade holds it) and so does every enemy spawned.

#include "Game/Progression/Modifiers/RunModifier.h"

namespace Game
{
class EnemyCharacter;
class Room;

class IcyFloorModifier : public RunModifier
{
    VORPEX_CLASS(IcyFloorModifier, RunModifier)
public:
    System::String* GetName() override;
    void Setup(Room* owner) override;
    void OnActivate() override;
    void OnEnd() override;
    // Each enemy a spawn group brings in after activation.
    void OnEnemySpawned(EnemyCharacter* enemy);
};
} // namespace Game
