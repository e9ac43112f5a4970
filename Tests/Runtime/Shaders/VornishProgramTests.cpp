/*
 * Checks how shader variants are picked, created, cached and stripped, and how binary sub-program
 * records become sub-programs with registered parameters. The selection tests fill a Program by
 * hand or through BuildProgram and then query it by keyword set. The record tests pass bytes from
 * the shared sample writer to DecodeSubProgramRecord, either directly or as rows of
 * FakeShaderAsset. Tests that depend on a device declare a ScopedKindDevice first, and those that
 * create GPU programs add a ScopedProgramFactory. Both are locals, so they are still alive when
 * Release or DeleteSubProgram runs at the end of the test body.
 */
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Services/GpuProgramBlob.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/SubProgramRecord.h"
#include "Runtime/Shaders/VornishParser.h"
#include "Runtime/Shaders/VornishProgram.h"
#include "Tests/Runtime/Shaders/VornishSamples.h"
#include "Tests/Runtime/Shaders/VornishTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace Nuvra::Vornish
{
namespace
{
using Testing::ScopedKindDevice;
using Testing::ScopedProgramFactory;

ShaderKeywordSet Keywords(std::initializer_list<const char*> names)
{
    ShaderKeywordSet set;
    for (const char* name : names)
        set.Enable(ShaderKeywordMap::Create(name));
    return set;
}

// The braces make an empty set print as "{}", so a failure message still shows which set was asked
// for.
std::string Names(const ShaderKeywordSet& set)
{
    std::string text;
    ShaderKeywordSet::ToString(set, text);
    return "{" + text + "}";
}

using RecordWriter = Testing::SubProgramRecordWriter;

// The defaults give a record that decodes and that the OpenGL ES device in these tests accepts.
// Passing another magic or stage type changes just that word, so a failure can be traced to it.
std::vector<uint8_t> SampleRecord(uint32_t stageType = 5, uint32_t magic = kGpuProgramBlobMagic)
{
    return Testing::MakeSampleSubProgramRecord(stageType, magic);
}

// Serves sub-program rows from memory in place of a real shader asset. The pointer handed out
// refers to the bytes inside m_Rows, so a row must not be changed or erased while a caller still
// reads it.
class FakeShaderAsset final : public ShaderSubProgramSource
{
public:
    bool GetSubProgramData(int32_t index, const uint8_t*& data, size_t& size) const override
    {
        // A missing index returns false and leaves data and size untouched. Using find rather than
        // operator[] matters, because the latter would add an empty row and is not available in a
        // const method.
        const auto found = m_Rows.find(index);
        if (found == m_Rows.end())
            return false;
        data = found->second.data();
        size = found->second.size();
        return true;
    }
    const char* GetShaderAssetName() const override { return "Test/Asset"; }
    int32_t GetShaderInstanceID() const override { return 42; }
    std::map<int32_t, std::vector<uint8_t>> m_Rows;
};

// Builds a program whose variants differ only in their keywords, in the given order, so the index
// returned by FindBestVariant is the position in the list. No GPU program is needed for that. The
// caller must end with Release(kMemShader), the same label used for the allocation.
Program* MakeProgram(const std::vector<ShaderKeywordSet>& variants)
{
    Program* program = NUVRA_NEW(Program, kMemShader)(kMemShader, kProgramSlotVertex, -1);
    for (const ShaderKeywordSet& keywords : variants)
    {
        ParserSubProgram record;
        record.m_Keywords = keywords;
        program->AddSubProgram(CreateSubProgram(record, nullptr, nullptr));
    }
    return program;
}

// A requested keyword that a variant has raises its score, and a keyword nobody asked for costs
// 16. For the request y, the variant xy gains one match but pays for the extra x, so it loses to
// the empty variant at 0. For xz, the variant x wins on its one match, although z is found
// nowhere.
TEST(VornishProgram, BestVariantScoresRequestedKeywordsAgainstExtraOnes)
{
    const ShaderKeywordSet none, x = Keywords({"TEST_X"}), y = Keywords({"TEST_Y"});
    const ShaderKeywordSet xy = Keywords({"TEST_X", "TEST_Y"}), xz = Keywords({"TEST_X", "TEST_Z"});
    const struct
    {
        std::vector<ShaderKeywordSet> m_Variants;
        ShaderKeywordSet m_Request;
        std::vector<ShaderKeywordSet> m_Failed;
        int m_Expected;
    } cases[] = {
        {{none, x, xy}, x, {}, 1},    {{none, x, xy}, xz, {}, 1}, {{none, x, xy}, none, {}, 0},
        {{none, x, xy}, y, {}, 0},    {{x, y}, none, {}, 0}, // both -16: the first wins
        {{none, x, xy}, x, {x}, 0},                          // a failed set is never chosen
        {{none, x, xy}, xy, {xy}, 1}, {{x}, none, {x}, -1},       {{}, x, {}, -1},
    };
    for (const auto& c : cases)
    {
        Program* program = MakeProgram(c.m_Variants);
        EXPECT_EQ(program->FindBestVariant(c.m_Request, c.m_Failed), c.m_Expected) << Names(c.m_Request);
        program->Release(kMemShader);
    }
}

// Follows one program through its life: a first lookup that fails, a fallback to another variant,
// a cached repeat, and stripping. The steps depend on each other, since each lookup changes the
// failed sets or the cache that the next one sees.
TEST(VornishProgram, LookupsAreCachedAndFailedVariantsStayOut)
{
    ScopedKindDevice device(kGfxRendererOpenGLES3x, 2);
    ScopedProgramFactory factory(kGpuProgramFamilyGLSL);
    Program* program = NUVRA_NEW(Program, kMemShader)(kMemShader, kProgramSlotFragment, -1);
    const ShaderKeywordSet none, x = Keywords({"TEST_X"});
    // The code text decides the outcome: the variant whose code is "unsupported" fails when it is
    // created, while "fine" succeeds. The terminating zero is left out of m_Code because strlen
    // does not count it.
    for (const auto& [keywords, code] : {std::pair{none, "fine"}, std::pair{x, "unsupported"}})
    {
        ParserSubProgram record;
        record.m_StageType = 5;
        record.m_Keywords = keywords;
        record.m_Code.assign(code, code + std::strlen(code));
        program->AddSubProgram(CreateSubProgram(record, nullptr, nullptr));
    }
    // Nothing has been looked up yet, so both variants still count as candidates here.
    EXPECT_TRUE(program->IsUsable());

    // The unsupported variant is handed out once with status 2, then its sets are failed.
    ShaderKeywordSet matched;
    // Starts at a value that neither lookup below expects, so the check on the status proves that
    // the call wrote it.
    int32_t status = -1;
    SubProgram* variant = program->GetSubProgram(x, matched, status);
    ASSERT_NE(variant, nullptr);
    EXPECT_EQ(status, Program::kStatusFailed);
    EXPECT_EQ(matched, x);
    ASSERT_EQ(program->GetFailedSets().size(), 1u);
    EXPECT_EQ(program->GetFailedSets()[0], x);

    // The same request now skips the failed set x and falls back to the variant without keywords.
    // matched reports the set of the variant chosen, not the set requested.
    variant = program->GetSubProgram(x, matched, status);
    ASSERT_NE(variant, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(matched, none);
    EXPECT_EQ(variant->m_Code.size(), 0u); // freed once the GPU program exists
    // An equal pointer alone would not prove a cache hit, so the number of created programs is
    // compared before and after as well.
    const size_t created = ScopedProgramFactory::Created().size();
    EXPECT_EQ(program->GetSubProgram(x, matched, status), variant); // from the cache
    EXPECT_EQ(ScopedProgramFactory::Created().size(), created);

    // Stripping removes the variant and empties the cache; the one left has failed.
    device->SetRecording(true);
    // Recording is on before this call so that the later count of two destroys covers both the
    // variant stripped here and the one that remains until Release.
    program->StripFailed({none});
    ASSERT_EQ(program->GetVariants().size(), 1u);
    EXPECT_EQ(program->GetVariants()[0]->m_Keywords, x);
    // The remaining variant x is in the failed sets, so there is no candidate left, and the result
    // is null rather than a variant with a failed status.
    EXPECT_EQ(program->GetSubProgram(none, matched, status), nullptr);
    program->Release(kMemShader);
    const std::vector<std::string>& calls = device->GetRecordedCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "DestroySubProgram"), 2);
}

TEST(VornishProgram, AnInlineTextProgramHasNoTypeAndFails)
{
    // The text form names no program type: such a program reaches program
    // creation with type 0, which no device makes.
    ScopedKindDevice device(kGfxRendererOpenGLES3x, 2);
    ScopedProgramFactory factory(kGpuProgramFamilyGLSL);
    const std::string text =
        "Shader \"Inline\" { SubShader { Pass { Program \"vp\" { SubProgram \"gles3 \" { "
        "\"void main() {}\" } } } } }";
    ShaderErrors errors;
    // The tag repeats the SubProgram name from the text, including its trailing space.
    GetGraphicsCaps().rendererTags = {"gles3 "};
    std::unique_ptr<ParserShader> tree =
        ParseShaderText(text.data(), text.size(), kGfxRendererOpenGLES3x, errors);
    ASSERT_NE(tree, nullptr);
    // This is a reference into the parsed tree, so tree has to stay alive until BuildProgram has
    // read the records.
    const ParserProgramList& records =
        static_cast<const ParserPass&>(*tree->m_SubShaders[0].m_Passes[0]).m_Programs[kProgramSlotVertex];

    // Capture starts after parsing, so the count covers only what BuildProgram logs. BuildProgram
    // itself tries to create the first GPU program, which is why the message is there before any
    // lookup.
    LogCapture log;
    Program* program = BuildProgram(records, kProgramSlotVertex, -1, nullptr, nullptr, kMemShader);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message,
              "GpuProgram creation error: shader program type is unrecognised. You "
              "might have a precompiled shader asset from an old Nuvra version.");
    ShaderKeywordSet matched;
    int32_t status = 0;
    // A failed variant still comes back as a non-null pointer. Callers have to look at the status
    // to tell it from a usable one.
    EXPECT_NE(program->GetSubProgram(ShaderKeywordSet(), matched, status), nullptr);
    EXPECT_EQ(status, Program::kStatusFailed);
    // The factory was not asked for anything: type 0 is turned down before that step.
    EXPECT_TRUE(ScopedProgramFactory::Created().empty());
    program->Release(kMemShader);
}

