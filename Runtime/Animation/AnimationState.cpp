/*
 * Plays one clip for one state: it advances an unwrapped time, maps it into the clip by wrap mode,
 * fires the events passed on the way and moves the blend weight along its fade. UpdateTime drives
 * this in a fixed order: time, then events, then UpdateFading, which may end in Stop. Event
 * handlers run in the middle of an update and may call back into the state, so m_EventCursor
 * records whether m_EventIndex can still be relied on, and the setters mark it for a new search.
 * When a fade stops the state, the wrapped time is kept aside for one last sample between
 * PrepareFinalSample and RestoreAfterFinalSample.
 */
#include "Runtime/Animation/AnimationState.h"

#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationEventDispatch.h"
#include "Runtime/Animation/Bindings/AnimationScriptingClasses.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Player/TimeManager.h"
#include "ScriptingAPI/Animation/AnimationEvent.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Nuvra
{
namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Fades shorter than this jump: their speed is the weight change times this.
constexpr float kMinFadeLength = 0.001f;
constexpr float kJumpFadeSpeedFactor = 100000.0f;
constexpr float kSameTargetTolerance = 0.0001f;
constexpr float kMinFadeSpeed = 0.0001f;
// Added to negative quotients before truncating, so they round down.
constexpr float kFloorBias = -0.99999994f;

int Sign(float value)
{
    return value > 0.0f ? 1 : (value < 0.0f ? -1 : 0);
}

// A clip without length (one key, or keys at one time) would divide by
// zero when looping; its only time is its start.
double LoopTime(double s, double length, double t)
{
    if (!(length > 0.0))
        return s;
    // floor, unlike truncation, also brings times before the start into the range: with s = 1,
    // length = 2 and t = -0.5 the quotient -0.75 floors to -1, giving 1 + (-1.5 + 2) = 1.5.
    return s + ((t - s) - length * std::floor((t - s) / length));
}

float PingPongTime(float s, float length, float t)
{
    if (!(length > 0.0f))
        return s;
    // u runs from -length to length over one there-and-back period and is 0 at the stop. With s =
    // 0 and length = 2, t = 3 gives u = 1 and time 1 on the way back; t = 5 gives u = -1 and time
    // 1 on the way out.
    const float u = (t - s) - 2.0f * length * std::floor((t - s) / (2.0f * length)) - length;
    return s + (length - std::fabs(u));
}
} // namespace

double AnimationState::CurrentGlobalTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetCurrentTime() : 0.0;
}

// Times in [s, e) come back unchanged in every mode. The stop itself counts as outside: a loop
// maps t == e to s, while ping-pong maps it to e. Modes that neither clamp nor repeat let the time
// run past both ends.
float AnimationState::WrapTime(float s, float e, int32_t mode, float t)
{
    const float length = e - s;
    const bool repeats = mode == kWrapLoop || mode == kWrapPingPong;
    const bool clamps = mode == kWrapOnce || mode == kWrapClampForever;
    if (t >= e)
    {
        if (clamps)
            return e;
        if (!repeats)
            return t;
    }
    else
    {
        if (t >= s)
            return t;
        if (clamps)
            return s;
        if (!repeats)
            return t;
    }
    if (mode == kWrapLoop)
        return length > 0.0f ? s + ((t - s) - length * std::floor((t - s) / length)) : s;
    return PingPongTime(s, length, t);
}

void AnimationState::Init(const char* name, AnimationClip* clip, int32_t wrapMode, bool isClone, double globalTime)
{
    m_Clip = clip;
    m_IsClone = isClone;
    m_HasEvents = false;
    if (clip != nullptr)
    {
        ReadClipRange();
        // Being in the clip's list is what lets OnLegacyClipChanged reach this state; Cleanup
        // unlinks the node again.
        clip->GetAnimationStates().PushBack(m_ClipNode);
        m_Name = name != nullptr ? name : "";
        m_HasEvents = !clip->GetEvents().empty();
    }
    m_BlendMode = kBlend;
    m_Weight = 0.0f;
    m_FadeOutLength = 0.0f;
    m_WrappedTime = 0.0f;
    m_EventIndex = -1;
    m_Time = 0.0;
    m_LastGlobalTime = globalTime;
    m_Layer = 0;
    m_Speed = 1.0f;
    m_Fading = false;
    m_Enabled = false;
    m_StopWhenFadedOut = false;
    m_AutoCleanup = false;
    m_FadeOutStarted = false;
    m_PendingDestroy = false;
    m_EventCursor = kEventCursorResync;
    // Needs the clip range, m_Time and m_Speed already set, because it derives the wrapped time
    // and the stop time from them.
    SetWrapMode(wrapMode);
    m_Time = 0.0;
    m_WrappedTime = WrapTime(m_ClipStart, m_ClipStop, m_WrapMode, 0.0f);
    m_EventCursor = kEventCursorResync;
    m_DirtyMask = kDirtyBindings | kDirtySort;
}

