// Start-up and shutdown of the scripting runtime.

#include "Runtime/Scripting/ScriptingRuntime.h"

#include "Platform/Vorpex/RuntimeStartup.h"
#include "Platform/Vorpex/ScriptingImage.h"
#include "Runtime/Core/Logging/StackTraceProvider.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingStackTrace.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
using namespace ScriptingTests;

TEST(ScriptingRuntimeStartup, HandsTheRuntimeTheManagedFolderAndTheRootDomain)
{
    // The test environment has already started the runtime for "/nonexistent/Data", so this is a
    // second start in the same process, and the directories checked below must follow the new
    // folder.
    ASSERT_TRUE(StartScriptingRuntimeForDataFolder("/app/Data"));

    EXPECT_TRUE(Vorpex::IsRuntimeInitialized());
    EXPECT_EQ(Vorpex::GetRootDomain()->m_Name, "VORPEX Root Domain");
    EXPECT_EQ(Vorpex::GetRuntimeConfigDirectory(), "/app/Data/Managed");
    EXPECT_EQ(Vorpex::GetRuntimeDataDirectory(), "/app/Data/Managed");
    EXPECT_EQ(Vorpex::GetRuntimeCommandLine(), std::vector<std::string>{""});
}

// Counts the messages that reach CountingProvider; the shutdown test zeroes it after the cleanup,
// so that only later messages count.
int s_ProviderCalls = 0;
void CountingProvider(const std::string& message, std::string& strippedTrace, std::string& fullTrace, int errorNumber,
                      std::string& file, int& line, uint32_t mode, int32_t instanceID)
{
    // Forwards to the real provider after counting, so the first Report still gets its script
    // trace.
    ++s_ProviderCalls;
    ScriptingStackTraceProvider(message, strippedTrace, fullTrace, errorNumber, file, line, mode, instanceID);
}

TEST(ScriptingRuntimeShutdown, LeavesLogMessagesWithoutScriptTraces)
{
    SetStackTraceProvider(&CountingProvider);
    Turret* turret = Vorpex::New<Turret>();
    {
        // While the runtime runs, a message from a script method carries its frame.
        LogCapture log;
        ScriptingInvocation report(TurretMethod("Report"));
        report.m_Object = turret;
        report.InvokeChecked();
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_NE(log.Entries()[0].m_StackTrace.find("Tests.Turret:Report()"), std::string::npos);
    }

    // The turret made before the cleanup is used again after it: the method still has to run and
    // log its message, only without a trace.
    CleanupScriptingRuntime();
    s_ProviderCalls = 0;
    {
        LogCapture log;
        ScriptingInvocation report(TurretMethod("Report"));
        report.m_Object = turret;
        report.InvokeChecked();
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].m_StackTrace, "");
    }
    // An empty trace alone could also come from a provider that ran and found nothing; the zero
    // count shows that it was not called at all.
    EXPECT_EQ(s_ProviderCalls, 0);
    EXPECT_FALSE(Vorpex::IsRuntimeInitialized());

    // The rest of the binary runs on a started runtime.
    StartScriptingRuntimeForDataFolder("/nonexistent/Data");
    // Looks the engine classes up again after the restart, as the test environment does after its
    // own start.
    RefreshEngineClassCache();
}
} // namespace
} // namespace Nuvra
