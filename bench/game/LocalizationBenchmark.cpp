// Localisation against references on the same input: 10,000 look-ups (half
// of the keys with a platform row, half trying the platform key in vain)
// against a std::unordered_map of the same keys, and parsing a 1,000-row
// table of three languages (quoted fields among them) against libcsv over
// the same bytes.

#include "Game/UI/Toolkit/Localization.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Tests/Support/Game/GameLibraryRuntime.h"

#include <benchmark/benchmark.h>
#include <csv.h>

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
using Nuvra::Vorpex::NewString;

// Times the game's localisation look-up and table parser against a hash map and libcsv. TableText
// generates the CSV once, and both parsers read those same bytes, the game's through a managed
// array made by TableBytes. LoadOnce starts the runtime, loads the table, selects German and
// prepares the look-up keys; the game-side benchmarks call it first because managed allocations
// depend on it. The reference benchmarks use only standard containers and need no runtime.
constexpr int kRows = 1000;
constexpr int kLookups = 10000;

const std::string& TableText()
{
    static const std::string text = [] {
        std::string out = "KEY,en,de,fr\n";
        for (int i = 0; i < kRows; ++i)
        {
            const std::string n = std::to_string(i);
            // Every fourth row needs real CSV unquoting: row 4 holds a comma inside quotes in its
            // English cell and doubled quotes around "de" in its German cell, so splitting at
            // commas alone would give the wrong cells.
            if (i % 4 == 0)
                out += "key" + n + ",\"Text " + n + ", quoted\",\"Text " + n + " \"\"de\"\"\",Texte " + n + "\n";
            else
                out += "key" + n + ",Text " + n + ",Text " + n + " de,Texte " + n + "\n";
        }
        // Every other key has this platform's own row.
        for (int i = 0; i < kRows; i += 2)
            out += "key" + std::to_string(i) + " Desktop,Desktop " + std::to_string(i) + ",D,D\n";
        // The text now has 1,501 lines: the header, 1,000 plain rows and 500 platform rows.
        return out;
    }();
    return text;
}

System::ArrayOf<uint8_t>* TableBytes()
{
    const std::string& text = TableText();
    // The managed array has exactly the text's length, with no terminating zero, so its reader has
    // to go by the array length.
    auto* bytes = Nuvra::Vorpex::NewArray<uint8_t>(static_cast<int32_t>(text.size()));
    std::memcpy(bytes->GetData(), text.data(), text.size());
    return bytes;
}

// A managed array, where the collector sees the keys.
System::ArrayOf<System::String*>* s_Keys = nullptr;

void LoadOnce()
{
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    Game::Testing::StartGameLibraryRuntime();
    Game::Localization::Reset();
    Game::Localization::LoadTable(TableBytes());
    Game::Localization::SetLanguage(NewString("de"));
    // As after the table asset was read at the first look-up.
    Game::Localization::loaded = true;
    // The key strings are made here so that the look-up loop does not time their allocation. They
    // cycle through the rows ten times: i = 1234 gives "key234".
    s_Keys = Nuvra::Vorpex::NewArray<System::String*>(kLookups);
    for (int i = 0; i < kLookups; ++i)
        (*s_Keys)[i] = NewString(("key" + std::to_string(i % kRows)).c_str());
}

void LocalizationGet_Nuvra(benchmark::State& state)
{
    LoadOnce();
    for (auto _ : state)
        for (int32_t i = 0; i < kLookups; ++i)
            benchmark::DoNotOptimize(Game::Localization::Get((*s_Keys)[i]));
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(LocalizationGet_Nuvra)->Name("LocalizationGet10k/Nuvra")->Unit(benchmark::kMicrosecond);

void LocalizationGet_UnorderedMap(benchmark::State& state)
{
    // Holds the 1,000 plain keys only, so each look-up is a single find that always hits, with no
    // attempt at a platform key.
    std::unordered_map<std::string, std::string> table;
    for (int i = 0; i < kRows; ++i)
        table.emplace("key" + std::to_string(i), "Text " + std::to_string(i) + " de");
    std::vector<std::string> keys;
    for (int i = 0; i < kLookups; ++i)
        keys.push_back("key" + std::to_string(i % kRows));
    for (auto _ : state)
        for (const std::string& key : keys)
            benchmark::DoNotOptimize(table.find(key));
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(LocalizationGet_UnorderedMap)->Name("LocalizationGet10k/UnorderedMap")->Unit(benchmark::kMicrosecond);

void LocalizationParse_Nuvra(benchmark::State& state)
{
    // Must come before TableBytes, which allocates a managed array and so needs the started
    // runtime.
    LoadOnce();
    System::ArrayOf<uint8_t>* bytes = TableBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(Game::Localization::LoadTable(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TableText().size()));
}
BENCHMARK(LocalizationParse_Nuvra)->Name("LocalizationParse1000Rows/Nuvra")->Unit(benchmark::kMicrosecond);

// The reference keeps what the table keeps: each record's cells as strings.
struct CsvSink
{
    // Collects the cells of the row being read; OnRecord moves on to the next row by storing and
    // clearing it.
    std::vector<std::string> record;
    std::unordered_map<std::string, std::vector<std::string>> rows;
};

void OnField(void* data, size_t length, void* sink)
{
    static_cast<CsvSink*>(sink)->record.emplace_back(static_cast<const char*>(data), length);
}

void OnRecord(int, void* sink)
{
    CsvSink& s = *static_cast<CsvSink*>(sink);
    // The guard protects front() and begin() + 1, which are undefined on an empty vector. The
    // first cell becomes the key and the rest its values: "key1,Text 1,Text 1 de,Texte 1" stores
    // three strings under "key1". A repeated key replaces the earlier row.
    if (!s.record.empty())
        s.rows[s.record.front()] = std::vector<std::string>(s.record.begin() + 1, s.record.end());
    s.record.clear();
}

void LocalizationParse_Libcsv(benchmark::State& state)
{
    const std::string& text = TableText();
    for (auto _ : state)
    {
        csv_parser parser;
        csv_init(&parser, CSV_APPEND_NULL);
        // A new sink for each pass keeps the cost of building the map inside every iteration.
        CsvSink sink;
        csv_parse(&parser, text.data(), text.size(), OnField, OnRecord, &sink);
        // Delivers a last record that lacks a line end; this text ends with one. It has to run
        // before csv_free releases the parser's buffer.
        csv_fini(&parser, OnField, OnRecord, &sink);
        csv_free(&parser);
        benchmark::DoNotOptimize(sink.rows.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(LocalizationParse_Libcsv)->Name("LocalizationParse1000Rows/Libcsv")->Unit(benchmark::kMicrosecond);
} // namespace
