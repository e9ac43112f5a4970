/*
 * Connects the runtime's unhandled-exception hook to the engine: registration installs one
 * callback, which logs what was thrown and then hands control to native code. Logging comes first
 * because the native step may end the process. No state is kept between calls.
 */
#include "ScriptingAPI/UnhandledExceptionHandler.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Object.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace NuvraEngine
{
void UnhandledExceptionHandler::RegisterUECatcher()
{
    Nuvra::Vorpex::AddUnhandledExceptionHandler(&OnUnhandledException);
}

void UnhandledExceptionHandler::OnUnhandledException(System::Object* sender, System::UnhandledExceptionEventArgs* args)
{
    if (args == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), nullptr);
    System::Object* exception = args->get_ExceptionObject();
    // The thrown object arrives as a plain System::Object, so its class is checked before the
    // cast. Null, or an object not derived from System::Exception, leaves no log entry but still
    // reaches the native handler.
    if (exception != nullptr && exception->GetScriptingClass()->DerivesFrom(System::Exception::VorpexClass()))
        WriteExceptionReport(nullptr, static_cast<System::Exception*>(exception));
    NativeUnhandledExceptionHandler();
}

void UnhandledExceptionHandler::WriteExceptionReport(System::String* title, System::Exception* exception)
{
    // Each exception of the chain as its own log entry, through the log
    // handler's exception entry, with no context object. (Qualified: inside
    // a managed class, "Object" names System.Object.)
    for (System::Exception* e = exception; e != nullptr; e = e->GetInnerException())
    {
        // For A with inner exception B this logs A, then B, and ends at B's null inner exception;
        // a null argument logs nothing.
        Nuvra::Vorpex::InternalCall<"NuvraEngine.DebugLogHandler::Internal_LogException",
                                    void(System::Exception*, NuvraEngine::Object*)>::Invoke(e, nullptr);
    }
}

void UnhandledExceptionHandler::NativeUnhandledExceptionHandler()
{
    Nuvra::Vorpex::InternalCall<"NuvraEngine.UnhandledExceptionHandler::NativeUnhandledExceptionHandler", void()>::Invoke();
}

// Abstract and sealed together are how .NET metadata marks a static class.
VORPEX_BEGIN_CLASS(UnhandledExceptionHandler, "NuvraEngine", "UnhandledExceptionHandler", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeAbstract | kTypeAttributeSealed)
    VORPEX_METHOD_EX("RegisterUECatcher", &Self::RegisterUECatcher, kMethodPublic)
    VORPEX_METHOD_EX("OnUnhandledException", &Self::OnUnhandledException, kMethodPrivate)
    VORPEX_METHOD_EX("WriteExceptionReport", &Self::WriteExceptionReport, kMethodPrivate)
    VORPEX_METHOD_EX("NativeUnhandledExceptionHandler", &Self::NativeUnhandledExceptionHandler, kMethodPrivate)
VORPEX_END_CLASS()
} // namespace NuvraEngine
