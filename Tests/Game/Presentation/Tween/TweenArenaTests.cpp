// The tween library in the running arena: requests and their tables, the
// component's wake-up, delay and repetitions, the run cycle's callbacks and
// conflicts, the value targets, and tween control.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Presentation/Tween/TweenArenaSupport.h"

#include "Game/Presentation/Tween/TweenArgRead.h"
#include "Game/Presentation/Tween/TweenEngine.h"
#include "Platform/Vorpex/ManagedArrayList.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/Game/GoldenList.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::BoxFloat;
using NuvraEngine::GameObject;
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;
using System::Collections::Hashtable;

// The probe has to sit on the object that carries the tween, since it traces the messages the
// tween sends there. The name given here opens the probe's trace lines, as in "B value 0.7454", so
// each host in a scenario gets its own name.
GameObject* Host(const char* name)
{
    GameObject* object = GameObject::New(NewString(name));
    object->AddComponent<TweenProbe>();
    return object;
}

// One registry serves every object in the arena. A scenario that traces the number of tables
// therefore has to stop, finish or clear the tweens of its earlier steps first, or they are
// counted too.
System::Collections::ArrayList* Registry()
{
    return TweenEngine::GetRegistry();
}

// The index must lie below the registry's count, and the entry is cast without a check. Since new
// tables go to the front, index 0 names another table after the next request.
Hashtable* RegistryTable(int32_t index)
{
    return static_cast<Hashtable*>(Registry()->get_Item(index));
}

// A null text becomes "(none)", so the result can go into a %s trace whatever the table held. Call
// sites use c_str() on the returned temporary, which lives only until the end of that Trace
// statement.
std::string Utf8(System::String* text)
{
    return text != nullptr ? std::string(Nuvra::Vorpex::StringToUtf8(text).c_str()) : std::string("(none)");
}

// The class of the managed error the call raised, "none" without one.
template <class Call>
std::string RaisedBy(Call call)
{
    // Only managed errors are turned into a name; any other C++ exception passes through to the
    // caller. What the call returns is dropped, so "none" says that it came back, not what it came
    // back with.
    try
    {
        call();
    }
    catch (const Nuvra::Vorpex::ManagedException& raised)
    {
        return raised.GetException()->GetScriptingClass()->FullName();
    }
    return "none";
}

// Counts from the start of the capture and matches the type exactly, so a warning never counts as
// an error. Where a scenario has logged something earlier, it takes the count beforehand and
// traces the difference.
int Count(const Nuvra::LogCapture& log, Nuvra::LogType type)
{
    int count = 0;
    for (const Nuvra::LogCapture::Entry& entry : log.Entries())
        count += entry.m_LogType == type ? 1 : 0;
    return count;
}

// Components come in the order they were added, so index 0 is the oldest tween on the object, the
// reverse of the registry's order. An index past the last one gives null; call sites that
// dereference the result rely on the tween still being there.
TweenEngine* TweenOn(GameObject* object, int32_t index = 0)
{
    System::ArrayOf<TweenEngine*>* tweens = object->GetComponents<TweenEngine>();
    return index < tweens->GetLength() ? (*tweens)[index] : nullptr;
}

// A float value tween on the host, traced by its probe.
void FloatTween(GameObject* host, float from, float to, std::initializer_list<TweenEntry> more = {})
{
    // The entries of more go in after these three, and set_Item overwrites a key that is already
    // there. {"onupdate", Text("Quiet")} thus replaces "Value", and since TweenProbe declares no
    // Quiet, such a tween leaves no value lines in the trace.
    Hashtable* table = Table({{"from", BoxFloat(from)}, {"to", BoxFloat(to)}, {"onupdate", Text("Value")}});
    for (const TweenEntry& entry : more)
        table->set_Item(NewString(entry.first), entry.second);
    TweenEngine::TweenValue(host, table);
}

// A tween of a kind without target rows yet: timing and callbacks only.
void MoveTween(GameObject* host, std::initializer_list<TweenEntry> entries)
{
    // Goes past TweenValue, which would demand from and to, and hands the table to Launch
    // directly. NormalizeArgs has to be called here for that reason, and the kind is set by hand;
    // the variant comes from the caller's entries.
    Hashtable* table = TweenEngine::NormalizeArgs(Table(entries));
    table->set_Item(NewString("kind"), Text(TweenKind::Move));
    TweenEngine::Launch(host, table);
}

class TweenArenaTest : public CoreArenaTest
{
protected:
    // Hands the probe registration to the arena along with the scenario, so that Host can add
    // TweenProbe components once the scenario runs.
    static ArenaRun RunTween(GameArena::Scenario scenario) { return Run(scenario, &RegisterTweenProbes); }
};

