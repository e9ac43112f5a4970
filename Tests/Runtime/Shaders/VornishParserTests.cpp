/*
 * Parses shader texts and compares the resulting tree and diagnostics with expected values. The
 * table of cases goes through Parse, which has Describe flatten the tree and DescribeErrors the
 * messages, so a whole result is compared as two strings. Tests that look at fields the summary
 * leaves out, such as sub-program records, stencil and fog, call ParseShaderText themselves and
 * read the tree. The renderer tags in the graphics caps are global and decide which named
 * sub-programs a GLES device keeps.
 */
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Shaders/VornishParser.h"
#include "Tests/Runtime/Shaders/VornishSamples.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace Nuvra::Vornish
{
namespace
{
// A state value is a literal, marked by a property ID of -1, or a reference to a shader property.
// "ZWrite Off" prints as 0 and "ZWrite [_ZW]" as [_ZW].
std::string Value(const ShaderFloatValue& value)
{
    if (value.m_PropertyID != -1)
        return std::string("[") + GetShaderPropertyName(value.m_PropertyID) + "]";
    std::ostringstream out;
    out << value.m_Value;
    return out.str();
}

std::string Tags(const ShaderTagMap& tags)
{
    std::string out = "{";
    // Pairs follow the iteration order of the map, which the expected string with two tags depends
    // on. A size above 1 means that a pair already follows the opening brace.
    for (const auto& [key, value] : tags)
        out += std::string(out.size() > 1 ? " " : "") + GetShaderTagName(key) + "=" + GetShaderTagName(value);
    return out + "}";
}

// A summary of the tree: one line per property, subshader and pass.
std::string Describe(const ParserShader& shader)
{
    std::ostringstream out;
    out << "shader '" << shader.m_Name << "'";
    if (!shader.m_Fallback.empty())
        out << " fallback '" << shader.m_Fallback << "'";
    if (shader.m_FallbackOff)
        out << " fallback off";
    out << "\n";
    for (const ParserProperty& property : shader.m_Properties)
    {
        // The four defaults are printed whatever the type. A Range uses them as value, minimum and
        // maximum, so Range(0, 10) = 3 prints 3,0,10,0; a Color written with three numbers gets 1
        // as its fourth.
        out << "property " << property.m_Name << " type " << property.m_Type << " flags " << property.m_Flags
            << " default " << property.m_DefaultValue[0] << "," << property.m_DefaultValue[1] << ","
            << property.m_DefaultValue[2] << "," << property.m_DefaultValue[3];
        if (property.m_Type == kPropertyTexture)
            out << " texture '" << property.m_DefaultTexture << "' " << property.m_TextureDimension;
        // Attributes the parser knows have become flag bits by now, so the ones left here are
        // unknown to it: [HideInInspector][hdr][Toggle] prints flags 17 and [Toggle].
        for (const std::string& attribute : property.m_Attributes)
            out << " [" << attribute << "]";
        out << "\n";
    }
    for (const ParserSubShader& subShader : shader.m_SubShaders)
    {
        out << "subshader lod " << subShader.m_LOD << " tags " << Tags(subShader.m_Tags) << "\n";
        for (const auto& base : subShader.m_Passes)
        {
            // m_Kind has to be tested before the casts, because static_cast doesn't check the
            // type. The two special kinds continue the loop, and the cast to ParserPass further
            // down relies on that.
            if (base->m_Kind == ParserBasePass::kUsePass)
            {
                out << "  usepass '" << static_cast<const ParserUsePass&>(*base).m_Name << "'\n";
                continue;
            }
            if (base->m_Kind == ParserBasePass::kGrabPass)
            {
                const auto& grab = static_cast<const ParserGrabPass&>(*base);
                out << "  grabpass '" << grab.m_Name << "' texture '" << grab.m_TextureName << "' tags "
                    << Tags(grab.m_Tags) << "\n";
                continue;
            }
            const auto& pass = static_cast<const ParserPass&>(*base);
            const ParserState& s = pass.m_State;
            // The alpha factors are printed even when the text gives one pair: "Blend SrcAlpha
            // OneMinusSrcAlpha" applies the pair to both, giving 5,10,5,10, while "Blend One One,
            // Zero One" gives 1,1,0,1.
            out << "  pass '" << pass.m_Name << "' cull " << Value(s.m_Cull) << " ztest "
                << Value(s.m_DepthTest) << " zwrite " << Value(s.m_DepthWrite) << " blend "
                << Value(s.m_SrcBlend) << "," << Value(s.m_DstBlend) << "," << Value(s.m_SrcBlendAlpha) << ","
                << Value(s.m_DstBlendAlpha) << " op " << Value(s.m_BlendOp) << "," << Value(s.m_BlendOpAlpha)
                << " mask " << Value(s.m_ColorMask) << " lod " << pass.m_LOD << " tags " << Tags(pass.m_Tags);
            for (const ChannelBinding& binding : s.m_ChannelBindings)
                out << " bind " << binding.m_Source << ">" << binding.m_Target;
            // Slot 0 is left out of the summary. "vp" lands in slot 1, and a slot with an empty
            // list prints nothing.
            for (int slot = 1; slot < kProgramSlotCount; ++slot)
                if (!pass.m_Programs[slot].empty())
                    out << " slot" << slot << " x" << pass.m_Programs[slot].size();
            out << "\n";
        }
    }
    return out.str();
}

std::string DescribeErrors(const ShaderErrors& errors)
{
    std::string out;
    for (const ShaderError& error : errors.GetErrors())
        out += std::string(error.m_Warning ? "W " : "E ") + std::to_string(error.m_Line) + " " +
               error.m_Message + "\n";
    return out;
}

struct ParseResult
{
    std::string m_Tree; // "none" without a tree
    std::string m_Errors;
};

ParseResult Parse(const std::string& text, GfxDeviceRenderer kind = kGfxRendererNull)
{
    ShaderErrors errors;
    std::unique_ptr<ParserShader> tree = ParseShaderText(text.data(), text.size(), kind, errors);
    // A null tree must be caught before Describe dereferences it. The word "none" can't be
    // mistaken for a tree, since a description starts with "shader '".
    return ParseResult{tree != nullptr ? Describe(*tree) : "none", DescribeErrors(errors)};
}

// Both halves of a result are compared in full. A pass with no commands and nothing inherited
// prints cull 2, ztest 4, zwrite 1, blend 1,0,1,0, op 0,0 and mask 15, so a changed initial value
// breaks many cases at once.
TEST(VornishParser, CorpusOfTreesAndErrors)
{
    const struct
    {
        const char* m_Text;
        // Some trees show rules that are easy to miss: ColorMask RGB gives 14, as the full mask is
        // 15 and alpha is bit 0; a subshader's LOD 200 is repeated on its pass; an LOD beyond the
        // int range is clamped, so 99999999999999999999 prints 2147483647. SetTexture blocks leave
        // no trace in the pass.
        const char* m_Tree;
        const char* m_Errors;
    } cases[] = {
        // One empty pass holds the initial state.
        {"Shader \"Empty\" { SubShader { Pass { } } }",
         "shader 'Empty'\nsubshader lod 0 tags {}\n"
         "  pass '' cull 2 ztest 4 zwrite 1 blend 1,0,1,0 op 0,0 mask 15 lod 0 tags {}\n",
         ""},
        {"Shader \"B\" { SubShader { Pass { Blend SrcAlpha OneMinusSrcAlpha } Pass { Blend One One, Zero One "
         "BlendOp Sub, Max } Pass { Blend One One Blend Off BlendOp RevSub } } }",
         "shader 'B'\nsubshader lod 0 tags {}\n"
         "  pass '' cull 2 ztest 4 zwrite 1 blend 5,10,5,10 op 0,0 mask 15 lod 0 tags {}\n"
         "  pass '' cull 2 ztest 4 zwrite 1 blend 1,1,0,1 op 1,4 mask 15 lod 0 tags {}\n"
         "  pass '' cull 2 ztest 4 zwrite 1 blend 1,0,1,0 op 2,2 mask 15 lod 0 tags {}\n",
         ""},
        {"Shader \"M\" { SubShader { Pass { ColorMask RGB } Pass { ColorMask 0 } Pass { ColorMask [_Mask] "
         "ZTest LEqual } } }",
         "shader 'M'\nsubshader lod 0 tags {}\n"
         "  pass '' cull 2 ztest 4 zwrite 1 blend 1,0,1,0 op 0,0 mask 14 lod 0 tags {}\n"
         "  pass '' cull 2 ztest 4 zwrite 1 blend 1,0,1,0 op 0,0 mask 0 lod 0 tags {}\n"
         "  pass '' cull 2 ztest 4 zwrite 1 blend 1,0,1,0 op 0,0 mask [_Mask] lod 0 tags {}\n",
         ""},
        {"Shader \"Z\" { SubShader { Pass { ZTest On ZWrite Off Cull Off } Pass { ZTest Off Cull Front "
         "ZWrite "
         "[_ZW] } Pass { ZTest Greater Cull [_Cull] } } }",
         "shader 'Z'\nsubshader lod 0 tags {}\n"
         "  pass '' cull 0 ztest 4 zwrite 0 blend 1,0,1,0 op 0,0 mask 15 lod 0 tags {}\n"
         "  pass '' cull 1 ztest 0 zwrite [_ZW] blend 1,0,1,0 op 0,0 mask 15 lod 0 tags {}\n"
         "  pass '' cull [_Cull] ztest 5 zwrite 1 blend 1,0,1,0 op 0,0 mask 15 lod 0 tags {}\n",
         ""},
        // The later "Queue" of one block wins; a pass keeps the subshader's.
        {"Shader \"T\" { SubShader { Tags { \"Queue\"=\"Geometry\" \"Queue\"=\"Transparent\" } LOD 200 "
         "Pass { Name \"base\" Tags { \"Queue\"=\"Overlay\" LightMode=ForwardBase } } } }",
         "shader 'T'\nsubshader lod 200 tags {QUEUE=Transparent}\n"
         "  pass 'BASE' cull 2 ztest 4 zwrite 1 blend 1,0,1,0 op 0,0 mask 15 lod 200 tags "
         "{LIGHTMODE=ForwardBase "
         "QUEUE=Transparent}\n",
         ""},
        // Categories pass their state down and pop it at their end.
        {"Shader \"C\" { Category { Cull Off Tags { \"RenderType\"=\"Opaque\" } SubShader { Pass { } } } "
         "SubShader { UsePass \"Other/PASS\" GrabPass { Name \"grab\" \"_Grabbed\" } } Fallback \"Diffuse\", "
         "2 }",
         "shader 'C' fallback 'Diffuse'\nsubshader lod 0 tags {RenderType=Opaque}\n"
         "  pass '' cull 0 ztest 4 zwrite 1 blend 1,0,1,0 op 0,0 mask 15 lod 0 tags {RenderType=Opaque}\n"
         "subshader lod 0 tags {}\n  usepass 'Other/PASS'\n  grabpass 'GRAB' texture '_Grabbed' tags {}\n",
         ""},
        {"\xEF\xBB\xBFShader \"Bom\" { Fallback Off }", "shader 'Bom' fallback off\n", ""},
        // Numbers become ints through a saturating conversion.
        {"Shader \"L\" { SubShader { LOD 99999999999999999999 Pass { } } SubShader { LOD -1e Pass { } } }",
         "none", "E 1 Parse error: syntax error\n"},
        {"Shader \"L\" { SubShader { LOD 99999999999999999999 Pass { } } SubShader { LOD -3000000000.5 "
         "Pass { } } }",
         "shader 'L'\nsubshader lod 2147483647 tags {}\n"
         "  pass '' cull 2 ztest 4 zwrite 1 blend 1,0,1,0 op 0,0 mask 15 lod 2147483647 tags {}\n"
         "subshader lod -2147483648 tags {}\n"
         "  pass '' cull 2 ztest 4 zwrite 1 blend 1,0,1,0 op 0,0 mask 15 lod -2147483648 tags {}\n",
         ""},
        // Properties: kinds, defaults and attributes (known ones become flags).
        {"Shader \"P\" { Properties { [HideInInspector][hdr][Toggle] _F (\"f\", Float) = 1.5 "
         "[sRGB] _C (\"c\", Color) = (1, 0, 0) _V (\"v\", Vector) = (1, 2, 3, 4) "
         "[Normal][NoScaleOffset][PerRendererData][Gamma] _R (\"r\", Range(0, 10)) = 3 "
         "_T (\"t\", Cube) = \"grey\" { } } }",
         "shader 'P'\n"
         "property _F type 2 flags 17 default 1.5,0,0,0 [Toggle]\n"
         "property _C type 0 flags 32 default 1,0,0,1\n"
         "property _V type 1 flags 0 default 1,2,3,4\n"
         "property _R type 3 flags 46 default 3,0,10,0\n"
         "property _T type 4 flags 0 default 0,0,0,0 texture 'grey' 4\n",
         ""},
        {"Shader \"Ch\" { SubShader { Pass { BindChannels { Bind \"vertex\", vertex Bind \"normal\", normal "
         "Bind \"texcoord\", vertex Bind \"foo\", Attr0 Bind \"color\", texcoord Bind \"texcoord1\", "
         "texcoord1 } } "
         "} }",
         "shader 'Ch'\nsubshader lod 0 tags {}\n"
         "  pass '' cull 2 ztest 4 zwrite 1 blend 1,0,1,0 op 0,0 mask 15 lod 0 tags {} bind 0>0 bind 1>2 "
         "bind -1>12 bind 4>5\n",
         "E 0 Invalid channel binding (2 to 3)\nE 0 Invalid channel binding (3 to 0)\n"},
        // Fixed-function leftovers parse and warn.
        {"Shader \"F\" {\nProperties { _MainTex (\"m\", 2D) = \"white\" { TexGen SphereMap Matrix [_M] "
         "LightmapMode } }\nSubShader { Pass {\nSetTexture [_MainTex] { Matrix [_T] Matrix "
         "[nuvra_LightmapMatrix] "
         "Combine texture * primary +- previous Double, texture +- constant }\n"
         "SetTexture [_B] { combine texture dot3 primary Combine Previous Alpha * texture - one - constant "
         "combine texture dot3rgba previous Quad }\nSetTexture [_C] } } }",
         "shader 'F'\nproperty _MainTex type 4 flags 0 default 0,0,0,0 texture 'white' 2\nsubshader lod 0 "
         "tags {}\n"
         "  pass '' cull 2 ztest 4 zwrite 1 blend 1,0,1,0 op 0,0 mask 15 lod 0 tags {}\n",
         "W 2 Fixed function TexGen used; it doesn't do anything now\n"
         "W 2 Fixed function texture matrix '_M' used; they don't do anything now\n"
         "W 4 Fixed function texture matrix '_T' used; they don't do anything now\n"
         "W 4 Support for SetTexture combiner *+- has been removed\n"
         "W 4 Support for SetTexture combiner +- has been removed\n"
         "W 5 Support for SetTexture combiner *- has been removed\n"
         "W 5 Support for SetTexture combiner dot3 has been removed\n"
         "W 5 Support for SetTexture combiner dot3rgba has been removed\n"},
        // Programs: an unknown slot, and a slot given twice (the later list wins).
        {"Shader \"G\" { SubShader { Pass {\nProgram \"xp\" { SubProgram { \"a\" } }\n"
         "Program \"vp\" { SubProgram { \"a\" } }\nProgram \"vp\" { SubProgram { \"b\" } SubProgram { \"c\" "
         "} }\n"
         "Program \"fp\" { } } } }",
         "shader 'G'\nsubshader lod 0 tags {}\n"
         "  pass '' cull 2 ztest 4 zwrite 1 blend 1,0,1,0 op 0,0 mask 15 lod 0 tags {} slot1 x2\n",
         "E 2 Shader program had errors\nE 4 Shader program of type 'vp' already exists\n"},
        // Syntax errors leave no tree; "#LINE" sets the line they report.
        {"Shader \"S\" {\n#LINE 40\nSubShader { Pass } }", "none", "E 40 Parse error: syntax error\n"},
        {"Shader \"S\" { SubShader { PassX { } } }", "none", "E 1 Parse error: syntax error\n"},
        {"Shader \"S\" { SubShader { } }", "none", "E 1 Parse error: syntax error\n"},
        // After "ZTest [_ZT]" the compare state holds: a function there is a stray token.
        {"Shader \"S\" { SubShader { Pass { ZTest [_ZT] Greater } } }", "none",
         "E 1 Parse error: syntax error\n"},
        {"Shader \"S\" {\n} /* left open", "shader 'S'\n",
         "E 2 Parse error: Block comment not closed (EOF in comment)\n"},
        {"Shader \"S\" { SubShader {\n#warning slow path\n#error not for mobile\nPass { } } }",
         "shader 'S'\nsubshader lod 0 tags {}\n"
         "  pass '' cull 2 ztest 4 zwrite 1 blend 1,0,1,0 op 0,0 mask 15 lod 0 tags {}\n",
         "E 3 not for mobile\nW 2 slow path\n"},
    };
    for (const auto& c : cases)
    {
        const ParseResult result = Parse(c.m_Text);
        EXPECT_EQ(result.m_Tree, c.m_Tree) << c.m_Text;
        EXPECT_EQ(result.m_Errors, c.m_Errors) << c.m_Text;
    }
}

TEST(VornishParser, SubProgramItemsBuildTheRecord)
{
    const std::string text =
        "Shader \"R\" { SubShader { Pass { GpuProgramID 7 Program \"vp\" { SubProgram \"gles \" {\n"
        "Keywords { \"FOG_EXP2\" \"_TEST_ONE\" } Bind \"normal\" Texcoord1 "
        "Float 0 [_A] Vector 16 [_B] ScalarInt 1 [_I] VectorHalf 2 [_H] 3\n"
        "Matrix 32 [_M] MatrixHalf 96 [_N] 3 SetTexture 0 [_T0] 2D 4 SetTexture 1 [_T1] Cube "
        "SetTexture [_T2] 3D\n"
        "ConstBuffer \"CB\" 40 Vector 0 [_InBuffer] Matrix 16 [_MInBuffer] BindCB \"CB\" 3 "
        "SetBuffer 2 [_Buf] GpuProgramIndex 5 \"code\" } } } } }";
    ShaderErrors errors;
    // Metal keeps this sub-program although it is named "gles "; a GLES kind would filter it by
    // the renderer tags, and the result would depend on the current caps.
    std::unique_ptr<ParserShader> tree = ParseShaderText(text.data(), text.size(), kGfxRendererMetal, errors);
    ASSERT_NE(tree, nullptr) << DescribeErrors(errors);
    const auto& pass = static_cast<const ParserPass&>(*tree->m_SubShaders.at(0).m_Passes.at(0));
    EXPECT_EQ(pass.m_State.m_GpuProgramID, 7);
    ASSERT_EQ(pass.m_Programs[kProgramSlotVertex].size(), 1u);
    const ParserSubProgram& record = pass.m_Programs[kProgramSlotVertex][0];

    EXPECT_EQ(std::string(record.m_Code.begin(), record.m_Code.end()), "code");
    EXPECT_EQ(record.m_ProgramIndex, 5);
    EXPECT_EQ(record.m_StageType, 0); // the text names no program type
    EXPECT_TRUE(record.m_Keywords.IsEnabled(ShaderKeywordMap::Create("FOG_EXP2")));
    EXPECT_TRUE(record.m_Keywords.IsEnabled(ShaderKeywordMap::Create("_TEST_ONE")));
    EXPECT_EQ(ShaderKeywordSet::Count(record.m_Keywords), 2);
    // The array is indexed by target and holds the source, while the masks hold one bit for each
    // side: target 5 gives 1u << 5 = 32 and source 1 gives 1u << 1 = 2.
    EXPECT_EQ(record.m_ChannelSources[5], 1); // "normal" feeds Texcoord1
    EXPECT_EQ(record.m_TargetsMask, 1u << 5);
    EXPECT_EQ(record.m_SourcesMask, 1u << 1);

    // _A, _B, _I and _H make 4. _InBuffer isn't among them, because a vector or matrix written
    // after ConstBuffer goes into that buffer.
    ASSERT_EQ(record.m_Vectors.size(), 4u);
    // Float has dimension 1 and Vector 4 when no number follows the name; the 3 after [_H] sets
    // its dimension. The same trailing number gives the rows of a matrix, with 4 as the default.
    const int32_t vectors[4][3] = {{0, 0, 1}, {0, 16, 4}, {1, 1, 1}, {3, 2, 3}}; // type, index, dimension
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(record.m_Vectors[i].m_Type, vectors[i][0]) << i;
        EXPECT_EQ(record.m_Vectors[i].m_Index, vectors[i][1]) << i;
        EXPECT_EQ(record.m_Vectors[i].m_Dimension, vectors[i][2]) << i;
    }
    ASSERT_EQ(record.m_Matrices.size(), 2u);
    EXPECT_EQ(record.m_Matrices[0].m_Rows, 4);
    EXPECT_EQ(record.m_Matrices[1].m_Type, 3);
    EXPECT_EQ(record.m_Matrices[1].m_Rows, 3);
    ASSERT_EQ(record.m_Textures.size(), 3u);
    // Without a sampler number the sampler equals the texture index, as in 1, 1 for _T1. _T2 gives
    // no index either and gets 2 for both, following the 0 and 1 before it.
    const int32_t textures[3][3] = {{0, 4, 2}, {1, 1, 4}, {2, 2, 3}}; // index, sampler, dimension
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(record.m_Textures[i].m_Index, textures[i][0]) << i;
        EXPECT_EQ(record.m_Textures[i].m_Sampler, textures[i][1]) << i;
        EXPECT_EQ(record.m_Textures[i].m_Dimension, textures[i][2]) << i;
    }
    ASSERT_EQ(record.m_ConstantBuffers.size(), 1u);
    EXPECT_EQ(record.m_ConstantBuffers[0].m_Size, 40);
    EXPECT_EQ(record.m_ConstantBuffers[0].m_Vectors.at(0).m_Name, "_InBuffer");
    EXPECT_EQ(record.m_ConstantBuffers[0].m_Matrices.at(0).m_Name, "_MInBuffer");
    EXPECT_EQ(record.m_ConstantBufferBindings.at(0).m_BindIndex, 3);
    EXPECT_EQ(record.m_Buffers.at(0).m_Name, "_Buf");
}

