// The first textured mesh: a cube made through the mesh setters, drawn with
// DrawMeshNow through a material on the textured unlit shader and a
// checkerboard texture, under a perspective view, on Mesa's software
// rasteriser at both OpenGL ES levels. Each face's texel centres are
// projected here and compared with the texel's colour; the cube with an
// unsupported shader draws in the error shader's colour.

#include "Runtime/GfxDevice/GLES/CapsGLES.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshDrawing.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/VornishProgram.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tests/Runtime/GfxDevice/GLES/DeviceHelpersGLES.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Runtime/Shaders/InterimBuiltinShaders.h"
#include "Tools/ShaderPacker/PackShaderFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// Draws a checkered cube through mesh, material, shader and device, then reads the target back and
// compares it with positions worked out on the CPU. The fixture builds the context, device, cube
// and texture before each test, and DrawCube and CheckCube share its three matrices, so the
// picture and the expected positions come from the same transform. One test uses a working shader
// and one an unsupported shader. The last draws nothing and checks how the cube's vertex layout is
// converted when half-float vertices are missing. Each test runs at both levels listed at the end.
constexpr int32_t kTargetSize = 96;
constexpr int32_t kChecker = 4;
constexpr RGBA8 kClearColor{26, 51, 77, 255};
constexpr RGBA8 kYellow{255, 255, 0, 255};
constexpr RGBA8 kRed{255, 0, 0, 255};
constexpr RGBA8 kGreen{0, 255, 0, 255};
constexpr RGBA8 kMagenta{255, 0, 255, 255};

// The texel (i, j) of the checkerboard (row 0 at the bottom); the corner
// texel is green so that a turned or mirrored face shows.
RGBA8 CheckerTexel(int32_t i, int32_t j)
{
    // This test comes before the parity rule, which would make (0, 0) yellow because its sum is
    // even. Texel (1, 0) has sum 1 and is red, and (1, 1) has sum 2 and is yellow.
    if (i == 0 && j == 0)
        return kGreen;
    return ((i + j) & 1) != 0 ? kRed : kYellow;
}

// One side of the cube as three unit axes. s grows along u and t along v, so seen from outside u
// points right and v points up. The winding chosen in MakeCube relies on u x v pointing outwards.
struct Face
{
    Vector3f normal, u, v; // u x v = normal
};
const Face kFaces[6] = {
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
};

// A point of a face at texture coordinate (s, t).
Vector3f FacePoint(const Face& face, float s, float t)
{
    // Gives a unit cube centred on the origin: half a unit out along the normal, then from -0.5 to
    // 0.5 along u and v. On the +z face, s = t = 0.125, the centre of texel (0, 0), gives (-0.375,
    // -0.375, 0.5).
    return Vector3f(face.normal.x * 0.5f + (s - 0.5f) * face.u.x + (t - 0.5f) * face.v.x,
                    face.normal.y * 0.5f + (s - 0.5f) * face.u.y + (t - 0.5f) * face.v.y,
                    face.normal.z * 0.5f + (s - 0.5f) * face.u.z + (t - 0.5f) * face.v.z);
}

// Matrices are column-major, so m_Data[8] is row 0 of column 2. The product turns a point about y
// first and then about x; swapping the factors would change which faces CheckCube expects to see.
Matrix4x4f Rotation(float yDegrees, float xDegrees)
{
    const float y = yDegrees * 3.14159265f / 180.0f, x = xDegrees * 3.14159265f / 180.0f;
    Matrix4x4f ry, rx;
    ry.SetIdentity();
    ry.m_Data[0] = std::cos(y);
    ry.m_Data[2] = -std::sin(y);
    ry.m_Data[8] = std::sin(y);
    ry.m_Data[10] = std::cos(y);
    rx.SetIdentity();
    rx.m_Data[5] = std::cos(x);
    rx.m_Data[6] = std::sin(x);
    rx.m_Data[9] = -std::sin(x);
    rx.m_Data[10] = std::cos(x);
    return rx * ry;
}

