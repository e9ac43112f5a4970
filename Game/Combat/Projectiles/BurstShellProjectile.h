#pragma once
// BurstShellProjectile: an arcing shell that, on every `burstEvery`-th
// landing counted over all burst shells of the process (-1: every landing,
// 0: never), bursts into `burstCount` pooled copies of `burstPrefab` set
// around it at `burstHeight`: an even ring (spread 0), random angles (1) or
// a ring jittered within each step (2). It takes no push: its arc is timed.

#include "Game/Combat/Projectiles/ArcingShellProjectile.h"

#include <cstdint>

namespace Game
{
class BurstShellProjectile : public ArcingShellProjectile
{
    VORPEX_CLASS(BurstShellProjectile, ArcingShellProjectile)
public:
    static constexpr const char* kBurstNamePrefix = "Shard ";

    void ManagedConstructor() override;
    void Begin() override;
    void Finish() override;
    void AddImpulse(NuvraEngine::Vector3) override {}

    // Landings of all burst shells so far; never reset while the program
    // runs (tests start each case from 0).
    static int32_t get_LandingCount() { return s_Landings; }
    static void set_LandingCount(int32_t value) { s_Landings = value; }

    int32_t burstEvery;
    int32_t burstCount;
    NuvraEngine::GameObject* burstPrefab;
    float burstHeight;
    int32_t burstSpread;
    bool burstDone;

private:
    void Burst();

    static inline int32_t s_Landings = 0;
};
} // namespace Game
