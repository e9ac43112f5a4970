/*
 * Ends the process through the C library.
 */
#include "Runtime/Core/Platform/Linux/CrashTrap.h"

#include <cstdlib>

namespace Nuvra
{
void CrashTrap()
{
    // Never returns, even when a SIGABRT handler does, so [[noreturn]] holds.
    std::abort();
}
} // namespace Nuvra
