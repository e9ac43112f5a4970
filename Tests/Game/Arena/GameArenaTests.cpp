// The headless arena the game's scenarios run in: the test content's arena
// scene loads with the game's first class and its stored values; a
// scenario's trace is the same on every run; frames last exactly 1/60 s;
// game code at fault raises a managed exception that the engine logs each
// frame while the frames go on.

#include "Game/Core/ContentProbe.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "Tests/Support/Game/ArenaScripts.h"
#include "Tests/Support/Game/GameArena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using Nuvra::Vorpex::NewString;

// The bundle is built once for the whole suite and shared by its tests through the static pointer;
// each Run starts a new arena run from the same bundle path.
class GameArenaTests : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_Bundle = new ArenaBundle(NUVRA_GAME_TEST_CONTENT, "arena"); }
    static void TearDownTestSuite()
    {
        delete s_Bundle;
        s_Bundle = nullptr;
    }
    // A fatal failure in SetUp keeps the test body from running, so Run is not reached with a
    // bundle that was not built.
    void SetUp() override { ASSERT_TRUE(s_Bundle->IsBuilt()) << "the data writer could not build the arena content"; }

    static ArenaRun Run(GameArena::Scenario scenario)
    {
        return GameArena::Run(s_Bundle->GetPath(), scenario, &RegisterArenaScripts);
    }

    inline static ArenaBundle* s_Bundle = nullptr;
};

std::string Text(System::String* text)
{
    return Nuvra::Vorpex::StringToUtf8(text).c_str();
}

// Steps no frame, so its trace lines carry frame number 0 and show the values as loaded, before an
// update could change them.
void RecordProbe(GameArena& arena)
{
    Obj<GameObject> holder = GameObject::Find(NewString("Probe"));
    arena.Expect(static_cast<bool>(holder), "the arena scene holds the probe object");
    // Expect records the failure, but the scenario must leave by itself before the null holder is
    // used.
    if (!holder)
        return;
    ContentProbe* probe = holder->GetComponent<ContentProbe>();
    arena.Expect(probe != nullptr, "the probe object holds the game's first class");
    if (probe == nullptr)
        return;
    GameTrace& trace = GetGameTrace();
    char line[160];
    // %g drops trailing zeros, which is why the expected lines read 2.5 and -2 rather than
    // 2.500000 and -2.000000.
    std::snprintf(line, sizeof(line), "count %d weight %g armed %d", probe->count, static_cast<double>(probe->weight),
                  probe->armed ? 1 : 0);
    trace.Record(line);
    trace.Record("label " + Text(probe->label));
    std::snprintf(line, sizeof(line), "offset %g %g %g", static_cast<double>(probe->offset.x),
                  static_cast<double>(probe->offset.y), static_cast<double>(probe->offset.z));
    trace.Record(line);
    // The Obj wrapper turns the raw reference into a testable one, so a missing target is recorded
    // as "none" and get_name is not called on it.
    Obj<GameObject> target(probe->target);
    trace.Record("target " + (target ? Text(target->get_name()) : std::string("none")));
    std::string steps = "steps";
    // The null test sits in the loop condition: a missing list leaves the bare word "steps" in the
    // trace, while the stored 3, 1, 4 give "steps 3 1 4".
    for (int32_t index = 0; probe->steps != nullptr && index < probe->steps->GetCount(); ++index)
        steps += " " + std::to_string((*probe->steps)[index]);
    trace.Record(steps);
}