// Decodes the complete sample and compares it field by field, then feeds damaged records to the
// same decoder. The expected values mirror MakeSampleSubProgramRecord, so the two must change
// together.
TEST(VornishProgram, BinaryRecordsDecodeOrFailWhole)
{
    LogCapture log;
    ParserSubProgram record;
    const std::vector<uint8_t> bytes = SampleRecord();
    ASSERT_TRUE(DecodeSubProgramRecord(bytes.data(), bytes.size(), "Decoded", record));
    EXPECT_EQ(record.m_StageType, 5);
    EXPECT_EQ(Names(record.m_Keywords), "{FOG_EXP2 _RECORD_KEY}");
    EXPECT_EQ(std::string(record.m_Code.begin(), record.m_Code.end()), "void main(){}");
    EXPECT_EQ(record.m_ChannelSources[2], 1);
    EXPECT_EQ(record.m_TargetsMask, 1u << 2);
    // Bit 1 comes from the accepted binding (1 to 2), and bit 6 from the extra sources word. The
    // skipped binding adds nothing: bit 3 is missing here, and the target mask above holds bit 2
    // alone.
    EXPECT_EQ(record.m_SourcesMask, (1u << 1) | (1u << 6));
    ASSERT_EQ(record.m_Vectors.size(), 1u);
    EXPECT_EQ(record.m_Vectors[0].m_Dimension, 4);
    ASSERT_EQ(record.m_ConstantBuffers.size(), 1u);
    EXPECT_EQ(record.m_ConstantBuffers[0].m_Name, "Props");
    EXPECT_EQ(record.m_ConstantBuffers[0].m_Size, 20);
    EXPECT_EQ(record.m_ConstantBuffers[0].m_Vectors.at(0).m_Dimension, 3);
    EXPECT_EQ(record.m_ConstantBuffers[0].m_Matrices.at(0).m_Rows, 3);
    ASSERT_EQ(record.m_Textures.size(), 2u);
    EXPECT_EQ(record.m_Textures[0].m_Sampler, -1);
    EXPECT_EQ(record.m_Textures[0].m_Dimension, 2);
    EXPECT_EQ(record.m_Textures[1].m_Sampler, 5);
    EXPECT_EQ(record.m_Textures[1].m_Dimension, 4);
    EXPECT_EQ(record.m_ConstantBufferBindings.at(0).m_BindIndex, 7);
    EXPECT_EQ(record.m_Buffers.at(0).m_Name, "_Data");
    // The pair (3 to 40) would index past the 28 inputs: skipped with a warning.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries()[0].m_Message.find("Decoded"), std::string::npos);

    // Wrong magic, every truncation, and counts larger than the bytes left.
    std::vector<uint8_t> wrongMagic = SampleRecord(5, 0x0C02C8A7);
    EXPECT_FALSE(DecodeSubProgramRecord(wrongMagic.data(), wrongMagic.size(), "x", record));
    // Tries each prefix from zero bytes up to one byte short, so a cut inside a count, a string,
    // its padding or a resource entry has to be noticed.
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(DecodeSubProgramRecord(bytes.data(), length, "x", record)) << length;
    // record held the code of the good decode before these calls, so an empty m_Code shows that a
    // failure clears old contents instead of leaving a mix.
    EXPECT_TRUE(record.m_Code.empty());
    RecordWriter huge;
    // The sixth word is the keyword count. It claims 0x40000000 strings while a single short one
    // follows, so the decoder must check counts against the bytes left.
    huge.Word(kGpuProgramBlobMagic).Word(5).Word(0).Word(0).Word(0).Word(0x40000000).String("ONE");
    EXPECT_FALSE(DecodeSubProgramRecord(huge.m_Bytes.data(), huge.m_Bytes.size(), "x", record));
}

