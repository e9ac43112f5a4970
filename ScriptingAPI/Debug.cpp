/*
 * Carries script messages from the static Debug calls to the engine's log. Debug fetches one
 * shared ScriptLogger, which filters first, then turns the message into text and hands it to its
 * output as a format with one argument; DebugLogHandler expands the format and makes the internal
 * call. Exceptions take a parallel path without formatting. Line drawing, the console call and the
 * debug-build query go straight to the engine and ignore the logger's settings.
 */
#include "ScriptingAPI/Debug.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/ApiStrings.h"
#include "ScriptingAPI/Object.h"

namespace NuvraEngine
{
namespace
{
using Nuvra::Vorpex::InternalCall;

// The text a null message logs as, and the format that yields a message
// text unchanged.
constexpr const char* kNullMessageText = "Null";
constexpr const char* kMessageFormat = "{0}";

// m_Output is kept as a plain System::Object, so the interface has to be found by a cross-cast at
// run time. An object that does not implement ILogOutput raises the same NullReferenceException as
// null does.
ILogOutput* OutputOrRaise(System::Object* output)
{
    ILogOutput* handler = output != nullptr ? dynamic_cast<ILogOutput*>(output) : nullptr;
    if (handler == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), nullptr);
    return handler;
}
} // namespace

// ScriptLogger

ScriptLogger* ScriptLogger::New(System::Object* output)
{
    ScriptLogger* logger = Nuvra::Vorpex::New<ScriptLogger>();
    logger->m_Output = output;
    logger->m_Enabled = true;
    // Log is 3, the highest value the type comparison has to admit, so a new logger lets every
    // LogType through.
    logger->m_MaxLogType = LogType::Log;
    return logger;
}

bool ScriptLogger::PassesFilter(LogType logType) const
{
    if (!m_Enabled)
        return false;
    // Lower values are more severe. With the maximum at Warning (2), Error (0) and Assert (1) pass
    // and Log (3) is dropped. Exception is 4 and would fail that comparison, hence its own test.
    return logType == LogType::Exception || static_cast<int32_t>(logType) <= static_cast<int32_t>(m_MaxLogType);
}

System::String* ScriptLogger::MessageText(System::Object* message)
{
    if (message == nullptr)
        return Nuvra::Vorpex::NewString(kNullMessageText);
    // A message that is already a string is passed on as the same object; anything else is
    // formatted into a new one.
    if (message->GetScriptingClass() == System::String::VorpexClass())
        return static_cast<System::String*>(message);
    const Nuvra::EngineString text = FormatArgument(message, nullptr);
    return Nuvra::Vorpex::NewString(text.data(), text.size());
}

void ScriptLogger::Log(LogType logType, System::Object* message) { Log(logType, message, nullptr); }

void ScriptLogger::Log(LogType logType, System::Object* message, NuvraEngine::Object* context)
{
    // Filtering comes first so that a dropped message costs no text conversion or allocation, and
    // a missing output goes unnoticed until a message passes.
    if (!PassesFilter(logType))
        return;
    ILogOutput* output = OutputOrRaise(m_Output);
    // The text travels as an argument, not as the format, so braces in it are not read as
    // placeholders: "hp {1}" is logged as "hp {1}".
    System::ArrayOf<System::Object*>* args = Nuvra::Vorpex::NewArray<System::Object*>(1);
    (*args)[0] = MessageText(message);
    output->LogFormat(logType, context, Nuvra::Vorpex::NewString(kMessageFormat), args);
}

void ScriptLogger::LogFormat(LogType logType, NuvraEngine::Object* context, System::String* format,
                             System::ArrayOf<System::Object*>* args)
{
    if (!PassesFilter(logType))
        return;
    OutputOrRaise(m_Output)->LogFormat(logType, context, format, args);
}

void ScriptLogger::LogException(System::Exception* exception, NuvraEngine::Object* context)
{
    // Gives the same answer as PassesFilter(LogType::Exception): the maximum type plays no part.
    if (!m_Enabled)
        return;
    OutputOrRaise(m_Output)->LogException(exception, context);
}

// DebugLogHandler

void DebugLogHandler::LogFormat(LogType logType, NuvraEngine::Object* context, System::String* format,
                                System::ArrayOf<System::Object*>* args)
{
    // The format is expanded here, after the filter, so the engine receives finished text.
    Internal_Log(logType, ApiStrings::Format(format, args), context);
}

void DebugLogHandler::LogException(System::Exception* exception, NuvraEngine::Object* context)
{
    Internal_LogException(exception, context);
}