void AnimationState::ReadClipRange()
{
    const AnimationClip::Range range = m_Clip->GetRange();
    m_ClipStart = range.first;
    m_ClipStop = range.second;
}

// The stop time is the end that playback runs towards, so it depends on the sign of the speed as
// well as on the mode, and both setters call this. The other modes get an infinity since they have
// no end to reach.
void AnimationState::RecomputeStopTime()
{
    if (m_WrapMode == kWrapDefault || m_WrapMode == kWrapOnce)
        m_StopTime = m_Speed >= 0.0f ? m_ClipStop : m_ClipStart;
    else
        m_StopTime = m_Speed >= 0.0f ? kInfinity : -kInfinity;
}

void AnimationState::SetWrapMode(int32_t mode)
{
    m_WrapMode = mode;
    m_WrappedTime = WrapTime(m_ClipStart, m_ClipStop, mode, static_cast<float>(m_Time));
    RecomputeStopTime();
}

void AnimationState::SetEnabled(bool enabled)
{
    // A state enabled now starts counting from now, not from when it last ran.
    if (enabled && !m_Enabled)
        m_LastGlobalTime = CurrentGlobalTime();
    m_Enabled = enabled;
}

void AnimationState::SetTime(double time)
{
    m_Time = time;
    m_WrappedTime = WrapTime(m_ClipStart, m_ClipStop, m_WrapMode, static_cast<float>(time));
    m_EventCursor = kEventCursorResync;
}

// Number of the clip length that x falls in, counted from the start; in ping-pong an odd number
// means the clip is being played back to front. With a range of 0 to 2, x = 3 gives 1, and x =
// -0.5 gives -0.25, which the bias takes to about -1.25 and truncation to -1.
int32_t AnimationState::HalfPeriod(double x) const
{
    const float length = m_ClipStop - m_ClipStart;
    if (!(length > 0.0f))
        return 0;
    float quotient = (static_cast<float>(x) - m_ClipStart) / length;
    if (quotient < 0.0f)
        quotient += kFloorBias;
    return static_cast<int32_t>(quotient);
}

void AnimationState::SetSpeed(float speed)
{
    // Paused means a handler set the speed to zero on the event at m_EventIndex. That event has
    // already fired, so resuming steps to its neighbour in the new direction: from index 3 to 4
    // forwards or to 2 backwards.
    if (m_EventCursor == kEventCursorPaused)
    {
        if (speed != 0.0f)
        {
            m_EventCursor = kEventCursorValid;
            int32_t step = speed > 0.0f ? 1 : -1;
            // In an odd half period the clip time runs against the speed, so the next event lies
            // on the other side.
            if (m_WrapMode == kWrapPingPong && (HalfPeriod(m_Time) & 1) != 0)
                step = -step;
            m_EventIndex += step;
        }
    }
    else if (Sign(speed) != Sign(m_Speed))
    {
        // The index names the next event in the old direction, which is the wrong one after a
        // reversal.
        m_EventCursor = kEventCursorResync;
    }
    m_Speed = speed;
    RecomputeStopTime();
}

