/*
 * Checks how a logged message becomes console text: which type and level its mode bits select, how
 * message, trace, file and line are laid out, and what happens to a message logged from inside the
 * logging itself. A test sets the trace type or installs a provider or print handler, logs through
 * LogMessage or LogMessageCore, and compares what the capture recorded. The provider and the
 * handler are shared by all threads, so they are restored through scoped objects or by hand. The
 * threaded tests at the end show that the guard against nested messages belongs to one thread.
 */
#include "Runtime/Core/Logging/LogAssert.h"

#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Logging/StackTraceProvider.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Nuvra
{
namespace
{
// Installs a provider for the length of a scope and puts the earlier one back at its end, so that
// a failed ASSERT, which returns early, cannot leave a test's provider behind.
class ScopedStackTraceProvider
{
public:
    // The member initializer runs before the body, so the old provider is read before the new one
    // replaces it.
    explicit ScopedStackTraceProvider(StackTraceProvider provider) : m_Previous(GetStackTraceProvider())
    {
        SetStackTraceProvider(provider);
    }
    ~ScopedStackTraceProvider() { SetStackTraceProvider(m_Previous); }

private:
    StackTraceProvider m_Previous;
};

struct ModeCase
{
    uint32_t m_Mode;
    LogType m_LogType;
    int m_ConsoleLevel;
};

// The two results come from the same bits but by separate rankings. For the type, exception beats
// error, then assert, warning and log; for the level, the highest number wins. Mode 0x202 shows
// both: 0x2 makes it an assert, while 0x200 raises its level from 1 to 2.
TEST(LogMode, LogTypeAndConsoleLevelAreChosenSeparately)
{
    const ModeCase cases[] = {
        {0x0, kLogTypeLog, 0},
        {0x1, kLogTypeError, 0},
        {0x10, kLogTypeError, 0},
        {0x40, kLogTypeError, 0},
        {0x100, kLogTypeError, 0},
        {0x800, kLogTypeError, 0},
        {0x2000, kLogTypeError, 0},
        {0x100000, kLogTypeError, 0},
        {0x2, kLogTypeAssert, 1},
        {0x200000, kLogTypeAssert, 1},
        {0x3, kLogTypeError, 1},          // error wins over assert
        {0x80, kLogTypeWarning, 2},
        {0x200, kLogTypeWarning, 2},
        {0x1000, kLogTypeWarning, 0},     // a warning printed at level 0
        {0x202, kLogTypeAssert, 2},       // assert wins over warning; level 2 wins over 1
        {0x4, kLogTypeLog, 3},
        {0x400, kLogTypeLog, 3},
        {0x204, kLogTypeWarning, 3},      // level 3 wins over 2
        {0x804, kLogTypeError, 3},        // script-class cache reports
        {0x20104, kLogTypeException, 3},  // managed exceptions
        {0x20001, kLogTypeException, 0},  // exception wins over every bit
        {0x8011, kLogTypeError, 0},
        {0x11, kLogTypeError, 0},
        {0x40001, kLogTypeError, 0},
        {0x4000, kLogTypeLog, 0},
        {0x8000, kLogTypeLog, 0},
    };
    for (const ModeCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode 0x" << std::hex << c.m_Mode);
        EXPECT_EQ(LogTypeFromMode(c.m_Mode), c.m_LogType);
        EXPECT_EQ(ConsoleLevelFromMode(c.m_Mode), c.m_ConsoleLevel);
    }
}

// One LogMessage call and its exact console output. The message, file name and line number are the
// same in all rows, so a row differs only in trace type, mode and error number.
struct LineCase
{
    int m_StackTraceLogType;
    uint32_t m_Mode;
    int m_ErrorNumber;
    const char* m_Expected;
    int m_Level;
};

// The bare form needs three things at once: traces off, error number 0, and neither 0x100 nor
// 0x200 in the mode. Otherwise a file and line block follows. The line feed directly after "Oops"
// comes from joining the message with its trace and stays even when that trace is empty.
TEST(LogMessage, PrintsOneLineInTheFormatTheModeAndTraceTypeChoose)
{
    const LineCase cases[] = {
        // Traces off: a plain error is the bare message.
        {kStackTraceLogNone, 0x1, 0, "Oops\n", 0},
        {kStackTraceLogNone, 0x1000, 0, "Oops\n", 0},
        {kStackTraceLogNone, 0x804, 0, "Oops\n", 3},
        {kStackTraceLogNone, 0x2, 0, "Oops\n", 1},
        // Traces off, but 0x100 or 0x200 still name file and line.
        {kStackTraceLogNone, 0x200, 0, "Oops\n \n(Filename: Foo.cpp Line: 12)\n\n", 2},
        {kStackTraceLogNone, 0x100, 0, "Oops\n \n(Filename: Foo.cpp Line: 12)\n\n", 0},
        {kStackTraceLogNone, 0x20104, 0, "Oops\n \n(Filename: Foo.cpp Line: 12)\n\n", 3},
        // An error number always takes the error form.
        {kStackTraceLogNone, 0x1, 7, "Oops\n \n(Error: 7 Filename: Foo.cpp Line: 12)\n\n", 0},
        {kStackTraceLogFull, 0x4, -3, "Oops\n \n(Error: -3 Filename: Foo.cpp Line: 12)\n\n", 3},
        // ScriptOnly and Full behave alike: the empty trace still gives two lines.
        {kStackTraceLogScriptOnly, 0x1, 0, "Oops\n \n(Filename: Foo.cpp Line: 12)\n\n", 0},
        {kStackTraceLogFull, 0x4, 0, "Oops\n \n(Filename: Foo.cpp Line: 12)\n\n", 3},
    };
    for (const LineCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "trace type " << c.m_StackTraceLogType << " mode 0x" << std::hex
                                        << c.m_Mode << std::dec << " error " << c.m_ErrorNumber);
        ScopedStackTraceLogType traceType(c.m_StackTraceLogType);
        // A new capture for each row keeps earlier prints out of the count below.
        ConsoleCapture console;

        LogMessage("Oops", c.m_ErrorNumber, "Foo.cpp", 12, c.m_Mode, 0, 0, 0);

        const std::vector<ConsoleCapture::Print> prints = console.Prints();
        // The whole text must arrive in a single print. The size is asserted first because the
        // next lines index element 0.
        ASSERT_EQ(prints.size(), 1u);
        EXPECT_EQ(prints[0].m_Text, c.m_Expected);
        EXPECT_EQ(prints[0].m_Level, c.m_Level);
    }
}

struct CoreCase
{
    int m_StackTraceLogType;
    const char* m_Message;
    const char* m_FullTrace; // null: no trace passed
    int m_ErrorNumber;
    const char* m_Expected;
};

// Here the message goes in without the line feed that LogMessage adds. With no line feed in the
// combined text, the file and line follow on the same line; one from the message itself, as in
// "Two\nlines", or from an added trace selects the block form.
TEST(LogMessageCore, UsesTheOneLineFormsWhenTheTextHasNoLineFeed)
{
    const CoreCase cases[] = {
        {kStackTraceLogScriptOnly, "Oops", nullptr, 0, "Oops (Filename: Foo.cpp Line: 12)\n"},
        {kStackTraceLogScriptOnly, "Oops", nullptr, 7, "Oops (Error: 7 Filename: Foo.cpp Line: 12)\n"},
        {kStackTraceLogFull, "Oops", "at A()\nat B()", 0, "Oops\nat A()\nat B() \n(Filename: Foo.cpp Line: 12)\n\n"},
        {kStackTraceLogFull, "Two\nlines", nullptr, 0, "Two\nlines \n(Filename: Foo.cpp Line: 12)\n\n"},
        // Traces off: the bare message, never the trace.
        {kStackTraceLogNone, "Oops", nullptr, 0, "Oops\n"},
        {kStackTraceLogNone, "Oops", "at A()", 0, "Oops\n"},
    };
    for (const CoreCase& c : cases)
    {
        SCOPED_TRACE(c.m_Expected);
        ScopedStackTraceLogType traceType(c.m_StackTraceLogType);
        ConsoleCapture console;

        // The second argument is null in all rows, so the trace in the expected text can only come
        // from the third.
        LogMessageCore(c.m_Message, nullptr, c.m_FullTrace, c.m_ErrorNumber, "Foo.cpp", 12, kLogModeError, 0, 0, 0);

        EXPECT_EQ(console.Text(), c.m_Expected);
    }
}

TEST(LogMessage, NullTextsAreLoggedAsEmpty)
{
    ScopedStackTraceLogType traceType(kStackTraceLogFull);
    ConsoleCapture console;

    LogMessage(nullptr, 0, nullptr, 3, kLogModeError, 0, 0, 0);

    // An empty message leaves just its line feed, and an empty file name leaves two spaces between
    // "Filename:" and "Line:".
    EXPECT_EQ(console.Text(), "\n \n(Filename:  Line: 3)\n\n");
}

// Holds copies of what the provider received, since the strings arrive by reference and are
// checked only after the call has returned.
struct ProviderCall
{
    std::string m_Message;
    int m_ErrorNumber;
    std::string m_File;
    int m_Line;
    uint32_t m_Mode;
    int32_t m_InstanceID;
};
// A provider gets no context argument, so its recordings have to live outside the test.
std::vector<ProviderCall> s_ProviderCalls;

// Leaves the traces, file and line as they came in, so the message is still printed from the
// caller's own details.
void RecordingProvider(const std::string& message, std::string&, std::string&, int errorNumber, std::string& file,
                       int& line, uint32_t mode, int32_t instanceID)
{
    s_ProviderCalls.push_back(ProviderCall{message, errorNumber, file, line, mode, instanceID});
}

TEST(LogMessage, HandsEveryDetailToTheStackTraceProvider)
{
    ConsoleCapture console;
    s_ProviderCalls.clear();
    {
        // The inner scope removes the recorder before the checks below run.
        ScopedStackTraceProvider provider(&RecordingProvider);
        LogMessage("Bad size", 7, "Foo.cpp", 12, 0x1000, 1234, 0, 0);
    }

    ASSERT_EQ(s_ProviderCalls.size(), 1u);
    EXPECT_EQ(s_ProviderCalls[0].m_Message, "Bad size");
    EXPECT_EQ(s_ProviderCalls[0].m_ErrorNumber, 7);
    EXPECT_EQ(s_ProviderCalls[0].m_File, "Foo.cpp");
    EXPECT_EQ(s_ProviderCalls[0].m_Line, 12);
    EXPECT_EQ(s_ProviderCalls[0].m_Mode, 0x1000u);
    EXPECT_EQ(s_ProviderCalls[0].m_InstanceID, 1234);
    // Handing the message to a provider does not replace printing it.
    EXPECT_EQ(console.Prints().size(), 1u);
}

// Fills both traces and overwrites the caller's file and line through the references. The two
// traces differ in length, so the printed text reveals which one was used.
void TracingProvider(const std::string&, std::string& strippedTrace, std::string& fullTrace, int, std::string& file,
                     int& line, uint32_t, int32_t)
{
    strippedTrace = "Game.Update()";
    fullTrace = "Game.Update()\nGame.Tick()";
    file = "Game.cs";
    line = 42;
}

// The full trace is printed for ScriptOnly as well as for Full. In all rows that name a file,
// Game.cs and 42 stand in place of the Foo.cpp and 12 passed to LogMessage.
TEST(LogMessage, PrintsTheProvidersTraceFileAndLineUnlessTracesAreOff)
{
    const LineCase cases[] = {
        {kStackTraceLogFull, 0x1, 0, "Oops\nGame.Update()\nGame.Tick() \n(Filename: Game.cs Line: 42)\n\n", 0},
        {kStackTraceLogScriptOnly, 0x1, 0, "Oops\nGame.Update()\nGame.Tick() \n(Filename: Game.cs Line: 42)\n\n", 0},
        // Traces off empties what the provider filled, but keeps its file and line.
        {kStackTraceLogNone, 0x200, 0, "Oops\n \n(Filename: Game.cs Line: 42)\n\n", 2},
        {kStackTraceLogNone, 0x1, 0, "Oops\n", 0},
    };
    ScopedStackTraceProvider provider(&TracingProvider);
    for (const LineCase& c : cases)
    {
        SCOPED_TRACE(c.m_Expected);
        ScopedStackTraceLogType traceType(c.m_StackTraceLogType);
        ConsoleCapture console;

        LogMessage("Oops", c.m_ErrorNumber, "Foo.cpp", 12, c.m_Mode, 0, 0, 0);

        EXPECT_EQ(console.Text(), c.m_Expected);
    }
}

int s_LoggingProviderCalls = 0;

// Logs through both entry points, because each of them has to drop a nested message.
void LoggingProvider(const std::string&, std::string&, std::string&, int, std::string&, int&, uint32_t, int32_t)
{
    ++s_LoggingProviderCalls;
    LogMessage("from the provider", 0, "", 0, kLogModeError, 0, 0, 0);
    LogMessageCore("from the provider, core", nullptr, nullptr, 0, "", 0, kLogModeError, 0, 0, 0);
}

// Guards against the provider being called again for a message it logs
// itself: unbounded recursion.
TEST(LogMessage, MessageLoggedByTheProviderIsDropped)
{
    ScopedStackTraceLogType traceType(kStackTraceLogNone);
    ScopedStackTraceProvider provider(&LoggingProvider);
    ConsoleCapture console;
    s_LoggingProviderCalls = 0;

    LogMessage("outer", 0, "", 0, kLogModeError, 0, 0, 0);
    LogMessage("next", 0, "", 0, kLogModeError, 0, 0, 0);

    // One call for each of the two outer messages. A higher count would mean that a nested message
    // had reached the provider; a count of 1 would mean that the guard stayed set after "outer".
    EXPECT_EQ(s_LoggingProviderCalls, 2);
    EXPECT_EQ(console.Lines(), (std::vector<std::string>{"outer", "next"}));
}

std::vector<std::string> s_HandledTexts;

// Records each text; the first time, logs from inside the print.
int LoggingHandler(int, const char* format, va_list arguments)
{
    char text[256];
    vsnprintf(text, sizeof(text), format, arguments);
    // The text is stored before the nested call. If that call did print, the size would already be
    // 2 and the handler would not log again, so a failure ends in a wrong list and not in endless
    // recursion.
    s_HandledTexts.push_back(text);
    if (s_HandledTexts.size() == 1)
        LogMessage("from the handler", 0, "", 0, kLogModeError, 0, 0, 0);
    return 0;
}

TEST(LogMessage, MessageLoggedWhilePrintingIsDropped)
{
    ScopedStackTraceLogType traceType(kStackTraceLogNone);
    // The handler has no scoped helper here, so the old one is kept by hand and put back before
    // the result is compared.
    const ConsolePrintHandler previous = GetConsolePrintHandler();
    SetConsolePrintHandler(&LoggingHandler);
    s_HandledTexts.clear();

    LogMessage("outer", 0, "", 0, kLogModeError, 0, 0, 0);
    // The flag is cleared afterwards: this thread logs again.
    LogMessage("after", 0, "", 0, kLogModeError, 0, 0, 0);

    SetConsolePrintHandler(previous);
    // A nested message that got through would stand between these two.
    EXPECT_EQ(s_HandledTexts, (std::vector<std::string>{"outer\n", "after\n"}));
    s_HandledTexts.clear();
}

// Lets the test and the held thread signal each other. The mutex guards both flags, and one
// condition variable serves both directions.
struct HeldProviderState
{
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_HolderEntered = false;
    bool m_OtherThreadLogged = false;
};
// Points to a local of the running test: it is set before the thread starts and cleared only after
// the join.
HeldProviderState* s_HeldProvider = nullptr;
// An upper limit that keeps a broken run from hanging; a normal run is woken by the notifications
// long before.
constexpr auto kGenerousWait = std::chrono::seconds(60);

// Holds the message "held" inside the provider until the test lets it go.
void HoldingProvider(const std::string& message, std::string&, std::string&, int, std::string&, int&, uint32_t,
                     int32_t)
{
    // The test's own "free" message passes through this provider too and must not wait here.
    if (message != "held")
        return;
    std::unique_lock<std::mutex> lock(s_HeldProvider->m_Mutex);
    s_HeldProvider->m_HolderEntered = true;
    s_HeldProvider->m_Changed.notify_all();
    // Waiting releases the mutex, which lets the test see the first flag and set the second. The
    // predicate covers spurious wake-ups and a flag that was set before the wait began.
    s_HeldProvider->m_Changed.wait_for(lock, kGenerousWait, [] { return s_HeldProvider->m_OtherThreadLogged; });
}

TEST(LogMessageThreaded, OneThreadInsideThePipelineDoesNotDropAnothersMessages)
{
    ScopedStackTraceLogType traceType(kStackTraceLogNone);
    ConsoleCapture console;
    HeldProviderState state;
    s_HeldProvider = &state;
    ScopedStackTraceProvider provider(&HoldingProvider);

    std::thread holder([] { LogMessage("held", 0, "", 0, kLogModeError, 0, 0, 0); });
    {
        // Nothing more is logged until the holder is known to be inside the provider; otherwise
        // the two messages might not overlap at all.
        std::unique_lock<std::mutex> lock(state.m_Mutex);
        ASSERT_TRUE(state.m_Changed.wait_for(lock, kGenerousWait, [&] { return state.m_HolderEntered; }));
    }

    // The other thread is inside the provider; this thread logs all the same.
    LogMessage("free", 0, "", 0, kLogModeError, 0, 0, 0);
    {
        std::lock_guard<std::mutex> lock(state.m_Mutex);
        state.m_OtherThreadLogged = true;
    }
    state.m_Changed.notify_all();
    // The join comes before the pointer is cleared and before the capture is read, as the holder
    // uses the state and still has to print "held".
    holder.join();
    s_HeldProvider = nullptr;

    // "free" comes first because "held" is printed only after its provider returns.
    EXPECT_EQ(console.Lines(), (std::vector<std::string>{"free", "held"}));
}

TEST(LogMessageThreaded, ConcurrentMessagesAreAllPrinted)
{
    constexpr int kThreadCount = 4;
    constexpr int kMessagesPerThread = 200;
    // With traces on, a print consists of several parts, so text mixed between threads would break
    // the prefix checked below.
    ScopedStackTraceLogType traceType(kStackTraceLogFull);
    ConsoleCapture console;
    LogCapture log;

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreadCount; ++t)
    {
        threads.emplace_back([] {
            for (int i = 0; i < kMessagesPerThread; ++i)
                LogMessage("busy", 0, "Foo.cpp", i, kLogModeLog, 0, 0, 0);
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    const std::vector<ConsoleCapture::Print> prints = console.Prints();
    // 4 threads with 200 messages each make 800 prints, so a message dropped because another
    // thread was logging shows up here.
    ASSERT_EQ(prints.size(), static_cast<size_t>(kThreadCount * kMessagesPerThread));
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The line number after the prefix varies with the loop index.
    for (const ConsoleCapture::Print& print : prints)
        EXPECT_EQ(print.m_Text.rfind("busy\n \n(Filename: Foo.cpp Line: ", 0), 0u) << print.m_Text;
    EXPECT_EQ(log.Entries().size(), static_cast<size_t>(kThreadCount * kMessagesPerThread));
}
} // namespace
} // namespace Nuvra
