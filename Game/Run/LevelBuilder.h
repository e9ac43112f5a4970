#pragma once
// LevelBuilder: turns a floor's room records into room objects in the
// scene. For each record it chooses the layout (a combat room draws a
// layout name from the level's lists and a wave-file variant), makes the
// room's object with its Room, reads the room's level text section by
// section into geometry, floor tiles, obstacles, props, hidden blockers,
// projectors, lights and anchors, and leaves the room inactive for the
// floor state to enter. A plain object; callers make a fresh one per job.
//
//   LevelBuilder* builder = Nuvra::Vorpex::New<LevelBuilder>();
//   builder->BuildFloor(floor->Rooms);                     // rooms at (75 i, 0, 0)
//   GameObject* room = builder->BuildRoom(record, true, x, y, z);
//
// The level text format is LevelText.h's; the bodies live in Game/Run/Builder.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>
#include <string>

namespace NuvraEngine
{
class GameObject;
class TextAsset;
} // namespace NuvraEngine

namespace Game
{
struct LevelLine;
class LevelTextReader;
class Room;
class RoomData;
enum class LevelSection : int32_t;

class LevelBuilder : public System::Object
{
    VORPEX_CLASS(LevelBuilder, System::Object)
public:
    template <class T>
    using List = System::Collections::Generic::List<T>;

    // Rooms of one floor stand this far apart on x.
    static constexpr float kRoomSpacing = 75.0f;
    static constexpr const char* kRoomNamePrefix = "Room ";
    // Folders of the section prefabs below Prefabs/Builder.
    static constexpr const char* kGeometryFolder = "Prefabs/Builder/Geometry/";
    static constexpr const char* kTileFolder = "Prefabs/Builder/Tiles/";
    static constexpr const char* kObstacleFolder = "Prefabs/Builder/Obstacles/";
    static constexpr const char* kPropFolder = "Prefabs/Builder/Props/";
    static constexpr const char* kBlockerFolder = "Prefabs/Builder/Blockers/";
    static constexpr const char* kProjectorFolder = "Prefabs/Builder/Projectors/";
    static constexpr const char* kPlacedFolder = "Prefabs/Builder/Placed/";
    static constexpr const char* kAnchorName = "Entry Anchor";
    // Combat wave files: prefix + layout + separator [+ marked suffix] + variant.
    static constexpr const char* kWavePrefix = "Wave";
    static constexpr const char* kWaveSeparator = "_";
    static constexpr const char* kMarkedSuffix = "Marked";
    static constexpr const char* kMissingLevelText = "Level builder: no level text at ";
    static constexpr const char* kMissingObstacle = "Level builder: no obstacle prefab ";
    static constexpr const char* kMissingBlocker = "Level builder: no blocker prefab ";
    static constexpr const char* kMissingWaveFile = "Level builder: no wave file at ";
    static constexpr const char* kOffFloorSpawn = "Level builder: spawn heights off the floor in ";
    static constexpr const char* kEmptyLayoutList = "Level builder: the level has no layout left for the tier";
    // The room kinds whose layout is their special-kind name: category 3,
    // and category 2 with these kinds.
    static constexpr int32_t kSpecialCategory = 3;
    static constexpr int32_t kSideCategoryB = 2;
    static constexpr int32_t kRechooseModifier = 11;
    static constexpr int32_t kLastLevel = 6;

    void ManagedConstructor() override;

    // --- Entry points ------------------------------------------------------------
    // Every room of a generated floor; a missing level text logs and leaves
    // that room active and empty, the others are built.
    void BuildFloor(List<RoomData*>* rooms);
    // The rooms of an authored floor whose layout names are already set.
    void BuildAuthoredFloor(List<RoomData*>* rooms);
    // One room at a position, inactive; with rechoose its layout is chosen
    // afresh. Null when its level text is missing (logged).
    NuvraEngine::GameObject* BuildRoom(RoomData* record, bool rechoose, float x, float y, float z);

    // --- Layouts -------------------------------------------------------------------
    void RefreshLayoutNames();
    void SetLayoutLevel(int32_t level);
    void ChooseLayout(RoomData* record);
    void ChooseCombatLayout(RoomData* record);
    // A uniform pick; the name leaves the list unless it is the last one.
    // An empty list raises InvalidOperationException.
    System::String* PickLayoutName(List<System::String*>* names);
    void AssignWaveFile(RoomData* record);
    // The layout name of a non-combat room: its special-kind or category name.
    static const char* NonCombatLayoutName(int32_t category, int32_t kind);

    // --- Building -------------------------------------------------------------------
    void BuildRoomFromText(NuvraEngine::GameObject* roomObject);
    void ApplyLightmaps();
    // Logs the spawn heights of a wave file that are off the floor.
    static void ValidateWaveFile(System::String* path);
    // Merges the meshes of the object and its active children into the
    // object's own mesh filter (the children end inactive).
    static void CombineChildMeshes(NuvraEngine::GameObject* object);

    // --- The arithmetic of the sections ------------------------------------------
    static int32_t GeometryLightmapIndex(int32_t field, int32_t total, int32_t base) { return field + total - base; }
    // The main-texture offset of a tile dx, dz from its room.
    static NuvraEngine::Vector2 TileTextureOffset(float unit, float dx, float dz)
    {
        return NuvraEngine::Vector2(-0.5f * unit * 0.5f * dx, -0.5f * unit * 0.5f * dz);
    }
    // An obstacle's copy name shortened by its last 6 characters when it is
    // longer than 8, then the running number.
    static std::string ObstacleName(const std::string& copyName, int32_t number);
    // --- Fields, in declaration order ------------------------------------------------
    NuvraEngine::TextAsset* LevelText;
    float TileTextureUnit;
    float TileTextureScaleFactor;
    List<System::String*>* LightmapNames;
    int32_t LightmapBase;
    int32_t LightmapTotal;
    int32_t LayoutLevel;
    List<System::String*>* LayoutsTier0;
    List<System::String*>* LayoutsTier1;
    List<System::String*>* LayoutsTier2;
    Room* CurrentRoom;
    int32_t ObstacleCount;

private:
    // Makes, binds, places and registers the room object of a record.
    NuvraEngine::GameObject* MakeRoomObject(RoomData* record, NuvraEngine::Vector3 position);
    // Builds the level text of the room object, or answers false when the
    // record's text is missing (logged).
    bool BuildFromLevelText(RoomData* record, NuvraEngine::GameObject* roomObject);
    void ReadAnchors(LevelTextReader& reader, NuvraEngine::GameObject* roomObject);
    void BuildAnchor(const LevelLine& line, NuvraEngine::GameObject* roomObject);
    void BuildLight(const LevelLine& line, NuvraEngine::GameObject* group, int32_t number);
};
} // namespace Game
