// The table loader's thirty steps over a counting fake of the text assets:
// a difficulty change reloads every table with the new sections, the same
// difficulty again reads nothing, a failing read ends the load at its step
// without leaving that step's tables half new, and the alternate tables
// swap four tables in and out.

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Run/DataTableLoader.h"
#include "Game/Run/LevelDatabase.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Core/TextAsset.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::TextAsset;

// Texts by asset, each read counted; the texts stay in C++ memory, the
// assets are reachable from the loader.
struct CountingTexts : TableTextSource
{
    std::string GetText(TextAsset* asset) override
    {
        // The count goes up before the lookup, so asking for an asset with no text still counts as
        // a read. The at() call then throws std::out_of_range, which the tests' handlers for
        // managed exceptions do not catch.
        ++m_Reads[asset];
        return m_Texts.at(asset);
    }
    // Adds up repeated reads, while m_Reads.size() counts distinct assets: one asset read twice
    // gives 2 here and 1 there. A total of 0 therefore proves that no asset was touched since the
    // last clear.
    int TotalReads() const
    {
        int total = 0;
        for (const auto& [asset, count] : m_Reads)
            total += count;
        return total;
    }
    std::map<TextAsset*, std::string> m_Texts;
    std::map<TextAsset*, int> m_Reads;
};

// One section per difficulty (values 10 × difficulty + row) and the fixed
// sections, every row non-empty, so that every reader takes it.
std::string SectionText(int base)
{
    // The readers skip a comment line, so this one must add no row to a table.
    std::string text = "// every section of the test tables\n";
    // With base 100, section D1 holds the rows 110 1 2 and 111 3 4, and D2 starts at 120. A first
    // value therefore tells both which asset and which difficulty a table came from. Headers match
    // by prefix, so no label in this text may begin with another one.
    for (int difficulty = 0; difficulty <= 2; ++difficulty)
        text += "#D" + std::to_string(difficulty) + "\nr " + std::to_string(base + 10 * difficulty) + " 1 2\nr " +
                std::to_string(base + 10 * difficulty + 1) + " 3 4\n";
    // The fixed sections hold 7 8 whatever the base is, so a table read from one of them looks the
    // same at every difficulty. The leading f is the row label and is no value.
    for (const char* label : {"Spare", "UpgradeSlot", "ScreenA", "ScreenB", "ScreenC", "CharacterA", "CharacterB",
                              "PriceA", "PriceB"})
        text += std::string("#") + label + "\nf 7 8\n";
    return text;
}

