// The run services as the run data answers them: table reloads by the live
// loader, the resources by the level database, the planner's weights from
// its tables, the room calls by the room itself, room
// rebuilds by the level builder. Everything else keeps the
// neutral answers until the floor and its cards exist.

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Run/DataTableLoader.h"
#include "Game/Run/Generation/RunGenerator.h"
#include "Game/Run/LevelBuilder.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/LevelDatabase/ResourceNeighbours.h"
#include "Game/Run/Room.h"
#include "Game/Run/World/AmbientLightController.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
namespace
{
class RunDataServices final : public RunServices
{
public:
    void ReloadTables() override
    {
        // The live loader is persistent; null only before one woke up.
        if (DataTableLoader* loader = DataTableLoader::get_Instance())
            loader->LoadAll();
    }
    // The stored brightness setting goes to the ambient light once it exists.
    void SetBrightness(float brightness) override
    {
        AmbientLightController* controller = AmbientLightController::get_Instance();
        if (NuvraEngine::Obj<AmbientLightController>(controller))
            controller->SetUserBrightness(brightness);
    }
    int32_t GetResourceAmount(int32_t kind) override { return LevelDatabase::ReadResourceAmount(kind); }
    void AddResource(int32_t kind, int32_t amount) override
    {
        LevelDatabase::ApplyResourceChange(kind, amount, false, 0.0f, 0.0f);
    }
    void AddResource(int32_t kind, int32_t amount, bool showFeedback, float x, float y) override
    {
        LevelDatabase::ApplyResourceChange(kind, amount, showFeedback, x, y);
    }
    std::vector<int32_t> GetPlannerWeights(int32_t table) override
    {
        LevelDatabase* data = LevelDatabase::get_Instance();
        if (data == nullptr)
            return {};
        LevelDatabase::IntList* weights = table == LevelDatabase::kEventCountWeights   ? data->CountWeightsA
                                          : table == LevelDatabase::kEventFloorWeights ? data->EntryWeightsA
                                          : table == LevelDatabase::kEventKindWeights  ? data->ExtraWeightsA
                                          : table == LevelDatabase::kSpecialKindWeights ? data->SpecialKindWeights
                                          : table == LevelDatabase::kSpecialVariantWeights
                                              ? data->SpecialVariantWeights
                                          : table == LevelDatabase::kSpecialParamWeights ? data->SpecialParamWeights
                                          : table == LevelDatabase::kExtraCountWeights   ? data->CountWeightsC
                                          : table == LevelDatabase::kExtraFloorWeights   ? data->EntryWeightsC
                                                                                          : nullptr;
        std::vector<int32_t> copy;
        for (int32_t i = 0; weights != nullptr && i < weights->GetCount(); ++i)
            copy.push_back((*weights)[i]);
        return copy;
    }
    // A room rebuilt from its record keeps the layout the record names.
    void BuildRoom(RoomData* record, float x, float y, float z) override
    {
        if (record != nullptr)
            Nuvra::Vorpex::New<LevelBuilder>()->BuildRoom(record, false, x, y, z);
    }
    void RestartRoomOfKind(int32_t kind) override
    {
        if (RunGenerator* floor = RunGenerator::CurrentFloor())
            floor->RestartRoomOfKind(kind);
    }
    // The current floor's return to its map.
    void StartCurrentFloorRoutine(bool showMap, bool zoomOut) override
    {
        if (RunGenerator* floor = RunGenerator::CurrentFloor())
            RunGenerator::StartFloorRoutine(floor, showMap, zoomOut);
    }
    // A finished floor hands the run to the level scene between floors.
    void StartFloorLoadingScreen(int32_t) override { GameFlowController::EnterRunState(); }
    // The room calls run the room's own bodies.
    void ReleaseRoomHold(Room* room, bool flag, bool force) override
    {
        if (NuvraEngine::Obj<Room>(room))
            room->ApplyReopen(flag, force);
    }
    void CompleteRoom(Room* room) override
    {
        if (NuvraEngine::Obj<Room>(room))
            room->ApplyComplete();
    }
    void CompleteRoomNow(Room* room) override
    {
        if (NuvraEngine::Obj<Room>(room))
            room->ApplyCompleteNow();
    }
    System::String* GetRoomIdentifier(Room* room, int32_t index) override
    {
        return NuvraEngine::Obj<Room>(room) ? room->GetIdentifier(index) : nullptr;
    }
};

RunDataServices s_RunData;
ResourceNeighbours s_NullResources;
constinit Nuvra::ServiceSlot<ResourceNeighbours> s_Resources(s_NullResources);
} // namespace

ResourceNeighbours& GetResourceNeighbours()
{
    return s_Resources.Get();
}

ResourceNeighbours* SetResourceNeighbours(ResourceNeighbours* neighbours)
{
    return s_Resources.Install(neighbours);
}

void LevelDatabase::InstallServices()
{
    SetRunServices(&s_RunData);
}
} // namespace Game
