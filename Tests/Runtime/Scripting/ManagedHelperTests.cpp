// The managed helpers the engine calls by name: SetupCoroutine's step and
// member calls, and UnhandledExceptionHandler's report.

#include "ScriptingAPI/SetupCoroutine.h"
#include "ScriptingAPI/UnhandledExceptionHandler.h"

#include "Platform/Vorpex/SystemExceptions.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Object.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace Nuvra
{
namespace
{
using namespace ScriptingTests;
using NuvraEngine::SetupCoroutine;

// Yields twice and then ends, so stepping it three times gives "goes on", "goes on", "finished".
Vorpex::ManagedEnumerator TwoSteps()
{
    co_yield nullptr;
    co_yield nullptr;
}

TEST(SetupCoroutineMoveNext, WritesOneWhileTheEnumeratorGoesOnAndZeroAtItsEnd)
{
    // Called by name, as the engine steps a coroutine.
    ScriptingMethodPtr step = ScriptingClassFindMethod(
        FindScriptingClassInAssemblies("NuvraEngine.dll", "NuvraEngine", "SetupCoroutine"), "InvokeMoveNext", 2);
    ASSERT_NE(step, nullptr);
    ScriptingObjectPtr enumerator = TwoSteps().Get();
    // Neither 0 nor 1, so a first step that wrote nothing would be noticed.
    uint8_t result = 0xFF;
    void* resultAddress = &result;
    // Each element is the address of a variable holding the argument. The result pointer is itself
    // an argument, so it needs the variable resultAddress, and the array holds that variable's
    // address.
    void* arguments[] = {&enumerator, &resultAddress};
    std::vector<int> results;
    for (int i = 0; i < 3; ++i)
    {
        ScriptingObjectPtr exception = nullptr;
        ScriptingMethodInvoke(step, nullptr, arguments, &exception);
        EXPECT_EQ(exception, nullptr);
        results.push_back(result);
    }
    // The third step is the one that finds the end: the enumerator reports going on for each of
    // its two yields, and 0 only when resumed after the second.
    EXPECT_EQ(results, (std::vector<int>{1, 1, 0}));
}

TEST(SetupCoroutineMoveNext, RefusesAZeroResultAddress)
{
    // The enumerator is valid here, so the exception is due to the address alone. The next check
    // reverses this, with a valid address and a null enumerator, and expects a different class.
    const RaisedException raised = CatchManaged([] { SetupCoroutine::InvokeMoveNext(TwoSteps(), nullptr); });
    EXPECT_EQ(raised.m_ClassName, "ArgumentException");
    EXPECT_EQ(CatchManaged([] {
                  uint8_t result = 0;
                  SetupCoroutine::InvokeMoveNext(nullptr, &result);
              }).m_ClassName,
              "NullReferenceException");
}

TEST(SetupCoroutineInvokeMember, CallsTheMethodWithOrWithoutTheValue)
{
    Turret* turret = Vorpex::New<Turret>();
    int32_t power = 4;
    System::Object* boxed = Vorpex::BoxValue(Vorpex::ClassOf<int32_t>(), &power);
    System::Object* result = SetupCoroutine::InvokeMember(turret, Vorpex::NewString("Fire"), boxed);
    ASSERT_NE(result, nullptr);
    // Fire answers 8 for a power of 4 and leaves 4 in m_LastPower, so the two checks cover the
    // returned value and the argument's arrival separately.
    EXPECT_EQ(*static_cast<int32_t*>(Vorpex::UnboxValue(result)), 8);
    EXPECT_EQ(turret->m_LastPower, 4);

    turret->m_Ready = true;
    // A null value means "call without arguments", not "pass null", which is why the parameterless
    // IsReady is found. Its boxed bool is read as one byte.
    result = SetupCoroutine::InvokeMember(turret, Vorpex::NewString("IsReady"), nullptr);
    EXPECT_EQ(*static_cast<uint8_t*>(Vorpex::UnboxValue(result)), 1);
}

TEST(SetupCoroutineInvokeMember, RaisesForWhatItCannotCall)
{
    Turret* turret = Vorpex::New<Turret>();
    float wrongType = 1.0f;
    System::Object* boxedFloat = Vorpex::BoxValue(Vorpex::ClassOf<float>(), &wrongType);
    struct Case
    {
        System::Object* m_Behaviour;
        const char* m_Name;
        System::Object* m_Variable;
        const char* m_ClassName;
    };
    // The two failing Fire rows differ in the step that fails. Without a value, a method with no
    // parameters is looked for and none exists; with a boxed float the method is found by its one
    // parameter, and the argument's type is refused. Explode's own exception arrives as it was
    // raised, with no wrapper around it.
    const Case cases[] = {
        {nullptr, "Fire", nullptr, "NullReferenceException"},
        {turret, "Reload", nullptr, "MissingMethodException"},
        {turret, "Fire", nullptr, "MissingMethodException"}, // Fire takes one parameter
        {turret, "Fire", boxedFloat, "ArgumentException"},
        {turret, "Explode", nullptr, "Exception"},          // the method's own exception
    };
    for (const Case& c : cases)
    {
        const RaisedException raised = CatchManaged(
            [&] { SetupCoroutine::InvokeMember(c.m_Behaviour, Vorpex::NewString(c.m_Name), c.m_Variable); });
        EXPECT_EQ(raised.m_ClassName, c.m_ClassName) << c.m_Name;
    }
}

// Message and trace of each exception entry, in order: the message names
// the innermost exception, the outer ones show in the trace.
std::vector<std::string> ExceptionEntries(const LogCapture& log)
{
    std::vector<std::string> messages;
    for (const LogCapture::Entry& entry : log.Entries())
        if (entry.m_LogType == kLogTypeException)
            messages.push_back(entry.m_Message + "\n" + entry.m_StackTrace);
    return messages;
}

TEST(UnhandledExceptionHandler, ReportsEveryExceptionOfTheChainThenTellsTheEngine)
{
    // The engine subscribes the handler by name when the script assemblies are open.
    ScriptingInvocation registerCatcher(NuvraEngine::kEngineImageName, "NuvraEngine", "UnhandledExceptionHandler",
                                        "RegisterUECatcher");
    ASSERT_NE(registerCatcher.m_Method, nullptr);
    // Subscribes the handler for the whole process, hence the removal at the end of the test.
    registerCatcher.InvokeChecked();

    System::Exception* inner = Vorpex::NewException(System::ArgumentException::VorpexClass(), "inner");
    System::Exception* outer = Vorpex::NewException(System::InvalidOperationException::VorpexClass(), "outer");
    // Links the chain by hand, since neither exception is ever raised.
    outer->m_InnerException = inner;
    ConsoleCapture console;
    LogCapture log;
    // On a worker thread the engine's part returns once the report is written.
    bool returned = false;
    // The reports are made on a worker because on the main thread the engine would end the test
    // process before the log could be read.
    std::thread worker([&] {
        Vorpex::ScriptingThread* attached = ScriptingThreadAttach(ScriptingCurrentDomain());
        Vorpex::NotifyUnhandledException(outer, true);
        // Not an exception: nothing to write.
        Vorpex::NotifyUnhandledException(Vorpex::NewString("not an exception"), true);
        returned = true;
        ScriptingThreadDetach(attached);
    });
    worker.join();
    EXPECT_TRUE(returned);
    const std::vector<std::string> messages = ExceptionEntries(log);
    // One notification gives two entries, one for each exception in the chain, and the string
    // notification adds none.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("outer"), std::string::npos) << messages[0];
    // The first entry covers the chain from the outer exception on, the second only the inner one,
    // so "outer" must not occur in it.
    EXPECT_EQ(messages[1].find("outer"), std::string::npos) << messages[1];
    EXPECT_NE(messages[1].find("inner"), std::string::npos) << messages[1];

    // On the main thread the engine ends the process after the report.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process runs this test from its beginning up to this statement, so the
    // subscription and the worker's reports above happen there too before the process ends.
    EXPECT_DEATH(Vorpex::NotifyUnhandledException(outer, true), "");
    // Has to stay below the death check, which needs the handler subscribed. Left in place, it
    // would answer unhandled exceptions in later tests of the same process.
    Vorpex::RemoveUnhandledExceptionHandler(&NuvraEngine::UnhandledExceptionHandler::OnUnhandledException);
}

TEST(UnhandledExceptionHandler, RefusesNullArguments)
{
    EXPECT_EQ(CatchManaged([] { NuvraEngine::UnhandledExceptionHandler::OnUnhandledException(nullptr, nullptr); })
                  .m_ClassName,
              "NullReferenceException");
}
} // namespace
} // namespace Nuvra
