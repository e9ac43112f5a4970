// The level builder's section readers: what each line of a room's level
// text becomes under the room object.

#include "Game/Run/LevelBuilder.h"

#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Run/Builder/LevelText.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/PlacedObjectEntry.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/Run/World/AmbientLightController.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/TextAsset.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Lighting/Light.h"
#include "ScriptingAPI/Lighting/Projector.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

// Group names and the prefixes of the objects each section names.
constexpr const char* kGroupNames[kLevelSectionCount] = {
    "", "", "Geometry", "Floor Tiles", "Obstacles", "Props", "Blockers", "Projectors", "Lights", "",
};
constexpr const char* kGeometryPrefix = "Geometry ";
constexpr const char* kTilePrefix = "Tile ";
constexpr const char* kPropPrefix = "Prop ";
constexpr const char* kBlockerPrefix = "Blocker ";
constexpr const char* kLightPrefix = "Light ";

std::string Utf8(System::String* text) { return text == nullptr ? std::string() : Nuvra::Vorpex::StringToUtf8(text).c_str(); }
void LogError(const std::string& text) { NuvraEngine::Debug::LogError(NewString(text.c_str())); }

Vector3 Position(const LevelLine& line) { return Vector3(line.Float(1), line.Float(2), line.Float(3)); }
Quaternion Rotation(const LevelLine& line) { return Quaternion::Euler(line.Float(4), line.Float(5), line.Float(6)); }

GameObject* LoadPrefab(const char* folder, const std::string& name)
{
    return NuvraEngine::Resources::Load<GameObject>(NewString((folder + name).c_str()));
}

// A copy of the prefab at the room position plus the line's offset, under
// the group (world position kept); null with the prefab missing.
GameObject* Place(GameObject* prefab, Vector3 roomPosition, const LevelLine& line, GameObject* group)
{
    if (!Obj<GameObject>(prefab))
        return nullptr;
    auto* copy = static_cast<GameObject*>(
        NuvraEngine::Object::Instantiate(prefab, roomPosition + Position(line), Rotation(line)));
    copy->get_transform()->set_parent(group->get_transform());
    return copy;
}

void Rename(GameObject* object, const std::string& name) { object->set_name(NewString(name.c_str())); }

NuvraEngine::Renderer* FirstRenderer(GameObject* object)
{
    return object->GetComponentInChildren<NuvraEngine::Renderer>(true);
}

// One section's reading: the reader moves to the next section at its end
// marker; a text that ends inside a section ends the whole build.
class SectionPass
{
public:
    SectionPass(LevelTextReader& reader, LevelSection section) : m_Reader(reader), m_Section(section) {}
    bool Next(LevelLine& line) { return m_Reader.Next(m_Section, line); }
    bool Finished() const { return m_Reader.AtEnd(); }

private:
    LevelTextReader& m_Reader;
    LevelSection m_Section;
};
} // namespace