TEST_F(GameArenaTests, ArenaSceneLoadsTheFirstGameClassWithItsStoredValues)
{
    const ArenaRun run = Run(&RecordProbe);
    // Checked before the trace, and fatally, so that a failed run prints its log instead of a
    // confusing trace difference.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 count 7 weight 2.5 armed 1", "0 label arena probe", "0 offset 1.5 -2 0.25", "0 target Floor",
        "0 steps 3 1 4",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

constexpr int64_t kSpaceKeyCode = 32;

// Managed references kept across frames live in static data.
GameObject* s_Watched = nullptr;

// Steps 30 + 1 + 89 = 120 frames, two seconds at 1/60 s. The counts in the test below depend on
// this total, so change both together.
void RunTracedScenario(GameArena& arena)
{
    s_Watched = GameObject::Find(NewString("Falling Box"));
    arena.Expect(static_cast<bool>(Obj<GameObject>(s_Watched)), "the arena scene holds the falling box");
    GameObject* recorderObject = GameObject::New(NewString("Recorder"));
    TraceRecorder* recorder = recorderObject->AddComponent<TraceRecorder>();
    arena.Expect(recorder != nullptr, "the recorder component is added");
    if (recorder == nullptr)
        return;
    recorder->watched = s_Watched;
    // One height line per 10 frames gives 120 / 10 = 12 lines, the number the test asserts.
    recorder->watchEvery = 10;
    // The space key goes down before frame 30 and up before frame 31.
    arena.StepFrames(30);
    Nuvra::ReplayEvent key;
    key.m_Kind = Nuvra::ReplayEventKind::kKey;
    key.m_Input.m_Index = kSpaceKeyCode;
    key.m_Input.m_Wired = true;
    arena.Feed(key);
    arena.StepFrames(1);
    // The event is reused with just the wired flag cleared, so the release names the same key as
    // the press. The frame stepped in between is the one in which scripts can see the key go down.
    key.m_Input.m_Wired = false;
    arena.Feed(key);
    arena.StepFrames(89);
}

TEST_F(GameArenaTests, TheSameScenarioGivesTheSameTraceWithFramesOfASixtiethOfASecondAndFedInput)
{
    const ArenaRun first = Run(&RunTracedScenario);
    const ArenaRun second = Run(&RunTracedScenario);
    ASSERT_EQ(first.m_ExitCode, 0) << ::testing::PrintToString(first.m_Log);
    ASSERT_EQ(second.m_ExitCode, 0) << ::testing::PrintToString(second.m_Log);
    EXPECT_EQ(first.m_Trace, second.m_Trace);

    // Every frame updates once, at exactly 1/60 s from the second frame on
    // (the first one measures from the scene's start).
    const auto count = [&](const std::string& text) {
        // Matches a piece of a line, not the whole line. The leading space in the searched texts
        // ties them to the point right after the frame number.
        return std::count_if(first.m_Trace.begin(), first.m_Trace.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_EQ(count(" update dt="), 120);
    // The fed key reaches scripts in the frame it was fed before, once.
    EXPECT_EQ(count(" space down"), 1);
    // As a substring this would also match a frame such as 130, but the run ends before that and
    // the count above allows a single line.
    EXPECT_EQ(count("30 space down"), 1);
    // Frame 0 may or may not be exact, hence at least 119 and not an equal count; the loop then
    // demands each of frames 1 to 119 by name.
    EXPECT_GE(count(" dt exact"), 119);
    for (int frame = 1; frame < 120; ++frame)
        EXPECT_NE(std::find(first.m_Trace.begin(), first.m_Trace.end(), std::to_string(frame) + " dt exact"),
                  first.m_Trace.end())
            << "frame " << frame;
    // Two seconds of fixed steps of 0.02 s, and the box falls.
    EXPECT_NEAR(static_cast<double>(count(" fixed")), 100.0, 2.0);
    std::vector<float> heights;
    for (const std::string& line : first.m_Trace)
    {
        float height = 0.0f;
        // %*d reads the frame number without storing or counting it, so a result of 1 means that
        // the height itself was read. Lines of other kinds give another result and are skipped.
        if (std::sscanf(line.c_str(), "%*d height %f", &height) == 1)
            heights.push_back(height);
    }
    // Fatal, because front() and back() on an empty vector would be undefined.
    ASSERT_EQ(heights.size(), 12u);
    EXPECT_LT(heights.back(), heights.front());
}

// The fault cases: what the faulting component reaches through.
enum class Fault
{
    kDestroyedObject,
    kNullReference,
    kIndexPastTheEnd,
};
// The scenario receives nothing but the arena, so the test hands it the case through this static,
// which must be set before Run.
Fault s_Fault = Fault::kDestroyedObject;
GameObject* s_Victim = nullptr;
FaultingReader* s_Reader = nullptr;

void RunFaultingScenario(GameArena& arena)
{
    GameObject* holder = GameObject::New(NewString("Reader"));
    s_Reader = holder->AddComponent<FaultingReader>();
    arena.Expect(s_Reader != nullptr, "the reader component is added");
    if (s_Reader == nullptr)
        return;
    switch (s_Fault)
    {
    case Fault::kDestroyedObject:
        s_Victim = GameObject::New(NewString("Victim"));
        // The reader gets its reference while the victim is alive. DestroyImmediate then takes
        // effect before the first frame, so frame 0 already faults, with the same exception as a
        // null reference.
        s_Reader->victim = s_Victim;
        NuvraEngine::Object::DestroyImmediate(s_Victim);
        break;
    case Fault::kNullReference:
        s_Reader->victim = nullptr;
        break;
    case Fault::kIndexPastTheEnd:
        s_Reader->mode = 1;
        // With a single item, index 0 is the one valid index.
        s_Reader->items = Nuvra::Vorpex::New<System::Collections::Generic::List<int32_t>>();
        s_Reader->items->Add(5);
        break;
    }
    arena.StepFrames(3);
    // Recorded after frames 0 to 2, so it carries the number 3 and proves that the scenario itself
    // outlived the exceptions.
    GetGameTrace().Record("frames done");
}

TEST_F(GameArenaTests, GameCodeAtFaultRaisesAManagedExceptionLoggedOncePerFrame)
{
    struct Case
    {
        Fault m_Fault;
        const char* m_Exception;
    };
    const Case cases[] = {
        {Fault::kDestroyedObject, "NullReferenceException"},
        {Fault::kNullReference, "NullReferenceException"},
        {Fault::kIndexPastTheEnd, "ArgumentOutOfRangeException"},
    };
    for (const Case& testCase : cases)
    {
        s_Fault = testCase.m_Fault;
        const ArenaRun run = Run(&RunFaultingScenario);
        SCOPED_TRACE(testCase.m_Exception);
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
        // Each frame runs the update, which never gets past the fault, and the run goes on.
        const std::vector<std::string> expected = {"0 reader update", "1 reader update", "2 reader update",
                                                   "3 frames done"};
        EXPECT_EQ(run.m_Trace, expected);
        std::vector<std::string> exceptions;
        for (const std::string& entry : run.m_Log)
            if (entry.find(" exception ") != std::string::npos)
                exceptions.push_back(entry);
        // Must be fatal: the loop below indexes entries 0 to 2 without a further check.
        ASSERT_EQ(exceptions.size(), 3u) << ::testing::PrintToString(run.m_Log);
        for (int frame = 0; frame < 3; ++frame)
        {
            // rfind with position 0 can match only at the start, so this is a prefix test: the
            // second entry has to begin with "1 exception ".
            EXPECT_EQ(exceptions[frame].rfind(std::to_string(frame) + " exception ", 0), 0u) << exceptions[frame];
            EXPECT_NE(exceptions[frame].find(testCase.m_Exception), std::string::npos) << exceptions[frame];
        }
    }
}
} // namespace
} // namespace Game::Testing
