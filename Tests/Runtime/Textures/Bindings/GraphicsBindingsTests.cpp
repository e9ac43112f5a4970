// The graphics internal calls driven through the managed API: the scripting
// runtime running with "NuvraEngine.dll" open, the graphics classes and
// bindings installed, render textures on the recording device.

#include "Platform/Vorpex/InternalCalls.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Core/Services/TemporaryRenderTexturePool.h"
#include "Runtime/GfxDevice/Bindings/GraphicsBindings.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/GraphicsServices.h"
#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Objects/RuntimeSceneManager.h"
#include "Runtime/Player/ObjectModelInstanceIDLookup.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/RegisterScriptingClasses.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Texture3D.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"
#include "Tests/Runtime/Scripting/InternalCallNameList.h"
#include "Tests/Runtime/Textures/TextureTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/ScriptingTestRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
using ScriptingTests::CatchManaged;
using ScriptingTests::RaisedException;
using ManagedRenderTexture = NuvraEngine::RenderTexture;

class GraphicsBindingsTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterEngineClasses();
        RegisterScriptingClasses();
        RegisterGraphicsClasses();
        RegisterPlayerClasses();
        Testing::FinishTestClassRegistration();

        NuvraEngine::RegisterScriptingApiClasses();
        InstallGraphicsBindings();
        Testing::StartTestScriptingRuntime({NuvraEngine::kEngineImageName});
    }

    void TearDown() override
    {
        Testing::StopTestScriptingRuntime();
    }
};

::testing::Environment* const s_Environment =
    ::testing::AddGlobalTestEnvironment(new GraphicsBindingsTestEnvironment);

std::vector<std::string> Messages(const LogCapture& log)
{
    std::vector<std::string> out;
    for (const LogCapture::Entry& entry : log.Entries())
        if (entry.m_File.find("Runtime/Core/Memory/") == std::string::npos)
            out.push_back(entry.m_Message);
    return out;
}

// The recording device rendering to textures, the back buffer active and
// the temporary pool made.
class GraphicsBindingsTest : public ::testing::Test
{
protected:
    GraphicsBindingsTest()
    {
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.hasRenderTextures = true;
        caps.npotRenderTextureSupport = 2;
        caps.maxRenderTextureSize = 1024;
        for (int format = 0; format < kRenderTextureFormatCount; ++format)
            caps.renderTextureFormatSupported[format] = true;
        m_Scope.m_Device.SetBackBufferSurfaces(nullptr, nullptr);
        GetRenderTextureStartup().CreateRenderTextureGlobals();
        GetRenderTextureStartup().SetBackBufferActive();
        CreateTemporaryRenderTexturePool();
    }
    ~GraphicsBindingsTest() override
    {
        RenderTexture::SetActive(nullptr);
        std::vector<RenderTexture*> lent;
        for (const auto& [id, entry] : GetTemporaryRenderTexturePool()->m_HandedOut)
            lent.push_back(entry.m_Texture);
        for (RenderTexture* texture : lent)
            DestroySingleObject(texture);
        TrimTemporaryRenderTextures(-1);
        DestroyTemporaryRenderTexturePool();
        for (int32_t id : m_Objects)
            if (Object* object = ResolveInstanceId(id))
                DestroySingleObject(object);
    }

    template <class Native, class Managed> Native& NativeOf(Managed* managed)
    {
        Native* native = static_cast<Native*>(GetCachedNativePointer(managed));
        m_Objects.push_back(native->GetInstanceID());
        return *native;
    }

    TextureTestScope m_Scope;
    std::vector<int32_t> m_Objects;
};

TEST(GraphicsBindingsCompleteness, EveryRenderTextureCallAndTheServedGraphicsCallsAreRegistered)
{
    const auto listed = ScriptingTests::ReadListedInternalCallNames();
    const auto renderTexture = listed.find("NuvraEngine.RenderTexture");
    ASSERT_NE(renderTexture, listed.end());
    EXPECT_EQ(renderTexture->second.size(), 19u);
    std::vector<std::string> names = renderTexture->second;
    for (const char* name :
         {"NuvraEngine.Graphics::Internal_SetRTSimple", "NuvraEngine.Graphics::Internal_SetNullRT",
          "NuvraEngine.Shader::Find", "NuvraEngine.Texture::Internal_GetWidth", "NuvraEngine.Texture::Internal_GetHeight",
          "NuvraEngine.Texture::INTERNAL_get_texelSize", "NuvraEngine.Texture2D::Internal_Create",
          "NuvraEngine.Texture2D::INTERNAL_CALL_ReadPixels", "NuvraEngine.Texture2D::Apply",
          "NuvraEngine.Texture2D::get_format"})
        names.push_back(name);
    for (const std::string& name : names)
        EXPECT_TRUE(Vorpex::IsInternalCallRegistered(name.c_str())) << "not registered: " << name;
}

