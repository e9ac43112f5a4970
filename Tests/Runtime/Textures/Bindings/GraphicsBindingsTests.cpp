// The graphics internal calls driven through the managed API: the scripting
// runtime running with "NuvraEngine.dll" open, the graphics classes and
// bindings installed, render textures on the recording device.

#include "Platform/Vorpex/InternalCalls.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Core/Services/TemporaryRenderTexturePool.h"
#include "Runtime/Camera/Bindings/CameraBindings.h"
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
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/RegisterScriptingClasses.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "Runtime/Shaders/Bindings/SetPassRecord.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Texture3D.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/ComputeBuffer.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "ScriptingAPI/Graphics/ComputeBuffer.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "Runtime/Meshes/Mesh.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Runtime/Shaders/Material.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"
#include "Tests/Runtime/Scripting/InternalCallNameList.h"
#include "Tests/Runtime/Shaders/VornishTestSupport.h"
#include "Tests/Runtime/Textures/TextureTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/ScriptingTestRuntime.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
using ScriptingTests::CatchManaged;
using ScriptingTests::RaisedException;
using ManagedRenderTexture = NuvraEngine::RenderTexture;

// Sets up the process-wide state once for the whole binary. GoogleTest owns the object after
// AddGlobalTestEnvironment and deletes it itself.
class GraphicsBindingsTestEnvironment : public ::testing::Environment
{
public:
    // The order matters: native classes are registered first and their registration is finished,
    // then the scripting API classes and the internal calls are added, and only then does the
    // runtime start with the engine image, because managed code run after that point relies on all
    // of them.
    void SetUp() override
    {
        RegisterEngineClasses();
        RegisterScriptingClasses();
        RegisterGraphicsClasses();
        RegisterPlayerClasses();
        Testing::FinishTestClassRegistration();

        NuvraEngine::RegisterScriptingApiClasses();
        InstallGraphicsBindings();
        InstallCameraBindings();
        Testing::StartTestScriptingRuntime({NuvraEngine::kEngineImageName});
    }

    void TearDown() override
    {
        Testing::StopTestScriptingRuntime();
    }
};

::testing::Environment* const s_Environment =
    ::testing::AddGlobalTestEnvironment(new GraphicsBindingsTestEnvironment);

// Returns the logged messages in order, leaving out entries whose source file lies under
// Runtime/Core/Memory/. Tests compare the result with an exact list, so a memory message that
// happened to arrive during a capture would otherwise break them.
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
    // The capabilities are set before the render texture globals and the pool are made. All
    // formats are marked as supported and the size limit is 1024, so the sizes used in these
    // tests, 200 x 100 at the largest, are not refused or reduced for lack of device support.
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
        // The active target is dropped first, so that none of the textures destroyed below is
        // still the current one.
        RenderTexture::SetActive(nullptr);
        std::vector<RenderTexture*> lent;
        // Textures still on loan are gathered into a list before any is destroyed, so the loop
        // does not walk the pool's map while the objects it refers to are going away. Tests can
        // therefore leave a temporary texture unreleased.
        for (const auto& [id, entry] : GetTemporaryRenderTexturePool()->m_HandedOut)
            lent.push_back(entry.m_Texture);
        for (RenderTexture* texture : lent)
            DestroySingleObject(texture);
        TrimTemporaryRenderTextures(-1);
        DestroyTemporaryRenderTexturePool();
        // Instance IDs are kept instead of pointers because a test may destroy an object itself.
        // Such an ID resolves to null and is skipped, and so is the second entry of an object that
        // was recorded twice.
        for (int32_t id : m_Objects)
            if (Object* object = ResolveInstanceId(id))
                DestroySingleObject(object);
    }

    // Gives the native object behind a managed one and records it for destruction in the fixture's
    // destructor. The managed object must still be bound, since the pointer is dereferenced
    // unchecked; tests that destroy the native object at once read the cached pointer directly.
    // Some callers ignore the result and want just the clean-up.
    template <class Native, class Managed> Native& NativeOf(Managed* managed)
    {
        Native* native = static_cast<Native*>(GetCachedNativePointer(managed));
        m_Objects.push_back(native->GetInstanceID());
        return *native;
    }

    // Being the first member, it is destroyed last, so the recording device is still there while
    // the destructor body destroys textures.
    TextureTestScope m_Scope;
    std::vector<int32_t> m_Objects;
};

// Starts from the full list of RenderTexture calls and appends ten calls of other classes, 29
// names in all. It is a plain TEST because registration happens in the global environment and no
// device is needed.
TEST(GraphicsBindingsCompleteness, EveryRenderTextureCallAndTheServedGraphicsCallsAreRegistered)
{
    const auto listed = ScriptingTests::ReadListedInternalCallNames();
    const auto renderTexture = listed.find("NuvraEngine.RenderTexture");
    ASSERT_NE(renderTexture, listed.end());
    // Pins the number of listed calls, so a call added to or lost from the list is noticed here
    // even when all remaining names are registered.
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
    // Construction only records the size, depth and format; no surface exists until something
    // needs one.
    EXPECT_FALSE(managed->IsCreated());

    // The colour buffer makes the texture first.
    const NuvraEngine::RenderBuffer color = managed->get_colorBuffer();
    EXPECT_TRUE(managed->IsCreated());
    EXPECT_EQ(color.m_RenderTextureInstanceID, texture.GetInstanceID());
    EXPECT_EQ(color.m_BufferPtr, texture.GetColorSurface());
    EXPECT_EQ(managed->get_depthBuffer().m_BufferPtr, texture.GetDepthSurface());

    ManagedRenderTexture::set_active(managed);
    // The comparison is by managed pointer: reading the active target back must give the same
    // wrapper, not a new one over the same native texture.
    EXPECT_EQ(ManagedRenderTexture::get_active(), managed);
    ManagedRenderTexture::set_active(nullptr);
    EXPECT_EQ(ManagedRenderTexture::get_active(), nullptr);

    // Refused once created; the size stays.
    LogCapture log;
    managed->set_width(64);
    EXPECT_EQ(Messages(log), std::vector<std::string>{"Setting width of already created render texture is not supported!"});
    // The refusal is only a logged message, not an exception, so the unchanged size has to be
    // checked separately.
    EXPECT_EQ(managed->get_width(), 200);
}

