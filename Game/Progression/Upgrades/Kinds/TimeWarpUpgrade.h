#pragma once
// TimeWarpUpgrade: the player's slow-motion special. Its time factor and
// duration are read by the special ability and the game camera; the
// kind-2 collection's boost (upgrade 23), while owned, replaces the factor
// and lengthens the duration.

#include "Game/Progression/Upgrades/UpgradeEffect.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
// The kind-2 upgrade whose two values change the time warp while owned.
class TimeWarpBoostUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(TimeWarpBoostUpgrade, UpgradeEffect)
public:
    void ManagedConstructor() override;

    float timeFactor;
    float extraDuration;
};

class TimeWarpUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(TimeWarpUpgrade, UpgradeEffect)
public:
    // What the camera multiplies its slow-motion time scale by: 1 unless
    // active and the player's special state is on.
    float GetTimeScaleFactor();
    float GetFactor();
    float GetDuration();
    NuvraEngine::GameObject* get_Instance() { return instance; }
    void set_Instance(NuvraEngine::GameObject* value) { instance = value; }
    int32_t get_Count() { return count; }
    void set_Count(int32_t value) { count = value; }

    float timeFactor;
    float duration;
    NuvraEngine::GameObject* instance;
    int32_t count;
};
} // namespace Game