TEST(VornishProgram, ConstantBufferSizesAreBoundedWhereTheRecordIsRead)
{
    // Writes the smallest record that holds a constant buffer: no keywords, the code "x", no
    // bindings, an empty global scope, then "Props" with the given size and no parameters, and
    // finally no resources.
    auto record = [](uint32_t size) {
        RecordWriter w;
        w.Word(kGpuProgramBlobMagic).Word(5).Word(0).Word(0).Word(0);
        w.Word(0).String("x").Word(0).Word(0);
        w.Word(2).String("").Word(0).Word(0).String("Props").Word(size).Word(0);
        w.Word(0);
        return w.m_Bytes;
    };
    struct Case
    {
        uint32_t m_Size;
        bool m_Decodes;
    };
    // The limit is 65536 inclusive. 0x7FFFFFF0 still fits a signed 32-bit size, while 0xFFFFFFFF
    // would turn into -1 there, so both a plain upper bound and the unsigned reading are covered.
    for (const Case& c : {Case{0, true}, Case{16, true}, Case{65536, true}, Case{65537, false},
                          Case{0x7FFFFFF0, false}, Case{0xFFFFFFFF, false}})
    {
        ParserSubProgram decoded;
        const std::vector<uint8_t> bytes = record(c.m_Size);
        EXPECT_EQ(DecodeSubProgramRecord(bytes.data(), bytes.size(), "x", decoded), c.m_Decodes) << c.m_Size;
        if (c.m_Decodes)
            EXPECT_EQ(decoded.m_ConstantBuffers.at(0).m_Size, static_cast<int32_t>(c.m_Size));
        else
            EXPECT_TRUE(decoded.m_ConstantBuffers.empty());
    }
}