TEST_F(GraphicsBindingsTest, DepthBitsMapToTheEngineDepthFormats)
{
    // The pairs sit on both sides of the steps: zero or fewer bits give format 0, 1 to 16 give
    // format 1, and 17 already gives format 2, the same as 24.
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
    // Read without NativeOf, because the fixture's destructor finds textures on loan through the
    // pool itself.
    RenderTexture& texture = *static_cast<RenderTexture*>(GetCachedNativePointer(first));
    EXPECT_EQ(texture.GetDepthFormat(), 1);
    EXPECT_TRUE(texture.GetCreatedFromScript());
    ManagedRenderTexture::ReleaseTemporary(first);
    // The same size and depth give back the very texture just released, with its managed wrapper
    // intact. It remains on loan from here to the end of the test.
    EXPECT_EQ(ManagedRenderTexture::GetTemporary(64, 64, 16), first);
    // Antialiasing 3 is no pool key.
    EXPECT_EQ(ManagedRenderTexture::GetTemporary(64, 64, 16, 7, 0, 3), nullptr);

    ManagedRenderTexture::ReleaseTemporary(nullptr);
    ManagedRenderTexture* own = ManagedRenderTexture::New(16, 16, 0);
    // Called for its side effect alone: the texture is recorded so that the fixture destroys it.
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
    // The cast picks the overload that takes a render texture; a bare nullptr would not say which
    // one is meant. A null texture selects the back buffer, for which GetActive gives null.
    NuvraEngine::Graphics::SetRenderTarget(static_cast<ManagedRenderTexture*>(nullptr));
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    NuvraEngine::Graphics::SetRenderTarget(managed->get_colorBuffer(), managed->get_depthBuffer());
    EXPECT_EQ(RenderTexture::GetActive(), &texture);

    // A screen buffer is described by instance ID 0 together with the device's own back buffer
    // surface. With a render texture's buffer the ID is that of the texture, and this is what lets
    // the call tell the two kinds apart.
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
        // The target is cleared before each case, so the null check at the end shows that a
        // refused mix activated neither half.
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
    // A script texture made from a size alone gets format 5 and stored colour space 1.
    EXPECT_EQ(copy->get_format(), 5);
    EXPECT_EQ(native.GetStoredColorSpace(), 1);
    m_Scope.m_Device.ClearRecordedCalls();
    // x -10 starts at 0 ten columns narrower, then the copy's width limits it.
    copy->ReadPixels(NuvraEngine::Rect(-10.0f, 0.0f, 100.0f, 20.0f), 0, 0, false);
    // The rectangle runs from -10 to 90, so 90 columns are left after clipping at 0. The copy is
    // 64 wide, which reduces them to 64, while the 20 rows fit both the 32-row target and the
    // 64-row copy.
    EXPECT_EQ(m_Scope.m_Device.Calls("ReadbackImage"), std::vector<std::string>{"ReadbackImage 0 0 64 20 0 0"});

    // Clearing the flag on the native texture is enough to make both calls raise. The message
    // quotes an empty name because the texture was never given one.
    native.SetIsReadable(false);
    for (const auto& call : std::vector<std::function<void()>>{
             [&] { copy->ReadPixels(NuvraEngine::Rect(0.0f, 0.0f, 8.0f, 8.0f), 0, 0); }, [&] { copy->Apply(); }})
    {
        const RaisedException raised = CatchManaged(call);
        EXPECT_EQ(raised.m_ClassName, "NuvraException");
        EXPECT_EQ(raised.m_Message, "Texture '' is not readable, the texture memory can not be accessed from "
                                    "scripts. You can make the texture readable in the Texture Import Settings.");
    }

    // The exception comes out of New itself, so there is no managed texture to record for
    // clean-up.
    const RaisedException invalid = CatchManaged([] { NuvraEngine::Texture2D::New(-4, 64); });
    EXPECT_EQ(invalid.m_ClassName, "NuvraException");
    EXPECT_EQ(invalid.m_Message, "Failed to create texture because of invalid parameters.");
}

// The texture classes', the shader's and the material's calls are served.
TEST(GraphicsBindingsCompleteness, EveryTextureShaderAndMaterialCallIsRegistered)
{
    const auto listed = ScriptingTests::ReadListedInternalCallNames();
    // The first pair spells out its type so that the shorter braces after it can convert to the
    // same one. Each count is checked before the names, which makes a changed call list visible as
    // well as a missing registration.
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
    for (const auto& [name, count] : {std::pair<const char*, size_t>{"NuvraEngine.Material", 23},
                                      {"NuvraEngine.ComputeBuffer", 4}})
    {
        const auto entry = listed.find(name);
        ASSERT_NE(entry, listed.end()) << name;
        EXPECT_EQ(entry->second.size(), count) << name;
        for (const std::string& call : entry->second)
            EXPECT_TRUE(Vorpex::IsInternalCallRegistered(call.c_str())) << "not registered: " << call;
    }
}

// Script mesh combining goes through the engine's combiner: records are read
// as scripts wrote them (instance ID, sub-mesh, matrix), a destroyed source
// stores 0 and is reported by index, and the matrix moves the vertices.
TEST_F(GraphicsBindingsTest, ScriptsCombineMeshesThroughTheEnginesCombiner)
{
    // A unit quad whose corner 3 is (1, 1, 0), drawn as the triangles 0 2 1 and 1 2 3. The
    // expected vertices and indices further down are worked out from these two tables.
    const Vector3f corners[4] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0)};
    const uint16_t indices[6] = {0, 2, 1, 1, 2, 3};
    Mesh* quads[2] = {};
    for (Mesh*& quad : quads)
    {
        quad = static_cast<Mesh*>(ProduceObject(ClassIDs::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        quad->SetName("Quad");
        quad->SetVertices(corners, 4);
        ASSERT_TRUE(quad->SetIndices(indices, 6, 0, kMeshTopologyTriangles, Mesh::kIndices16Bit));
    }
    // Gives the managed mesh over a native one, creating the wrapper on first use.
    auto wrapperOf = [](Mesh* mesh) { return static_cast<NuvraEngine::Mesh*>(GetOrCreateScriptingWrapper(mesh)); };

    // Two quads, the second moved 5 along x.
    System::ArrayOf<NuvraEngine::CombineInstance>* parts = Vorpex::NewArray<NuvraEngine::CombineInstance>(2);
    NuvraEngine::Matrix4x4 moved = NuvraEngine::Matrix4x4::get_identity();
    // m03 is the x translation of the matrix, so the second quad moves by 5 and keeps its y and z.
    moved.m03 = 5.0f;
    (*parts)[0].set_mesh(wrapperOf(quads[0]));
    (*parts)[0].set_transform(NuvraEngine::Matrix4x4::get_identity());
    (*parts)[1].set_mesh(wrapperOf(quads[1]));
    (*parts)[1].set_transform(moved);
    EXPECT_EQ((*parts)[1].meshInstanceId, quads[1]->GetInstanceID());
    NuvraEngine::Mesh* merged = NuvraEngine::Mesh::New();
    ASSERT_TRUE(NuvraEngine::Object::op_Implicit(merged));
    merged->CombineMeshes(parts);
    EXPECT_EQ(merged->get_vertexCount(), 8);
    EXPECT_EQ(merged->get_subMeshCount(), 1);
    Mesh& native = NativeOf<Mesh>(merged);
    dynamic_array<Vector3f> vertices(kMemTempAlloc);
    dynamic_array<uint32_t> triangles(kMemTempAlloc);
    native.GetVertices(vertices);
    native.GetTriangles(triangles, 0);
    ASSERT_EQ(vertices.size(), 8u);
    // Vertices follow the order of the records, four for each quad. Vertex 7 is corner 3 of the
    // second quad: (1, 1, 0) moved by 5 gives (6, 1, 0).
    EXPECT_EQ(vertices[7], Vector3f(6, 1, 0));
    // The second quad's indices are raised by the four vertices in front of them: 0 2 1 1 2 3
    // becomes 4 6 5 5 6 7.
    EXPECT_EQ(std::vector<uint32_t>(triangles.begin(), triangles.end()),
              (std::vector<uint32_t>{0, 2, 1, 1, 2, 3, 4, 6, 5, 5, 6, 7}));

    // One sub-mesh per record without merging, the matrices left out.
    NuvraEngine::Mesh* separate = NuvraEngine::Mesh::New();
    // The two flags turn off the merging of sub-meshes and the use of the matrices, so corner 3 of
    // the second quad stays at (1, 1, 0) although its record still holds the translation.
    separate->CombineMeshes(parts, false, false);
    EXPECT_EQ(separate->get_subMeshCount(), 2);
    dynamic_array<Vector3f> unmoved(kMemTempAlloc);
    NativeOf<Mesh>(separate).GetVertices(unmoved);
    ASSERT_EQ(unmoved.size(), 8u);
    EXPECT_EQ(unmoved[7], Vector3f(1, 1, 0));

    // A record whose mesh was destroyed before it was stored names no mesh.
    NuvraEngine::Mesh* second = wrapperOf(quads[1]);
    // The wrapper is taken before the native mesh is destroyed. It lives on as a managed object
    // that converts to false, and that is the kind of value a script can still be holding.
    DestroySingleObject(quads[1]);
    ASSERT_FALSE(NuvraEngine::Object::op_Implicit(second));
    (*parts)[1].set_mesh(second);
    EXPECT_EQ((*parts)[1].meshInstanceId, 0);
    LogCapture log;
    NuvraEngine::Mesh* single = NuvraEngine::Mesh::New();
    single->CombineMeshes(parts);
    // The 1 in the message is the position in the array, not an instance ID. The record is skipped
    // and the combine carries on, so the result has the four vertices of the first quad.
    EXPECT_EQ(Messages(log), std::vector<std::string>{"Combine mesh instance 1 is null."});
    EXPECT_EQ(single->get_vertexCount(), 4);

    // The target among its own sources stops the combine and keeps the target.
    (*parts)[1].set_mesh(merged);
    LogCapture self;
    merged->CombineMeshes(parts);
    // The target is still the mesh from the first combine, with its eight vertices, so the check
    // for the target among its sources has to come before anything in it is cleared.
    EXPECT_EQ(merged->get_vertexCount(), 8);
    ASSERT_FALSE(Messages(self).empty());
    // Only the last message is compared, which leaves room for others logged before it.
    EXPECT_EQ(Messages(self).back(), "Cannot combine into a mesh that is also in the CombineInstances input: ");

    // The quads were made natively and never recorded, so the remaining one is destroyed by hand.
    // The second is already gone.
    DestroySingleObject(quads[0]);
    // NativeOf records the combined meshes here as well, which does no harm: their IDs no longer
    // resolve when the fixture ends.
    for (NuvraEngine::Mesh* made : {merged, separate, single})
        DestroySingleObject(&NativeOf<Mesh>(made));
}

NuvraEngine::Color ColorAt(System::ArrayOf<NuvraEngine::Color>* colors, int32_t index)
{
    return (*colors)[index];
}

// Compares exactly, without a tolerance. That works because the colours tested with it have
// components of 0 or 1, and an 8-bit channel stores both without rounding.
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
    // Pixels come row by row from y = 0, so pixel (1, 0) of a texture 2 wide is at index 0 x 2 + 1
    // = 1.
    EXPECT_TRUE(SameColor(ColorAt(all, 1), red));
    small->Apply();
    EXPECT_TRUE(native.IsReadable()) << "Apply() keeps the pixels";

    // The whole-level forms size their block by the mip level, never below 1.
    NuvraEngine::Texture2D* large = NuvraEngine::Texture2D::New(256, 256);
    NativeOf<Texture2D>(large);
    System::ArrayOf<NuvraEngine::Color>* one = Vorpex::NewArray<NuvraEngine::Color>(1);
    (*one)[0] = NuvraEngine::Color(0.0f, 1.0f, 0.0f, 1.0f);
    LogCapture log;
    // Level 8 of a 256 x 256 texture is 256 >> 8 = 1 pixel on each side, so an array of one colour
    // is just large enough. The log has to stay empty up to the check below, since the same
    // capture is used again for the refusal after it.
    large->SetPixels(one, 8);
    System::ArrayOf<NuvraEngine::Color>* top = large->GetPixels(8);
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->GetLength(), 1);
    EXPECT_TRUE(SameColor(ColorAt(top, 0), (*one)[0]));
    EXPECT_TRUE(Messages(log).empty());

    // An array shorter than its block is refused, never read past its end.
    System::ArrayOf<NuvraEngine::Color>* three = Vorpex::NewArray<NuvraEngine::Color>(3);
    // A 2 x 2 block needs four colours and the array has three. The whole call is refused instead
    // of writing the three that exist, which the red pixel at index 1 confirms afterwards.
    small->SetPixels(0, 0, 2, 2, three, 0);
    EXPECT_EQ(Messages(log), std::vector<std::string>{"Array size must be at least width*height"});
    EXPECT_TRUE(SameColor(ColorAt(small->GetPixels(), 1), red)) << "the pixels stay";
}

