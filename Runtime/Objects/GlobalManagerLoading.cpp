// Loading the global managers at start-up: the early ones from the global
// managers file, then the rest with the assets their PreloadData lists.

#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PreloadData.h"

namespace Nuvra
{
namespace
{
// Player settings, input, build settings, graphics settings, quality
// settings, the runtime-initialize-on-load manager: what start-up needs
// before graphics exist.
constexpr int32_t kEarlyManagerIndices[] = {0, 1, 10, 6, 11, 19};
// This bound is inclusive, and as the highest shift is 22, each index has its own bit in the
// 32-bit mask.
constexpr int32_t kLastGlobalManagerIndex = 22;
constexpr int64_t kPreloadDataPathID = 1;

// Path IDs in the managers file run one above the table index, so index 10 is read from path ID
// 11. The result goes to the table unchecked; a caller that depends on the manager must test the
// returned pointer.
Object* LoadManagerAtIndex(const char* managersPath, int32_t index)
{
    const int32_t instanceID = GetPersistentManager().PathAndPathIDToInstanceID(managersPath, index + 1);
    Object* object = ResolveInstanceId(instanceID);
    SetManagerInTable(index, object);
    return object;
}
} // namespace

// An empty string means success. Managers load in array order, so index 10 comes before 6, and the
// first failure ends the loop with the earlier ones already handed to the table.
EngineString LoadGlobalManagersFile(const char* managersPath)
{
    for (int32_t index : kEarlyManagerIndices)
    {
        Object* manager = LoadManagerAtIndex(managersPath, index);
        const int32_t expected = GetManagerClassID(index);
        // A class derived from the expected one is accepted too. The null test has to come first
        // because the class is read from the object.
        if (manager == nullptr || !IsDerivedFrom(manager->GetClassID(), expected))
            return FormatString(
                "Failed to load %s (internal index #%i).\r\nMost likely data file is corrupted, or "
                "built with mismatching\r\neditor and platform support versions.",
                GetClassName(expected), index);
    }
    return EngineString();
}

EngineString LoadGlobalManagerAssets(const char* managersPath, const char* assetsPath, uint32_t indexMask)
{
    for (int32_t index = 0; index <= kLastGlobalManagerIndex; ++index)
    {
        // Bit i selects manager i, so a mask of 0x5 loads indices 0 and 2. Indices whose class is
        // -1 are skipped even when their bit is set.
        if ((indexMask & (1u << index)) != 0 && GetManagerClassID(index) != -1)
            LoadManagerAtIndex(managersPath, index);
    }

    PersistentManager& manager = GetPersistentManager();
    Object* preloadObject =
        ResolveInstanceId(manager.PathAndPathIDToInstanceID(assetsPath, kPreloadDataPathID));
    if (preloadObject == nullptr || !IsDerivedFrom(preloadObject->GetClassID(), PreloadData::kClassID))
        return EngineString("PreloadData is missing. It should always be there.");

    dynamic_array<int32_t> assets(kMemTempJobAlloc);
    static_cast<PreloadData*>(preloadObject)->GetAssetInstanceIDs(assets);
    // The listed assets are loaded before the rest of their file; a non-zero result from the full
    // load below is a failure.
    manager.LoadObjects(assets.data(), static_cast<int32_t>(assets.size()), nullptr);
    if (manager.LoadFileCompletely(assetsPath) != 0)
        return EngineString("PlayerInitEngineGraphics: Loading game manager assets failed");
    manager.RaiseInstanceIDFloor();
    return EngineString();
}
} // namespace Nuvra
