/*
 * Fills the shared LevelDatabase from the run's text assets. Awake keeps a single loader and calls
 * LoadAll, which builds the difficulty label and sends each step number through RunStep; a step
 * fetches its texts by way of the installed TableTextSource, has TableReaders parse them and
 * stores the results. ApplyAlternateTables later overwrites four of those tables, and
 * RestoreStandardTables reruns the two steps that own them. Both rely on the label that LoadAll
 * left in DifficultyLabel, so LoadAll has to run first.
 */
#include "Game/Run/DataTableLoader.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Tables/TableFormat.h"
#include "Game/Run/Tables/TableReaders.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/TextAsset.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
using TableReaders::IntList;
using RowList = DataTableLoader::RowList;
using RowListArray = System::ArrayOf<RowList*>;

TableTextSource s_AssetText;
// The slot is constant-initialized, so it already refers to the default source before any dynamic
// initializer runs, whatever the order of the translation units.
constinit Nuvra::ServiceSlot<TableTextSource> s_TextSource(s_AssetText);

std::string Utf8(System::String* text)
{
    return Nuvra::Vorpex::StringToUtf8(text).c_str();
}

// A missing asset raises here, before the source is asked, so an installed source gets no null
// asset by this path. The source is fetched on each call, so a newly installed one serves the very
// next read.
std::string TextOf(NuvraEngine::TextAsset* asset)
{
    if (asset == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(),
                                      "Object reference not set to an instance of an object: a table asset is missing");
    return GetTableTextSource().GetText(asset);
}

// One step's reads, named for the log when one fails.
class StepReads
{
public:
    // The label is kept by reference, so the string passed in must outlive this object. RunStep
    // declares both as locals, the label first.
    StepReads(int32_t step, const std::string& label) : m_Step(step), m_Label(label) {}
    // The name is set before the text is fetched, so a missing asset is logged under its own name
    // and not the previous one's. The text then serves every read up to the next Asset call, which
    // lets one call feed several sections.
    StepReads& Asset(const char* name, NuvraEngine::TextAsset* asset)
    {
        m_Name = name;
        m_Text = TextOf(asset);
        return *this;
    }
    RowList* Rows() { return TableReaders::ReadRows(m_Text); }
    RowList* Section() { return TableReaders::ReadSectionRows(m_Text, m_Label); }
    RowList* Section(const char* label) { return TableReaders::ReadSectionRows(m_Text, label); }
    TableReaders::FloatRowList* FloatSection() { return TableReaders::ReadSectionFloatRows(m_Text, m_Label); }
    TableReaders::LabelList* Labels() { return TableReaders::ReadLabels(m_Text); }
    // Every value of every row is parsed before the first ones are picked, so a malformed later
    // field fails the step even though its value would not be used.
    IntList* FirstColumn() { return TableReaders::FirstColumn(Rows()); }
    IntList* FirstColumnOf(RowList* rows) { return TableReaders::FirstColumn(rows); }
    TableReaders::IntArray* Column() { return TableReaders::ReadColumn(m_Text); }
    // Element i holds the rows of the i-th label. A label without a heading in the text gives an
    // empty list there, not null, so the indexes stay aligned.
    RowListArray* Sections(std::initializer_list<const char*> labels)
    {
        RowListArray* sections = Nuvra::Vorpex::NewArray<RowList*>(static_cast<int32_t>(labels.size()));
        int32_t at = 0;
        for (const char* label : labels)
            (*sections)[at++] = Section(label);
        return sections;
    }
    const std::string& GetName() const { return m_Name; }
    int32_t GetStep() const { return m_Step; }

private:
    int32_t m_Step;
    const std::string& m_Label;
    // This is what the log shows when a step fails before its first Asset call, as it does when
    // there is no level database.
    std::string m_Name = "(none)";
    std::string m_Text;
};

[[noreturn]] void RaiseMissingDatabase()
{
    Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(),
                                  "Object reference not set to an instance of an object: no level database");
}

// Raises instead of returning null, so callers can store through the result without a check of
// their own.
LevelDatabase* Database()
{
    LevelDatabase* data = LevelDatabase::get_Instance();
    if (data == nullptr)
        RaiseMissingDatabase();
    return data;
}
} // namespace

DataTableLoader* DataTableLoader::Instance = nullptr;

std::string TableTextSource::GetText(NuvraEngine::TextAsset* asset)
{
    return Utf8(asset->get_text());
}

