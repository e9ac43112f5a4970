#pragma once
// EnemyOrbitBehaviour: the enemy circles a centre object at a drawn radius
// and height, follows the centre when it moves, and shoots at its target at
// intervals while the target is within range. A boss's minions circle the
// boss this way. It never blocks re-selection.
//
//   minion->GetComponent<EnemyOrbitBehaviour>()->SetCenter(boss);

#include "Game/Enemies/Behaviours/Boss/OrbitTuning.h"
#include "Game/Enemies/Behaviours/EnemyBehaviour.h"

namespace Game
{
class EnemyOrbitBehaviour : public EnemyBehaviour
{
    VORPEX_CLASS(EnemyOrbitBehaviour, EnemyBehaviour)
public:
    static constexpr const char* kName = "Orbit";
    // The sound kind of a shot.
    static constexpr int32_t kShotSound = 1;
    // Closer than this to the drawn radius counts as reached.
    static constexpr float kRadiusReached = 0.25f;

    void ManagedConstructor() override;
    System::String* get_Name() override;
    void Awake() override;
    int32_t UpdateBehaviour() override;

    // The caller passes a live object.
    void SetCenter(NuvraEngine::GameObject* c);
    // The enemy keeps circling the centre's last position.
    void ClearCenter();
    float DistanceToCenter();
    void Fire();

    float DrawRadius();
    float DrawAngularSpeed();
    float DrawMoveSpeed();
    float DrawHeight();
    float DrawAnimatorSpeed();
    float DrawAttackRange();
    float DrawAttackInterval();
    int32_t DrawDirection();

    OrbitTuning* orbit;
    // Seconds since the last shot.
    float sinceShot;

private:
    NuvraEngine::Vector3 CenterPoint();
};
} // namespace Game
