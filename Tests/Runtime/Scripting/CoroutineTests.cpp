// Coroutines stepped through real frames: when each kind of yield resumes,
// nested coroutines and waiting on handles, the four ways of stopping,
// failures inside steps, starting by name with argument matching, the
// managed handle and its finaliser, and what the collector may not take.

#include "Platform/Vorpex/GarbageCollector.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Platform/Vorpex/TypeMapping.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "ScriptingAPI/Coroutine.h"
#include "Tests/Runtime/Scripting/ScriptFrameFixture.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Nuvra::ScriptingTests
{
namespace
{
using NuvraEngine::ScriptBehaviour;
using Enumerator = System::Collections::IEnumerator*;
using Events_ = std::vector<std::string>;

// Turns a C++ coroutine body into the managed object that co_yield and StartCoroutine_Auto take.
System::Object* AsObject(Vorpex::ManagedEnumerator enumerator)
{
    return enumerator.Get();
}

enum class YieldKind
{
    Null,
    SecondsZero,
    SecondsNegative,
    SecondsLong,
    EndOfFrame,
    FixedUpdate,
    PlainWait,
};
// Both globals steer CoScript from outside, since "Yields" is started by name without an argument.
// Set them before running frames; TearDown puts them back.
YieldKind g_YieldKind = YieldKind::Null;
bool g_StartFromUpdate = false;

System::Object* MakeYield(YieldKind kind)
{
    switch (kind)
    {
    case YieldKind::Null:
        return nullptr;
    case YieldKind::SecondsZero:
        return NuvraEngine::WaitForSeconds::New(0.0f);
    case YieldKind::SecondsNegative:
        return NuvraEngine::WaitForSeconds::New(-1.0f);
    case YieldKind::SecondsLong:
        return NuvraEngine::WaitForSeconds::New(0.05f);
    case YieldKind::EndOfFrame:
        return Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    case YieldKind::FixedUpdate:
        return Vorpex::New<NuvraEngine::WaitForFixedUpdate>();
    case YieldKind::PlainWait:
        return Vorpex::New<NuvraEngine::CoroutineWait>();
    }
    // Reached only by a value outside the enumeration; each listed kind returns above.
    return nullptr;
}

// The script most tests run. Where a method comes in two parts, the one returning Enumerator is
// registered below and can be started by name, while its Body is the C++ coroutine that does the
// work. Inner, OneFrame and Thrower aren't registered, so they run only when their enumerator is
// passed on or yielded.
class CoScript : public ScriptBehaviour
{
    VORPEX_CLASS(CoScript, ScriptBehaviour)

    // Starts "Yields" from its first Update.
    void Update()
    {
        // m_Started limits this to one start per instance; without it each frame's Update would
        // start another coroutine.
        if (m_Started || !g_StartFromUpdate)
            return;
        m_Started = true;
        NativeOf(this)->StartCoroutine("Yields", nullptr);
    }
    Enumerator Yields() { return YieldsBody(); }
    Vorpex::ManagedEnumerator YieldsBody()
    {
        Record("before");
        co_yield MakeYield(g_YieldKind);
        Record("after");
    }

    // A nested enumerator that yields null innerSteps times.
    Enumerator Outer(int32_t innerSteps) { return OuterBody(innerSteps); }
    Vorpex::ManagedEnumerator OuterBody(int32_t innerSteps)
    {
        Record("outer 1");
        // Yielding an enumerator, not a handle, makes it run as a coroutine of its own that this
        // one waits for.
        co_yield AsObject(Inner(innerSteps));
        Record("outer 2");
    }
    Vorpex::ManagedEnumerator Inner(int32_t steps)
    {
        Record("inner 1");
        for (int32_t i = 0; i < steps; ++i)
        {
            co_yield nullptr;
            Record("inner more");
        }
    }

    // Waits on the handle of a coroutine that has finished.
    Enumerator WaitOnFinished() { return WaitOnFinishedBody(); }
    Vorpex::ManagedEnumerator WaitOnFinishedBody()
    {
        // The first step runs inside this call, so "short 1" is recorded before "waiter 1".
        System::Object* shortOne = NativeOf(this)->StartCoroutine_Auto(AsObject(OneFrame("short")));
        Record("waiter 1");
        // Two frames are let pass so that the short coroutine, which ends at its first resume, is
        // finished before its handle is yielded.
        co_yield nullptr;
        co_yield nullptr;
        Record("waiter yields handle");
        co_yield shortOne;
        Record("waiter 3");
    }
    // The pointer is kept across the yield, so the name has to outlive the coroutine; callers pass
    // literals.
    Vorpex::ManagedEnumerator OneFrame(const char* name)
    {
        Record(std::string(name) + " 1");
        co_yield nullptr;
        Record(std::string(name) + " 2");
    }

    // mode 0: yields null forever; mode 1: waits on a coroutine of its own.
    Enumerator Loop(int32_t mode) { return LoopBody(mode); }
    Vorpex::ManagedEnumerator LoopBody(int32_t mode)
    {
        if (mode == 0)
        {
            for (;;)
            {
                Record("loop");
                co_yield nullptr;
            }
        }
        // This coroutine now waits on another and has no resume of its own queued; the awaited one
        // has. The test for stopping by name depends on that difference.
        co_yield NativeOf(this)->StartCoroutine_Auto(AsObject(OneFrame("awaited")));
        Record("waiter resumed");
    }

    Enumerator StopsAll() { return StopsAllBody(); }
    Vorpex::ManagedEnumerator StopsAllBody()
    {
        Record("a");
        // The step isn't cut short: it runs on to its yield, which is why "b" is recorded and "c"
        // is not.
        NativeOf(this)->StopAllCoroutines();
        Record("b");
        co_yield nullptr;
        Record("c");
    }

    // The inner coroutine raises in its second step.
    Enumerator WaitsOnThrower() { return WaitsOnThrowerBody(); }
    Vorpex::ManagedEnumerator WaitsOnThrowerBody()
    {
        Record("outer");
        co_yield AsObject(Thrower());
        Record("outer resumed");
    }
    Vorpex::ManagedEnumerator Thrower()
    {
        Record("thrower 1");
        // Puts the exception into a resumed step, where no caller of StartCoroutine is there to
        // receive it.
        co_yield nullptr;
        Vorpex::RaiseException(System::InvalidOperationException::VorpexClass(), "step failed");
    }

    // Two waiters on one coroutine.
    Enumerator WaitOnShared() { return WaitOnSharedBody(); }
    Vorpex::ManagedEnumerator WaitOnSharedBody()
    {
        Record("waiting");
        // The test must have stored a running coroutine's handle in m_Shared before this is
        // started.
        co_yield m_Shared;
        Record("resumed");
    }

    // A local that only the coroutine's frame holds.
    Enumerator HoldsALocal() { return HoldsALocalBody(); }
    Vorpex::ManagedEnumerator HoldsALocalBody()
    {
        // The only reference is in the suspended frame, so the object survives a collection only
        // if the collector looks there. Reading 42 back two resumes later shows that it did.
        Turret* local = Vorpex::New<Turret>();
        local->m_LastPower = 42;
        co_yield nullptr;
        co_yield nullptr;
        Record("power " + std::to_string(local->m_LastPower));
    }

    // Not a coroutine: StartCoroutine calls it and returns null, and the event shows the argument
    // after conversion.
    void TakeInt(int32_t value) { Record("int " + std::to_string(value)); }
    // Exists for its two parameters, since a start by name can pass at most one argument.
    void TakeTwo(int32_t, int32_t) { Record("two"); }

    bool m_Started;
    System::Object* m_Shared;
};

VORPEX_BEGIN_CLASS(CoScript, "Tests", "CoScript", kTestImage, kTypeAttributePublic)
    VORPEX_FIELD(m_Started, kFieldPrivate)
    VORPEX_FIELD(m_Shared, kFieldPrivate)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Yields)
    VORPEX_METHOD(Outer)
    VORPEX_METHOD(WaitOnFinished)
    VORPEX_METHOD(Loop)
    VORPEX_METHOD(StopsAll)
    VORPEX_METHOD(WaitsOnThrower)
    VORPEX_METHOD(WaitOnShared)
    VORPEX_METHOD(HoldsALocal)
    VORPEX_METHOD(TakeInt)
    VORPEX_METHOD(TakeTwo)
VORPEX_END_CLASS()

class CoroutineTest : public ScriptFrameTest
{
protected:
    void SetUp() override
    {
        ScriptFrameTest::SetUp();
        m_Script = AddScript(CoScript::VorpexClass());
        ASSERT_NE(m_Script, nullptr);
        // Drops whatever was recorded while the script was being added, so a test sees only its
        // own events.
        Events().clear();
    }
    void TearDown() override
    {
        // Reset here and not in the test, so that a failed assertion can't leave Update starting
        // coroutines in later tests.
        g_YieldKind = YieldKind::Null;
        g_StartFromUpdate = false;
        ScriptFrameTest::TearDown();
    }

    static ScriptingObjectPtr BoxInt(int32_t value) { return ScriptingValueBox(Vorpex::ClassOf<int32_t>(), &value); }
    static ScriptingObjectPtr BoxFloat(float value) { return ScriptingValueBox(Vorpex::ClassOf<float>(), &value); }
    static ScriptingObjectPtr BoxDouble(double value) { return ScriptingValueBox(Vorpex::ClassOf<double>(), &value); }

    Nuvra::ScriptBehaviour* m_Script = nullptr;
};

TEST_F(CoroutineTest, EachYieldResumesAtItsPointOfTheFrame)
{
    const struct
    {
        YieldKind m_Kind;
        const char* m_Resumed;
    } cases[] = {
        {YieldKind::Null, "f2 after-update after"},        // next frame, after the update behaviours
        {YieldKind::SecondsZero, "f2 after-update after"}, // never in the same frame
        {YieldKind::SecondsNegative, "f2 after-update after"},
        {YieldKind::SecondsLong, "f4 after-update after"}, // due 0.07 with frames of 0.02
        {YieldKind::EndOfFrame, "f1 end after"},           // the same frame
        {YieldKind::FixedUpdate, "f2 fixed after"},
        {YieldKind::PlainWait, "f2 after-update after"},
    };
    g_StartFromUpdate = true;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Resumed);
        g_YieldKind = c.m_Kind;
        // In the first round this removes the script from SetUp, in later rounds the one of the
        // case before.
        DestroyObjectChecked(m_Script, false);
        // A new clock makes each case count from f1, so the expected frame numbers don't depend on
        // the order of the cases.
        m_Clock = ScriptFrameClock();
        m_Script = AddScript(CoScript::VorpexClass());
        ASSERT_NE(m_Script, nullptr);
        Events().clear();
        // Four frames reach the latest case. It starts at 0.02 and is due at 0.07; f2 at 0.04 and
        // f3 at 0.06 are too early, and f4 at 0.08 is the first one past it.
        RunFrames(4);
        EXPECT_EQ(Events(), (Events_{"f1 update before", c.m_Resumed}));
        EXPECT_EQ(CountCoroutines(*m_Script), 0);
    }
    // The seconds are kept as given.
    EXPECT_EQ(NuvraEngine::WaitForSeconds::New(-1.0f)->m_DelaySeconds, -1.0f);
}

