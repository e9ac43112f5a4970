// Native bodies of NuvraEngine.Debug, NuvraEngine.DebugLogHandler (scripts'
// messages and exceptions into the engine's log) and
// NuvraEngine.UnhandledExceptionHandler (the end of the process after an
// exception no script caught on the main thread).

#include "Platform/Vorpex/Finalization.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Core/Platform/Linux/CrashTrap.h"
#include "Runtime/Scripting/ManagedExceptionLog.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Object.h"

namespace Nuvra
{
namespace
{
// Where script messages say they come from.
constexpr const char* kDebugBindingsFile = "artifacts/generated/common/runtime/NuvraEngineDebugBindings.gen";
constexpr int kDebugBindingsLine = 37;

// The log's mode bits of each script log type; any other value (taken
// unsigned) is logged as an assert.
uint32_t ModeOfLogType(NuvraEngine::LogType logType)
{
    switch (static_cast<uint32_t>(logType))
    {
    case 0:
        return kLogModeScriptingError | kLogModeNoTraceSuffix; // 0x4100
    case 2:
        return kLogModeWarning | kLogModeNoTraceSuffix; // 0x4200
    case 3:
        return kLogModeScriptingLog | kLogModeNoTraceSuffix; // 0x4400
    case 4:
        return kLogModeException | kLogModeNoTraceSuffix; // 0x24000
    default:
        return kLogModeScriptingAssert | kLogModeNoTraceSuffix; // 0x204000
    }
}

int32_t InstanceIDOf(NuvraEngine::Object* context)
{
    return context != nullptr ? GetManagedInstanceID(context) : 0;
}

void DebugLogHandler_Internal_Log(NuvraEngine::LogType logType, System::String* message, NuvraEngine::Object* context)
{
    const EngineString text = Vorpex::StringToUtf8(message);
    LogMessage(text.c_str(), 0, kDebugBindingsFile, kDebugBindingsLine, ModeOfLogType(logType), InstanceIDOf(context),
               0, 0);
}

void DebugLogHandler_Internal_LogException(System::Exception* exception, NuvraEngine::Object* context)
{
    LogManagedException(exception, InstanceIDOf(context), "");
}

void Debug_INTERNAL_CALL_DrawLine(NuvraEngine::Vector3&, NuvraEngine::Vector3&, NuvraEngine::Color&, float, bool)
{
    // Lines for the editor's scene view: nothing to draw in a player.
}

void Debug_ClearDeveloperConsole()
{
    if (IMGUIModule* gui = GetIMGUIModule())
        gui->ClearDevelopmentConsole();
}

void UnhandledExceptionHandler_NativeUnhandledExceptionHandler()
{
    // The exception has been logged. On the main thread the process ends;
    // elsewhere the report is all. Finalisers run on the main thread's
    // drain in place of a finaliser thread, so while it runs this answers
    // as on that thread.
    if (!IsMainThread() || Vorpex::IsRunningFinalizers())
        return;
    CrashTrap();
}
} // namespace

void RegisterDebugBindings()
{
    RegisterInternalCall("NuvraEngine.Debug::ClearDeveloperConsole", &Debug_ClearDeveloperConsole);
    RegisterInternalCall("NuvraEngine.Debug::INTERNAL_CALL_DrawLine", &Debug_INTERNAL_CALL_DrawLine);
}

void RegisterDebugLogHandlerBindings()
{
    RegisterInternalCall("NuvraEngine.DebugLogHandler::Internal_Log", &DebugLogHandler_Internal_Log);
    RegisterInternalCall("NuvraEngine.DebugLogHandler::Internal_LogException", &DebugLogHandler_Internal_LogException);
}

void RegisterUnhandledExceptionHandlerBindings()
{
    RegisterInternalCall("NuvraEngine.UnhandledExceptionHandler::NativeUnhandledExceptionHandler",
                         &UnhandledExceptionHandler_NativeUnhandledExceptionHandler);
}
} // namespace Nuvra
