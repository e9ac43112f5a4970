// The room's own traps and spawners: the timed hazard's cycle, warning and
// stops; the patrol round its loop and its hit effect on enemies; the
// respawner's replacements and the pooled emitter.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/World/Hazards/HazardZoneFixture.h"

#include "Game/Combat/Effects/TimedEffect.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/World/Hazards/PatrollingHazard.h"
#include "Game/World/Hazards/PeriodicRespawner.h"
#include "Game/World/Hazards/TimedHazard.h"
#include "Game/World/Pool/EffectSpawner.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

class RoomTrapTest : public CoreArenaTest
{
};

bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

SoundEvent* Sound(const char* path)
{
    auto* sound = Nuvra::Vorpex::New<SoundEvent>();
    sound->path = NewString(path);
    return sound;
}

TimedHazard* MakeTimedHazard(const char* name, float startDelay, float onDuration, float offDuration)
{
    GameObject* object = GameObject::New(NewString(name));
    TimedHazard* hazard = object->AddComponent<TimedHazard>();
    hazard->startDelayMin = hazard->startDelayMax = startDelay;
    hazard->onDuration = onDuration;
    hazard->offDuration = offDuration;
    hazard->activeObject = GameObject::New(NewString((std::string(name) + " Spikes").c_str()));
    hazard->activeSound = Sound((std::string(name) + " loop").c_str());
    return hazard;
}

// ---------------------------------------------------------------------------

FakePresentation* s_Sounds;
TimedHazard* s_Blink;
TimedHazard* s_Spikes;
GameObject* s_Warning;

// Sound calls and switches of the frame, then cleared.
void TraceFrame(int32_t frame, bool& spikesShown)
{
    std::string calls;
    for (const std::string& call : s_Sounds->m_Calls)
        if (call.rfind("event ", 0) == 0 || call.rfind("end ", 0) == 0)
            calls += (calls.empty() ? "" : ", ") + call;
    s_Sounds->m_Calls.clear();
    const bool shown = s_Spikes->activeObject->get_activeSelf();
    if (shown != spikesShown)
        calls += std::string(calls.empty() ? "" : ", ") + (shown ? "spikes shown" : "spikes hidden");
    spikesShown = shown;
    if (!calls.empty())
        Trace("frame %d: %s", frame, calls.c_str());
}

void Cycles(GameArena& arena)
{
    FakeServices fakes;
    s_Sounds = &fakes.m_Presentation;
    MakeCore({.m_FlowController = true});
    Room* room = MakeOpenRoom();
    // On for no time at all: on and off in one frame, every half second.
    s_Blink = MakeTimedHazard("Blink", 0.5f, 0.0f, 0.5f);
    // Up for a second every two, with a warning a second ahead.
    s_Spikes = MakeTimedHazard("Spikes", 1.5f, 1.0f, 2.0f);
    s_Warning = GameObject::New(NewString("Warning"));
    s_Warning->SetActive(false);
    s_Spikes->warningEffect = s_Warning;
    s_Spikes->warningSound = Sound("Spikes warning");
    s_Sounds->m_Calls.clear();
    bool spikesShown = false;
    int32_t warningFrames = 0;
    for (int32_t frame = 1; frame <= 150; ++frame)
    {
        arena.StepFrames(1);
        GameObject* warning = GameObject::Find(NewString("Warning(Clone)"));
        warningFrames += Alive(warning) && warning->get_activeInHierarchy() ? 1 : 0;
        TraceFrame(frame, spikesShown);
    }
    Trace("the warning effect lived %d frames", warningFrames);
    // The room closes while the spikes wait for their next rise.
    room->data->IsCleared = true;
    for (int32_t frame = 151; frame <= 300; ++frame)
    {
        arena.StepFrames(1);
        TraceFrame(frame, spikesShown);
    }
    Trace("room closed: spikes stopped %d on %d, blink stopped %d", s_Spikes->stopped, s_Spikes->isOn,
          s_Blink->stopped);
}