TEST_F(CoroutineTest, AnEnumeratorFinishedInItsFirstStepLeavesNothing)
{
    EXPECT_EQ(m_Script->StartCoroutine("Outer", nullptr), nullptr); // refused: a parameter is required
    Events().clear();
    // With 0 steps the loop never yields, so the enumerator ends in the call that starts it. The
    // null handle here means "already over", not "refused"; the event proves that the step ran.
    ScriptingObjectPtr handle = m_Script->StartCoroutine_Auto(AsObject(InstanceOf<CoScript>(m_Script)->Inner(0)));
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(CountCoroutines(*m_Script), 0);
    // Record puts the moment in front of the text: "setup" before the first frame, then the frame
    // number and its phase.
    EXPECT_EQ(Events(), Events_{"setup inner 1"});
}

TEST_F(CoroutineTest, ANestedEnumeratorRunsAtOnceAndTheOuterResumesWhenItEnds)
{
    // Ends in its first step: the outer resumes next frame.
    EXPECT_NE(m_Script->StartCoroutine("Outer", BoxInt(0)), nullptr);
    RunFrame();
    // The nested one was over before the outer could wait for it, yet the outer doesn't go on at
    // once; it resumes as after a yield of null.
    EXPECT_EQ(Events(), (Events_{"setup outer 1", "setup inner 1", "f1 after-update outer 2"}));
    // Runs on: the outer resumes in the step in which the nested one ends.
    Events().clear();
    EXPECT_NE(m_Script->StartCoroutine("Outer", BoxInt(1)), nullptr);
    // The outer and the nested coroutine are both listed while the one waits for the other.
    EXPECT_EQ(CountCoroutines(*m_Script), 2);
    RunFrame();
    // Both events fall in f2: the end of the nested coroutine resumes its waiter directly, without
    // a further frame. "between" marks what is recorded after one frame and before the next.
    EXPECT_EQ(Events(), (Events_{"between outer 1", "between inner 1", "f2 after-update inner more",
                                 "f2 after-update outer 2"}));
    EXPECT_EQ(CountCoroutines(*m_Script), 0);
}