TableTextSource& GetTableTextSource()
{
    return s_TextSource.Get();
}

// Affects later reads only. Tables already in the database stay as they are until something loads
// them again.
TableTextSource* SetTableTextSource(TableTextSource* source)
{
    return s_TextSource.Install(source);
}

// This wrapper and the ones after it do not pass through RunStep, so a fault reaches the caller
// without the log line that names the step and the asset.
DataTableLoader::RowList* DataTableLoader::ReadRows(NuvraEngine::TextAsset* asset)
{
    return TableReaders::ReadRows(TextOf(asset));
}

DataTableLoader::RowList* DataTableLoader::ReadSectionRows(NuvraEngine::TextAsset* asset, System::String* label)
{
    return TableReaders::ReadSectionRows(TextOf(asset), Utf8(label));
}

DataTableLoader::FloatRowList* DataTableLoader::ReadSectionFloatRows(NuvraEngine::TextAsset* asset,
                                                                     System::String* label)
{
    return TableReaders::ReadSectionFloatRows(TextOf(asset), Utf8(label));
}

DataTableLoader::LabelList* DataTableLoader::ReadLabels(NuvraEngine::TextAsset* asset)
{
    return TableReaders::ReadLabels(TextOf(asset));
}

DataTableLoader::IntArray* DataTableLoader::ReadColumn(NuvraEngine::TextAsset* asset)
{
    return TableReaders::ReadColumn(TextOf(asset));
}

void DataTableLoader::Awake()
{
    // A second loader destroys its own object and returns before LoadAll, so the tables already in
    // the database are not read again.
    if (NuvraEngine::Obj<DataTableLoader>(Instance) && Instance != this)
    {
        NuvraEngine::Object::Destroy(get_gameObject());
        return;
    }
    // Set before LoadAll, so this loader stays the registered one even when a table fault ends the
    // load early.
    Instance = this;
    NuvraEngine::Object::DontDestroyOnLoad(get_gameObject());
    LoadAll();
}

void DataTableLoader::LoadAll()
{
    // The persistent flow controller's difficulty; 0 before one exists.
    GameFlowController* flow = GameFlowController::get_Instance();
    const int32_t difficulty = flow != nullptr ? flow->get_Difficulty() : 0;
    const std::string label = std::string(TableFormat::kDifficultyLabelPrefix) + std::to_string(difficulty);
    // Kept in a field because RunStep and ApplyAlternateTables read it later: a reload uses the
    // difficulty of the last LoadAll, even if the flow controller's has changed since. For
    // difficulty 2 the label is "D2", which finds the heading "#D2".
    DifficultyLabel = Nuvra::Vorpex::NewString(label.c_str());
    // RunStep throws a fault on, so a failing step ends the loop: earlier steps stay loaded, later
    // tables keep what they held, and the closing log line is not reached.
    for (int32_t step = 1; step <= kStepCount; ++step)
        RunStep(step);
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(
        ("DataTableLoader: every run table loaded for difficulty " + std::to_string(difficulty)).c_str()));
}

// Undoes ApplyAlternateTables: step 19 rewrites the two pickup tables it replaces and step 14 the
// two drop-kind tables. The other tables of these steps are simply read again from their usual
// assets.
void DataTableLoader::RestoreStandardTables()
{
    RunStep(19);
    RunStep(14);
}

