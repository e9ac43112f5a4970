#include "Game/Analytics/Client/AnalyticsRoutines.h"

namespace Game
{
namespace
{
class NeutralPlatform final : public AnalyticsPlatform
{
};
NeutralPlatform s_NeutralPlatform;
AnalyticsPlatform* s_Platform = &s_NeutralPlatform;
} // namespace

AnalyticsPlatform& GetAnalyticsPlatform()
{
    return *s_Platform;
}

AnalyticsPlatform* SetAnalyticsPlatform(AnalyticsPlatform* platform)
{
    AnalyticsPlatform* previous = s_Platform;
    s_Platform = platform != nullptr ? platform : &s_NeutralPlatform;
    return previous == &s_NeutralPlatform ? nullptr : previous;
}

bool AnalyticsRoutineHost::Advance(Running& running, float now)
{
    running.wait = AnalyticsWait();
    if (!running.routine->MoveNext(running.wait))
        return false;
    running.resumeAt = now + running.wait.seconds;
    return true;
}

void AnalyticsRoutineHost::Start(std::unique_ptr<AnalyticsRoutine> routine, float now)
{
    auto running = std::make_unique<Running>();
    running->routine = std::move(routine);
    if (Advance(*running, now))
        m_Routines.push_back(std::move(running));
}

void AnalyticsRoutineHost::Step(float now)
{
    // Routines started while stepping land at the end of the list; only
    // those present at the start of this step run in it.
    const size_t count = m_Routines.size();
    std::vector<size_t> finished;
    for (size_t i = 0; i < count; ++i)
    {
        Running& running = *m_Routines[i];
        if (running.wait.request && !running.wait.request->IsDone())
            continue;
        if (!running.wait.request && now < running.resumeAt)
            continue;
        if (!Advance(running, now))
            finished.push_back(i);
    }
    for (auto it = finished.rbegin(); it != finished.rend(); ++it)
        m_Routines.erase(m_Routines.begin() + static_cast<std::ptrdiff_t>(*it));
}
} // namespace Game
