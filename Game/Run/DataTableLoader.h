#pragma once
// DataTableLoader: the persistent scene component that reads the run's text
// tables into the level database, every table again whenever the
// difficulty changes; and the run services, through which the game core
// reaches the run's data (installed with the game's classes, faked in
// tests).
//
//   DataTableLoader::get_Instance()->LoadAll();          // every table, this difficulty
//   DataTableLoader::ReloadTables();                     // the same, through the run services
//   RowList* rows = DataTableLoader::ReadSectionRows(asset, label);
//
// A faulty table raises its managed error out of LoadAll and ends the load
// at that step: the finished steps keep their new tables, the later ones
// their old. A step that reads several assets stores its tables only once
// every read succeeded.

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/ScriptableObject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace NuvraEngine
{
class GameObject;
class TextAsset;
}

namespace Game
{
class Room;

class RunServices
{
public:
    virtual ~RunServices() = default;
    virtual void ReloadTables() {}
    virtual void SetBrightness(float) {}
    // The level database's resources (none until the run data exists).
    virtual int32_t GetResourceAmount(int32_t) { return 0; }
    virtual void AddResource(int32_t, int32_t) {}
    // The same with the change's feedback at a HUD position.
    virtual void AddResource(int32_t kind, int32_t amount, bool /*showFeedback*/, float /*x*/, float /*y*/)
    {
        AddResource(kind, amount);
    }
    // The current floor's room-card map gains a card of the kind at once
    // and reveals it; answers the floor's state value, or -1 without a floor.
    virtual int32_t RevealRoomCard(int32_t /*kind*/) { return -1; }
    // --- The flow's room rebuild: the floor's card of a room index reset,
    // a room built from its data at a position (the room builder), and the
    // current floor's room counter lowered by one.
    virtual void ResetRoomCard(int32_t /*roomIndex*/) {}
    virtual void BuildRoom(class RoomData*, float /*x*/, float /*y*/, float /*z*/) {}
    virtual void DecrementFloorRooms() {}
    // The current floor keeps only its room of the kind active and enters
    // it again; nothing without a floor.
    virtual void RestartRoomOfKind(int32_t /*kind*/) {}

    // --- The floor event planner's weight tables ---------------------------------
    // One of the level database's planner tables (LevelDatabase's table
    // numbers), as a copy the caller may change; empty until the run data
    // exists.
    virtual std::vector<int32_t> GetPlannerWeights(int32_t /*table*/) { return {}; }
    // --- Floor transitions and scripted camera moves ---------------------------
    // The current floor state's transition routine started on the game flow
    // controller with its two options; nothing without a floor.
    virtual void StartCurrentFloorRoutine(bool, bool) {}
    // The current floor's loading-screen routine (with its argument) started
    // on the UI manager.
    virtual void StartFloorLoadingScreen(int32_t) {}
    // The flow moved on to a new floor state for the next stage.
    virtual void AdvanceStage() {}

    // --- The level exit's calls --------------------------------------------------
    // A room's hold released for a scripted sequence, and the room completed.
    virtual void ReleaseRoomHold(Room*, bool /*flag*/, bool /*force*/) {}
    virtual void CompleteRoom(Room*) {}
    // The current floor state prepares the run's next floor.
    virtual void PrepareNextFloor() {}

    // --- The developer console's Delete key: the room completed at once
    // (its controller's completion, or the plain completion) and a save
    // write scheduled.
    virtual void CompleteRoomNow(Room* room) { CompleteRoom(room); }
    // A room's two identifier texts (index 0 and 1); none until rooms exist.
    virtual System::String* GetRoomIdentifier(Room*, int32_t /*index*/) { return nullptr; }
    // --- The small scene behaviours' calls ----------------------------------------
    // Whether the room card shown on a panel companion is locked, and the
    // current floor's held card showing its hint and replaying its highlight
    // (nothing without a floor, a holder or a card).
    virtual bool IsCardLocked(NuvraEngine::GameObject*) { return false; }
    virtual void ShowCurrentCardHint() {}
    // The level tier table's cell (row: level - 1; column 1 on difficulty 2).
    virtual int32_t GetLevelTier(int32_t /*row*/, int32_t /*column*/) { return 0; }
};
RunServices& GetRunServices();
RunServices* SetRunServices(RunServices* services);

// The text of a table asset as the loader reads it: the asset's own text
// by default, a test's counting fake in its place.
class TableTextSource
{
public:
    virtual ~TableTextSource() = default;
    virtual std::string GetText(NuvraEngine::TextAsset* asset);
};
TableTextSource& GetTableTextSource();
TableTextSource* SetTableTextSource(TableTextSource* source);

// The special game mode's replacements of four tables (the mode's screens
// read its other data).
class AlternateTableSet : public NuvraEngine::ScriptableObject
{
    VORPEX_CLASS(AlternateTableSet, NuvraEngine::ScriptableObject)
public:
    NuvraEngine::TextAsset* PickupObjectAText;
    NuvraEngine::TextAsset* PickupObjectBText;
    NuvraEngine::TextAsset* DropKindRows3Text;
    NuvraEngine::TextAsset* DropKindRows4Text;
};

class DataTableLoader : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(DataTableLoader, NuvraEngine::ScriptBehaviour)
public:
    using IntArray = System::ArrayOf<int32_t>;
    using RowList = System::Collections::Generic::List<IntArray*>;
    using FloatRowList = System::Collections::Generic::List<System::ArrayOf<float>*>;
    using LabelList = System::Collections::Generic::List<System::String*>;
    static constexpr int32_t kStepCount = 30;

