// The shader asset: parsing with its fallbacks to the default parsed
// shader, the sub-program blob (decompression, table bounds, damaged
// data), the shadow-caster pass, the global maximum LOD, and the stored form.

#include "Runtime/Core/Services/GpuProgramBlob.h"
#include "Runtime/Files/Compression/CompressionType.h"
#include "Runtime/Files/Compression/ICompressor.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Serialize/BinaryStreamReader.h"
#include "Runtime/Serialize/CopyBySerialization.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/GpuProgramTypes.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"
#include "Tests/Runtime/Shaders/VornishSamples.h"
#include "Tests/Runtime/Shaders/VornishTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
using Testing::ScopedKindDevice;
using Testing::ScopedProgramFactory;

using Testing::PlainRecord;

// The decompressed blob: count, then (offset, size) rows, then the rows.
std::vector<uint8_t> MakeBlob(const std::vector<std::vector<uint8_t>>& rows)
{
    std::vector<uint8_t> blob;
    // Appends a value low byte first, whatever the host's byte order: 0x01020304 becomes 04 03 02
    // 01.
    const auto word = [&](uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            blob.push_back(uint8_t(value >> (8 * i)));
    };
    word(static_cast<uint32_t>(rows.size()));
    // Row data starts right after the table. Two rows of 3 and 5 bytes give 4 + 8 * 2 = 20 for the
    // first offset, 23 for the second and a blob of 28 bytes.
    uint32_t offset = 4 + 8 * static_cast<uint32_t>(rows.size());
    for (const auto& row : rows)
    {
        word(offset);
        word(static_cast<uint32_t>(row.size()));
        offset += static_cast<uint32_t>(row.size());
    }
    // Rows follow in table order without padding, which is what the running offset above assumes.
    for (const auto& row : rows)
        blob.insert(blob.end(), row.begin(), row.end());
    return blob;
}

// Packs bytes with LZ4 in the form SetSubProgramBlob takes. The caller must keep the unpacked size
// itself, since it is passed separately.
std::vector<uint8_t> Compress(const std::vector<uint8_t>& bytes)
{
    ICompressor* compressor = CreateCompressor(kCompressionLz4, kMemTempAlloc);
    // Small or random input can grow when compressed, so the buffer leaves generous room beyond
    // the input size.
    std::vector<uint8_t> out(bytes.size() * 2 + 64);
    // Goes in as the capacity of the buffer and comes back as the number of bytes produced, to
    // which the result is then cut.
    size_t written = out.size();
    EXPECT_TRUE(compressor->CompressMemory(bytes.data(), bytes.size(), out.data(), written, 5));
    NUVRA_DELETE(compressor, kMemTempAlloc);
    out.resize(written);
    return out;
}

// The stored layout of a shader, written field by field.
struct StoredShader
{
    EngineString m_Name{"Stored"};
    EngineString m_Script;
    EngineString m_PathName;
    uint32_t m_DecompressedSize = 0;
    dynamic_array<uint8_t> m_Blob{kMemTempAlloc};
    dynamic_array<PPtr<Shader>> m_Dependencies{kMemTempAlloc};
    bool m_Baked = false;

    // The order, the field names and the alignment steps are the layout itself. One test compares
    // these bytes with what a real Shader writes, so a change here must match the Shader's own
    // transfer. The stored names are the strings, which for "decompressedSize" differs from the
    // member's name.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Name, "m_Name");
        transfer.Align();
        transfer.Transfer(m_Script, "m_Script");
        transfer.Align();
        transfer.Transfer(m_PathName, "m_PathName");
        transfer.Align();
        transfer.Transfer(m_DecompressedSize, "decompressedSize");
        transfer.Transfer(m_Blob, "m_SubProgramBlob");
        transfer.Align();
        transfer.Transfer(m_Dependencies, "m_Dependencies");
        transfer.Transfer(m_Baked, "m_ShaderIsBaked");
        transfer.Align();
    }
};

