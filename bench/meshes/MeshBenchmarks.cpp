// Meshes on Mesa's software rasteriser, each case against its reference in
// one run:
// - Upload: SetVertices, SetNormals, SetUV and SetColors for 65,000 vertices
//   and UploadMeshData through the OpenGL ES device, against memcpy of the
//   same source bytes into one buffer and one glBufferData of it.
// - ColorToBytes: the vertex data's Float32 to UNorm8 conversion of 65,000
//   colours against a plain scalar loop with the same rounding.

#include "Classes/GLES/EGLContextGlue.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GLES/DataBufferGLES.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/IncludesGLES.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsServices.h"
#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "bench/Support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr uint32_t kVertexCount = 65000;

class API3 final : public RenderingAPISource
{
public:
    int32_t GetSelectedRenderingAPI() const override { return 3; }
};

struct MeshScene
{
    std::unique_ptr<EGLContextGlue> glue;
    API3 api;
    GfxDeviceGLES* device = nullptr;
    Mesh* mesh = nullptr;
    std::vector<Vector3f> positions, normals;
    std::vector<float> uvs;
    std::vector<ColorRGBA> colors;
    bool valid = false;
};

MeshScene& GetScene()
{
    static MeshScene scene = []
    {
        MeshScene s;
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("LP_NUM_THREADS", "2", 1);
        s.glue = std::make_unique<EGLContextGlue>(16, 16);
        SetGLESContextGlue(s.glue.get());
        if (!IsShaderPropertyRegistryCreated())
            CreateShaderPropertyRegistry();
        BuildBuiltinParamTables();
        SetRenderingAPISource(&s.api);
        RegisterGfxDeviceGLES();
        s.device = static_cast<GfxDeviceGLES*>(CreateGraphicsDevice(0));
        if (s.device == nullptr)
            return s;
        RegisterEngineClasses();
        RegisterGraphicsClasses();
        GetClassRegistry().InitializeClasses();
        s.mesh = static_cast<Mesh*>(ProduceObject(ClassIDs::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        for (uint32_t i = 0; i < kVertexCount; ++i)
        {
            const float f = static_cast<float>(i);
            s.positions.emplace_back(f * 0.001f, f * 0.002f, -f * 0.003f);
            s.normals.emplace_back(0.0f, 1.0f, 0.0f);
            s.uvs.push_back(f / kVertexCount);
            s.uvs.push_back(1.0f - f / kVertexCount);
            s.colors.emplace_back((i % 256) / 255.0f, 0.5f, 0.25f, 1.0f);
        }
        s.valid = true;
        return s;
    }();
    return scene;
}

void UploadThroughMesh(benchmark::State& state)
{
    MeshScene& scene = GetScene();
    if (!scene.valid)
    {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    Mesh& mesh = *scene.mesh;
    for (auto _ : state)
    {
        mesh.SetVertices(scene.positions.data(), kVertexCount);
        mesh.SetNormals(scene.normals.data(), kVertexCount);
        mesh.SetUV(0, scene.uvs.data(), 2, kVertexCount);
        mesh.SetColors(scene.colors.data(), kVertexCount);
        mesh.UploadMeshData(false);
        scene.device->FinishRendering();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kVertexCount) * mesh.GetVertexData().GetVertexSize());
}

void UploadRawGL(benchmark::State& state)
{
    MeshScene& scene = GetScene();
    if (!scene.valid)
    {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    const GLESFunctions& gl = scene.device->GetApi().m_Functions;
    const size_t positionBytes = kVertexCount * sizeof(Vector3f);
    const size_t uvBytes = kVertexCount * 2 * sizeof(float);
    const size_t colorBytes = kVertexCount * sizeof(ColorRGBA);
    std::vector<uint8_t> interleaved(positionBytes * 2 + uvBytes + colorBytes);
    GLuint buffer = 0;
    gl.glGenBuffers(1, &buffer);
    for (auto _ : state)
    {
        uint8_t* out = interleaved.data();
        std::memcpy(out, scene.positions.data(), positionBytes);
        std::memcpy(out + positionBytes, scene.normals.data(), positionBytes);
        std::memcpy(out + 2 * positionBytes, scene.uvs.data(), uvBytes);
        std::memcpy(out + 2 * positionBytes + uvBytes, scene.colors.data(), colorBytes);
        benchmark::DoNotOptimize(out);
        gl.glBindBuffer(GL_ARRAY_BUFFER, buffer);
        gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size()), interleaved.data(),
                        GL_STATIC_DRAW);
        gl.glFinish();
    }
    gl.glDeleteBuffers(1, &buffer);
    // The device's cache no longer knows which buffer GL has bound.
    scene.device->InvalidateState();
    state.SetBytesProcessed(state.iterations() * int64_t(interleaved.size()));
}

std::vector<ColorRGBA>& SourceColors()
{
    static std::vector<ColorRGBA> colors = []
    {
        std::vector<ColorRGBA> c;
        for (uint32_t i = 0; i < kVertexCount; ++i)
            c.emplace_back((i % 300) / 255.0f - 0.1f, 0.5f, (i % 7) * 0.2f, 1.0f);
        return c;
    }();
    return colors;
}

void ColorsThroughVertexData(benchmark::State& state)
{
    std::vector<ColorRGBA>& colors = SourceColors();
    std::vector<uint32_t> bytes(kVertexCount);
    VertexData source, destination;
    source.InitSingleChannel(colors.data(), kVertexCount, kShaderChannelColor, kChannelFormatFloat32, 4);
    destination.InitSingleChannel(bytes.data(), kVertexCount, kShaderChannelColor, kChannelFormatUNorm8, 4);
    for (auto _ : state)
    {
        CopyChannelsBetween(kVertexCount, VertexChannelMask(kShaderChannelColor), source, destination);
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}

void ColorsScalarLoop(benchmark::State& state)
{
    std::vector<ColorRGBA>& colors = SourceColors();
    std::vector<uint8_t> bytes(kVertexCount * 4);
    for (auto _ : state)
    {
        const float* in = &colors[0].r;
        for (uint32_t i = 0; i < kVertexCount * 4; ++i)
        {
            const float value = in[i];
            const float clamped = value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
            bytes[i] = static_cast<uint8_t>(clamped * 255.0f + 0.5f);
        }
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}

BENCHMARK(UploadThroughMesh)->Name("Upload65000/Mesh")->Unit(benchmark::kMillisecond);
BENCHMARK(UploadRawGL)->Name("Upload65000/RawGL")->Unit(benchmark::kMillisecond);
BENCHMARK(ColorsThroughVertexData)->Name("ColorToBytes65000/VertexData")->Unit(benchmark::kMicrosecond);
BENCHMARK(ColorsScalarLoop)->Name("ColorToBytes65000/Scalar")->Unit(benchmark::kMicrosecond);
} // namespace
} // namespace Nuvra

int main(int argc, char** argv)
{
    // Both sides keep freed memory instead of trimming it back to the kernel
    // at every frame (the rasteriser's and the upload's big blocks).
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    Nuvra::RuntimeInitialize(argc, argv);
    const int result = Nuvra::RunBenchmarksWithRatios(argc, argv, {"RawGL", "Scalar"});
    Nuvra::RuntimeCleanup();
    return result;
}