TEST_F(GraphicsBindingsTest, AScriptsRenderTextureIsSetUpMadeOnCreateAndBecomesTheActiveTarget)
{
    ManagedRenderTexture* managed = ManagedRenderTexture::New(200, 100, 24);
    RenderTexture& texture = NativeOf<RenderTexture>(managed);
    EXPECT_TRUE(texture.GetCreatedFromScript());
    EXPECT_EQ(managed->get_width(), 200);
    EXPECT_EQ(managed->get_height(), 100);
    EXPECT_EQ(texture.GetDepthFormat(), 2);
    EXPECT_EQ(managed->get_format(), m_Scope.m_Device.GetDefaultRenderTextureFormat());
    EXPECT_FALSE(managed->IsCreated());

    // The colour buffer makes the texture first.
    const NuvraEngine::RenderBuffer color = managed->get_colorBuffer();
    EXPECT_TRUE(managed->IsCreated());
    EXPECT_EQ(color.m_RenderTextureInstanceID, texture.GetInstanceID());
    EXPECT_EQ(color.m_BufferPtr, texture.GetColorSurface());
    EXPECT_EQ(managed->get_depthBuffer().m_BufferPtr, texture.GetDepthSurface());

    ManagedRenderTexture::set_active(managed);
    EXPECT_EQ(ManagedRenderTexture::get_active(), managed);
    ManagedRenderTexture::set_active(nullptr);
    EXPECT_EQ(ManagedRenderTexture::get_active(), nullptr);

    // Refused once created; the size stays.
    LogCapture log;
    managed->set_width(64);
    EXPECT_EQ(Messages(log), std::vector<std::string>{"Setting width of already created render texture is not supported!"});
    EXPECT_EQ(managed->get_width(), 200);
}

TEST_F(GraphicsBindingsTest, DepthBitsMapToTheEngineDepthFormats)
{
    const int32_t cases[][2] = {{-8, 0}, {0, 0}, {1, 1}, {16, 1}, {17, 2}, {24, 2}};
    for (const auto& c : cases)
    {
        ManagedRenderTexture* managed = ManagedRenderTexture::New(32, 32, c[0]);
        EXPECT_EQ(NativeOf<RenderTexture>(managed).GetDepthFormat(), c[1]) << c[0];
    }
}

TEST_F(GraphicsBindingsTest, TemporaryTexturesComeBackFromThePoolAndForeignReleasesAreRefused)
{
    ManagedRenderTexture* first = ManagedRenderTexture::GetTemporary(64, 64, 16);
    ASSERT_NE(first, nullptr);
    RenderTexture& texture = *static_cast<RenderTexture*>(GetCachedNativePointer(first));
    EXPECT_EQ(texture.GetDepthFormat(), 1);
    EXPECT_TRUE(texture.GetCreatedFromScript());
    ManagedRenderTexture::ReleaseTemporary(first);
    EXPECT_EQ(ManagedRenderTexture::GetTemporary(64, 64, 16), first);
    // Antialiasing 3 is no pool key.
    EXPECT_EQ(ManagedRenderTexture::GetTemporary(64, 64, 16, 7, 0, 3), nullptr);

    ManagedRenderTexture::ReleaseTemporary(nullptr);
    ManagedRenderTexture* own = ManagedRenderTexture::New(16, 16, 0);
    NativeOf<RenderTexture>(own);
    LogCapture log;
    ManagedRenderTexture::ReleaseTemporary(own);
    EXPECT_EQ(Messages(log),
              std::vector<std::string>{"Attempting to release RenderTexture that were not gotten as a temp buffer"});
}

