#pragma once
// DelayedCall: one pending call of the delayed-call manager
// (DelayedCallManager.h) - when it is due, on whose behalf, in which passes
// of the frame it may run, and what releases its user data.

#include <cstdint>

namespace Nuvra
{
class Object;

// The call itself: the object it belongs to (alive) and the user data.
using DelayedCallback = void (*)(Object* object, void* userData);
// Releases the user data once the call is removed for good.
using DelayedCallCleanup = void (*)(void* userData);
// Selects calls to cancel or find by their user data.
using DelayedCallPredicate = bool (*)(void* userData, void* predicateData);

// The mode bits of a call: its time base and the passes it may run in.
enum DelayedCallMode : int32_t
{
    // Time base includes the fixed-step time; runs in passes with this bit
    // (the end of each fixed step).
    kRunFixedFrameRate = 0x01,
    // Time base includes the frame time; runs in passes with this bit (after
    // the Update and the LateUpdate behaviours).
    kRunDynamicFrameRate = 0x02,
    // Runs in passes with this bit (after the time manager's update).
    kRunStartupFrame = 0x04,
    // Not before the next frame: at creation and at each repeat.
    kWaitForNextFrame = 0x08,
    // Runs in the pass after a scene has finished loading.
    kAfterLoadingCompleted = 0x10,
    // Runs in the end-of-frame pass.
    kEndOfFrame = 0x20,
    // Still runs when the manager is torn down while its object lives.
    kRunOnClearAll = 0x40,
};

struct DelayedCall
{
    // Due time on the time manager's clock.
    double m_Time = 0.0;
    // First frame count at which the call may run; kAnyFrame for any.
    int32_t m_Frame = kAnyFrame;
    // Added to the due time at each run of a repeating call.
    float m_RepeatRate = 0.0f;
    // Whether the repeat rate is non-zero.
    bool m_Repeat = false;
    void* m_UserData = nullptr;
    DelayedCallback m_Callback = nullptr;
    DelayedCallCleanup m_Cleanup = nullptr; // may be null
    // The instance ID of the object the call belongs to.
    int32_t m_Object = 0;
    // DelayedCallMode bits.
    int32_t m_Mode = 0;
    // The manager's update counter when the record was created.
    int32_t m_TimeStamp = 0;
    // Creation order, renewed when a repeating call moves on: among calls of
    // equal due time the earlier created runs first.
    uint64_t m_Sequence = 0;

    static constexpr int32_t kAnyFrame = -1;
};
} // namespace Nuvra
