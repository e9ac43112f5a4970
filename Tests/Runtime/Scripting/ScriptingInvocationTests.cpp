// Calling managed methods from the engine: arguments fitted to the method,
// the checked and value-returning forms, and exceptions kept, logged once
// with their context, never let into the engine.

#include "Runtime/Scripting/ScriptingInvocation.h"

#include "Platform/Vorpex/GCStress.h"
#include "Platform/Vorpex/GarbageCollector.h"
#include "Platform/Vorpex/ScriptingMethod.h"
#include "Platform/Vorpex/StackTrace.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gc/gc.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
using namespace ScriptingTests;

// A method with an int and one with a bool result, each failing on demand
// the two ways a managed method can (a managed raise, a C++ failure) and
// noting the frames it ran in.
class Gauge : public System::Object
{
    VORPEX_CLASS(Gauge, System::Object)
    int32_t Read(int32_t offset)
    {
        Note();
        return m_Level + offset;
    }
    bool IsFull()
    {
        Note();
        return m_Level >= 100;
    }

    int32_t m_Level;
    int32_t m_Failure; // 0 none, 1 a managed raise, 2 a C++ failure
    int32_t m_DepthInside;
    std::string* m_TraceInside;

private:
    void Note()
    {
        m_DepthInside = Vorpex::GetStackDepth();
        if (m_TraceInside != nullptr)
            *m_TraceInside = Vorpex::FormatCurrentStackTrace(0);
        if (m_Failure == 1)
            Vorpex::RaiseException(System::InvalidOperationException::VorpexClass(), "gauge stuck");
        if (m_Failure == 2)
            throw std::runtime_error("gauge wiring");
    }
};

VORPEX_BEGIN_CLASS(Gauge, "Tests", "Gauge", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(Read)
    VORPEX_METHOD(IsFull)
VORPEX_END_CLASS()

// The bool and int forms take a primitive result without boxing it; that
// path keeps the boxed path's frame, exception handling, logging and stress
// point.
TEST(ScriptingInvocationUnboxed, KeepsTheFrameTheExceptionsAndTheirLog)
{
    struct Case
    {
        const char* m_Name;
        int32_t m_Level;
        int32_t m_Failure;
        int32_t m_Int;             // InvokeReturningInt(Read(5))
        bool m_Bool;               // InvokeReturningBool(IsFull())
        const char* m_LogMessage;  // of each call; null when it logs nothing
    };
    const Case cases[] = {
        {"values", 100, 0, 105, true, nullptr},
        {"values below", 7, 0, 12, false, nullptr},
        {"managed raise", 100, 1, 0, false, "InvalidOperationException: gauge stuck"},
        {"C++ failure", 100, 2, 0, false, "Exception: gauge wiring"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.m_Name);
        Gauge* gauge = Vorpex::New<Gauge>();
        gauge->m_Level = test.m_Level;
        gauge->m_Failure = test.m_Failure;
        std::string trace;
        gauge->m_TraceInside = &trace;
        ScriptingInvocation read(Gauge::VorpexClass(), "Read");
        read.m_Object = gauge;
        read.m_ContextInstanceId = -40;
        read.m_Arguments.AddInt(5);
        ScriptingInvocation full(Gauge::VorpexClass(), "IsFull");
        full.m_Object = gauge;
        full.m_ContextInstanceId = -42;

        const int depth = Vorpex::GetStackDepth();
        LogCapture log;
        ScriptingObjectPtr exception = reinterpret_cast<ScriptingObjectPtr>(0x1); // reset by the call
        EXPECT_EQ(read.InvokeReturningInt(exception), test.m_Int);
        EXPECT_EQ(gauge->m_DepthInside, depth + 1);
        EXPECT_NE(trace.find("Tests.Gauge:Read (System.Int32)"), std::string::npos) << trace;
        EXPECT_EQ(Vorpex::GetStackDepth(), depth);
        EXPECT_EQ(exception != nullptr, test.m_Failure != 0);
        EXPECT_EQ(read.m_Exception, exception);

        exception = reinterpret_cast<ScriptingObjectPtr>(0x1);
        EXPECT_EQ(full.InvokeReturningBool(exception), test.m_Bool);
        EXPECT_NE(trace.find("Tests.Gauge:IsFull ()"), std::string::npos) << trace;
        EXPECT_EQ(Vorpex::GetStackDepth(), depth);
        EXPECT_EQ(exception != nullptr, test.m_Failure != 0);
        EXPECT_EQ(full.m_Exception, exception);

        const std::vector<LogCapture::Entry> entries = log.Entries();
        if (test.m_LogMessage == nullptr)
        {
            EXPECT_TRUE(entries.empty());
            continue;
        }
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].m_Message, test.m_LogMessage);
        EXPECT_EQ(entries[0].m_LogType, kLogTypeException);
        EXPECT_EQ(entries[0].m_InstanceID, -40);
        EXPECT_EQ(entries[1].m_InstanceID, -42);
    }
}

