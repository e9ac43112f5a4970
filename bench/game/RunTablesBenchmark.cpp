// The table loader's full load of the game's 48 run tables from memory
// (the texts of Content/Game, as the text assets hold them), against
// splitting the same bytes into lines and fields and reading every number
// field with std::from_chars in a plain loop. The load runs at start-up and
// at every difficulty change.

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Run/DataTableLoader.h"
#include "Game/Run/LevelDatabase.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/TextAsset.h"
#include "Tests/Support/Game/GameLibraryRuntime.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace
{
using Game::DataTableLoader;
using NuvraEngine::TextAsset;

// Times repeated full loads through the game's table loader against a bare parser working on the
// same bytes. This list pairs each text field of the loader with the name of its file, and Prepare
// walks it once to read the files, give every field its own asset and store the text twice. The
// loader gets its copy through the text source, keyed by asset, while the plain loop reads strings
// directly. Both bodies call Prepare before their timed loop, so no file is read while the clock
// runs.
const std::pair<TextAsset* DataTableLoader::*, const char*> kTables[] = {
    {&DataTableLoader::RoomCountRangeByRowText, "RoomCountRangeByRow"},
    {&DataTableLoader::RowsByRoomCountText, "RowsByRoomCount"},
    {&DataTableLoader::BaseCountByFloorText, "BaseCountByFloor"},
    {&DataTableLoader::ExtraCountRangeByFloorText, "ExtraCountRangeByFloor"},
    {&DataTableLoader::SpecialKindWeightsText, "SpecialKindWeights"},
    {&DataTableLoader::SpecialVariantWeightsText, "SpecialVariantWeights"},
    {&DataTableLoader::ChunkTableAText, "ChunkTableA"},
    {&DataTableLoader::ChunkTableBText, "ChunkTableB"},
    {&DataTableLoader::ChunkTableCText, "ChunkTableC"},
    {&DataTableLoader::LastRowValuesText, "LastRowValues"},
    {&DataTableLoader::PromotionChanceRowsText, "PromotionChanceRows"},
    {&DataTableLoader::ModifierCountWeightsText, "ModifierCountWeights"},
    {&DataTableLoader::PickWeightRowsText, "PickWeightRows"},
    {&DataTableLoader::CountWeightsAText, "CountWeightsA"},
    {&DataTableLoader::EntryWeightsAText, "EntryWeightsA"},
    {&DataTableLoader::ExtraWeightsAText, "ExtraWeightsA"},
    {&DataTableLoader::CountWeightsBText, "CountWeightsB"},
    {&DataTableLoader::EntryWeightsBText, "EntryWeightsB"},
    {&DataTableLoader::ExtraWeightsBText, "ExtraWeightsB"},
    {&DataTableLoader::CountWeightsCText, "CountWeightsC"},
    {&DataTableLoader::EntryWeightsCText, "EntryWeightsC"},
    {&DataTableLoader::DropCountRowsText, "DropCountRows"},
    {&DataTableLoader::DropKindRows3Text, "DropKindRows3"},
    {&DataTableLoader::DropKindRows4Text, "DropKindRows4"},
    {&DataTableLoader::DropKindRows2Text, "DropKindRows2"},
    {&DataTableLoader::DropKindRows1Text, "DropKindRows1"},
    {&DataTableLoader::DropKindRows0Text, "DropKindRows0"},
    {&DataTableLoader::DropChanceRowsText, "DropChanceRows"},
    {&DataTableLoader::UpgradeWeightRowsByLevelText, "UpgradeWeightRowsByLevel"},
    {&DataTableLoader::SpareObjectText, "SpareObject"},
    {&DataTableLoader::SpareRowsText, "SpareRows"},
    {&DataTableLoader::PickupFloatRowsAText, "PickupFloatRowsA"},
    {&DataTableLoader::PickupObjectBText, "PickupObjectB"},
    {&DataTableLoader::PickupFloatRowsBText, "PickupFloatRowsB"},
    {&DataTableLoader::PickupObjectAText, "PickupObjectA"},
    {&DataTableLoader::PickupObjectCText, "PickupObjectC"},
    {&DataTableLoader::ScreenWeightRowsText, "ScreenWeightRows"},
    {&DataTableLoader::ScreenJaggedAText, "ScreenJaggedA"},
    {&DataTableLoader::ScreenJaggedBText, "ScreenJaggedB"},
    {&DataTableLoader::CharacterRowsText, "CharacterRows"},
    {&DataTableLoader::SpareObjectBText, "SpareObjectB"},
    {&DataTableLoader::RangeRowsByIndexText, "RangeRowsByIndex"},
    {&DataTableLoader::ModifierWeightRowsText, "ModifierWeightRows"},
    {&DataTableLoader::ModifierRowsText, "ModifierRows"},
    {&DataTableLoader::PriceRowsText, "PriceRows"},
    {&DataTableLoader::SpecialParamWeightsText, "SpecialParamWeights"},
    {&DataTableLoader::CardObjectText, "CardObject"},
    {&DataTableLoader::CardRowsText, "CardRows"},
};

// The asset texts in memory, handed out as the engine's text asset would.
struct MemoryTexts : Game::TableTextSource
{
    // Returns a fresh copy of the text on every call. An asset that Prepare did not enter makes
    // at() throw.
    std::string GetText(TextAsset* asset) override { return m_Texts.at(asset); }
    // Keyed by the asset's address; the loader's fields hold the same assets.
    std::map<TextAsset*, std::string> m_Texts;
};

MemoryTexts s_Texts;
// The same texts in the order of kTables, for the plain loop.
std::vector<std::string> s_Plain;
DataTableLoader* s_Loader = nullptr;

void Prepare()
{
    // The loader doubles as the mark that everything is set up, so whichever benchmark runs first
    // does the work for both.
    if (s_Loader != nullptr)
        return;
    // Comes first, since the managed objects below are allocated from this runtime.
    Game::Testing::StartGameLibraryRuntime();
    Game::SetTableTextSource(&s_Texts);
    Game::LevelDatabase::set_Instance(Nuvra::Vorpex::New<Game::LevelDatabase>());
    s_Loader = Nuvra::Vorpex::New<DataTableLoader>();
    DataTableLoader::set_Instance(s_Loader);
    Game::GameFlowController* flow = Nuvra::Vorpex::New<Game::GameFlowController>();
    // Both the level database and this controller are installed as instances before any load, with
    // the difficulty held at 1 so that every round runs under the same setting.
    flow->difficulty = 1;
    Game::GameFlowController::Instance = flow;
    for (const auto& [member, name] : kTables)
    {
        // Binary mode keeps the bytes as they are on disk, without line break conversion, so both
        // sides get exactly the file's content.
        std::ifstream file(std::string(NUVRA_GAME_TABLES_DIR) + "/" + name + ".txt", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        TextAsset* asset = Nuvra::Vorpex::New<TextAsset>();
        // Writes through the member pointer: for the first entry this sets
        // s_Loader->RoomCountRangeByRowText.
        s_Loader->*member = asset;
        // The copy must come before the move on the next line, which leaves the local string
        // without a dependable value.
        s_Texts.m_Texts[asset] = text;
        s_Plain.push_back(std::move(text));
    }
}

void RunTablesLoadAll_Nuvra(benchmark::State& state)
{
    Prepare();
    for (auto _ : state)
        s_Loader->LoadAll();
    // Reads one loaded table after the loop, so the result counts as used.
    benchmark::DoNotOptimize(Game::LevelDatabase::get_Instance()->LastRowValues);
}
BENCHMARK(RunTablesLoadAll_Nuvra)->Name("RunTablesLoadAll/Nuvra")->Unit(benchmark::kMicrosecond);

// Every line cut at line breaks, comment and header lines skipped, every
// field after the label read as an int or, with a point, a float.
void RunTablesLoadAll_PlainLoop(benchmark::State& state)
{
    Prepare();
    for (auto _ : state)
    {
        int64_t sum = 0;
        for (const std::string& text : s_Plain)
        {
            // Rows are built anew for each text, so the reference also pays for allocating its
            // result.
            std::vector<std::vector<int32_t>> rows;
            size_t start = 0;
            // The <= allows a last pass at the very end of the text. For "a 1\n", of size 4, the
            // first line ends at 3 and start becomes 4; the second pass finds an empty line, sets
            // start to 5 and the loop ends.
            while (start <= text.size())
            {
                size_t end = text.find('\n', start);
                // A last line without a line break runs to the end of the text.
                if (end == std::string::npos)
                    end = text.size();
                const std::string_view line(text.data() + start, end - start);
                start = end + 1;
                // The empty test has to stand first, because line[0] may not be read on an empty
                // view.
                if (line.empty() || line[0] == '/' || line[0] == '#')
                    continue;
                std::vector<int32_t>& row = rows.emplace_back();
                // Starting at the first space skips the label. A line without a space leaves its
                // row empty.
                size_t field = line.find(' ');
                while (field != std::string_view::npos)
                {
                    const size_t next = line.find(' ', field + 1);
                    // In "3 10 2.5" the spaces are at 1 and 4, so the first field has length 4 - 1
                    // - 1 = 2 and reads "10". For the last field next is npos, which as a length
                    // means the rest of the line.
                    const std::string_view text = line.substr(field + 1, next == std::string_view::npos ? next : next - field - 1);
                    // The point alone decides the type, field by field.
                    if (text.find('.') != std::string_view::npos)
                    {
                        float value = 0.0f;
                        std::from_chars(text.data(), text.data() + text.size(), value);
                        // Cuts the fraction off, so 2.5 is stored as 2 and a row can hold a single
                        // element type.
                        row.push_back(static_cast<int32_t>(value));
                    }
                    else
                    {
                        // from_chars stops at the first character that is not part of the number,
                        // and leaves the value at 0 when it finds none, as between two adjacent
                        // spaces.
                        int32_t value = 0;
                        std::from_chars(text.data(), text.data() + text.size(), value);
                        row.push_back(value);
                    }
                    field = next;
                }
            }
            // Only the row count goes into the sum, which carries a result of the parsing out of
            // the loop.
            sum += static_cast<int64_t>(rows.size());
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(RunTablesLoadAll_PlainLoop)->Name("RunTablesLoadAll/PlainLoop")->Unit(benchmark::kMicrosecond);
} // namespace
