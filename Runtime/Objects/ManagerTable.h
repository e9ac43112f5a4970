#pragma once
// The manager table: every game manager at a fixed index, so any subsystem
// finds its manager in one array access.
//
//   InitializeManagerTableClassIDs();            // once classes are registered
//   SetManagerInTable(kTagManagerIndex, tagManager);
//   GameManager* tags = GetManagerFromTable(kTagManagerIndex);
//
// Each index expects the class of its name (-1 when no registered class has
// that name, and the index then stays empty). Indices 0-22 hold global
// managers (stored in the global managers file under path ID index + 1),
// 23-26 the active scene's managers. Main thread only; no lock.

#include "Runtime/Core/Utilities/EngineString.h"

#include <cstdint>

namespace Nuvra
{
class GameManager;
class Object;

enum ManagerTableIndex : int32_t
{
    kPlayerSettingsIndex = 0,
    kInputManagerIndex = 1,
    kTagManagerIndex = 2,
    kAudioManagerIndex = 3,
    kScriptMapperIndex = 4,
    kScriptAssemblyManagerIndex = 5,
    kGraphicsSettingsIndex = 6,
    kTimeManagerIndex = 7,
    kDelayedCallManagerIndex = 8,
    kPhysicsManagerIndex = 9,
    kBuildSettingsIndex = 10,
    kQualitySettingsIndex = 11,
    kResourceManagerIndex = 12,
    kNetworkManagerIndex = 13,
    kMasterServerInterfaceIndex = 14,
    kNavMeshAreasIndex = 15,
    kPhysics2DSettingsIndex = 16,
    kAdsSettingsIndex = 17,
    kClusterInputManagerIndex = 18,
    kRuntimeInitializeOnLoadManagerIndex = 19,
    kCloudWebServicesManagerIndex = 20,
    kAnalyticsManagerIndex = 21,
    kConnectSettingsIndex = 22,
    kSceneSettingsIndex = 23,
    kRenderSettingsIndex = 24,
    kLightmapSettingsIndex = 25,
    kNavMeshSettingsIndex = 26,
    kManagerCount = 27,
};
constexpr int32_t kFirstLevelManagerIndex = kSceneSettingsIndex;

// The class name each index expects.
const char* GetManagerClassName(int32_t index);

// Sets every index's class ID from its class name (-1 when none has it).
void InitializeManagerTableClassIDs();
// The class ID an index expects; -1 for none and for indices outside the table.
int32_t GetManagerClassID(int32_t index);

// Null for empty entries and indices outside the table.
GameManager* GetManagerFromTable(int32_t index);
Object* GetManagerFromTableRaw(int32_t index);
bool HasManagerInTable(int32_t index);
// Indices outside the table are refused with an error.
void SetManagerInTable(int32_t index, Object* manager);
// Empties every entry; class IDs stay.
void ClearManagerTable();
// Empties every index that holds the manager (a destroyed manager's step).
void RemoveManagerFromTable(const Object* manager);

// Start-up: the six early global managers from the global managers file
// (path ID index + 1 each). The empty text on success, else the error for
// the first index that could not be read as its class; nothing after it is read.
EngineString LoadGlobalManagersFile(const char* managersPath);
// Start-up, once graphics exist: the other global managers whose index bit
// is set, then the assets file's PreloadData list and the whole assets
// file; raises the instance-ID floor. The empty text on success.
EngineString LoadGlobalManagerAssets(const char* managersPath, const char* assetsPath, uint32_t indexMask);
} // namespace Nuvra