// Covers where the code of a sub-program comes from: the asset row if it decodes, otherwise the
// record's own code along with a warning. A row that decodes but is of a type the device cannot
// use gives null without a warning and does not fall back.
TEST(VornishProgram, SubProgramsFromAssetRowsAndTheirWarnings)
{
    ScopedKindDevice device(kGfxRendererOpenGLES3x, 2);
    GetGraphicsCaps().maxShaderStorageBindings = 8;
    FakeShaderAsset asset;
    asset.m_Rows[0] = SampleRecord();
    asset.m_Rows[1] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    asset.m_Rows[2] = SampleRecord(kGpuProgramMetalVS);

    // One record serves all cases. The "own" expected after row 0 was loaded therefore also shows
    // that its code was not replaced by the asset's.
    ParserSubProgram record;
    record.m_StageType = 5;
    record.m_Code = {'o', 'w', 'n'};
    const struct
    {
        const ShaderSubProgramSource* m_Asset;
        int32_t m_Index;
        const char* m_Warning; // empty: none
        const char* m_Code;    // null: no sub-program
    } cases[] = {
        {&asset, 0, "", "void main(){}"},
        {&asset, 9, "Failed to find expected binary shader data in 'Test/Asset'.", "own"},
        {nullptr, 0, "Failed to find expected binary shader data in '<unknown shader>'.", "own"},
        {&asset, 1, "Failed to load GpuProgram from binary shader data in 'Test/Asset'.", "own"},
        {&asset, 2, "", nullptr}, // a Metal row on an OpenGL ES device
    };
    for (const auto& c : cases)
    {
        LogCapture log;
        record.m_ProgramIndex = c.m_Index;
        UsedPropertyIDs used;
        SubProgram* subProgram = CreateSubProgram(record, &used, c.m_Asset);
        std::vector<std::string> warnings;
        // The sample's binding (3 to 40) logs a warning whenever it is decoded. It is filtered out
        // so that the list holds just the messages about finding and loading the row.
        for (const LogCapture::Entry& entry : log.Entries())
            if (entry.m_Message.find("channel binding") == std::string::npos)
                warnings.push_back(entry.m_Message);
        EXPECT_EQ(warnings, std::string(c.m_Warning).empty() ? std::vector<std::string>{}
                                                             : std::vector<std::string>{c.m_Warning})
            << c.m_Index;
        if (c.m_Code == nullptr)
        {
            EXPECT_EQ(subProgram, nullptr);
            continue;
        }
        ASSERT_NE(subProgram, nullptr);
        EXPECT_EQ(std::string(subProgram->m_Code.begin(), subProgram->m_Code.end()), c.m_Code);
        DeleteSubProgram(subProgram);
    }
}