TEST_F(CoroutineTest, YieldingTheHandleOfAFinishedCoroutineContinuesInTheSameStep)
{
    EXPECT_NE(m_Script->StartCoroutine("WaitOnFinished", nullptr), nullptr);
    RunFrames(3);
    // In f1 the short one ends and the waiter passes its first null without an event. In f2 it
    // yields the finished handle and reaches "waiter 3" in the same step, as there is nothing left
    // to wait for.
    EXPECT_EQ(Events(), (Events_{"setup short 1", "setup waiter 1", "f1 after-update short 2",
                                 "f2 after-update waiter yields handle", "f2 after-update waiter 3"}));
    EXPECT_EQ(CountCoroutines(*m_Script), 0);
}

TEST_F(CoroutineTest, StopByNameCancelsEveryContinuationOfThatNameAndDetachesTheFirstListed)
{
    // Two of the name that wait on coroutines of their own, then one that loops.
    ASSERT_NE(m_Script->StartCoroutine("Loop", BoxInt(1)), nullptr);
    ASSERT_NE(m_Script->StartCoroutine("Loop", BoxInt(1)), nullptr);
    ASSERT_NE(m_Script->StartCoroutine("Loop", BoxInt(0)), nullptr);
    // The two waiters have no continuation under this name, because it is their awaited coroutines
    // that are queued. Cancelling therefore hits only the looping one, and the detaching takes one
    // waiter more.
    m_Script->StopCoroutine("Loop");
    RunFrames(3);
    // The loop's continuation was cancelled, the first waiter detached; the second waiter goes on.
    EXPECT_EQ(Events(), (Events_{"setup awaited 1", "setup awaited 1", "setup loop", "f1 after-update awaited 2",
                                 "f1 after-update awaited 2", "f1 after-update waiter resumed"}));
    EXPECT_EQ(CountCoroutines(*m_Script), 0);
}

