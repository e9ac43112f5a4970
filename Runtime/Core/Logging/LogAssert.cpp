#include "Runtime/Core/Logging/LogAssert.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Logging/StackTraceProvider.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"

#include <atomic>
#include <cstdarg>
#include <string>

namespace Nuvra
{
namespace
{
// Set once from the command line at start-up and read by every thread that
// logs; relaxed is enough because the value publishes nothing else.
std::atomic<int> s_StackTraceLogType{kStackTraceLogScriptOnly};

// Set while this thread is inside the pipeline (the stack-trace provider or
// the printing that follows). A message logged meanwhile on the same thread
// is dropped, so a provider or callback that logs cannot recurse. Per thread,
// so two threads log independently.
thread_local bool t_IsInLogPipeline = false;
// The message this thread's log callbacks are being called for.
thread_local const LogMessageDetails* t_DispatchedMessage = nullptr;

class ScopedLogPipelineFlag
{
public:
    ScopedLogPipelineFlag() { t_IsInLogPipeline = true; }
    ~ScopedLogPipelineFlag() { t_IsInLogPipeline = false; }
    ScopedLogPipelineFlag(const ScopedLogPipelineFlag&) = delete;
    ScopedLogPipelineFlag& operator=(const ScopedLogPipelineFlag&) = delete;
};

class ScopedDispatchedMessage
{
public:
    explicit ScopedDispatchedMessage(const LogMessageDetails& details) { t_DispatchedMessage = &details; }
    ~ScopedDispatchedMessage() { t_DispatchedMessage = nullptr; }
    ScopedDispatchedMessage(const ScopedDispatchedMessage&) = delete;
    ScopedDispatchedMessage& operator=(const ScopedDispatchedMessage&) = delete;
};

constexpr uint32_t kExceptionBits = kLogModeException;
constexpr uint32_t kErrorBits = kLogModeError | kLogModeErrorAlso | kLogModeErrorImport | kLogModeScriptingError |
                                kLogModeCompileError | kLogModeStickyError | kLogModeGraphError;
constexpr uint32_t kAssertBits = kLogModeAssert | kLogModeScriptingAssert;
constexpr uint32_t kWarningBits = kLogModeWarningImport | kLogModeWarning | kLogModeCompileWarning;

constexpr uint32_t kConsoleLogBits = kLogModeLog | kLogModeScriptingLog;
constexpr uint32_t kConsoleWarningBits = kLogModeWarningImport | kLogModeWarning;
constexpr uint32_t kConsoleAssertBits = kLogModeAssert | kLogModeScriptingAssert;

// Modes that print file and line even when stack traces are off.
constexpr uint32_t kAlwaysFileAndLineBits = kLogModeScriptingError | kLogModeWarning;

void PrintLogLine(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void PrintLogLine(int level, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    PrintConsoleLevel(level, format, arguments);
    va_end(arguments);
}
} // namespace

LogType LogTypeFromMode(uint32_t mode)
{
    if (mode & kExceptionBits)
        return kLogTypeException;
    if (mode & kErrorBits)
        return kLogTypeError;
    if (mode & kAssertBits)
        return kLogTypeAssert;
    if (mode & kWarningBits)
        return kLogTypeWarning;
    return kLogTypeLog;
}

int ConsoleLevelFromMode(uint32_t mode)
{
    if (mode & kConsoleLogBits)
        return kConsoleLevelLog;
    if (mode & kConsoleWarningBits)
        return kConsoleLevelWarning;
    if (mode & kConsoleAssertBits)
        return kConsoleLevelAssert;
    return kConsoleLevelError;
}

const LogMessageDetails* GetLogMessageBeingDispatched() { return t_DispatchedMessage; }

void SetStackTraceLogType(int type) { s_StackTraceLogType.store(type, std::memory_order_relaxed); }

int GetStackTraceLogType() { return s_StackTraceLogType.load(std::memory_order_relaxed); }

void LogMessage(const char* message, int errorNumber, const char* file, int line, uint32_t mode,
                int32_t instanceID, int64_t identifier, int64_t reserved)
{
    // Tested here as well as in LogMessageCore: the provider runs before the
    // core, and a provider that logs would otherwise call itself again and
    // again.
    if (t_IsInLogPipeline)
        return;
    if (message == nullptr)
        message = "";
    if (file == nullptr)
        file = "";

    std::string fileText(file);
    std::string strippedTrace;
    std::string fullTrace;
    if (StackTraceProvider provider = GetStackTraceProvider())
    {
        ScopedLogPipelineFlag inPipeline;
        const std::string messageText(message);
        provider(messageText, strippedTrace, fullTrace, errorNumber, fileText, line, mode, instanceID);
    }

    if (GetStackTraceLogType() == kStackTraceLogNone)
    {
        strippedTrace.clear();
        fullTrace.clear();
    }

    // Always a full trace, even an empty one: lines from here take the
    // two-line form unless traces are off and the mode asks for no file.
    LogMessageCore(message, strippedTrace.c_str(), fullTrace.c_str(), errorNumber, fileText.c_str(), line, mode,
                   instanceID, identifier, reserved);
}

void LogMessageCore(const char* message, const char* strippedTrace, const char* fullTrace, int errorNumber,
                    const char* file, int line, uint32_t mode, int32_t instanceID, int64_t identifier,
                    int64_t reserved)
{
    const int level = ConsoleLevelFromMode(mode);
    if (t_IsInLogPipeline)
        return;
    ScopedLogPipelineFlag inPipeline;

    if (message == nullptr)
        message = "";
    if (file == nullptr)
        file = "";

    // The callbacks run on this thread; the array lets other threads run it
    // at the same time and register or remove functions meanwhile.
    {
        const LogMessageDetails details{message, file, line, errorNumber, mode, instanceID, identifier};
        ScopedDispatchedMessage dispatching(details);
        GetGlobalCallbacks().m_LogMessage.Invoke(message, strippedTrace != nullptr ? strippedTrace : "",
                                                 LogTypeFromMode(mode), IsMainThread());
    }

    std::string consoleText(message);
    if (fullTrace != nullptr)
    {
        consoleText += '\n';
        consoleText += fullTrace;
    }
    const bool isMultiLine = consoleText.find('\n') != std::string::npos;

    if (errorNumber != 0)
    {
        PrintLogLine(level,
                     isMultiLine ? "%s \n(Error: %i Filename: %s Line: %i)\n\n"
                                 : "%s (Error: %i Filename: %s Line: %i)\n",
                     consoleText.c_str(), errorNumber, file, line);
    }
    else if (GetStackTraceLogType() != kStackTraceLogNone || (mode & kAlwaysFileAndLineBits) != 0)
    {
        PrintLogLine(level, isMultiLine ? "%s \n(Filename: %s Line: %i)\n\n" : "%s (Filename: %s Line: %i)\n",
                     consoleText.c_str(), file, line);
    }
    else
    {
        PrintLogLine(level, "%s\n", message);
    }
}

void CleanupLogging() { ReleaseConsoleOutputStream(); }
} // namespace Nuvra