class MeshRender : public testing::TestWithParam<int32_t>
{
protected:
    // The order matters: classes are registered before anything is produced, and the device is
    // created on the valid context before the shaders, mesh and texture that use it. A fatal
    // failure here keeps the test body from running.
    void SetUp() override
    {
        RegisterGraphicsTestClassesOnce();
        ASSERT_TRUE(m_Context.IsValid());
        m_Device = std::make_unique<ScopedDeviceGLES>(GetParam());
        ASSERT_NE(m_Device->Get(), nullptr);
        ASSERT_TRUE(m_Builtins.Load());
        // The earlier query is kept because this is state outside the fixture; TearDown puts it
        // back before m_Builtins is unloaded.
        m_PreviousBuiltins = SetBuiltinResourceQuery(&m_Builtins);
        // As graphics start-up does: the error shader becomes the form of
        // every shader that cannot run.
        ASSERT_NE(Shader::GetErrorShader(), nullptr);
        MakeCube();
        MakeChecker();
    }

    void TearDown() override
    {
        // The list holds the newest object first, so a material goes before the shader and texture
        // it refers to. The device is reset last, while the context is still alive, so objects are
        // destroyed with a device present.
        for (Object* object : m_Objects)
            DestroySingleObject(object);
        m_Objects.clear();
        Shader::ReleaseDefaultShader();
        SetBuiltinResourceQuery(m_PreviousBuiltins);
        m_Builtins.Unload();
        m_Device.reset();
    }

