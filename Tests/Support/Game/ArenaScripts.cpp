/*
 * Turns what the test scripts observe into lines of the arena's shared trace, in the order things
 * happen, so a case can compare text. The components write from the methods that the class blocks
 * at the end expose by name, while goal events arrive through static methods wrapped in delegates.
 * Those delegates are looked up by method name, so the strings in the lookup and in the class
 * block have to agree.
 */
#include "Tests/Support/Game/ArenaScripts.h"
#include "Tests/Support/Game/RecordedAnimator.h"

#include "Game/Progression/Stats/ProgressGoal.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Tests/Support/Game/GameTrace.h"

#include <cstdio>
#include <string>

namespace Game::Testing
{
using NuvraEngine::Time;

void TraceRecorder::Update()
{
    char line[96];
    const float deltaTime = Time::get_deltaTime();
    // Nine significant digits are enough to tell any two floats apart, so clocks that differ in
    // the last bit give different lines. A 1/60 s frame prints dt=0.0166666675.
    std::snprintf(line, sizeof(line), "update dt=%.9g time=%.9g", static_cast<double>(deltaTime),
                  static_cast<double>(Time::get_time()));
    GetGameTrace().Record(line);
    // The equality is bitwise on purpose: a step one rounding error away from 1/60 s leaves this
    // line out.
    if (deltaTime == 1.0f / 60.0f)
        GetGameTrace().Record("dt exact");
    if (NuvraEngine::Input::GetKeyDown(NuvraEngine::KeyCode::Space))
        GetGameTrace().Record("space down");
    NuvraEngine::Obj<NuvraEngine::GameObject> body(watched);
    // The interval is tested before the modulo, so zero or a negative value turns the height lines
    // off instead of dividing by zero. With 30, frames 0, 30 and 60 match.
    if (body && watchEvery > 0 && GetGameTrace().GetFrame() % watchEvery == 0)
    {
        std::snprintf(line, sizeof(line), "height %.9g",
                      static_cast<double>(body->get_transform()->get_position().y));
        GetGameTrace().Record(line);
    }
}

void TraceRecorder::FixedUpdate()
{
    GetGameTrace().Record("fixed");
}

void FaultingReader::Update()
{
    GetGameTrace().Record("reader update");
    // Every mode other than 0 takes the list read. With three items the index asked for is 3.
    if (mode == 0)
        NuvraEngine::Obj<NuvraEngine::GameObject>(victim)->get_transform();
    else
        static_cast<void>((*items)[items->GetCount()]);
    GetGameTrace().Record("reader survived");
}

void MessageHitRecorder::TakeHit(HitData hit)
{
    char line[160];
    // Each flag prints as one digit in a fixed order, so a hit with only bigShake and heavy set
    // reads "flags 10100".
    std::snprintf(line, sizeof line, "hit %g flags %d%d%d%d%d from (%g, %g, %g)", static_cast<double>(hit.damage),
                  hit.bigShake, hit.knockback, hit.heavy, hit.guardBreak, hit.areaHit, static_cast<double>(hit.origin.x),
                  static_cast<double>(hit.origin.y), static_cast<double>(hit.origin.z));
    GetGameTrace().Record(line);
}

void RegisterArenaScripts()
{
    // A recorder script left out of this list isn't registered with the others when a test hands
    // this function to the arena.
    MessageHitRecorder::VorpexClass();
    TraceRecorder::VorpexClass();
    FaultingReader::VorpexClass();
    GoalEventRecorder::VorpexClass();
    AnimationEventTimeline::VorpexClass();
}

namespace
{
GoalEvent* Recorder(const char* method)
{
    // The target is null because the recorders are static. The lookup wants a static method of
    // that name with exactly one argument, the goal.
    return static_cast<GoalEvent*>(Nuvra::Vorpex::NewDelegate(
        GoalEvent::VorpexClass(), nullptr,
        GoalEventRecorder::VorpexClass()->FindMethod(method, 1, Nuvra::Vorpex::kFindMethodStaticOnly)));
}
} // namespace

void GoalEventRecorder::Watch(ProgressGoal* goal)
{
    // Assigned rather than combined, so handlers already on the goal are replaced.
    goal->OnCompleted = Recorder("RecordCompleted");
    goal->OnProgress = Recorder("RecordProgress");
    goal->OnFailed = Recorder("RecordFailed");
}

void GoalEventRecorder::RecordCompleted(ProgressGoal* goal)
{
    GetGameTrace().Record("goal " + std::to_string(goal->Id) + " completed");
}

void GoalEventRecorder::RecordProgress(ProgressGoal* goal)
{
    char progress[32];
    // %g drops trailing zeros, so a progress of 3 reads "3" where std::to_string would give
    // "3.000000".
    std::snprintf(progress, sizeof(progress), "%g", goal->Progress);
    GetGameTrace().Record("goal " + std::to_string(goal->Id) + " progress " + progress);
}

void GoalEventRecorder::RecordFailed(ProgressGoal* goal)
{
    GetGameTrace().Record("goal " + std::to_string(goal->Id) + " failed");
}
} // namespace Game::Testing

VORPEX_BEGIN_CLASS(Game::Testing::GoalEventRecorder, "Game", "ArenaGoalEventRecorder", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD_EX("RecordCompleted", &Self::RecordCompleted, kMethodPublic)
    VORPEX_METHOD_EX("RecordProgress", &Self::RecordProgress, kMethodPublic)
    VORPEX_METHOD_EX("RecordFailed", &Self::RecordFailed, kMethodPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::Testing::TraceRecorder, "Game", "ArenaTraceRecorder", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(watched, kFieldPublic)
    VORPEX_FIELD(watchEvery, kFieldPublic)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(FixedUpdate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::Testing::FaultingReader, "Game", "ArenaFaultingReader", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(mode, kFieldPublic)
    VORPEX_FIELD(victim, kFieldPublic)
    VORPEX_FIELD(items, kFieldPublic)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::Testing::MessageHitRecorder, "Game", "ArenaMessageHitRecorder", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(TakeHit)
VORPEX_END_CLASS()