TEST(VornishProgram, DecodedParametersAreRegistered)
{
    ScopedKindDevice device(kGfxRendererOpenGLES3x, 2);
    GetGraphicsCaps().maxShaderStorageBindings = 8;
    FakeShaderAsset asset;
    asset.m_Rows[0] = SampleRecord();
    ParserSubProgram record;
    record.m_ProgramIndex = 0;
    UsedPropertyIDs used;
    SubProgram* subProgram = CreateSubProgram(record, &used, &asset);
    ASSERT_NE(subProgram, nullptr);

    const GpuProgramParameters& parameters = subProgram->m_Parameters;
    ASSERT_EQ(parameters.GetValueParams().size(), 1u);
    EXPECT_EQ(parameters.GetValueParams()[0].m_NameID, GetShaderPropertyId("_Color"));
    ASSERT_EQ(parameters.GetConstantBuffers().size(), 1u);
    const GpuProgramParameters::ConstantBuffer& buffer = parameters.GetConstantBuffers()[0];
    EXPECT_EQ(buffer.m_Size, 32); // 20 rounded up to 16
    EXPECT_EQ(buffer.m_BindIndex, 7);
    EXPECT_EQ(buffer.m_ValueParams.size(), 2u);
    EXPECT_TRUE(parameters.IsReady());
    EXPECT_EQ(parameters.GetTextureParams().size(), 2u);
    EXPECT_EQ(parameters.GetBufferParams().size(), 2u); // binding-indexed on OpenGL ES: slot 0 is empty
    EXPECT_EQ(parameters.GetBufferParams()[0].m_NameID, -1);

    // The used set holds values, textures and buffers, including the members of "Props", but not
    // the name "Props" itself.
    UsedPropertyIDs expected;
    for (const char* name : {"_Color", "_Tint", "_Xf", "_MainTex", "_Cube", "_Data"})
        AddUsedPropertyID(expected, GetShaderPropertyId(name));
    EXPECT_EQ(used, expected);
    EXPECT_EQ(subProgram->m_TargetsMask, 1u << 2);
    // The device is given the rounded size of 32, not the 20 stored in the record.
    const std::vector<std::pair<int32_t, int32_t>> registered = {{GetShaderPropertyId("Props"), 32}};
    EXPECT_EQ(device->m_ConstantBuffers, registered);
    DeleteSubProgram(subProgram);
}

// Builds the same three records twice and changes only the native shadow map capability. Without
// it, the SHADOWS_NATIVE record is dropped and the others move up by one, so index 0 is the record
// without keywords.
TEST(VornishProgram, BuildProgramSkipsNativeShadowVariantsAndCreatesTheFirstProgram)
{
    ScopedKindDevice device(kGfxRendererOpenGLES3x, 2);
    ScopedProgramFactory factory(kGpuProgramFamilyGLSL);
    ParserProgramList records(3);
    for (ParserSubProgram& record : records)
        record.m_StageType = 5;
    records[0].m_Keywords = Keywords({"SHADOWS_NATIVE"});
    records[2].m_Keywords = Keywords({"SHADOWS_DEPTH"});

    GetGraphicsCaps().hasNativeShadowMaps = false;
    Program* program = BuildProgram(records, kProgramSlotVertex, 3, nullptr, nullptr, kMemShader);
    ASSERT_EQ(program->GetVariants().size(), 2u);
    // Only the first remaining variant gets its GPU program during the build; the next one has
    // none yet.
    EXPECT_NE(program->GetVariants()[0]->m_GpuProgram, nullptr);
    EXPECT_EQ(program->GetVariants()[1]->m_GpuProgram, nullptr);
    // The answer comes from SHADOWS_DEPTH, as the SHADOWS_NATIVE record did not become a variant.
    EXPECT_TRUE(program->UsesShadowKeywords());
    EXPECT_EQ(ScopedProgramFactory::Created(), std::vector<int32_t>{5});
    program->Release(kMemShader);

    GetGraphicsCaps().hasNativeShadowMaps = true;
    program = BuildProgram(records, kProgramSlotVertex, 3, nullptr, nullptr, kMemShader);
    EXPECT_EQ(program->GetVariants().size(), 3u);
    program->Release(kMemShader);
}
} // namespace
} // namespace Nuvra::Vornish
