// Script stack traces for log messages, and caught managed exceptions in
// the log.

#include "Runtime/Scripting/ScriptingStackTrace.h"

#include "Platform/Vorpex/StackTrace.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Runtime/Core/Logging/StackTraceProvider.h"
#include "Runtime/Scripting/ManagedExceptionLog.h"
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

struct ProviderResult
{
    std::string m_Stripped;
    std::string m_Full;
};

// What the provider makes of a message logged from inside a managed method's frame.
ProviderResult TraceFromScriptFrame(uint32_t mode)
{
    // The frame lasts until the function returns, so the provider has to be called in here to see
    // it. Its file and line come back in the trace as "(at Assets/Turret.cpp:12)".
    Vorpex::ScopedStackFrame frame(TurretMethod("Fire"), "Assets/Turret.cpp", 12);
    ProviderResult result;
    // The native place of the log call, kept different from the frame's so that the tests can tell
    // which of the two a trace shows.
    std::string file = "Runtime/Log.cpp";
    int line = 7;
    ScriptingStackTraceProvider("message", result.m_Stripped, result.m_Full, 0, file, line, mode, 0);
    return result;
}

TEST(ScriptingStackTraceProvider, AddsTheScriptFramesAndTheNativeLocation)
{
    const ProviderResult traced = TraceFromScriptFrame(kLogModeError);
    // The two forms differ only in their line breaks: the full trace puts a blank line before the
    // native location and ends without a newline, the stripped one has no blank line and ends with
    // one.
    EXPECT_EQ(traced.m_Full, "Tests.Turret:Fire(Int32) (at Assets/Turret.cpp:12)\n\n[Runtime/Log.cpp line 7]");
    EXPECT_EQ(traced.m_Stripped, "Tests.Turret:Fire(Int32) (at Assets/Turret.cpp:12)\n[Runtime/Log.cpp line 7]\n");
}

TEST(ScriptingStackTraceProvider, ModeBitsTurnTheTraceOrItsLocationOff)
{
    // This bit drops only the native location; the script frame stays, with a single newline after
    // it. The 0x40000 below, one hex digit longer, empties both traces.
    const ProviderResult withoutSuffix = TraceFromScriptFrame(kLogModeError | 0x4000);
    EXPECT_EQ(withoutSuffix.m_Full, "Tests.Turret:Fire(Int32) (at Assets/Turret.cpp:12)\n");

    const ProviderResult withoutTrace = TraceFromScriptFrame(kLogModeError | 0x40000);
    EXPECT_EQ(withoutTrace.m_Full, "");
    EXPECT_EQ(withoutTrace.m_Stripped, "");
}

TEST(ScriptingStackTraceProvider, GivesNothingOnAThreadTheRuntimeDoesNotKnow)
{
    // Filled in beforehand so that a provider which clears its outputs can be told from one that
    // leaves them alone.
    ProviderResult result{"untouched", "untouched"};
    std::thread foreign([&] {
        std::string file;
        int line = 0;
        ScriptingStackTraceProvider("message", result.m_Stripped, result.m_Full, 0, file, line, kLogModeError, 0);
    });
    // The thread writes to result by reference, so it must have ended before the check reads it.
    foreign.join();
    EXPECT_EQ(result.m_Full, "untouched");
}

TEST(ScriptingStackTraceProvider, AFailingTraceMethodIsReportedAndTheMessageGoesOn)
{
    // FakeEngine.dll comes first so that its StackTraceUtility is found before the real one;
    // without that the switch below would have no effect.
    ScopedScriptAssemblies assemblies({"FakeEngine.dll", "NuvraEngine.dll", kTestImage});
    FakeStackTraceUtility::s_ExtractStackTraceRaises = true;
    ConsoleCapture console;
    const ProviderResult traced = TraceFromScriptFrame(kLogModeError);
    // The switches are static and outlive the test, so each test that sets one clears it again, or
    // later tests that use the fake would fail too.
    FakeStackTraceUtility::s_ExtractStackTraceRaises = false;
    // A failed extraction costs the native location as well, although the file and line were
    // passed in.
    EXPECT_EQ(traced.m_Full, "");
    EXPECT_EQ(console.Text(), "Failed to extract vorpex stacktrace from Log message\n");
}

