#pragma once
// The frame record of a playable graph: its clock and what changed this
// frame. Walks and node callbacks receive its address.

#include "Platform/Vorpex/ScriptingServices.h"

#include <cstdint>

namespace Nuvra
{
using PlayState = int32_t;
// A playing node; every other value is a node that is not playing.
constexpr PlayState kPlayStatePlaying = 1;

struct PlayableFrameInfo
{
    // Bit of m_Flags: the topology of a bound tree changed this frame.
    static constexpr uint32_t kTopologyChanged = 1u;

    uint32_t m_FrameCounter = 0; // 0 at bind, +1 per advance
    double m_Time = 0.0;
    double m_PreviousTime = 0.0;
    float m_TimeScale = 1.0f;
    uint8_t m_ThreadSafe = 1;
    uint32_t m_Flags = 0;
    // Kept alive by the graph's pinned handle; null when none.
    ScriptingObjectPtr m_UserData = nullptr;
};

// The 32 bytes a script's frame hooks receive: the counter and the three
// clock values, each in an 8-byte slot.
struct PlayableFrameData
{
    alignas(8) uint32_t m_FrameCounter;
    alignas(8) double m_Time;
    alignas(8) double m_PreviousTime;
    alignas(8) float m_TimeScale;
};
static_assert(sizeof(PlayableFrameData) == 32, "the scripts' frame record is 32 bytes");

inline PlayableFrameData ToFrameData(const PlayableFrameInfo& info)
{
    return PlayableFrameData{info.m_FrameCounter, info.m_Time, info.m_PreviousTime, info.m_TimeScale};
}
} // namespace Nuvra