// Builds a loader whose slots all hold an asset, together with an empty database and a flow
// controller at difficulty 1. Nothing is loaded during set-up, so a test can still change a slot
// or a text before its first LoadAll.
class LoaderFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The source that was installed before is kept for TearDown. The fake is a member of the
        // fixture, so it has to be taken out again before the fixture is destroyed, or the loader
        // would be left with a dangling pointer.
        m_Previous = SetTableTextSource(&m_Texts);
        m_Database = Nuvra::Vorpex::New<LevelDatabase>();
        LevelDatabase::set_Instance(m_Database);
        m_Loader = Nuvra::Vorpex::New<DataTableLoader>();
        DataTableLoader::set_Instance(m_Loader);
        m_Flow = Nuvra::Vorpex::New<GameFlowController>();
        m_Flow->unlockAllDifficulties = true;
        // The field is written directly, so no load starts here. The first LoadAll of a test then
        // works with the label D1.
        m_Flow->difficulty = 1;
        GameFlowController::Instance = m_Flow;

        const std::string rows = "a 4 6\nb 1 3\nc 2 2";
        // Read as a first column this gives 3, 0, 5. The text has no final line break on purpose:
        // a break there would make an empty last row, and the first-column reader raises an index
        // error on such a row.
        const std::string firstColumn = "w 3\nw 0\nw 5";
        // One text serves two kinds of table: the labels up to the first space give names such as
        // 1Cave, and the numbers after them give the weights.
        const std::string chunks = "1Cave 3 1\n12Hall 0 4\n2Pit 5 5";
        // The rows differ in length because the column reader takes just the second field of a
        // line, here 4, 6 and 1, and ignores what follows.
        const std::string column = "e 4 9\ne 6\ne 1 2";
        DataTableLoader* l = m_Loader;
        for (TextAsset** slot : {&l->RoomCountRangeByRowText, &l->RowsByRoomCountText, &l->BaseCountByFloorText,
                                 &l->ExtraCountRangeByFloorText, &l->PickWeightRowsText, &l->PickupObjectCText,
                                 &l->ScreenWeightRowsText, &l->SpareObjectBText, &l->RangeRowsByIndexText,
                                 &l->ModifierWeightRowsText, &l->ModifierRowsText, &l->CardRowsText})
            *slot = Asset(rows);
        for (TextAsset** slot : {&l->SpecialKindWeightsText, &l->SpecialVariantWeightsText, &l->CountWeightsAText,
                                 &l->EntryWeightsAText, &l->ExtraWeightsAText, &l->CountWeightsBText,
                                 &l->EntryWeightsBText, &l->ExtraWeightsBText, &l->CountWeightsCText,
                                 &l->EntryWeightsCText})
            *slot = Asset(firstColumn);
        for (TextAsset** slot : {&l->ChunkTableAText, &l->ChunkTableBText, &l->ChunkTableCText})
            *slot = Asset(chunks);
        for (TextAsset** slot : {&l->CardObjectText, &l->LastRowValuesText})
            *slot = Asset(column);
        // The bases follow the order of the list below in steps of 100, and the tests rely on
        // them: PromotionChanceRowsText gets 100, DropCountRowsText 300, DropKindRows3Text 400 and
        // PickupObjectAText 1600. Inserting or moving a slot shifts the expected numbers of those
        // after it.
        int base = 100;
        for (TextAsset** slot :
             {&l->PromotionChanceRowsText, &l->ModifierCountWeightsText, &l->DropCountRowsText, &l->DropKindRows3Text,
              &l->DropKindRows4Text, &l->DropKindRows2Text, &l->DropKindRows1Text, &l->DropKindRows0Text,
              &l->DropChanceRowsText, &l->UpgradeWeightRowsByLevelText, &l->SpareObjectText, &l->SpareRowsText,
              &l->PickupFloatRowsAText, &l->PickupObjectBText, &l->PickupFloatRowsBText, &l->PickupObjectAText,
              &l->ScreenJaggedAText, &l->ScreenJaggedBText, &l->CharacterRowsText, &l->PriceRowsText,
              &l->SpecialParamWeightsText})
        {
            *slot = Asset(SectionText(base));
            base += 100;
        }
        // The unread slot holds a text no reader takes.
        l->UnreadText = Asset("no reader takes this");
    }
    void TearDown() override
    {
        // The source and the three instances are static state that outlives a test, so they are
        // reset here to keep one test's objects from reaching the next.
        SetTableTextSource(m_Previous);
        LevelDatabase::set_Instance(nullptr);
        DataTableLoader::set_Instance(nullptr);
        GameFlowController::Instance = nullptr;
    }
    // Makes a new asset on each call, even for a text used before. Slots that share a text thus
    // keep separate read counts, which the count of 48 distinct assets depends on.
    TextAsset* Asset(const std::string& text)
    {
        TextAsset* asset = Nuvra::Vorpex::New<TextAsset>();
        m_Texts.m_Texts[asset] = text;
        return asset;
    }
    // The tables of the database, each object by name.
    std::map<std::string, System::Object*> Tables() const
    {
        LevelDatabase* d = m_Database;
        // The map holds pointers, not contents, so comparing two of these maps tells whether a
        // table object was replaced, even where the new one has equal values. It has 53 entries
        // for 48 assets, since some assets fill more than one table.
        return {{"RowsByRoomCount", d->RowsByRoomCount},
                {"RoomCountRangeByRow", d->RoomCountRangeByRow},
                {"BaseCountByFloor", d->BaseCountByFloor},
                {"ExtraCountRangeByFloor", d->ExtraCountRangeByFloor},
                {"SpecialKindWeights", d->SpecialKindWeights},
                {"SpecialVariantWeights", d->SpecialVariantWeights},
                {"ChunkNamesA", d->ChunkNamesA},
                {"ChunkNamesB", d->ChunkNamesB},
                {"ChunkNamesC", d->ChunkNamesC},
                {"ChunkWeightsA", d->ChunkWeightsA},
                {"ChunkWeightsB", d->ChunkWeightsB},
                {"ChunkWeightsC", d->ChunkWeightsC},
                {"PromotionChanceRows", d->PromotionChanceRows},
                {"ModifierCountWeightsByFloor", d->ModifierCountWeightsByFloor},
                {"SpareWeights", d->SpareWeights},
                {"PickWeightRows", d->PickWeightRows},
                {"DropChanceRows", d->DropChanceRows},
                {"CountWeightsA", d->CountWeightsA},
                {"EntryWeightsA", d->EntryWeightsA},
                {"ExtraWeightsA", d->ExtraWeightsA},
                {"CountWeightsB", d->CountWeightsB},
                {"EntryWeightsB", d->EntryWeightsB},
                {"ExtraWeightsB", d->ExtraWeightsB},
                {"CountWeightsC", d->CountWeightsC},
                {"EntryWeightsC", d->EntryWeightsC},
                {"DropCountRows", d->DropCountRows},
                {"DropKindRows3", d->DropKindRows3},
                {"DropKindRows2", d->DropKindRows2},
                {"DropKindRows4", d->DropKindRows4},
                {"DropKindRows0", d->DropKindRows0},
                {"DropKindRows1", d->DropKindRows1},
                {"SpareObject", d->SpareObject},
                {"SpareRows", d->SpareRows},
                {"PickupFloatRowsA", d->PickupFloatRowsA},
                {"PickupFloatRowsB", d->PickupFloatRowsB},
                {"PickupObjectA", d->PickupObjectA},
                {"PickupObjectB", d->PickupObjectB},
                {"PickupObjectC", d->PickupObjectC},
                {"CardObject", d->CardObject},
                {"CardRows", d->CardRows},
                {"ScreenWeightRows", d->ScreenWeightRows},
                {"ScreenJaggedA", d->ScreenJaggedA},
                {"ScreenJaggedB", d->ScreenJaggedB},
                {"CharacterRows", d->CharacterRows},
                {"UpgradeWeightRowsByLevel", d->UpgradeWeightRowsByLevel},
                {"UpgradeSlotWeights", d->UpgradeSlotWeights},
                {"SpareObjectB", d->SpareObjectB},
                {"RangeRowsByIndex", d->RangeRowsByIndex},
                {"ModifierWeightRows", d->ModifierWeightRows},
                {"ModifierRows", d->ModifierRows},
                {"SpecialParamWeights", d->SpecialParamWeights},
                {"PriceRowsByCharacter", d->PriceRowsByCharacter},
                {"LastRowValues", d->LastRowValues}};
    }
    // Takes the first value of the first row. The list must exist and its first row must not be
    // empty, as neither is checked.
    static int32_t First(LevelDatabase::RowList* rows) { return (*(*rows)[0])[0]; }

    CountingTexts m_Texts;
    TableTextSource* m_Previous = nullptr;
    LevelDatabase* m_Database = nullptr;
    DataTableLoader* m_Loader = nullptr;
    GameFlowController* m_Flow = nullptr;
};

