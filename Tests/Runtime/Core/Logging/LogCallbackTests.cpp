/*
 * Checks what happens to a log message on its way to registered callbacks, to the console and to
 * the set that lets a message through once. Callbacks, the trace provider and the once set are
 * global, so tests install them in scopes, put them back or clear them around their own use. Plain
 * callback functions can't carry state, so they report through file-level variables that tests
 * reset first. Two tests repeat the checks with eight logging threads, one of them while callbacks
 * are being added and removed.
 */
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Logging/LogMessageOnce.h"
#include "Runtime/Core/Logging/StackTraceProvider.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace Nuvra
{
namespace
{
// Keeps a callback registered for exactly one scope. Messages meant for it must be logged, and
// logging threads joined, before the scope ends.
class ScopedLogCallback
{
public:
    explicit ScopedLogCallback(LogCallback callback) : m_Callback(callback)
    {
        GetGlobalCallbacks().m_LogMessage.Register(callback);
    }
    ~ScopedLogCallback() { GetGlobalCallbacks().m_LogMessage.Unregister(m_Callback); }

private:
    LogCallback m_Callback;
};

// The strings are copies, so a record doesn't depend on how long the pointers given to the
// callback stay valid.
struct Received
{
    std::string m_Message;
    std::string m_StackTrace;
    LogType m_Type;
    bool m_IsMainThread;
};
// Has no lock, so messages that reach RecordingCallback must not overlap. It outlives each test,
// which therefore clears it first.
std::vector<Received> s_Received;

void RecordingCallback(const char* message, const char* stackTrace, LogType type, bool isMainThread)
{
    s_Received.push_back(Received{message, stackTrace, type, isMainThread});
}

// Writes two different traces, so that a test can tell which of them the callbacks were given.
void TracingProvider(const std::string&, std::string& strippedTrace, std::string& fullTrace, int, std::string&, int&,
                     uint32_t, int32_t)
{
    strippedTrace = "Game.Update()";
    fullTrace = "Game.Update()\nGame.Tick()";
}

TEST(LogCallbacks, ReceiveEveryMessageWithItsStrippedTraceTypeAndThread)
{
    ConsoleCapture console;
    s_Received.clear();
    // The provider is global; the old one is put back below so that later tests don't get these
    // made-up traces.
    const StackTraceProvider previousProvider = GetStackTraceProvider();
    SetStackTraceProvider(&TracingProvider);
    {
        ScopedLogCallback callback(&RecordingCallback);
        LogMessage("first", 0, "Foo.cpp", 1, 0x1000, 0, 0, 0);
        // Joining at once keeps the order of the records fixed and prevents two threads from
        // writing s_Received together.
        std::thread([] { LogMessage("second", 0, "Foo.cpp", 2, kLogModeLog, 0, 0, 0); }).join();
        LogMessageCore("third", nullptr, nullptr, 0, "Foo.cpp", 3, kLogModeManagedException, 0, 0, 0);
    }
    SetStackTraceProvider(previousProvider);
    LogMessage("after removal", 0, "Foo.cpp", 4, kLogModeLog, 0, 0, 0);

    ASSERT_EQ(s_Received.size(), 3u);
    EXPECT_EQ(s_Received[0].m_Message, "first");
    EXPECT_EQ(s_Received[0].m_StackTrace, "Game.Update()");
    EXPECT_EQ(s_Received[0].m_Type, kLogTypeWarning);
    EXPECT_TRUE(s_Received[0].m_IsMainThread);
    EXPECT_EQ(s_Received[1].m_Message, "second");
    EXPECT_EQ(s_Received[1].m_Type, kLogTypeLog);
    EXPECT_FALSE(s_Received[1].m_IsMainThread);
    // The callback gets an empty string here and not a null pointer, which std::string could not
    // be built from.
    EXPECT_EQ(s_Received[2].m_StackTrace, ""); // no trace passed
    EXPECT_EQ(s_Received[2].m_Type, kLogTypeException);
    // Every message is printed as well, after the callbacks.
    EXPECT_EQ(console.Prints().size(), 4u);
}

int s_LoggingCallbackCalls = 0;

void LoggingCallback(const char*, const char*, LogType, bool)
{
    ++s_LoggingCallbackCalls;
    // If this message were delivered to the callbacks, it would call this function again without
    // end. Since it is dropped, the counter stays at 1.
    LogMessage("from the callback", 0, "", 0, kLogModeError, 0, 0, 0);
}

TEST(LogCallbacks, AMessageLoggedFromACallbackIsDroppedAndTheOuterOneCompletes)
{
    // With traces off, the console holds the bare message, which the comparison of whole lines
    // below needs.
    ScopedStackTraceLogType traceType(kStackTraceLogNone);
    ConsoleCapture console;
    s_Received.clear();
    s_LoggingCallbackCalls = 0;
    {
        ScopedLogCallback logging(&LoggingCallback);
        // A second callback shows both sides: it still receives the outer message, and the nested
        // one doesn't reach it.
        ScopedLogCallback recording(&RecordingCallback);
        LogMessage("outer", 0, "", 0, kLogModeError, 0, 0, 0);
    }

    EXPECT_EQ(s_LoggingCallbackCalls, 1);
    ASSERT_EQ(s_Received.size(), 1u);
    EXPECT_EQ(s_Received[0].m_Message, "outer");
    EXPECT_EQ(console.Lines(), (std::vector<std::string>{"outer"}));
}

TEST(LogCapture, RecordsTheCallersModeOriginAndObject)
{
    LogCapture log;
    ConsoleCapture console;

    // The number, line and object ID all differ, so a mix-up between these arguments would show in
    // the entry.
    LogMessage("Bad size", 7, "Foo.cpp", 12, 0x1000, 1234, 0, 0);

    const std::vector<LogCapture::Entry> entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].m_Message, "Bad size");
    EXPECT_EQ(entries[0].m_ErrorNumber, 7);
    EXPECT_EQ(entries[0].m_File, "Foo.cpp");
    EXPECT_EQ(entries[0].m_Line, 12);
    EXPECT_EQ(entries[0].m_Mode, 0x1000u);
    EXPECT_EQ(entries[0].m_InstanceID, 1234);
    EXPECT_EQ(entries[0].m_LogType, kLogTypeWarning);
}