TEST_F(GraphicsBindingsTest, SetRenderTargetActivatesTexturesAndRefusesScreenAndTextureMixes)
{
    ManagedRenderTexture* managed = ManagedRenderTexture::New(32, 32, 24);
    RenderTexture& texture = NativeOf<RenderTexture>(managed);
    NuvraEngine::Graphics::SetRenderTarget(managed);
    EXPECT_EQ(RenderTexture::GetActive(), &texture);
    NuvraEngine::Graphics::SetRenderTarget(static_cast<ManagedRenderTexture*>(nullptr));
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    NuvraEngine::Graphics::SetRenderTarget(managed->get_colorBuffer(), managed->get_depthBuffer());
    EXPECT_EQ(RenderTexture::GetActive(), &texture);

    const NuvraEngine::RenderBuffer screenColor{0, m_Scope.m_Device.GetBackBufferColorSurface()};
    const NuvraEngine::RenderBuffer screenDepth{0, m_Scope.m_Device.GetBackBufferDepthSurface()};
    struct Case
    {
        NuvraEngine::RenderBuffer color;
        NuvraEngine::RenderBuffer depth;
        const char* message;
    };
    const Case cases[] = {
        {managed->get_colorBuffer(), screenDepth,
         "Graphics.SetRenderTarget called with depth RenderBuffer from screen and color RenderBuffer from "
         "RenderTexture"},
        {screenColor, managed->get_depthBuffer(),
         "Graphics.SetRenderTarget called with color RenderBuffer from screen and depth RenderBuffer from "
         "RenderTexture"},
    };
    for (const Case& c : cases)
    {
        RenderTexture::SetActive(nullptr);
        const RaisedException raised =
            CatchManaged([&] { NuvraEngine::Graphics::SetRenderTarget(c.color, c.depth); });
        EXPECT_EQ(raised.m_ClassName, "ArgumentException");
        EXPECT_EQ(raised.m_Message, c.message);
        EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    }
}

TEST_F(GraphicsBindingsTest, ScriptTexturesReadTheActiveTargetClippedAndRefuseWhenNotReadable)
{
    ManagedRenderTexture* target = ManagedRenderTexture::New(128, 32, 0);
    NativeOf<RenderTexture>(target);
    ManagedRenderTexture::set_active(target);

    NuvraEngine::Texture2D* copy = NuvraEngine::Texture2D::New(64, 64);
    Texture2D& native = NativeOf<Texture2D>(copy);
    EXPECT_EQ(copy->get_format(), 5);
    EXPECT_EQ(native.GetStoredColorSpace(), 1);
    m_Scope.m_Device.ClearRecordedCalls();
    // x -10 starts at 0 ten columns narrower, then the copy's width limits it.
    copy->ReadPixels(NuvraEngine::Rect(-10.0f, 0.0f, 100.0f, 20.0f), 0, 0, false);
    EXPECT_EQ(m_Scope.m_Device.Calls("ReadbackImage"), std::vector<std::string>{"ReadbackImage 0 0 64 20 0 0"});

    native.SetIsReadable(false);
    for (const auto& call : std::vector<std::function<void()>>{
             [&] { copy->ReadPixels(NuvraEngine::Rect(0.0f, 0.0f, 8.0f, 8.0f), 0, 0); }, [&] { copy->Apply(); }})
    {
        const RaisedException raised = CatchManaged(call);
        EXPECT_EQ(raised.m_ClassName, "NuvraException");
        EXPECT_EQ(raised.m_Message, "Texture '' is not readable, the texture memory can not be accessed from "
                                    "scripts. You can make the texture readable in the Texture Import Settings.");
    }

    const RaisedException invalid = CatchManaged([] { NuvraEngine::Texture2D::New(-4, 64); });
    EXPECT_EQ(invalid.m_ClassName, "NuvraException");
    EXPECT_EQ(invalid.m_Message, "Failed to create texture because of invalid parameters.");
}

// The texture classes' and the shader's calls, by class, are all served.
TEST(GraphicsBindingsCompleteness, EveryTextureCallIsRegistered)
{
    const auto listed = ScriptingTests::ReadListedInternalCallNames();
    for (const auto& [name, count] : {std::pair<const char*, size_t>{"NuvraEngine.Texture", 7},
                                      {"NuvraEngine.Texture2D", 11}, {"NuvraEngine.Texture3D", 3},
                                      {"NuvraEngine.Shader", 6}})
    {
        const auto entry = listed.find(name);
        ASSERT_NE(entry, listed.end()) << name;
        EXPECT_EQ(entry->second.size(), count) << name;
        for (const std::string& call : entry->second)
            EXPECT_TRUE(Vorpex::IsInternalCallRegistered(call.c_str())) << "not registered: " << call;
    }
}