    // Produces an object and hands its ownership to m_Objects. T must be the class that classID
    // names, since the cast is unchecked. Inserting at the front gives TearDown its newest-first
    // order.
    template <class T> T* Make(int32_t classID)
    {
        T* object = static_cast<T*>(ProduceObject(classID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.insert(m_Objects.begin(), object);
        return object;
    }

    // Each face gets its own four vertices, because neighbouring faces need different normals and
    // texture coordinates at a shared corner. That makes 24 vertices and 36 indices.
    void MakeCube()
    {
        std::vector<Vector3f> positions, normals;
        std::vector<float> uvs;
        std::vector<uint32_t> indices;
        const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (const Face& face : kFaces)
        {
            // Index of the face's first vertex: the second face starts at 4, so its triangles are
            // 4, 6, 5 and 4, 7, 6.
            const uint32_t first = static_cast<uint32_t>(positions.size());
            for (const auto& corner : corners)
            {
                positions.push_back(FacePoint(face, corner[0], corner[1]));
                normals.push_back(face.normal);
                uvs.push_back(corner[0]);
                uvs.push_back(corner[1]);
            }
            // Front faces wind clockwise on the device.
            for (uint32_t index : {0u, 2u, 1u, 0u, 3u, 2u})
                indices.push_back(first + index);
        }
        m_Cube = Make<Mesh>(ClassIDs::Mesh);
        m_Cube->SetName("Cube");
        m_Cube->SetVertices(positions.data(), static_cast<uint32_t>(positions.size()));
        // The count is in vertices, not floats: 48 floats are passed as 24 vertices with 2
        // components each.
        m_Cube->SetUV(0, uvs.data(), 2, static_cast<uint32_t>(positions.size()));
        m_Cube->SetNormals(normals.data(), static_cast<uint32_t>(normals.size()));
        ASSERT_TRUE(m_Cube->SetIndices(indices.data(), static_cast<uint32_t>(indices.size()), 0,
                                       kMeshTopologyTriangles, 0));
    }

    void MakeChecker()
    {
        m_Checker = Make<Texture2D>(ClassIDs::Texture2D);
        ASSERT_TRUE(m_Checker->InitTexture(kChecker, kChecker, kTexFormatRGBA32, 0, 1, -1, nullptr));
        for (int32_t j = 0; j < kChecker; ++j)
            for (int32_t i = 0; i < kChecker; ++i)
            {
                // The channels used are 0 or 255, so dividing by 255 gives exactly 0 or 1 and the
                // texel colours lose nothing on the way in.
                const RGBA8 c = CheckerTexel(i, j);
                m_Checker->SetPixel(0, i, j, ColorRGBA(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f));
            }
        m_Checker->SetFilterMode(0);
        m_Checker->SetWrapMode(1);
        m_Checker->Apply(false, false);
    }

    // Packs a shader source file in memory and fills a new Shader from the result. A packing
    // failure is recorded with EXPECT, since ASSERT cannot be used in a function that returns a
    // value; the caller therefore checks IsSupported before drawing.
    Shader* LoadShader(const char* file)
    {
        ShaderPacker::PackedShader packed;
        std::string error;
        EXPECT_TRUE(ShaderPacker::PackShaderFile(NUVRA_CONTENT_SHADERS_DIR, file, packed, error)) << error;
        Shader* shader = Make<Shader>(ClassIDs::Shader);
        shader->SetSubProgramBlob(packed.m_CompressedBlob.data(), packed.m_CompressedBlob.size(),
                                  packed.m_DecompressedSize);
        shader->SetScriptText(packed.m_Text.c_str());
        return shader;
    }

    // Clears, sets the camera and draws the cube with the material's pass.
    void DrawCube(Material& material)
    {
        GfxDeviceGLES& device = *m_Device->Get();
        device.SetViewport(RectInt{0, 0, kTargetSize, kTargetSize});
        device.Clear(kGfxClearColor | kGfxClearDepth,
                     ColorRGBA(kClearColor.r / 255.0f, kClearColor.g / 255.0f, kClearColor.b / 255.0f, 1.0f), 1.0f,
                     0);
        device.SetProjectionMatrix(m_Projection);
        device.SetViewMatrix(m_View);
        // SetPass has to come before the draw, because the vertex program it returns supplies the
        // channel assignments that tell DrawMeshNow which mesh channels to feed. The static cast
        // holds because the device here is a GLES one.
        Vornish::SubProgram* vertex = material.SetPass(0, GlobalShaderState::Get(), 0);
        ASSERT_NE(vertex, nullptr);
        ASSERT_NE(vertex->m_GpuProgram, nullptr);
        const ChannelAssigns& channels = static_cast<GlslGpuProgramGLES*>(vertex->m_GpuProgram)->GetChannels();
        DrawMeshNow(channels, *m_Cube, m_Object, -1);
    }

    // Where a point of the cube lands on the target (bottom row first).
    bool Project(const Vector3f& point, float& x, float& y) const
    {
        // Repeats on the CPU what the draw does: object to view to clip, the divide by w, then
        // -1..1 scaled to 0..96. The cube's centre lies on the view axis and lands at (48, 48).
        const Matrix4x4f clipFromObject = m_Projection * m_View * m_Object;
        const float* m = clipFromObject.m_Data;
        float clip[4];
        for (int r = 0; r < 4; ++r)
            clip[r] = m[r] * point.x + m[4 + r] * point.y + m[8 + r] * point.z + m[12 + r];
        // A point with w at or below zero is level with or behind the camera, where the divide
        // would fail or mirror the position.
        if (clip[3] <= 0.0f)
            return false;
        x = (clip[0] / clip[3] * 0.5f + 0.5f) * kTargetSize;
        y = (clip[1] / clip[3] * 0.5f + 0.5f) * kTargetSize;
        return true;
    }

    // Whether a face turns towards the camera at the origin of view space.
    bool FacesCamera(const Face& face) const
    {
        // Uses the direction from the face centre to the camera rather than the sign of the
        // normal's z, because under perspective a face turned slightly towards +z can still be
        // hidden. With the cube 3.2 away, the normal's z must exceed 0.5 / 3.2, about 0.156.
        const Matrix4x4f viewFromObject = m_View * m_Object;
        const Vector3f centre = viewFromObject.MultiplyPoint3(FacePoint(face, 0.5f, 0.5f));
        const Vector3f normal = viewFromObject.MultiplyVector3(face.normal);
        return normal.x * -centre.x + normal.y * -centre.y + normal.z * -centre.z > 0.0f;
    }

    // Every texel centre of every face turned to the camera shows expected
    // (the texel's colour when null) within a tolerance; the corners show
    // the clear colour. Answers how many centres were checked.
    int CheckCube(const std::vector<uint8_t>& pixels, const RGBA8* expected)
    {
        auto pixel = [&](int32_t x, int32_t y) {
            // Four bytes per pixel, rows from the bottom: pixel (48, 48) starts at byte (48 * 96 +
            // 48) * 4 = 18624.
            const uint8_t* p = &pixels[(size_t(y) * kTargetSize + x) * 4];
            return RGBA8{p[0], p[1], p[2], p[3]};
        };
        auto near = [](RGBA8 a, RGBA8 b) {
            // The bytes are promoted to int before subtracting, so the differences can be negative
            // without wrapping. Alpha is not compared.
            return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
        };
        int checked = 0;
        for (const Face& face : kFaces)
        {
            if (!FacesCamera(face))
                continue;
            for (int32_t j = 0; j < kChecker; ++j)
                for (int32_t i = 0; i < kChecker; ++i)
                {
                    float x = 0.0f, y = 0.0f;
                    const bool inFront =
                        Project(FacePoint(face, (i + 0.5f) / kChecker, (j + 0.5f) / kChecker), x, y);
                    EXPECT_TRUE(inFront);
                    // Tested on the floats before they are cast: -0.5 would truncate to 0 and look
                    // like a valid pixel. Skipped centres are not counted, so the caller's
                    // expected total also fails.
                    if (!inFront || x < 0.0f || y < 0.0f || x >= kTargetSize || y >= kTargetSize)
                    {
                        ADD_FAILURE() << "texel centre off the target";
                        continue;
                    }
                    const RGBA8 want = expected != nullptr ? *expected : CheckerTexel(i, j);
                    const RGBA8 got = pixel(static_cast<int32_t>(x), static_cast<int32_t>(y));
                    EXPECT_TRUE(near(got, want)) << "face (" << face.normal.x << ", " << face.normal.y << ", "
                                                 << face.normal.z << ") texel " << i << "," << j << " at " << x
                                                 << "," << y << ": " << int(got.r) << " " << int(got.g) << " "
                                                 << int(got.b);
                    ++checked;
                }
        }
        // The bottom-left and top-right pixels must still hold the clear colour, which shows that
        // the cube did not cover the whole target.
        for (auto [x, y] : {std::pair{0, 0}, std::pair{kTargetSize - 1, kTargetSize - 1}})
            EXPECT_TRUE(near(pixel(x, y), kClearColor));
        return checked;
    }

    // Declared before m_Device so that it is also destroyed after it. GetParam can be used here
    // because the parameter is set before the fixture is constructed.
    GLESRenderContext m_Context{kTargetSize, kTargetSize, GetParam()};
    std::unique_ptr<ScopedDeviceGLES> m_Device;
    InterimBuiltinShaders m_Builtins;
    BuiltinResourceQuery* m_PreviousBuiltins = nullptr;
    std::vector<Object*> m_Objects;
    Mesh* m_Cube = nullptr;
    Texture2D* m_Checker = nullptr;
    Matrix4x4f m_Projection = Matrix4x4f().SetPerspective(50.0f, 1.0f, 0.3f, 100.0f);
    Matrix4x4f m_View = Matrix4x4f().SetTranslate(Vector3f(0, 0, -3.2f));
    // With these angles the view-space normals have z of about 0.74 for +z, 0.52 for -x and 0.42
    // for +y. These pass FacesCamera and the opposite three do not, which gives the 3 * 16 = 48
    // centres the tests expect.
    Matrix4x4f m_Object = Rotation(35.0f, 25.0f);
};

TEST_P(MeshRender, TexturedCubeThroughAMaterial)
{
    Shader* unlit = LoadShader("Unlit-Texture.shader");
    ASSERT_TRUE(unlit->IsSupported());
    Material* material = Material::CreateFromShader(unlit, 0);
    // CreateFromShader does not go through Make, so the material is added by hand, at the front so
    // that it is destroyed before its shader.
    m_Objects.insert(m_Objects.begin(), material);
    material->SetTexture(GetShaderPropertyId("_MainTex"), m_Checker);

    DrawCube(*material);
    const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
    EXPECT_TRUE(WriteRenderPNG(pixels, kTargetSize, kTargetSize));
    // Three faces turn to the camera: front, right and top.
    EXPECT_EQ(CheckCube(pixels, nullptr), 3 * kChecker * kChecker);
}

TEST_P(MeshRender, UnsupportedShaderDrawsInTheErrorColour)
{
    ConsoleCapture console;
    LogCapture log;
    Shader* broken = Make<Shader>(ClassIDs::Shader);
    // The text has no sub-shader, so parsing reports failure. The material is still made from this
    // shader, and DrawCube still gets a vertex program, that of the error shader.
    EXPECT_FALSE(broken->SetScriptText("Shader \"Test/Unsupported\" { }"));
    Material* material = Material::CreateFromShader(broken, 0);
    m_Objects.insert(m_Objects.begin(), material);
    // The checkerboard is set here too, so a draw that still sampled the texture would show red or
    // yellow instead of the uniform colour.
    material->SetTexture(GetShaderPropertyId("_MainTex"), m_Checker);

    DrawCube(*material);
    const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
    EXPECT_TRUE(WriteRenderPNG(pixels, kTargetSize, kTargetSize));
    EXPECT_EQ(CheckCube(pixels, &kMagenta), 3 * kChecker * kChecker);
}

TEST_P(MeshRender, HalfNormalsBecomeThreeFloatsOnADriverWithoutHalfVertices)
{
    // What an OpenGL ES 2.0 driver without extensions reports.
    GLInterfaceGLES api;
    api.LoadEntryPoints(1);
    GraphicsCaps scripted;
    GraphicsCapsGLES scriptedGLES;
    int32_t level = 1;
    {
        // The scripted driver lives only in this block: it answers the capability queries with an
        // empty extension list, and the results stay in the local structs without touching the
        // real device's capabilities.
        ScriptedDriverTable table;
        table.vendor = "Test Vendor";
        table.renderer = "Test Renderer";
        table.version = "OpenGL ES 2.0";
        table.extensions = std::vector<std::string>{};
        ScopedScriptedDriver driver(api, std::move(table));
        ConsoleCapture console;
        DetectGLESCaps(api, scripted, scriptedGLES, level);
    }
    ASSERT_FALSE(scripted.hasHalfFloatVertex);
    // The capabilities are shared state that outlasts this test. The saved value is restored
    // below, so no fatal assertion may be placed between the change and the restore.
    const bool deviceHasHalves = GetGraphicsCaps().hasHalfFloatVertex;
    GetGraphicsCaps().hasHalfFloatVertex = scripted.hasHalfFloatVertex;

    ChannelFormatTable formats = m_Cube->GetVertexData().GetChannelFormats();
    formats.channels[kShaderChannelNormal] = {kChannelFormatFloat16, 4};
    {
        // Float32 does not convert to Float16: the new channel starts at zero
        // and the half 1.0 goes in by hand.
        ConsoleCapture console;
        m_Cube->ResizeVertices(m_Cube->GetVertexCount(), VertexChannelMask(kShaderChannelNormal), 0, formats);
    }
    *m_Cube->GetWritableSharedMeshData().m_VertexData.MakeStrideIterator<uint16_t>(kShaderChannelNormal, 8) = 0x3C00;
    // Must run while the capability is still switched off, so that the upload sees a device
    // without half vertices.
    m_Cube->UploadMeshData(false);
    GetGraphicsCaps().hasHalfFloatVertex = deviceHasHalves;

    const ChannelInfo& normal = m_Cube->GetVertexData().GetChannel(kShaderChannelNormal);
    EXPECT_EQ(normal.m_Format, kChannelFormatFloat32);
    // The four half components have become three floats, so the fourth is dropped.
    EXPECT_EQ(normal.m_Dimension, 3);
    // The half came through the conversion; the device buffer holds
    // position, three-float normal and texture coordinate.
    EXPECT_EQ(m_Cube->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelNormal, 8)[0].x, 1.0f);
    const MeshStream& stream = m_Cube->GetRenderingData().m_Streams[0];
    ASSERT_NE(stream.buffer, nullptr);
    // 12 bytes of position, 12 of normal and 8 of texture coordinate. Four halves would have taken
    // 8 bytes for the normal and given 28. For 24 vertices the buffer is 768 bytes.
    EXPECT_EQ(stream.stride, 32u);
    EXPECT_EQ(stream.buffer->GetSize(), 32u * m_Cube->GetVertexCount());
}

// Test names must be unique within the suite. A further level added to the values would also be
// named ES3 here and clash.
INSTANTIATE_TEST_SUITE_P(Levels, MeshRender, testing::Values(2, 3), [](const testing::TestParamInfo<int32_t>& info) {
    return info.param == 2 ? std::string("ES2") : std::string("ES3");
});
} // namespace
} // namespace Nuvra
