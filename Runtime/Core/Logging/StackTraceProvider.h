#pragma once
// The hook through which the scripting layer supplies stack traces for
// LogMessage. The provider may fill both traces and change file and line.
// Installed when the script manager starts and removed (null) when it stops.

#include <cstdint>
#include <string>

namespace Nuvra
{
using StackTraceProvider = void (*)(const std::string& message, std::string& strippedTrace,
                                    std::string& fullTrace, int errorNumber, std::string& file, int& line,
                                    uint32_t mode, int32_t instanceID);

void SetStackTraceProvider(StackTraceProvider provider);
StackTraceProvider GetStackTraceProvider();
} // namespace Nuvra
