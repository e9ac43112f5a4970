#pragma once
// The client's coroutines and the host that runs them once per frame. A
// routine runs from its start to its first wait, then again on the first
// frame on which the wait is over: a number of seconds of game time, a web
// request being done, or (neither) simply the next frame.
//
//   host.Start(std::make_unique<MyRoutine>());     // runs to its first wait now
//   host.Step(platform.GetTime());                  // once per frame

#include "Game/Analytics/Client/AnalyticsPlatform.h"

#include <memory>
#include <vector>

namespace Game
{
struct AnalyticsWait
{
    float seconds = 0.0f;
    AnalyticsRequestPtr request;
};

class AnalyticsRoutine
{
public:
    virtual ~AnalyticsRoutine() = default;
    // Runs to the next wait (filled in); false when the routine has ended.
    virtual bool MoveNext(AnalyticsWait& wait) = 0;
};

class AnalyticsRoutineHost
{
public:
    void Start(std::unique_ptr<AnalyticsRoutine> routine, float now);
    // Resumes every routine whose wait is over; routines started meanwhile
    // wait for the next step.
    void Step(float now);
    size_t Count() const { return m_Routines.size(); }
    void Clear() { m_Routines.clear(); }

private:
    struct Running
    {
        std::unique_ptr<AnalyticsRoutine> routine;
        AnalyticsWait wait;
        float resumeAt = 0.0f;
    };
    bool Advance(Running& running, float now);

    std::vector<std::unique_ptr<Running>> m_Routines;
};
} // namespace Game
