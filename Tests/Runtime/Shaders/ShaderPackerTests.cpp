// The shader packer and the built-in shaders of Content: packed texts and
// blobs load into shader assets that run on the recording device, the
// error shader stands in for shaders that fail, and bad markers are refused.

#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/InterimBuiltinShaders.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderSystem.h"
#include "Tests/Runtime/Shaders/VornishTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tools/ShaderPacker/PackShaderFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
using Testing::ScopedKindDevice;
using Testing::ScopedProgramFactory;

TEST(ShaderPacker, MarkersBecomeProgramIndicesAndBadOnesAreRefused)
{
    const std::string text = "Shader \"T/P\" { SubShader { Pass { Program \"vp\" {"
                             " SubProgram \"gles \" { $PROGRAM(gles, a.glsl) }"
                             " SubProgram \"gles3 \" { $PROGRAM( gles3 , b.glsl, KW_ONE KW_TWO ) } } } } }";
    const std::map<std::string, std::string> sources = {{"a.glsl", "code a"}, {"b.glsl", "code b"}};
    ShaderPacker::PackedShader packed;
    std::string error;
    ASSERT_TRUE(ShaderPacker::PackShader(text, sources, packed, error)) << error;
    // Markers are numbered in the order they appear, whatever their level. The blanks inside the
    // second marker do not matter, and its keyword list does not show up in the text: the whole
    // marker becomes index 1.
    EXPECT_EQ(packed.m_Text, "Shader \"T/P\" { SubShader { Pass { Program \"vp\" {"
                             " SubProgram \"gles \" { GpuProgramIndex 0 }"
                             " SubProgram \"gles3 \" { GpuProgramIndex 1 } } } } }");
    EXPECT_GT(packed.m_DecompressedSize, 0u);

    // One text for each way a marker can be refused: a source absent from the map, a level the
    // packer does not know, a marker without a file, and one whose closing bracket never comes.
    const struct
    {
        const char* m_Text;
        const char* m_Error;
    } bad[] = {
        {"$PROGRAM(gles, missing.glsl)", "missing program source 'missing.glsl'"},
        {"$PROGRAM(metal, a.glsl)", "unknown program level 'metal'"},
        {"$PROGRAM(gles)", "malformed program marker 'gles'"},
        {"$PROGRAM(gles, a.glsl", "unterminated program marker"},
    };
    for (const auto& c : bad)
    {
        // The same result and error string serve all the cases, so a refusal has to replace the
        // message of the one before it.
        EXPECT_FALSE(ShaderPacker::PackShader(c.m_Text, sources, packed, error)) << c.m_Text;
        EXPECT_EQ(error, c.m_Error);
    }
}

// A minimal resource registry that answers from a map the test fills by hand. The pointers are
// borrowed: the fixture destroys the shaders, so an entry must not be used after its shader is
// gone.
class BuiltinShaders final : public BuiltinResourceQuery
{
public:
    Object* GetResource(int32_t classID, const char* name) override
    {
        // Both class and name have to match. The name is looked up first, but a hit still gives
        // null when the caller asks for a class other than Shader.
        const auto found = m_Shaders.find(name);
        return classID == ClassIDs::Shader && found != m_Shaders.end() ? found->second : nullptr;
    }
    std::map<std::string, Shader*> m_Shaders;
};

// Gives a test a fake device, a fake program factory and its own built-in registry, and keeps a
// list of the objects the test makes, so that the destructor can destroy them while the device
// still exists.
class PackedShaderTest : public ::testing::Test
{
protected:
    PackedShaderTest() : m_Device(kGfxRendererOpenGLES3x, 2), m_Factory(kGpuProgramFamilyGLSL)
    {
        // The tag carries a trailing blank, just as the sub-program names in the shader texts do.
        GetGraphicsCaps().rendererTags = {"gles3 "};
        m_Previous = SetBuiltinResourceQuery(&m_Builtins);
    }
    // Materials go before the shaders they were created from, and the shared default is released
    // after both. The previous query has to be put back here: m_Builtins is a member and dies
    // right after this body, which would leave the installed pointer dangling.
    ~PackedShaderTest() override
    {
        for (Material* material : m_Materials)
            DestroySingleObject(material);
        for (Shader* shader : m_Shaders)
            DestroySingleObject(shader);
        Shader::ReleaseDefaultShader();
        SetBuiltinResourceQuery(m_Previous);
    }

