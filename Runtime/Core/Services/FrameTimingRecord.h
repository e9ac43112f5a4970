#pragma once
// FrameTimingRecord: where one frame's time went, in ticks of the monotonic
// clock. The player loop zeroes it when a graphics frame begins and adds
// each measured stretch (clock read right before and right after it); a
// graphics device copies it into the frame statistics it reports when it
// presents the frame.
//
//   FrameTimingRecord& timing = GetFrameTimingRecord();
//   const uint64_t start = ReadTicks();
//   RunBehaviourUpdate();
//   timing.m_UpdateTicks += ReadTicks() - start;

#include <cstdint>

namespace Nuvra
{
struct FrameTimingRecord
{
    uint64_t m_FixedUpdateTicks; // fixed-update behaviours and the playables hook after them, all fixed steps
    uint64_t m_PhysicsTicks;     // 3D and 2D physics hooks of all fixed steps
    uint64_t m_UpdateTicks;      // Update and LateUpdate behaviour passes with the hooks right after each
    uint64_t m_DelayedCallTicks; // the four kinds of delayed-call pass
    uint64_t m_SkinningTicks;    // skinned-mesh update before rendering (rendering frames only)
    uint64_t m_AnimationTicks;   // animation hooks of the fixed steps, animation and playables after Update
    uint64_t m_RenderTicks;      // rendering and presenting (rendering frames only)
    int32_t m_FixedStepCount;

    // Back to all zero, as at the start of a graphics frame.
    void Reset() { *this = FrameTimingRecord{}; }
};

// The one record, in static storage and all zero at process start.
FrameTimingRecord& GetFrameTimingRecord();
} // namespace Nuvra
