/*
 * Keeps one process-wide ordered map of callbacks and runs its entries for a script class. Adding
 * and running both reach the map through the same accessor and do nothing while it does not exist.
 * A callback added that early is dropped, not queued.
 */
#include "Runtime/Scripting/TransferCommandCallbacks.h"

#include "Runtime/Core/Memory/STLAllocator.h"
#include "Runtime/Scripting/StaticObject.h"

#include <functional>
#include <map>

namespace Nuvra
{
namespace
{
using CallbackMap = std::map<int32_t, TransferCommandPostBuildCallback, std::less<int32_t>,
                             STLAllocator<std::pair<const int32_t, TransferCommandPostBuildCallback>, kMemSerialization>>;

constexpr int32_t kCallbackMapAlignment = 16;

StaticObject<CallbackMap>& CallbackMapObject()
{
    // The initialiser runs on the first call only, so Init happens once even if another static
    // initialiser gets here before s_Registered.
    static StaticObject<CallbackMap>* object = [] {
        static StaticObject<CallbackMap> instance(kMemSerialization, kCallbackMapAlignment);
        instance.Init(nullptr, nullptr, kStaticObjectCreateAtRegistryInit, 0);
        return &instance;
    }();
    return *object;
}

// Joins the registry during static initialisation, before its initialisation pass.
[[maybe_unused]] StaticObject<CallbackMap>& s_Registered = CallbackMapObject();
} // namespace

void AddTransferCommandPostBuildCallback(int32_t key, TransferCommandPostBuildCallback callback)
{
    if (CallbackMap* map = CallbackMapObject().Get())
        (*map)[key] = callback;
}

void RunTransferCommandPostBuildCallbacks(ScriptingClassPtr klass)
{
    CallbackMap* map = CallbackMapObject().Get();
    if (map == nullptr)
        return;
    // Adding null under a key switches that key off: the entry stays but is skipped here.
    for (const auto& [key, callback] : *map)
        if (callback != nullptr)
            callback(klass);
}
} // namespace Nuvra
