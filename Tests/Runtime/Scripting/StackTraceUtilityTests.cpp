// The managed StackTraceUtility: post-processing of trace texts, the
// message and trace of exception chains, and frame formatting.

#include "ScriptingAPI/StackTraceUtility.h"

#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/StackTrace.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"

#include <gtest/gtest.h>

#include <string>

namespace Nuvra
{
namespace
{
using namespace ScriptingTests;
using NuvraEngine::StackTraceUtility;

// The std::string is built while the converted text still exists, so the result owns its
// characters and points into nothing temporary.
std::string Text(System::String* text) { return Vorpex::StringToUtf8(text).c_str(); }

// A null trace is handed on as a null managed string instead of going through NewString. That is
// how the "null" row of the table reaches the null handling of PostprocessStacktrace, which
// answers with empty text.
std::string Postprocess(const char* trace, bool strip)
{
    return Text(StackTraceUtility::PostprocessStacktrace(trace != nullptr ? Vorpex::NewString(trace) : nullptr, strip));
}

TEST(StackTraceUtilityPostprocessing, ShapesEachLineByTheRules)
{
    // One input trace and the text it must become. A null m_Input stands for a null managed
    // string, and m_Name only labels a failed comparison.
    struct Case
    {
        const char* m_Name;
        const char* m_Input;
        bool m_Strip;
        const char* m_Expected;
    };
    // Every kept line comes out ending in a line feed, even where the input had none after its
    // last line. In the row with two logging frames, Internal_Log disappears completely, Debug:Log
    // loses only its "(at Debug.cpp:4)" and the game frame stays untouched. A logging frame with
    // nothing after it keeps its location. The rows without strip show which rules depend on the
    // flag: stop lines, bracketed lines and logging frames then pass through, while the "(wrapper"
    // prefix is still skipped.
    const Case cases[] = {
        {"null", nullptr, true, ""},
        {"only line feeds", "\n\n\n", true, ""},
        {"lines are trimmed, blank ones dropped", "  Game.A:B()  \n\n\tGame.C:D()\n", true, "Game.A:B()\nGame.C:D()\n"},
        {"runtime line", "  at Game.Turret:Fire (System.Int32)  in Assets\\Turret.cpp:12", true,
         "Game.Turret:Fire (System.Int32) (at Assets/Turret.cpp:12)\n"},
        {"offset removed", "at Game.A:B () <0x0001a>", true, "Game.A:B ()\n"},
        {"backslashes", "Game.A:B() (at C:\\Project\\A.cpp:3)", true, "Game.A:B() (at C:/Project/A.cpp:3)\n"},
        {"two logging frames: the first goes, the second is cut",
         "NuvraEngine.Debug:Internal_Log(Object) (at Debug.cpp:9)\nNuvraEngine.Debug:Log(Object) (at Debug.cpp:4)\n"
         "Game.A:B() (at A.cpp:3)",
         true, "NuvraEngine.Debug:Log(Object)\nGame.A:B() (at A.cpp:3)\n"},
        {"a logging frame last is kept whole", "NuvraEngine.Debug:Log(Object) (at Debug.cpp:4)", true,
         "NuvraEngine.Debug:Log(Object) (at Debug.cpp:4)\n"},
        {"stop line ends the trace", "Game.A:Step()\nNuvraEngine.SetupCoroutine:InvokeMoveNext(IEnumerator, IntPtr)\nX:Y()",
         true, "Game.A:Step()\n"},
        {"bracketed line dropped", "Game.A:B()\n<Module>\n", true, "Game.A:B()\n"},
        {"drop markers", "NuvraEngine.StackTraceUtility:ExtractStackTrace()\nGame.A:B()", true, "Game.A:B()\n"},
        {"skip prefix", "(wrapper runtime-invoke) Game.A:B()\nGame.C:D()", false, "Game.C:D()\n"},
        {"without strip: stop and brackets are plain lines",
         "Game.A:Step()\nNuvraEngine.SetupCoroutine:InvokeMoveNext(IEnumerator, IntPtr)\n<Module>", false,
         "Game.A:Step()\nNuvraEngine.SetupCoroutine:InvokeMoveNext(IEnumerator, IntPtr)\n<Module>\n"},
        {"without strip: logging frames stay", "NuvraEngine.Debug:Log(Object) (at Debug.cpp:4)\nGame.A:B()", false,
         "NuvraEngine.Debug:Log(Object) (at Debug.cpp:4)\nGame.A:B()\n"},
    };
    // A mismatch is recorded without leaving the loop, so one wrong rule does not hide the results
    // of the rows after it.
    for (const Case& c : cases)
        EXPECT_EQ(Postprocess(c.m_Input, c.m_Strip), c.m_Expected) << c.m_Name;
}

TEST(StackTraceUtilityPostprocessing, RemovesTheProjectFolder)
{
    // The folder is static state shared by every later call. It ends in a slash, so removing it
    // from "/home/dev/game/Assets/A.cpp:3" leaves "Assets/A.cpp:3" with no slash in front.
    StackTraceUtility::SetProjectFolder(Vorpex::NewString("/home/dev/game/"));
    const std::string processed = Postprocess("Game.A:B() (at /home/dev/game/Assets/A.cpp:3)", true);
    // Reset before the result is compared, so that tests running afterwards in this process see no
    // project folder.
    StackTraceUtility::SetProjectFolder(nullptr);
    EXPECT_EQ(processed, "Game.A:B() (at Assets/A.cpp:3)\n");
}

// Builds a chain of three from the inside out, because each wrapper needs its inner exception to
// exist first. The three types and traces all differ, so an exchanged link or a wrong order shows
// in the resulting text.
System::Exception* Chained(const char* outer, const char* middle, const char* inner)
{
    System::Exception* innermost = Vorpex::NewException(System::ArgumentException::VorpexClass(), inner);
    // These exceptions are never raised, so no frames are recorded for them and the trace is set
    // by hand. It has no closing line feed; the extracted text is expected to supply one.
    innermost->m_StackTrace = Vorpex::NewString("  at Game.Inner:Run ()");
    System::Exception* between = Vorpex::NewException(System::InvalidOperationException::VorpexClass(), middle);
    between->m_StackTrace = Vorpex::NewString("  at Game.Middle:Run ()");
    between->m_InnerException = innermost;
    System::Exception* outermost = Vorpex::NewException(System::Exception::VorpexClass(), outer);
    outermost->m_StackTrace = Vorpex::NewString("  at Game.Outer:Run ()");
    outermost->m_InnerException = between;
    return outermost;
}

TEST(StackTraceUtilityExceptions, NameTheInnermostExceptionAndListEachRethrow)
{
    System::String* message = nullptr;
    System::String* trace = nullptr;
    // The message comes from the end of the chain alone. The trace runs the other way round from
    // the argument: innermost frames first, then for each wrapper a "Rethrow as" line naming it,
    // followed by that wrapper's own frames.
    StackTraceUtility::ExtractStringFromExceptionInternal(Chained("outer", "middle", "inner"), message, trace);
    EXPECT_EQ(Text(message), "ArgumentException: inner");
    EXPECT_EQ(Text(trace), "  at Game.Inner:Run ()\n"
                           "Rethrow as InvalidOperationException: middle\n"
                           "  at Game.Middle:Run ()\n"
                           "Rethrow as Exception: outer\n"
                           "  at Game.Outer:Run ()\n");
}

TEST(StackTraceUtilityExceptions, ABlankMessageLeavesTheTypeNameAlone)
{
    System::String* message = nullptr;
    System::String* trace = nullptr;
    // Three spaces count as no message, so neither the blanks nor the ": " separator follow the
    // type name.
    StackTraceUtility::ExtractStringFromExceptionInternal(
        Vorpex::NewException(System::InvalidOperationException::VorpexClass(), "   "), message, trace);
    EXPECT_EQ(Text(message), "InvalidOperationException");
}

TEST(StackTraceUtilityExceptions, RefuseWhatIsNotAnException)
{
    System::String* message = nullptr;
    System::String* trace = nullptr;
    EXPECT_EQ(CatchManaged([&] { StackTraceUtility::ExtractStringFromExceptionInternal(nullptr, message, trace); })
                  .m_ClassName,
              "ArgumentException");
    // The parameter accepts any managed object, so the type has to be tested at run time. A string
    // is a valid object but no exception, and is refused with the same exception class as null.
    System::Object* text = Vorpex::NewString("text");
    EXPECT_EQ(CatchManaged([&] { StackTraceUtility::ExtractStringFromExceptionInternal(text, message, trace); })
                  .m_ClassName,
              "ArgumentException");
}

TEST(StackTraceUtilityExceptions, ARaisedExceptionCarriesTheFramesItWasRaisedThrough)
{
    // Raised inside an invoked method: the runtime records the method's frame.
    Turret* turret = Vorpex::New<Turret>();
    // The invocation hands a raised exception back through its last argument. The assertion below
    // has to stop the test when none arrived, because the pointer is dereferenced right after it.
    ScriptingObjectPtr exception = nullptr;
    ScriptingMethodInvoke(TurretMethod("Explode"), turret, nullptr, &exception);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(Text(static_cast<System::Exception*>(exception)->GetStackTrace()), "  at Tests.Turret:Explode ()\n");
}

TEST(StackTraceUtilityFrames, FormatTypeMethodParametersAndLocation)
{
    // Frames nest in the order they are constructed, so Fire counts as called from Aim, and both
    // are popped when the test's scope ends. Only Aim is given a file and line.
    Vorpex::ScopedStackFrame outer(TurretMethod("Aim"), "Assets/Turret.cpp", 30);
    Vorpex::ScopedStackFrame inner(TurretMethod("Fire"));
    // The captured trace lists the innermost frame first. Fire has no file, so its line stops
    // after the parameter list, without an "(at ...)" part. Parameter types appear by their short
    // names, such as Int32 and Single.
    EXPECT_EQ(Text(StackTraceUtility::FormatStackFrames(Vorpex::CaptureStackTrace(0))),
              "Tests.Turret:Fire(Int32)\nTests.Turret:Aim(Int32, Single) (at Assets/Turret.cpp:30)\n");
    // ExtractStackTrace leaves out its own frame: called directly here, the innermost one.
    EXPECT_EQ(Text(StackTraceUtility::ExtractStackTrace()), "Tests.Turret:Aim(Int32, Single) (at Assets/Turret.cpp:30)\n");
}

TEST(StackTraceUtilityFrames, InternalPrefixTestAcceptsOnlyStrings)
{
    EXPECT_TRUE(StackTraceUtility::StartsWithInternalPrefix(Vorpex::NewString("NuvraEngine.Debug:Log(Object)")));
    EXPECT_FALSE(StackTraceUtility::StartsWithInternalPrefix(Vorpex::NewString("Game.A:B()")));
    // A boxed integer is a proper managed object of the wrong type, which separates the failed
    // cast from the null case below it. Null raises NullReferenceException here, unlike
    // ExtractStringFromExceptionInternal, which answers null with ArgumentException.
    int32_t number = 5;
    System::Object* boxed = Vorpex::BoxValue(Vorpex::ClassOf<int32_t>(), &number);
    EXPECT_EQ(CatchManaged([&] { StackTraceUtility::StartsWithInternalPrefix(boxed); }).m_ClassName,
              "InvalidCastException");
    EXPECT_EQ(CatchManaged([] { StackTraceUtility::StartsWithInternalPrefix(nullptr); }).m_ClassName,
              "NullReferenceException");
}
} // namespace
} // namespace Nuvra
