/*
 * Checks the scanner by turning its token stream into one line of text and comparing it with the
 * expected line. The first test covers how words are classified, which depends on the state left
 * by earlier tokens. The other two cover line counting, comments and directives, and there the
 * collected ShaderErrors are compared too. Both Scan helpers create a new Scanner, so no state
 * passes from one case to the next.
 */
#include "Runtime/Shaders/VornishErrors.h"
#include "Runtime/Shaders/VornishParser.h"

#include <gtest/gtest.h>

#include <string>

namespace Nuvra::Vornish
{
namespace
{
// The token stream as one line: KIND or KIND(value), separated by spaces.
std::string Scan(const std::string& text, ShaderErrors& errors, int32_t* lastLine = nullptr)
{
    Scanner scanner(errors);
    scanner.BeginScan(text.data(), text.size());
    std::string out;
    // The loop ends when NextToken returns false, which happens at the end of the text and also
    // after an error that stops the scan. The tokens read before such an error are still returned.
    for (ScannedToken token; scanner.NextToken(token);)
    {
        if (!out.empty())
            out += ' ';
        out += token.m_Kind;
        if (!token.m_Value.empty())
            out += "(" + token.m_Value + ")";
    }
    // Read after the scan is over, so this is the line where scanning stopped, not the line of a
    // particular token.
    if (lastLine != nullptr)
        *lastLine = scanner.GetLine();
    return out;
}

// The collected errors are dropped, so a test using this form checks tokens alone.
std::string Scan(const std::string& text)
{
    ShaderErrors errors;
    return Scan(text, errors);
}

// The number in a token's value is what the scanner made of the word, so these rows also pin the
// values passed on for masks, cull modes, channels and the like. "1e5" splits into 1 and the
// identifier e5 because exponents are not part of a number, and "[1a]" falls apart because a
// bracketed name cannot start with a digit.
TEST(VornishScanner, TokensOfWordsNumbersAndNames)
{
    const struct
    {
        const char* m_Text;
        const char* m_Tokens;
    } cases[] = {
        // Keywords are whole words in any case; a longer word is an identifier.
        {"SubShaderX subshader SUBSHADER", "ID(SubShaderX) SUBSHADER SUBSHADER"},
        {"-.5 +1 1e5", "NUMBER(-0.5) '+' NUMBER(1) NUMBER(1) ID(e5)"},
        {"3. .25 -7", "NUMBER(3) NUMBER(0.25) NUMBER(-7)"},
        {"[Enum(One,1)] [_Color]", "BRACKETNAME(Enum(One,1)) BRACKETNAME(_Color)"},
        {"[1a]", "'[' NUMBER(1) ID(a) ']'"},
        {"\"two words\" _x#y", "STRING(two words) ID(_x#y)"},
        // Mask letters only after ColorMask; "Back" there is the cull mode,
        // longer than the mask "BA".
        {"RGBA ColorMask RGBA", "ID(RGBA) COLORMASK MASK(15)"},
        {"ColorMask 0", "COLORMASK MASK(0)"},
        {"ColorMask Back", "COLORMASK CULLMODE(2)"},
        // The compare state holds after a bracketed name until a function.
        {"ZTest [_ZT] 2D Float", "ZTEST BRACKETNAME(_ZT) NUMBER(2) ID(D) ID(Float)"},
        {"ZTest LEqual 2D", "ZTEST CMPFUNC(4) TEXDIM(2)"},
        // Combiner sources: exactly one space before Alpha.
        {"SetTexture Previous Alpha", "SETTEXTURE SOURCE(4)"},
        {"SetTexture Previous  Alpha", "SETTEXTURE SOURCE(0) ID(Alpha)"},
        // In the binding state Color is a channel; a channel ends the state.
        {"Bind \"color\", Color Color", "BIND STRING(color) ',' CHANNEL(1) COLOR"},
        {"Bind \"x\", Attr15 Bind \"y\", Texcoord7",
         "BIND STRING(x) ',' CHANNEL(27) BIND STRING(y) ',' CHANNEL(11)"},
        {"Blend SrcAlpha OneMinusSrcAlpha", "BLEND BLENDFACTOR(5) BLENDFACTOR(10)"},
        {"Stencil { Pass Zero Comp Always } Pass", "STENCIL '{' PASS STENCILOP(1) COMP CMPFUNC(8) '}' PASS"},
        {"Fog { Mode Exp2 } Off", "FOG '{' MODE FOGMODE(3) '}' OFF"},
        {"ColorMaterial x ; AmbientAndDiffuse Color", "COLORMATERIAL CMMODE(2) COLOR"},
        {"2D TexGen CubeNormal Lerp", "TEXDIM(2) TEXGEN TEXGENMODE(3) LERP"},
        {"True false Int float", "ON OFF FLOAT FLOAT"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Scan(c.m_Text), c.m_Tokens) << c.m_Text;
}

TEST(VornishScanner, LinesCommentsAndDirectives)
{
    const struct
    {
        const char* m_Text;
        const char* m_Tokens;
        int32_t m_Line;
    } cases[] = {
        {"a\r\nb\n\rc\rd\ne", "ID(a) ID(b) ID(c) ID(d) ID(e)", 5},
        {"\"one\ntwo\r\nthree\"", "STRING(one\ntwo\r\nthree)", 3},
        {"a // Pass\nb", "ID(a) ID(b)", 2},
        {"a /* x /* y */ Pass */ b", "ID(a) ID(b)", 1},
        {"a /* \n\n */ b", "ID(a) ID(b)", 3},
        {"a\n#LINE 40\nb", "ID(a) ID(b)", 40},
        {"#line\t7\rx", "ID(x)", 7},
        {"#LINE 12\r\nx\r\ny", "ID(x) ID(y)", 13},
        // Far more digits than an int holds: the line saturates.
        {"#LINE 99999999999999999999\nx", "ID(x)", 2147483647},
    };
    for (const auto& c : cases)
    {
        ShaderErrors errors;
        int32_t line = 0;
        EXPECT_EQ(Scan(c.m_Text, errors, &line), c.m_Tokens) << c.m_Text;
        EXPECT_EQ(line, c.m_Line) << c.m_Text;
        EXPECT_TRUE(errors.IsEmpty()) << c.m_Text;
    }
}

// A directive with text and a line end is reported and scanning goes on, so the first two cases
// still give ID(b). An unterminated directive or comment becomes a parse error, and nothing after
// it is returned. In the last case the single close ends only the inner comment, which leaves the
// outer one open.
TEST(VornishScanner, DirectiveAndCommentErrorsEndTheInput)
{
    const struct
    {
        const char* m_Text;
        const char* m_Tokens;
        const char* m_Message;
        int32_t m_ErrorLine;
        bool m_Warning;
    } cases[] = {
        {"a\n#warning   mind the gap\nb", "ID(a) ID(b)", "mind the gap", 2, true},
        {"#error broken here\nb", "ID(b)", "broken here", 1, false},
        {"a #warning no line end", "ID(a)", "Parse error: #warning not terminated", 1, false},
        {"a #error\nb", "ID(a)", "Parse error: #error not terminated", 1, false},
        {"a\n/* /* */ b", "ID(a)", "Parse error: Block comment not closed (EOF in comment)", 2, false},
    };
    for (const auto& c : cases)
    {
        ShaderErrors errors;
        EXPECT_EQ(Scan(c.m_Text, errors), c.m_Tokens) << c.m_Text;
        // This has to be an ASSERT, because the next line dereferences begin().
        ASSERT_EQ(errors.GetErrors().size(), 1u) << c.m_Text;
        const ShaderError& error = *errors.GetErrors().begin();
        EXPECT_EQ(error.m_Message, c.m_Message);
        EXPECT_EQ(error.m_Line, c.m_ErrorLine) << c.m_Text;
        EXPECT_EQ(error.m_Warning, c.m_Warning) << c.m_Text;
    }
}
} // namespace
} // namespace Nuvra::Vornish