TEST(PostprocessStackTrace, HandsTheProjectFolderOverOnceEvenWhenEnteredAgainFromItsFailure)
{
    ScopedScriptAssemblies assemblies({"FakeEngine.dll", "NuvraEngine.dll", kTestImage});
    // The record that the folder was handed over outlasts a single test; without this reset an
    // earlier hand-over would leave the count at 0.
    ResetProjectFolderHandedOver();
    FakeStackTraceUtility::s_SetProjectFolderCalls = 0;
    FakeStackTraceUtility::s_SetProjectFolderRaises = true;
    LogCapture log;

    // The raising SetProjectFolder is logged as an exception, whose
    // extraction post-processes a trace again before the first call returns.
    EngineString processed;
    // The hand-over has to be recorded before SetProjectFolder runs: otherwise the nested pass
    // would call it again, raise again and never end. The second call shows that a failed
    // hand-over is not tried again.
    PostprocessStackTrace("raw", processed);
    PostprocessStackTrace("raw", processed);
    FakeStackTraceUtility::s_SetProjectFolderRaises = false;

    EXPECT_EQ(FakeStackTraceUtility::s_SetProjectFolderCalls, 1);
    EXPECT_EQ(processed, "processed:raw");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_LogType, kLogTypeException);
    // This text comes from the fake's ExtractStringFromExceptionInternal and not from the raised
    // "no folder", so the logged exception was read through the fake.
    EXPECT_EQ(log.Entries()[0].m_Message, "fake message");
}

TEST(PostprocessStackTrace, AFailingPostprocessorLeavesTheTraceUnchanged)
{
    ScopedScriptAssemblies assemblies({"FakeEngine.dll", "NuvraEngine.dll", kTestImage});
    FakeStackTraceUtility::s_PostprocessRaises = true;
    ConsoleCapture console;
    // Neither "raw" nor an empty string may replace this value when the postprocessor raises.
    EngineString processed = "before";
    PostprocessStackTrace("raw", processed);
    FakeStackTraceUtility::s_PostprocessRaises = false;
    EXPECT_EQ(processed, "before");
    EXPECT_EQ(console.Text(), "Failed to postprocess stacktrace\n");
}

System::Exception* NewNamedException(ScriptingClassPtr klass, const char* message)
{
    return Vorpex::NewException(klass, message);
}

TEST(LogManagedException, WritesOneExceptionEntryWithThePrefixAndTheContext)
{
    System::Exception* exception = NewNamedException(System::InvalidOperationException::VorpexClass(), "jammed");
    LogCapture log;
    LogManagedException(exception, 42, "Turret: ");
    const std::vector<LogCapture::Entry> entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    const LogCapture::Entry& entry = entries[0];
    // The prefix is put in front as it stands, so it brings its own separator; the class name
    // follows without its namespace, then a colon and the message.
    EXPECT_EQ(entry.m_Message, "Turret: InvalidOperationException: jammed");
    EXPECT_EQ(entry.m_Mode, 0x20104u);
    EXPECT_EQ(entry.m_LogType, kLogTypeException);
    EXPECT_EQ(entry.m_InstanceID, 42);
    EXPECT_EQ(entry.m_File, "currently not available on vorpex");
    EXPECT_EQ(entry.m_Line, -1);
}

TEST(LogManagedException, AnExceptionWhileExtractingLogsOneErrorAndNoExceptionEntry)
{
    // Not an exception: the extraction raises System.ArgumentException.
    System::Object* notAnException = Vorpex::NewString("not an exception");
    LogCapture log;
    LogManagedException(notAnException, 42, "");
    ASSERT_EQ(log.Entries().size(), 1u);
    // Only the class of the second exception is named, not its message. The entry also loses the
    // caller's context: the instance ID is 0, not the 42 passed in.
    EXPECT_EQ(log.Entries()[0].m_Message,
              "Couldn't extract exception string from exception (another exception of class 'ArgumentException' was "
              "thrown while processing the stack trace)");
    EXPECT_EQ(log.Entries()[0].m_Mode, 0x1u);
    EXPECT_EQ(log.Entries()[0].m_Line, 451);
    EXPECT_EQ(log.Entries()[0].m_InstanceID, 0);
}
} // namespace
} // namespace Nuvra
