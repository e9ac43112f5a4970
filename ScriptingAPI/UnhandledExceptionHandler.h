#pragma once
// NuvraEngine.UnhandledExceptionHandler: reports exceptions no script caught.
// The engine calls RegisterUECatcher by name once the script assemblies are
// open; from then on an exception that escapes managed code is written to
// the log (the exception and each inner one, outermost first) and handed to
// the engine (NativeUnhandledExceptionHandler), which ends the process when
// it happened on the main thread.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/UnhandledExceptions.h"

namespace NuvraEngine
{
class UnhandledExceptionHandler : public System::Object
{
    VORPEX_CLASS(UnhandledExceptionHandler, System::Object)

    static void RegisterUECatcher();
    // Raises System.NullReferenceException for null arguments.
    static void OnUnhandledException(System::Object* sender, System::UnhandledExceptionEventArgs* args);
    // The title is not used.
    static void WriteExceptionReport(System::String* title, System::Exception* exception);
    // Internal call.
    static void NativeUnhandledExceptionHandler();
};
} // namespace NuvraEngine