NuvraEngine::Color ColorAt(System::ArrayOf<NuvraEngine::Color>* colors, int32_t index)
{
    return (*colors)[index];
}

bool SameColor(const NuvraEngine::Color& a, const NuvraEngine::Color& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

TEST_F(GraphicsBindingsTest, ScriptTexturesAreFilledAndReadBackPixelByPixelAndBlockByBlock)
{
    // A script's 2 x 2 texture: readable ARGB32 with mipmaps.
    NuvraEngine::Texture2D* small = NuvraEngine::Texture2D::New(2, 2);
    Texture2D& native = NativeOf<Texture2D>(small);
    EXPECT_TRUE(native.IsReadable());
    EXPECT_EQ(small->get_format(), 5);
    EXPECT_TRUE(native.HasMipMap());
    const NuvraEngine::Color red(1.0f, 0.0f, 0.0f, 1.0f);
    small->SetPixel(1, 0, red);
    System::ArrayOf<NuvraEngine::Color>* all = small->GetPixels();
    ASSERT_NE(all, nullptr);
    ASSERT_EQ(all->GetLength(), 4);
    EXPECT_TRUE(SameColor(ColorAt(all, 1), red));
    small->Apply();
    EXPECT_TRUE(native.IsReadable()) << "Apply() keeps the pixels";

    // The whole-level forms size their block by the mip level, never below 1.
    NuvraEngine::Texture2D* large = NuvraEngine::Texture2D::New(256, 256);
    NativeOf<Texture2D>(large);
    System::ArrayOf<NuvraEngine::Color>* one = Vorpex::NewArray<NuvraEngine::Color>(1);
    (*one)[0] = NuvraEngine::Color(0.0f, 1.0f, 0.0f, 1.0f);
    LogCapture log;
    large->SetPixels(one, 8);
    System::ArrayOf<NuvraEngine::Color>* top = large->GetPixels(8);
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->GetLength(), 1);
    EXPECT_TRUE(SameColor(ColorAt(top, 0), (*one)[0]));
    EXPECT_TRUE(Messages(log).empty());

    // An array shorter than its block is refused, never read past its end.
    System::ArrayOf<NuvraEngine::Color>* three = Vorpex::NewArray<NuvraEngine::Color>(3);
    small->SetPixels(0, 0, 2, 2, three, 0);
    EXPECT_EQ(Messages(log), std::vector<std::string>{"Array size must be at least width*height"});
    EXPECT_TRUE(SameColor(ColorAt(small->GetPixels(), 1), red)) << "the pixels stay";
}

TEST_F(GraphicsBindingsTest, ABlockOutsideTheMipLevelIsRefusedBeforeAnyArrayIsMade)
{
    NuvraEngine::Texture2D* texture = NuvraEngine::Texture2D::New(8, 4);
    NativeOf<Texture2D>(texture);
    const struct
    {
        int32_t x, y, width, height, mip;
    } outside[] = {
        {-1, 0, 1, 1, 0}, {0, 0, -3, 2, 0}, {6, 0, 3, 1, 0},          // left of, negative, past the right
        {1, 0, 4, 2, 1},  {0, 0, 65536, 65536, 0},                    // past level 1 (4 x 2); a huge product
        {0, 0, 2147483647, 2, 0},
    };
    for (const auto& c : outside)
    {
        LogCapture log;
        EXPECT_EQ(texture->GetPixels(c.x, c.y, c.width, c.height, c.mip), nullptr)
            << c.x << "," << c.y << " " << c.width << "x" << c.height << " mip " << c.mip;
        EXPECT_EQ(Messages(log), std::vector<std::string>{"Trying to read pixels out of bounds"});
    }
    LogCapture log;
    EXPECT_EQ(texture->GetPixels(0, 0, 1, 1, 9), nullptr);
    EXPECT_EQ(Messages(log), std::vector<std::string>{"Invalid mip level"});
    ASSERT_NE(texture->GetPixels(4, 2, 4, 2, 0), nullptr);
    EXPECT_EQ(texture->GetPixels(4, 2, 4, 2, 0)->GetLength(), 8);

    // Not readable: refused before any array is made, whatever the block.
    texture->Apply(false, true);
    const RaisedException raised = CatchManaged([&] { texture->GetPixels(0, 0, 65536, 65536, 0); });
    EXPECT_EQ(raised.m_ClassName, "NuvraException");
    EXPECT_EQ(raised.m_Message, "Texture '' is not readable, the texture memory can not be accessed from scripts. "
                                "You can make the texture readable in the Texture Import Settings.");
}