TEST_F(CoroutineTest, StopAllFromInsideAStepEndsTheRunningCoroutineAfterItsStep)
{
    // Null although the first step reached its yield: the coroutine was stopped from within and is
    // over when the call returns.
    EXPECT_EQ(m_Script->StartCoroutine("StopsAll", nullptr), nullptr);
    RunFrames(2);
    EXPECT_EQ(Events(), (Events_{"setup a", "setup b"}));
    EXPECT_EQ(CountCoroutines(*m_Script), 0);
}

TEST_F(CoroutineTest, StoppingByEnumeratorAndByHandleEndsThatCoroutineOnly)
{
    // The enumerator is kept because stopping by enumerator needs the very object the coroutine
    // was started with.
    System::Object* first = AsObject(InstanceOf<CoScript>(m_Script)->OneFrame("first"));
    ASSERT_NE(m_Script->StartCoroutine_Auto(first), nullptr);
    ScriptingObjectPtr second = m_Script->StartCoroutine_Auto(AsObject(InstanceOf<CoScript>(m_Script)->OneFrame("second")));
    ASSERT_NE(second, nullptr);
    ASSERT_NE(m_Script->StartCoroutine_Auto(AsObject(InstanceOf<CoScript>(m_Script)->OneFrame("third"))), nullptr);
    m_Script->StopCoroutineViaEnumerator_Auto(first);
    m_Script->StopCoroutine_Auto(GetCoroutineOfHandle(second));
    EXPECT_EQ(CountCoroutines(*m_Script), 1);
    RunFrame();
    EXPECT_EQ(Events(), (Events_{"setup first 1", "setup second 1", "setup third 1", "f1 after-update third 2"}));
    // The record of a stopped coroutine can still be read here through its handle.
    EXPECT_TRUE(GetCoroutineOfHandle(second)->m_DoneRunning);
}

TEST_F(CoroutineTest, AStepThatRaisesEndsTheCoroutineAndItsWaiter)
{
    EXPECT_NE(m_Script->StartCoroutine("WaitsOnThrower", nullptr), nullptr);
    // Opened after the start, so the one entry expected below belongs to the resumed step.
    LogCapture log;
    RunFrames(2);
    // "outer resumed" is missing: the waiter ends with the coroutine it waited for and isn't
    // resumed as if that had finished normally.
    EXPECT_EQ(Events(), (Events_{"setup outer", "setup thrower 1"}));
    EXPECT_EQ(CountCoroutines(*m_Script), 0);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries()[0].m_Message.find("step failed"), std::string::npos) << log.Entries()[0].m_Message;
    // The error is logged against the component that ran the coroutine, although the exception
    // came from a nested enumerator.
    EXPECT_EQ(log.Entries()[0].m_InstanceID, m_Script->GetInstanceID());
}

TEST_F(CoroutineTest, ASecondWaiterOnOneCoroutineIsRefusedAndEnds)
{
    CoScript* script = InstanceOf<CoScript>(m_Script);
    script->m_Shared = m_Script->StartCoroutine_Auto(AsObject(script->OneFrame("shared")));
    ASSERT_NE(script->m_Shared, nullptr);
    ASSERT_NE(m_Script->StartCoroutine("WaitOnShared", nullptr), nullptr);
    LogCapture log;
    // Null, because the refused waiter ends at its yield. Its first step has run by then, so
    // "setup waiting" is recorded twice but "resumed" only once.
    EXPECT_EQ(m_Script->StartCoroutine("WaitOnShared", nullptr), nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, "Another coroutine is already waiting for this coroutine!\n"
                                          "Currently only one coroutine can wait for another coroutine!");
    // A plain log entry, neither a warning nor an error.
    EXPECT_EQ(log.Entries()[0].m_LogType, kLogTypeLog);
    RunFrame();
    EXPECT_EQ(Events(), (Events_{"setup shared 1", "setup waiting", "setup waiting", "f1 after-update shared 2",
                                 "f1 after-update resumed"}));
}

