#include "Platform/ProceduralKit/KitFailureHooks.h"

#include "Platform/ProceduralKit/KitTypes.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>

namespace Nuvra::ProceduralKit
{
namespace
{
std::mutex g_FailuresLock;
std::map<std::string, int32_t> g_Failures;
// Lets every operation skip the lock while no hook is set (the usual case);
// relaxed is enough since tests set hooks before the calls they affect.
std::atomic<bool> g_AnyFailure{false};
} // namespace

void SetOperationFailure(const char* operation, int32_t code)
{
    std::lock_guard<std::mutex> lock(g_FailuresLock);
    g_Failures[operation] = code;
    g_AnyFailure.store(true, std::memory_order_relaxed);
}

void ClearOperationFailures()
{
    std::lock_guard<std::mutex> lock(g_FailuresLock);
    g_Failures.clear();
    g_AnyFailure.store(false, std::memory_order_relaxed);
}

int32_t InjectedFailure(const char* operation)
{
    if (!g_AnyFailure.load(std::memory_order_relaxed))
        return kKitOk;
    std::lock_guard<std::mutex> lock(g_FailuresLock);
    const auto found = g_Failures.find(operation);
    return found == g_Failures.end() ? kKitOk : found->second;
}
} // namespace Nuvra::ProceduralKit