TEST_F(GraphicsBindingsTest, TextureSettingsImagesAndSizesFromScripts)
{
    NuvraEngine::Texture2D* texture = NuvraEngine::Texture2D::New(4, 4);
    Texture2D& native = NativeOf<Texture2D>(texture);

    // The sampler settings go to the device only when a value changes.
    m_Scope.m_Device.ClearRecordedCalls();
    texture->set_filterMode(native.GetSettings().m_FilterMode);
    texture->set_wrapMode(native.GetSettings().m_WrapMode);
    EXPECT_TRUE(m_Scope.m_Device.Calls("SetTextureParams").empty());
    texture->set_filterMode(0);
    texture->set_anisoLevel(4);
    EXPECT_EQ(native.GetSettings().m_FilterMode, 0);
    EXPECT_EQ(native.GetSettings().m_Aniso, 4);
    EXPECT_EQ(m_Scope.m_Device.Calls("SetTextureParams").size(), 2u);

    // Only a render texture's size can be set.
    const RaisedException sized = CatchManaged([&] { texture->set_width(8); });
    EXPECT_TRUE(sized.m_WasRaised);
    EXPECT_EQ(texture->get_width(), 4);

    // Bytes that are no image give the 8 x 8 placeholder, and still true.
    System::ArrayOf<uint8_t>* bytes = Vorpex::NewArray<uint8_t>(3);
    EXPECT_TRUE(texture->LoadImage(bytes));
    EXPECT_EQ(texture->get_width(), 8);
    EXPECT_EQ(texture->get_height(), 8);
    EXPECT_EQ(texture->get_format(), 3);

    // Resizing keeps the format; a compressed one is refused.
    EXPECT_TRUE(texture->Resize(16, 2));
    EXPECT_EQ(texture->get_width(), 16);
    EXPECT_EQ(texture->get_format(), 3);
    LogCapture log;
    EXPECT_FALSE(texture->Resize(4, 4, kTexFormatDXT1, false));
    EXPECT_EQ(Messages(log), std::vector<std::string>{"Can't resize to a compressed texture format"});
}

TEST_F(GraphicsBindingsTest, ScriptVolumeTexturesAreMadeFilledAndRefused)
{
    GetGraphicsCaps().has3DTextures = true; // the scope puts the capabilities back
    NuvraEngine::Texture3D* volume = NuvraEngine::Texture3D::New(4, 4, 4, kTexFormatRGBA32, false);
    Texture3D& native = NativeOf<Texture3D>(volume);
    EXPECT_EQ(volume->get_width(), 4);
    System::ArrayOf<NuvraEngine::Color>* colors = Vorpex::NewArray<NuvraEngine::Color>(64);
    for (int32_t i = 0; i < 64; ++i)
        (*colors)[i] = NuvraEngine::Color(i / 64.0f, 0.0f, 0.0f, 1.0f);
    volume->SetPixels(colors);
    m_Scope.m_Device.m_Uploads.clear();
    volume->Apply();
    ASSERT_EQ(m_Scope.m_Device.m_Uploads.size(), 1u);
    EXPECT_EQ(m_Scope.m_Device.m_Uploads[0].texture, native.GetTextureID());
    ASSERT_EQ(m_Scope.m_Device.m_Uploads[0].bytes.size(), 64u * 4u);
    EXPECT_NEAR(m_Scope.m_Device.m_Uploads[0].bytes[4 * 63], 63 / 64.0f * 255.0f, 1.0f) << "the last texel's red";

    LogCapture log;
    const RaisedException raised = CatchManaged([] { NuvraEngine::Texture3D::New(12, 16, 16, kTexFormatRGBA32, false); });
    EXPECT_EQ(raised.m_ClassName, "NuvraException");
    EXPECT_EQ(raised.m_Message, "Failed to create texture because of invalid parameters.");
    EXPECT_EQ(Messages(log), std::vector<std::string>{"Texture3D has non-power of two size"});
}