TEST_F(CoroutineTest, StartingByNameMatchesTheArgumentToTheParameter)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        ScriptingObjectPtr m_Argument;
        const char* m_Event;
    } cases[] = {
        {BoxInt(7), "setup int 7"},
        {BoxFloat(2.9f), "setup int 2"},          // truncated
        {BoxDouble(-2.9), "setup int -2"},
        {BoxFloat(3.0e9f), "setup int 2147483647"}, // saturated
        {BoxDouble(-3.0e9), "setup int -2147483648"},
        {BoxFloat(nan), "setup int 0"},
    };
    for (const auto& c : cases)
    {
        Events().clear();
        // Null for every case, since TakeInt returns no enumerator; the event shows that it was
        // called all the same.
        EXPECT_EQ(m_Script->StartCoroutine("TakeInt", c.m_Argument), nullptr);
        EXPECT_EQ(Events(), Events_{c.m_Event});
    }
    // A string cannot be passed to an int: the reflective call refuses it.
    Events().clear();
    LogCapture log;
    // "7" isn't parsed as a number. The method doesn't run, and the refusal is logged as an error
    // text instead of reaching the caller.
    m_Script->StartCoroutine("TakeInt", Vorpex::NewString("7"));
    EXPECT_EQ(Events(), Events_{});
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries()[0].m_Message.find("cannot be converted"), std::string::npos) << log.Entries()[0].m_Message;
}

TEST_F(CoroutineTest, StartingByNameRefusesWhatCannotBeCalled)
{
    LogCapture log;
    m_Script->StartCoroutine("TakeInt", nullptr);
    m_Script->StartCoroutine("TakeTwo", BoxInt(1));
    m_Script->StartCoroutine("Missing", nullptr);
    // The first three calls fail because of the method or its arguments. The two after this line
    // would be valid but for the inactive game object.
    m_GameObject->SetActive(false);
    m_Script->StartCoroutine("TakeInt", BoxInt(1));
    EXPECT_EQ(m_Script->StartCoroutine_Auto(AsObject(InstanceOf<CoScript>(m_Script)->OneFrame("never"))), nullptr);
    std::vector<std::string> messages;
    for (const LogCapture::Entry& entry : log.Entries())
    {
        messages.push_back(entry.m_Message);
        EXPECT_EQ(entry.m_LogType, kLogTypeError);
    }
    // One message for each of the five calls, in call order. A start by name mentions the method;
    // a start by enumerator has no name to give.
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "Failed to call function TakeInt of class CoScript\n"
                            "Calling function TakeInt with no parameters but the function requires 1.",
                            "Failed to call function TakeTwo of class CoScript\n"
                            "Calling function TakeTwo with 1 parameter but the function requires 2.",
                            "Coroutine 'Missing' couldn't be started!",
                            "Coroutine 'TakeInt' couldn't be started because the the game object 'Hero' is inactive!",
                            "Coroutine couldn't be started because the the game object 'Hero' is inactive!",
                        }));
    EXPECT_EQ(Events(), Events_{});
}

TEST_F(CoroutineTest, AContinuationForAnotherComponentIsRefused)
{
    // Lives on its own game object, which the fixture doesn't know, so the test destroys it at the
    // end.
    Nuvra::ScriptBehaviour* other = AddScript(CoScript::VorpexClass(), CreateGameObjectWithTransform("Other"));
    ASSERT_NE(other, nullptr);
    // A start by name returns the native record itself, whereas StartCoroutine_Auto returns the
    // managed handle, from which GetCoroutineOfHandle leads to the record.
    Coroutine* running = m_Script->StartCoroutine("Loop", BoxInt(0));
    ASSERT_NE(running, nullptr);
    LogCapture log;
    Coroutine::Continue(other, running);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, "Coroutine continue failure");
    // Still only the first step: the refused call didn't advance the coroutine.
    EXPECT_EQ(Events(), Events_{"setup loop"});
    DestroyGameObjectHierarchy(*other->GetGameObjectPtr());
}

TEST_F(CoroutineTest, DestroyingTheComponentFromInsideItsCoroutineEndsIt)
{
    // The step destroys its own component; the continuation finds it gone.
    struct Local
    {
        static Vorpex::ManagedEnumerator Body(NuvraEngine::Object* script)
        {
            Record("step 1");
            co_yield nullptr;
            Record("destroying");
            // Destroys the component while its coroutine is running. The step still goes on to the
            // next yield, so the frame and the record must survive until then.
            DestroyObjectChecked(NativeOf(script), false);
            co_yield nullptr;
            Record("never");
        }
    };
    ASSERT_NE(m_Script->StartCoroutine_Auto(AsObject(Local::Body(InstanceOf<CoScript>(m_Script)))), nullptr);
    RunFrames(3);
    // f2 and f3 add nothing, so the yield after the destruction is never resumed.
    EXPECT_EQ(Events(), (Events_{"setup step 1", "f1 after-update destroying"}));
    EXPECT_EQ(m_GameObject->QueryComponentExactClass(ClassIDs::ScriptBehaviour), nullptr);
}

