#pragma once
// EnemyFrontGateBehaviour: a behaviour whose own logic is its start test.
// It may start only once its wait has passed and only while the target is
// in front of the enemy; a target level with the enemy's side counts as
// behind. It does not consult the base's time budget or conditions.

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"

namespace Game
{
class EnemyFrontGateBehaviour : public EnemyBehaviour
{
    VORPEX_CLASS(EnemyFrontGateBehaviour, EnemyBehaviour)
public:
    static constexpr const char* kName = "FrontGate";

    void ManagedConstructor() override;
    System::String* get_Name() override;
    // Never with a wait of 0 or less; else after the wait, with the target
    // in front.
    bool CanStart() override;
    // The target's horizontal direction makes an angle of 90 degrees or
    // more with the enemy's forward.
    bool IsTargetBehind();

    float waitTime;
    float waitOffset;
};
} // namespace Game