// ---------------------------------------------------------------------------

void Requests(GameArena& arena)
{
    // No further frame is stepped in this scenario, so every trace line carries the frame number 1
    // and the tables are read just as the requests left them, before any tween has updated.
    arena.StepFrames(1);
    Nuvra::LogCapture log;
    System::ArrayOf<System::Object*>* none = Nuvra::Vorpex::NewArray<System::Object*>(0);
    Trace("pairs of nothing: %d entries", TweenEngine::MakeArgs(none)->get_Count());
    System::ArrayOf<System::Object*>* three = Nuvra::Vorpex::NewArray<System::Object*>(3);
    (*three)[0] = Text("time");
    (*three)[1] = BoxFloat(1.0f);
    (*three)[2] = Text("delay");
    // The items are read as key and value in turn, so the third one, "delay", is a key without a
    // value. The whole list is refused: null and one error, not a table with "time" alone.
    const bool refused = TweenEngine::MakeArgs(three) == nullptr;
    Trace("three items: %s, %d error", refused ? "no table" : "a table", Count(log, Nuvra::kLogTypeError));

    // Whole and double numbers become floats in the queued table and in the
    // caller's; an easing kind and a 64-bit number stay as they are.
    GameObject* host = Host("Host");
    const int64_t big = 7;
    Hashtable* caller = Table({{"FROM", BoxInt(0)},
                               {"To", BoxInt(10)},
                               {"TIME", BoxInt(2)},
                               {"Delay", BoxDouble(0.5)},
                               {"Easing", BoxEase(EaseKind::OutBounce)},
                               {"Big", Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<int64_t>(), &big)},
                               {"OnUpdate", Text("Value")}});
    TweenEngine::TweenValue(host, caller);
    // The registry was empty, so index 0 is this request. Its keys are in lower case while the
    // caller's table keeps "TIME" and "Delay", which is why the two traces below spell the same
    // keys differently.
    Hashtable* queued = RegistryTable(0);
    Trace("queued: time %s, delay %s, easing %s, big %s, variant %s", Describe(queued->GetText("time")).c_str(),
          Describe(queued->GetText("delay")).c_str(), Describe(queued->GetText("easing")).c_str(),
          Describe(queued->GetText("big")).c_str(), Describe(queued->GetText("variant")).c_str());
    // The count of 7 shows that normalising changed values in the caller's table but added no
    // entry: kind and variant exist in the queued table only.
    Trace("caller: time %s, delay %s, kind %d, variant %d, %d entries", Describe(caller->GetText("TIME")).c_str(),
          Describe(caller->GetText("Delay")).c_str(), caller->ContainsText("kind"), caller->ContainsText("variant"),
          caller->get_Count());
    // Unboxing wants the exact boxed type and does not convert. The Int64 was left alone by the
    // normalising, so reading it as a float raises an InvalidCastException.
    Trace("big read as a float: %s", RaisedBy([&] { TweenArgRead::Unbox<float>(queued->GetText("big")); }).c_str());
    // A second request from a table without easing gives only the queued
    // table an easing entry.
    Hashtable* plain = Table({{"from", BoxFloat(0)}, {"to", BoxFloat(1)}, {"onupdate", Text("Value")}, {"name", Text("second")}});
    TweenEngine::TweenValue(host, plain);
    Trace("second first in the registry: %s; its easing %s; caller's easing %d",
          Utf8(TweenArgRead::Text(RegistryTable(0)->GetText("name"))).c_str(),
          Describe(RegistryTable(0)->GetText("easing")).c_str(), plain->ContainsText("easing"));
    // Its own id and target stay.
    TweenEngine::TweenValue(host, Table({{"from", BoxFloat(0)}, {"to", BoxFloat(1)}, {"onupdate", Text("Value")},
                                         {"id", Text("mine")}, {"target", host}}));
    Trace("own id %s, target %s", Utf8(TweenArgRead::Text(RegistryTable(0)->GetText("id"))).c_str(),
          Utf8(TweenArgRead::AsReference<GameObject>(RegistryTable(0)->GetText("target"))->get_name()).c_str());

    // Failures queue nothing.
    const int32_t before = Registry()->get_Count();
    // The next three requests raise a managed error instead of logging one. The registry count
    // taken just before covers them as well as the two logged failures further down, so the final
    // 0 speaks for all five.
    Trace("null table: %s", RaisedBy([&] { TweenEngine::TweenValue(host, nullptr); }).c_str());
    Trace("null value: %s", RaisedBy([&] {
              TweenEngine::TweenValue(host, Table({{"from", BoxFloat(0)}, {"to", nullptr}, {"onupdate", Text("Value")}}));
          }).c_str());
    Trace("missing target: %s", RaisedBy([&] {
              TweenEngine::TweenValue(nullptr, Table({{"from", BoxFloat(0)}, {"to", BoxFloat(1)}, {"onupdate", Text("Value")}}));
          }).c_str());
    // The capture already holds the error of the three-item list, so the count up to here is taken
    // off below: 3 - 1 = 2, one error for the missing "to" and one for the texts.
    const int errors = Count(log, Nuvra::kLogTypeError);
    TweenEngine::TweenValue(host, Table({{"from", BoxFloat(0)}, {"onupdate", Text("Value")}}));
    TweenEngine::TweenValue(host, Table({{"from", Text("zero")}, {"to", Text("one")}, {"onupdate", Text("Value")}}));
    Trace("missing keys and a text from: %d errors; %d tables added", Count(log, Nuvra::kLogTypeError) - errors,
          Registry()->get_Count() - before);
    // Two separate ids are made, one for its length and one for its characters. The alphabet has
    // 26 + 26 + 8 = 60 characters and ends at 7, so an id with an 8 or a 9 would trace 0.
    Trace("ids: %d characters, all of the alphabet: %d", TweenEngine::NewTweenId()->GetLength(), [] {
        const std::string id = Utf8(TweenEngine::NewTweenId());
        return static_cast<int>(id.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz01234567") ==
                                std::string::npos);
    }());
}

