// The level builder's entry points and layout choice: which level text a
// record names, and the room object it becomes.

#include "Game/Run/LevelBuilder.h"

#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Run/Builder/LevelText.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/Run/Rooms/RoomKindNames.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/TextAsset.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Lighting/LightmapSettings.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

std::string Utf8(System::String* text) { return text == nullptr ? std::string() : Nuvra::Vorpex::StringToUtf8(text).c_str(); }

void LogError(const std::string& text) { NuvraEngine::Debug::LogError(NewString(text.c_str())); }

constexpr int32_t kSpecialKindCount = 17;
constexpr const char* kSpecialKindNames[kSpecialKindCount] = {
    "Special0",  "Special1",  "Special2",  "Special3",  "Special4",  "Special5",
    "Special6",  "Special7",  "Special8",  "Special9",  "Special10", "Special11",
    "Special12", "Special13", "Special14", "Special15", "Special16",
};
} // namespace

void LevelBuilder::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    TileTextureUnit = 0.25f;
    TileTextureScaleFactor = 0.77f;
    LightmapNames = Nuvra::Vorpex::New<List<System::String*>>();
}

const char* LevelBuilder::NonCombatLayoutName(int32_t category, int32_t kind)
{
    const bool bySpecialKind =
        category == kSpecialCategory || (category == kSideCategoryB && (kind == 2 || kind == 7));
    if (bySpecialKind)
        return kind >= 0 && kind < kSpecialKindCount ? kSpecialKindNames[kind] : "SpecialUnknown";
    return RoomKindNames::CategoryName(category);
}

// --- Floors and rooms -----------------------------------------------------------------------

void LevelBuilder::BuildFloor(List<RoomData*>* rooms)
{
    RefreshLayoutNames();
    for (int32_t i = 0; rooms != nullptr && i < rooms->GetCount(); ++i)
    {
        RoomData* record = (*rooms)[i];
        ChooseLayout(record);
        GameObject* roomObject = MakeRoomObject(record, Vector3(kRoomSpacing * static_cast<float>(i), 0.0f, 0.0f));
        if (BuildFromLevelText(record, roomObject))
            roomObject->SetActive(false);
    }
    ApplyLightmaps();
    NuvraEngine::Debug::Log(NewString(("Level builder: " + std::to_string(rooms != nullptr ? rooms->GetCount() : 0) +
                                       " rooms built, " + std::to_string(ObstacleCount) + " obstacles")
                                          .c_str()));
}

void LevelBuilder::BuildAuthoredFloor(List<RoomData*>* rooms)
{
    for (int32_t i = 0; rooms != nullptr && i < rooms->GetCount(); ++i)
    {
        RoomData* record = (*rooms)[i];
        GameObject* roomObject = MakeRoomObject(record, Vector3(kRoomSpacing * static_cast<float>(i), 0.0f, 0.0f));
        BuildFromLevelText(record, roomObject);
        roomObject->SetActive(false);
    }
    ApplyLightmaps();
}

GameObject* LevelBuilder::BuildRoom(RoomData* record, bool rechoose, float x, float y, float z)
{
    if (record->Category == 0)
        RefreshLayoutNames();
    if (rechoose)
    {
        if (record->HasModifier && record->ModifierKind == kRechooseModifier)
            record->HasModifier = false;
        record->PrefabPath = NewString("");
        record->PrefabName = NewString("");
        ChooseLayout(record);
    }
    GameObject* roomObject = MakeRoomObject(record, Vector3(x, y, z));
    BuildFromLevelText(record, roomObject);
    // A room without its text is still a registered, empty room; it stays
    // inactive like every room the floor state enters later.
    roomObject->SetActive(false);
    return roomObject;
}

GameObject* LevelBuilder::MakeRoomObject(RoomData* record, Vector3 position)
{
    const std::string name = kRoomNamePrefix + std::to_string(record->Index);
    GameObject* roomObject = GameObject::New(NewString(name.c_str()));
    Room* room = roomObject->AddComponent<Room>();
    CurrentRoom = room;
    room->Init(record);
    roomObject->get_transform()->set_position(position);
    if (EntityRegistry* registry = EntityRegistry::get_Instance(); Obj<EntityRegistry>(registry))
        registry->AddRoom(room);
    return roomObject;
}

bool LevelBuilder::BuildFromLevelText(RoomData* record, GameObject* roomObject)
{
    const std::string path = Utf8(record->GetLabelCode()) + Utf8(record->PrefabName);
    LevelText = NuvraEngine::Resources::Load<NuvraEngine::TextAsset>(NewString(path.c_str()));
    if (!Obj<NuvraEngine::TextAsset>(LevelText))
    {
        LogError(kMissingLevelText + path);
        return false;
    }
    BuildRoomFromText(roomObject);
    return true;
}

// --- Layouts -----------------------------------------------------------------------------------

void LevelBuilder::RefreshLayoutNames()
{
    const int32_t level = GameFlowController::get_CurrentLevel();
    SetLayoutLevel(level < 1 ? 1 : level);
}