// Both passes use programs 0 and 1, so a blob of two rows serves the whole text. The tag "gles3 "
// includes its trailing space and has to equal the renderer tag set by the fixture.
const char* const kTwoPassText = "Shader \"T/Asset\" { SubShader { Pass { Name \"Main\""
                                 " Program \"vp\" { SubProgram \"gles3 \" { GpuProgramIndex 0 } }"
                                 " Program \"fp\" { SubProgram \"gles3 \" { GpuProgramIndex 1 } } }"
                                 " Pass { Tags { \"LightMode\"=\"ShadowCaster\" }"
                                 " Program \"vp\" { SubProgram \"gles3 \" { GpuProgramIndex 0 } }"
                                 " Program \"fp\" { SubProgram \"gles3 \" { GpuProgramIndex 1 } } } } }";

// Provides a GLES3 test device and a GLSL program factory for parsing, and owns the shaders made
// by the tests. The destructor's body destroys the shaders before the members go, so the device
// and the factory are still in place at that moment.
class ShaderAssetTest : public ::testing::Test
{
protected:
    ShaderAssetTest() : m_Device(kGfxRendererOpenGLES3x, 2), m_Factory(kGpuProgramFamilyGLSL)
    {
        GetGraphicsCaps().rendererTags = {"gles3 "};
    }
    ~ShaderAssetTest() override
    {
        for (Shader* shader : m_Shaders)
            DestroySingleObject(shader);
    }

