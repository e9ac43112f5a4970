/*
 * Produces the inputs that the Vornish tests share: binary sub-program records, written word by
 * word, and shader source texts. Word and String are the primitives, Parameter combines them, and
 * MakeSampleSubProgramRecord chains all three into one complete record. The format has no field
 * tags, so the order of the calls is the layout, and each count must match the number of entries
 * written after it.
 */
#include "Tests/Runtime/Shaders/VornishSamples.h"

namespace Nuvra::Testing
{
SubProgramRecordWriter& SubProgramRecordWriter::Word(uint32_t value)
{
    // Writes the lowest byte first whatever the host's byte order: 20 becomes 14 00 00 00 in hex.
    for (int i = 0; i < 4; ++i)
        m_Bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return *this;
}

SubProgramRecordWriter& SubProgramRecordWriter::String(const std::string& text)
{
    // The stored length leaves out the padding. "void main(){}" writes the length 13, then 13
    // bytes and 3 of filler, while an empty string writes just the zero length.
    Word(static_cast<uint32_t>(text.size()));
    m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
    // The test is on the size of the whole buffer, so it pads this string correctly only if the
    // buffer was aligned before. Words and padded strings keep it so.
    while (m_Bytes.size() % 4 != 0)
        m_Bytes.push_back(0xEE); // padding is ignored
    return *this;
}

SubProgramRecordWriter& SubProgramRecordWriter::Parameter(const std::string& name, uint32_t type,
                                                          uint32_t rows, uint32_t columns, bool matrix,
                                                          uint32_t index)
{
    return String(name).Word(type).Word(rows).Word(columns).Word(matrix ? 1 : 0).Word(0).Word(index);
}

std::vector<uint8_t> MakeSampleSubProgramRecord(uint32_t stageType, uint32_t magic)
{
    SubProgramRecordWriter w;
    // After the header words come the keywords, the code, the extra source mask and the bindings,
    // each list led by its count.
    w.Word(magic).Word(stageType).Word(0).Word(0).Word(0);
    w.Word(2).String("FOG_EXP2").String("_RECORD_KEY");
    w.String("void main(){}");
    w.Word(1u << 6);
    w.Word(2).Word(1).Word(2).Word(3).Word(40);
    // Two scopes follow. The first has an empty name and holds the global parameters; the second
    // is the constant buffer "Props".
    w.Word(2);
    w.String("").Word(0).Word(1).Parameter("_Color", 0, 1, 4, false, 0);
    w.String("Props")
        .Word(20)
        .Word(2)
        .Parameter("_Tint", 3, 1, 3, false, 0)
        .Parameter("_Xf", 0, 3, 4, true, 16);
    w.Word(4);
    // The last word packs the dimension into the low 8 bits and the sampler into the upper 24. All
    // 24 bits set decodes to sampler -1, and (5 << 8) | 4 gives sampler 5 with dimension 4.
    w.String("_MainTex").Word(0).Word(2).Word((0xFFFFFFu << 8) | 2);
    w.String("_Cube").Word(0).Word(3).Word((5u << 8) | 4);
    // The first word after the name tells the resource kinds apart: 0 for textures, 1 for a
    // constant buffer binding, 2 for a buffer. The second is the unit or binding index.
    w.String("Props").Word(1).Word(7).Word(0);
    w.String("_Data").Word(2).Word(1).Word(0);
    return w.m_Bytes;
}

const std::vector<std::string>& GetSampleShaderTexts()
{
    // Built once on the first call, so the returned reference stays valid afterwards. Adjacent
    // literals join into one text, and only the comma after a closing "}\n" starts the next
    // sample.
    static const std::vector<std::string> s_Texts = {
        "Shader \"Samples/Unlit\" {\n"
        "Properties {\n"
        "  [HideInInspector][Enum(One,1)] _Color (\"Tint\", Color) = (1, 0.5, .25, 1)\n"
        "  _MainTex (\"Base\", 2D) = \"white\" { TexGen SphereMap LightmapMode }\n"
        "  _Cutoff (\"Cut\", Range(0, 1)) = 0.5\n"
        "  _Offset (\"Offset\", Vector) = (0, 0, 0)\n"
        "  _Scale (\"Scale\", Float) = -2\n"
        "}\n"
        "SubShader {\n"
        "  Tags { \"Queue\"=\"Transparent\" RenderType=Opaque }\n"
        "  LOD 100\n"
        "  Pass {\n"
        "    Name \"Base\"\n"
        "    Blend SrcAlpha OneMinusSrcAlpha, One Zero BlendOp Add, Max\n"
        "    ZTest LEqual ZWrite Off Cull [_Cull] ColorMask RGB Offset -1, [_Units]\n"
        "    Stencil { Ref 2 ReadMask [_RM] Comp Equal Pass Replace ZFailBack IncrWrap }\n"
        "    GpuProgramID 4\n"
        "    Program \"vp\" {\n"
        "      SubProgram \"gles \" { Keywords { \"FOG_EXP2\" } Bind \"vertex\" Vertex\n"
        "        Matrix 0 [glstate_matrix_mvp] Vector 16 [_Color] SetTexture 0 [_MainTex] 2D 0\n"
        "        \"#ifdef VERTEX\nvoid main() {}\n#endif\" }\n"
        "      SubProgram \"gles3 \" { GpuProgramIndex 3 }\n"
        "    }\n"
        "    Program \"fp\" { SubProgram { ConstBuffer \"CB\" 32 Vector 0 [_A] 3 BindCB \"CB\" 1 "
        "SetBuffer 0 [_Buf] } }\n"
        "  }\n"
        "  UsePass \"Other/SHADOWCASTER\"\n"
        "  GrabPass { \"_Grab\" Tags { \"LightMode\"=\"Always\" } }\n"
        "}\n"
        "Fallback \"Diffuse\"\n"
        "CustomEditor \"MyEditor\"\n"
        "Dependency \"BaseMap\" = \"Samples/Base\"\n"
        "}\n",
        "// Fixed-function leftovers\n"
        "Shader \"Samples/Legacy\" { Category { Lighting On SeparateSpecular Off AlphaToMask On\n"
        "  Material { Diffuse (1,1,1,1) Ambient [_Amb] Shininess 0.7 Emission (0,0,0) }\n"
        "  Fog { Mode Exp2 Color (0.5, 0.5, 0.5, 1) Density 0.1 Range 1, 100 }\n"
        "  ColorMaterial AmbientAndDiffuse AlphaTest Greater 0.5\n"
        "  BindChannels { Bind \"Vertex\", vertex Bind \"texcoord\", texcoord0 }\n"
        "  SubShader { Pass { /* nested /* comment */ */\n"
        "#LINE 20\n"
        "    SetTexture [_MainTex] { ConstantColor (1,1,1,1) combine texture * primary Double, "
        "previous Alpha + one - constant Quad }\n"
        "  } }\n"
        "} Fallback Off }\n",
    };
    return s_Texts;
}
} // namespace Nuvra::Testing
