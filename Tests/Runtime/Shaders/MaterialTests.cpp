// Materials: saved and live properties, copy-on-write shared data,
// keywords, queues, instancing, applying a pass on the recording device,
// and the stored form through the plain, swapped and guided readers.

#include "Runtime/Core/Services/GpuProgramBlob.h"
#include "Runtime/Files/Compression/CompressionType.h"
#include "Runtime/Files/Compression/ICompressor.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Serialize/BinaryStreamReader.h"
#include "Runtime/Serialize/CopyBySerialization.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/SwappedBinaryStreamReader.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeGuidedReader.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/GpuProgramTypes.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Textures/Texture.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"
#include "Tests/Runtime/Shaders/VornishSamples.h"
#include "Tests/Runtime/Shaders/VornishTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Nuvra
{
namespace
{
using Testing::ScopedKindDevice;
using Testing::ScopedProgramFactory;

// The pass takes its source blend from _SrcMode, which lets a test change render state through a
// property. "gles3 " keeps its trailing blank because the fixture sets the renderer tag in the
// same form, and the two GpuProgramIndex values refer to the blob set there.
const char* const kShaderText =
    "Shader \"T/Mat\" { Properties { _Declared (\"D\", Float) = 0.25 _Tint (\"T\", Color) = (1, 0, 0, 1)"
    " _MainTex (\"M\", 2D) = \"white\" {} _SrcMode (\"S\", Float) = 1 }\n"
    " SubShader { Tags { \"Queue\"=\"AlphaTest\" } Pass { Blend [_SrcMode] Zero"
    " Program \"vp\" { SubProgram \"gles3 \" { GpuProgramIndex 0 } }"
    " Program \"fp\" { SubProgram \"gles3 \" { GpuProgramIndex 1 } } } } }";

// Stored layouts written field by field, so tests can make orders and
// duplicates a material itself would not write.
struct StoredTexEnv
{
    static constexpr const char* kTypeName = "NuvraTexEnv";
    PPtr<Texture> m_Texture;
    // Scale 1 and offset 0 are also what the stored-properties test expects to be written for
    // _MainTex, which its input leaves out.
    Vector2f m_Scale{1, 1};
    Vector2f m_Offset{0, 0};
    template <class T> void Transfer(T& transfer)
    {
        // The order of these calls is the order of the bytes, so moving one changes the stored
        // layout.
        transfer.Transfer(m_Texture, "m_Texture");
        // The flag goes into the type tree; the last test expects the same value from a real
        // material.
        transfer.Transfer(m_Scale, "m_Scale", 0x200000);
        transfer.Transfer(m_Offset, "m_Offset", 0x200000);
    }
};
struct StoredName
{
    static constexpr const char* kTypeName = "FastPropertyName";
    std::string name;
    template <class T> void Transfer(T& transfer)
    {
        transfer.Transfer(name, "name");
        // A string can have any length, so padding puts the value after it back on its boundary.
        transfer.Align();
    }
    // Needed by std::multimap, which thereby sorts the entries by the text of their names.
    bool operator<(const StoredName& other) const { return name < other.name; }
};
// kMaps: the stored tree names maps (what the guided reader needs); else
// plain lists in any order with any duplicates (the same bytes).
template <class Key, class Value, bool kMaps>
using StoredMap = std::conditional_t<kMaps, std::multimap<Key, Value>, std::vector<std::pair<Key, Value>>>;
// kMaps changes the container types but not the order of the fields: textures, floats, colours.
template <bool kMaps> struct StoredSheet
{
    static constexpr const char* kTypeName = "NuvraPropertySheet";
    StoredMap<StoredName, StoredTexEnv, kMaps> m_TexEnvs;
    StoredMap<StoredName, float, kMaps> m_Floats;
    StoredMap<StoredName, ColorRGBA, kMaps> m_Colors;
    template <class T> void Transfer(T& transfer)
    {
        transfer.Transfer(m_TexEnvs, "m_TexEnvs");
        transfer.Transfer(m_Floats, "m_Floats");
        transfer.Transfer(m_Colors, "m_Colors");
    }
};
// Mirrors a whole material record. Field order and alignment have to agree with what the material
// itself writes, since a test compares the two byte for byte.
template <bool kMaps = false> struct StoredMaterial
{
    EngineString m_Name{"Stored"};
    PPtr<Shader> m_Shader;
    std::string m_Keywords;
    uint32_t m_LightmapFlags = 5;
    // -1 means no custom queue, the value a material also reports after SetShader.
    int32_t m_Queue = -1;
    StoredMap<std::string, std::string, kMaps> m_Tags;
    StoredSheet<kMaps> m_Sheet;
    template <class T> void Transfer(T& transfer)
    {
        transfer.Transfer(m_Name, "m_Name");
        transfer.Align();
        transfer.Transfer(m_Shader, "m_Shader");
        transfer.Transfer(m_Keywords, "m_ShaderKeywords");
        transfer.Align();
        transfer.Transfer(m_LightmapFlags, "m_LightmapFlags");
        transfer.Transfer(m_Queue, "m_CustomRenderQueue");
        transfer.Transfer(m_Tags, "stringTagMap");
        transfer.Transfer(m_Sheet, "m_SavedProperties");
    }
};

class MaterialTest : public ::testing::Test
{
protected:
    // Device and factory are members, so they exist before the shader is made and outlive the
    // destructor body that destroys the objects.
    MaterialTest() : m_Device(kGfxRendererOpenGLES3x, 2), m_Factory(kGpuProgramFamilyGLSL)
    {
        GetGraphicsCaps().rendererTags = {"gles3 "};
        m_Shader = static_cast<Shader*>(Shader::Produce(kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(m_Shader);
        EXPECT_TRUE(Testing::SetVertexFragmentBlob(*m_Shader));
        EXPECT_TRUE(m_Shader->SetScriptText(kShaderText));
    }
    ~MaterialTest() override
    {
        // Materials go first, while the shader they refer to still exists.
        for (Material* material : m_Materials)
            DestroySingleObject(material);
        DestroySingleObject(m_Shader);
    }
    Material* Make()
    {
        Material* material = Material::CreateFromShader(m_Shader, 0);
        m_Materials.push_back(material);
        return material;
    }
    // A registered material with no shader assigned and no live values built, for reading stored
    // data into or as a base size. The fixture destroys it like those from Make.
    Material* Blank()
    {
        Material* material = static_cast<Material*>(Material::Produce(kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(material);
        m_Materials.push_back(material);
        return material;
    }

    ScopedKindDevice m_Device;
    ScopedProgramFactory m_Factory;
    Shader* m_Shader = nullptr;
    std::vector<Material*> m_Materials;
    const int32_t m_Declared = GetShaderPropertyId("_Declared");
    // Not among the Properties in kShaderText, so writes to it stay out of the saved form.
    const int32_t m_Undeclared = GetShaderPropertyId("_NotInShader");
};

TEST_F(MaterialTest, FloatWritesReachTheSavedFormOnlyForDeclaredProperties)
{
    Material* material = Make();
    EXPECT_FLOAT_EQ(material->GetFloat(m_Declared), 0.25f);
    material->SetFloat(m_Declared, 3.0f);
    EXPECT_FLOAT_EQ(material->GetFloat(m_Declared), 3.0f);
    EXPECT_FLOAT_EQ(material->GetSavedProperties().m_Floats.at(m_Declared), 3.0f);

    material->SetFloat(m_Undeclared, 7.0f);
    EXPECT_FLOAT_EQ(material->GetFloat(m_Undeclared), 7.0f);
    EXPECT_EQ(material->GetSavedProperties().m_Floats.count(m_Undeclared), 0u);
    // Reset brings the live values back from the saved ones, so a value that was in the live sheet
    // alone is gone and the getter falls back to 0.
    material->Reset();
    EXPECT_FALSE(material->HasProperty(m_Undeclared));
    EXPECT_FLOAT_EQ(material->GetFloat(m_Undeclared), 0.0f);

    const int32_t color = GetShaderPropertyId("_NotInShaderColor");
    EXPECT_FALSE(material->HasProperty(color));
    // An absent colour reads as zero in all four components, alpha included.
    EXPECT_EQ(material->GetColor(color), (ColorRGBA{0, 0, 0, 0}));
    material->SetColor(color, ColorRGBA{0.5f, 0.25f, 1, 1});
    EXPECT_TRUE(material->HasProperty(color));
    EXPECT_EQ(material->GetColor(color), (ColorRGBA{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(material->GetSavedProperties().m_Colors.count(color), 0u);

    // An absent texture gives scale 1 and offset 0, not four zeros, so coordinates stay unchanged.
    const Vector4f none = material->GetTextureScaleAndOffset(GetShaderPropertyId("_NoTexture"));
    EXPECT_EQ((std::vector<float>{none.x, none.y, none.z, none.w}), (std::vector<float>{1, 1, 0, 0}));
}

TEST_F(MaterialTest, ComponentWritesChangeOneValueInBothForms)
{
    Material* material = Make();
    const int32_t tint = GetShaderPropertyId("_Tint"), mainTex = GetShaderPropertyId("_MainTex");
    // _Tint starts as (1, 0, 0, 1) from the shader's default; index 1 is green, which gives (1,
    // 0.5, 0, 1).
    material->SetColorComponent(tint, 1, 0.5f);
    material->SetColorComponent(tint, 4, 9.0f); // no such component: nothing
    EXPECT_EQ(material->GetColor(tint), (ColorRGBA{1, 0.5f, 0, 1}));
    EXPECT_EQ(material->GetSavedProperties().m_Colors.at(tint), (ColorRGBA{1, 0.5f, 0, 1}));

    // In the live vector, components 0 and 1 are the scale, 2 and 3 the offset. The saved form
    // keeps the two apart, so component 2 ends up in m_Offset.x.
    material->SetTextureScaleAndOffsetComponent(mainTex, 2, 0.25f);
    const Vector4f st = material->GetTextureScaleAndOffset(mainTex);
    EXPECT_EQ((std::vector<float>{st.x, st.y, st.z, st.w}), (std::vector<float>{1, 1, 0.25f, 0}));
    EXPECT_FLOAT_EQ(material->GetSavedProperties().m_TexEnvs.at(mainTex).m_Offset.x, 0.25f);
}

TEST_F(MaterialTest, QueuesKeywordsAndTags)
{
    Material* material = Make();
    // 2450 comes from the shader's AlphaTest tag and applies while the material has no custom
    // queue.
    EXPECT_EQ(material->GetActualRenderQueue(), 2450);
    // -5 counts as no custom queue, so the shader's queue stays in force.
    material->SetCustomRenderQueue(-5);
    EXPECT_EQ(material->GetActualRenderQueue(), 2450);
    material->SetCustomRenderQueue(3100);
    EXPECT_EQ(material->GetActualRenderQueue(), 3100);
    material->SetTagByName("RenderType", "Opaque");
    // Assigning a shader, even the one already in use, drops the custom queue and the material's
    // own tags.
    material->SetShader(m_Shader);
    EXPECT_EQ(material->GetCustomRenderQueue(), -1);
    EXPECT_EQ(material->GetTag(GetShaderTagId("RenderType")), -1);

    // B is enabled before A, yet the text lists them by name, and enabling A again adds no second
    // entry.
    material->EnableKeyword("TEST_MAT_B");
    material->EnableKeyword("TEST_MAT_A");
    EXPECT_EQ(material->GetShaderKeywordsText(), "TEST_MAT_A TEST_MAT_B");
    material->EnableKeyword("TEST_MAT_A");
    EXPECT_EQ(material->GetShaderKeywordsText(), "TEST_MAT_A TEST_MAT_B");
    EXPECT_EQ(material->GetShaderKeywords(), (std::vector<std::string>{"TEST_MAT_A", "TEST_MAT_B"}));

    const int before = ShaderKeywordMap::GetCount();
    // Disabling an unknown name registers it: the shared count grows by one and the new keyword
    // gets the index held in before. This needs a name used nowhere else in the test program, as a
    // known one would leave the count alone.
    material->DisableKeyword("TEST_MAT_NEVER_USED");
    ASSERT_EQ(ShaderKeywordMap::GetCount(), before + 1);
    EXPECT_STREQ(ShaderKeywordMap::GetName(before), "TEST_MAT_NEVER_USED");
    EXPECT_EQ(material->GetShaderKeywordsText(), "TEST_MAT_A TEST_MAT_B");
}

TEST_F(MaterialTest, InstancesCopiesAndSharedSnapshots)
{
    Material* material = Make();
    material->SetFloat(m_Declared, 2.0f);
    // 77 identifies the owner. The first call makes a copy for it; asking again with that copy and
    // the same owner returns the copy itself.
    Material* instance = Material::GetInstantiated(material, 77);
    m_Materials.push_back(instance);
    EXPECT_NE(instance, material);
    EXPECT_EQ(std::string(instance->GetName()), "T/Mat (Instance)");
    EXPECT_EQ(Material::GetInstantiated(instance, 77), instance);
    EXPECT_FLOAT_EQ(instance->GetFloat(m_Declared), 2.0f);

    // Copying from itself keeps the saved maps.
    material->CopyPropertiesFromMaterial(*material);
    EXPECT_FLOAT_EQ(material->GetSavedProperties().m_Floats.at(m_Declared), 2.0f);
    EXPECT_FLOAT_EQ(material->GetFloat(m_Declared), 2.0f);

    // The extra reference makes the data shared, so the next write has to go to a new copy: the
    // snapshot keeps 2 while the material reads 9.
    SharedMaterialData* held = material->AcquireSharedData();
    material->SetFloat(m_Declared, 9.0f);
    EXPECT_NE(material->GetSharedDataIfAny(), held);
    EXPECT_FLOAT_EQ(held->m_Properties.GetFloatAt(held->m_Properties.FindEntry(kShaderPropFloat, m_Declared)), 2.0f);
    EXPECT_FLOAT_EQ(material->GetFloat(m_Declared), 9.0f);
    // Gives back the reference taken by AcquireSharedData; without this the old snapshot would
    // stay in memory.
    held->Release(kMemMaterial);
}

// A device object that counts the live ones.
class CountedDeviceObject final : public ThreadSharedObject
{
public:
    static inline int s_Live = 0;
    CountedDeviceObject() { ++s_Live; }

protected:
    // Protected, so outside code cannot delete an object directly and has to go through its
    // reference count.
    ~CountedDeviceObject() override { --s_Live; }
};

TEST_F(MaterialTest, PassCachesReleaseTheirDeviceObjectsWhenPropertiesChangeAndWithTheMaterial)
{
    Material* material = Make();
    // A new material counts as changed until its caches were reset once.
    material->AcquireSharedData()->Release(kMemMaterial);
    // Done before the reference below is taken, since a later resize could move the caches and
    // leave it dangling.
    material->GetPassCaches().resize(2);
    MaterialPassCache& cache = material->GetPassCaches()[1];
    // The key 7 and the data 5 and 6 show afterwards which fields the reset clears.
    cache.m_Slots[2] = {NUVRA_NEW(CountedDeviceObject, kMemGfxDevice)(), 7, {5, 6}};
    // All zeros differ from the 3, 2, 1, 0 checked below, so that order must come from the reset.
    std::fill(std::begin(cache.m_Recency), std::end(cache.m_Recency), uint8_t{0});
    // Another holder keeps its own reference through the reset.
    CountedDeviceObject* shared = NUVRA_NEW(CountedDeviceObject, kMemGfxDevice)();
    // Makes two references: one for the test and one for the slot filled next.
    shared->AddRef();
    cache.m_Slots[0].m_Object = shared;
    ASSERT_EQ(CountedDeviceObject::s_Live, 2);

    // Nothing changed since the last build: the caches stay.
    material->AcquireSharedData()->Release(kMemMaterial);
    EXPECT_EQ(CountedDeviceObject::s_Live, 2);

    // The write marks the properties as changed, and after the next AcquireSharedData the caches
    // have been reset.
    material->SetFloat(m_Declared, 3.0f);
    material->AcquireSharedData()->Release(kMemMaterial);
    // The object held by slot 2 alone is destroyed; the shared one lives on through the test's
    // reference.
    EXPECT_EQ(CountedDeviceObject::s_Live, 1);
    EXPECT_EQ(shared->GetRefCount(), 1);
    EXPECT_EQ(cache.m_Slots[0].m_Object, nullptr);
    EXPECT_EQ(cache.m_Slots[2].m_Object, nullptr);
    EXPECT_EQ(cache.m_Slots[2].m_Key, 0u);
    // The reset clears object and key but leaves the data words as they were.
    EXPECT_EQ(cache.m_Slots[2].m_Data[0], 5u);
    EXPECT_EQ(cache.m_Slots[2].m_Data[1], 6u);
    EXPECT_EQ(std::vector<uint8_t>(std::begin(cache.m_Recency), std::end(cache.m_Recency)),
              (std::vector<uint8_t>{3, 2, 1, 0}));

    // The material's own references go with it.
    cache.m_Slots[1].m_Object = shared;
    // Slot 1 has taken over the test's reference without an AddRef, so destroying the material
    // frees the object. A material left in the list would be destroyed a second time by the
    // fixture.
    m_Materials.erase(std::find(m_Materials.begin(), m_Materials.end(), material));
    DestroySingleObject(material);
    EXPECT_EQ(CountedDeviceObject::s_Live, 0);
}

TEST_F(MaterialTest, AMaterialWhoseShaderIsDestroyedFallsBackToTheErrorShader)
{
    Material* material = Make();
    Shader* other = static_cast<Shader*>(Shader::Produce(kMemBaseObject, kCreateObjectDefault));
    RegisterRuntimeObject(other);
    other->SetScriptText(kShaderText);
    material->SetShader(other);
    ASSERT_EQ(material->GetShader(), other);
    // A shader may be destroyed while a material still uses it; the getter then answers with the
    // error shader until another one is assigned.
    DestroySingleObject(other);
    EXPECT_EQ(material->GetShader(), Shader::GetErrorShader());
    material->SetShader(m_Shader);
    EXPECT_EQ(material->GetShader(), m_Shader);
}

TEST_F(MaterialTest, TheDefaultMaterialsShaderIsStandardFromTheNameMapElseTheErrorShader)
{
    EXPECT_EQ(Material::GetDefaultMaterialShader(), Shader::GetErrorShader()); // no map loaded
    ScriptMapper* mapper = static_cast<ScriptMapper*>(ScriptMapper::Produce(kMemBaseObject, kCreateObjectDefault));
    RegisterRuntimeObject(mapper);
    SetManagerInTable(kScriptMapperIndex, mapper);
    mapper->AddShader(PPtr<Shader>(m_Shader), "Standard (Specular setup)");
    EXPECT_EQ(Material::GetDefaultMaterialShader(), Shader::GetErrorShader()); // names are exact
    Shader* standard = static_cast<Shader*>(Shader::Produce(kMemBaseObject, kCreateObjectDefault));
    RegisterRuntimeObject(standard);
    mapper->AddShader(PPtr<Shader>(standard), "Standard");
    EXPECT_EQ(Material::GetDefaultMaterialShader(), standard);
    // The table has to let go of the mapper before it is destroyed, or later lookups would find a
    // dangling pointer.
    SetManagerInTable(kScriptMapperIndex, nullptr);
    DestroySingleObject(mapper);
    DestroySingleObject(standard);
}

TEST_F(MaterialTest, RuntimeMemoryCountsTheBuiltLiveSheet)
{
    // Nothing is built for this one, so its size leaves out the shared data that the other
    // material has.
    Material* unbuilt = Blank();
    const size_t base = unbuilt->GetUsedMemoryBytes();
    Material* material = Make();
    const size_t built = material->GetUsedMemoryBytes();
    EXPECT_GE(built, base + sizeof(SharedMaterialData));
    // An undeclared name needs a new entry in the live sheet, so the size must grow.
    material->SetFloat(m_Undeclared, 1.0f);
    EXPECT_GT(material->GetUsedMemoryBytes(), built);
}

TEST_F(MaterialTest, SetPassAppliesTheProgramsAndStatesAndHitsTheCachesAgain)
{
    Material* material = Make();
    // Replaces the declared default of 1, so the 5 found in the blend state must have come through
    // the property.
    material->SetFloat(GetShaderPropertyId("_SrcMode"), 5.0f);
    // Recording starts after the set-up, so the list holds just the calls that SetPass makes.
    m_Device->SetRecording(true);
    GlobalShaderState& global = GlobalShaderState::Get();
    ASSERT_NE(material->SetPass(0, global, 0), nullptr);
    const std::vector<std::string> first = m_Device->GetRecordedCalls();
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(first[0], "SetShaders");
    const Vornish::ShaderState& state = m_Shader->GetParsedShader()->GetSubShader(0).GetPass(0).m_State;
    const size_t cacheSize = state.GetCache().size();
    // SetPass leaves the key of the resolved states in the shared data; it finds the entry for the
    // current property values in the pass's cache.
    const int32_t key = static_cast<int32_t>(material->GetSharedDataIfAny()->m_StateKey);
    EXPECT_EQ(state.FindEntry(key)->m_Blend->m_SourceState.m_SourceBlend, 5);
    char blend[64];
    // Compares by address: the device must have received the very blend state object that the
    // cache entry holds.
    std::snprintf(blend, sizeof(blend), "SetBlendState %p", static_cast<const void*>(state.FindEntry(key)->m_Blend));
    EXPECT_EQ(first[1], blend);

    m_Device->ClearRecordedCalls();
    ASSERT_NE(material->SetPass(0, global, 0), nullptr);
    // The recorded text contains the blend state's address, so equal lists mean the same object
    // was used again; the unchanged cache size confirms that no second entry was made.
    EXPECT_EQ(m_Device->GetRecordedCalls(), first);
    EXPECT_EQ(state.GetCache().size(), cacheSize);
    // A pass served from the caches still counts as a SetPass call.
    EXPECT_EQ(m_Device->GetFrameStats().GetDrawCounters().m_SetPassCalls, 2);
}

dynamic_array<uint8_t> WriteMaterial(Material& material)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToBytes(material, bytes, kTransferNoFlags);
    return bytes;
}

template <class Reader, bool kSwapped> void ReadInto(const dynamic_array<uint8_t>& bytes, Material& material)
{
    MemoryCacheReader provider(bytes);
    Reader reader(kTransferNoFlags, kMemSerialization);
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    // With if constexpr the other branch is not instantiated, which matters because each call
    // takes its own reader type.
    if constexpr (kSwapped)
        material.VirtualTransferReadSwapped(reader);
    else
        material.VirtualTransferRead(reader);
    // Close returns the position reached, so a field read too short, too long or not at all shows
    // up as a difference from the size.
    EXPECT_EQ(reader.GetCachedReader().Close(), bytes.size());
}

TEST_F(MaterialTest, StoredPropertiesAreReadFirstWinsAndWrittenByName)
{
    // Generic because the two stored forms have different container types.
    const auto fill = [&](auto& stored)
    {
        stored.m_Shader = m_Shader;
        stored.m_Tags = {{"RenderType", "Cutout"}};
        // _B comes twice, 2 before 5, and ahead of _A. The multimap sorts by name but keeps equal
        // keys in insertion order, so 2 is the first _B in both forms.
        stored.m_Sheet.m_Floats = {{{"_B"}, 2.0f}, {{"_A"}, 1.0f}, {{"_B"}, 5.0f}};
        stored.m_Sheet.m_Colors = {{{"_Col"}, ColorRGBA{0.5f, 0.5f, 0.5f, 1}}};
    };
    StoredMaterial<false> stored;
    fill(stored);
    StoredMaterial<true> storedMaps;
    fill(storedMaps);

    for (int kind = 0; kind < 3; ++kind)
    {
        // Kind 0 is plain, 1 is byte-swapped, and 2 stores the map form, whose tree then guides
        // the reader.
        const StoredData data = kind == 2 ? StoreWithTree(storedMaps, "Material") : StoreWithTree(stored, "Material", kind == 1);
        // Starts blank, so the shader and the saved values have to come from the stored bytes.
        Material* material = Blank();
        if (kind == 0)
            ReadInto<BinaryStreamReader, false>(data.m_Bytes, *material);
        else if (kind == 1)
            ReadInto<SwappedBinaryStreamReader, true>(data.m_Bytes, *material);
        else
        {
            MemoryCacheReader provider(data.m_Bytes);
            TypeTreeGuidedReader reader(kTransferNoFlags, kMemSerialization, data.m_Tree.Root(), 0,
                                        data.m_Bytes.size());
            reader.GetCachedReader().Open(&provider, 0, data.m_Bytes.size());
            material->VirtualTransferGuidedRead(reader);
            reader.GetCachedReader().Close();
            EXPECT_FALSE(reader.GetCachedReader().HasError());
        }
        EXPECT_EQ(material->GetTag(GetShaderTagId("RenderType")), GetShaderTagId("Cutout")) << kind;
        EXPECT_FLOAT_EQ(material->GetSavedProperties().m_Floats.at(GetShaderPropertyId("_B")), 2.0f) << kind;
        // Not built: writing adds the shader's declared defaults.
        StoredMaterial<false> withDefaults = stored;
        // In name order, with the second _B gone and _Declared and _SrcMode added from the shader
        // text.
        withDefaults.m_Sheet.m_Floats = {{{"_A"}, 1.0f}, {{"_B"}, 2.0f}, {{"_Declared"}, 0.25f}, {{"_SrcMode"}, 1.0f}};
        withDefaults.m_Sheet.m_Colors = {{{"_Col"}, ColorRGBA{0.5f, 0.5f, 0.5f, 1}}, {{"_Tint"}, ColorRGBA{1, 0, 0, 1}}};
        withDefaults.m_Sheet.m_TexEnvs = {{{"_MainTex"}, StoredTexEnv{}}};
        // The comparison is with the plain form for each kind, so the way the data was read must
        // leave no trace in what is written.
        EXPECT_EQ(ToVector(WriteMaterial(*material)), ToVector(StoreWithTree(withDefaults, "Material").m_Bytes))
            << kind;
    }
}
TEST_F(MaterialTest, StoredVectorsAndColoursCarryTheFlowMappingFlag)
{
    Material* material = Make();
    TypeTree tree;
    BuildObjectTypeTree(*material, tree, kTransferNoFlags);
    std::vector<std::string> flagged;
    for (const std::string& line : DescribeTree(tree))
    {
        // The blanks around the type name keep out longer names that merely contain it.
        if (line.find(" Vector2f ") != std::string::npos || line.find(" ColorRGBA ") != std::string::npos)
            flagged.push_back(line);
    }
    // The sizes are 8 bytes for two floats and 16 for four. The colour is named "second" because
    // it is the value half of a map entry.
    EXPECT_EQ(flagged, (std::vector<std::string>{"6 Vector2f m_Scale 8 0 1 0x200000",
                                                 "6 Vector2f m_Offset 8 0 1 0x200000",
                                                 "5 ColorRGBA second 16 0 1 0x200000"}));
}
} // namespace
} // namespace Nuvra