// Returns true only when a fade stopped the state in this call. With a zero speed the time and
// events stand still, but fading goes on, as it runs on the global step and not on the scaled one.
bool AnimationState::UpdateTime(Component& owner, double globalTime)
{
    const float step = static_cast<float>(globalTime - m_LastGlobalTime);
    m_LastGlobalTime = globalTime;
    const float delta = m_Speed * step;
    if (delta != 0.0f)
    {
        const double previousTime = m_Time;
        m_Time += delta;
        const float w0 = m_WrappedTime;
        const float candidate = w0 + delta;
        const float s = m_ClipStart;
        const float e = m_ClipStop;
        const double t = m_Time;
        float wrapped = candidate;
        bool known = true;
        switch (m_WrapMode)
        {
        case kWrapDefault: break;
        case kWrapOnce:
        case kWrapClampForever: wrapped = std::min(std::max(static_cast<float>(t), s), e); break;
        case kWrapLoop:
            // Inside the range the wrapped time is simply carried forward; on leaving it, it is
            // computed afresh from m_Time in double.
            if (candidate >= e || candidate < s)
                wrapped = static_cast<float>(LoopTime(s, static_cast<double>(e) - s, t));
            break;
        case kWrapPingPong: wrapped = PingPongTime(s, e - s, static_cast<float>(t)); break;
        default:
            LogMessage("Unknown wrapMode", 0, "", 0, kLogModeError, 0, 0, 0);
            known = false;
            break;
        }
        // Runs before m_WrappedTime is updated, because FireEvents takes the old value as the
        // start of the stretch to search.
        if (m_HasEvents && known)
            FireEventsOfAdvance(owner, previousTime, t, w0, wrapped);
        // A handler that moved the time keeps its wrapped time.
        if (m_WrappedTime == w0)
            m_WrappedTime = wrapped;
    }
    return UpdateFading(step);
}

// Splits one advance into stretches that run one way through the clip and hands each to
// FireEvents. The base time passed along is the unwrapped time that belongs to the reference clip
// time, so that a handler halting on an event can have m_Time set to that event.
void AnimationState::FireEventsOfAdvance(Component& owner, double t0, double t, float w0, float w)
{
    const float s = m_ClipStart;
    const float e = m_ClipStop;
    const float length = e - s;
    const bool forward = m_Speed >= 0.0f;
    switch (m_WrapMode)
    {
    case kWrapDefault: FireEvents(owner, forward, w0 + static_cast<float>(t - t0), false, s, s); return;
    case kWrapOnce:
    case kWrapClampForever: FireEvents(owner, forward, static_cast<float>(t), false, s, s); return;
    case kWrapLoop:
    {
        const float candidate = w0 + static_cast<float>(t - t0);
        if (candidate >= s && candidate < e)
        {
            // The base is the start of the current cycle: with a range of 0 to 2, t = 5 and w = 1
            // it is 4, so an event at 0.5 lies at 4.5.
            FireEvents(owner, forward, w, false, s, t - (w - s));
        }
        else if (candidate >= e)
        {
            // Start of the cycle just left. The first call finishes that cycle up to the stop;
            // only if no handler interfered does the second go on from the first event, one length
            // later.
            const double base = t - (w - s) - length;
            if (FireEvents(owner, forward, e, false, s, base))
            {
                m_EventIndex = 0;
                m_EventCursor = kEventCursorValid;
                FireEvents(owner, forward, w, false, s, base + length);
            }
        }
        else
        {
            // Mirror case for running backwards over the start: with a range of 0 to 2, t = -0.5
            // and w = 1.5 the cycle just left began at 0, and the one entered begins at -2.
            const double base = t + (e - w);
            if (FireEvents(owner, forward, s, false, s, base))
            {
                m_EventIndex = m_Clip != nullptr ? static_cast<int32_t>(m_Clip->GetEvents().size()) - 1 : -1;
                m_EventCursor = kEventCursorValid;
                FireEvents(owner, forward, w, false, s, base - length);
            }
        }
        return;
    }
    case kWrapPingPong:
    {
        const int32_t half = HalfPeriod(t);
        const bool odd = (half & 1) != 0;
        // Direction within the clip, which is the direction of the speed flipped in odd half
        // periods.
        const bool inClipForward = forward != odd;
        if (HalfPeriod(t0) == half)
        {
            FireEvents(owner, inClipForward, w, false, s, t - (w - s));
        }
        else if (!inClipForward)
        {
            // Turned at the stop.
            const double base = m_Speed < 0.0f ? t + (e - w) : t - (e - w);
            if (FireEvents(owner, true, e, m_Speed < 0.0f, e, base) && m_Clip != nullptr)
            {
                const AnimationClip::Events& events = m_Clip->GetEvents();
                const int32_t last = static_cast<int32_t>(events.size()) - 1;
                // An event exactly at the stop has just fired on the way out, so the way back
                // begins one before it.
                m_EventIndex = last >= 0 && events[last].time == e ? last - 1 : last;
                m_EventCursor = kEventCursorValid;
                FireEvents(owner, false, w, m_Speed >= 0.0f, s, base);
            }
        }
        else
        {
            // Turned at the start.
            const double base = m_Speed < 0.0f ? t + (w - s) : t - (w - s);
            if (FireEvents(owner, false, s, m_Speed >= 0.0f, s, base) && m_Clip != nullptr)
            {
                const AnimationClip::Events& events = m_Clip->GetEvents();
                // Likewise, an event exactly at the start was fired by the first call and is
                // passed over.
                m_EventIndex = !events.empty() && events[0].time == s ? 1 : 0;
                m_EventCursor = kEventCursorValid;
                FireEvents(owner, true, w, m_Speed < 0.0f, e, base);
            }
        }
        return;
    }
    default: return;
    }
}

