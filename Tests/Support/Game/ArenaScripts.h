#pragma once
// Script components only the game tests register (in the content image,
// after the game's classes): they write what they see into the arena's
// trace.
//
//   GameArena::Run(bundle, &Scenario, &RegisterArenaScripts);

#include "Game/Combat/HitData.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class ProgressGoal;
}

namespace Game::Testing
{
// A goal's three events into the trace: "goal <id> completed", "goal <id>
// progress <progress>", "goal <id> failed". Watch hooks a goal up.
class GoalEventRecorder : public System::Object
{
    VORPEX_CLASS(GoalEventRecorder, System::Object)
public:
    static void Watch(ProgressGoal* goal);
    static void RecordCompleted(ProgressGoal* goal);
    static void RecordProgress(ProgressGoal* goal);
    static void RecordFailed(ProgressGoal* goal);
};

// Each frame: "update dt=<Time.deltaTime> time=<Time.time>" with every
// digit, "dt exact" when the frame lasted exactly 1/60 s and "space down"
// in the frame the space key went down; each fixed step "fixed";
// `watched`'s height every `watchEvery` frames.
class TraceRecorder : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TraceRecorder, NuvraEngine::ScriptBehaviour)
public:
    void Update();
    void FixedUpdate();

    NuvraEngine::GameObject* watched;
    int32_t watchEvery;
};

// Game code at fault: each frame it records "reader update", then reaches
// through `victim` (mode 0) or reads `items` one past its end (mode 1), and
// would record "reader survived" if that returned.
class FaultingReader : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(FaultingReader, NuvraEngine::ScriptBehaviour)
public:
    void Update();

    int32_t mode;
    NuvraEngine::GameObject* victim;
    System::Collections::Generic::List<int32_t>* items;
};

// Each hit received by message into the trace: "hit <damage> flags
// <bigShake><knockback><heavy><guardBreak><areaHit> from (<x>, <y>, <z>)".
class MessageHitRecorder : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(MessageHitRecorder, NuvraEngine::ScriptBehaviour)
public:
    void TakeHit(HitData hit);
};

void RegisterArenaScripts();
} // namespace Game::Testing