void LevelBuilder::BuildRoomFromText(GameObject* roomObject)
{
    Room* room = CurrentRoom;
    const Vector3 origin = roomObject->get_transform()->get_position();
    LevelTextReader reader(Utf8(LevelText->get_text()), Utf8(LevelText->get_name()));
    LevelLine line;

    // Header: the room's lightmaps come after those of the rooms before it.
    {
        SectionPass pass(reader, LevelSection::kHeader);
        while (pass.Next(line))
        {
            LightmapBase = line.Int(0);
            LightmapTotal += line.Int(0);
        }
        if (pass.Finished())
            return;
    }
    // Placed objects: kept for the room to spawn whenever it is active.
    {
        SectionPass pass(reader, LevelSection::kPlacedObjects);
        while (pass.Next(line))
            room->PlacedObjects->Add(PlacedObjectEntry::New(
                NewString(kPlacedFolder), NewString(line.name.c_str()), origin + Position(line), Rotation(line),
                Vector3(line.Float(7), line.Float(8), line.Float(9))));
        if (pass.Finished())
            return;
    }

    auto runGroup = [&](LevelSection section, auto&& buildLine) -> bool {
        GameObject* group = GameObject::New(NewString(kGroupNames[static_cast<int32_t>(section)]));
        if (section == LevelSection::kFloorTiles)
        {
            group->AddComponent<NuvraEngine::MeshFilter>();
            group->AddComponent<NuvraEngine::MeshRenderer>();
        }
        SectionPass pass(reader, section);
        int32_t number = 0;
        while (pass.Next(line))
            buildLine(group, number++);
        group->get_transform()->set_parent(roomObject->get_transform());
        return !pass.Finished();
    };

    const bool tilesGo = runGroup(LevelSection::kGeometry, [&](GameObject* group, int32_t number) {
        GameObject* copy = Place(LoadPrefab(kGeometryFolder, line.name), origin, line, group);
        if (copy == nullptr)
            return;
        Rename(copy, kGeometryPrefix + std::to_string(number));
        if (NuvraEngine::Renderer* renderer = FirstRenderer(copy); Obj<NuvraEngine::Renderer>(renderer))
        {
            renderer->set_lightmapIndex(GeometryLightmapIndex(line.Int(7), LightmapTotal, LightmapBase));
            renderer->set_lightmapScaleOffset(
                NuvraEngine::Vector4(line.Float(8), line.Float(9), line.Float(10), line.Float(11)));
        }
    });
    if (!tilesGo)
        return;
    const bool obstaclesGo = runGroup(LevelSection::kFloorTiles, [&](GameObject* group, int32_t number) {
        GameObject* copy = Place(LoadPrefab(kTileFolder, line.name), origin, line, group);
        if (copy == nullptr)
            return;
        Rename(copy, kTilePrefix + std::to_string(number));
        NuvraEngine::Renderer* renderer = FirstRenderer(copy);
        if (!Obj<NuvraEngine::Renderer>(renderer))
            return;
        NuvraEngine::Material* material = renderer->get_material();
        if (!Obj<NuvraEngine::Material>(material))
            return;
        const float scale = TileTextureUnit * TileTextureScaleFactor;
        material->set_mainTextureScale(NuvraEngine::Vector2(scale, scale));
        const Vector3 at = copy->get_transform()->get_position();
        material->set_mainTextureOffset(TileTextureOffset(TileTextureUnit, at.x - origin.x, at.z - origin.z));
    });
    if (!obstaclesGo)
        return;
    LevelDatabase* data = LevelDatabase::get_Instance();
    const bool propsGo = runGroup(LevelSection::kObstacles, [&](GameObject* group, int32_t number) {
        GameObject* prefab = Obj<LevelDatabase>(data)
                                 ? data->GetBuilderPrefab(NewString(kObstacleFolder), NewString(line.name.c_str()))
                                 : LoadPrefab(kObstacleFolder, line.name);
        GameObject* copy = Place(prefab, origin, line, group);
        if (copy == nullptr)
        {
            LogError(kMissingObstacle + line.name);
            return;
        }
        ++ObstacleCount;
        Rename(copy, ObstacleName(Utf8(copy->get_name()), number));
    });
    if (!propsGo)
        return;
    const bool blockersGo = runGroup(LevelSection::kProps, [&](GameObject* group, int32_t number) {
        if (GameObject* copy = Place(LoadPrefab(kPropFolder, line.name), origin, line, group))
            Rename(copy, kPropPrefix + std::to_string(number));
    });
    if (!blockersGo)
        return;
    const bool projectorsGo = runGroup(LevelSection::kHiddenBlockers, [&](GameObject* group, int32_t number) {
        GameObject* copy = Place(LoadPrefab(kBlockerFolder, line.name), origin, line, group);
        if (copy == nullptr)
        {
            LogError(kMissingBlocker + line.name);
            return;
        }
        Rename(copy, kBlockerPrefix + line.name + std::to_string(number));
        if (NuvraEngine::Renderer* renderer = FirstRenderer(copy); Obj<NuvraEngine::Renderer>(renderer))
            renderer->set_enabled(false);
    });
    if (!projectorsGo)
        return;
    const bool lightsGo = runGroup(LevelSection::kProjectors, [&](GameObject* group, int32_t) {
        GameObject* copy = Place(LoadPrefab(kProjectorFolder, line.name), origin, line, group);
        if (copy == nullptr)
            return;
        Rename(copy, line.name);
        if (auto* projector = copy->GetComponentInChildren<NuvraEngine::Projector>(true);
            Obj<NuvraEngine::Projector>(projector))
        {
            projector->set_nearClipPlane(line.Float(7));
            projector->set_farClipPlane(line.Float(8));
            projector->set_fieldOfView(line.Float(9));
            projector->set_aspectRatio(line.Float(10));
            projector->set_ignoreLayers(line.Int(11));
        }
        copy->SetActive(true);
    });
    if (!lightsGo)
        return;
    const bool anchorsGo =
        runGroup(LevelSection::kLights, [&](GameObject* group, int32_t number) { BuildLight(line, group, number); });
    if (!anchorsGo)
        return;
    ReadAnchors(reader, roomObject);
}