    // Gives an empty registered shader without blob or text, owned by the fixture.
    Shader* Make()
    {
        Shader* shader = static_cast<Shader*>(Shader::Produce(kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(shader);
        m_Shaders.push_back(shader);
        return shader;
    }

    // A shader with its two programs' blob, then the text.
    Shader* MakeWithText(const char* text)
    {
        Shader* shader = Make();
        // Row 0 is the vertex program and row 1 the fragment program, matching GpuProgramIndex 0
        // and 1 in the texts.
        const std::vector<uint8_t> blob = MakeBlob({PlainRecord("vertex"), PlainRecord("fragment")});
        const std::vector<uint8_t> packed = Compress(blob);
        // The blob has to be set before the text, because SetScriptText parses at once and the
        // parse takes its programs from the blob.
        shader->SetSubProgramBlob(packed.data(), packed.size(), static_cast<uint32_t>(blob.size()));
        shader->SetScriptText(text);
        return shader;
    }

    ScopedKindDevice m_Device;
    ScopedProgramFactory m_Factory;
    std::vector<Shader*> m_Shaders;
};

TEST_F(ShaderAssetTest, ATextWithoutSubShadersFallsBackWithItsMessages)
{
    // Two captures are needed because the failure is reported in two ways: as console prints and
    // as a log entry tied to the shader's instance ID.
    ConsoleCapture console;
    LogCapture log;
    Shader* shader = Make();
    EXPECT_FALSE(shader->SetScriptText("Shader \"T/Nothing\" { }"));
    EXPECT_FALSE(shader->IsSupported());
    // The name is taken from the text even though the parse is refused.
    EXPECT_STREQ(shader->GetName(), "T/Nothing");
    // An assertion, not an expectation, since the next lines index the first two prints.
    ASSERT_GE(console.Prints().size(), 2u);
    EXPECT_EQ(console.Prints()[0].m_Text, "ERROR: Shader ");
    EXPECT_EQ(console.Prints()[1].m_Text, "T/Nothing - Has No SubShaders - Setting to default shader.\n");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, "No valid subshaders in 'T/Nothing'.shader");
    EXPECT_EQ(log.Entries()[0].m_InstanceID, shader->GetInstanceID());

    // A valid text afterwards parses and leaves the fallback.
    const std::vector<uint8_t> blob = MakeBlob({PlainRecord("vertex"), PlainRecord("fragment")});
    const std::vector<uint8_t> packed = Compress(blob);
    shader->SetSubProgramBlob(packed.data(), packed.size(), static_cast<uint32_t>(blob.size()));
    // The same object is used again, so this also shows that an earlier failure leaves nothing
    // behind that blocks a later parse.
    EXPECT_TRUE(shader->SetScriptText(kTwoPassText));
    EXPECT_TRUE(shader->IsSupported());
    ASSERT_NE(shader->GetParsedShader(), nullptr);
    EXPECT_EQ(shader->GetParsedShader()->GetSubShader(0).GetPassCount(), 2);
    // The blob went into the parse and is not kept.
    EXPECT_TRUE(shader->GetSubProgramBlob().empty());
}

TEST_F(ShaderAssetTest, BlobRowsAreBoundedByTheTableAndTheBlob)
{
    Shader* shader = Make();
    const uint8_t* data = nullptr;
    size_t size = 0;
    // The unpacked blob is 28 bytes: the count, two table rows of 8 bytes, then 3 and 5 bytes of
    // data at offsets 20 and 23. The damaged variants below are built from these positions.
    const std::vector<uint8_t> blob = MakeBlob({{1, 2, 3}, {4, 5, 6, 7, 8}});
    const std::vector<uint8_t> packed = Compress(blob);

    // An announced size of 0 means no sub-programs, even when the packed bytes themselves are
    // valid.
    shader->SetSubProgramBlob(packed.data(), packed.size(), 0);
    EXPECT_FALSE(shader->GetSubProgramData(0, data, size));

    shader->SetSubProgramBlob(packed.data(), packed.size(), static_cast<uint32_t>(blob.size()));
    ASSERT_TRUE(shader->GetSubProgramData(1, data, size));
    EXPECT_EQ(std::vector<uint8_t>(data, data + size), (std::vector<uint8_t>{4, 5, 6, 7, 8}));
    // Index 2 equals the row count and is the first one out of range. The refusal also resets both
    // outputs, so a caller does not keep the pointer and size of the row fetched before.
    EXPECT_FALSE(shader->GetSubProgramData(2, data, size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_FALSE(shader->GetSubProgramData(-1, data, size));

    // Damaged data: an announced size LZ4 could never give, a size that does
    // not match the decoded bytes, garbage input, a count past the blob and a
    // row past its end all leave no sub-programs.
    LogCapture log;
    // Almost 4 GiB is announced for a few dozen packed bytes, far beyond what LZ4's maximum ratio
    // of about 255 to 1 allows.
    shader->SetSubProgramBlob(packed.data(), packed.size(), 0xFFFFFFF0u);
    EXPECT_FALSE(shader->GetSubProgramData(0, data, size));
    // The packed data is intact here and decodes to 28 bytes, but 29 are announced; a mismatch of
    // one byte is enough to refuse it.
    shader->SetSubProgramBlob(packed.data(), packed.size(), static_cast<uint32_t>(blob.size()) + 1);
    EXPECT_FALSE(shader->GetSubProgramData(0, data, size));
    const std::vector<uint8_t> garbage(32, 0xFF);
    shader->SetSubProgramBlob(garbage.data(), garbage.size(), 64);
    EXPECT_FALSE(shader->GetSubProgramData(0, data, size));
    // The three refused blobs have left three log entries in all. The count is checked before the
    // next two cases, which decompress correctly and fail later, at the table.
    EXPECT_EQ(log.Entries().size(), 3u);

    std::vector<uint8_t> badCount = blob;
    // Byte 0 is the low byte of the count, so 2 becomes 200. Such a table would need 4 + 8 * 200 =
    // 1604 bytes, while the blob has 28.
    badCount[0] = 200;
    std::vector<uint8_t> packedBadCount = Compress(badCount);
    shader->SetSubProgramBlob(packedBadCount.data(), packedBadCount.size(), static_cast<uint32_t>(badCount.size()));
    EXPECT_FALSE(shader->GetSubProgramData(0, data, size));
    std::vector<uint8_t> badRow = blob;
    // Row 1 starts at byte 4 + 8 = 12 with its offset, and its size follows at byte 16. With 200
    // there, the row would end at 23 + 200 = 223, past the 28 bytes of the blob.
    badRow[16] = 200; // the size of row 1
    std::vector<uint8_t> packedBadRow = Compress(badRow);
    shader->SetSubProgramBlob(packedBadRow.data(), packedBadRow.size(), static_cast<uint32_t>(badRow.size()));
    // Row bounds are checked one row at a time: the damaged second row does not take the valid
    // first one with it.
    EXPECT_TRUE(shader->GetSubProgramData(0, data, size));
    EXPECT_FALSE(shader->GetSubProgramData(1, data, size));
}

TEST_F(ShaderAssetTest, TheShadowCasterPassIsFoundWhateverItsCase)
{
    Shader* shader = MakeWithText(kTwoPassText);
    ASSERT_TRUE(shader->IsSupported());
    ASSERT_NE(shader->GetShadowCasterPass(), nullptr);
    // The first pass has no LightMode tag, so the caster is the second one, index 1.
    EXPECT_EQ(shader->GetShadowCasterPassIndex(), 1u);
    EXPECT_EQ(shader->GetShadowCasterPass(), &shader->GetParsedShader()->GetSubShader(0).GetPass(1));
    // Starts at a value that is no valid index, so the 1 below must have been written by the call.
    int passIndex = -1;
    EXPECT_EQ(shader->GetShadowCasterPassOfSubShader(0, passIndex), shader->GetShadowCasterPass());
    EXPECT_EQ(passIndex, 1);
}

TEST_F(ShaderAssetTest, AMaterialHashesItsShadowCasterStateByKeywords)
{
    Shader* shader = MakeWithText(kTwoPassText);
    Material* material = Material::CreateFromShader(shader, 0);
    // The caller holds a reference to the returned data and gives it back with Release, as both
    // are at the end of the test.
    SharedMaterialData* first = material->AcquireSharedData();
    const uint32_t plain = first->m_ShadowCasterHash;
    EXPECT_NE(plain, 0u);
    material->EnableKeyword("TEST_CASTER_KEYWORD");
    // Enabling a keyword makes the next acquire return data with a new hash. The data acquired
    // earlier is still held and must keep its old hash, so a holder does not see the state change
    // under it.
    SharedMaterialData* second = material->AcquireSharedData();
    EXPECT_NE(second->m_ShadowCasterHash, plain);
    EXPECT_EQ(first->m_ShadowCasterHash, plain);
    // Both references are given back before the material is destroyed.
    first->Release(kMemMaterial);
    second->Release(kMemMaterial);
    DestroySingleObject(material);
}

TEST_F(ShaderAssetTest, FadeValuesFollowTheDisableBatchingTag)
{
    // Each row gives a subshader tag and the expected answers for fade values 0 and 0.5. Without
    // the tag neither value counts, "True" makes both count, and "LodFading" makes just the
    // nonzero one count.
    const struct
    {
        const char* m_Tag;
        bool m_AtZero, m_AtHalf;
    } cases[] = {{"", false, false}, {"Tags { \"DisableBatching\"=\"True\" }", true, true},
                 {"Tags { \"DisableBatching\"=\"LodFading\" }", false, true}};
    for (const auto& c : cases)
    {
        // The tag is placed in the subshader, before its pass, and the rest of the text stays the
        // same, so a different answer can come from the tag alone.
        const std::string text = std::string("Shader \"T/Fade\" { SubShader { ") + c.m_Tag +
                                 " Pass { Program \"vp\" { SubProgram \"gles3 \" { GpuProgramIndex 0 } }"
                                 " Program \"fp\" { SubProgram \"gles3 \" { GpuProgramIndex 1 } } } } }";
        Shader* shader = MakeWithText(text.c_str());
        ASSERT_TRUE(shader->IsSupported()) << c.m_Tag;
        EXPECT_EQ(shader->UsesFadeValue(0.0f), c.m_AtZero) << c.m_Tag;
        EXPECT_EQ(shader->UsesFadeValue(0.5f), c.m_AtHalf) << c.m_Tag;
    }
}

TEST_F(ShaderAssetTest, SettingTheSameGlobalMaximumLODTwiceReselectsOnce)
{
    Shader* shader = MakeWithText(kTwoPassText);
    ASSERT_TRUE(shader->IsSupported());
    // The limit is static and shared by all shaders, so it is remembered here and restored by the
    // last call of the test.
    const int32_t saved = Shader::GetGlobalMaximumLOD();
    // One below the current value is certain to be a change, whatever the limit was before.
    Shader::SetGlobalMaximumLOD(saved - 1);
    EXPECT_EQ(shader->GetActiveSubShaderIndex(), 0);
    // A changed value runs the subshader choice again; the same value does not.
    shader->GetParsedShader()->m_ActiveSubShader = 5;
    // The text has a single subshader, so a real choice could only give 0. The planted 5 is a
    // marker: if it survives the call, no choice was made.
    Shader::SetGlobalMaximumLOD(saved - 1);
    EXPECT_EQ(shader->GetActiveSubShaderIndex(), 5);
    // Restores the limit and serves as the second change: the marker is replaced by 0 again.
    Shader::SetGlobalMaximumLOD(saved);
    EXPECT_EQ(shader->GetActiveSubShaderIndex(), 0);
}

TEST_F(ShaderAssetTest, TheStoredBlobIsDecompressedOnReadAndNotWrittenAgain)
{
    StoredShader stored;
    stored.m_Script = kTwoPassText;
    const std::vector<uint8_t> blob = MakeBlob({PlainRecord("vertex"), PlainRecord("fragment")});
    const std::vector<uint8_t> packed = Compress(blob);
    // The unpacked size travels in its own field next to the packed bytes; the read needs both to
    // rebuild the rows.
    stored.m_DecompressedSize = static_cast<uint32_t>(blob.size());
    for (uint8_t byte : packed)
        stored.m_Blob.push_back(byte);
    const StoredData data = StoreWithTree(stored, "Shader");

    Shader* shader = Make();
    MemoryCacheReader provider(data.m_Bytes);
    BinaryStreamReader reader(kTransferNoFlags, kMemSerialization);
    reader.GetCachedReader().Open(&provider, 0, data.m_Bytes.size());
    shader->VirtualTransferRead(reader);
    // The read must end exactly at the last stored byte, which shows that the Shader's fields
    // match the layout of StoredShader.
    EXPECT_EQ(reader.GetCachedReader().Close(), data.m_Bytes.size());
    const uint8_t* row = nullptr;
    size_t size = 0;
    // The rows are available straight after the read. They are checked before AwakeAfterLoad,
    // because the parse it runs uses up the blob.
    ASSERT_TRUE(shader->GetSubProgramData(1, row, size));
    EXPECT_EQ(std::vector<uint8_t>(row, row + size), PlainRecord("fragment"));

    shader->AwakeAfterLoad(kAwakeLoadedFromFile);
    EXPECT_TRUE(shader->IsSupported());

    // Written back: no blob, and baked.
    StoredShader expected = stored;
    expected.m_DecompressedSize = 0;
    expected.m_Blob.clear();
    expected.m_Baked = true;
    // Starts from the stored values and changes three fields, so the comparison covers the others
    // too. The name, for example, must still be "Stored" in the output, although the script text
    // calls the shader "T/Asset".
    const StoredData expectedData = StoreWithTree(expected, "Shader");
    dynamic_array<uint8_t> written(kMemTempAlloc);
    WriteObjectToBytes(*shader, written, kTransferNoFlags);
    EXPECT_EQ(ToVector(written), ToVector(expectedData.m_Bytes));
}

TEST_F(ShaderAssetTest, ABakedShaderFindsItsFallbackAmongItsStoredDependenciesThenInTheNameMap)
{
    // Cuts off the opening of the text up to and including its first brace and space. What remains
    // still ends with the shader's closing brace, so a new opening in front makes a complete text.
    const std::string passes = std::string(kTwoPassText).substr(std::strlen("Shader \"T/Asset\" { "));
    const std::string baseText = "Shader \"T/Base\" { " + passes;
    Shader* base = MakeWithText(baseText.c_str());
    ASSERT_TRUE(base->IsSupported());
    // The fallback text: the two-pass subshader, then "Fallback" before the last brace.
    const std::string topText = "Shader \"T/Top\" { " + passes.substr(0, passes.size() - 1) + "Fallback \"T/Base\" }";

    // Builds a stored shader from the two choices and sends it through the real read and wake-up.
    // The fallback is resolved during the wake-up, so the name map has to be in its wanted state
    // before the call.
    const auto readStored = [&](bool baked, bool listBase)
    {
        StoredShader stored;
        stored.m_Script = topText.c_str();
        const std::vector<uint8_t> blob = MakeBlob({PlainRecord("vertex"), PlainRecord("fragment")});
        const std::vector<uint8_t> packed = Compress(blob);
        stored.m_DecompressedSize = static_cast<uint32_t>(blob.size());
        for (uint8_t byte : packed)
            stored.m_Blob.push_back(byte);
        // The dependency is stored as a reference to base, which therefore has to be registered
        // and alive when the result is read.
        if (listBase)
            stored.m_Dependencies.push_back(PPtr<Shader>(base));
        stored.m_Baked = baked;
        const StoredData data = StoreWithTree(stored, "Shader");
        Shader* shader = Make();
        MemoryCacheReader provider(data.m_Bytes);
        BinaryStreamReader reader(kTransferNoFlags, kMemSerialization);
        reader.GetCachedReader().Open(&provider, 0, data.m_Bytes.size());
        shader->VirtualTransferRead(reader);
        shader->AwakeAfterLoad(kAwakeLoadedFromFile);
        return shader;
    };

    // No name map: only the stored list can find the base, and only a baked
    // shader keeps it.
    Shader* baked = readStored(true, true);
    ASSERT_TRUE(baked->IsSupported());
    // One subshader comes from the shader's own text and one from "T/Base", making 2.
    EXPECT_EQ(baked->GetParsedShader()->GetSubShaderCount(), 2);
    {
        ConsoleCapture console;
        // The same stored list is given, but the shader is not baked, so the list does not help
        // and its own single subshader is left. The capture catches what is printed meanwhile.
        Shader* source = readStored(false, true);
        EXPECT_EQ(source->GetParsedShader()->GetSubShaderCount(), 1);
    }

    // A name the stored list lacks goes through the map, and joins the list.
    ScriptMapper* mapper = static_cast<ScriptMapper*>(ScriptMapper::Produce(kMemBaseObject, kCreateObjectDefault));
    RegisterRuntimeObject(mapper);
    mapper->AddShader(PPtr<Shader>(base), "T/Base");
    // The map is installed after the two cases above, which depend on its absence, and before the
    // next read, which depends on it.
    SetManagerInTable(kScriptMapperIndex, mapper);
    Shader* throughMap = readStored(true, false);
    EXPECT_EQ(throughMap->GetParsedShader()->GetSubShaderCount(), 2);
    // The list was stored empty, so its one entry was added by the lookup through the map.
    ASSERT_EQ(throughMap->GetDependencies().size(), 1u);
    EXPECT_EQ(throughMap->GetDependencies()[0].GetInstanceID(), base->GetInstanceID());
    // As in the name map tests, the slot is cleared before its manager is destroyed.
    SetManagerInTable(kScriptMapperIndex, nullptr);
    DestroySingleObject(mapper);
}

// Regression: the data writer parses a shader before writing it, and the
// parse consumes the blob; a tool's shader must still be written with its
// programs, or every shader read back from a built Data folder has none.
TEST_F(ShaderAssetTest, AToolsShaderIsWrittenWithItsBlobAfterTheParse)
{
    const std::vector<uint8_t> blob = MakeBlob({PlainRecord("vertex"), PlainRecord("fragment")});
    const std::vector<uint8_t> packed = Compress(blob);
    Shader* written = Make();
    // Unlike SetSubProgramBlob, this call also keeps the packed bytes for a later write, so they
    // outlast the parse on the next line.
    written->SetSubProgramBlobToWrite(packed.data(), packed.size(), static_cast<uint32_t>(blob.size()));
    ASSERT_TRUE(written->SetScriptText(kTwoPassText));
    ASSERT_TRUE(written->GetSubProgramBlob().empty()) << "the parse took the blob";

    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    // Written after the parse on purpose: at this point the normal blob is already empty, and the
    // programs can come only from the copy kept for writing.
    WriteObjectToBytes(*written, bytes, kTransferNoFlags);
    // A separate object is read into, so the rows found below must come from the bytes.
    Shader* read = Make();
    ReadObjectFromBytes(*read, bytes, kTransferNoFlags);
    const uint8_t* row = nullptr;
    size_t size = 0;
    ASSERT_TRUE(read->GetSubProgramData(0, row, size));
    EXPECT_EQ(std::vector<uint8_t>(row, row + size), PlainRecord("vertex"));
    // Waking the shader parses its text with the blob just read, so being supported shows that the
    // programs work after the round trip. The row is compared first because this parse consumes
    // the blob.
    read->AwakeAfterLoad(kAwakeLoadedFromFile);
    EXPECT_TRUE(read->IsSupported());
}
} // namespace
} // namespace Nuvra
