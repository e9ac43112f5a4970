#include "Runtime/Core/Logging/StackTraceProvider.h"

#include <atomic>

namespace Nuvra
{
namespace
{
// Installed and removed on the main thread, read by whichever thread logs:
// release/acquire publishes whatever the installer set up for the provider.
std::atomic<StackTraceProvider> s_StackTraceProvider{nullptr};
} // namespace

void SetStackTraceProvider(StackTraceProvider provider)
{
    s_StackTraceProvider.store(provider, std::memory_order_release);
}

StackTraceProvider GetStackTraceProvider() { return s_StackTraceProvider.load(std::memory_order_acquire); }
} // namespace Nuvra
