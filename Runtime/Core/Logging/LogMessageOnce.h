#pragma once
// LogMessageOnce: logs a message only the first time a given (text, mode,
// object) is seen, until the set of seen messages is emptied again, which
// happens after every completed scene load.
//
//   LogMessageOnce("Shader uses an unsupported pass", kLogModeWarning, material);
//   ClearLogMessageOnceSet();                 // scene load completed
//
// The set ("LogMessages", label "Utility") exists from runtime initialisation
// to runtime clean-up; outside that time every call logs. Any thread may call
// both functions.

#include "Runtime/Core/Utilities/EngineString.h"

#include <cstdint>

namespace Nuvra
{
void LogMessageOnce(const EngineString& message, uint32_t mode, int32_t instanceID);
void ClearLogMessageOnceSet();
} // namespace Nuvra