// Which sub-programs survive depends on the device kind and, for GLES, on the renderer tags. Their
// codes are single letters, so joining the survivors shows what was kept and in which order.
TEST(VornishParser, PlatformSubProgramsFollowTheDeviceKind)
{
    // A copy of the struct, since GetGraphicsCaps gives access to a shared object that this test
    // changes and puts back at its end.
    const GraphicsCaps saved = GetGraphicsCaps();
    GetGraphicsCaps().rendererTags = {"gles ", "gles3 "};
    const std::string text =
        "Shader \"P\" { SubShader { Pass { Program \"vp\" { SubProgram \"gles3 \" { \"a\" } "
        "SubProgram \"metal \" { \"b\" } SubProgram { \"c\" } } } } }";
    // On both GLES kinds "gles3 " is in the list and "metal " isn't, so a and c remain; ES 2.0
    // takes the gles3 program too, because the list decides. The unnamed c survives in all four
    // cases.
    const struct
    {
        GfxDeviceRenderer m_Kind;
        const char* m_Codes;
    } cases[] = {
        {kGfxRendererOpenGLES3x, "ac"},
        {kGfxRendererOpenGLES20, "ac"},
        {kGfxRendererMetal, "abc"},
        {static_cast<GfxDeviceRenderer>(1), "c"}, // a kind with a fixed word of its own
    };
    for (const auto& c : cases)
    {
        ShaderErrors errors;
        std::unique_ptr<ParserShader> tree = ParseShaderText(text.data(), text.size(), c.m_Kind, errors);
        ASSERT_NE(tree, nullptr);
        std::string codes;
        for (const ParserSubProgram& record :
             static_cast<const ParserPass&>(*tree->m_SubShaders[0].m_Passes[0])
                 .m_Programs[kProgramSlotVertex])
            codes.append(record.m_Code.begin(), record.m_Code.end());
        EXPECT_EQ(codes, c.m_Codes) << c.m_Kind;
    }
    // Without accepted names a GLES device keeps only unnamed sub-programs.
    GetGraphicsCaps().rendererTags.clear();
    ShaderErrors errors;
    std::unique_ptr<ParserShader> tree =
        ParseShaderText(text.data(), text.size(), kGfxRendererOpenGLES3x, errors);
    EXPECT_EQ(static_cast<const ParserPass&>(*tree->m_SubShaders[0].m_Passes[0]).m_Programs[1].size(), 1u);
    GetGraphicsCaps() = saved;
}

