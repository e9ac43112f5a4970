// HTML colour strings: hex forms and the named colours.

#include "Runtime/Core/Math/HtmlColor.h"

#include <gtest/gtest.h>

using namespace Nuvra;

TEST(HtmlColor, ParsesHexAndNames)
{
    struct Case
    {
        const char* m_Text;
        bool m_Parsed;
        ColorRGBA32 m_Color;
    };
    const ColorRGBA32 white(255, 255, 255, 255);
    const Case cases[] = {
        {"#f00", true, ColorRGBA32(255, 0, 0, 255)},
        {"#f008", true, ColorRGBA32(255, 0, 0, 0x88)},
        {"#12Ab9F", true, ColorRGBA32(0x12, 0xAB, 0x9F, 255)},
        {"#FF000080", true, ColorRGBA32(255, 0, 0, 128)},
        {"Navy", true, ColorRGBA32(0, 0, 128, 255)},
        {"LIGHTBLUE", true, ColorRGBA32(173, 216, 230, 255)},
        {"grey", true, ColorRGBA32(128, 128, 128, 255)},
        {"#ff0g", false, white},       // not a hex digit
        {"#12345", false, white},      // five digits
        {"#1234567", false, white},    // seven digits
        {"#FF00008000", false, white}, // longer than nine characters
        {"#", false, white},
        {"gray", false, white}, // only the spelling "grey" is known
        {"", false, white},
        {" red", false, white},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Text);
        ColorRGBA32 color(1, 2, 3, 4);
        EXPECT_EQ(c.m_Parsed, ParseHtmlColor(c.m_Text, color));
        EXPECT_EQ(c.m_Color, color);
    }

    ColorRGBA32 color(1, 2, 3, 4);
    EXPECT_FALSE(ParseHtmlColor(nullptr, color));
    EXPECT_EQ(white, color);
}