void DataTableLoader::RunStep(int32_t step)
{
    using namespace TableFormat;
    // Before LoadAll has set a label this is empty, and an empty label matches the first heading
    // of whatever name.
    const std::string label = DifficultyLabel != nullptr ? Utf8(DifficultyLabel) : std::string();
    StepReads read(step, label);
    try
    {
        // Fetched inside the try block, so a missing database is logged with the step number like
        // a table fault.
        LevelDatabase* data = Database();
        // Every read of a step happens before any of its stores.
        switch (step)
        {
        case 1:
            data->RoomCountRangeByRow = read.Asset("RoomCountRangeByRowText", RoomCountRangeByRowText).Rows();
            break;
        case 2:
            data->RowsByRoomCount = read.Asset("RowsByRoomCountText", RowsByRoomCountText).Rows();
            break;
        case 3:
            data->BaseCountByFloor = read.Asset("BaseCountByFloorText", BaseCountByFloorText).Rows();
            break;
        case 4:
            data->ExtraCountRangeByFloor = read.Asset("ExtraCountRangeByFloorText", ExtraCountRangeByFloorText).Rows();
            break;
        case 5:
            // A blank line, even the one left by a final line break, becomes a row without values,
            // and FirstColumn raises on it. Texts read this way must therefore end without a line
            // break.
            data->SpecialKindWeights = read.Asset("SpecialKindWeightsText", SpecialKindWeightsText).FirstColumn();
            break;
        case 6:
            data->SpecialVariantWeights =
                read.Asset("SpecialVariantWeightsText", SpecialVariantWeightsText).FirstColumn();
            break;
        case 7:
        {
            // Each chunk text is read twice, for names and for weights. Both readers skip comment
            // lines and add one entry for each other line, so name i belongs to weight row i:
            // "RoomA 40 5" gives the name RoomA and the row {40, 5}. A blank line makes Labels
            // raise, since it has no space.
            auto* namesA = read.Asset("ChunkTableAText", ChunkTableAText).Labels();
            auto* namesB = read.Asset("ChunkTableBText", ChunkTableBText).Labels();
            auto* namesC = read.Asset("ChunkTableCText", ChunkTableCText).Labels();
            RowList* weightsA = read.Asset("ChunkTableAText", ChunkTableAText).Rows();
            RowList* weightsB = read.Asset("ChunkTableBText", ChunkTableBText).Rows();
            RowList* weightsC = read.Asset("ChunkTableCText", ChunkTableCText).Rows();
            data->ChunkNamesA = namesA;
            data->ChunkNamesB = namesB;
            data->ChunkNamesC = namesC;
            data->ChunkWeightsA = weightsA;
            data->ChunkWeightsB = weightsB;
            data->ChunkWeightsC = weightsC;
            break;
        }
        case 8:
            // Section without an argument takes the rows under the current difficulty's heading.
            // Rows takes the whole text and does not know headings, so the two kinds of asset
            // cannot be swapped.
            data->PromotionChanceRows = read.Asset("PromotionChanceRowsText", PromotionChanceRowsText).Section();
            break;
        case 9:
        {
            RowList* counts = read.Asset("ModifierCountWeightsText", ModifierCountWeightsText).Section();
            // Has to come before the next Asset call, which replaces the text that both of these
            // sections are cut from.
            IntList* spare = read.FirstColumnOf(read.Section(kSpareSection));
            RowList* picks = read.Asset("PickWeightRowsText", PickWeightRowsText).Rows();
            data->ModifierCountWeightsByFloor = counts;
            data->SpareWeights = spare;
            data->PickWeightRows = picks;
            break;
        }
        case 10:
        {
            // The locals hold the results until all three reads are through. If the third text is
            // malformed, the database keeps its old set and not a mix of old and new.
            IntList* count = read.Asset("CountWeightsAText", CountWeightsAText).FirstColumn();
            IntList* entry = read.Asset("EntryWeightsAText", EntryWeightsAText).FirstColumn();
            IntList* extra = read.Asset("ExtraWeightsAText", ExtraWeightsAText).FirstColumn();
            data->CountWeightsA = count;
            data->EntryWeightsA = entry;
            data->ExtraWeightsA = extra;
            break;
        }
        case 11:
        {
            IntList* count = read.Asset("CountWeightsBText", CountWeightsBText).FirstColumn();
            IntList* entry = read.Asset("EntryWeightsBText", EntryWeightsBText).FirstColumn();
            IntList* extra = read.Asset("ExtraWeightsBText", ExtraWeightsBText).FirstColumn();
            data->CountWeightsB = count;
            data->EntryWeightsB = entry;
            data->ExtraWeightsB = extra;
            break;
        }
        case 12:
        {
            IntList* count = read.Asset("CountWeightsCText", CountWeightsCText).FirstColumn();
            IntList* entry = read.Asset("EntryWeightsCText", EntryWeightsCText).FirstColumn();
            data->CountWeightsC = count;
            data->EntryWeightsC = entry;
            break;
        }
        case 13:
            data->DropCountRows = read.Asset("DropCountRowsText", DropCountRowsText).Section();
            break;
        case 14:
        {
            RowList* kind3 = read.Asset("DropKindRows3Text", DropKindRows3Text).Section();
            RowList* kind4 = read.Asset("DropKindRows4Text", DropKindRows4Text).Section();
            RowList* kind1 = read.Asset("DropKindRows1Text", DropKindRows1Text).Section();
            RowList* kind0 = read.Asset("DropKindRows0Text", DropKindRows0Text).Section();
            RowList* kind2 = read.Asset("DropKindRows2Text", DropKindRows2Text).Section();
            data->DropKindRows3 = kind3;
            data->DropKindRows4 = kind4;
            data->DropKindRows1 = kind1;
            data->DropKindRows0 = kind0;
            data->DropKindRows2 = kind2;
            break;
        }
        case 15:
            data->DropChanceRows = read.Asset("DropChanceRowsText", DropChanceRowsText).Section();
            break;
        case 16:
            data->SpareObject = read.Asset("SpareObjectText", SpareObjectText).Section();
            break;
        case 17:
            data->SpareRows = read.Asset("SpareRowsText", SpareRowsText).Section();
            break;
        case 18:
        {
            // Commas separate fields in float rows as well: "a 1,5" gives the two values 1 and 5,
            // not 1.5.
            auto* rowsA = read.Asset("PickupFloatRowsAText", PickupFloatRowsAText).FloatSection();
            auto* rowsB = read.Asset("PickupFloatRowsBText", PickupFloatRowsBText).FloatSection();
            data->PickupFloatRowsA = rowsA;
            data->PickupFloatRowsB = rowsB;
            break;
        }
        case 19:
        {
            RowList* objectA = read.Asset("PickupObjectAText", PickupObjectAText).Section();
            RowList* objectB = read.Asset("PickupObjectBText", PickupObjectBText).Section();
            // Read whole and without a label, so its rows are the same at every difficulty, unlike
            // those of the other two.
            RowList* objectC = read.Asset("PickupObjectCText", PickupObjectCText).Rows();
            data->PickupObjectA = objectA;
            data->PickupObjectB = objectB;
            data->PickupObjectC = objectC;
            break;
        }
        case 20:
        {
            RowList* levels = read.Asset("UpgradeWeightRowsByLevelText", UpgradeWeightRowsByLevelText).Section();
            // The fixed section's first row; an empty section is the index error.
            RowList* slot = read.Section(kUpgradeSlotSection);
            // A missing heading ends here too, since the section read returns an empty list in
            // that case as well. The check stands before the stores, so a failure leaves the level
            // rows untouched.
            if (slot->GetCount() == 0)
                Nuvra::Vorpex::RaiseException(System::IndexOutOfRangeException::VorpexClass(),
                                              "Index was outside the bounds of the array: the upgrade slot section "
                                              "has no row");
            data->UpgradeWeightRowsByLevel = levels;
            // Only the first row is kept. Further rows of the section are parsed, and can fail the
            // step, but are not stored.
            data->UpgradeSlotWeights = (*slot)[0];
            break;
        }
        case 21:
            data->ScreenWeightRows = read.Asset("ScreenWeightRowsText", ScreenWeightRowsText).Rows();
            break;
        case 22:
        {
            // The result is indexed by section, row and value: element 0 holds the ScreenA rows, 1
            // the ScreenB rows and 2 the ScreenC rows. The order of the labels is the index order,
            // so moving one moves its table.
            RowListArray* jaggedA = read.Asset("ScreenJaggedAText", ScreenJaggedAText)
                                        .Sections({kScreenSectionA, kScreenSectionB, kScreenSectionC});
            RowListArray* jaggedB = read.Asset("ScreenJaggedBText", ScreenJaggedBText)
                                        .Sections({kScreenSectionA, kScreenSectionB, kScreenSectionC});
            RowListArray* characters =
                read.Asset("CharacterRowsText", CharacterRowsText).Sections({kCharacterSectionA, kCharacterSectionB});
            data->ScreenJaggedA = jaggedA;
            data->ScreenJaggedB = jaggedB;
            data->CharacterRows = characters;
            break;
        }
        case 23:
            data->SpareObjectB = read.Asset("SpareObjectBText", SpareObjectBText).Rows();
            break;
        case 24:
            data->RangeRowsByIndex = read.Asset("RangeRowsByIndexText", RangeRowsByIndexText).Rows();
            break;
        case 25:
            data->ModifierWeightRows = read.Asset("ModifierWeightRowsText", ModifierWeightRowsText).Rows();
            break;
        case 26:
            data->ModifierRows = read.Asset("ModifierRowsText", ModifierRowsText).Rows();
            break;
        case 27:
            // The section reaches to the next heading or the end of the text, so a blank line left
            // before the next heading counts as an empty row and raises.
            data->SpecialParamWeights =
                read.FirstColumnOf(read.Asset("SpecialParamWeightsText", SpecialParamWeightsText).Section());
            break;
        case 28:
            // Element 0 holds the PriceA rows and element 1 the PriceB rows.
            data->PriceRowsByCharacter =
                read.Asset("PriceRowsText", PriceRowsText).Sections({kPriceSectionA, kPriceSectionB});
            break;
        case 29:
        {
            TableReaders::IntArray* events = read.Asset("CardObjectText", CardObjectText).Column();
            RowList* cards = read.Asset("CardRowsText", CardRowsText).Rows();
            data->CardObject = events;
            data->CardRows = cards;
            break;
        }
        case 30:
            // This step stores after each read instead of at the end, so a fault in a shop text
            // leaves the tables before it already replaced.
            data->LastRowValues = read.Asset("LastRowValuesText", LastRowValuesText).Column();
            // The two shop assets are optional: a null one is passed over without an error, and
            // its tables keep what they held.
            if (ShopRowsText != nullptr)
                data->ShopRows = read.Asset("ShopRowsText", ShopRowsText).Rows();
            if (ShopStockText != nullptr)
            {
                // A reference to the same reader, not a second one: all the reads below cut this
                // one text.
                StepReads& stock = read.Asset("ShopStockText", ShopStockText);
                data->ShopStockSizeWeights = stock.FirstColumnOf(stock.Section(kShopStockSizeSection));
                // Headings match by prefix and the first match wins, so in the text "#Slot0" has
                // to stand before "#Slot0B"; the other way round, the label Slot0 would return the
                // B rows. The same holds for the other slots and for "#Special" and "#SpecialB".
                data->ShopSlotRows = stock.Sections({kShopSlotSection0, kShopSlotSection1, kShopSlotSection2});
                data->ShopSlotRowsCharacter3 =
                    stock.Sections({kShopSlotSection0B, kShopSlotSection1B, kShopSlotSection2B});
                data->ShopSpecialRows = stock.Sections({kShopSpecialSection, kShopSpecialSectionB});
                data->ShopFixedRows = stock.Section(kShopFixedSection);
            }
            break;
        // A number without a case loads nothing and raises nothing, provided a database exists.
        default:
            break;
        }
    }
    catch (const Nuvra::Vorpex::ManagedException& raised)
    {
        System::String* message = raised.GetException() != nullptr ? raised.GetException()->GetMessage() : nullptr;
        // The name is that of the last Asset call, so a malformed second section is reported under
        // the asset it was cut from. Other C++ exceptions pass by this handler unlogged.
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(
            ("DataTableLoader: load step " + std::to_string(step) + " stopped at " + read.GetName() + ": " +
             Utf8(message))
                .c_str()));
        // Rethrows the same exception, which is what stops LoadAll from going on to the next step.
        throw;
    }
}