TEST_F(CoroutineTest, TheCollectorKeepsWhatOnlyARunningCoroutineHolds)
{
    EXPECT_NE(m_Script->StartCoroutine("HoldsALocal", nullptr), nullptr);
    // Collects before each frame, so the local has to survive both waits: the first collection
    // comes before the resume in f1, the second before the one in f2 that reads it. The third
    // round runs after the coroutine has ended.
    for (int i = 0; i < 3; ++i)
    {
        ScriptingCollectGarbage();
        RunFrame();
    }
    EXPECT_EQ(Events(), Events_{"f2 after-update power 42"});
}

TEST_F(CoroutineTest, AnEndedRecordStaysUntilItsHandleIsFinalized)
{
    // The allocator behind kMemScriptManager, the label coroutine records are allocated with; its
    // count shows below when the record is freed.
    BaseAllocator* allocator = GetMemoryManager().GetAllocator(kMemScriptManager);
    ASSERT_NE(allocator, nullptr);
    ScriptingObjectPtr handle = m_Script->StartCoroutine_Auto(AsObject(InstanceOf<CoScript>(m_Script)->OneFrame("kept")));
    ASSERT_NE(handle, nullptr);
    // A raw pointer to the record, valid only until the handle is finalised.
    Coroutine* record = GetCoroutineOfHandle(handle);
    RunFrames(2);
    // Ended and unlisted; the handle keeps its memory readable.
    EXPECT_EQ(CountCoroutines(*m_Script), 0);
    EXPECT_TRUE(record->m_DoneRunning);
    EXPECT_FALSE(record->IsInList());
    // The finaliser (run by the main thread's drain) frees it.
    const int before = allocator->GetNumberOfAllocations();
    // Called directly, so the test doesn't depend on when a collection would run it. Exactly one
    // allocation must go, and the handle must no longer lead to the freed record.
    static_cast<NuvraEngine::Coroutine*>(handle)->Finalize();
    EXPECT_EQ(allocator->GetNumberOfAllocations(), before - 1);
    EXPECT_EQ(GetCoroutineOfHandle(handle), nullptr);
}

// --- Resuming after a yield of null ------------------------------------------
// These coroutines resume from the delayed-call manager's next-frame array,
// which keeps the pass's look-up of the component from one frame to the next.

// Update and LateUpdate around the resumes.
class FrameOrderScript : public ScriptBehaviour
{
    VORPEX_CLASS(FrameOrderScript, ScriptBehaviour)

    void Update() { Record("Update"); }
    void LateUpdate() { Record("LateUpdate"); }
};