void LevelBuilder::SetLayoutLevel(int32_t level)
{
    LayoutLevel = level;
    LevelDatabase* data = LevelDatabase::get_Instance();
    // Without the run data there are no layouts; a combat room then raises
    // the empty-list error when it draws one.
    LayoutsTier0 = Obj<LevelDatabase>(data) ? data->GetChunkNames(0, level) : Nuvra::Vorpex::New<List<System::String*>>();
    // The boss arena is the exit room's alone: the floor generator names it.
    for (int32_t i = LayoutsTier0->GetCount() - 1; i >= 0; --i)
        if (Utf8((*LayoutsTier0)[i]) == Names::kBossArenaLayout)
            ListRemoveAt(LayoutsTier0, i);
    LayoutsTier1 = Obj<LevelDatabase>(data) ? data->GetChunkNames(1, level) : Nuvra::Vorpex::New<List<System::String*>>();
    LayoutsTier2 = Obj<LevelDatabase>(data) ? data->GetChunkNames(2, level) : Nuvra::Vorpex::New<List<System::String*>>();
}

void LevelBuilder::ChooseLayout(RoomData* record)
{
    if (record->Category == 0)
    {
        ChooseCombatLayout(record);
        AssignWaveFile(record);
        return;
    }
    record->PrefabName = NewString(NonCombatLayoutName(record->Category, record->Kind));
}

void LevelBuilder::ChooseCombatLayout(RoomData* record)
{
    if (!Utf8(record->PrefabName).empty())
        return;
    if (record->SourceValue > 0 && record->SourceValue != LayoutLevel)
        SetLayoutLevel(record->SourceValue);
    List<System::String*>* names = record->Tier == 1 ? LayoutsTier1 : record->Tier == 2 ? LayoutsTier2 : LayoutsTier0;
    record->PrefabName = PickLayoutName(names);
}

System::String* LevelBuilder::PickLayoutName(List<System::String*>* names)
{
    if (names == nullptr || names->GetCount() == 0)
        Nuvra::Vorpex::RaiseException(System::InvalidOperationException::VorpexClass(), kEmptyLayoutList);
    const int32_t index = NuvraEngine::Random::Range(0, names->GetCount());
    System::String* name = (*names)[index];
    if (names->GetCount() > 1)
        ListRemoveAt(names, index);
    return name;
}

void LevelBuilder::AssignWaveFile(RoomData* record)
{
    if (record->Category != 0 || !Utf8(record->PrefabPath).empty())
        return;
    LevelDatabase* data = Obj<LevelDatabase>(LevelDatabase::get_Instance()) ? LevelDatabase::get_Instance() : nullptr;
    const int32_t variant = data != nullptr ? data->DrawChunkCount(record->Tier, record->PrefabName) : 0;
    std::string path = std::string(kWavePrefix) + Utf8(record->PrefabName) + kWaveSeparator;
    if (record->IsMarked)
        path += kMarkedSuffix;
    path += std::to_string(variant + 1);
    record->PrefabPath = NewString(path.c_str());
}

std::string LevelBuilder::ObstacleName(const std::string& copyName, int32_t number)
{
    constexpr size_t kKeptWhole = 8;
    constexpr size_t kDropped = 6;
    const std::string kept = copyName.size() > kKeptWhole ? copyName.substr(0, copyName.size() - kDropped) : copyName;
    return kept + std::to_string(number);
}

// --- Lightmaps and wave files ----------------------------------------------------------------

void LevelBuilder::ApplyLightmaps()
{
    const int32_t count = LightmapNames->GetCount();
    auto* maps = Nuvra::Vorpex::NewArray<NuvraEngine::LightmapData*>(count);
    for (int32_t i = 0; i < count; ++i)
    {
        NuvraEngine::LightmapData* map = NuvraEngine::LightmapData::New();
        map->m_Light = NuvraEngine::Resources::Load<NuvraEngine::Texture2D>((*LightmapNames)[i]);
        (*maps)[i] = map;
    }
    NuvraEngine::LightmapSettings::set_lightmaps(maps);
}

void LevelBuilder::ValidateWaveFile(System::String* path)
{
    const std::string name = Utf8(path);
    if (name.empty())
        return;
    auto* asset = NuvraEngine::Resources::Load<NuvraEngine::TextAsset>(path);
    if (!Obj<NuvraEngine::TextAsset>(asset))
    {
        LogError(kMissingWaveFile + name + ", nothing checked");
        return;
    }
    const std::vector<WaveHeightReport> reports = FindOffFloorSpawns(Utf8(asset->get_text()), name);
    if (!reports.empty())
        LogError(kOffFloorSpawn + name + ":");
    for (const WaveHeightReport& report : reports)
        LogError("Level builder: line " + std::to_string(report.lineNumber) + ", group " + report.groupName +
                 " at height " + std::to_string(report.height));
}

void LevelBuilder::CombineChildMeshes(GameObject* object)
{
    System::ArrayOf<NuvraEngine::Component*>* filters =
        object->GetComponentsInChildren(NuvraEngine::TypeOf<NuvraEngine::MeshFilter>(), false);
    auto* parts = Nuvra::Vorpex::NewArray<NuvraEngine::CombineInstance>(filters->GetLength());
    for (int32_t i = 0; i < filters->GetLength(); ++i)
    {
        auto* filter = static_cast<NuvraEngine::MeshFilter*>((*filters)[i]);
        (*parts)[i].set_mesh(filter->get_sharedMesh());
        (*parts)[i].set_transform(filter->get_transform()->get_localToWorldMatrix());
        filter->get_gameObject()->SetActive(false);
    }
    NuvraEngine::MeshFilter* own = object->GetComponent<NuvraEngine::MeshFilter>();
    if (Obj<NuvraEngine::MeshFilter>(own))
    {
        NuvraEngine::Mesh* merged = NuvraEngine::Mesh::New();
        own->set_mesh(merged);
        merged->CombineMeshes(parts);
    }
    object->SetActive(true);
}
} // namespace Game