// Works outside RunStep, so nothing is logged here on a fault. Each table is stored as soon as it
// is read: if the third text is malformed, both pickup tables are already the alternate ones.
void DataTableLoader::ApplyAlternateTables()
{
    const std::string label = DifficultyLabel != nullptr ? Utf8(DifficultyLabel) : std::string();
    if (AlternateTables == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(),
                                      "Object reference not set to an instance of an object: no alternate tables");
    LevelDatabase* data = Database();
    // The alternate texts need the same difficulty headings as the standard ones. Without the
    // heading the table becomes an empty list; it does not fall back to the standard rows.
    data->PickupObjectA = TableReaders::ReadSectionRows(TextOf(AlternateTables->PickupObjectAText), label);
    data->PickupObjectB = TableReaders::ReadSectionRows(TextOf(AlternateTables->PickupObjectBText), label);
    data->DropKindRows3 = TableReaders::ReadSectionRows(TextOf(AlternateTables->DropKindRows3Text), label);
    data->DropKindRows4 = TableReaders::ReadSectionRows(TextOf(AlternateTables->DropKindRows4Text), label);
}
} // namespace Game

// These four texts are the ones ApplyAlternateTables reads. A further alternate table needs a
// field here, a store there, and its step in RestoreStandardTables.
VORPEX_BEGIN_CLASS(Game::AlternateTableSet, "Game", "AlternateTableSet", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(PickupObjectAText, kFieldPublic)
    VORPEX_FIELD(PickupObjectBText, kFieldPublic)
    VORPEX_FIELD(DropKindRows3Text, kFieldPublic)
    VORPEX_FIELD(DropKindRows4Text, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::DataTableLoader, "Game", "DataTableLoader", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(RoomCountRangeByRowText, kFieldPublic)
    VORPEX_FIELD(RowsByRoomCountText, kFieldPublic)
    VORPEX_FIELD(UnreadText, kFieldPublic)
    VORPEX_FIELD(BaseCountByFloorText, kFieldPublic)
    VORPEX_FIELD(ExtraCountRangeByFloorText, kFieldPublic)
    VORPEX_FIELD(SpecialKindWeightsText, kFieldPublic)
    VORPEX_FIELD(SpecialVariantWeightsText, kFieldPublic)
    VORPEX_FIELD(ChunkTableAText, kFieldPublic)
    VORPEX_FIELD(ChunkTableBText, kFieldPublic)
    VORPEX_FIELD(ChunkTableCText, kFieldPublic)
    VORPEX_FIELD(LastRowValuesText, kFieldPublic)
    VORPEX_FIELD(ShopRowsText, kFieldPublic)
    VORPEX_FIELD(ShopStockText, kFieldPublic)
    VORPEX_FIELD(PromotionChanceRowsText, kFieldPublic)
    VORPEX_FIELD(ModifierCountWeightsText, kFieldPublic)
    VORPEX_FIELD(PickWeightRowsText, kFieldPublic)
    VORPEX_FIELD(CountWeightsAText, kFieldPublic)
    VORPEX_FIELD(EntryWeightsAText, kFieldPublic)
    VORPEX_FIELD(ExtraWeightsAText, kFieldPublic)
    VORPEX_FIELD(CountWeightsBText, kFieldPublic)
    VORPEX_FIELD(EntryWeightsBText, kFieldPublic)
    VORPEX_FIELD(ExtraWeightsBText, kFieldPublic)
    VORPEX_FIELD(CountWeightsCText, kFieldPublic)
    VORPEX_FIELD(EntryWeightsCText, kFieldPublic)
    VORPEX_FIELD(DropCountRowsText, kFieldPublic)
    VORPEX_FIELD(DropKindRows3Text, kFieldPublic)
    VORPEX_FIELD(DropKindRows4Text, kFieldPublic)
    VORPEX_FIELD(DropKindRows2Text, kFieldPublic)
    VORPEX_FIELD(DropKindRows1Text, kFieldPublic)
    VORPEX_FIELD(DropKindRows0Text, kFieldPublic)
    VORPEX_FIELD(DropChanceRowsText, kFieldPublic)
    VORPEX_FIELD(UpgradeWeightRowsByLevelText, kFieldPublic)
    VORPEX_FIELD(SpareObjectText, kFieldPublic)
    VORPEX_FIELD(SpareRowsText, kFieldPublic)
    VORPEX_FIELD(PickupFloatRowsAText, kFieldPublic)
    VORPEX_FIELD(PickupObjectBText, kFieldPublic)
    VORPEX_FIELD(PickupFloatRowsBText, kFieldPublic)
    VORPEX_FIELD(PickupObjectAText, kFieldPublic)
    VORPEX_FIELD(PickupObjectCText, kFieldPublic)
    VORPEX_FIELD(ScreenWeightRowsText, kFieldPublic)
    VORPEX_FIELD(ScreenJaggedAText, kFieldPublic)
    VORPEX_FIELD(ScreenJaggedBText, kFieldPublic)
    VORPEX_FIELD(CharacterRowsText, kFieldPublic)
    VORPEX_FIELD(SpareObjectBText, kFieldPublic)
    VORPEX_FIELD(RangeRowsByIndexText, kFieldPublic)
    VORPEX_FIELD(ModifierWeightRowsText, kFieldPublic)
    VORPEX_FIELD(ModifierRowsText, kFieldPublic)
    VORPEX_FIELD(PriceRowsText, kFieldPublic)
    VORPEX_FIELD(SpecialParamWeightsText, kFieldPublic)
    VORPEX_FIELD(CardObjectText, kFieldPublic)
    VORPEX_FIELD(CardRowsText, kFieldPublic)
    VORPEX_FIELD(AlternateTables, kFieldPublic)
    VORPEX_FIELD(DifficultyLabel, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(Instance, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(LoadAll)
    VORPEX_METHOD(ApplyAlternateTables)
    VORPEX_METHOD(RestoreStandardTables)
VORPEX_END_CLASS()