// With five entries for each category, a stack of ten thousand runs out near 10000 / 5 = 2000
// levels. The search covers 1980 to 2010 instead of pinning a depth, as the surrounding shader
// needs a few entries too.
TEST(VornishParser, StackExhaustionPastTenThousandEntries)
{
    // Each nested category holds five parser stack entries; find the first
    // depth that no longer fits and check the one before it parses.
    const auto nested = [](int depth)
    {
        std::string text = "Shader \"Deep\" {";
        for (int i = 0; i < depth; ++i)
            text += "Category{";
        text += "SubShader{Pass{}}";
        text.append(static_cast<size_t>(depth), '}');
        return text + "}";
    };
    int firstFailing = -1;
    for (int depth = 1980; depth <= 2010 && firstFailing < 0; ++depth)
        if (Parse(nested(depth)).m_Tree == "none")
            firstFailing = depth;
    // Catches two misses at once: -1 when nothing failed up to 2010, and 1980 when the first depth
    // tried had already failed, in which case the real limit might lie lower.
    ASSERT_GT(firstFailing, 1980);
    EXPECT_EQ(Parse(nested(firstFailing)).m_Errors, "E 1 Parse error: memory exhausted\n");
    const ParseResult fits = Parse(nested(firstFailing - 1));
    EXPECT_EQ(fits.m_Errors, "");
    EXPECT_NE(fits.m_Tree, "none");
}

