#pragma once
// EnemyAimedShotBehaviour: the enemy aims (leading the player when asked)
// and throws one hook from its muzzle when the clip's "Fire" event comes.
// While the hook holds what it caught the behaviour waits, busy; the
// hook's release ends it. Clip events: "AimNow", "Fire", "Finish".

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/World/Tuning/DifficultyValues.h"

namespace Game
{
class EnemyAimedShotBehaviour : public EnemyBehaviour
{
    VORPEX_CLASS(EnemyAimedShotBehaviour, EnemyBehaviour)
public:
    static constexpr const char* kName = "AimedShot";
    // The sound kind of the throw.
    static constexpr int32_t kThrowSound = 10;

    void ManagedConstructor() override;
    System::String* get_Name() override;
    void Begin() override;
    int32_t UpdateBehaviour() override;

    void AimNow();
    // The hook caught something: busy until it lets go.
    void StartWaiting();
    void Fire();
    void Finish();

    bool leadTarget;
    float leadGain;
    // The pull speed handed to the hook.
    DifficultyFloat hookReelSpeed;
    bool aiming;
    bool fired;
    bool waiting;
};
} // namespace Game
