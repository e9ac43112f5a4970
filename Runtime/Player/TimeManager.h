#pragma once
// TimeManager: game time. The frame time advances once per frame from the
// player clock, scaled by the time scale and limited by the maximum allowed
// timestep; the fixed time advances in fixed steps that the loop runs until
// they catch up with the frame time; the active time is the fixed record
// inside the fixed-step loop and the frame record otherwise.
//
//   TimeManager& time = GetTimeManager();
//   time.Update();                       // once per frame
//   while (time.StepFixed()) { ... }     // the fixed steps of this frame
//   float dt = time.GetDeltaTime();
//
// While it exists it is the object model's TimeManagerInterface, so delayed
// calls and the pause state read and mark it. Main thread only.

#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/TimeManagerInterface.h"

#include <cstdint>

namespace Nuvra
{
class TimeManager : public GlobalGameManager
{
    NUVRA_DECLARE_OBJECT_CLASS(TimeManager, GlobalGameManager)
public:
    static constexpr float kDefaultFixedDeltaTime = 0.02f;
    static constexpr float kDefaultMaximumDeltaTime = 0.33333334f;
    static constexpr float kDefaultTimeScale = 1.0f;
    static constexpr float kMinimumFixedDeltaTime = 0.0001f;
    static constexpr float kMaximumFixedDeltaTime = 10.0f;

    struct TimeRecord
    {
        double m_CurrentTime = 0.0;
        double m_PreviousTime = 0.0;
        float m_DeltaTime = 0.0f;
        float m_SmoothDeltaTime = 0.0f;
        float m_SmoothingWeight = 0.0f;
        float m_InverseDeltaTime = 0.0f;
    };

    TimeManager(MemLabel label, ObjectCreationMode mode);

    // Resets every record, flag and counter; play gives the dynamic record
    // a nominal first frame of 0.02 s.
    void ResetTime(bool play);
    // Advances the frame; once per frame.
    void Update();
    // Whether another fixed step runs; switches the active record.
    bool StepFixed();
    // A scene finished loading: the next Update only counts the frame and
    // the one after advances by one nominal frame.
    void SceneLoaded();
    // The next advance is one nominal frame (after a pause).
    void MarkAfterPause() { m_AfterPauseStep = true; }

    void SetFixedDeltaTime(float value);
    void SetMaximumDeltaTime(float value);
    void SetTimeScale(float value);

    double GetCurrentTime() const { return m_ActiveTime.m_CurrentTime; }
    float GetDeltaTime() const { return m_ActiveTime.m_DeltaTime; }
    float GetSmoothDeltaTime() const { return m_ActiveTime.m_SmoothDeltaTime; }
    double GetFixedTime() const { return m_FixedTime.m_CurrentTime; }
    double GetFrameTime() const { return m_DynamicTime.m_CurrentTime; }
    double GetUnscaledTime() const { return m_UnscaledTime; }
    double GetUnscaledDeltaTime() const { return m_UnscaledDeltaTime; }
    float GetFixedDeltaTime() const { return m_FixedTime.m_DeltaTime; }
    float GetInverseDeltaTime() const { return m_ActiveTime.m_InverseDeltaTime; }
    float GetMaximumDeltaTime() const { return m_MaximumDeltaTime; }
    float GetTimeScale() const { return m_TimeScale; }
    int32_t GetFrameCount() const { return m_FrameCount; }
    int32_t GetRenderedFrameCount() const { return m_RenderedFrameCount; }
    bool IsInFixedStep() const { return m_InFixedStep; }
    // Real time since the last reset.
    double GetRealtimeSinceStartup() const;
    // Real time minus dynamic time, kept after every advance.
    double GetZeroTime() const { return m_ZeroTime; }

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void ResetToDefaults() override;

protected:
    ~TimeManager() override;

private:
    // The object model's view of this manager.
    class Clock final : public TimeManagerInterface
    {
    public:
        explicit Clock(TimeManager& owner) : m_Owner(owner) {}
        double GetFixedTime() const override { return m_Owner.GetFixedTime(); }
        double GetFrameTime() const override { return m_Owner.GetFrameTime(); }
        double GetActiveTime() const override { return m_Owner.GetCurrentTime(); }
        int32_t GetFrameCount() const override { return m_Owner.GetFrameCount(); }
        float GetFixedDeltaTime() const override { return m_Owner.GetFixedDeltaTime(); }
        float GetDeltaTime() const override { return m_Owner.GetDeltaTime(); }
        float GetInverseDeltaTime() const override { return m_Owner.GetInverseDeltaTime(); }
        void MarkAfterPause() override { m_Owner.MarkAfterPause(); }

    private:
        TimeManager& m_Owner;
    };

    void ApplyFixedDeltaTime(float value);

    TimeRecord m_FixedTime;
    TimeRecord m_DynamicTime;
    TimeRecord m_ActiveTime;
    bool m_FirstFrame = true;
    bool m_AfterPauseStep = true;
    bool m_FirstFixedStep = true;
    int32_t m_FrameCount = 0;
    int32_t m_RenderedFrameCount = 0;
    double m_ZeroTime = 0.0;
    double m_StartupTime = 0.0;
    double m_UnscaledTime = 0.0;
    double m_UnscaledDeltaTime = 0.0;
    bool m_InFixedStep = false;
    float m_TimeScale = 0.0f;
    float m_MaximumDeltaTime = 0.0f;
    Clock m_Clock{*this};
};

// The time manager of the manager table (index 7); null before it loads.
TimeManager* GetTimeManagerPtr();
// The time manager; it must be loaded.
TimeManager& GetTimeManager();
} // namespace Nuvra