// The category sets a stencil, its first pass adds to it, its second pass adds nothing, and the
// last subshader lies outside. Comparing the three states shows what is passed down and what is
// dropped again.
TEST(VornishParser, MaterialFogAndStencilBlocksWriteIntoTheStateAroundThem)
{
    const std::string text =
        "Shader \"S\" { Category { Stencil { Ref 3 Comp Equal } SubShader { Pass { "
        "Stencil { PassFront Replace ZFailBack [_ZF] WriteMask 7 } Fog { Mode Linear Density 2 } "
        "Material { Shininess [_Shine] } Offset 1, -1 AlphaTest Greater 0.5 } Pass { } } } "
        "SubShader { Pass { } } }";
    ShaderErrors errors;
    std::unique_ptr<ParserShader> tree = ParseShaderText(text.data(), text.size(), kGfxRendererNull, errors);
    ASSERT_NE(tree, nullptr) << DescribeErrors(errors);
    ASSERT_EQ(tree->m_SubShaders.size(), 2u);
    const auto& first = static_cast<const ParserPass&>(*tree->m_SubShaders[0].m_Passes.at(0)).m_State;
    // Inherited from the category: the pass has a Stencil block of its own, but it gives no Ref,
    // so 3 stays.
    EXPECT_EQ(first.m_StencilRef, ShaderFloatValue::Literal(3));
    // This 3 is the code for Equal and has nothing to do with Ref 3.
    EXPECT_EQ(first.m_Stencil.m_Compare, ShaderFloatValue::Literal(3));
    // A Front or Back suffix picks the face: Replace lands in the front pass operation and _ZF in
    // the back depth-fail one.
    EXPECT_EQ(first.m_StencilFront.m_Pass, ShaderFloatValue::Literal(2));
    EXPECT_EQ(first.m_StencilBack.m_ZFail.m_PropertyID, GetShaderPropertyId("_ZF"));
    EXPECT_EQ(first.m_StencilWriteMask, ShaderFloatValue::Literal(7));
    EXPECT_EQ(first.m_FogMode, 1);
    EXPECT_EQ(first.m_FogDensity, ShaderFloatValue::Literal(2));
    // The text sets no fog start, so the field still refers to the built-in property it begins
    // with.
    EXPECT_EQ(first.m_FogStart.m_PropertyID, GetShaderPropertyId("nuvra_FogStart"));
    EXPECT_EQ(first.m_Shininess.m_PropertyID, GetShaderPropertyId("_Shine"));
    EXPECT_EQ(first.m_OffsetFactor, ShaderFloatValue::Literal(1));
    EXPECT_EQ(first.m_OffsetUnits, ShaderFloatValue::Literal(-1));
    EXPECT_EQ(first.m_AlphaTestFunction, 5);

    // The next pass starts again from the category's state; the next
    // subshader, outside the category, from the initial one.
    const auto& second = static_cast<const ParserPass&>(*tree->m_SubShaders[0].m_Passes.at(1)).m_State;
    EXPECT_EQ(second.m_StencilRef, ShaderFloatValue::Literal(3));
    // Replace and Linear were set in the first pass; 0 and 255 here show that they didn't carry
    // over.
    EXPECT_EQ(second.m_StencilFront.m_Pass, ShaderFloatValue::Literal(0));
    EXPECT_EQ(second.m_FogMode, 255);
    const auto& outside = static_cast<const ParserPass&>(*tree->m_SubShaders[1].m_Passes.at(0)).m_State;
    EXPECT_EQ(outside.m_StencilRef, ShaderFloatValue::Literal(0));
    EXPECT_EQ(outside.m_Stencil.m_Compare, ShaderFloatValue::Literal(8));
}

