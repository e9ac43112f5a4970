#pragma once
// ApproachingEnemy: an enemy that walks in on the player. Until it has once
// come within 2.5 units of the player it keeps running the last behaviour
// of its list (its approach); from then on its own selection decides, even
// when the player walks away again.

#include "Game/Enemies/EnemyCharacter.h"

namespace Game
{
class ApproachingEnemy : public EnemyCharacter
{
    VORPEX_CLASS(ApproachingEnemy, EnemyCharacter)
public:
    // Squared distance below which the enemy has arrived (2.5 units).
    static constexpr float kArrivalSqrDistance = 6.25f;

    void SelectBehaviour() override;
    void SetArrived() { arrived = true; }
    void ClearArrived() { arrived = false; }

    bool arrived;

private:
    void DrawDebugLine();
};
} // namespace Game
