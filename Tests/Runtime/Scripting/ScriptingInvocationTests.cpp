// Calling managed methods from the engine: arguments fitted to the method,
// the checked and value-returning forms, and exceptions kept, logged once
// with their context, never let into the engine.

#include "Runtime/Scripting/ScriptingInvocation.h"

#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace Nuvra
{
namespace
{
using namespace ScriptingTests;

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
