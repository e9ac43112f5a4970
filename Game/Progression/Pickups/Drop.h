#pragma once
// Drop: a pickup lying in a room. Only the class-wide per-frame counters
// the pickup spawner reads and resets live here so far; the drop itself
// (launch, settling, attraction, collection) joins this class.

#include <cstdint>

namespace Game
{
class Drop
{
public:
    // --- Class-wide counters the spawner reads; only its frame update resets them ---
    // Drops alive now, launched this frame, pickup effects started this
    // frame, and whether any drop was launched in the previous frame.
    static inline int32_t ActiveDrops = 0;
    static inline int32_t SpawnedThisFrame = 0;
    static inline int32_t EffectsThisFrame = 0;
    static inline bool SpawnedLastFrame = false;
};
} // namespace Game