// Warnings are allowed, as HasErrors ignores them. A text that gives no tree ends the test at
// once, since the last check reads the tree.
TEST(VornishParser, SampleTextsParseWithoutErrors)
{
    for (const std::string& text : Testing::GetSampleShaderTexts())
    {
        ShaderErrors errors;
        std::unique_ptr<ParserShader> tree =
            ParseShaderText(text.data(), text.size(), kGfxRendererMetal, errors);
        ASSERT_NE(tree, nullptr) << DescribeErrors(errors);
        EXPECT_FALSE(errors.HasErrors()) << DescribeErrors(errors);
        EXPECT_FALSE(tree->m_SubShaders.empty());
    }
}

TEST(VornishParser, CurrentShaderNameIsTheParsedName)
{
    // The result is dropped and the tree was freed inside Parse, so the name read next has to live
    // outside the tree.
    Parse("Shader \"Custom/Named\" { }");
    EXPECT_EQ(GetCurrentShaderName(), "Custom/Named");
}

TEST(VornishShaderErrors, ErrorsFirstThenLineAndMessageWithoutDuplicates)
{
    ShaderErrors errors;
    errors.Add("b warning", 1, true, false);
    errors.Add("late error", 9, false, false);
    errors.Add("z early error", 2, false, true);
    errors.Add("a early error", 2, false, false);
    // Same text, line and flags as the earlier "late error", so five adds leave four entries.
    errors.Add("late error", 9, false, false);
    EXPECT_EQ(DescribeErrors(errors),
              "E 2 a early error\nE 2 z early error\nE 9 late error\nW 1 b warning\n");
    EXPECT_TRUE(errors.HasErrors());

    // Drops the entries whose last Add flag was false, errors and warnings alike; "z early error"
    // is the one added with true.
    errors.ClearUnkept();
    EXPECT_EQ(DescribeErrors(errors), "E 2 z early error\n");
    ShaderErrors warnings;
    warnings.Add("only a warning", 3, true, false);
    EXPECT_FALSE(warnings.HasErrors());
}
} // namespace
} // namespace Nuvra::Vornish
