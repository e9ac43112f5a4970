/*
 * Builds the script part of a log entry's stack trace by calling managed code. The provider
 * extracts the calling thread's frames, adds the native file and line, and passes the text through
 * post-processing to get the stripped trace. A managed exception is caught at each invocation and
 * reported, so it does not travel back into the log.
 */
#include "Runtime/Scripting/ScriptingStackTrace.h"

#include "Platform/Vorpex/GarbageCollector.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ManagedExceptionLog.h"
#include "Runtime/Scripting/ScriptingClassSearch.h"

namespace Nuvra
{
namespace
{
// Set before the project folder is handed over, so that post-processing
// entered again from inside that call (through its failure's log entry)
// skips the step. A plain flag: the first trace comes from the main thread.
bool s_ProjectFolderHandedOver = false;

// The project folder the managed side removes from file names. The build
// does not know it yet; this text marks that.
constexpr const char* kProjectFolder = "VORPEXTOBEIMPLEMENTED";

constexpr int kAnyParameterCount = -1;

// Takes a pointer to member so that one helper serves each cached method. Null when the class
// cache is not there or the entry holds no method.
ScriptingMethodPtr CachedMethod(ScriptingMethodEntry CommonScriptingClasses::*entry)
{
    const CommonScriptingClasses* classes = GetCommonScriptingClasses();
    return classes != nullptr ? (classes->*entry).m_Method : nullptr;
}
} // namespace

void ResetProjectFolderHandedOver()
{
    s_ProjectFolderHandedOver = false;
}

void PostprocessStackTrace(const EngineString& rawTrace, EngineString& processedTrace)
{
    if (!s_ProjectFolderHandedOver)
    {
        // Set before the method is even looked up, so a missing method or a failed call is not
        // tried again until the flag is reset.
        s_ProjectFolderHandedOver = true;
        if (ScriptingMethodPtr setProjectFolder = CachedMethod(&CommonScriptingClasses::m_StackTraceUtilitySetProjectFolder))
        {
            ScriptingObjectPtr folder = ScriptingStringNew(kProjectFolder);
            void* arguments[] = {&folder};
            ScriptingObjectPtr exception = nullptr;
            ScriptingMethodInvoke(setProjectFolder, nullptr, arguments, &exception);
            if (exception != nullptr)
                LogManagedException(exception, 0, "");
        }
    }

    ScriptingMethodPtr postprocess = CachedMethod(&CommonScriptingClasses::m_StackTraceUtilityPostprocessStacktrace);
    if (postprocess == nullptr)
        return;
    ScriptingObjectPtr trace = ScriptingStringNewWithLength(rawTrace.data(), rawTrace.size());
    bool stripEngineFrames = true;
    // Each argument is the address of a variable: for the string that of its reference, for the
    // bool that of the value itself.
    void* arguments[] = {&trace, &stripEngineFrames};
    ScriptingObjectPtr exception = nullptr;
    ScriptingObjectPtr result = ScriptingMethodInvoke(postprocess, nullptr, arguments, &exception);
    if (exception != nullptr)
    {
        PrintConsole("Failed to postprocess stacktrace\n");
        return;
    }
    processedTrace = ScriptingStringToUtf8(result);
}

void ScriptingStackTraceProvider(const std::string& message, std::string& strippedTrace, std::string& fullTrace,
                                 int errorNumber, std::string& file, int& line, uint32_t mode, int32_t instanceID)
{
    if ((mode & kLogModeNoStackTrace) != 0)
        return;
    // Must come before the managed calls below, which need a thread attached to the runtime.
    if (!Vorpex::IsCurrentThreadAttached())
        return;
    ScriptingClassPtr utility = FindScriptingClassInAssemblies("NuvraEngine.dll", "NuvraEngine", "StackTraceUtility");
    ScriptingMethodPtr extract =
        utility != nullptr ? FindMethodInClass(utility, "ExtractStackTrace", kAnyParameterCount, 0) : nullptr;
    if (extract == nullptr)
        return;

    ScriptingObjectPtr exception = nullptr;
    ScriptingObjectPtr trace = ScriptingMethodInvokeNoArgs(extract, nullptr, &exception);
    if (exception != nullptr)
    {
        PrintConsole("Failed to extract vorpex stacktrace from Log message\n");
        return;
    }
    EngineString full = ScriptingStringToUtf8(trace);
    if (full.empty())
        return;
    if ((mode & kLogModeNoTraceSuffix) == 0)
    {
        // "%s\n[%s line %d]", without the cut of a formatting buffer.
        full += "\n[";
        full.append(file.c_str(), file.size());
        full += " line ";
        full += std::to_string(line).c_str();
        full += ']';
    }
    // Starts from the caller's stripped trace, so that text survives when post-processing fails,
    // while the full trace is still delivered.
    EngineString stripped(strippedTrace.c_str());
    PostprocessStackTrace(full, stripped);
    fullTrace.assign(full.c_str(), full.size());
    strippedTrace.assign(stripped.c_str(), stripped.size());
}
} // namespace Nuvra