// Fires the events from the cursor up to and including end. False means a handler changed the
// events, the time or the direction, and the caller must drop the rest of the advance; true means
// it may carry on past a wrap or turn. The events must be in ascending time order, since both the
// search and the loop stop at the first one that settles the matter.
bool AnimationState::FireEvents(Component& owner, bool forward, float end, bool mirrored, float referenceTime,
                                double baseTime)
{
    if (m_Clip == nullptr)
        return true;
    const float w0 = m_WrappedTime;
    const float speedAtEntry = m_Speed;
    // The search includes an event exactly at the current time. With events at 0.2, 0.5 and 0.9
    // and a time of 0.6, forward finds index 2 and backward index 1; from 1.0 forward there is
    // none.
    if (m_EventCursor == kEventCursorResync)
    {
        const AnimationClip::Events& events = m_Clip->GetEvents();
        const int32_t count = static_cast<int32_t>(events.size());
        int32_t found = -1;
        if (forward)
        {
            for (int32_t i = 0; i < count && found < 0; ++i)
                found = events[i].time >= w0 ? i : -1;
        }
        else
        {
            for (int32_t i = count - 1; i >= 0 && found < 0; --i)
                found = events[i].time <= w0 ? i : -1;
        }
        if (found >= 0)
        {
            m_EventIndex = found;
            m_EventCursor = kEventCursorValid;
        }
        else
        {
            m_EventCursor = kEventCursorNoneAhead;
        }
    }
    // Nothing lies ahead until a wrap or a resync finds something: the
    // index kept from before may point behind the time.
    if (m_EventCursor == kEventCursorNoneAhead || m_EventIndex < 0)
        return true;

    // Clip and count are read again on each pass, as the handler may have changed either.
    while (m_Clip != nullptr && m_EventIndex < static_cast<int32_t>(m_Clip->GetEvents().size()))
    {
        // The handler may change the clip's events: it gets a copy, so the
        // vector can move under it.
        AnimationEvent event = m_Clip->GetEvents()[m_EventIndex];
        const float eventTime = event.time;
        if ((forward && eventTime > end) || (!forward && eventTime < end))
            return true;
        AnimationClip* clip = m_Clip;
        const AnimationEvent* eventsBefore = clip->GetEvents().data();
        const size_t countBefore = clip->GetEvents().size();
        // An inactive sender calls nothing and keeps its cursor on this event.
        if (!FireAnimationEvent(event, owner, this, nullptr, nullptr))
            return true;
        // The clip pointer is compared first, so a clip that the handler removed is not
        // dereferenced.
        if (m_Clip != clip || m_Clip->GetEvents().data() != eventsBefore || m_Clip->GetEvents().size() != countBefore)
        {
            // The index no longer says where the time is.
            m_EventCursor = kEventCursorResync;
            return false;
        }

        // The cursor was valid before the call, so the handler itself asked for the search,
        // through SetTime, Stop or a change of the speed's sign. If the direction is the same or
        // the wrapped time moved, the handler's time stands.
        if (m_EventCursor == kEventCursorResync)
        {
            if (Sign(m_Speed) == Sign(speedAtEntry) || m_WrappedTime != w0)
                return false;
            // Reversed or halted on this event without moving the time:
            // the time becomes the event's.
            const double offset = static_cast<double>(eventTime) - referenceTime;
            // Mirrored stretches are those where unwrapped time falls as clip time rises: with
            // base 4 and reference 0, an event at 0.25 lies at 3.75, otherwise at 4.25.
            m_Time = mirrored ? baseTime - offset : baseTime + offset;
            m_WrappedTime = eventTime;
            if (m_Speed == 0.0f)
            {
                // The next direction is not known yet; SetSpeed moves the index once it is.
                m_EventCursor = kEventCursorPaused;
            }
            else
            {
                // This event has fired, so the reversed run starts with the one behind it.
                m_EventIndex += forward ? -1 : 1;
                m_EventCursor = kEventCursorValid;
            }
            return false;
        }
        m_EventIndex += forward ? 1 : -1;
        if (m_EventIndex < 0)
            return true;
    }
    return true;
}

