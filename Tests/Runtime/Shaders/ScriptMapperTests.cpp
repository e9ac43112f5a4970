// The shader name map: lookups with old names and hidden duplicates, the
// parser's lookup, and the stored field list with its reduced form.
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// Transfer flag for the reduced form, bit 25. Write and Read take it as their flags argument, and
// both sides of a round trip must use the same flags.
constexpr uint32_t kOnlyPreloadedShaderMap = 1u << 25;

// Puts one mapper into the manager table, so that lookups going through the table reach the same
// object the tests fill through m_Mapper. Shaders and extra mappers are owned by the fixture's
// lists, and a test that destroys one itself has to take it off its list first.
class ScriptMapperTest : public ::testing::Test
{
protected:
    ScriptMapperTest()
    {
        m_Mapper = static_cast<ScriptMapper*>(ScriptMapper::Produce(kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(m_Mapper);
        SetManagerInTable(kScriptMapperIndex, m_Mapper);
    }
    ~ScriptMapperTest() override
    {
        // The slot is emptied before the mapper dies, so the table does not keep a pointer to a
        // destroyed manager. Emptying it again is harmless when a test has already done so.
        SetManagerInTable(kScriptMapperIndex, nullptr);
        DestroySingleObject(m_Mapper);
        for (Shader* shader : m_Shaders)
            DestroySingleObject(shader);
    }

    // The fixture owns the returned shader. Registration comes before use because the name map and
    // the dependency list refer to shaders by instance ID.
    Shader* MakeShader(uint32_t hideFlags = 0)
    {
        Shader* shader = static_cast<Shader*>(Shader::Produce(kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(shader);
        shader->SetHideFlags(hideFlags);
        m_Shaders.push_back(shader);
        return shader;
    }

    // An extra mapper stays out of the manager table, so it is reached through the returned
    // pointer and leaves the installed one undisturbed.
    ScriptMapper* MakeMapper()
    {
        ScriptMapper* mapper = static_cast<ScriptMapper*>(ScriptMapper::Produce(kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(mapper);
        m_Others.push_back(mapper);
        return mapper;
    }

    // gtest runs TearDown before the fixture's destructor, so the extra mappers go while the
    // shaders they list still exist.
    void TearDown() override
    {
        for (ScriptMapper* mapper : m_Others)
            DestroySingleObject(mapper);
    }

    ScriptMapper* m_Mapper;
    std::vector<Shader*> m_Shaders;
    std::vector<ScriptMapper*> m_Others;
};

// Serializes the mapper with the given flags. Finish has to run before the bytes are used, since
// it ends the cached write; a failure there is reported but the function still returns.
dynamic_array<uint8_t> Write(ScriptMapper& mapper, uint32_t flags)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    MemoryCacheWriter provider(bytes);
    BinaryStreamWriter writer(flags);
    writer.GetCachedWriter().Open(&provider);
    mapper.VirtualTransferWrite(writer);
    EXPECT_TRUE(writer.GetCachedWriter().Finish());
    return bytes;
}

// Succeeds when the read ends exactly at the last byte without an error, so leftover bytes count
// as a failure just like a short stream. Close is evaluated first, then the error state.
bool Read(const dynamic_array<uint8_t>& bytes, ScriptMapper& mapper, uint32_t flags)
{
    MemoryCacheReader provider(bytes);
    BinaryStreamReader reader(flags, kMemSerialization);
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    mapper.VirtualTransferRead(reader);
    return reader.GetCachedReader().Close() == bytes.size() && !reader.GetCachedReader().HasError();
}

TEST_F(ScriptMapperTest, NamesAreExactAndOldNamesOfBuiltinShadersAreTranslated)
{
    Shader* diffuse = MakeShader();
    Shader* specular = MakeShader();
    m_Mapper->AddShader(diffuse, "Legacy Shaders/Diffuse");
    m_Mapper->AddShader(specular, "Legacy Shaders/Specular");
    struct Case
    {
        const char* name;
        Shader* expected;
    };
    // Each row pairs a requested name with the shader it must give. "Diffuse" reaches its shader
    // by translation, while "diffuse" fails because case counts. The leading space in " Glossy" is
    // part of the old name, so "Glossy" without it finds nothing.
    const Case cases[] = {
        {"Legacy Shaders/Diffuse", diffuse},
        {"Diffuse", diffuse},
        {"diffuse", nullptr},
        {" Glossy", specular},
        {"Glossy", nullptr},
        {"Hidden/Unknown", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_Mapper->FindShader(c.name), c.expected) << c.name;
    EXPECT_STREQ(GetUpdatedShaderName("Hidden/TerrainEngine/Splatmap/Lightmap-AddPass"),
                 "Hidden/TerrainEngine/Splatmap/Diffuse-AddPass");
    // The direct map lookup does not translate: "Diffuse" was found through FindShader above, but
    // the map holds just the full new name.
    EXPECT_EQ(m_Mapper->FindShaderInMap("Diffuse"), nullptr);
}

TEST_F(ScriptMapperTest, AShaderWithoutTheHiddenFlagsWinsOverAHiddenOne)
{
    // 0 then 61: the first; 61 then 0: the second.
    Shader* visible = MakeShader(0);
    Shader* hidden = MakeShader(61);
    m_Mapper->AddShader(visible, "Same");
    m_Mapper->AddShader(hidden, "Same");
    EXPECT_EQ(m_Mapper->FindShader("Same"), visible);

    // The reversed order gets its own mapper. Together the two halves rule out a plain first-wins
    // or last-wins rule: the visible shader wins from either position.
    ScriptMapper* other = MakeMapper();
    Shader* hiddenFirst = MakeShader(61);
    Shader* visibleSecond = MakeShader(0);
    other->AddShader(hiddenFirst, "Other");
    other->AddShader(visibleSecond, "Other");
    EXPECT_EQ(other->FindShader("Other"), visibleSecond);

    // A destroyed shader is skipped.
    ScriptMapper* third = MakeMapper();
    Shader* gone = MakeShader(0);
    // hiddenFirst is already listed in another mapper; one shader may be in several maps. Alive,
    // the unhidden second shader would win here, so getting the hidden one back shows that the
    // destroyed entry was passed over.
    third->AddShader(hiddenFirst, "Third");
    third->AddShader(gone, "Third");
    // The shader to destroy was the last one made, so pop_back removes exactly that entry. Left in
    // the list, it would be destroyed a second time by the fixture.
    m_Shaders.pop_back();
    DestroySingleObject(gone);
    EXPECT_EQ(third->FindShader("Third"), hiddenFirst);
}

TEST_F(ScriptMapperTest, TheParserLookupThroughTheMapRecordsItsFindOnce)
{
    ConsoleCapture quiet; // the unparsed shaders parse empty text
    Shader* fallback = MakeShader();
    m_Mapper->AddShader(fallback, "T/Fallback");
    std::vector<int32_t> dependencies;
    EXPECT_EQ(FindShaderForParser("T/Fallback", dependencies, 0), fallback);
    // The repeated lookup returns the same shader but must not add its ID again, so the list still
    // has one entry below.
    EXPECT_EQ(FindShaderForParser("T/Fallback", dependencies, 0), fallback);
    EXPECT_EQ(dependencies, std::vector<int32_t>{fallback->GetInstanceID()});
    // A miss gives null and records nothing.
    EXPECT_EQ(FindShaderForParser("T/Missing", dependencies, 0), nullptr);
    EXPECT_EQ(dependencies.size(), 1u);

    // Without a loaded manager nothing is found.
    SetManagerInTable(kScriptMapperIndex, nullptr);
    // m_Mapper still exists and still holds this name, so the null result comes from the empty
    // table slot alone.
    EXPECT_EQ(FindShaderForParser("T/Fallback", dependencies, 0), nullptr);
}

TEST_F(ScriptMapperTest, FieldListRoundTripsAndTheReducedFormSkipsTheMapUnlessPreloading)
{
    Shader* first = MakeShader();
    Shader* second = MakeShader();
    m_Mapper->AddShader(first, "A/First");
    m_Mapper->AddShader(second, "A/Second");

    ScriptMapper* copy = MakeMapper();
    ASSERT_TRUE(Read(Write(*m_Mapper, kTransferNoFlags), *copy, kTransferNoFlags));
    // The copy returns the very same Shader objects: the stream stores references to registered
    // shaders, not the shaders themselves.
    EXPECT_EQ(copy->FindShader("A/First"), first);
    EXPECT_EQ(copy->FindShader("A/Second"), second);

    ScriptMapper* guided = MakeMapper();
    // The tree and the bytes come from the same mapper, so the layout given to the guided read
    // describes exactly the data that was written.
    const StoredData stored = [&] {
        StoredData data;
        data.m_Tree = GenerateTree(*m_Mapper, "ScriptMapper");
        data.m_Bytes = Write(*m_Mapper, kTransferNoFlags);
        return data;
    }();
    ASSERT_TRUE(ReadGuided(stored, *guided, "ScriptMapper"));
    EXPECT_EQ(guided->FindShader("A/Second"), second);

    // The reduced form holds only the preload flag, and a reduced read
    // leaves the map of a manager that does not preload alone.
    const dynamic_array<uint8_t> reduced = Write(*m_Mapper, kOnlyPreloadedShaderMap);
    EXPECT_EQ(reduced.size(), 1u);
    // copy still has the full map from the first read. Finding "A/First" afterwards shows that the
    // reduced read did not clear it.
    ASSERT_TRUE(Read(reduced, *copy, kOnlyPreloadedShaderMap));
    EXPECT_EQ(copy->FindShader("A/First"), first);
    // With preloading on, the same flag no longer drops the map, so the output grows beyond the
    // single flag byte.
    m_Mapper->SetPreloadShaders(true);
    EXPECT_GT(Write(*m_Mapper, kOnlyPreloadedShaderMap).size(), 1u);
}

TEST_F(ScriptMapperTest, AShaderStoredTwiceKeepsItsFirstName)
{
    Shader* a = MakeShader();
    Shader* b = MakeShader();
    m_Mapper->AddShader(a, "Name/A");
    m_Mapper->AddShader(b, "Name/B");
    // Entries are stored by instance ID: point the later entry at the
    // shader of the earlier one.
    Shader* earlier = a->GetInstanceID() < b->GetInstanceID() ? a : b;
    // Which shader has the lower ID is not assumed; the expected names further down are chosen by
    // the same comparison.
    Shader* later = earlier == a ? b : a;
    dynamic_array<uint8_t> bytes = Write(*m_Mapper, kTransferNoFlags);
    const int32_t earlierID = earlier->GetInstanceID();
    const int32_t laterID = later->GetInstanceID();
    // Looks for the four bytes of the later ID as they lie in memory, which is also how the stream
    // holds them. With IDs 10 and 12, the entry for 12 is found and overwritten, leaving two
    // entries for 10 under different names.
    uint8_t* at = std::search(bytes.begin(), bytes.end(), reinterpret_cast<const uint8_t*>(&laterID),
                              reinterpret_cast<const uint8_t*>(&laterID) + 4);
    // Stops the test when the ID is not found, because the copy below would otherwise write past
    // the end of the array.
    ASSERT_NE(at, bytes.end());
    std::memcpy(at, &earlierID, 4);

    ScriptMapper* read = MakeMapper();
    ASSERT_TRUE(Read(bytes, *read, kTransferNoFlags));
    // Two stored entries for one shader collapse into one. The entry read first keeps its name,
    // and the other name then finds nothing, even though its original shader is still alive.
    EXPECT_EQ(read->GetShaders().GetObjectToName().size(), 1u);
    EXPECT_EQ(read->FindShader(earlier == a ? "Name/A" : "Name/B"), earlier);
    EXPECT_EQ(read->FindShader(earlier == a ? "Name/B" : "Name/A"), nullptr);
}
} // namespace
} // namespace Nuvra