void LevelBuilder::BuildLight(const LevelLine& line, GameObject* group, int32_t number)
{
    const Vector3 origin = CurrentRoom->get_transform()->get_position();
    GameObject* object = GameObject::New(NewString((kLightPrefix + std::to_string(number)).c_str()));
    NuvraEngine::Light* light = object->AddComponent<NuvraEngine::Light>();
    object->get_transform()->set_position(origin + Position(line));
    object->get_transform()->set_localEulerAngles(Vector3(line.Float(4), line.Float(5), line.Float(6)));
    const bool overlay = DebugOverlay::IsVisible();
    AmbientLightController* ambient = AmbientLightController::get_Instance();
    const float factor = overlay || !Obj<AmbientLightController>(ambient) ? 1.0f : ambient->LightIntensityFactor;
    const LevelLightSettings settings =
        LightSettingsOf(line, GameFlowController::get_CurrentLevel(), overlay, factor);
    if (settings.known)
    {
        light->set_type(static_cast<NuvraEngine::LightType>(settings.type));
        light->set_color(NuvraEngine::Color(settings.red, settings.green, settings.blue, settings.alpha));
        light->set_intensity(settings.intensity);
        if (settings.setsShadows)
        {
            light->set_shadows(static_cast<NuvraEngine::LightShadows>(settings.shadowMode));
            light->set_shadowStrength(settings.shadowStrength);
        }
        if (settings.setsBias)
            light->set_shadowBias(settings.shadowBias);
        if (settings.setsRange)
            light->set_range(settings.range);
        if (settings.setsSpotAngle)
            light->set_spotAngle(settings.spotAngle);
    }
    light->set_renderMode(NuvraEngine::LightRenderMode::Auto);
    object->get_transform()->set_parent(group->get_transform());
    CurrentRoom->lights->Add(light);
}

void LevelBuilder::ReadAnchors(LevelTextReader& reader, GameObject* roomObject)
{
    RoomData* record = CurrentRoom->get_Data();
    if (CurrentRoom->Category == 0 && record != nullptr)
    {
        System::String* wavePath = record->GetDebugLabel();
        auto* waves = NuvraEngine::Resources::Load<NuvraEngine::TextAsset>(wavePath);
        LevelLine anchor;
        // A wave file's own anchor replaces the level text's anchors.
        if (Obj<NuvraEngine::TextAsset>(waves) && FindWaveAnchor(Utf8(waves->get_text()), Utf8(wavePath), anchor))
        {
            BuildAnchor(anchor, roomObject);
            return;
        }
    }
    LevelLine line;
    while (reader.Next(LevelSection::kAnchors, line))
        BuildAnchor(line, roomObject);
}

void LevelBuilder::BuildAnchor(const LevelLine& line, GameObject* roomObject)
{
    const Vector3 origin = roomObject->get_transform()->get_position();
    GameObject* prefab = LoadPrefab(kBlockerFolder, line.name);
    if (!Obj<GameObject>(prefab))
    {
        LogError(kMissingBlocker + line.name);
        return;
    }
    auto* copy = static_cast<GameObject*>(
        NuvraEngine::Object::Instantiate(prefab, origin + Position(line), Rotation(line)));
    Rename(copy, kAnchorName);
    copy->get_transform()->set_parent(roomObject->get_transform());
    if (NuvraEngine::Renderer* renderer = FirstRenderer(copy); Obj<NuvraEngine::Renderer>(renderer))
        renderer->set_enabled(false);
}
} // namespace Game