TEST_F(TweenArenaTest, RequestsNormaliseTheirTablesQueueTheNewestFirstAndQueueNothingOnFailure)
{
    const ArenaRun run = RunTween(&Requests);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The number in front of each line is the count of frames completed when it was traced. A
    // message sent while the next frame runs still carries the old number, so the first update
    // after StepFrames(1) is traced with a 1.
    const std::vector<std::string> expected = {
        "1 pairs of nothing: 0 entries",
        "1 three items: no table, 1 error",
        "1 queued: time 2.0000, delay 0.5000, easing Game.EaseKind, big System.Int64, variant 'float'",
        "1 caller: time 2.0000, delay 0.5000, kind 0, variant 0, 7 entries",
        "1 big read as a float: System.InvalidCastException",
        "1 second first in the registry: second; its easing Game.EaseKind; caller's easing 0",
        "1 own id mine, target Host",
        "1 null table: System.NullReferenceException",
        "1 null value: System.NullReferenceException",
        "1 missing target: System.NullReferenceException",
        "1 missing keys and a text from: 2 errors; 0 tables added",
        "1 ids: 15 characters, all of the alphabet: 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

int32_t TablesWithId(const char* id)
{
    // Looks through the whole registry, whichever object a table belongs to, so tweens on two
    // hosts with the same id are counted together.
    int32_t count = 0;
    for (int32_t i = 0; i < Registry()->get_Count(); ++i)
        count += Nuvra::Vorpex::TextEquals(TweenArgRead::Text(RegistryTable(i)->GetText("id")), id) ? 1 : 0;
    return count;
}

void Lifecycle(GameArena& arena)
{
    arena.StepFrames(1);
    Nuvra::LogCapture log;
    // Two tweens launched together each read their own table; enumeration
    // texts match in any letter case, unknown ones warn and fall back.
    GameObject* a = Host("A");
    FloatTween(a, 0, 1, {{"easing", Text("oUtBoUnCe")}, {"loop", Text("REVERSE")}, {"name", Text("first")}});
    FloatTween(a, 0, 1, {{"easing", Text("wobbly")}, {"loop", Text("sideways")}, {"name", Text("second")}});
    // Read before any frame is stepped: name, easing and loop are in place as soon as the
    // component has been added. By then the newer table stands in front in the registry, so a
    // component that simply took the first table would get the wrong one.
    TweenEngine* first = TweenOn(a, 0);
    TweenEngine* second = TweenOn(a, 1);
    Trace("%s: easing %d loop %d; %s: easing %d loop %d; %d warnings", Utf8(first->tweenName).c_str(), first->easeKind,
          static_cast<int>(first->loopKind), Utf8(second->tweenName).c_str(), second->easeKind,
          static_cast<int>(second->loopKind), Count(log, Nuvra::kLogTypeWarning));
    // Ends both tweens before a frame runs, so no line of A appears in the trace.
    TweenEngine::StopTweens(a);

    // Without a delay the tween begins in Start, ahead of its first update;
    // without a loop entry it plays once and goes.
    GameObject* b = Host("B");
    FloatTween(b, 0, 1, {{"time", BoxFloat(0.05f)}, {"onstart", Text("Began")}, {"oncomplete", Text("Ended")}});
    // At 1/60 s a frame, 0.05 s are three frames after the first update at 0. Without an easing
    // entry the values follow sqrt(1 - (1 - t)^2): t = 1/3 gives 0.7454 and t = 2/3 gives 0.9428.
    // The sixth frame leaves room for the component to go.
    arena.StepFrames(6);
    Trace("B: %d tweens left", TweenEngine::CountTweens(b));

    // A looping tween with a delay waits the delay again before each pass.
    GameObject* d = Host("D");
    Hashtable* looping = Table({{"from", BoxFloat(0)}, {"to", BoxFloat(1)}, {"onupdate", Text("Quiet")},
                                {"time", BoxFloat(0.1f)}, {"delay", BoxFloat(0.2f)}, {"loop", Text("restart")},
                                {"onstart", Text("Began")}});
    TweenEngine::TweenValue(d, looping);
    // The delay of 0.2 s is 12 frames. The passes begin at 20 and 40, so the second waits for the
    // delay as the first did; a third would begin near 60, after the 45 frames end at 52.
    arena.StepFrames(45);
    TweenEngine::StopTweens(d);

    // A pause 0.5 s into a 2 s delay keeps 1.5 s for after the resume, and
    // the tween begins once.
    GameObject* e = Host("E");
    TweenEngine::TweenValue(e, Table({{"from", BoxFloat(0)}, {"to", BoxFloat(1)}, {"onupdate", Text("Quiet")},
                                      {"time", BoxFloat(0.5f)}, {"delay", BoxFloat(2.0f)}, {"onstart", Text("Began")}}));
    // One frame to start the component and 30 frames of waiting, which are the 0.5 s taken off the
    // delay of 2 s.
    arena.StepFrames(31);
    TweenEngine::PauseTweens(e);
    Trace("E paused with %.2f s of delay left", static_cast<double>(TweenOn(e)->delay));
    // These 60 frames must not count towards the delay. The resume comes at 143 and the tween
    // begins at 233: 90 frames, the 1.5 s that were left.
    arena.StepFrames(60);
    TweenEngine::ResumeTweens(e);
    Trace("E resumed");
    // Ten frames more than the remaining delay needs, so that a second "began" from a wait that
    // was started twice would show in the trace.
    arena.StepFrames(100);
    TweenEngine::StopTweens(e);

    // Discarding removes the first table with the tween's id only.
    GameObject* f = Host("F");
    GameObject* g = Host("G");
    FloatTween(f, 0, 1, {{"id", Text("twin")}, {"time", BoxFloat(5.0f)}});
    FloatTween(g, 0, 1, {{"id", Text("twin")}, {"time", BoxFloat(5.0f)}});
    const int32_t before = TablesWithId("twin");
    // The registry puts new tables first, so the first "twin" is the one queued for G although F's
    // tween discards. Ids have to be unique for a tween to remove its own table; here only the
    // count is traced.
    TweenOn(f)->Discard();
    Trace("twin tables: %d, then %d", before, TablesWithId("twin"));
}

TEST_F(TweenArenaTest, TheComponentReadsItsOwnTableWaitsItsDelayAgainBeforeEachPassAndResumesAPausedDelay)
{
    const ArenaRun run = RunTween(&Lifecycle);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 first: easing 24 loop 2; second: easing 16 loop 0; 2 warnings",
        "1 B began",
        "1 B value 0.0000",
        "2 B value 0.7454",
        "3 B value 0.9428",
        "4 B value 1.0000",
        "4 B ended",
        "7 B: 0 tweens left",
        "20 D began",
        "40 D began",
        "83 E paused with 1.50 s of delay left",
        "143 E resumed",
        "233 E began",
        "243 twin tables: 2, then 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

void RunCycle(GameArena& arena)
{
    arena.StepFrames(1);
    Nuvra::LogCapture log;
    // An identical request goes; the running tween goes on undisturbed.
    GameObject* h = Host("H");
    MoveTween(h, {{"time", BoxFloat(2.0f)}, {"variant", Text("to")}, {"name", Text("slide")}});
    arena.StepFrames(3);
    // Kept as a pointer so that the trace can tell the same component from an equal one put in its
    // place. A count of 1 alone would fit both cases.
    TweenEngine* running = TweenOn(h);
    const float elapsed = running->elapsed;
    MoveTween(h, {{"time", BoxFloat(2.0f)}, {"variant", Text("to")}, {"name", Text("slide")}});
    // A conflict is settled when the new tween starts, not when it is requested, so frames have to
    // pass before the components are counted.
    arena.StepFrames(2);
    Trace("identical: %d running, the first one %s and further on %d", TweenEngine::CountTweens(h),
          TweenOn(h) == running ? "kept" : "replaced", running->elapsed > elapsed);
    // A request that differs in one entry replaces it.
    MoveTween(h, {{"time", BoxFloat(3.0f)}, {"variant", Text("to")}, {"name", Text("slide")}});
    arena.StepFrames(2);
    // The duration tells which of the two survived: 3.0 belongs to the newer request, 2.0 would be
    // the older one.
    Trace("different: %d running, duration %.1f", TweenEngine::CountTweens(h), static_cast<double>(TweenOn(h)->duration));
    // Another variant of the kind runs beside it.
    MoveTween(h, {{"time", BoxFloat(3.0f)}, {"variant", Text("by")}, {"name", Text("slide")}});
    arena.StepFrames(2);
    Trace("other variant: %d running", TweenEngine::CountTweens(h));
    TweenEngine::StopTweens(h);

    // Reverse: start and complete once per pass.
    GameObject* i = Host("I");
    TweenEngine::TweenValue(i, Table({{"from", BoxFloat(0)}, {"to", BoxFloat(1)}, {"onupdate", Text("Quiet")},
                                      {"time", BoxFloat(0.05f)}, {"loop", Text("reverse")}, {"onstart", Text("Began")},
                                      {"oncomplete", Text("EndedWith")}, {"oncompleteparams", Text("pass")}}));
    // The frames from 10 to 24 hold three ends, at 13, 17 and 21. At each of them the start of the
    // next pass is sent ahead of the completion of the one just over, so "began" stands before
    // "ended" under the same number.
    arena.StepFrames(15);
    TweenEngine::StopTweens(i);

    // A value tween's last update carries the to value, although out-expo
    // gives 1023/1024 at the end.
    GameObject* j = Host("J");
    FloatTween(j, 0, 1, {{"time", BoxFloat(0.05f)}, {"easing", BoxEase(EaseKind::OutExpo)}});
    // The curve is 1 - 2^(-10t): t = 1/3 gives 0.9008 and t = 2/3 gives 0.9902. At t = 1 it would
    // give 0.9990, so the traced 1.0000 can only come from the to value itself.
    arena.StepFrames(6);

    // A loop kind of 3 leaves the finished tween in place.
    GameObject* k = Host("K");
    FloatTween(k, 0, 1, {{"time", BoxFloat(0.05f)}, {"loop", BoxLoop(3)}, {"onupdate", Text("Quiet")}});
    arena.StepFrames(8);
    // The count with an object looks at its components, the count without one at the registry. The
    // 1 table here is this tween's own only because the hosts before it have stopped or finished
    // theirs.
    Trace("loop kind 3: %d component, running %d, %d table", TweenEngine::CountTweens(k), TweenOn(k)->isRunning,
          TweenEngine::CountTweens());
    TweenEngine::StopTweens(k);
    arena.StepFrames(1);

    // A callback that is no text: an error, the component goes, its table stays.
    GameObject* l = Host("L");
    const int errors = Count(log, Nuvra::kLogTypeError);
    FloatTween(l, 0, 1, {{"onstart", BoxFloat(1.0f)}, {"onupdate", Text("Quiet")}});
    arena.StepFrames(2);
    Trace("callback no text: %d error, %d component, %d table", Count(log, Nuvra::kLogTypeError) - errors,
          TweenEngine::CountTweens(l), TweenEngine::CountTweens());
    // The table of the failed tween has no component left to discard it, so the scenario empties
    // the registry itself before it goes on.
    TweenEngine::GetRegistry()->Clear();

    // A duration of 0 finishes on the next frame.
    GameObject* m = Host("M");
    // The first update still carries the from value, 3.0000 at 42; the to value and the completion
    // follow one frame later, not in the same frame.
    FloatTween(m, 3, 4, {{"time", BoxFloat(0.0f)}, {"oncomplete", Text("Ended")}});
    arena.StepFrames(3);
}

TEST_F(TweenArenaTest, TheRunCycleResolvesConflictsFiresCallbacksPerPassAndEndsOnTheExactValue)
{
    const ArenaRun run = RunTween(&RunCycle);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "6 identical: 1 running, the first one kept and further on 1",
        "8 different: 1 running, duration 3.0",
        "10 other variant: 2 running",
        "10 I began",
        "13 I began",
        "13 I ended with 'pass'",
        "17 I began",
        "17 I ended with 'pass'",
        "21 I began",
        "21 I ended with 'pass'",
        "25 J value 0.0000",
        "26 J value 0.9008",
        "27 J value 0.9902",
        "28 J value 1.0000",
        "39 loop kind 3: 1 component, running 0, 1 table",
        "42 callback no text: 1 error, 0 component, 1 table",
        "42 M value 3.0000",
        "43 M value 4.0000",
        "43 M ended",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

void Targets(GameArena& arena)
{
    arena.StepFrames(1);
    Nuvra::LogCapture log;
    GameObject* n = Host("N");
    // The duration is the distance over the speed: |4 - 10| / 2 = 3 s for the float and |(3, 4)| /
    // 5 = 1 s for the Vector2. The colour tween has a speed and a time, and its 0.7 s are the
    // time.
    TweenEngine::TweenValue(n, Table({{"from", BoxFloat(10)}, {"to", BoxFloat(4)}, {"speed", BoxFloat(2)},
                                      {"onupdate", Text("Quiet")}, {"name", Text("float")}}));
    TweenEngine::TweenValue(n, Table({{"from", NuvraEngine::Box(Vector2(0, 0))}, {"to", NuvraEngine::Box(Vector2(3, 4))},
                                      {"speed", BoxFloat(5)}, {"onupdate", Text("Quiet")}, {"name", Text("vector2")}}));
    TweenEngine::TweenValue(n, Table({{"from", NuvraEngine::Box(NuvraEngine::Color(0, 0, 0, 1))},
                                      {"to", NuvraEngine::Box(NuvraEngine::Color(1, 1, 1, 1))}, {"speed", BoxFloat(2)},
                                      {"time", BoxFloat(0.7f)}, {"onupdate", Text("Quiet")}, {"name", Text("color")}}));
    // The duration is read once the tweens have started, so one frame has to pass. The index
    // follows the order of the requests, since all three tweens are on the same host.
    arena.StepFrames(1);
    for (int32_t index = 0; index < 3; ++index)
        Trace("%s lasts %.2f s", Utf8(TweenOn(n, index)->tweenName).c_str(),
              static_cast<double>(TweenOn(n, index)->duration));
    TweenEngine::StopTweens(n);

    // A speed of 0 would never end: a duration of 0 with one warning.
    GameObject* o = Host("O");
    // Taken before the request, so the trace holds only the warnings this one tween causes.
    const int warnings = Count(log, Nuvra::kLogTypeWarning);
    FloatTween(o, 0, 1, {{"speed", BoxFloat(0)}, {"name", Text("stalled")}, {"oncomplete", Text("Ended")}});
    arena.StepFrames(3);
    Trace("speed 0: %d warning, %d tweens left", Count(log, Nuvra::kLogTypeWarning) - warnings, TweenEngine::CountTweens(o));

    // An easing kind outside the curves still eases (the default curve).
    GameObject* p = Host("P");
    FloatTween(p, 0, 1, {{"time", BoxFloat(0.05f)}, {"easing", BoxEase(static_cast<EaseKind>(40))}, {"oncomplete", Text("Ended")}});
    // The values follow (1 - cos(pi t)) / 2: t = 1/3 gives 0.25 and t = 2/3 gives 0.75. This is
    // not the curve of a tween without an easing entry, which would give 0.7454 and 0.9428.
    arena.StepFrames(6);

    // Every value kind ends on its exact to value.
    GameObject* q = Host("Q");
    TweenEngine::TweenValue(q, Table({{"from", NuvraEngine::Box(Vector3(0, 0, 0))}, {"to", NuvraEngine::Box(Vector3(1, 2, 3))},
                                      {"time", BoxFloat(0.02f)}, {"easing", BoxEase(EaseKind::OutExpo)},
                                      {"onupdate", Text("Value")}}));
    TweenEngine::TweenValue(q, Table({{"from", NuvraEngine::Box(NuvraEngine::Rect(0, 0, 1, 1))},
                                      {"to", NuvraEngine::Box(NuvraEngine::Rect(2, 2, 4, 4))}, {"time", BoxFloat(0.02f)},
                                      {"easing", BoxEase(EaseKind::OutExpo)}, {"onupdate", Text("Value")}}));
    // With 0.02 s the second update falls at t = (1/60) / 0.02 = 0.833, where out-expo gives
    // 0.9969, so a component going from 0 to 3 reads 2.991. The third update is past the end and
    // carries the to values.
    arena.StepFrames(3);
}

TEST_F(TweenArenaTest, ValueTargetsTakeTheirDurationFromTheSpeedAndEndOnTheExactToValue)
{
    const ArenaRun run = RunTween(&Targets);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 float lasts 3.00 s",
        "2 vector2 lasts 1.00 s",
        "2 color lasts 0.70 s",
        "2 O value 0.0000",
        "3 O value 1.0000",
        "3 O ended",
        "5 speed 0: 1 warning, 0 tweens left",
        "5 P value 0.0000",
        "6 P value 0.2500",
        "7 P value 0.7500",
        "8 P value 1.0000",
        "8 P ended",
        "11 Q value (0.000, 0.000, 0.000)",
        "11 Q value rect(0.000, 0.000, 1.000, 1.000)",
        "12 Q value (0.997, 1.994, 2.991)",
        "12 Q value rect(1.994, 1.994, 3.991, 3.991)",
        "13 Q value (1.000, 2.000, 3.000)",
        "13 Q value rect(2.000, 2.000, 4.000, 4.000)",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

void Control(GameArena& arena)
{
    arena.StepFrames(1);
    // A pause without delay only disables; the resume goes on from there.
    GameObject* r = Host("R");
    FloatTween(r, 0, 1, {{"time", BoxFloat(1.0f)}, {"onupdate", Text("Quiet")}, {"name", Text("pulse")}});
    arena.StepFrames(15);
    TweenEngine* tween = TweenOn(r);
    // Fifteen frames of a one-second tween make 15/60 = 0.250. The trace below compares with this
    // value exactly, so a single frame counted during the pause would show.
    const float progress = tween->progress;
    TweenEngine::PauseTweens(r);
    arena.StepFrames(30);
    Trace("paused: enabled %d, progress kept %d", tween->get_enabled(), tween->progress == progress);
    TweenEngine::ResumeTweens(r);
    // One frame after the resume the progress is 16/60 = 0.267, a step of one frame and not of the
    // 30 that passed during the pause.
    arena.StepFrames(1);
    Trace("resumed: progress %.3f after %.3f", static_cast<double>(tween->progress), static_cast<double>(progress));

    // Kind prefixes ignore case and must not be longer than kind and variant.
    Trace("prefixes: VALUEF %d, value %d, valuefloatx %d, move %d", TweenEngine::CountTweens(r, NewString("VALUEF")),
          TweenEngine::CountTweens(NewString("value")), TweenEngine::CountTweens(r, NewString("valuefloatx")),
          TweenEngine::CountTweens(NewString("move")));
    // Names are matched exactly.
    TweenEngine::StopTweensNamed(NewString("Pulse"));
    // The next two steps give stopped components a frame to go before they are counted. For
    // "Pulse" the count stays 1, as the name differs in its first letter.
    arena.StepFrames(1);
    Trace("stop 'Pulse': %d left", TweenEngine::CountTweens(r));
    TweenEngine::StopTweensNamed(r, NewString("pulse"));
    arena.StepFrames(1);
    Trace("stop 'pulse': %d left", TweenEngine::CountTweens(r));

    // Waiting tweens count; stopping all empties the registry.
    GameObject* s1 = Host("S1");
    GameObject* s2 = Host("S2");
    GameObject* s3 = Host("S3");
    FloatTween(s1, 0, 1, {{"delay", BoxFloat(5.0f)}, {"onupdate", Text("Quiet")}});
    FloatTween(s2, 0, 1, {{"onupdate", Text("Quiet")}});
    FloatTween(s3, 0, 1, {{"onupdate", Text("Quiet")}});
    arena.StepFrames(2);
    // S1 is still waiting for its delay of 5 s, yet its table has been in the registry since the
    // request, so it counts like the two running ones.
    Trace("three tables: %d counted", TweenEngine::CountTweens());
    TweenEngine::StopTweens();
    arena.StepFrames(1);
    Trace("stopped all: registry %d, components %d %d %d", Registry()->get_Count(), TweenEngine::CountTweens(s1),
          TweenEngine::CountTweens(s2), TweenEngine::CountTweens(s3));

    // A destroyed target's table is dropped by the registry-wide operations
    // instead of failing them.
    GameObject* t = Host("T");
    GameObject* u = Host("U");
    FloatTween(t, 0, 1, {{"onupdate", Text("Quiet")}});
    FloatTween(u, 0, 1, {{"onupdate", Text("Quiet")}});
    arena.StepFrames(1);
    NuvraEngine::Object::Destroy(t);
    // A destroyed object goes at the end of the frame, so this step is needed for the registry to
    // hold the table of a target that no longer exists.
    arena.StepFrames(1);
    const std::string paused = RaisedBy([] { TweenEngine::PauseTweens(); });
    // Both calls must raise nothing. Pausing drops T's table and keeps U's, hence 1; stopping then
    // takes U's as well, hence 0.
    Trace("destroyed target: pause all %s, registry %d", paused.c_str(), Registry()->get_Count());
    const std::string stopped = RaisedBy([] { TweenEngine::StopTweens(); });
    Trace("stop all %s, registry %d", stopped.c_str(), Registry()->get_Count());
    // A null target stays an error.
    Trace("null target: %s", RaisedBy([] { TweenEngine::PauseTweens(static_cast<GameObject*>(nullptr)); }).c_str());
}

TEST_F(TweenArenaTest, ControlPausesResumesStopsAndCountsByObjectKindPrefixAndName)
{
    const ArenaRun run = RunTween(&Control);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "46 paused: enabled 0, progress kept 1",
        "47 resumed: progress 0.267 after 0.250",
        "47 prefixes: VALUEF 1, value 1, valuefloatx 0, move 0",
        "48 stop 'Pulse': 1 left",
        "49 stop 'pulse': 0 left",
        "51 three tables: 3 counted",
        "52 stopped all: registry 0, components 0 0 0",
        "54 destroyed target: pause all none, registry 1",
        "54 stop all none, registry 0",
        "54 null target: System.NullReferenceException",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

// Three value tweens side by side: a float that runs back and forth, a
// Vector3 paused halfway and resumed, a colour stopped by its name.
void ThreeValueTweens(GameArena& arena)
{
    arena.StepFrames(1);
    GameObject* level = Host("Level");
    GameObject* drift = Host("Drift");
    GameObject* glow = Host("Glow");
    TweenEngine::TweenValue(level, Table({{"from", BoxFloat(0)}, {"to", BoxFloat(2)}, {"time", BoxFloat(0.1f)},
                                          {"easing", Text("InOutQuad")}, {"loop", Text("Reverse")},
                                          {"onupdate", Text("Value")}, {"onstart", Text("Began")},
                                          {"oncomplete", Text("Ended")}}));
    TweenEngine::TweenValue(drift, Table({{"from", NuvraEngine::Box(Vector3(0, 0, 0))},
                                          {"to", NuvraEngine::Box(Vector3(3, 0, -3))}, {"time", BoxFloat(0.15f)},
                                          {"easing", BoxEase(EaseKind::Linear)}, {"onupdate", Text("Value")},
                                          {"oncomplete", Text("Ended")}}));
    TweenEngine::TweenValue(glow, Table({{"from", NuvraEngine::Box(NuvraEngine::Color(1, 0, 0, 1))},
                                         {"to", NuvraEngine::Box(NuvraEngine::Color(0, 0, 1, 0))},
                                         {"time", BoxFloat(0.5f)}, {"delay", BoxFloat(0.05f)},
                                         {"easing", Text("outcubic")}, {"name", Text("glow")},
                                         {"onupdate", Text("Value")}, {"onstart", Text("Began")},
                                         {"oncomplete", Text("Ended")}}));
    // Five frames are within the 0.15 s (9 frames) of the Vector3 and past the 0.05 s (3 frames)
    // of the colour's delay, so the pause meets a moving tween and the colour has begun.
    arena.StepFrames(5);
    // Picks the tween by a prefix of kind and variant joined, here "value" and the start of its
    // variant, in any letter case.
    TweenEngine::PauseTweens(drift, NewString("valueVector"));
    Trace("drift paused");
    arena.StepFrames(4);
    TweenEngine::ResumeTweens(drift);
    Trace("drift resumed");
    arena.StepFrames(6);
    // Searches all objects for the name. By now 5 + 4 + 6 = 15 frames have passed, well short of
    // the 0.55 s that delay and duration take together, so the colour is cut off on its way.
    TweenEngine::StopTweensNamed(NewString("glow"));
    Trace("glow stopped");
    arena.StepFrames(10);
    TweenEngine::StopTweens();
    Trace("all stopped, %d tables", TweenEngine::CountTweens());
}

// Joined from adjacent string literals, so the macro has to expand to a quoted path.
constexpr const char* kValueGolden = NUVRA_GAME_TEST_SOURCE "/Presentation/Tween/TweenValueGolden.txt";

TEST_F(TweenArenaTest, ThreeValueTweensTraceTheirGoldenMessagesAndTwoRunsAgree)
{
    const ArenaRun run = RunTween(&ThreeValueTweens);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(run.m_Log);
    ExpectGoldenList(kValueGolden,
                     "# Every update message and callback of a reversing float, a paused Vector3 and a colour\n"
                     "# stopped by name, per arena frame.\n",
                     run.m_Trace);
    // The golden list fixes the messages, the second run shows that they do not depend on anything
    // that changes between runs, such as the tween ids, which are newly made each time.
    const ArenaRun again = RunTween(&ThreeValueTweens);
    EXPECT_EQ(again.m_Trace, run.m_Trace);
}
} // namespace
} // namespace Game::Testing