TEST(ScriptingInvocationUnboxed, AllocatesNothingAndStillCollectsUnderStress)
{
    Gauge* gauge = Vorpex::New<Gauge>();
    gauge->m_Level = 1;
    ScriptingInvocation read(Gauge::VorpexClass(), "Read");
    read.m_Object = gauge;
    read.m_Arguments.AddInt(2);
    ScriptingObjectPtr exception = nullptr;
    // With the suite's stress mode every call would collect: off while counting bytes.
    const uint32_t interval = Vorpex::GetGCStressInterval();
    Vorpex::SetGCStressInterval(0);
    // 4,000 boxed ints are over 60 KB of boxes: the batches refill many times.
    constexpr int kCalls = 4000;
    const size_t boxedBefore = GC_get_total_bytes();
    for (int i = 0; i < kCalls; ++i)
        read.Invoke(exception);
    const size_t boxedBytes = GC_get_total_bytes() - boxedBefore;
    const size_t before = GC_get_total_bytes();
    int32_t sum = 0;
    for (int i = 0; i < kCalls; ++i)
        sum += read.InvokeReturningInt(exception);
    EXPECT_EQ(sum, 3 * kCalls);
    EXPECT_GT(boxedBytes, size_t{kCalls} * 16);
    EXPECT_EQ(GC_get_total_bytes() - before, 0u);

    // The stress mode's collection on every invocation happens here too.
    Vorpex::SetGCStressInterval(1u << 30);
    const size_t collections = Vorpex::GetCollectionCount();
    for (int i = 0; i < 3; ++i)
        read.InvokeReturningInt(exception);
    const size_t stressed = Vorpex::GetCollectionCount() - collections;
    Vorpex::SetGCStressInterval(interval);
    EXPECT_EQ(stressed, 3u);
}

// What the unboxed path does not take goes the boxed way with its errors:
// too few arguments (nothing runs) and a missing method.
TEST(ScriptingInvocationUnboxed, CallsItCannotMakeTakeTheBoxedPathsErrors)
{
    Gauge* gauge = Vorpex::New<Gauge>();
    gauge->m_Level = 100;
    ScriptingInvocation read(Gauge::VorpexClass(), "Read");
    read.m_Object = gauge;
    ScriptingInvocation missing;
    LogCapture log;
    ScriptingObjectPtr exception = nullptr;
    EXPECT_EQ(read.InvokeReturningInt(exception), 0);
    EXPECT_EQ(gauge->m_DepthInside, 0);
    EXPECT_FALSE(missing.InvokeReturningBool(exception));
    const std::vector<LogCapture::Entry> entries = log.Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].m_Message, "Managed method 'Read' takes 1 arguments; the call has 0");
    EXPECT_EQ(entries[1].m_Message, "Managed method 'Read' was expected to return System.Int32 but returned null");
    EXPECT_EQ(entries[2].m_Message, "A managed call was invoked without a method");
}

// The boxed form takes its box inline from the thread's batch. A box the
// caller holds stays its own: collections in between neither reclaim it nor
// hand its memory out again, and the stress mode still collects before the
// call and before the box.
TEST(ScriptingInvocation, ABoxedResultStaysTheCallersAcrossCollections)
{
    Gauge* gauge = Vorpex::New<Gauge>();
    gauge->m_Level = 1000;
    ScriptingInvocation read(Gauge::VorpexClass(), "Read");
    read.m_Object = gauge;
    read.m_Arguments.AddInt(0);
    ScriptingObjectPtr exception = nullptr;
    const uint32_t interval = Vorpex::GetGCStressInterval();
    Vorpex::SetGCStressInterval(0);
    ScriptingObjectPtr first = read.Invoke(exception);
    constexpr int kCalls = 3000; // the batch of boxes' size is refilled many times
    for (int i = 0; i < kCalls; ++i)
    {
        if (i % 1000 == 0)
            Vorpex::CollectGarbage();
        gauge->m_Level = i;
        ScriptingObjectPtr box = read.Invoke(exception);
        ASSERT_NE(box, first) << "call " << i;
        ASSERT_EQ(*static_cast<int32_t*>(ScriptingObjectUnbox(box)), i);
    }
    EXPECT_EQ(*static_cast<int32_t*>(ScriptingObjectUnbox(first)), 1000);

    Vorpex::SetGCStressInterval(1);
    const size_t collections = Vorpex::GetCollectionCount();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(*static_cast<int32_t*>(ScriptingObjectUnbox(read.Invoke(exception))), kCalls - 1);
    const size_t stressed = Vorpex::GetCollectionCount() - collections;
    Vorpex::SetGCStressInterval(interval);
    EXPECT_GE(stressed, 6u);
}