TEST_F(RoomTrapTest, TheTimedHazardWarnsAheadCyclesOnItsTimerAndStopsForGoodWithTheRoom)
{
    const ArenaRun run = Run(&Cycles);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The engine's first frame has no time step: every time below is one
    // frame late. `now > onTime` is strict, so each cycle of the blinking
    // hazard takes 31 frames.
    const std::vector<std::string> expected = {
        // On for no time: on and off in one frame, never shown at a frame's end;
        // the spikes warn 1.0 s before they rise at 1.5 s.
        "32 frame 32: event Blink loop, end Blink loop, event Spikes warning",
        "63 frame 63: event Blink loop, end Blink loop",
        "92 frame 92: end Spikes warning, event Spikes loop, spikes shown",
        "94 frame 94: event Blink loop, end Blink loop",
        "125 frame 125: event Blink loop, end Blink loop",
        // The lead plus one second.
        "150 the warning effect lived 119 frames",
        // The room closes: both switch off, their loop sounds stop, and
        // neither warns nor rises again.
        "151 frame 151: end Blink loop, end Spikes loop, spikes hidden",
        "300 room closed: spikes stopped 1 on 0, blink stopped 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(run.m_Log);
}

// ---------------------------------------------------------------------------

PatrollingHazard* s_Saw;
PatrollingHazard* s_Still;
EnemyCharacter* s_Touched;

std::string At(NuvraEngine::Component* component)
{
    const Vector3 p = component->get_transform()->get_position();
    char text[64];
    std::snprintf(text, sizeof(text), "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return text;
}

int32_t EffectsOn(EnemyCharacter* enemy)
{
    return enemy->FindTimedEffect(NewString(PatrollingHazard::kEffectName)) != nullptr ? 1 : 0;
}

void Patrols(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    s_Saw = GameObject::New(NewString("Saw"))->AddComponent<PatrollingHazard>();
    for (const Vector3 point : {Vector3(0.0f, 0.0f, 0.0f), Vector3(4.0f, 0.0f, 0.0f), Vector3(4.0f, 0.0f, 4.0f)})
        s_Saw->points->Add(point);
    s_Saw->segmentTime = 2.0f;
    s_Still = GameObject::New(NewString("Still"))->AddComponent<PatrollingHazard>();
    s_Still->get_transform()->set_position(Vector3(-3.0f, 0.0f, 1.0f));
    s_Still->segmentTime = 2.0f;
    arena.StepFrames(90);
    const Vector3 expectedAt = s_Saw->PositionAt(s_Saw->elapsed);
    Trace("after 1.5 s: saw at the loop's point for its elapsed time %d, still %s",
          Vector3::Distance(s_Saw->get_transform()->get_position(), expectedAt) < 1e-4f, At(s_Still).c_str());
    for (int32_t seconds = 1; seconds <= 6; ++seconds)
    {
        const Vector3 p = s_Saw->PositionAt(static_cast<float>(seconds));
        Trace("the loop after %d s: (%.2f, %.2f, %.2f)", seconds, p.x, p.y, p.z);
    }

    s_Touched = MakeZoneEnemy("Touched", Vector3(10.0f, 0.0f, 10.0f));
    s_Saw->hit = HitData::Make(true, false, true, false, nullptr, NewString("Saw"), false, 5.0f, Vector3::get_zero());
    s_Saw->hitInterval = 0.05f;
    arena.StepFrames(1);
    NuvraEngine::Collider* body = s_Touched->GetComponentInChildren<NuvraEngine::Collider>();
    s_Saw->OnTriggerEnter(body);
    Trace("first touch: effect %d", EffectsOn(s_Touched));
    arena.StepFrames(3);
    s_Saw->OnTriggerEnter(body);
    Trace("second touch: effect %d", EffectsOn(s_Touched));
    arena.StepFrames(12);
    Trace("0.2 s later: effect %d, health %d", EffectsOn(s_Touched), HealthOf(s_Touched));
}

TEST_F(RoomTrapTest, ThePatrolLoopsRoundItsPointsAndPutsItsHitOnAnEnemyItTouches)
{
    const ArenaRun run = Run(&Patrols);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "90 after 1.5 s: saw at the loop's point for its elapsed time 1, still (-3.00, 0.00, 1.00)",
        // Segment time 2: point 1 at 2 s, point 2 at 4 s, back at point 0 at 6 s.
        "90 the loop after 1 s: (2.00, 0.00, 0.00)",
        "90 the loop after 2 s: (4.00, 0.00, 0.00)",
        "90 the loop after 3 s: (4.00, 0.00, 2.00)",
        "90 the loop after 4 s: (4.00, 0.00, 4.00)",
        "90 the loop after 5 s: (2.00, 0.00, 2.00)",
        "90 the loop after 6 s: (0.00, 0.00, 0.00)",
        // The first touch adds the effect; the second only restarts it;
        // 0.1 s after the last touch it ends, after four ticks of 5.
        "91 first touch: effect 1",
        "94 second touch: effect 1",
        "106 0.2 s later: effect 0, health 80",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(run.m_Log);
}

// ---------------------------------------------------------------------------

void Respawns(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    GameObject* point = GameObject::New(NewString("Spawn Point"));
    point->get_transform()->set_position(Vector3(2.0f, 0.0f, 3.0f));
    GameObject* prefab = GameObject::New(NewString("Barrel"));
    prefab->get_transform()->set_position(Vector3(0.0f, -20.0f, 0.0f));
    PeriodicRespawner* respawner = GameObject::New(NewString("Respawner"))->AddComponent<PeriodicRespawner>();
    respawner->prefab = prefab;
    respawner->spawnPoint = point;
    respawner->interval = 3.0f;
    EffectEmitter* emitter = point->AddComponent<EffectEmitter>();
    emitter->prefab = prefab;
    emitter->spawnPoint = point;
    emitter->lifetime = 0.5f;
    arena.StepFrames(1);
    GameObject* first = respawner->currentInstance;
    int32_t replaced = 0;
    GameObject* seen = first;
    for (int32_t frame = 0; frame < 370; ++frame)
    {
        arena.StepFrames(1);
        if (respawner->currentInstance != seen)
        {
            ++replaced;
            seen = respawner->currentInstance;
            Trace("replaced; the old one gone %d", !Alive(first));
        }
    }
    Trace("after 6.2 s: replaced %d times, under the point %d at %s, sounds %zu", replaced,
          seen->get_transform()->get_parent() == point->get_transform(), At(seen->get_transform()).c_str(),
          fakes.m_Presentation.m_Calls.size());
    GameObject* effect = emitter->Spawn();
    Trace("emitted: %d under the point %d", Alive(effect), Alive(effect) && effect->get_transform()->get_parent() == point->get_transform());
    arena.StepFrames(40);
    Trace("after its lifetime: active %d", Alive(effect) && effect->get_activeInHierarchy());
}

TEST_F(RoomTrapTest, TheRespawnerReplacesItsInstanceEachIntervalAndTheEmitterSpawnsThroughThePool)
{
    const ArenaRun run = Run(&Respawns);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // Interval 3: a fresh instance each time the elapsed time passes it.
        "182 replaced; the old one gone 1",
        "364 replaced; the old one gone 1",
        // The start's instance and two replacements, each with its sound.
        "371 after 6.2 s: replaced 2 times, under the point 1 at (2.00, 0.00, 3.00), sounds 3",
        "371 emitted: 1 under the point 1",
        "411 after its lifetime: active 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(run.m_Log);
}
} // namespace
} // namespace Game::Testing