TEST_F(GraphicsBindingsTest, ANegativeOrOverflowingBlockIsRefusedBeforeAnyArrayIsMade)
{
    NuvraEngine::Texture2D* texture = NuvraEngine::Texture2D::New(8, 4);
    NativeOf<Texture2D>(texture);
    // The values aim at 32-bit arithmetic: 65536 x 65536 wraps to 0, 2147483647 x 2 wraps to -2,
    // and 2147483647 + 1 leaves the signed range. A check done after such a wrap could let the
    // block through.
    const struct
    {
        int32_t x, y, width, height, mip;
    } refused[] = {
        {-1, 0, 1, 1, 0}, {0, 0, -3, 2, 0},                          // left of, negative
        {0, 0, 65536, 65536, 0}, {0, 0, 2147483647, 2, 0},          // a product past any array
        {2147483647, 0, 1, 1, 0},                                   // an end past the integers
    };
    for (const auto& c : refused)
    {
        // A new capture for each case, so that exactly one message has to belong to this block.
        LogCapture log;
        EXPECT_EQ(texture->GetPixels(c.x, c.y, c.width, c.height, c.mip), nullptr)
            << c.x << "," << c.y << " " << c.width << "x" << c.height << " mip " << c.mip;
        EXPECT_EQ(Messages(log), std::vector<std::string>{"Trying to read pixels out of bounds"});
    }
    LogCapture log;
    // An 8 x 4 texture has the levels 8 x 4, 4 x 2, 2 x 1 and 1 x 1, numbered 0 to 3, so level 9
    // does not exist and gets its own message.
    EXPECT_EQ(texture->GetPixels(0, 0, 1, 1, 9), nullptr);
    EXPECT_EQ(Messages(log), std::vector<std::string>{"Invalid mip level"});
    // The block ends exactly at the edge, 4 + 4 = 8 and 2 + 2 = 4, and is still inside. It gives 4
    // x 2 = 8 colours.
    ASSERT_NE(texture->GetPixels(4, 2, 4, 2, 0), nullptr);
    EXPECT_EQ(texture->GetPixels(4, 2, 4, 2, 0)->GetLength(), 8);

    // Not readable: refused before any array is made, whatever the block.
    texture->Apply(false, true);
    // The second argument of Apply above gives up the readable copy. The same block was refused
    // with a message and null earlier, so the exception here shows that readability is tested
    // before the bounds.
    const RaisedException raised = CatchManaged([&] { texture->GetPixels(0, 0, 65536, 65536, 0); });
    EXPECT_EQ(raised.m_ClassName, "NuvraException");
    EXPECT_EQ(raised.m_Message, "Texture '' is not readable, the texture memory can not be accessed from scripts. "
                                "You can make the texture readable in the Texture Import Settings.");
}