// A method record without a thunk (a look-up that found a method nothing can
// call) is reported and not run, whichever form calls it.
TEST(ScriptingInvocation, AMethodWithoutAThunkIsReportedAndNotRun)
{
    Vorpex::ScriptingMethod ghost;
    ghost.m_Name = "Ghost";
    ghost.m_Class = Gauge::VorpexClass();
    ScriptingInvocation call(&ghost);
    call.m_Object = Vorpex::New<Gauge>();
    const int depth = Vorpex::GetStackDepth();
    LogCapture log;
    ScriptingObjectPtr exception = reinterpret_cast<ScriptingObjectPtr>(0x1); // reset by the call
    EXPECT_EQ(call.Invoke(exception), nullptr);
    EXPECT_EQ(exception, nullptr);
    EXPECT_EQ(call.m_Exception, nullptr);
    EXPECT_EQ(call.InvokeReturningInt(exception), 0);
    EXPECT_EQ(Vorpex::GetStackDepth(), depth);
    const std::vector<LogCapture::Entry> entries = log.Entries();
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[0].m_Message, "Managed method 'Ghost' of 'Tests.Gauge' cannot be invoked");
    EXPECT_EQ(entries[1].m_Message, "Managed method 'Ghost' of 'Tests.Gauge' cannot be invoked");
}

TEST(ScriptingInvocation, SurplusArgumentsAreDroppedToFitTheMethod)
{
    Turret* turret = Vorpex::New<Turret>();
    ScriptingInvocation fire(TurretMethod("Fire"));
    fire.m_Object = turret;
    fire.m_Arguments.AddInt(7);
    fire.m_Arguments.AddInt(99);
    EXPECT_FALSE(fire.Check());
    fire.AdjustArgumentsToMethod();
    ASSERT_EQ(fire.m_Arguments.GetCount(), 1);
    ScriptingObjectPtr exception = nullptr;
    EXPECT_EQ(fire.InvokeReturningInt(exception), 14);
    EXPECT_EQ(turret->m_LastPower, 7);
}

TEST(ScriptingInvocation, ACheckedCallWithTooFewArgumentsDoesNotRun)
{
    Turret* turret = Vorpex::New<Turret>();
    ScriptingInvocation aim(TurretMethod("Aim"));
    aim.m_Object = turret;
    aim.m_Arguments.AddInt(3);
    aim.AdjustArgumentsToMethod(); // never adds arguments
    LogCapture log;
    EXPECT_EQ(aim.InvokeChecked(), nullptr);
    EXPECT_EQ(aim.m_Exception, nullptr);
    EXPECT_EQ(turret->m_LastX, 0);
    EXPECT_TRUE(log.Entries().empty());

    aim.m_Arguments.AddFloat(0.5f);
    aim.InvokeChecked();
    EXPECT_EQ(turret->m_LastX, 3);
    EXPECT_EQ(turret->m_LastY, 0.5f);
}

TEST(ScriptingInvocation, AnExceptionIsLoggedOnceWithItsContextAndTheEngineGoesOn)
{
    // One frame of script updates: the first script raises, the next ones still run.
    Turret* turrets[] = {Vorpex::New<Turret>(), Vorpex::New<Turret>(), Vorpex::New<Turret>()};
    const int32_t instanceIDs[] = {-12, -14, -16};
    LogCapture log;
    for (int i = 0; i < 3; ++i)
    {
        ScriptingInvocation update(TurretMethod(i == 0 ? "Explode" : "Fire"));
        update.m_Object = turrets[i];
        update.m_ContextInstanceId = instanceIDs[i];
        if (i != 0)
            update.m_Arguments.AddInt(i);
        ScriptingObjectPtr result = update.InvokeChecked();
        EXPECT_EQ(result == nullptr, i == 0);
        EXPECT_EQ(update.m_Exception != nullptr, i == 0);
    }
    EXPECT_EQ(turrets[1]->m_FireCount, 1);
    EXPECT_EQ(turrets[2]->m_LastPower, 2);

    const std::vector<LogCapture::Entry> entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].m_Message, "Exception: boom");
    EXPECT_EQ(entries[0].m_Mode, 0x20104u);
    EXPECT_EQ(entries[0].m_LogType, kLogTypeException);
    EXPECT_EQ(entries[0].m_InstanceID, -12);
    EXPECT_NE(entries[0].m_StackTrace.find("Tests.Turret:Explode ()"), std::string::npos);
}

