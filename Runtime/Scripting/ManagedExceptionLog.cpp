/*
 * Turns a caught managed exception into a log entry. ExtractExceptionInfo calls a managed method
 * that splits the exception into message and raw trace, and derives the processed trace from the
 * raw one. LogManagedException puts the prefix before the message and passes the filled record on
 * to the log. When the extraction itself raises, an error is logged instead and the original
 * exception gets no entry.
 */
#include "Runtime/Scripting/ManagedExceptionLog.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingStackTrace.h"

namespace Nuvra
{
namespace
{
constexpr int kExtractionFailureLine = 451;
constexpr int kExceptionLine = -1;
} // namespace

bool ExtractExceptionInfo(ScriptingObjectPtr exception, ExceptionInfo& info)
{
    // Cleared first, so a record reused from an earlier exception keeps no old text when the
    // extraction fails below.
    info = ExceptionInfo();
    const CommonScriptingClasses* classes = GetCommonScriptingClasses();
    // Without the class table or the method the call is skipped: both texts stay empty, yet the
    // record is completed and true is returned.
    ScriptingMethodPtr extract =
        classes != nullptr ? classes->m_StackTraceUtilityExtractStringFromExceptionInternal.m_Method : nullptr;
    EngineString rawTrace;
    if (extract != nullptr)
    {
        ScriptingObjectPtr message = nullptr;
        ScriptingObjectPtr trace = nullptr;
        // Each slot holds the address of a local, which is how the managed method hands message
        // and trace back.
        void* arguments[] = {&exception, &message, &trace};
        ScriptingObjectPtr raised = nullptr;
        ScriptingMethodInvoke(extract, nullptr, arguments, &raised);
        if (raised != nullptr)
        {
            // Names just the class of the second exception. Passing it to LogManagedException
            // would run the same extraction again and could fail the same way without end.
            LogMessage(FormatString("Couldn't extract exception string from exception (another exception of class "
                                    "'%s' was thrown while processing the stack trace)",
                                    ScriptingClassName(ScriptingObjectClass(raised)))
                           .c_str(),
                       0, "", kExtractionFailureLine, kLogModeError, 0, 0, 0);
            return false;
        }
        if (message != nullptr)
            info.m_Message = ScriptingStringToUtf8(message);
        if (trace != nullptr)
            rawTrace = ScriptingStringToUtf8(trace);
    }
    EngineString processedTrace;
    PostprocessStackTrace(rawTrace, processedTrace);
    info.m_ProcessedStackTrace = processedTrace;
    info.m_RawStackTrace = rawTrace;
    info.m_ErrorNumber = 0;
    info.m_File = kManagedExceptionFile;
    info.m_Line = kExceptionLine;
    return true;
}

void LogManagedException(ScriptingObjectPtr exception, int32_t contextInstanceID, const char* prefix)
{
    ExceptionInfo info;
    if (!ExtractExceptionInfo(exception, info))
        return;
    // A null prefix counts as an empty one.
    EngineString message = prefix != nullptr ? prefix : "";
    message += info.m_Message;
    LogMessageCore(message.c_str(), info.m_ProcessedStackTrace.c_str(), info.m_RawStackTrace.c_str(),
                   info.m_ErrorNumber, info.m_File.c_str(), info.m_Line, kLogModeManagedException,
                   contextInstanceID, 0, 0);
}
} // namespace Nuvra