bool AnimationState::UpdateFading(float globalStep)
{
    bool stopped = false;
    if (!m_FadeOutStarted && (m_WrapMode == kWrapDefault || m_WrapMode == kWrapOnce))
    {
        // How far the time has gone into the closing fade, which is placed to end at the stop
        // time: with a stop at 2 and a fade of 0.5, a time of 1.6 gives 0.1. Negative values mean
        // the fade is not due yet.
        const double overshoot = m_Speed >= 0.0f ? m_Time - (static_cast<double>(m_StopTime) - m_FadeOutLength)
                                                 : (static_cast<double>(m_StopTime) + m_FadeOutLength) - m_Time;
        if (overshoot > 0.0)
        {
            FadeTo(0.0f, m_FadeOutLength, true);
            // Has to follow FadeTo, which clears this flag. Without it the fade would be started
            // anew on every update.
            m_FadeOutStarted = true;
            stopped = FadeStep(m_FadeOutLength == 0.0f, static_cast<float>(overshoot));
        }
    }
    if (m_Fading)
        return FadeStep(false, globalStep);
    return stopped;
}

// Moves the weight and, once it passes the target, pins it there and ends the fade. True is
// returned only if that also stopped the state.
bool AnimationState::FadeStep(bool jumpToTarget, float step)
{
    m_Weight += m_FadeSpeed * step;
    const bool ended = jumpToTarget || (m_FadeSpeed > 0.0f && m_Weight > m_TargetWeight) ||
                       (m_FadeSpeed <= 0.0f && m_Weight < m_TargetWeight);
    if (!ended)
        return false;
    m_Weight = m_TargetWeight;
    m_Fading = false;
    m_FadeOutStarted = false;
    if (!m_StopWhenFadedOut)
        return false;
    // Must come before Stop, which rewinds the wrapped time; PrepareFinalSample needs the time at
    // which the fade ended.
    m_StoppedWrappedTime = m_WrappedTime;
    Stop();
    return true;
}

void AnimationState::FadeTo(float target, float length, bool stopWhenFadedOut)
{
    const float speed =
        length > kMinFadeLength ? (target - m_Weight) / length : (target - m_Weight) * kJumpFadeSpeedFactor;
    // Repeating the same request must not drag the fade out. Fading from 0 to 1 over one second
    // has speed 1; asked again at 0.5 the new speed would be 0.5, so the running one is kept.
    const bool keepFaster = m_Fading && std::fabs(m_TargetWeight - target) <= kSameTargetTolerance &&
                            std::fabs(m_FadeSpeed) > std::fabs(speed);
    if (!keepFaster)
        m_FadeSpeed = speed;
    // With a speed of zero the weight would never pass its target and the fade would never end.
    // The large positive speed overshoots on the next positive step, and FadeStep then sets the
    // exact target.
    if (std::fabs(m_FadeSpeed) <= kMinFadeSpeed)
        m_FadeSpeed = kJumpFadeSpeedFactor;
    m_TargetWeight = target;
    m_Fading = true;
    m_FadeOutStarted = false;
    m_StopWhenFadedOut = stopWhenFadedOut;
}

void AnimationState::SetWeightImmediate(float weight, bool stopWhenFadedOut)
{
    m_Weight = weight;
    m_Fading = false;
    m_FadeOutStarted = false;
    m_StopWhenFadedOut = stopWhenFadedOut;
}

void AnimationState::Stop()
{
    // Tested before m_Enabled is cleared, so that stopping a state that is already off does not
    // request its destruction.
    if (m_Enabled && m_AutoCleanup)
        m_PendingDestroy = true;
    m_Enabled = false;
    m_Fading = false;
    m_StopWhenFadedOut = false;
    m_Time = 0.0;
    m_WrappedTime = WrapTime(m_ClipStart, m_ClipStop, m_WrapMode, 0.0f);
    m_EventCursor = kEventCursorResync;
}

