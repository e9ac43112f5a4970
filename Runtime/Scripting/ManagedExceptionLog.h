#pragma once
// How a caught managed exception reaches the log: its message and traces
// come from the managed StackTraceUtility, and the entry is written as an
// exception (mode 0x20104) naming the object whose script raised it.
//
//   ScriptingObjectPtr exception = nullptr;
//   ScriptingMethodInvoke(update, instance, nullptr, &exception);
//   if (exception != nullptr)
//       LogManagedException(exception, component->GetInstanceID(), "");
//
// Nothing here raises into native code.

#include "Platform/Vorpex/ScriptingServices.h"
#include "Runtime/Core/Utilities/EngineString.h"

#include <cstdint>

namespace Nuvra
{
struct ExceptionInfo
{
    EngineString m_Message;
    EngineString m_ProcessedStackTrace;
    EngineString m_RawStackTrace;
    int m_ErrorNumber = 0;
    EngineString m_File;
    int m_Line = 0;
};

// The file every exception entry names: the runtime keeps no native location.
inline constexpr const char* kManagedExceptionFile = "currently not available on vorpex";

// Fills the record. False, with the record left empty and one error logged,
// when extracting the texts raised an exception of its own.
bool ExtractExceptionInfo(ScriptingObjectPtr exception, ExceptionInfo& info);
// One exception entry: the prefix directly followed by the exception's
// message, the processed trace as the stripped trace, the raw one as the
// full trace, with the context object's instance ID. Nothing when the texts
// could not be extracted (the error says why).
void LogManagedException(ScriptingObjectPtr exception, int32_t contextInstanceID, const char* prefix);
} // namespace Nuvra