void DebugLogHandler::Internal_Log(LogType logType, System::String* message, NuvraEngine::Object* context)
{
    InternalCall<"NuvraEngine.DebugLogHandler::Internal_Log", void(LogType, System::String*, NuvraEngine::Object*)>::Invoke(
        logType, message, context);
}

void DebugLogHandler::Internal_LogException(System::Exception* exception, NuvraEngine::Object* context)
{
    InternalCall<"NuvraEngine.DebugLogHandler::Internal_LogException",
                 void(System::Exception*, NuvraEngine::Object*)>::Invoke(exception, context);
}

// Debug

ScriptLogger* Debug::s_Logger = nullptr;

// Every Debug logging call shares this object, so a changed output, maximum type or enabled flag
// holds for all later messages. There is no lock around the first creation.
ScriptLogger* Debug::get_logger()
{
    // The static constructor's work, on first use (main thread).
    if (s_Logger == nullptr)
        s_Logger = ScriptLogger::New(Nuvra::Vorpex::New<DebugLogHandler>());
    return s_Logger;
}

void Debug::Log(System::Object* message) { get_logger()->Log(LogType::Log, message); }
void Debug::LogWarning(System::Object* message) { get_logger()->Log(LogType::Warning, message); }
void Debug::LogWarning(System::Object* message, NuvraEngine::Object* context)
{
    get_logger()->Log(LogType::Warning, message, context);
}
void Debug::LogError(System::Object* message) { get_logger()->Log(LogType::Error, message); }
void Debug::LogError(System::Object* message, NuvraEngine::Object* context)
{
    get_logger()->Log(LogType::Error, message, context);
}
void Debug::LogException(System::Exception* exception) { get_logger()->LogException(exception, nullptr); }

void Debug::DrawLine(Vector3 start, Vector3 end, Color color, float duration, bool depthTest)
{
    // The internal call takes references; they bind to this method's own by-value copies, so the
    // caller's vectors and colour stay untouched.
    INTERNAL_CALL_DrawLine(start, end, color, duration, depthTest);
}

// The direction is an offset from the start and its length is the length of the line: start
// (1,0,0) with dir (0,2,0) ends at (1,2,0).
void Debug::DrawRay(Vector3 start, Vector3 dir, Color color, float duration, bool depthTest)
{
    DrawLine(start, start + dir, color, duration, depthTest);
}

void Debug::INTERNAL_CALL_DrawLine(Vector3& start, Vector3& end, Color& color, float duration, bool depthTest)
{
    InternalCall<"NuvraEngine.Debug::INTERNAL_CALL_DrawLine", void(Vector3&, Vector3&, Color&, float, bool)>::Invoke(
        start, end, color, duration, depthTest);
}

void Debug::ClearDeveloperConsole() { InternalCall<"NuvraEngine.Debug::ClearDeveloperConsole", void()>::Invoke(); }

bool Debug::get_isDebugBuild() { return InternalCall<"NuvraEngine.Debug::get_isDebugBuild", bool()>::Invoke(); }

// ScriptLogger's table names IScriptLogger alone; ILogOutput is reached through that interface's
// own entry.
VORPEX_BEGIN_INTERFACE(ILogOutput, "NuvraEngine", "ILogOutput", kEngineImageName)
VORPEX_END_CLASS()

VORPEX_BEGIN_INTERFACE(IScriptLogger, "NuvraEngine", "IScriptLogger", kEngineImageName)
    VORPEX_IMPLEMENTS(ILogOutput)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(ScriptLogger, "NuvraEngine", "ScriptLogger", kEngineImageName, kTypeAttributePublic)
    VORPEX_FIELD(m_Output, kFieldPrivate)
    VORPEX_FIELD(m_Enabled, kFieldPrivate)
    VORPEX_FIELD(m_MaxLogType, kFieldPrivate)
    VORPEX_IMPLEMENTS(IScriptLogger)
    VORPEX_METHOD(PassesFilter)
    VORPEX_METHOD_EX("MessageText", &Self::MessageText, kMethodPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(DebugLogHandler, "NuvraEngine", "DebugLogHandler", kEngineImageName, 0)
    VORPEX_IMPLEMENTS(ILogOutput)
    VORPEX_METHOD_EX("LogException", &Self::LogException, kMethodPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Debug, "NuvraEngine", "Debug", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(s_Logger, kFieldPrivate)
    VORPEX_METHOD_EX("get_logger", &Self::get_logger, kMethodPublic)
    VORPEX_METHOD_EX("LogException", &Self::LogException, kMethodPublic)
    VORPEX_METHOD_EX("ClearDeveloperConsole", &Self::ClearDeveloperConsole, kMethodPublic)
VORPEX_END_CLASS()
} // namespace NuvraEngine