TEST_F(LoaderFixture, ADifficultyChangeReloadsEveryTableWithItsSectionsAndTheSameOneReadsNothing)
{
    m_Loader->LoadAll();
    const auto first = Tables();
    for (const auto& [name, table] : first)
        EXPECT_NE(table, nullptr) << name;
    EXPECT_EQ(std::string(Nuvra::Vorpex::StringToUtf8(m_Loader->DifficultyLabel).c_str()), "D1");
    EXPECT_EQ(First(m_Database->PromotionChanceRows), 110);
    EXPECT_EQ(m_Texts.m_Reads.count(m_Loader->UnreadText), 0u);

    // Clearing the counts separates the reads of the coming reload from those of the first load.
    m_Texts.m_Reads.clear();
    // SetDifficulty starts the load itself, so no LoadAll follows. The label becomes D2 and the
    // first promotion value moves from 110 to 120.
    m_Flow->SetDifficulty(2, 0);
    // Every asset was read again and every table is a new object.
    EXPECT_EQ(m_Texts.m_Reads.size(), 48u);
    for (const auto& [name, table] : Tables())
        EXPECT_NE(table, first.at(name)) << name;
    EXPECT_EQ(First(m_Database->PromotionChanceRows), 120);
    EXPECT_EQ(First(m_Database->PriceRowsByCharacter->GetData()[1]), 7);
    // The fixed section's first row holds its values, not its label.
    ASSERT_EQ(m_Database->UpgradeSlotWeights->GetLength(), 2);
    EXPECT_EQ((*m_Database->UpgradeSlotWeights)[0], 7);
    // PickupFloatRowsBText has base 1500, so the second row of section D2 starts with 1500 + 20 +
    // 1 = 1521.
    EXPECT_EQ((*(*m_Database->PickupFloatRowsB)[1])[0], 1521.0f);

    m_Texts.m_Reads.clear();
    const auto second = Tables();
    m_Flow->SetDifficulty(2, 0);
    EXPECT_EQ(m_Texts.TotalReads(), 0);
    EXPECT_EQ(Tables(), second);
}

