// Fuzz target: the analytics client's JSON reader, which reads collector
// answers and archive lines. Any text must end in a value or a failure with
// an index inside the text (and a snippet of it), never in a crash or a
// stack overflow; a value that was read and can be written must write a
// text that reads back, and from there writes the same text again.

#include "Game/Analytics/Client/AnalyticsJson.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Game::AnalyticsJson;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Game::AnalyticsValue value = AnalyticsJson::Parse(text);
    if (!AnalyticsJson::get_LastParseSucceeded())
    {
        const int index = AnalyticsJson::get_LastErrorIndex();
        if (index < 0 || static_cast<size_t>(index) > size)
            std::abort();
        if (AnalyticsJson::GetLastErrorSnippet().size() > 21)
            std::abort();
        return 0;
    }
    // Numbers read as doubles are not written by the client's writer; only
    // texts of strings, bools, lists and tables round-trip.
    const std::optional<std::string> written = AnalyticsJson::Serialize(value);
    if (!written)
        return 0;
    const Game::AnalyticsValue again = AnalyticsJson::Parse(*written);
    if (!AnalyticsJson::get_LastParseSucceeded())
    {
        std::fprintf(stderr, "written text does not read back: %s\n", written->c_str());
        std::abort();
    }
    // Dropped bytes can merge two keys on the first pass, so stability is
    // checked from the second written text on.
    const std::optional<std::string> second = AnalyticsJson::Serialize(again);
    if (!second || AnalyticsJson::Serialize(AnalyticsJson::Parse(*second)) != second)
        std::abort();
    return 0;
}
