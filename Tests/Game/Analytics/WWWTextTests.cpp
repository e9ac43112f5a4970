// The web request class's text rules: response headers, the charset of a
// content type and URL escaping.
#include "ScriptingAPI/Network/WWWText.h"

#include <gtest/gtest.h>

namespace NuvraEngine
{
namespace
{
TEST(WWWText, ResponseHeadersAreUpperCasedAndTheLaterValueWins)
{
    // The input mixes \r\n, a lone \n and a lone \r as line ends. The line without a colon adds no
    // entry and the two X-Id lines share one, which leaves STATUS, CONTENT-TYPE, X-ID and EMPTY:
    // four.
    const WWWHeaderMap headers = ParseWWWResponseHeaders(
        "HTTP/1.1 200 OK\r\nContent-Type: text/plain\nno separator here\rX-Id: 1\r\nx-id: 2\r\nEmpty: ");
    ASSERT_EQ(headers.size(), 4u);
    EXPECT_EQ(headers.at("STATUS"), "HTTP/1.1 200 OK");
    EXPECT_EQ(headers.begin()->first, "CONTENT-TYPE");
    EXPECT_EQ(headers.find("content-type")->second, "text/plain");
    EXPECT_EQ(headers.find("X-ID")->second, "2");
    EXPECT_EQ(headers.find("empty")->second, "");
    // A status-line prefix only counts on the first line.
    EXPECT_EQ(ParseWWWResponseHeaders("A: b\nHTTP/1.1 200 OK").size(), 1u);
}

TEST(WWWText, CharsetOfTheContentType)
{
    struct Case
    {
        const char* contentType;
        std::optional<std::string> name;
    };
    // With a parameter after a quoted name, the opening quote goes but the closing one stays in
    // the expected name, as the third case pins down. A charset word with no equals sign gives no
    // name at all.
    for (const Case& c : {Case{"text/html; charset=\"iso-8859-1\"", "iso-8859-1"},
                          Case{"text/html; charset=utf-16; format=flowed", "utf-16"},
                          Case{"text/html; charset=\"utf-16\"; format=flowed", "utf-16\""},
                          Case{"text/html; CHARSET = 'latin1' ", "latin1"}, Case{"text/html", std::nullopt},
                          Case{"text/html; charset", std::nullopt}})
    {
        SCOPED_TRACE(c.contentType);
        EXPECT_EQ(PickWWWCharsetName(c.contentType), c.name);
    }
}

TEST(WWWText, EscapingBytes)
{
    EXPECT_EQ(EscapeWWWUrlBytes(""), "");
    EXPECT_EQ(EscapeWWWUrlBytes("a b"), "a+b");
    EXPECT_EQ(EscapeWWWUrlBytes("Az09"), "Az09");
    // Escaping goes byte by byte with lower-case hex digits, so the two bytes C3 A9 of one
    // character become %c3%a9.
    EXPECT_EQ(EscapeWWWUrlBytes("\xC3\xA9\t\x7F"), "%c3%a9%09%7f");
    EXPECT_EQ(EscapeWWWUrlBytes("a&b=c"), "a%26b%3dc");
}
} // namespace
} // namespace NuvraEngine