TEST_F(LoaderFixture, AFailingReadKeepsEarlierStepsNewAndItsOwnStepAndLaterOnesOld)
{
    m_Loader->LoadAll();
    const auto old = Tables();
    // The third of step 14's five reads fails: its first two must not be
    // stored either.
    m_Texts.m_Texts[m_Loader->DropKindRows1Text] = "#D2\nr 1  2";
    // Setting the field instead of calling SetDifficulty leaves the load to the LoadAll inside the
    // try block, where its exception can be caught.
    m_Flow->difficulty = 2;
    // Stays null if nothing is raised, so the comparison after the handler also fails when the
    // load wrongly succeeds.
    Nuvra::Vorpex::ScriptingClass* raised = nullptr;
    Nuvra::LogCapture log;
    try
    {
        m_Loader->LoadAll();
    }
    catch (const Nuvra::Vorpex::ManagedException& fault)
    {
        raised = fault.GetException()->GetScriptingClass();
    }
    EXPECT_EQ(raised, System::FormatException::VorpexClass());
    // The log names the step and the asset.
    ASSERT_EQ(log.Entries().size(), 1u);
    // rfind with start position 0 can match only at the beginning, so this is a prefix test. The
    // exception's own text after the colon is left open.
    EXPECT_EQ(log.Entries()[0].m_Message.rfind("DataTableLoader: load step 14 stopped at DropKindRows1Text: ", 0), 0u)
        << log.Entries()[0].m_Message;
    const auto now = Tables();
    for (const char* renewed : {"RowsByRoomCount", "ChunkNamesC", "CountWeightsC", "DropCountRows"})
        EXPECT_NE(now.at(renewed), old.at(renewed)) << renewed;
    for (const char* kept : {"DropKindRows3", "DropKindRows4", "DropKindRows0", "DropChanceRows", "PickupObjectA",
                             "PriceRowsByCharacter", "LastRowValues"})
        EXPECT_EQ(now.at(kept), old.at(kept)) << kept;
    // The two values show where the load ended: DropCountRows has its D2 value 300 + 20, while
    // DropKindRows3, read within the failing step, still has its D1 value 400 + 10.
    EXPECT_EQ(First(m_Database->DropCountRows), 320);
    EXPECT_EQ(First(m_Database->DropKindRows3), 410);
}

TEST_F(LoaderFixture, OnTheFirstLoadAMissingAssetLeavesTheLaterTablesAbsent)
{
    // The slot is emptied before any load, so there are no older tables to fall back on and a
    // table that was not stored shows up as null.
    m_Loader->EntryWeightsBText = nullptr;
    Nuvra::Vorpex::ScriptingClass* raised = nullptr;
    Nuvra::LogCapture log;
    try
    {
        m_Loader->LoadAll();
    }
    catch (const Nuvra::Vorpex::ManagedException& fault)
    {
        raised = fault.GetException()->GetScriptingClass();
    }
    EXPECT_EQ(raised, System::NullReferenceException::VorpexClass());
    EXPECT_NE(m_Database->CountWeightsA, nullptr);
    // Step 11 read its first asset, but stores nothing.
    EXPECT_EQ(m_Database->CountWeightsB, nullptr);
    EXPECT_EQ(m_Database->CountWeightsC, nullptr);
    EXPECT_EQ(m_Database->LastRowValues, nullptr);
}

TEST_F(LoaderFixture, TheAlternateTablesSwapFourTablesWithTheLastLabelAndTheStandardOnesComeBack)
{
    m_Loader->LoadAll();
    Nuvra::LogCapture log; // a data object made outside the engine is warned about
    AlternateTableSet* alternate = Nuvra::Vorpex::New<AlternateTableSet>();
    alternate->PickupObjectAText = Asset(SectionText(5000));
    alternate->PickupObjectBText = Asset(SectionText(6000));
    alternate->DropKindRows3Text = Asset(SectionText(7000));
    alternate->DropKindRows4Text = Asset(SectionText(8000));
    m_Loader->AlternateTables = alternate;
    const auto before = Tables();
    // The difficulty moved without a load: the label of the last load holds.
    m_Flow->difficulty = 2;
    m_Loader->ApplyAlternateTables();
    EXPECT_EQ(First(m_Database->PickupObjectA), 5010);
    EXPECT_EQ(First(m_Database->PickupObjectB), 6010);
    EXPECT_EQ(First(m_Database->DropKindRows3), 7010);
    EXPECT_EQ(First(m_Database->DropKindRows4), 8010);
    for (const auto& [name, table] : Tables())
    {
        const bool swapped = name == "PickupObjectA" || name == "PickupObjectB" || name == "DropKindRows3" ||
                             name == "DropKindRows4";
        // One comparison checks both directions: the four named tables must be new objects, and
        // the others must be the same objects as before.
        EXPECT_EQ(table == before.at(name), !swapped) << name;
    }

    m_Loader->RestoreStandardTables();
    // Restoring also keeps the label of the last load: 1600 + 10 for D1, although the difficulty
    // field now says 2.
    EXPECT_EQ(First(m_Database->PickupObjectA), 1610);
    EXPECT_EQ(First(m_Database->DropKindRows3), 410);
    EXPECT_EQ(First(m_Database->DropKindRows4), 510);
}
} // namespace
} // namespace Game::Testing
