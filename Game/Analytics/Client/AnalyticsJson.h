#pragma once
// The client's own JSON reader and writer, for the collector's answers and
// the archive's lines. The reader keeps the state of its last parse (the
// failing index and the text) for the error snippet; numbers come back as
// doubles, objects as insertion-ordered tables, \u escapes stay as written
// between a fixed prefix and suffix (the code point is not decoded).
//
//   AnalyticsValue answer = AnalyticsJson::Parse(text);
//   if (!AnalyticsJson::get_LastParseSucceeded()) LogWarning(AnalyticsJson::GetLastErrorSnippet());
//
// Main thread only: the parse state is shared.

#include "Game/Analytics/Client/AnalyticsValue.h"

#include <optional>
#include <string>
#include <string_view>

namespace Game
{
class AnalyticsJson
{
public:
    // Text from the network nests no deeper than this; a deeper document
    // fails where the limit is crossed instead of exhausting the stack.
    static constexpr int kMaxNestingDepth = 128;
    // The u escape's four characters as written, between these.
    static constexpr const char* kUnicodeEscapePrefix = "\\u";
    static constexpr const char* kUnicodeEscapeSuffix = "";

    enum Token
    {
        kTokenNone = 0,
        kTokenObjectOpen = 1,
        kTokenObjectClose = 2,
        kTokenArrayOpen = 3,
        kTokenArrayClose = 4,
        kTokenColon = 5,
        kTokenComma = 6,
        kTokenString = 7,
        kTokenNumber = 8,
        kTokenTrue = 9,
        kTokenFalse = 10,
        kTokenNull = 11,
    };

    // Null for a null text and on failure.
    static AnalyticsValue Parse(const std::optional<std::string_view>& text);
    static AnalyticsValue Parse(std::string_view text) { return Parse(std::optional<std::string_view>(text)); }
    static AnalyticsValue Parse(const std::string& text) { return Parse(std::string_view(text)); }
    static AnalyticsValue Parse(const char* text)
    {
        return text != nullptr ? Parse(std::string_view(text)) : Parse(std::optional<std::string_view>());
    }
    static bool get_LastParseSucceeded() { return s_LastErrorIndex == -1; }
    static int get_LastErrorIndex() { return s_LastErrorIndex; }
    // Up to five characters before the failing index and fifteen after it;
    // empty after a successful parse.
    static std::string GetLastErrorSnippet();
    // The token at the start of text (after whitespace), for tests of the
    // reader's word matching.
    static int PeekToken(std::string_view text);

    // Null (nullopt) when a value cannot be written: a null, a double or a
    // value kind the writer does not know; never partial text.
    static std::optional<std::string> Serialize(const AnalyticsValue& value);

private:
    static int s_LastErrorIndex;
    static std::string s_LastText;
};
} // namespace Game
