/*
 * Logs a failed shell check as an assertion, then returns normally.
 */
#include "Classes/ShellAssert.h"

#include "Runtime/Core/Logging/LogAssert.h"

namespace Nuvra
{
void ShellAssertFailed(const char* text, const char* file, int line)
{
    LogMessage(text, 0, file, line, kLogModeAssert, 0, 0, 0);
}
} // namespace Nuvra
