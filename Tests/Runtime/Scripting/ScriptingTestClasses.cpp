/*
 * Gives the scripting tests managed classes with predictable results and brings the runtime up
 * once for the whole test binary. Tests look up Turret's methods by name, invoke them, and read
 * the outcome from its fields or the log. The fake trace utility is steered by static switches and
 * takes effect only while its image is listed ahead of the engine's, which ScopedScriptAssemblies
 * arranges. Whenever the list of assemblies changes, the engine class cache has to be rebuilt
 * after it, or look-ups would go on using classes from the former list.
 */
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"

#include "Platform/Vorpex/SystemExceptions.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "Tests/Runtime/Scripting/EngineStandIns.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace Nuvra::ScriptingTests
{
int FakeStackTraceUtility::s_SetProjectFolderCalls = 0;
bool FakeStackTraceUtility::s_SetProjectFolderRaises = false;
bool FakeStackTraceUtility::s_PostprocessRaises = false;
bool FakeStackTraceUtility::s_ExtractStackTraceRaises = false;

// Result and fields show different things: Fire(7) answers 14 while m_LastPower keeps 7, so a test
// can check the argument and the returned value separately.
int32_t Turret::Fire(int32_t power)
{
    ++m_FireCount;
    m_LastPower = power;
    return power * 2;
}

void Turret::Aim(int32_t x, float y)
{
    m_LastX = x;
    m_LastY = y;
}

void Turret::Explode()
{
    Vorpex::RaiseException(System::Exception::VorpexClass(), "boom");
}

void Turret::Report()
{
    // Logged while Report's own managed frame is on the stack, which is how the message's trace
    // comes to name Tests.Turret:Report().
    ErrorString("turret jammed");
}

System::String* FakeStackTraceUtility::ExtractStackTrace()
{
    if (s_ExtractStackTraceRaises)
        Vorpex::RaiseException(System::InvalidOperationException::VorpexClass(), "no trace");
    return Vorpex::NewString("Fake:Frame()");
}

System::String* FakeStackTraceUtility::PostprocessStacktrace(System::String* trace, bool stripEngineFrames)
{
    if (s_PostprocessRaises)
        Vorpex::RaiseException(System::InvalidOperationException::VorpexClass(), "no postprocessing");
    // The prefix proves that the trace went through here: "raw" becomes "processed:raw".
    // stripEngineFrames has no influence on the result.
    return Vorpex::NewString(("processed:" + std::string(Vorpex::StringToUtf8(trace).c_str())).c_str());
}

void FakeStackTraceUtility::ExtractStringFromExceptionInternal(System::Object* exception, System::String*& message,
                                                               System::String*& stackTrace)
{
    // The exception passed in is ignored, so while the fake is in use its real message does not
    // reach the log.
    message = Vorpex::NewString("fake message");
    stackTrace = Vorpex::NewString("fake trace");
}

void FakeStackTraceUtility::SetProjectFolder(System::String* folder)
{
    // Counted before the raise, so that a failing call counts as well.
    ++s_SetProjectFolderCalls;
    if (s_SetProjectFolderRaises)
        Vorpex::RaiseException(System::InvalidOperationException::VorpexClass(), "no folder");
}

VORPEX_BEGIN_CLASS(Turret, "Tests", "Turret", kTestImage, kTypeAttributePublic)
    VORPEX_FIELD(m_FireCount, kFieldPublic)
    VORPEX_FIELD(m_LastPower, kFieldPublic)
    VORPEX_FIELD(m_LastX, kFieldPublic)
    VORPEX_FIELD(m_LastY, kFieldPublic)
    VORPEX_FIELD(m_Ready, kFieldPublic)
    VORPEX_METHOD(Fire)
    VORPEX_METHOD(Aim)
    VORPEX_METHOD(IsReady)
    VORPEX_METHOD(Explode)
    VORPEX_METHOD(Report)
    VORPEX_METHOD(Twice)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(SharedInFirst, "Tests", "Shared", "First.dll", kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(SharedInSecond, "Tests", "Shared", "Second.dll", kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(FakeStackTraceUtility, "NuvraEngine", "StackTraceUtility", "FakeEngine.dll",
                   kTypeAttributePublic | kTypeAttributeAbstract)
    VORPEX_METHOD(ExtractStackTrace)
    VORPEX_METHOD(PostprocessStacktrace)
    VORPEX_METHOD(ExtractStringFromExceptionInternal)
    VORPEX_METHOD(SetProjectFolder)
VORPEX_END_CLASS()

void RefreshEngineClassCache()
{
    LogCapture quietLog;
    ConsoleCapture quietConsole;
    // The release makes the next call look the classes up anew; both captures are already in place
    // by then and stay until the function returns.
    ReleaseCommonScriptingClasses();
    GetCommonScriptingClasses();
}

void OpenDefaultScriptAssemblies()
{
    const char* names[] = {NuvraEngine::kEngineImageName, kTestImage};
    OpenScriptAssemblies(names, 2);
}

ScopedScriptAssemblies::ScopedScriptAssemblies(std::initializer_list<const char*> names)
{
    const std::vector<const char*> list(names);
    OpenScriptAssemblies(list.data(), list.size());
    RefreshEngineClassCache();
}

ScopedScriptAssemblies::~ScopedScriptAssemblies()
{
    // Goes back to the default list, not to the one before the constructor, so an inner scope
    // would not restore the list of an outer one.
    OpenDefaultScriptAssemblies();
    RefreshEngineClassCache();
}

ScriptingMethodPtr TurretMethod(const char* name)
{
    // With -1 the number of parameters does not matter: Explode with none, Fire with one and Aim
    // with two are all found this way.
    return ScriptingClassFindMethod(Turret::VorpexClass(), name, -1);
}

namespace
{
// Google Test runs SetUp once before the first test and TearDown after the last, and it owns the
// object registered below.
class ScriptingTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        NuvraEngine::RegisterScriptingApiClasses();
        // These calls are made for their effect, not their result: the classes are registered
        // before the runtime starts and before the assemblies that list them are opened.
        Turret::VorpexClass();
        SharedInFirst::VorpexClass();
        SharedInSecond::VorpexClass();
        FakeStackTraceUtility::VorpexClass();
        RegisterManagedStandIns();
        RegisterEngineStandIns();
        StartScriptingRuntimeForDataFolder("/nonexistent/Data");
        OpenDefaultScriptAssemblies();
        RefreshEngineClassCache();
        BuildScriptingClassTables();
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse: the assemblies are closed while the runtime is still up.
        CloseScriptAssemblies();
        CleanupScriptingRuntime();
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new ScriptingTestEnvironment);
} // namespace
} // namespace Nuvra::ScriptingTests