VORPEX_BEGIN_CLASS(FrameOrderScript, "Tests", "FrameOrderScript", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(LateUpdate)
VORPEX_END_CLASS()

void RecordNamedCall(Object*, void* name)
{
    // The user data is a string literal with its const cast away; it is only read, and no clean-up
    // function is passed with it.
    Record(static_cast<const char*>(name));
}

// Belongs to no script, so a test can start it on any component. It never ends by itself, and it
// keeps the name's pointer across yields.
Vorpex::ManagedEnumerator LoopNamed(const char* name)
{
    for (;;)
    {
        Record(name);
        co_yield nullptr;
    }
}

// The events a LoopNamed coroutine should leave, with both frames included: ("loop", 3, 4) gives
// "f3 after-update loop" and "f4 after-update loop".
Events_ LoopEvents(const char* name, int firstFrame, int lastFrame)
{
    Events_ events;
    for (int frame = firstFrame; frame <= lastFrame; ++frame)
        events.push_back("f" + std::to_string(frame) + " after-update " + name);
    return events;
}

TEST_F(CoroutineTest, AYieldOfNullResumesAfterUpdateBeforeLateUpdateInCreationOrderWithOtherCalls)
{
    // Shares the game object with the script from SetUp, which records nothing here because
    // g_StartFromUpdate is false.
    Nuvra::ScriptBehaviour* ordered = AddScript(FrameOrderScript::VorpexClass());
    ASSERT_NE(ordered, nullptr);
    DelayedCallManager& calls = GetDelayedCallManager();
    const int32_t owner = ordered->GetInstanceID();
    // Three calls due at the same time: the timed ones made before and after
    // the coroutine's first yield keep their places around its resume.
    calls.CallDelayed(&RecordNamedCall, owner, const_cast<char*>("timed before"), nullptr, kRunDynamicFrameRate, 0.0f, 0.0f);
    ASSERT_NE(ordered->StartCoroutine_Auto(AsObject(LoopNamed("loop"))), nullptr);
    calls.CallDelayed(&RecordNamedCall, owner, const_cast<char*>("timed after"), nullptr, kRunDynamicFrameRate, 0.0f, 0.0f);
    RunFrames(2);
    // In f1 the resume stands between the two timed calls, in the order in which the three were
    // made. The timed calls run once, so in f2 only the loop is left between Update and
    // LateUpdate.
    EXPECT_EQ(Events(), (Events_{"setup loop", "f1 update Update", "f1 after-update timed before",
                                 "f1 after-update loop", "f1 after-update timed after", "f1 late LateUpdate",
                                 "f2 update Update", "f2 after-update loop", "f2 late LateUpdate"}));
}

TEST_F(CoroutineTest, AnOwnerDestroyedBetweenYieldsOfNullEndsItsCoroutineAndAnyOtherObjectDoesNot)
{
    const struct
    {
        const char* m_Destroyed;
        bool m_GoesOn;
    } cases[] = {
        {"another object", true},
        {"the component", false},
        {"the game object", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Destroyed);
        GameObject* gameObject = CreateGameObjectWithTransform("Owner");
        Nuvra::ScriptBehaviour* owner = AddScript(CoScript::VorpexClass(), gameObject);
        // Destroyed in the first case only, to show that removing an unrelated object doesn't end
        // the loop.
        GameObject* bystander = CreateGameObjectWithTransform("Bystander");
        ASSERT_NE(owner, nullptr);
        ASSERT_NE(owner->StartCoroutine_Auto(AsObject(LoopNamed("loop"))), nullptr);
        // Two frames: the second resume starts from the first one's look-up.
        RunFrames(2);
        Events().clear();
        LogCapture log;
        const std::string destroyed = c.m_Destroyed;
        if (destroyed == "another object")
            DestroyGameObjectHierarchy(*bystander);
        else if (destroyed == "the component")
            DestroyObjectChecked(owner, false);
        else
            DestroyGameObjectHierarchy(*gameObject);
        // The clock runs on from case to case, so the expected frames are counted from here: after
        // the first case's two frames this is 2, and the loop must show in f3 and f4.
        const int32_t frame = m_Clock.m_FrameCount;
        RunFrames(2);
        EXPECT_EQ(Events(), c.m_GoesOn ? LoopEvents("loop", frame + 1, frame + 2) : Events_{});
        // A look-up kept past the erase would hand the call a freed object.
        EXPECT_TRUE(log.Entries().empty()) << log.Entries()[0].m_Message;
        // Whatever the case left alive goes before the next one.
        if (destroyed != "the game object")
            DestroyGameObjectHierarchy(*gameObject);
        if (destroyed != "another object")
            DestroyGameObjectHierarchy(*bystander);
        Events().clear();
    }
}

TEST_F(CoroutineTest, ADisabledOwnerGoesOnYieldingNullAndADeactivatedOneStops)
{
    ASSERT_NE(m_Script->StartCoroutine_Auto(AsObject(LoopNamed("loop"))), nullptr);
    RunFrame();
    // Disabling the component leaves its coroutines running; only deactivating the game object,
    // further down, ends them.
    m_Script->SetEnabled(false);
    RunFrames(2);
    EXPECT_EQ(Events(), (Events_{"setup loop", "f1 after-update loop", "f2 after-update loop", "f3 after-update loop"}));
    Events().clear();
    m_GameObject->SetActive(false);
    RunFrames(2);
    EXPECT_EQ(Events(), Events_{});
    // Zero means that the coroutine was removed, not just held back until the object is active
    // again.
    EXPECT_EQ(CountCoroutines(*m_Script), 0);
}

TEST_F(CoroutineTest, EachWayOfStoppingEndsACoroutineWaitingOnAYieldOfNull)
{
    const char* const ways[] = {"by name", "all", "by record", "by enumerator"};
    // Each round starts the same pair and stops one of them in a different way. "other" was
    // started from an enumerator, so stopping "Loop" by name must not touch it.
    for (const char* way : ways)
    {
        SCOPED_TRACE(way);
        Events().clear();
        Coroutine* running = m_Script->StartCoroutine("Loop", BoxInt(0));
        ASSERT_NE(running, nullptr);
        // A second coroutine of the component, stopped only by StopAllCoroutines.
        ASSERT_NE(m_Script->StartCoroutine_Auto(AsObject(LoopNamed("other"))), nullptr);
        RunFrames(2);
        LogCapture log;
        const std::string stop = way;
        if (stop == "by name")
            m_Script->StopCoroutine("Loop");
        else if (stop == "all")
            m_Script->StopAllCoroutines();
        else if (stop == "by record")
            m_Script->StopCoroutine_Auto(running);
        else
            m_Script->StopCoroutineViaEnumerator_Auto(running->m_Enumerator);
        Events().clear();
        const int32_t frame = m_Clock.m_FrameCount;
        RunFrames(2);
        EXPECT_EQ(Events(), stop == "all" ? Events_{} : LoopEvents("other", frame + 1, frame + 2));
        // The record has to leave the component's list at once; a coroutine that merely stopped
        // resuming would still be counted.
        EXPECT_EQ(CountCoroutines(*m_Script), stop == "all" ? 0 : 1);
        // A continuation left queued would come back for a record no longer its component's.
        EXPECT_TRUE(log.Entries().empty()) << log.Entries()[0].m_Message;
        // Ends "other" too, so the next round begins with no coroutine left over.
        m_Script->StopAllCoroutines();
    }
}

TEST_F(CoroutineTest, ACoroutineResumedFromAYieldOfNullStartsOthersForItselfAndAnotherComponent)
{
    Nuvra::ScriptBehaviour* other = AddScript(CoScript::VorpexClass(), CreateGameObjectWithTransform("Other"));
    ASSERT_NE(other, nullptr);
    struct Local
    {
        static Vorpex::ManagedEnumerator Body(CoScript* self, CoScript* other)
        {
            Record("starter 1");
            co_yield nullptr;
            // Resumed by the pass: each new coroutine's continuation is for its own component.
            NativeOf(other)->StartCoroutine_Auto(AsObject(other->OneFrame("other")));
            // Starting runs the first step inside this call, so "other 1" and "self 1" come before
            // "starter 2".
            NativeOf(self)->StartCoroutine_Auto(AsObject(self->OneFrame("self")));
            Record("starter 2");
            co_yield nullptr;
            Record("starter 3");
        }
    };
    LogCapture log;
    ASSERT_NE(m_Script->StartCoroutine_Auto(AsObject(
                  Local::Body(InstanceOf<CoScript>(m_Script), InstanceOf<CoScript>(other)))),
              nullptr);
    RunFrames(3);
    // In f2 the two new coroutines resume before the starter, because they yielded before it did
    // in f1. None of them resumes again within f1, although their continuations were queued while
    // that pass was running.
    EXPECT_EQ(Events(), (Events_{"setup starter 1", "f1 after-update other 1", "f1 after-update self 1",
                                 "f1 after-update starter 2", "f2 after-update other 2", "f2 after-update self 2",
                                 "f2 after-update starter 3"}));
    EXPECT_TRUE(log.Entries().empty()) << log.Entries()[0].m_Message;
    EXPECT_EQ(CountCoroutines(*m_Script), 0);
    EXPECT_EQ(CountCoroutines(*other), 0);
    DestroyGameObjectHierarchy(*other->GetGameObjectPtr());
}

TEST(CoroutineRecord, ReleasedFromItsHandleWhileStillListedIsUnlinkedFirst)
{
    CoroutineListNode head;
    head.MakeEmptyHead();
    Coroutine* record = NUVRA_NEW(Coroutine, kMemScriptManager)();
    // The state of a record held by its managed handle alone, so that releasing the handle is what
    // frees it. The test doesn't delete it itself.
    record->m_RefCount = 0;
    record->m_IsReferencedByManaged = 1;
    // An ended record has normally left its list by the time its handle is released; linking it
    // here sets up the exception.
    record->PushBack(head);
    LogCapture log;
    Coroutine::ReleaseFromManaged(record);
    // The list must be empty again, as a link left in the head would point into freed memory. The
    // entry logged is the text of the check that noticed the state.
    EXPECT_TRUE(head.IsEmptyHead());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, "coroutine->IsInList()");
}