    // Packs a shader file from the content directory and builds a live shader from the result, in
    // the two steps a loader needs: first the compressed programs, then the text. The text refers
    // to programs by index alone, so the blob goes in ahead of it.
    Shader* Load(const char* file)
    {
        ShaderPacker::PackedShader packed;
        std::string error;
        EXPECT_TRUE(ShaderPacker::PackShaderFile(NUVRA_CONTENT_SHADERS_DIR, file, packed, error)) << error;
        Shader* shader = static_cast<Shader*>(Shader::Produce(kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(shader);
        // Listed before the content is set, so the teardown destroys the shader even if loading
        // goes wrong.
        m_Shaders.push_back(shader);
        shader->SetSubProgramBlob(packed.m_CompressedBlob.data(), packed.m_CompressedBlob.size(),
                                  packed.m_DecompressedSize);
        shader->SetScriptText(packed.m_Text.c_str());
        return shader;
    }

    // A shader without subshaders, which falls back to the error shader's form.
    Shader* LoadBroken()
    {
        Shader* shader = static_cast<Shader*>(Shader::Produce(kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(shader);
        m_Shaders.push_back(shader);
        // The call reports failure, yet the object stays valid and usable; the tests depend on
        // that to see what such a shader draws with.
        EXPECT_FALSE(shader->SetScriptText("Shader \"T/Broken\" { }"));
        return shader;
    }

    // Members are destroyed in reverse order, so the device, declared first, outlives the factory
    // and the registry.
    ScopedKindDevice m_Device;
    ScopedProgramFactory m_Factory;
    BuiltinShaders m_Builtins;
    // The query that was installed before the fixture, restored by the destructor.
    BuiltinResourceQuery* m_Previous = nullptr;
    std::vector<Shader*> m_Shaders;
    std::vector<Material*> m_Materials;
};

TEST_F(PackedShaderTest, TheBuiltinShadersLoadAndTheErrorShaderStandsInForFailures)
{
    Shader* error = Load("Internal-ErrorShader.shader");
    Shader* clear = Load("Internal-Clear.shader");
    ASSERT_TRUE(error->IsSupported());
    ASSERT_TRUE(clear->IsSupported());
    EXPECT_STREQ(error->GetName(), "Hidden/InternalErrorShader");
    ASSERT_EQ(clear->GetParsedShader()->GetSubShaderCount(), 1);
    const Vornish::SubShader& clearPasses = clear->GetParsedShader()->GetSubShader(0);
    ASSERT_EQ(clearPasses.GetPassCount(), 8);
    // The pass number is a bit mask of what the pass clears: bit 0 colour, bit 1 depth, bit 2
    // stencil. Pass 5 is binary 101, so it writes colour with mask 15 and enables stencil, but
    // does not write depth. Reordering the passes in the shader file would break this mapping.
    for (int pass = 0; pass < 8; ++pass)
    {
        const Vornish::ShaderState& state = clearPasses.GetPass(pass).m_State;
        // No material has set a pass yet, so this entry has to exist after loading alone.
        const auto& entry = state.GetCache().at(0);
        EXPECT_EQ(entry.m_Blend->m_SourceState.m_RenderTargetWriteMask, (pass & 1) ? 15 : 0) << pass;
        EXPECT_EQ(entry.m_Depth->m_SourceState.m_DepthWrite, (pass & 2) != 0) << pass;
        EXPECT_EQ(entry.m_Stencil->m_SourceState.m_StencilEnable, (pass & 4) != 0) << pass;
        EXPECT_EQ(entry.m_Depth->m_SourceState.m_DepthFunction, 8) << pass;
    }

    // The static getters below find their shaders by these exact names through the installed
    // query, so the map has to be filled before they are called.
    m_Builtins.m_Shaders["Internal-ErrorShader.shader"] = error;
    m_Builtins.m_Shaders["Internal-Clear.shader"] = clear;
    EXPECT_EQ(Shader::GetErrorShader(), error);
    EXPECT_EQ(Shader::GetClearShader(), clear);
    // The default parse is the error shader's own object, shared by pointer and not copied.
    EXPECT_EQ(Shader::GetDefaultParsedShader(), error->GetParsedShader());

    // A shader without subshaders now draws with the error shader's form.
    ConsoleCapture console;
    // Started before the broken shader is loaded, so that the messages of the failing load are
    // captured.
    LogCapture log;
    Shader* broken = LoadBroken();
    EXPECT_EQ(broken->GetParsedShader(), error->GetParsedShader());

    // Its material still applies a pass: the error shader's.
    Material* material = Material::CreateFromShader(broken, 0);
    m_Materials.push_back(material);
    EXPECT_EQ(material->GetPassCount(), 1);
    Vornish::SubProgram* vertex = material->SetPass(0, GlobalShaderState::Get(), 0);
    // Compared by address: the pass hands back the very sub-program that belongs to the error
    // shader, which shows that the material runs on the shared parse.
    EXPECT_EQ(vertex,
              error->GetParsedShader()->GetSubShader(0).GetPass(0).m_State.GetProgram(1)->GetVariants().at(0));
}

// The game's built-in resources replace the start-up ones, error shader
// included: a shader that fell back before follows the new error shader,
// and the old one's parse is freed once, by its own shader.
TEST_F(PackedShaderTest, AShaderThatFellBackFollowsAReplacedErrorShader)
{
    Shader* first = Load("Internal-ErrorShader.shader");
    m_Builtins.m_Shaders["Internal-ErrorShader.shader"] = first;
    ASSERT_EQ(Shader::GetErrorShader(), first);

    ConsoleCapture console;
    LogCapture log;
    Shader* broken = LoadBroken();
    EXPECT_EQ(broken->GetParsedShader(), first->GetParsedShader());

    Shader* second = Load("Internal-ErrorShader.shader");
    m_Builtins.m_Shaders["Internal-ErrorShader.shader"] = second;
    // The query object is the same as before and only its map has changed. It is installed again,
    // as a game replacing its resources would do, before the getters have to answer with the
    // second shader.
    SetBuiltinResourceQuery(&m_Builtins);
    ASSERT_EQ(Shader::GetErrorShader(), second);
    EXPECT_EQ(Shader::GetDefaultParsedShader(), second->GetParsedShader());
    // Nothing has touched the broken shader since it was loaded, so it cannot have kept a pointer
    // to the first parse.
    EXPECT_EQ(broken->GetParsedShader(), second->GetParsedShader());
    EXPECT_FALSE(broken->IsSupported());
    EXPECT_TRUE(first->IsSupported());

    // Each destruction frees only what its shader owns (the fixture's
    // teardown then frees the rest; a parse freed twice aborts there).
    DestroySingleObject(first);
    // The destroyed shader has to leave the fixture's list as well, or the destructor would
    // destroy it a second time. The registry map already points at the second shader.
    m_Shaders.erase(std::find(m_Shaders.begin(), m_Shaders.end(), first));
    EXPECT_EQ(broken->GetParsedShader(), second->GetParsedShader());
    EXPECT_EQ(second->GetParsedShader()->GetSubShaderCount(), 1);
}

TEST_F(PackedShaderTest, APackedMaterialSetsItsPassAndHitsEveryCacheTheSecondTime)
{
    Shader* unlit = Load("Unlit-Texture.shader");
    ASSERT_TRUE(unlit->IsSupported());
    Material* material = Material::CreateFromShader(unlit, 0);
    m_Materials.push_back(material);
    // Both blend factors are set before the pass, since the blend state is built from the
    // material's values: 5 and 10 must turn up in the cache entry below.
    material->SetFloat(GetShaderPropertyId("_SrcBlend"), 5);
    material->SetFloat(GetShaderPropertyId("_DstBlend"), 10);

    // Recording starts after loading and material setup, so the list holds just the calls of the
    // pass.
    m_Device->SetRecording(true);
    ASSERT_NE(material->SetPass(0, GlobalShaderState::Get(), 0), nullptr);
    const std::vector<std::string> first = m_Device->GetRecordedCalls();
    const Vornish::ShaderState& state = unlit->GetParsedShader()->GetSubShader(0).GetPass(0).m_State;
    // SetPass leaves the key of the state it chose in the material's shared data. Looking that key
    // up gives the cache entry for these blend values, whose state objects the device must have
    // received.
    const auto* entry = state.FindEntry(static_cast<int32_t>(material->GetSharedDataIfAny()->m_StateKey));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->m_Blend->m_SourceState.m_SourceBlend, 5);
    EXPECT_EQ(entry->m_Blend->m_SourceState.m_DestinationBlend, 10);
    char line[80];
    // The device records each state call with the address of its state object, so comparing the
    // lines proves both the order (shaders, blend, depth, raster, stencil) and that the cached
    // objects themselves were passed.
    std::vector<std::string> expected = {"SetShaders"};
    std::snprintf(line, sizeof(line), "SetBlendState %p", static_cast<const void*>(entry->m_Blend));
    expected.push_back(line);
    std::snprintf(line, sizeof(line), "SetDepthState %p", static_cast<const void*>(entry->m_Depth));
    expected.push_back(line);
    std::snprintf(line, sizeof(line), "SetRasterState %p", static_cast<const void*>(entry->m_Raster));
    expected.push_back(line);
    std::snprintf(line, sizeof(line), "SetStencilState %p 0", static_cast<const void*>(entry->m_Stencil));
    expected.push_back(line);
    EXPECT_EQ(first, expected);

    // The counts are taken once the first pass has filled the caches. An equal count after the
    // second pass means that it created neither a program nor a cache entry, although it sent the
    // same calls to the device.
    const size_t programs = ScopedProgramFactory::Created().size();
    const size_t entries = state.GetCache().size();
    // Without this the list would hold the five lines of both passes, ten in all, and the
    // comparison would fail.
    m_Device->ClearRecordedCalls();
    ASSERT_NE(material->SetPass(0, GlobalShaderState::Get(), 0), nullptr);
    EXPECT_EQ(m_Device->GetRecordedCalls(), expected);
    EXPECT_EQ(ScopedProgramFactory::Created().size(), programs);
    EXPECT_EQ(state.GetCache().size(), entries);
}
TEST(InterimBuiltinShaders, AnswersTheShadersItPacksOnly)
{
    ScopedKindDevice device(kGfxRendererOpenGLES3x, 2);
    ScopedProgramFactory factory(kGpuProgramFamilyGLSL);
    GetGraphicsCaps().rendererTags = {"gles3 "};
    {
        // Without the error shader's sources it does not pack, nor do the
        // clear shader and the GUI shaders whose texts are missing: one error each.
        InterimBuiltinShaders broken;
        // The first text is the real error shader, but none of the program sources it names are in
        // the list. The second names a source that is not there either.
        const ShaderSourceFile onlyTexts[] = {{"Internal-ErrorShader.shader", kBuiltinShaderFiles[0].m_Text},
                                              {"Internal-Clear.shader", "Shader \"X\" { $PROGRAM(gles, gone.glsl) }"}};
        LogCapture log;
        EXPECT_FALSE(broken.Load(onlyTexts, 2));
        // One error for the error shader, one for the clear shader and three for the GUI shaders
        // make five, so a failure does not stop the remaining shaders from being tried.
        EXPECT_EQ(log.Entries().size(), 5u);
        EXPECT_EQ(broken.GetResource(ClassIDs::Shader, "Internal-ErrorShader.shader"), nullptr);
    }
    {
        InterimBuiltinShaders builtins;
        ASSERT_TRUE(builtins.Load());
        BuiltinResourceQuery* previous = SetBuiltinResourceQuery(&builtins);
        Shader* error = Shader::GetErrorShader();
        ASSERT_NE(error, nullptr);
        ASSERT_NE(error->GetParsedShader(), nullptr);
        EXPECT_EQ(Shader::GetDefaultParsedShader(), error->GetParsedShader());
        EXPECT_EQ(error->GetParsedShader()->GetSubShader(0).GetPassCount(), 1);
        EXPECT_STREQ(error->GetName(), "Hidden/InternalErrorShader");
        ASSERT_NE(Shader::GetClearShader(), nullptr);
        EXPECT_EQ(Shader::GetClearShader()->GetParsedShader()->GetSubShader(0).GetPassCount(), 8);
        for (const char* gui : {"Internal-GUITextureClip.shader", "Internal-GUITextureClipText.shader",
                                "Internal-GUITextureBlit.shader"})
        {
            // The cast is valid because the query was asked for the Shader class; a missing shader
            // gives null, which the next check catches.
            Shader* shader = static_cast<Shader*>(builtins.GetResource(ClassIDs::Shader, gui));
            ASSERT_NE(shader, nullptr) << gui;
            ASSERT_NE(shader->GetParsedShader(), nullptr) << gui;
            EXPECT_EQ(shader->GetParsedShader()->GetSubShader(0).GetPassCount(), 1) << gui;
        }
        // An unknown name and a known name asked for under another class both give null.
        EXPECT_EQ(builtins.GetResource(ClassIDs::Shader, "Other.shader"), nullptr);
        EXPECT_EQ(builtins.GetResource(ClassIDs::Material, "Internal-ErrorShader.shader"), nullptr);
        // Shutdown destroys every object before the built-in resources go.
        const int32_t errorID = error->GetInstanceID();
        DestroySingleObject(error);
        // The holder must notice that its shader was destroyed elsewhere and answer null, not a
        // dangling pointer.
        EXPECT_EQ(builtins.GetResource(ClassIDs::Shader, "Internal-ErrorShader.shader"), nullptr);
        EXPECT_EQ(ResolveInstanceId(errorID), nullptr);
        // The holder is local to this block, so the earlier query has to return before it goes out
        // of scope.
        SetBuiltinResourceQuery(previous);
    }
    // Drops the shared default while the device and the factory, declared at the top, still exist.
    Shader::ReleaseDefaultShader();
}

TEST(ShaderSystem, StartUpInstallsTheBuiltinShadersUnlessAQueryAnswersAndShutdownTakesThemOut)
{
    ScopedKindDevice device(kGfxRendererOpenGLES3x, 2);
    ScopedProgramFactory factory(kGpuProgramFamilyGLSL);
    GetGraphicsCaps().rendererTags = {"gles3 "};
    // Start-up behaves differently when a query is present, so this test needs earlier ones to
    // have put theirs away.
    ASSERT_FALSE(HasBuiltinResourceQuery());

    ASSERT_TRUE(InitShaderDefaults());
    EXPECT_TRUE(HasBuiltinResourceQuery());
    Shader* error = Shader::GetErrorShader();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(Shader::GetDefaultParsedShader(), error->GetParsedShader());
    const int32_t errorID = error->GetInstanceID();
    // A second start keeps the same built-in shaders.
    ASSERT_TRUE(InitShaderDefaults());
    // The same address shows that the second start neither reloaded nor replaced the shader.
    EXPECT_EQ(Shader::GetErrorShader(), error);

    // Shutdown undoes the whole start-up: the query is removed, the default parse is forgotten and
    // the shader object is destroyed, so its ID resolves to nothing and the getter finds no error
    // shader.
    CleanupShaders();
    EXPECT_FALSE(HasBuiltinResourceQuery());
    EXPECT_EQ(Shader::GetDefaultParsedShader(), nullptr);
    EXPECT_EQ(ResolveInstanceId(errorID), nullptr);
    EXPECT_EQ(Shader::GetErrorShader(), nullptr);

    // A real registry installed before start-up is kept, and kept at shutdown.
    BuiltinShaders registry;
    SetBuiltinResourceQuery(&registry);
    // The registry's map is empty, so there is no error shader to find and start-up returns false.
    // Even then it must not put its own shaders in place of a query that someone else installed.
    EXPECT_FALSE(InitShaderDefaults());
    EXPECT_EQ(&GetBuiltinResourceQuery(), &registry);
    CleanupShaders();
    EXPECT_EQ(&GetBuiltinResourceQuery(), &registry);
    // The registry is a local object, so it has to be uninstalled before the test returns.
    SetBuiltinResourceQuery(nullptr);
}

// Initialising sets the maximum once and then leaves it alone, so 300 survives the second call.
// Releasing the default shader resets that, and the next call lifts the maximum to the largest
// signed 32-bit value, which is also what later tests find.
TEST(ShaderSystem, TheFirstStartLiftsTheMaximumLODAndLaterStartsKeepIt)
{
    Shader::InitGlobalMaximumLOD();
    Shader::SetGlobalMaximumLOD(300);
    Shader::InitGlobalMaximumLOD();
    EXPECT_EQ(Shader::GetGlobalMaximumLOD(), 300);
    Shader::ReleaseDefaultShader();
    Shader::InitGlobalMaximumLOD();
    EXPECT_EQ(Shader::GetGlobalMaximumLOD(), 2147483647);
}
} // namespace
} // namespace Nuvra
