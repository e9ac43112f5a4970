/*
 * Turns a registration refused by a full callback array into one log message.
 */
#include "Runtime/Core/Callbacks/CallbackArray.h"

#include "Runtime/Core/Logging/LogAssert.h"

namespace Nuvra
{
void ReportCallbackArrayFull()
{
    LogMessage("Callback registration failed. Increase kMaxCallback.", 0, __FILE__, __LINE__,
               kLogModeCallbackOverflow, 0, 0, 0);
}
} // namespace Nuvra
