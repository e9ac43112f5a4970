#pragma once
// EnemyRepositionBehaviour: keeps an enemy moving near its target between
// attacks. It picks points at a random distance round the target (or round
// where it began), inside a cone on its own side of the centre, on
// walkable nodes that a sweep from the centre reaches past the walls, and
// walks to them, picking again on arrival or when a point gets too old.
// Each rejected try widens the cone; a run that spends its pick budget is
// done, and the next run looks past the centre first.

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"

namespace Game
{
// A distance range; min and max in units.
class DistanceRange : public System::Object
{
    VORPEX_CLASS(DistanceRange, System::Object)
public:
    float min;
    float max;
};

class EnemyRepositionBehaviour : public EnemyBehaviour
{
    VORPEX_CLASS(EnemyRepositionBehaviour, EnemyBehaviour)
public:
    static constexpr const char* kName = "Reposition";
    // The animator bool that plays the side-step while it is on.
    static constexpr const char* kSideStepParameter = "SideStep";
    // Sweeps toward a point use this radius, and reach this far past it.
    static constexpr float kClearanceRadius = 0.15f;
    static constexpr float kClearanceOvershoot = 0.25f;
    // The side-step shows while the walk runs this far off the facing
    // (from the low angle up to, not including, the high one).
    static constexpr float kSideStepLow = 45.0f;
    static constexpr float kSideStepHigh = 135.0f;

    void ManagedConstructor() override;
    System::String* get_Name() override;
    void Awake() override;
    // The base's begin, the moving sound, a fresh budget, home here, a pick.
    void Begin() override;
    void End(bool fromSelection) override;
    int32_t UpdateBehaviour() override;
    // The base's arrival, then a fresh budget and a new pick.
    void OnTargetReached() override;

    virtual void ResetPicks();
    // One step toward the point; the velocity handed to the owner.
    virtual NuvraEngine::Vector3 MoveStep();
    virtual bool get_CanMove() { return canMove; }
    virtual bool IsPickBudgetSpent() { return pickCount >= maxPicks; }
    virtual bool get_HasPoint() { return hasPoint; }
    virtual bool IsPointExpired();

    void PickPoint();
    void UpdateSideStep();
    void SetSideStep(bool on);

    DistanceRange* distance;
    int32_t attempts;
    int32_t maxPicks;
    bool checkClearance;
    float initialSpread;
    float spreadStep;
    bool aroundHome;
    float repickInterval;
    NuvraEngine::Vector3 home;
    bool beyondTarget;
    bool hasPoint;
    float spread;
    int32_t pickCount;
    float pickTime;
    bool sideStepAnimation;
    bool sideStepOn;
};
} // namespace Game
