#pragma once
// Scripts' logging: the static front end Debug hands every message to a
// replaceable logger (IScriptLogger); the default ScriptLogger filters by
// log type and passes the text to DebugLogHandler, whose internal calls
// write into the engine's log with the script-message mode bits.
//
//   Debug::Log(NewString("wave cleared"));
//   Debug::LogWarning(NewString("low health"), player);       // with a context object
//   Debug::get_logger()->set_maxLogType(LogType::Warning);    // plain logs off

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace System
{
template <class T>
class ArrayOf;
}

namespace NuvraEngine
{
class Object;

enum class LogType : int32_t
{
    Error = 0,
    Assert = 1,
    Warning = 2,
    Log = 3,
    Exception = 4,
};
VORPEX_ENUM(LogType, "NuvraEngine", "LogType", kEngineImageName)
VORPEX_MANAGED_NAME(LogType, "NuvraEngine.LogType")

class ILogOutput
{
    VORPEX_INTERFACE(ILogOutput)
    virtual void LogFormat(LogType logType, NuvraEngine::Object* context, System::String* format,
                           System::ArrayOf<System::Object*>* args) = 0;
    virtual void LogException(System::Exception* exception, NuvraEngine::Object* context) = 0;

protected:
    ~ILogOutput() = default;
};
VORPEX_MANAGED_NAME(ILogOutput, "NuvraEngine.ILogOutput")

class IScriptLogger : public ILogOutput
{
    VORPEX_INTERFACE(IScriptLogger)
    virtual void Log(LogType logType, System::Object* message) = 0;
    virtual void Log(LogType logType, System::Object* message, NuvraEngine::Object* context) = 0;

protected:
    ~IScriptLogger() = default;
};
VORPEX_MANAGED_NAME(IScriptLogger, "NuvraEngine.IScriptLogger")

class ScriptLogger : public System::Object, public IScriptLogger
{
    VORPEX_CLASS(ScriptLogger, System::Object)

    // The constructor: the handler, enabled, plain logs and above.
    static ScriptLogger* New(System::Object* output);

    System::Object* get_output() const { return m_Output; }
    void set_output(System::Object* output) { m_Output = output; }
    bool get_enabled() const { return m_Enabled; }
    void set_enabled(bool enabled) { m_Enabled = enabled; }
    LogType get_maxLogType() const { return m_MaxLogType; }
    void set_maxLogType(LogType type) { m_MaxLogType = type; }

    // Exceptions pass every type filter, not a disabled logger.
    bool PassesFilter(LogType logType) const;
    // "Null" for null, else the message's text.
    static System::String* MessageText(System::Object* message);

    // A null handler raises NullReferenceException once the filter passed.
    void Log(LogType logType, System::Object* message) override;
    void Log(LogType logType, System::Object* message, NuvraEngine::Object* context) override;
    void LogFormat(LogType logType, NuvraEngine::Object* context, System::String* format,
                   System::ArrayOf<System::Object*>* args) override;
    void LogException(System::Exception* exception, NuvraEngine::Object* context) override;

    System::Object* m_Output; // an ILogOutput
    bool m_Enabled;
    LogType m_MaxLogType;
};
VORPEX_MANAGED_NAME(ScriptLogger, "NuvraEngine.ScriptLogger")

class DebugLogHandler : public System::Object, public ILogOutput
{
    VORPEX_CLASS(DebugLogHandler, System::Object)

    void LogFormat(LogType logType, NuvraEngine::Object* context, System::String* format,
                   System::ArrayOf<System::Object*>* args) override;
    void LogException(System::Exception* exception, NuvraEngine::Object* context) override;

    // Internal calls.
    static void Internal_Log(LogType logType, System::String* message, NuvraEngine::Object* context);
    static void Internal_LogException(System::Exception* exception, NuvraEngine::Object* context);
};
VORPEX_MANAGED_NAME(DebugLogHandler, "NuvraEngine.DebugLogHandler")

class Debug : public System::Object
{
    VORPEX_CLASS(Debug, System::Object)

    // Made on first use: a ScriptLogger over a new DebugLogHandler.
    static ScriptLogger* get_logger();
    static void Log(System::Object* message);
    static void LogWarning(System::Object* message);
    static void LogWarning(System::Object* message, NuvraEngine::Object* context);
    static void LogError(System::Object* message);
    static void LogError(System::Object* message, NuvraEngine::Object* context);
    static void LogException(System::Exception* exception);
    static void DrawLine(Vector3 start, Vector3 end, Color color, float duration, bool depthTest);
    static void DrawLine(Vector3 start, Vector3 end, Color color, float duration) { DrawLine(start, end, color, duration, true); }
    static void DrawLine(Vector3 start, Vector3 end, Color color) { DrawLine(start, end, color, 0.0f, true); }
    static void DrawRay(Vector3 start, Vector3 dir, Color color, float duration, bool depthTest);
    static void DrawRay(Vector3 start, Vector3 dir, Color color) { DrawRay(start, dir, color, 0.0f, true); }

    // Internal calls.
    static void INTERNAL_CALL_DrawLine(Vector3& start, Vector3& end, Color& color, float duration, bool depthTest);
    static void ClearDeveloperConsole();
    static bool get_isDebugBuild();

    static ScriptLogger* s_Logger;
};
VORPEX_MANAGED_NAME(Debug, "NuvraEngine.Debug")
} // namespace NuvraEngine
