#include "Runtime/Network/WebRequest/ResponseHeaders.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Nuvra
{
namespace
{
using Entries = std::vector<std::pair<std::string, std::string>>;

Entries ParseToEntries(std::string_view text)
{
    HeaderMap headers;
    ResponseHeaders::Parse(headers, text);
    Entries entries;
    for (const auto& [key, value] : headers)
        entries.emplace_back(std::string(key), std::string(value));
    return entries;
}

TEST(ResponseHeaders, StatusLineAndKeysDifferingInCaseMakeTwoEntriesWithTheLaterValue)
{
    HeaderMap headers;
    ResponseHeaders::Parse(headers, "Status: HTTP/1.1 200 OK\nContent-Type: text/plain\ncontent-type: text/html\n");

    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers.at("status"), "HTTP/1.1 200 OK");
    // The first spelling of the key stays, the later value wins.
    auto contentType = headers.find("CONTENT-TYPE");
    ASSERT_NE(contentType, headers.end());
    EXPECT_EQ(contentType->first, "Content-Type");
    EXPECT_EQ(contentType->second, "text/html");
}

TEST(ResponseHeaders, LineShapes)
{
    struct Case
    {
        const char* name;
        std::string text;
        Entries expected;
    };
    const Case cases[] = {
        {"empty text", "", {}},
        {"only blanks", " \t\r\n\v\f", {}},
        {"no colon anywhere", "HTTP/1.1 200 OK\r\n", {}},
        {"line without colon skipped", "garbage line\nA: 1\n", {{"A", "1"}}},
        {"colon-less line between entries", "A: 1\r\njunk\r\nB: 2\r\n", {{"A", "1"}, {"B", "2"}}},
        {"value empty at line end", "A:\nB: 2\n", {{"A", ""}, {"B", "2"}}},
        {"value empty at text end", "A:   ", {{"A", ""}}},
        {"blanks after colon dropped, before line end kept", "A: \t x y \t\r\n", {{"A", "x y \t"}}},
        {"key not trimmed", " A :1\n", {{" A ", "1"}}},
        {"empty key", ": v\n", {{"", "v"}}},
        {"colon inside value", "Location: http://h:80/p\n", {{"Location", "http://h:80/p"}}},
        // Regression: a bare CR made a second field (it could replace "Status").
        // Regression: the bare CR was dropped, running the words together.
        {"bare carriage return a space, no second field", "A: 1\rStatus: 2\r\n", {{"A", "1 Status: 2"}}},
        {"carriage returns ending a value dropped", "A: 1\r\r\nB: x\ry\r", {{"A", "1"}, {"B", "x y"}}},
        {"bare carriage return in a key dropped", "A\rB: 1\n", {{"AB", "1"}}},
        {"blank lines skipped", "\r\n\r\nA: 1\r\n\r\n\r\nB: 2", {{"A", "1"}, {"B", "2"}}},
        {"embedded zero byte kept", std::string("A: x\0y\n", 7), {{"A", std::string("x\0y", 3)}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseToEntries(c.text), c.expected) << c.name;
}

TEST(ResponseHeaders, KeyOrderFoldsCaseAndPutsPrefixFirst)
{
    HeaderKeyLess less;
    EXPECT_TRUE(less("a", "B"));
    EXPECT_FALSE(less("B", "a"));
    EXPECT_FALSE(less("ABC", "abc"));
    EXPECT_FALSE(less("abc", "ABC"));
    EXPECT_TRUE(less("ab", "abc"));
    // Bytes above 0x7f compare as unsigned values, after every ASCII letter.
    EXPECT_TRUE(less("z", "\xc3\xa9"));
    // Letters fold down, not up: 'Z' counts as 'z', so '[' (0x5b, between
    // 'Z' and 'a') sorts before both spellings.
    EXPECT_TRUE(less("[", "a"));
    EXPECT_TRUE(less("[", "Z"));
}

TEST(ResponseHeaders, FormatWritesKeyOrderWithCarriageReturnLineFeed)
{
    HeaderMap headers;
    EXPECT_EQ(ResponseHeaders::Format(headers), "");

    headers.emplace("B", "2");
    headers.emplace("a", "1");
    EXPECT_EQ(ResponseHeaders::Format(headers), "a: 1\r\nB: 2\r\n");

    // What Format writes reads back as the same map.
    HeaderMap reread;
    ResponseHeaders::Parse(reread, ResponseHeaders::Format(headers));
    EXPECT_EQ(reread, headers);
}
} // namespace
} // namespace Nuvra