// Brings back the pose time saved by FadeStep and parks the rewound one in its place. The weight
// is replaced because a state that faded out to 0 would add nothing. Each call needs one
// RestoreAfterFinalSample, as the swap undoes itself when repeated.
void AnimationState::PrepareFinalSample()
{
    std::swap(m_WrappedTime, m_StoppedWrappedTime);
    m_SavedWeight = m_Weight;
    m_Weight = kFinalSampleWeight;
    // Set directly and not through SetEnabled, which would also restart the time count.
    m_Enabled = true;
}

void AnimationState::RestoreAfterFinalSample()
{
    std::swap(m_WrappedTime, m_StoppedWrappedTime);
    m_Weight = m_SavedWeight;
    m_Enabled = false;
}

void AnimationState::SetOwnedCurveTable(void** table)
{
    // Frees a table owned so far, so the one passed in must not be that same table.
    ClearCurveTable();
    m_CurveTable = table;
    m_OwnsCurveTable = true;
}

void AnimationState::BorrowCurveTable(void** table)
{
    ClearCurveTable();
    m_CurveTable = table;
    m_OwnsCurveTable = false;
}

void AnimationState::ClearCurveTable()
{
    if (m_OwnsCurveTable)
        NUVRA_FREE(kMemAnimation, m_CurveTable);
    m_CurveTable = nullptr;
    m_OwnsCurveTable = false;
}

// Cuts the links by which others reach this state: the clip's list no longer holds its node, and a
// wrapper still alive in script loses its pointer.
void AnimationState::Cleanup()
{
    m_Clip = nullptr;
    m_Name.clear();
    ClearCurveTable();
    m_ClipNode.Unlink();
    m_Name.shrink_to_fit();
    m_ParentName.clear();
    m_ParentName.shrink_to_fit();
    ReleaseManagedWrapper();
}

// A null clip means that the states in the list lose their clip; otherwise they read its range and
// events again.
void AnimationState::OnLegacyClipChanged(AnimationClip* clip, IntrusiveList<AnimationState>& states)
{
    for (IntrusiveListNode<AnimationState>* node = states.First(); node != states.End(); node = node->m_Next)
    {
        AnimationState& state = *node->m_Owner;
        if (clip != nullptr)
        {
            state.ReadClipRange();
            state.m_HasEvents = !clip->GetEvents().empty();
        }
        else
        {
            state.m_Clip = nullptr;
            state.m_HasEvents = false;
        }
        state.m_DirtyMask |= kDirtyBindings;
    }
    // Done after the loop, which still follows the nodes' links.
    if (clip == nullptr)
        states.Clear();
}

ScriptingObjectPtr AnimationState::GetOrCreateManagedWrapper()
{
    if (m_ManagedWrapper != 0)
    {
        if (ScriptingObjectPtr live = ScriptingGCHandleTarget(m_ManagedWrapper))
            return live;
        // Collected: drop the stale handle before making a new object.
        ScriptingGCHandleFree(m_ManagedWrapper);
        m_ManagedWrapper = 0;
    }
    ScriptingClassPtr klass = GetAnimationScriptingClasses().m_AnimationState;
    if (klass == nullptr)
        return nullptr;
    // Made without its constructor: the record address is all it holds.
    auto* wrapper = static_cast<NuvraEngine::AnimationState*>(Vorpex::AllocateObject(klass));
    if (wrapper == nullptr)
        return nullptr;
    wrapper->m_NativeHandle = this;
    // A weak handle lets the wrapper be collected while the state lives on; until then repeated
    // calls return the same object.
    m_ManagedWrapper = ScriptingGCHandleNewWeak(wrapper);
    return wrapper;
}

void AnimationState::ReleaseManagedWrapper()
{
    if (m_ManagedWrapper == 0)
        return;
    // Script code may hold the wrapper longer than the state exists, so its pointer is nulled
    // before the handle is given up.
    if (auto* live = static_cast<NuvraEngine::AnimationState*>(ScriptingGCHandleTarget(m_ManagedWrapper)))
        live->m_NativeHandle = nullptr;
    ScriptingGCHandleFree(m_ManagedWrapper);
    m_ManagedWrapper = 0;
}
} // namespace Nuvra
