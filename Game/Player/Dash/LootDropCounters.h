#pragma once
// The decoy's bounded pickups: each accepted hit releases a fixed number
// of drops unless the recent count is above its cap; the count decays by
// the cap every second. One character gets chance drops of its own instead.

#include <cstdint>

namespace Game
{
struct LootDropCounters
{
    int32_t m_DropsPerHit = 0;
    int32_t m_DropCap = 0;
    float m_DropCounter = 0.0f;
    float m_BonusDropChance = 0.0f;
    int32_t m_BonusDropCap = 0;
    float m_BonusDropCount = 0.0f;

    // The per-hit drops (of kind 3) this hit releases.
    int32_t Hit();
    // Whether a chance drop (of kind 24) comes for a roll in [0, 1).
    bool BonusHit(float roll);
    void Decay(float deltaTime);
};
} // namespace Game