struct OnceCase
{
    const char* m_Message;
    uint32_t m_Mode;
    int32_t m_InstanceID;
    // Whether this call must add an entry. It depends on the rows before it, so the order of the
    // table matters.
    bool m_Logged;
};

TEST(LogMessageOnce, IsKeyedByTextModeAndObjectUntilTheSetIsCleared)
{
    // Messages remembered from an earlier test would otherwise be held back here.
    ClearLogMessageOnceSet();
    LogCapture log;
    ConsoleCapture console;
    const OnceCase cases[] = {
        {"Missing shader", kLogModeWarning, 10, true},
        {"Missing shader", kLogModeWarning, 10, false}, // the same triple
        {"Missing shader", kLogModeWarning, 11, true},  // another object
        {"Missing shader", kLogModeError, 10, true},    // another mode
        {"Missing shader!", kLogModeWarning, 10, true}, // a longer text on a common prefix
        {"Missing", kLogModeWarning, 10, true},
        {"", kLogModeWarning, 10, true},
        {"", kLogModeWarning, 10, false},
    };
    size_t expected = 0;
    for (const OnceCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "'" << c.m_Message << "' mode " << c.m_Mode << " id " << c.m_InstanceID);
        LogMessageOnce(c.m_Message, c.m_Mode, c.m_InstanceID);
        if (c.m_Logged)
            ++expected;
        // Checked after each row, so a wrong row is named by the trace above. It also ensures that
        // back() below has an entry to return.
        ASSERT_EQ(log.Entries().size(), expected);
        if (c.m_Logged)
        {
            const LogCapture::Entry entry = log.Entries().back();
            EXPECT_EQ(entry.m_Mode, c.m_Mode);
            EXPECT_EQ(entry.m_InstanceID, c.m_InstanceID);
            EXPECT_EQ(entry.m_File, "");
        }
    }

    // A completed scene load empties the set: each message may appear once more.
    ClearLogMessageOnceSet();
    LogMessageOnce("Missing shader", kLogModeWarning, 10);
    LogMessageOnce("Missing shader", kLogModeWarning, 10);
    // Six of the eight rows were logged; the first call after clearing makes seven, and the second
    // is held back again.
    EXPECT_EQ(log.Entries().size(), expected + 1);
}