TEST(HandleReference, EqualityTreatsNullAsAZeroHandle)
{
    using NuvraEngine::HandleReference;
    auto* zero = Vorpex::New<HandleReference>();
    auto* some = Vorpex::New<HandleReference>();
    auto* same = Vorpex::New<HandleReference>();
    zero->m_NativeHandle = nullptr;
    // A made-up address that is only compared and hashed, never dereferenced.
    some->m_NativeHandle = reinterpret_cast<void*>(uintptr_t{0x1234});
    same->m_NativeHandle = some->m_NativeHandle;
    EXPECT_TRUE(HandleReference::op_Equality(nullptr, nullptr));
    // A null reference and an object with a zero handle count as equal from either side, so code
    // may test a reference against null to learn whether it holds a handle.
    EXPECT_TRUE(HandleReference::op_Equality(nullptr, zero));
    EXPECT_TRUE(HandleReference::op_Equality(zero, nullptr));
    EXPECT_FALSE(HandleReference::op_Equality(nullptr, some));
    EXPECT_TRUE(HandleReference::op_Equality(some, same));
    EXPECT_FALSE(HandleReference::op_Equality(some, zero));
    EXPECT_TRUE(some->Equals(same));
    // An object of another class is unequal, and must be turned down before its memory is read as
    // a handle.
    EXPECT_FALSE(some->Equals(Vorpex::New<Turret>()));
    EXPECT_EQ(some->GetHashCode(), 0x1234);
}
} // namespace
} // namespace Nuvra::ScriptingTests
