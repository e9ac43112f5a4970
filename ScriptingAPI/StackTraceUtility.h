#pragma once
// NuvraEngine.StackTraceUtility: the texts of script stack traces. The
// engine calls four of its members by name: ExtractStackTrace for the trace
// of every log message, PostprocessStacktrace on every trace it logs,
// ExtractStringFromExceptionInternal for every exception it logs, and
// SetProjectFolder once, before the first post-processing.
//
// A formatted frame reads "Game.Turret:Fire(Single, Int32) (at Turret.cpp:42)"
// (no location when the frame has no file, or when it belongs to the classes
// scripts log through); frames are listed innermost first, one per line.
// Post-processing trims the runtime's lines ("  at Game.Turret:Fire
// (System.Single)  in Turret.cpp:42") into the same shape and, when asked
// to strip, drops the frames of the logging machinery.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/StackTrace.h"

namespace NuvraEngine
{
class StackTraceUtility : public System::Object
{
    VORPEX_CLASS(StackTraceUtility, System::Object)

    // The calling thread's trace without this method's own frame.
    static System::String* ExtractStackTrace();
    // Null gives the empty string.
    static System::String* PostprocessStacktrace(System::String* trace, bool stripEngineFrames);
    // The innermost exception's type name and message, and the traces of the
    // whole chain followed by the caller's frames. Raises
    // System.ArgumentException for null and for an object that is not an
    // exception.
    static void ExtractStringFromExceptionInternal(System::Object* exceptionObject, System::String*& message,
                                                   System::String*& stackTrace);
    static void SetProjectFolder(System::String* folder);

    static System::String* FormatStackFrames(System::Diagnostics::StackTrace* stackTrace);
    // Raises System.NullReferenceException for null and
    // System.InvalidCastException for an object that is not a string.
    static bool StartsWithInternalPrefix(System::Object* name);

    // Removed from the start of file names; empty until SetProjectFolder.
    static System::String* s_ProjectRoot;
};
} // namespace NuvraEngine