// Regression: a block reaching past the level's edge gave null and the
// read-pixels message; it gets its whole array, left clear, and the
// texture's rectangle message.
TEST_F(GraphicsBindingsTest, ABlockPastTheLevelsEdgeGetsAClearArrayAndTheTexturesMessage)
{
    NuvraEngine::Texture2D* texture = NuvraEngine::Texture2D::New(8, 4);
    NativeOf<Texture2D>(texture);
    const NuvraEngine::Color red(1.0f, 0.0f, 0.0f, 1.0f);
    // The red pixel lies inside the first block, which starts at (6, 0). If the part within the
    // texture were copied, this pixel would show up in an array that must be clear.
    texture->SetPixel(6, 0, red);
    const struct
    {
        int32_t x, y, width, height, mip;
        const char* message;
    } crossing[] = {
        {6, 0, 3, 1, 0, "Texture rectangle is out of bounds (6 + 3 > 8)"},   // past the right
        {0, 3, 2, 2, 0, "Texture rectangle is out of bounds (3 + 2 > 4)"},   // past the top
        {1, 0, 4, 2, 1, "Texture rectangle is out of bounds (1 + 4 > 4)"},   // past level 1 (4 x 2)
        {9, 0, 1, 1, 0, "Texture rectangle is out of bounds (9 + 1 > 8)"},   // wholly outside
    };
    for (const auto& c : crossing)
    {
        SCOPED_TRACE(c.message);
        LogCapture log;
        System::ArrayOf<NuvraEngine::Color>* colors = texture->GetPixels(c.x, c.y, c.width, c.height, c.mip);
        ASSERT_NE(colors, nullptr);
        // The array has the size that was asked for, not the size of the part inside: the first
        // case asks for 3 x 1 and gets three colours although only two columns exist.
        ASSERT_EQ(colors->GetLength(), c.width * c.height);
        for (int32_t i = 0; i < colors->GetLength(); ++i)
            EXPECT_TRUE(SameColor(ColorAt(colors, i), NuvraEngine::Color(0.0f, 0.0f, 0.0f, 0.0f))) << i;
        EXPECT_EQ(Messages(log), std::vector<std::string>{c.message});
    }
}

TEST_F(GraphicsBindingsTest, TextureSettingsImagesAndSizesFromScripts)
{
    NuvraEngine::Texture2D* texture = NuvraEngine::Texture2D::New(4, 4);
    Texture2D& native = NativeOf<Texture2D>(texture);

    // The sampler settings go to the device only when a value changes.
    m_Scope.m_Device.ClearRecordedCalls();
    // Writes back the values the texture already has, so no sampler call may reach the device.
    texture->set_filterMode(native.GetSettings().m_FilterMode);
    texture->set_wrapMode(native.GetSettings().m_WrapMode);
    EXPECT_TRUE(m_Scope.m_Device.Calls("SetTextureParams").empty());
    texture->set_filterMode(0);
    texture->set_anisoLevel(4);
    EXPECT_EQ(native.GetSettings().m_FilterMode, 0);
    EXPECT_EQ(native.GetSettings().m_Aniso, 4);
    // Two settings were changed, filter and anisotropy, and each sends its own call to the device.
    EXPECT_EQ(m_Scope.m_Device.Calls("SetTextureParams").size(), 2u);

    // Only a render texture's size can be set.
    const RaisedException sized = CatchManaged([&] { texture->set_width(8); });
    // Setting the width of a plain texture raises, unlike setting it on a created render texture,
    // which just logs. Only the fact that something was raised is checked, not its class or
    // message.
    EXPECT_TRUE(sized.m_WasRaised);
    EXPECT_EQ(texture->get_width(), 4);

    // Bytes that are no image give the 8 x 8 placeholder, and still true.
    System::ArrayOf<uint8_t>* bytes = Vorpex::NewArray<uint8_t>(3);
    EXPECT_TRUE(texture->LoadImage(bytes));
    // The 4 x 4 texture is reallocated for the placeholder, so its size and format both change: it
    // was 4 x 4 in format 5 and is now 8 x 8 in format 3.
    EXPECT_EQ(texture->get_width(), 8);
    EXPECT_EQ(texture->get_height(), 8);
    EXPECT_EQ(texture->get_format(), 3);

    // Resizing keeps the format; a compressed one is refused.
    EXPECT_TRUE(texture->Resize(16, 2));
    EXPECT_EQ(texture->get_width(), 16);
    EXPECT_EQ(texture->get_format(), 3);
    LogCapture log;
    // The refusal is told by the return value and a logged message; nothing is raised.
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
    // Uploads made when the texture was created are dropped, so the single one expected below has
    // to come from Apply.
    m_Scope.m_Device.m_Uploads.clear();
    volume->Apply();
    ASSERT_EQ(m_Scope.m_Device.m_Uploads.size(), 1u);
    EXPECT_EQ(m_Scope.m_Device.m_Uploads[0].texture, native.GetTextureID());
    ASSERT_EQ(m_Scope.m_Device.m_Uploads[0].bytes.size(), 64u * 4u);
    // Texel 63 starts at byte 4 x 63 = 252, with red as its first byte. Its value is 63 / 64 x
    // 255, about 251.0, and the tolerance of 1 allows for either way of rounding.
    EXPECT_NEAR(m_Scope.m_Device.m_Uploads[0].bytes[4 * 63], 63 / 64.0f * 255.0f, 1.0f) << "the last texel's red";

    LogCapture log;
    // A width of 12 is not a power of two. The detailed reason goes to the log, while the
    // exception carries the general message that a failed 2D texture gives too.
    const RaisedException raised = CatchManaged([] { NuvraEngine::Texture3D::New(12, 16, 16, kTexFormatRGBA32, false); });
    EXPECT_EQ(raised.m_ClassName, "NuvraException");
    EXPECT_EQ(raised.m_Message, "Failed to create texture because of invalid parameters.");
    EXPECT_EQ(Messages(log), std::vector<std::string>{"Texture3D has non-power of two size"});
}

