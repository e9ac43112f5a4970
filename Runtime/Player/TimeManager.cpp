#include "Runtime/Player/TimeManager.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <cassert>
#include <cmath>

namespace Nuvra
{
namespace
{
// One nominal frame: the first advance after a reset, a scene load or a pause.
constexpr float kNominalFrameSeconds = 0.02f;
constexpr float kNominalFrameRate = 50.0f;
// The shortest frame the time advances by; shorter measured frames count as this.
constexpr double kMinimumFrameSeconds = 0.00001;
constexpr float kMinimumInvertibleDelta = 0.00001f;
// Within this of 1 the frame time follows the clock exactly.
constexpr float kUnitTimeScaleTolerance = 0.000001f;
constexpr float kSmoothingFactor = 0.2f;
constexpr float kSmoothingDecay = 0.8f;
constexpr float kMaximumTimeScale = 100.0f;
} // namespace

TimeManager::TimeManager(MemLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    m_FixedTime.m_DeltaTime = kDefaultFixedDeltaTime;
    ResetTime(IsPlayModeActive());
}

TimeManager::~TimeManager()
{
    // Back to the null clock, unless another clock replaced this one meanwhile.
    if (&GetTimeManagerInterface() == &m_Clock)
        SetTimeManagerInterface(nullptr);
}

void TimeManager::ResetTime(bool play)
{
    m_FixedTime.m_CurrentTime = 0.0;
    m_FixedTime.m_PreviousTime = 0.0;
    m_DynamicTime = TimeRecord{};
    m_DynamicTime.m_DeltaTime = play ? kNominalFrameSeconds : 0.0f;
    m_DynamicTime.m_InverseDeltaTime = play ? kNominalFrameRate : 0.0f;
    m_ActiveTime = m_DynamicTime;
    m_FixedTime.m_InverseDeltaTime = 1.0f / m_FixedTime.m_DeltaTime;

    m_FirstFrame = true;
    m_AfterPauseStep = true;
    m_FirstFixedStep = true;
    m_FrameCount = 0;
    m_RenderedFrameCount = 0;

    m_ZeroTime = GetTimeSinceStartup();
    m_StartupTime = m_ZeroTime;
    m_UnscaledTime = 0.0;
    m_UnscaledDeltaTime = 0.0;
}

void TimeManager::Update()
{
    ++m_FrameCount;
    ++m_RenderedFrameCount;

    const double now = GetTimeSinceStartup();
    const double real = now - m_StartupTime;
    m_UnscaledDeltaTime = real - m_UnscaledTime;
    m_UnscaledTime = real;

    // No time advance on the first frame after a reset or a scene load.
    if (m_FirstFrame)
    {
        m_FirstFrame = false;
        return;
    }

    const double old = m_DynamicTime.m_CurrentTime;
    double next;
    if (m_AfterPauseStep)
    {
        next = old + static_cast<double>(m_TimeScale) * kNominalFrameSeconds;
    }
    else
    {
        const double measured = (now - m_ZeroTime) - old;
        if (measured > m_MaximumDeltaTime)
            next = old + static_cast<double>(m_MaximumDeltaTime) * m_TimeScale;
        else if (measured < kMinimumFrameSeconds)
            next = old + static_cast<double>(m_TimeScale) * kMinimumFrameSeconds;
        else if (std::fabs(m_TimeScale - 1.0f) <= kUnitTimeScaleTolerance)
            next = now - m_ZeroTime; // exactly the clock: no drift from summed deltas
        else
            next = old + m_TimeScale * static_cast<float>(measured);
    }

    m_DynamicTime.m_PreviousTime = old;
    m_DynamicTime.m_CurrentTime = next;
    const float delta = static_cast<float>(next - old);
    m_DynamicTime.m_DeltaTime = delta;
    m_DynamicTime.m_InverseDeltaTime = delta > kMinimumInvertibleDelta ? 1.0f / delta : 1.0f;

    TimeRecord& dynamic = m_DynamicTime;
    dynamic.m_SmoothingWeight = dynamic.m_SmoothingWeight * kSmoothingDecay + kSmoothingFactor;
    const float share = kSmoothingFactor / dynamic.m_SmoothingWeight;
    dynamic.m_SmoothDeltaTime = (1.0f - share) * dynamic.m_SmoothDeltaTime + share * delta;

    m_ActiveTime = m_DynamicTime;
    m_ZeroTime = now - next;

    if (m_AfterPauseStep)
    {
        m_AfterPauseStep = false;
        m_DynamicTime.m_SmoothingWeight = 0.0f;
    }
}

bool TimeManager::StepFixed()
{
    const double next = m_FixedTime.m_CurrentTime + m_FixedTime.m_DeltaTime;
    if (next > m_DynamicTime.m_CurrentTime)
    {
        if (!m_FirstFixedStep)
        {
            m_ActiveTime = m_DynamicTime;
            m_InFixedStep = false;
            return false;
        }
        // The first step after a reset runs without advancing fixed time.
        m_FixedTime.m_PreviousTime = m_FixedTime.m_CurrentTime;
    }
    else
    {
        m_FixedTime.m_PreviousTime = m_FixedTime.m_CurrentTime;
        if (!m_FirstFixedStep)
            m_FixedTime.m_CurrentTime = next;
    }
    m_ActiveTime = m_FixedTime;
    m_InFixedStep = true;
    m_FirstFixedStep = false;
    return true;
}

void TimeManager::SceneLoaded()
{
    m_FirstFrame = true;
    m_AfterPauseStep = true;
}

void TimeManager::ApplyFixedDeltaTime(float value)
{
    // A non-finite step would pass every comparison of the clamp and the
    // fixed-step loop would then never end: it keeps the default instead.
    if (!std::isfinite(value))
        value = kDefaultFixedDeltaTime;
    if (value < kMinimumFixedDeltaTime)
        value = kMinimumFixedDeltaTime;
    else if (value > kMaximumFixedDeltaTime)
        value = kMaximumFixedDeltaTime;
    m_FixedTime.m_DeltaTime = value;
    m_FixedTime.m_InverseDeltaTime = 1.0f / value;
    m_FixedTime.m_SmoothDeltaTime = value;
}

void TimeManager::SetFixedDeltaTime(float value)
{
    ApplyFixedDeltaTime(value);
    if (m_FixedTime.m_DeltaTime > m_MaximumDeltaTime)
        m_MaximumDeltaTime = m_FixedTime.m_DeltaTime;
}

void TimeManager::SetMaximumDeltaTime(float value)
{
    if (!std::isfinite(value))
        value = kDefaultMaximumDeltaTime;
    m_MaximumDeltaTime = value > m_FixedTime.m_DeltaTime ? value : m_FixedTime.m_DeltaTime;
}

void TimeManager::SetTimeScale(float value)
{
    if (value >= 0.0f && value <= kMaximumTimeScale)
        m_TimeScale = value;
    else
        ErrorString("Time.timeScale is out of range. Needs to be between 0 and 100.");
}

double TimeManager::GetRealtimeSinceStartup() const
{
    return GetTimeSinceStartup() - m_StartupTime;
}

void TimeManager::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    m_FixedTime.m_InverseDeltaTime = 1.0f / m_FixedTime.m_DeltaTime;
    m_FixedTime.m_SmoothDeltaTime = m_FixedTime.m_DeltaTime;
    SetTimeManagerInterface(&m_Clock);
}