TEST_F(GraphicsBindingsTest, ShaderFindGoesThroughTheNameMapWithItsOldNames)
{
    EXPECT_EQ(NuvraEngine::Shader::Find(Vorpex::NewString("Legacy Shaders/Diffuse")), nullptr); // no map loaded

    ScriptMapper* mapper = static_cast<ScriptMapper*>(ScriptMapper::Produce(kMemBaseObject, kCreateObjectDefault));
    RegisterRuntimeObject(mapper);
    m_Objects.push_back(mapper->GetInstanceID());
    Shader* shader = static_cast<Shader*>(Shader::Produce(kMemBaseObject, kCreateObjectDefault));
    RegisterRuntimeObject(shader);
    m_Objects.push_back(shader->GetInstanceID());
    mapper->AddShader(PPtr<Shader>(shader), "Legacy Shaders/Diffuse");
    SetManagerInTable(kScriptMapperIndex, mapper);

    NuvraEngine::Shader* found = NuvraEngine::Shader::Find(Vorpex::NewString("Diffuse"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(GetCachedNativePointer(found), shader);
    EXPECT_EQ(NuvraEngine::Shader::Find(Vorpex::NewString("diffuse")), nullptr);
    SetManagerInTable(kScriptMapperIndex, nullptr);
}

TEST_F(GraphicsBindingsTest, ShaderPropertyIDsGlobalKeywordsAndTheMaximumLOD)
{
    // One name, one ID; null and the empty name have none.
    const int32_t id = NuvraEngine::Shader::PropertyToID(Vorpex::NewString("_SwatchTint"));
    EXPECT_GE(id, 0);
    EXPECT_EQ(NuvraEngine::Shader::PropertyToID(Vorpex::NewString("_SwatchTint")), id);
    EXPECT_EQ(GetShaderPropertyId("_SwatchTint"), id);
    EXPECT_NE(NuvraEngine::Shader::PropertyToID(Vorpex::NewString("_OtherTint")), id);
    EXPECT_EQ(NuvraEngine::Shader::PropertyToID(nullptr), -1);
    EXPECT_EQ(NuvraEngine::Shader::PropertyToID(Vorpex::NewString("")), -1);

    // A global keyword is on for every material until turned off.
    const int keyword = ShaderKeywordMap::Create("SWATCH_GLOW");
    ASSERT_NE(keyword, kInvalidShaderKeyword);
    NuvraEngine::Shader::EnableKeyword(Vorpex::NewString("SWATCH_GLOW"));
    EXPECT_TRUE(GlobalShaderState::Get().m_Keywords.IsEnabled(keyword));
    NuvraEngine::Shader::DisableKeyword(Vorpex::NewString("SWATCH_GLOW"));
    EXPECT_FALSE(GlobalShaderState::Get().m_Keywords.IsEnabled(keyword));

    const int32_t previousLOD = Shader::GetGlobalMaximumLOD();
    NuvraEngine::Shader::set_globalMaximumLOD(300);
    EXPECT_EQ(Shader::GetGlobalMaximumLOD(), 300);
    Shader::SetGlobalMaximumLOD(previousLOD);

    // A shader with no program this device runs shows the placeholder.
    Shader* empty = static_cast<Shader*>(Shader::Produce(kMemBaseObject, kCreateObjectDefault));
    RegisterRuntimeObject(empty);
    m_Objects.push_back(empty->GetInstanceID());
    empty->ResetToDefaults();
    auto* managed = static_cast<NuvraEngine::Shader*>(GetOrCreateScriptingWrapper(empty));
    EXPECT_FALSE(managed->get_isSupported());
}

TEST_F(GraphicsBindingsTest, ADestroyedRenderTextureRaisesAnEmptyNullReferenceAndNamesNoBuffer)
{
    ManagedRenderTexture* managed = ManagedRenderTexture::New(16, 16, 0);
    RenderTexture* texture = static_cast<RenderTexture*>(GetCachedNativePointer(managed));
    DestroySingleObject(texture);
    const RaisedException raised = CatchManaged([&] { managed->Create(); });
    EXPECT_EQ(raised.m_ClassName, "NullReferenceException");
    EXPECT_EQ(raised.m_Message, "");
    const NuvraEngine::RenderBuffer buffer = managed->get_colorBuffer();
    EXPECT_EQ(buffer.m_RenderTextureInstanceID, 0);
    EXPECT_EQ(buffer.m_BufferPtr, nullptr);
    // Setting it active falls back to the back buffer.
    ManagedRenderTexture::set_active(managed);
    EXPECT_EQ(ManagedRenderTexture::get_active(), nullptr);
}
} // namespace
} // namespace Nuvra::Testing
