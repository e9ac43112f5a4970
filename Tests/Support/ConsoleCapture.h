#pragma once
// Captures what the engine prints and logs, for tests.
//
//   ConsoleCapture console;                    // texts are kept off standard output
//   LogCapture log;                            // every LogMessage is recorded
//   DoSomethingThatFails();
//   EXPECT_EQ(console.Lines().at(0), "Could not open file");
//   EXPECT_EQ(log.Entries().at(0).m_Mode, 0x1u);
//
// ConsoleCapture installs a console print handler and records each formatted
// text with its console level; constructed with kPassThrough the texts also
// reach standard output. LogCapture registers a log callback that records
// every message the log hands to its callbacks (the stack-trace provider
// stays free for the test). Both are safe to feed from several threads and
// restore what they replaced when they go out of scope; nest them only in
// stack order (an inner LogCapture takes the records until it goes).

#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Logging/LogAssert.h"

#include <cstdarg>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace Nuvra
{
class ConsoleCapture
{
public:
    enum Forwarding
    {
        kSuppress,    // the handler answers 0: nothing reaches standard output
        kPassThrough, // the handler answers 1: texts reach standard output too
    };
    struct Print
    {
        int m_Level;
        std::string m_Text;
    };

    explicit ConsoleCapture(Forwarding forwarding = kSuppress);
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    // Each print in order, as formatted.
    std::vector<Print> Prints() const;
    // All printed text joined.
    std::string Text() const;
    // Text() split at line feeds; a final line feed adds no empty line.
    std::vector<std::string> Lines() const;
    void Clear();

private:
    static int Handle(int level, const char* format, va_list arguments);

    const Forwarding m_Forwarding;
    mutable std::mutex m_Mutex;
    std::vector<Print> m_Prints;
    ConsolePrintHandler m_PreviousHandler;
    ConsoleCapture* m_PreviousCapture;
};

class LogCapture
{
public:
    struct Entry
    {
        std::string m_Message;
        uint32_t m_Mode;
        std::string m_File;
        int m_Line;
        int m_ErrorNumber;
        LogType m_LogType;
        int32_t m_InstanceID;
        std::string m_StackTrace; // the stripped trace the callbacks receive
        bool m_IsMainThread;
        int64_t m_Identifier;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Entry> Entries() const;
    void Clear();

private:
    static void Record(const char* message, const char* stackTrace, LogType type, bool isMainThread);

    std::vector<Entry> m_Entries; // guarded by the captures' shared lock
    LogCapture* m_PreviousCapture;
};
// Sets the stack-trace log type for a scope and restores the previous one.
class ScopedStackTraceLogType
{
public:
    explicit ScopedStackTraceLogType(int type) : m_Previous(GetStackTraceLogType()) { SetStackTraceLogType(type); }
    ~ScopedStackTraceLogType() { SetStackTraceLogType(m_Previous); }

private:
    int m_Previous;
};

} // namespace Nuvra