void TimeManager::CheckConsistency()
{
    ApplyFixedDeltaTime(m_FixedTime.m_DeltaTime);
    if (!std::isfinite(m_MaximumDeltaTime))
        m_MaximumDeltaTime = kDefaultMaximumDeltaTime;
    if (m_MaximumDeltaTime < m_FixedTime.m_DeltaTime)
        m_MaximumDeltaTime = m_FixedTime.m_DeltaTime;
    // A stored scale the setter would refuse (a NaN above all, which makes
    // every frame time NaN and the fixed-step loop endless) keeps the default.
    if (!(m_TimeScale >= 0.0f && m_TimeScale <= kMaximumTimeScale))
        m_TimeScale = kDefaultTimeScale;
}

void TimeManager::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_FixedTime.m_DeltaTime = kDefaultFixedDeltaTime;
    m_TimeScale = kDefaultTimeScale;
    m_MaximumDeltaTime = kDefaultMaximumDeltaTime;
}

template <class TransferFunction>
void TimeManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_FixedTime.m_DeltaTime, "Fixed Timestep");
    transfer.Transfer(m_MaximumDeltaTime, "Maximum Allowed Timestep");
    transfer.Transfer(m_TimeScale, "m_TimeScale");
    // The loader does not run the consistency step: every read ends with it.
    if constexpr (TransferFunction::kIsReading)
        CheckConsistency();
}

TimeManager* GetTimeManagerPtr()
{
    return static_cast<TimeManager*>(GetManagerFromTable(kTimeManagerIndex));
}

TimeManager& GetTimeManager()
{
    TimeManager* manager = GetTimeManagerPtr();
    assert(manager != nullptr);
    return *manager;
}

NUVRA_IMPLEMENT_OBJECT_CLASS(TimeManager)
} // namespace Nuvra
