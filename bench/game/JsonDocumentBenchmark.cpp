// The save store's JSON documents: a 200 KB document shaped like the game's
// saved records (upgrade entries with names, levels, flags, tag lists and
// stat objects) written to text and parsed back, against nlohmann-json doing
// the same with the same document.

#include "Game/World/Json/JsonArrayNode.h"
#include "Game/World/Json/JsonObjectNode.h"
#include "Game/World/Json/JsonValueNode.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Tests/Support/Game/GameLibraryRuntime.h"
#include "bench/Support/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

namespace
{
using Game::JsonArrayNode;
using Game::JsonObjectNode;
using Game::JsonValueNode;
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;

// Times writing and parsing one JSON document through the game's node classes and through
// nlohmann-json. StartRuntime builds the node tree once and renders it to s_Text; Utf8Text
// converts that text, and ReferenceDocument parses the converted copy, so both libraries handle
// the same content. Each benchmark calls StartRuntime before using these statics, because the
// converted copies are cached at first use and would not follow a later change of the text.
constexpr int kEntries = 1400;

// Held in static data, where the collector sees them.
JsonObjectNode* s_Document;
System::String* s_Text;

JsonObjectNode* MakeDocument()
{
    JsonObjectNode* root = New<JsonObjectNode>();
    JsonArrayNode* upgrades = New<JsonArrayNode>();
    for (int i = 0; i < kEntries; ++i)
    {
        JsonObjectNode* entry = New<JsonObjectNode>();
        entry->Set(NewString("id"), JsonValueNode::FromNumber(i));
        entry->Set(NewString("name"), JsonValueNode::FromText(NewString(("upgrade_" + std::to_string(i)).c_str())));
        // Steps of 0.37 make most levels fractional, so decimals are formatted and parsed too:
        // entry 1 has 0.37 and entry 10 has 3.7.
        entry->Set(NewString("level"), JsonValueNode::FromNumber(i * 0.37));
        entry->Set(NewString("owned"), JsonValueNode::FromBool(i % 3 == 0));
        JsonArrayNode* tags = New<JsonArrayNode>();
        tags->Add(JsonValueNode::FromText(NewString("common")));
        tags->Add(JsonValueNode::FromText(NewString(i % 2 == 0 ? "fire" : "ice")));
        entry->Set(NewString("tags"), JsonValueNode::FromArray(tags));
        JsonObjectNode* stats = New<JsonObjectNode>();
        stats->Set(NewString("damage"), JsonValueNode::FromNumber(10 + i % 17));
        // The divisor runs from 1 to 7 and so cannot be zero. Entry 2 gives 1/3, which has no
        // short decimal form and exercises long number output.
        stats->Set(NewString("rate"), JsonValueNode::FromNumber(1.0 / (1 + i % 7)));
        entry->Set(NewString("stats"), JsonValueNode::FromObject(stats));
        upgrades->Add(JsonValueNode::FromObject(entry));
    }
    root->Set(NewString("version"), JsonValueNode::FromNumber(9));
    root->Set(NewString("upgrades"), JsonValueNode::FromArray(upgrades));
    return root;
}

void StartRuntime()
{
    // The document pointer doubles as the "already started" flag, so whichever benchmark runs
    // first pays for the setup and the others return here.
    if (s_Document != nullptr)
        return;
    Game::Testing::StartGameLibraryRuntime();
    s_Document = MakeDocument();
    // The parse input is the writer's own output, so a change to what ToString emits also changes
    // what both parse benchmarks read.
    s_Text = s_Document->ToString();
}

const std::string& Utf8Text()
{
    // Filled on the first call, so s_Text must be set by then. The std::string owns its bytes and
    // does not depend on the temporary conversion result.
    static const std::string text = Nuvra::Vorpex::StringToUtf8(s_Text).c_str();
    return text;
}

const nlohmann::json& ReferenceDocument()
{
    static const nlohmann::json document = nlohmann::json::parse(Utf8Text());
    return document;
}

void JsonWrite200K_Nuvra(benchmark::State& state)
{
    StartRuntime();
    for (auto _ : state)
        benchmark::DoNotOptimize(s_Document->ToString());
    // Throughput is counted in UTF-8 bytes for both libraries, which keeps their rates in one unit
    // whatever the string type holds internally.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Utf8Text().size()));
}
BENCHMARK(JsonWrite200K_Nuvra)->Name("JsonWrite200K/Nuvra")->Unit(benchmark::kMicrosecond);

void JsonWrite200K_Nlohmann(benchmark::State& state)
{
    StartRuntime();
    // Fetched ahead of the loop, since the first call parses the whole text and would otherwise be
    // timed as writing.
    const nlohmann::json& document = ReferenceDocument();
    for (auto _ : state)
        benchmark::DoNotOptimize(document.dump());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Utf8Text().size()));
}
BENCHMARK(JsonWrite200K_Nlohmann)->Name("JsonWrite200K/nlohmann")->Unit(benchmark::kMicrosecond);

void JsonParse200K_Nuvra(benchmark::State& state)
{
    StartRuntime();
    for (auto _ : state)
        benchmark::DoNotOptimize(JsonObjectNode::Parse(s_Text));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Utf8Text().size()));
}
BENCHMARK(JsonParse200K_Nuvra)->Name("JsonParse200K/Nuvra")->Unit(benchmark::kMicrosecond);

void JsonParse200K_Nlohmann(benchmark::State& state)
{
    StartRuntime();
    // Taken before the loop so that the one-time conversion to UTF-8 is not timed as parsing.
    const std::string& text = Utf8Text();
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::json::parse(text));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(JsonParse200K_Nlohmann)->Name("JsonParse200K/nlohmann")->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    // The runtime and the documents live to the end of the process.
    Nuvra::RuntimeInitialize(argc, argv);
    return Nuvra::RunBenchmarksWithRatios(argc, argv, {"nlohmann", "PlainLoop", "InstantiateDestroy", "fwrite", "OpenSSL", "nlohmannCbor", "unorderedMap"});
}
