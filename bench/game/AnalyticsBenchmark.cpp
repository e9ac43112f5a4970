// The analytics client's hot paths against references on the same input:
// reading a 64 KB collector answer (nlohmann-json parsing the same text),
// writing a batch of 500 design events (nlohmann-json dumping the same
// tables) and signing a 32 KB body (one EVP MD5 call with hex formatting).

#include "Game/Analytics/Client/AnalyticsJson.h"
#include "Game/Analytics/Client/AnalyticsSubmitter.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <string>
#include <vector>

namespace
{
// A collector answer of about 64 KB: a status and a list of per-event
// results with texts, numbers and flags.
const std::string& Answer64K()
{
    static const std::string text = [] {
        std::string out = "{\"status\":\"ok\",\"results\":[";
        // The loop is bounded by size, not count: it ends after the first result that brings the
        // text to 65,536 bytes or more, so the answer is slightly longer than 64 KB.
        for (int i = 0; out.size() < 64 * 1024; ++i)
        {
            if (i > 0)
                out += ",";
            // std::to_string prints a double with six decimals, so result 1 has the id
            // "level:1:complete" and the score 0.250000.
            out += "{\"event_id\":\"level:" + std::to_string(i) + ":complete\",\"accepted\":true,\"score\":" +
                   std::to_string(i * 0.25) + ",\"tags\":[\"design\",\"batch\"],\"note\":null}";
        }
        return out + "]}";
    }();
    return text;
}

std::vector<Game::AnalyticsTablePtr> DesignTables()
{
    std::vector<Game::AnalyticsTablePtr> tables;
    // Each table has the same six keys. Only event_id and value change from table to table.
    for (int i = 0; i < 500; ++i)
    {
        auto table = Game::MakeAnalyticsTable();
        table->Set("event_id", Game::AnalyticsValue::Text("room:" + std::to_string(i) + ":cleared"));
        table->Set("area", Game::AnalyticsValue::Text("Level2"));
        // The number is stored as text, so it is written as a JSON string. The values run from "0"
        // to "96" and then repeat: table 97 has "0" again.
        table->Set("value", Game::AnalyticsValue::Text(std::to_string(i % 97)));
        table->Set("user_id", Game::AnalyticsValue::Text("4F1C2D3E4F5061728394A5B6C7D8E9F0A1B2C3D4"));
        table->Set("session_id", Game::AnalyticsValue::Text("6f1d2c3b-4a59-4687-9a0b-1c2d3e4f5a6b"));
        table->Set("build", Game::AnalyticsValue::Text("0.1"));
        tables.push_back(table);
    }
    return tables;
}

// The text is built before the loop, but each iteration also destroys the parsed result, so
// freeing the tree counts for both parsers.
void AnalyticsParse64K_Nuvra(benchmark::State& state)
{
    const std::string& text = Answer64K();
    for (auto _ : state)
        benchmark::DoNotOptimize(Game::AnalyticsJson::Parse(text));
    // Both parsers report bytes of the same input text, so their throughput can be compared
    // directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(AnalyticsParse64K_Nuvra)->Name("AnalyticsParse64K/Nuvra")->Unit(benchmark::kMicrosecond);

void AnalyticsParse64K_Nlohmann(benchmark::State& state)
{
    const std::string& text = Answer64K();
    // ordered_json keeps the keys in the order they appear, where the plain json type would sort
    // them.
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(AnalyticsParse64K_Nlohmann)->Name("AnalyticsParse64K/nlohmann")->Unit(benchmark::kMicrosecond);

void AnalyticsWriteBatch500_Nuvra(benchmark::State& state)
{
    // The tables are built once before the loop, so only the writing is timed.
    const std::vector<Game::AnalyticsTablePtr> tables = DesignTables();
    for (auto _ : state)
        benchmark::DoNotOptimize(Game::AnalyticsSubmitter::WriteBatch(tables));
}
BENCHMARK(AnalyticsWriteBatch500_Nuvra)->Name("AnalyticsWriteBatch500/Nuvra")->Unit(benchmark::kMicrosecond);

void AnalyticsWriteBatch500_Nlohmann(benchmark::State& state)
{
    // The tables are converted to a JSON array ahead of the loop, which leaves only dump in the
    // measured time.
    nlohmann::ordered_json batch = nlohmann::ordered_json::array();
    for (const Game::AnalyticsTablePtr& table : DesignTables())
    {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        // Copying the text member alone is enough because DesignTables creates nothing but text
        // values. A table with other kinds of value would need a case for each.
        for (const auto& [key, value] : table->Entries())
            object[key] = value.text;
        batch.push_back(std::move(object));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(batch.dump());
}
BENCHMARK(AnalyticsWriteBatch500_Nlohmann)->Name("AnalyticsWriteBatch500/nlohmann")->Unit(benchmark::kMicrosecond);

const std::string& Body32K()
{
    static const std::string body = [] {
        std::string out;
        // One character is added per step, so the body is exactly 32,768 bytes: the alphabet over
        // and over, ending in 'h' (32767 % 26 = 7).
        for (int i = 0; out.size() < 32 * 1024; ++i)
            out += static_cast<char>('a' + i % 26);
        return out;
    }();
    return body;
}

void AnalyticsSign32K_Nuvra(benchmark::State& state)
{
    const std::string& body = Body32K();
    for (auto _ : state)
        benchmark::DoNotOptimize(Game::AnalyticsSubmitter::Sign(body));
}
BENCHMARK(AnalyticsSign32K_Nuvra)->Name("AnalyticsSign32K/Nuvra")->Unit(benchmark::kMicrosecond);

void AnalyticsSign32K_OpenSSL(benchmark::State& state)
{
    const std::string& body = Body32K();
    for (auto _ : state)
    {
        // The buffer has room for the longest digest OpenSSL supports. EVP_Digest sets length to
        // the bytes really written, 16 for MD5.
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_Digest(body.data(), body.size(), digest, &length, EVP_md5(), nullptr);
        static const char* digits = "0123456789abcdef";
        // The string gets its full length first, 32 characters for MD5, because the loop assigns
        // by index and does not append.
        std::string hex(length * 2, '0');
        for (unsigned int i = 0; i < length; ++i)
        {
            // The high four bits come first: the byte 0x4F gives '4' at 2 * i and 'f' at 2 * i +
            // 1.
            hex[2 * i] = digits[digest[i] >> 4];
            hex[2 * i + 1] = digits[digest[i] & 15];
        }
        benchmark::DoNotOptimize(hex);
    }
}
BENCHMARK(AnalyticsSign32K_OpenSSL)->Name("AnalyticsSign32K/OpenSSL")->Unit(benchmark::kMicrosecond);
} // namespace