TEST(LogMessageOnceThreaded, EightThreadsLoggingTheSameMessageLogItOnce)
{
    constexpr int kThreadCount = 8;
    constexpr int kCallsPerThread = 200;
    ClearLogMessageOnceSet();
    LogCapture log;
    ConsoleCapture console;

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreadCount; ++t)
    {
        // The thread number is captured by value, because the loop changes it while the threads
        // run.
        threads.emplace_back([t] {
            for (int i = 0; i < kCallsPerThread; ++i)
            {
                LogMessageOnce("shared", kLogModeLog, 0);
                LogMessageOnce("own", kLogModeLog, t + 1); // one per thread
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    // Out of 3200 calls, one "shared" entry and eight "own" entries remain, which makes 9.
    EXPECT_EQ(log.Entries().size(), static_cast<size_t>(1 + kThreadCount));
    ClearLogMessageOnceSet();
}

// Callbacks that are switched on and off while eight threads log. Each call
// after its Unregister has returned would be a call into a removed function.
std::atomic<int> s_PermanentCalls{0};
std::atomic<int> s_ToggledCalls{0};
std::atomic<int> s_CallsAfterRemoval{0};
// One flag per toggled callback, true from before its Register until after its Unregister has
// returned. A call that finds it false therefore came too late.
std::atomic<bool> s_ToggledArmed[3];

// Each N yields a separate function with its own address and flag, so the three can be registered
// and removed independently.
template <int N>
void ToggledCallback(const char*, const char*, LogType, bool)
{
    s_ToggledCalls.fetch_add(1, std::memory_order_relaxed);
    if (!s_ToggledArmed[N].load())
        s_CallsAfterRemoval.fetch_add(1);
}

void PermanentCallback(const char*, const char*, LogType, bool) { s_PermanentCalls.fetch_add(1); }

TEST(LogCallbacksThreaded, EightThreadsLogWhileCallbacksAreRegisteredAndRemoved)
{
    constexpr int kThreadCount = 8;
    constexpr int kMessagesPerThread = 1500;
    constexpr int kToggleRounds = 300;
    ScopedStackTraceLogType traceType(kStackTraceLogNone);
    ConsoleCapture console;
    s_PermanentCalls = 0;
    s_ToggledCalls = 0;
    s_CallsAfterRemoval = 0;
    LogCallback toggled[] = {&ToggledCallback<0>, &ToggledCallback<1>, &ToggledCallback<2>};
    ConcurrentCallbackArray<void(const char*, const char*, LogType, bool)>& array = GetGlobalCallbacks().m_LogMessage;

    std::atomic<int> loggersFinished{0};
    // Declared outside the block but joined inside it, so the permanent callback stays registered
    // until the last message has been logged.
    std::vector<std::thread> loggers;
    {
        ScopedLogCallback permanent(&PermanentCallback);
        for (int t = 0; t < kThreadCount; ++t)
        {
            loggers.emplace_back([&] {
                for (int i = 0; i < kMessagesPerThread; ++i)
                    LogMessage("busy", 0, "", 0, kLogModeLog, 0, 0, 0);
                loggersFinished.fetch_add(1);
            });
        }
        // This thread keeps changing the array under the loggers' feet; it
        // stops early if the loggers finish first, so the run stays bounded.
        for (int round = 0; round < kToggleRounds && loggersFinished.load() < kThreadCount; ++round)
        {
            for (int n = 0; n < 3; ++n)
            {
                // Set before registering, because a logger may call the function at once, even
                // before Register has returned here.
                s_ToggledArmed[n] = true;
                array.Register(toggled[n]);
            }
            // This order is neither that of registration nor its reverse, so removal isn't tried
            // from one end alone.
            for (int n : {1, 0, 2})
            {
                array.Unregister(toggled[n]);
                // Cleared only after Unregister has returned, since a call already under way until
                // then is allowed.
                s_ToggledArmed[n] = false;
            }
        }
        for (std::thread& logger : loggers)
            logger.join();
    }

    // 8 x 1500 = 12000: changes to the array must not make any message miss a callback that stays
    // registered.
    EXPECT_EQ(s_PermanentCalls.load(), kThreadCount * kMessagesPerThread);
    EXPECT_EQ(s_CallsAfterRemoval.load(), 0);
    EXPECT_EQ(console.Prints().size(), static_cast<size_t>(kThreadCount * kMessagesPerThread));
    // Each round that starts also removes what it added, even when the loop ends early, so nothing
    // may be left. This also requires that no callback was registered before the test.
    EXPECT_EQ(array.GetCount(), 0u);
}
} // namespace
} // namespace Nuvra