TEST_F(GraphicsBindingsTest, ShaderFindGoesThroughTheNameMapWithItsOldNames)
{
    EXPECT_EQ(NuvraEngine::Shader::Find(Vorpex::NewString("Legacy Shaders/Diffuse")), nullptr); // no map loaded

    // The mapper is made and registered by hand, and its ID is recorded before it goes into the
    // manager table, so the fixture destroys it even if a later assertion ends the test.
    ScriptMapper* mapper = static_cast<ScriptMapper*>(ScriptMapper::Produce(kMemBaseObject, kCreateObjectDefault));
    RegisterRuntimeObject(mapper);
    m_Objects.push_back(mapper->GetInstanceID());
    Shader* shader = static_cast<Shader*>(Shader::Produce(kMemBaseObject, kCreateObjectDefault));
    RegisterRuntimeObject(shader);
    m_Objects.push_back(shader->GetInstanceID());
    mapper->AddShader(PPtr<Shader>(shader), "Legacy Shaders/Diffuse");
    SetManagerInTable(kScriptMapperIndex, mapper);

    // The shader is stored under its longer name and is found by the short one. The lower-case
    // spelling below finds nothing, so the mapping of old names is case-sensitive.
    NuvraEngine::Shader* found = NuvraEngine::Shader::Find(Vorpex::NewString("Diffuse"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(GetCachedNativePointer(found), shader);
    EXPECT_EQ(NuvraEngine::Shader::Find(Vorpex::NewString("diffuse")), nullptr);
    // The table entry is cleared before the fixture destroys the mapper; otherwise later look-ups
    // would reach a destroyed object.
    SetManagerInTable(kScriptMapperIndex, nullptr);
}

TEST_F(GraphicsBindingsTest, ShaderPropertyIDsGlobalKeywordsAndTheMaximumLOD)
{
    // One name, one ID; null and the empty name have none.
    const int32_t id = NuvraEngine::Shader::PropertyToID(Vorpex::NewString("_SwatchTint"));
    EXPECT_GE(id, 0);
    EXPECT_EQ(NuvraEngine::Shader::PropertyToID(Vorpex::NewString("_SwatchTint")), id);
    // The native look-up gives the same number as the managed one, so IDs that a script caches are
    // valid in native property sheets too.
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

    // The maximum LOD is process-wide, so the earlier value is saved and put back for the tests
    // that follow.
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

// A shader in the transparent queue with a tint, a main texture and a
// float, and two passes of a vertex and a fragment program.
const char* const kSwatchShader =
    "Shader \"Test/Swatch\" { Properties { _Color (\"Tint\", Color) = (1, 1, 1, 1)"
    " _MainTex (\"Base\", 2D) = \"white\" {} _Glow (\"Glow\", Float) = 0 }"
    " SubShader { Tags { \"Queue\"=\"Transparent\" }"
    " Pass { Program \"vp\" { SubProgram \"gles3 \" { GpuProgramIndex 0 } }"
    " Program \"fp\" { SubProgram \"gles3 \" { GpuProgramIndex 1 } } }"
    " Pass { Program \"vp\" { SubProgram \"gles3 \" { GpuProgramIndex 0 } }"
    " Program \"fp\" { SubProgram \"gles3 \" { GpuProgramIndex 1 } } } } }";

// Materials over that shader on an OpenGL ES 3 recording device whose
// programs are the test factory's.
class MaterialBindingsTest : public ::testing::Test
{
protected:
    // The renderer tag is set before the shader text is parsed, since the sub-programs in it are
    // marked "gles3 ". The program blob also goes in before the text, whose GpuProgramIndex 0 and
    // 1 refer to its entries. EXPECT is used because the ASSERT macros return, which a constructor
    // does not allow.
    MaterialBindingsTest() : m_Device(kGfxRendererOpenGLES3x, 2), m_Factory(kGpuProgramFamilyGLSL)
    {
        GetGraphicsCaps().rendererTags = {"gles3 "};
        m_Shader = static_cast<Shader*>(Shader::Produce(kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(m_Shader);
        m_Objects.push_back(m_Shader->GetInstanceID());
        EXPECT_TRUE(Testing::SetVertexFragmentBlob(*m_Shader));
        EXPECT_TRUE(m_Shader->SetScriptText(kSwatchShader));
        m_Managed = static_cast<NuvraEngine::Shader*>(GetOrCreateScriptingWrapper(m_Shader));
    }
    ~MaterialBindingsTest() override
    {
        // Destroys in reverse order of creation. The fixture's shader was recorded first and so
        // goes last, after the materials that were made over it.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            if (Object* object = ResolveInstanceId(*it))
                DestroySingleObject(object);
    }

    template <class Native, class Managed> Native& NativeOf(Managed* managed)
    {
        Native* native = static_cast<Native*>(GetCachedNativePointer(managed));
        m_Objects.push_back(native->GetInstanceID());
        return *native;
    }

    // The device and the program factory are declared ahead of the rest, so both are still in
    // place while the destructor body destroys shaders and materials.
    Testing::ScopedKindDevice m_Device;
    Testing::ScopedProgramFactory m_Factory;
    Shader* m_Shader = nullptr;
    NuvraEngine::Shader* m_Managed = nullptr;
    std::vector<int32_t> m_Objects;
};

TEST_F(MaterialBindingsTest, MaterialsFromScriptsByNameAndByID)
{
    using NuvraEngine::Color;
    NuvraEngine::Material* swatch = NuvraEngine::Material::New(m_Managed);
    Material& native = NativeOf<Material>(swatch);
    EXPECT_STREQ(native.GetName(), "Test/Swatch");
    EXPECT_EQ(swatch->get_shader(), m_Managed);
    EXPECT_EQ(swatch->get_passCount(), 2);

    // A vector set by name reads back as a colour; the ID form sees it too.
    swatch->SetVector(Vorpex::NewString("_Color"), NuvraEngine::Vector4(1, 2, 3, 4));
    // The four components arrive unchanged as r, g, b and a. Values above 1 are not clamped, so 4
    // comes back as the alpha.
    const Color byName = swatch->GetColor(Vorpex::NewString("_Color"));
    EXPECT_TRUE(byName.r == 1 && byName.g == 2 && byName.b == 3 && byName.a == 4);
    const Color main = swatch->get_color();
    EXPECT_EQ(main.a, 4.0f);
    // The ID comes from the same name table that native code uses, which is why the value can be
    // read back through GetShaderPropertyId.
    swatch->SetFloat(NuvraEngine::Shader::PropertyToID(Vorpex::NewString("_Glow")), 0.5f);
    EXPECT_EQ(native.GetFloat(GetShaderPropertyId("_Glow")), 0.5f);
    EXPECT_TRUE(swatch->HasProperty(Vorpex::NewString("_Glow")));
    EXPECT_FALSE(swatch->HasProperty(Vorpex::NewString("_Missing")));

    // Offset and scale each keep the other half.
    swatch->SetTextureScale(Vorpex::NewString("_MainTex"), NuvraEngine::Vector2(2, 3));
    swatch->SetTextureOffset(Vorpex::NewString("_MainTex"), NuvraEngine::Vector2(0.25f, 0.5f));
    // The scale is written a second time after the offset. The offset must still be (0.25, 0.5)
    // afterwards, so writing the scale replaces its own two numbers and not all four.
    swatch->SetTextureScale(Vorpex::NewString("_MainTex"), NuvraEngine::Vector2(4, 5));
    const NuvraEngine::Vector2 scale = swatch->get_mainTextureScale();
    const NuvraEngine::Vector2 offset = swatch->get_mainTextureOffset();
    EXPECT_TRUE(scale.x == 4 && scale.y == 5) << scale.x << "," << scale.y;
    EXPECT_TRUE(offset.x == 0.25f && offset.y == 0.5f) << offset.x << "," << offset.y;

    // A texture by ID, and back as the managed texture over it.
    NuvraEngine::Texture2D* texture = NuvraEngine::Texture2D::New(2, 2);
    NativeOf<Texture2D>(texture);
    swatch->set_mainTexture(texture);
    // Compared as base class pointers: the getter must return the existing managed texture, not a
    // second wrapper.
    EXPECT_EQ(swatch->get_mainTexture(), static_cast<NuvraEngine::Texture*>(texture));

    // What the material lacks reads as nothing, without a message.
    LogCapture log;
    const Color missing = swatch->GetColor(Vorpex::NewString("_Missing"));
    EXPECT_TRUE(missing.r == 0 && missing.g == 0 && missing.b == 0 && missing.a == 0);
    EXPECT_EQ(swatch->GetTexture(Vorpex::NewString("_Missing")), nullptr);
    const NuvraEngine::Vector2 missingScale = swatch->GetTextureScale(Vorpex::NewString("_Missing"));
    const NuvraEngine::Vector2 missingOffset = swatch->GetTextureOffset(Vorpex::NewString("_Missing"));
    // A missing texture property gives the neutral transform, scale 1 and offset 0, while a
    // missing colour is all zeros.
    EXPECT_TRUE(missingScale.x == 1 && missingScale.y == 1 && missingOffset.x == 0 && missingOffset.y == 0);
    EXPECT_TRUE(Messages(log).empty());

    // The render queue: the material's own, else (-1) the shader's.
    swatch->set_renderQueue(2450);
    EXPECT_EQ(swatch->get_renderQueue(), 2450);
    swatch->set_renderQueue(-1);
    // The shader is tagged "Transparent", which is queue 3000. With -1 the material has no queue
    // of its own and this value shows through.
    EXPECT_EQ(swatch->get_renderQueue(), 3000);

    // A copy keeps the source's name and values.
    NuvraEngine::Material* copy = NuvraEngine::Material::New(swatch);
    Material& copied = NativeOf<Material>(copy);
    EXPECT_STREQ(copied.GetName(), "Test/Swatch");
    // Blue is the third component of the vector (1, 2, 3, 4) that was set on the source near the
    // start of the test.
    EXPECT_EQ(copy->GetColor(Vorpex::NewString("_Color")).b, 3.0f);
    EXPECT_EQ(copy->get_shader(), swatch->get_shader());
}

TEST_F(MaterialBindingsTest, APassRequiringSoftVegetationIsSetOnlyWhileTheQualityLevelHasIt)
{
    // The second pass requires soft vegetation.
    const char* const kVegetationShader =
        "Shader \"Test/Grass\" { SubShader {"
        " Pass { Program \"vp\" { SubProgram \"gles3 \" { GpuProgramIndex 0 } }"
        " Program \"fp\" { SubProgram \"gles3 \" { GpuProgramIndex 1 } } }"
        " Pass { Tags { \"RequireOptions\"=\"SoftVegetation\" }"
        " Program \"vp\" { SubProgram \"gles3 \" { GpuProgramIndex 0 } }"
        " Program \"fp\" { SubProgram \"gles3 \" { GpuProgramIndex 1 } } } } }";
    // The shader is recorded for clean-up before the assertions below, because a failing ASSERT
    // leaves the test at once.
    auto* shader = static_cast<Shader*>(Shader::Produce(kMemBaseObject, kCreateObjectDefault));
    RegisterRuntimeObject(shader);
    m_Objects.push_back(shader->GetInstanceID());
    ASSERT_TRUE(Testing::SetVertexFragmentBlob(*shader));
    ASSERT_TRUE(shader->SetScriptText(kVegetationShader));
    NuvraEngine::Material* grass =
        NuvraEngine::Material::New(static_cast<NuvraEngine::Shader*>(GetOrCreateScriptingWrapper(shader)));
    NativeOf<Material>(grass);
    ASSERT_EQ(grass->get_passCount(), 2);

    // No quality settings: soft vegetation is off.
    EXPECT_TRUE(grass->SetPass(0));
    // With no manager in the table the requirement counts as unmet, so the tagged pass is refused,
    // while the pass without a tag is set as usual.
    EXPECT_FALSE(grass->SetPass(1));

    auto* quality = static_cast<QualitySettings*>(
        ProduceObject(QualitySettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Objects.push_back(quality->GetInstanceID());
    quality->ResetToDefaults();
    SetManagerInTable(kQualitySettingsIndex, quality);
    for (const bool soft : {false, true})
    {
        // The flag is changed in the current level with the material left alone. The same pass is
        // refused and then granted, so the option is read on each SetPass and not stored when the
        // shader is loaded.
        quality->GetLevels()[static_cast<size_t>(quality->GetCurrentIndex())].softVegetation = soft;
        EXPECT_EQ(grass->SetPass(1), soft) << soft;
    }
    // The settings object was recorded for destruction, so the table must let go of it before the
    // fixture ends.
    SetManagerInTable(kQualitySettingsIndex, nullptr);
}

TEST_F(MaterialBindingsTest, MaterialPassesCopiesAndKeywordsRefuseWhatIsNotThere)
{
    NuvraEngine::Material* swatch = NuvraEngine::Material::New(m_Managed);
    Material& native = NativeOf<Material>(swatch);
    // The name is changed so that the message below shows it comes from the material and not from
    // the shader.
    native.SetName("Swatch");
    EXPECT_TRUE(swatch->SetPass(1));
    const int32_t count = swatch->get_passCount();
    // Tests just outside both ends. The material has two passes, 0 and 1, so -1 and 2 are refused,
    // the latter with "Trying to access pass 2, but material 'Swatch' subshader (0) has only 2
    // valid passes."
    for (const int32_t pass : {-1, count})
    {
        LogCapture log;
        EXPECT_FALSE(swatch->SetPass(pass));
        EXPECT_EQ(Messages(log), std::vector<std::string>{"Trying to access pass " + std::to_string(pass) +
                                                          ", but material 'Swatch' subshader (0) has only " +
                                                          std::to_string(count) + " valid passes."});
    }
    LogCapture log;
    swatch->CopyPropertiesFromMaterial(nullptr);
    EXPECT_EQ(Messages(log), std::vector<std::string>{"Trying to copy properties from null material."});

    swatch->EnableKeyword(Vorpex::NewString("SWATCH_SPARKLE"));
    System::ArrayOf<System::String*>* keywords = swatch->get_shaderKeywords();
    ASSERT_NE(keywords, nullptr);
    // Exactly one keyword is listed: the one enabled here and nothing the shader or the global
    // state might add.
    ASSERT_EQ(keywords->GetLength(), 1);
    EXPECT_STREQ(Vorpex::StringToUtf8((*keywords)[0]).c_str(), "SWATCH_SPARKLE");

    // From shader text: a new shader and a material named like it.
    NuvraEngine::Material* fromText = NuvraEngine::Material::New(Vorpex::NewString(kSwatchShader));
    Material& madeFromText = NativeOf<Material>(fromText);
    // The constructor made a second shader from the text. It is an object with an ID of its own,
    // so it has to be recorded for clean-up besides the material.
    m_Objects.push_back(madeFromText.GetShader()->GetInstanceID());
    EXPECT_NE(madeFromText.GetShader(), m_Shader);
    EXPECT_STREQ(madeFromText.GetName(), "Test/Swatch");

    // Made from no shader: raised after the managed object exists, which stays unbound.
    NuvraEngine::Material* unbound = nullptr;
    const RaisedException raised = CatchManaged([&] { unbound = NuvraEngine::Material::New(static_cast<NuvraEngine::Shader*>(nullptr)); });
    EXPECT_EQ(raised.m_ClassName, "NullReferenceException");
    // The exception leaves New before it returns, so the assignment never takes place and the
    // variable keeps its null.
    EXPECT_EQ(unbound, nullptr);
}

// A second pass that asks the quality level for soft vegetation.
const char* const kVegetationShader =
    "Shader \"Test/Vegetation\" { SubShader {"
    " Pass { Program \"vp\" { SubProgram \"gles3 \" { GpuProgramIndex 0 } }"
    " Program \"fp\" { SubProgram \"gles3 \" { GpuProgramIndex 1 } } }"
    " Pass { Tags { \"RequireOptions\"=\"SoftVegetation\" }"
    " Program \"vp\" { SubProgram \"gles3 \" { GpuProgramIndex 0 } }"
    " Program \"fp\" { SubProgram \"gles3 \" { GpuProgramIndex 1 } } } } }";

// Follows the record of the last pass that was set through refusals and successes of two materials
// sharing one shader. The record and the quality settings are process-wide, so both are put into a
// known state first and restored or cleared at the end.
TEST_F(MaterialBindingsTest, PassesTheQualityLevelDoesNotGrantAreRefusedAndTheLastGoodPassIsKept)
{
    Shader* shader = static_cast<Shader*>(Shader::Produce(kMemBaseObject, kCreateObjectDefault));
    RegisterRuntimeObject(shader);
    m_Objects.push_back(shader->GetInstanceID());
    ASSERT_TRUE(Testing::SetVertexFragmentBlob(*shader));
    ASSERT_TRUE(shader->SetScriptText(kVegetationShader));
    auto* managedShader = static_cast<NuvraEngine::Shader*>(GetOrCreateScriptingWrapper(shader));
    NuvraEngine::Material* first = NuvraEngine::Material::New(managedShader);
    NuvraEngine::Material* second = NuvraEngine::Material::New(managedShader);
    const int32_t firstID = NativeOf<Material>(first).GetInstanceID();
    const int32_t secondID = NativeOf<Material>(second).GetInstanceID();
    QualitySettings* const previousQuality = GetQualitySettingsPtr();
    // An empty manager entry stands for a quality level without soft vegetation. The earlier
    // pointer was saved above and goes back at the end.
    SetManagerInTable(kQualitySettingsIndex, nullptr);
    ClearSetPassRecord();

    // Without soft vegetation the second pass is refused without a message
    // and is not remembered; the first pass is.
    LogCapture log;
    EXPECT_FALSE(first->SetPass(1));
    // An ID of 0 means that no pass is recorded. It holds here because the record was cleared just
    // before and the refused pass left it alone.
    EXPECT_EQ(GetSetPassMaterialID(), 0);
    EXPECT_TRUE(first->SetPass(0));
    EXPECT_EQ(GetSetPassMaterialID(), firstID);
    EXPECT_NE(GetSetPassChannels(), nullptr);
    EXPECT_FALSE(second->SetPass(1));
    // The second material was refused, so the record still names the first; a refusal must neither
    // clear it nor replace it.
    EXPECT_EQ(GetSetPassMaterialID(), firstID);
    EXPECT_TRUE(Messages(log).empty());

    // A quality level with soft vegetation grants it.
    QualitySettings* quality =
        static_cast<QualitySettings*>(ProduceObject(ClassIDs::QualitySettings, 0, kMemBaseObject, kCreateObjectDefault));
    quality->ResetToDefaults();
    quality->GetLevels()[quality->GetCurrentIndex()].softVegetation = true;
    SetManagerInTable(kQualitySettingsIndex, quality);
    EXPECT_TRUE(second->SetPass(1));
    EXPECT_EQ(GetSetPassMaterialID(), secondID);
    // Taking the option away again does not undo the pass already recorded. The first material is
    // refused and the record stays with the second.
    quality->GetLevels()[quality->GetCurrentIndex()].softVegetation = false;
    EXPECT_FALSE(first->SetPass(1));
    EXPECT_EQ(GetSetPassMaterialID(), secondID);

    // The former settings return to the table before the temporary ones are destroyed, so the
    // table never holds a destroyed object.
    SetManagerInTable(kQualitySettingsIndex, previousQuality);
    DestroySingleObject(quality);
    // The record names a material that the fixture is about to destroy, so it is cleared here.
    ClearSetPassRecord();
}

// The keyword map is full: a further name is reported and ignored rather
// than numbered 127, which would switch the 128th keyword on and off.
TEST_F(GraphicsBindingsTest, AGlobalKeywordPastTheLimitLeavesTheLastKeywordAlone)
{
    // Fills the free places, starting from however many keywords already exist. Comparing the
    // result with the index checks that numbers are handed out in sequence and stops the test at
    // the first one that is not.
    for (int index = ShaderKeywordMap::GetCount(); index < kMaxShaderKeywords; ++index)
        ASSERT_EQ(ShaderKeywordMap::Create(("SWATCH_FILL_" + std::to_string(index)).c_str()), index);
    // The keyword in the last place may be one of the names above or one that was there before, so
    // its name is asked for.
    const std::string last = ShaderKeywordMap::GetName(kMaxShaderKeywords - 1);
    ShaderKeywordSet& global = GlobalShaderState::Get().m_Keywords;
    const ShaderKeywordSet saved = global;

    LogCapture log;
    NuvraEngine::Shader::EnableKeyword(Vorpex::NewString(last.c_str()));
    NuvraEngine::Shader::DisableKeyword(Vorpex::NewString("SWATCH_TOO_MANY"));
    // The last keyword was turned on and the excess name turned off. If the excess name were
    // treated as index 127, this keyword would now be off.
    EXPECT_TRUE(global.IsEnabled(kMaxShaderKeywords - 1));
    NuvraEngine::Shader::DisableKeyword(Vorpex::NewString(last.c_str()));
    NuvraEngine::Shader::EnableKeyword(Vorpex::NewString("SWATCH_TOO_MANY"));
    // The opposite direction: the last keyword is off and the excess name was turned on, which
    // must not switch index 127 back on.
    EXPECT_FALSE(global.IsEnabled(kMaxShaderKeywords - 1));
    EXPECT_EQ(ShaderKeywordMap::GetCount(), kMaxShaderKeywords);
    const std::vector<std::string> messages = Messages(log);
    ASSERT_FALSE(messages.empty());
    // rfind with position 0 can only match at the very start, so this tests for a prefix and
    // accepts whatever text follows it.
    EXPECT_EQ(messages[0].rfind("Maximum number (128) of shader keywords exceeded, keyword SWATCH_TOO_MANY will be "
                                "ignored.",
                                0),
              0u);

    // Later tests number their keywords afresh.
    global = saved;
    // The map is emptied and set up again because it is still full; otherwise the next test that
    // creates a keyword would be refused.
    ShaderKeywordMap::Cleanup();
    ShaderKeywordMap::Initialize();
}

TEST_F(GraphicsBindingsTest, ADestroyedRenderTextureRaisesAnEmptyNullReferenceAndNamesNoBuffer)
{
    ManagedRenderTexture* managed = ManagedRenderTexture::New(16, 16, 0);
    // Read directly and not through NativeOf, since the test destroys the texture itself on the
    // next line.
    RenderTexture* texture = static_cast<RenderTexture*>(GetCachedNativePointer(managed));
    DestroySingleObject(texture);
    const RaisedException raised = CatchManaged([&] { managed->Create(); });
    EXPECT_EQ(raised.m_ClassName, "NullReferenceException");
    EXPECT_EQ(raised.m_Message, "");
    // Unlike Create, asking for the colour buffer of a destroyed texture does not raise. It gives
    // a buffer with ID 0 and no surface.
    const NuvraEngine::RenderBuffer buffer = managed->get_colorBuffer();
    EXPECT_EQ(buffer.m_RenderTextureInstanceID, 0);
    EXPECT_EQ(buffer.m_BufferPtr, nullptr);
    // Setting it active falls back to the back buffer.
    ManagedRenderTexture::set_active(managed);
    EXPECT_EQ(ManagedRenderTexture::get_active(), nullptr);
}

// Compute buffers on a device with compute support, whose uploads and
// counter copies the recording device shows.
class ComputeBufferBindingsTest : public MaterialBindingsTest
{
protected:
    // Runs after the base fixture has made its shader on the base device. The recording device
    // then takes over, and the former device and capability are kept so that the destructor can
    // put them back.
    ComputeBufferBindingsTest()
    {
        m_HadCompute = GetGraphicsCaps().hasComputeShaders;
        GetGraphicsCaps().hasComputeShaders = true;
        m_Recorder = CreateRecordingGfxDevice();
        m_Recorder->SetRecording(true);
        m_PreviousDevice = &GetGfxDevice();
        SetGfxDevice(m_Recorder);
    }
    ~ComputeBufferBindingsTest() override
    {
        // The former device is put back before the recorder is deleted, so the global device never
        // points to freed memory. The base destructor then destroys the shader and the materials
        // on the device they started with.
        SetGfxDevice(m_PreviousDevice);
        NUVRA_DELETE(m_Recorder, kMemGfxDevice);
        GetGraphicsCaps().hasComputeShaders = m_HadCompute;
    }
    // Returns the compute buffer calls recorded since the last time and then clears the whole
    // record, other calls included. A test can therefore check one step at a time, or call it and
    // ignore the result to discard what came before.
    std::vector<std::string> ComputeCalls()
    {
        std::vector<std::string> calls;
        for (const std::string& call : m_Recorder->GetRecordedCalls())
            if (call.find("ComputeBuffer") != std::string::npos)
                calls.push_back(call);
        m_Recorder->ClearRecordedCalls();
        return calls;
    }
    // Valid only while the buffer has its native object: Release clears the handle, so a test that
    // needs the ID later has to read it beforehand.
    static ComputeBufferID IDOf(NuvraEngine::ComputeBuffer* buffer)
    {
        return static_cast<ComputeBuffer*>(buffer->m_NativeHandle)->GetBufferID();
    }

    RecordingGfxDevice* m_Recorder = nullptr;
    GfxDevice* m_PreviousDevice = nullptr;
    bool m_HadCompute = false;
};

TEST_F(ComputeBufferBindingsTest, UploadsAreClampedToTheBufferInWholeStridesAndReleaseIsFinal)
{
    // Live buffers are compared with this starting count, so buffers held elsewhere in the process
    // do not affect the result.
    const size_t live = ComputeBuffer::GetLiveCount();
    NuvraEngine::ComputeBuffer* buffer = NuvraEngine::ComputeBuffer::New(4, 8);
    ASSERT_NE(buffer->m_NativeHandle, nullptr);
    const ComputeBufferID id = IDOf(buffer);
    // The numbers after the ID are the arguments of New, 4 elements of 8 bytes, followed by the
    // default type 0.
    EXPECT_EQ(ComputeCalls(), std::vector<std::string>{"CreateComputeBuffer " + std::to_string(id) + " 4 8 0"});
    EXPECT_EQ(ComputeBuffer::GetLiveCount(), live + 1);

    struct Case
    {
        int32_t m_Floats;
        const char* m_Uploaded; // bytes, or null for no upload
    };
    // 4 x 8 = 32 bytes of buffer: 5 floats are 20 bytes, 16 in whole strides;
    // 100 floats are cut to the buffer; 1 float is less than one stride.
    for (const Case& c : {Case{5, "16"}, Case{100, "32"}, Case{1, nullptr}, Case{0, nullptr}})
    {
        // Worked through: 5 floats are 20 bytes, and 20 / 8 gives 2 whole strides or 16 bytes; 100
        // floats are 400 bytes, cut to the 32 of the buffer; 1 float is 4 bytes, less than a
        // stride, so nothing is sent.
        buffer->SetData(Vorpex::NewArray<float>(c.m_Floats));
        const std::vector<std::string> expected =
            c.m_Uploaded != nullptr
                ? std::vector<std::string>{"SetComputeBufferData " + std::to_string(id) + " " + c.m_Uploaded}
                : std::vector<std::string>{};
        EXPECT_EQ(ComputeCalls(), expected) << c.m_Floats << " floats";
    }
    // A null array raises, whereas the empty array in the last case above is accepted and simply
    // uploads nothing.
    const RaisedException noArray = CatchManaged([&] { buffer->SetData(nullptr); });
    EXPECT_EQ(noArray.m_ClassName, "NullReferenceException");

    // Release frees once; the handle is cleared, so later calls raise and
    // a second release, a dispose and the finaliser free nothing again.
    buffer->Release();
    EXPECT_EQ(buffer->m_NativeHandle, nullptr);
    EXPECT_EQ(ComputeCalls(), std::vector<std::string>{"DestroyComputeBuffer " + std::to_string(id)});
    EXPECT_EQ(ComputeBuffer::GetLiveCount(), live);
    const RaisedException released = CatchManaged([&] { buffer->SetData(Vorpex::NewArray<float>(4)); });
    EXPECT_EQ(released.m_ClassName, "NullReferenceException");
    // A released buffer raises the same class of exception as a null array, but with the message
    // "GetRef", which tells the two apart.
    EXPECT_EQ(released.m_Message, "GetRef");
    buffer->Dispose();
    buffer->Finalize();
    // Dispose and Finalize find the handle already cleared. No destroy call is recorded and the
    // live count below does not drop a second time.
    EXPECT_TRUE(ComputeCalls().empty());
    EXPECT_EQ(ComputeBuffer::GetLiveCount(), live);
}

TEST_F(ComputeBufferBindingsTest, CountersAreCopiedOnlyFromAppendAndCounterBuffersWithStorage)
{
    NuvraEngine::ComputeBuffer* plain = NuvraEngine::ComputeBuffer::New(8, 4, 0);
    NuvraEngine::ComputeBuffer* append = NuvraEngine::ComputeBuffer::New(8, 4, 2);
    NuvraEngine::ComputeBuffer* counter = NuvraEngine::ComputeBuffer::New(8, 4, 4);
    NuvraEngine::ComputeBuffer* target = NuvraEngine::ComputeBuffer::New(4, 4, 0);
    // Discards the four creation calls, so the checks below see copies only.
    ComputeCalls();
    NuvraEngine::ComputeBuffer::CopyCount(plain, target, 0);
    NuvraEngine::ComputeBuffer::CopyCount(nullptr, target, 0);
    NuvraEngine::ComputeBuffer::CopyCount(append, nullptr, 0);
    EXPECT_TRUE(ComputeCalls().empty());
    // The last argument is the byte offset in the target. The target has 4 x 4 = 16 bytes, so a
    // 4-byte counter fits at 4 and at 8.
    NuvraEngine::ComputeBuffer::CopyCount(append, target, 4);
    NuvraEngine::ComputeBuffer::CopyCount(counter, target, 8);
    const std::string to = " " + std::to_string(IDOf(target)) + " ";
    EXPECT_EQ(ComputeCalls(), (std::vector<std::string>{"CopyComputeBufferCount " + std::to_string(IDOf(append)) + to + "4",
                                                        "CopyComputeBufferCount " + std::to_string(IDOf(counter)) + to + "8"}));
    for (NuvraEngine::ComputeBuffer* buffer : {plain, append, counter, target})
        buffer->Release();

    // Without compute support, or with a negative size, there is no device
    // storage: nothing is made, uploaded or copied.
    GetGraphicsCaps().hasComputeShaders = false;
    NuvraEngine::ComputeBuffer* bare = NuvraEngine::ComputeBuffer::New(8, 4, 2);
    // Support is switched off just while `bare` is made. It is on again for the next buffer, so
    // that one lacks storage because of its negative count alone.
    GetGraphicsCaps().hasComputeShaders = true;
    NuvraEngine::ComputeBuffer* negative = NuvraEngine::ComputeBuffer::New(-1, 4, 2);
    ComputeCalls();
    bare->SetData(Vorpex::NewArray<float>(8));
    negative->SetData(Vorpex::NewArray<float>(8));
    // The source is an append buffer, a type that was copied above, so it is the missing storage
    // that stops this copy.
    NuvraEngine::ComputeBuffer::CopyCount(bare, negative, 0);
    EXPECT_TRUE(ComputeCalls().empty());
    bare->Release();
    negative->Release();
}

TEST_F(ComputeBufferBindingsTest, SetBufferBindsTheDeviceBufferByNameAndNoneForNullOrReleased)
{
    NuvraEngine::Material* swatch = NuvraEngine::Material::New(m_Managed);
    Material& native = NativeOf<Material>(swatch);
    NuvraEngine::ComputeBuffer* points = NuvraEngine::ComputeBuffer::New(16, 12);
    const int32_t id = GetShaderPropertyId("_Points");
    // Reads the buffer entry straight from the material's property sheet: -1 when the sheet has no
    // entry for the name, otherwise the stored device buffer ID. This separates a property that
    // was never set from one bound to no buffer, which is 0. The shared data must exist, so
    // SetBuffer has to be called first.
    auto bound = [&]() -> int64_t {
        const ShaderPropertySheet& sheet = native.GetSharedDataIfAny()->m_Properties;
        const int32_t offset = sheet.FindBuffer(id);
        if (offset < 0)
            return -1;
        uint32_t value = 0;
        std::memcpy(&value, sheet.GetValueAt(offset), sizeof(value));
        return value;
    };
    swatch->SetBuffer(Vorpex::NewString("_Points"), points);
    EXPECT_EQ(bound(), static_cast<int64_t>(IDOf(points)));
    EXPECT_NE(bound(), 0);
    swatch->SetBuffer(Vorpex::NewString("_Points"), nullptr);
    // Binding null keeps the entry and stores 0 in it; the result would be -1 if the entry were
    // removed.
    EXPECT_EQ(bound(), 0);
    swatch->SetBuffer(Vorpex::NewString("_Points"), points);
    points->Release();
    swatch->SetBuffer(Vorpex::NewString("_Points"), points);
    // Setting a released buffer has the same effect as null: its cleared handle gives no device
    // ID, so 0 replaces the ID that was bound before the release.
    EXPECT_EQ(bound(), 0);
}
} // namespace
} // namespace Nuvra::Testing