    // The reload the game core asks for (the flow controller's difficulty
    // change): the run services' ReloadTables.
    static void ReloadTables() { GetRunServices().ReloadTables(); }

    static DataTableLoader* get_Instance() { return Instance; }
    static void set_Instance(DataTableLoader* value) { Instance = value; }
    // A second loader destroys its own object; the first becomes the live
    // one, survives scene loads and loads every table.
    void Awake();
    void LoadAll();
    // Four tables from AlternateTables, with the label of the last full load.
    void ApplyAlternateTables();
    // Steps 19 and 14 again: the standard versions of those four tables.
    void RestoreStandardTables();
    // Runs load step 1..30 alone (what LoadAll runs in order).
    void RunStep(int32_t step);

    // A missing asset raises NullReferenceException; see TableReaders for
    // the other errors.
    static RowList* ReadRows(NuvraEngine::TextAsset* asset);
    static RowList* ReadSectionRows(NuvraEngine::TextAsset* asset, System::String* label);
    static FloatRowList* ReadSectionFloatRows(NuvraEngine::TextAsset* asset, System::String* label);
    static LabelList* ReadLabels(NuvraEngine::TextAsset* asset);
    static IntArray* ReadColumn(NuvraEngine::TextAsset* asset);

    // Serialized, in this order.
    NuvraEngine::TextAsset* RoomCountRangeByRowText;
    NuvraEngine::TextAsset* RowsByRoomCountText;
    NuvraEngine::TextAsset* UnreadText;
    NuvraEngine::TextAsset* BaseCountByFloorText;
    NuvraEngine::TextAsset* ExtraCountRangeByFloorText;
    NuvraEngine::TextAsset* SpecialKindWeightsText;
    NuvraEngine::TextAsset* SpecialVariantWeightsText;
    NuvraEngine::TextAsset* ChunkTableAText;
    NuvraEngine::TextAsset* ChunkTableBText;
    NuvraEngine::TextAsset* ChunkTableCText;
    NuvraEngine::TextAsset* LastRowValuesText;
    // Optional: content without shops leaves it out.
    NuvraEngine::TextAsset* ShopRowsText;
    // Optional as well: the shop stock's sections.
    NuvraEngine::TextAsset* ShopStockText;
    NuvraEngine::TextAsset* PromotionChanceRowsText;
    NuvraEngine::TextAsset* ModifierCountWeightsText;
    NuvraEngine::TextAsset* PickWeightRowsText;
    NuvraEngine::TextAsset* CountWeightsAText;
    NuvraEngine::TextAsset* EntryWeightsAText;
    NuvraEngine::TextAsset* ExtraWeightsAText;
    NuvraEngine::TextAsset* CountWeightsBText;
    NuvraEngine::TextAsset* EntryWeightsBText;
    NuvraEngine::TextAsset* ExtraWeightsBText;
    NuvraEngine::TextAsset* CountWeightsCText;
    NuvraEngine::TextAsset* EntryWeightsCText;
    NuvraEngine::TextAsset* DropCountRowsText;
    NuvraEngine::TextAsset* DropKindRows3Text;
    NuvraEngine::TextAsset* DropKindRows4Text;
    NuvraEngine::TextAsset* DropKindRows2Text;
    NuvraEngine::TextAsset* DropKindRows1Text;
    NuvraEngine::TextAsset* DropKindRows0Text;
    NuvraEngine::TextAsset* DropChanceRowsText;
    NuvraEngine::TextAsset* UpgradeWeightRowsByLevelText;
    NuvraEngine::TextAsset* SpareObjectText;
    NuvraEngine::TextAsset* SpareRowsText;
    NuvraEngine::TextAsset* PickupFloatRowsAText;
    NuvraEngine::TextAsset* PickupObjectBText;
    NuvraEngine::TextAsset* PickupFloatRowsBText;
    NuvraEngine::TextAsset* PickupObjectAText;
    NuvraEngine::TextAsset* PickupObjectCText;
    NuvraEngine::TextAsset* ScreenWeightRowsText;
    NuvraEngine::TextAsset* ScreenJaggedAText;
    NuvraEngine::TextAsset* ScreenJaggedBText;
    NuvraEngine::TextAsset* CharacterRowsText;
    NuvraEngine::TextAsset* SpareObjectBText;
    NuvraEngine::TextAsset* RangeRowsByIndexText;
    NuvraEngine::TextAsset* ModifierWeightRowsText;
    NuvraEngine::TextAsset* ModifierRowsText;
    NuvraEngine::TextAsset* PriceRowsText;
    NuvraEngine::TextAsset* SpecialParamWeightsText;
    NuvraEngine::TextAsset* CardObjectText;
    NuvraEngine::TextAsset* CardRowsText;
    AlternateTableSet* AlternateTables;
    System::String* DifficultyLabel;
    static DataTableLoader* Instance;
};
} // namespace Game
