#pragma once
// The one entry through which the native engine reports errors, warnings,
// asserts, plain log lines and managed exceptions.
//
//   ErrorString("Could not open file");                 // mode 0x1, with file and line
//   LogMessage(FormatString("Bad size %d", n).c_str(), 0, __FILE__, __LINE__, kLogModeWarning, 0, 0, 0);
//
// The caller's mode bits choose the log type (exception, error, assert,
// warning, log, in that order of precedence) and, separately, the console
// level the line is printed at. A message logged while the same thread is
// already inside the pipeline (from a log callback or the stack-trace
// provider) is dropped, so a logging callback can never recurse.

#include <cstdint>

namespace Nuvra
{
// Mode bits the engine passes. Only the bits named in LogModeBits below
// change what happens; the composite values are the ones callers use.
enum LogModeBits : uint32_t
{
    kLogModeError = 0x1,
    kLogModeAssert = 0x2,
    kLogModeLog = 0x4,
    kLogModeErrorAlso = 0x10,             // error
    kLogModeErrorImport = 0x40,           // error
    kLogModeWarningImport = 0x80,         // warning
    kLogModeScriptingError = 0x100,       // error; file and line even without traces
    kLogModeWarning = 0x200,              // warning; file and line even without traces
    kLogModeScriptingLog = 0x400,         // console level 3
    kLogModeCompileError = 0x800,         // error
    kLogModeCompileWarning = 0x1000,      // warning, printed at level 0
    kLogModeStickyError = 0x2000,         // error
    kLogModeNoTraceSuffix = 0x4000,       // provider appends no "[file line n]" suffix
    kLogModeModuleFailure = 0x8000,       // no effect of its own; part of 0x8011
    kLogModeException = 0x20000,          // exception; wins over every other bit
    kLogModeNoStackTrace = 0x40000,       // provider leaves both traces empty
    kLogModeGraphError = 0x100000,        // error
    kLogModeScriptingAssert = 0x200000,   // assert
};

// Composite modes in use.
constexpr uint32_t kLogModeCallbackOverflow = 0x11;
constexpr uint32_t kLogModeFatalForModule = 0x8011;
constexpr uint32_t kLogModeScriptClassCache = 0x804;
constexpr uint32_t kLogModeErrorWithoutTrace = 0x40001;
constexpr uint32_t kLogModeManagedException = 0x20104;

enum LogType
{
    kLogTypeError = 0,
    kLogTypeAssert = 1,
    kLogTypeWarning = 2,
    kLogTypeLog = 3,
    kLogTypeException = 4,
};

// Stack-trace log type, set once from the command line ("stackTraceLogType");
// ScriptOnly until then. Native code tells only None from the others.
enum StackTraceLogType
{
    kStackTraceLogNone = 0,
    kStackTraceLogScriptOnly = 1,
    kStackTraceLogFull = 2,
};

// A function of the log callback array (GetGlobalCallbacks().m_LogMessage):
// called on the logging thread for every message, with the stripped trace.
// Registered and removed at any time, from any thread.
using LogCallback = void (*)(const char* message, const char* stackTrace, LogType type, bool isMainThread);

// What a log callback may learn of the message it is called for beyond its
// four arguments: the caller's mode bits and origin (the test capture records
// them). File and line are those the stack-trace provider left.
struct LogMessageDetails
{
    const char* m_Message;
    const char* m_File;
    int m_Line;
    int m_ErrorNumber;
    uint32_t m_Mode;
    int32_t m_InstanceID;
    int64_t m_Identifier;
};
// The message this thread is handing to the log callbacks; null outside them.
const LogMessageDetails* GetLogMessageBeingDispatched();

LogType LogTypeFromMode(uint32_t mode);
int ConsoleLevelFromMode(uint32_t mode);

// Asks the stack-trace provider (when one is installed) for traces, file and
// line, then runs LogMessageCore with a full trace that may be empty. Null
// texts count as empty. identifier and reserved are handed on unchanged.
void LogMessage(const char* message, int errorNumber, const char* file, int line, uint32_t mode,
                int32_t instanceID, int64_t identifier, int64_t reserved);
// The pipeline without the provider step (the scripting bridge reports
// managed exceptions through it with traces it computed); traces may be null.
void LogMessageCore(const char* message, const char* strippedTrace, const char* fullTrace, int errorNumber,
                    const char* file, int line, uint32_t mode, int32_t instanceID, int64_t identifier,
                    int64_t reserved);

void SetStackTraceLogType(int type);
int GetStackTraceLogType();

// Releases the logging pipeline's process-wide state at runtime clean-up:
// the output stream is forgotten (a later print takes standard output again).
void CleanupLogging();
} // namespace Nuvra

#define NUVRA_LOG_AT(message, mode, instanceID)                                                            \
    ::Nuvra::LogMessage((message), 0, __FILE__, __LINE__, (mode), (instanceID), 0, 0)
#define ErrorString(message) NUVRA_LOG_AT((message), ::Nuvra::kLogModeError, 0)
#define WarningString(message) NUVRA_LOG_AT((message), ::Nuvra::kLogModeWarning, 0)
#define LogString(message) NUVRA_LOG_AT((message), ::Nuvra::kLogModeLog, 0)
#define ErrorStringObject(message, instanceID) NUVRA_LOG_AT((message), ::Nuvra::kLogModeError, (instanceID))