TEST(ScriptingInvocation, WithoutLoggingTheExceptionIsOnlyKept)
{
    ScriptingInvocation explode(TurretMethod("Explode"));
    explode.m_Object = Vorpex::New<Turret>();
    explode.m_LogException = false;
    LogCapture log;
    ScriptingObjectPtr exception = nullptr;
    EXPECT_EQ(explode.Invoke(exception), nullptr);
    EXPECT_NE(exception, nullptr);
    EXPECT_EQ(explode.m_Exception, exception);
    EXPECT_TRUE(log.Entries().empty());
}

TEST(ScriptingInvocation, BoolAndIntFormsAnswerFalseAndZeroWhenTheMethodRaises)
{
    Turret* turret = Vorpex::New<Turret>();
    turret->m_Ready = true;
    ScriptingInvocation ready(TurretMethod("IsReady"));
    ready.m_Object = turret;
    ScriptingObjectPtr exception = nullptr;
    EXPECT_TRUE(ready.InvokeReturningBool(exception));

    LogCapture log;
    ScriptingInvocation explode(TurretMethod("Explode"));
    explode.m_Object = turret;
    EXPECT_FALSE(explode.InvokeReturningBool(exception));
    EXPECT_NE(exception, nullptr);
    EXPECT_EQ(explode.InvokeReturningInt(exception), 0);
    EXPECT_NE(exception, nullptr);
}

// Regression: the value was read from the result without checking its
// class, so a bool box was read as four bytes and an int as a bool.
TEST(ScriptingInvocation, BoolAndIntFormsRefuseAResultOfAnotherType)
{
    Turret* turret = Vorpex::New<Turret>();
    turret->m_Ready = true;
    ScriptingInvocation ready(TurretMethod("IsReady"));
    ready.m_Object = turret;
    ScriptingInvocation fire(TurretMethod("Fire"));
    fire.m_Object = turret;
    fire.m_Arguments.AddInt(7);
    ScriptingInvocation aim(TurretMethod("Aim")); // returns nothing
    aim.m_Object = turret;
    aim.m_Arguments.AddInt(1);
    aim.m_Arguments.AddFloat(2.0f);

    LogCapture log;
    ScriptingObjectPtr exception = nullptr;
    EXPECT_EQ(ready.InvokeReturningInt(exception), 0);
    EXPECT_FALSE(fire.InvokeReturningBool(exception));
    EXPECT_FALSE(aim.InvokeReturningBool(exception));
    EXPECT_EQ(exception, nullptr);
    const std::vector<LogCapture::Entry> entries = log.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].m_Message, "Managed method 'IsReady' was expected to return System.Int32 but returned System.Boolean");
    EXPECT_EQ(entries[1].m_Message, "Managed method 'Fire' was expected to return System.Boolean but returned System.Int32");
    EXPECT_EQ(entries[2].m_Message, "Managed method 'Aim' was expected to return System.Boolean but returned null");
}

TEST(ScriptingInvocation, FindsItsMethodByNameWhateverAssemblyIsNamed)
{
    ScriptingInvocation twice("Wrong.dll", "Tests", "Turret", "Twice");
    twice.m_Arguments.AddInt(21);
    ScriptingObjectPtr exception = nullptr;
    EXPECT_EQ(twice.InvokeReturningInt(exception), 42);

    EXPECT_EQ(ScriptingInvocation("Wrong.dll", "Tests", "Missing", "Twice").m_Method, nullptr);
    EXPECT_EQ(ScriptingInvocation(Turret::VorpexClass(), "Missing").m_Method, nullptr);
}

TEST(ScriptingInvocation, RefusesCallsItCannotMake)
{
    LogCapture log;
    // No method: the caller's look-up failed.
    ScriptingInvocation missing;
    EXPECT_EQ(missing.InvokeIgnoringException(), nullptr);
    // Fewer arguments than parameters, unchecked: the runtime would read past them.
    ScriptingInvocation aim(TurretMethod("Aim"));
    aim.m_Object = Vorpex::New<Turret>();
    EXPECT_EQ(aim.InvokeIgnoringException(), nullptr);
    EXPECT_EQ(log.Entries().size(), 2u);
}

TEST(ScriptingArgumentList, HoldsAtMostTenArguments)
{
    ScriptingArgumentList arguments;
    for (int i = 0; i < 10; ++i)
        arguments.AddInt(i);
    LogCapture log;
    arguments.AddString("eleventh");
    arguments.AddObject(nullptr);
    EXPECT_EQ(arguments.GetCount(), 10);
    EXPECT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(*static_cast<int32_t*>(arguments.GetArguments()[9]), 9);
}
} // namespace
} // namespace Nuvra
