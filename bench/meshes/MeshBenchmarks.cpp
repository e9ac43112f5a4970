// Meshes on Mesa's software rasteriser, each case against its reference in
// one run:
// - Upload: SetVertices, SetNormals, SetUV and SetColors for 65,000 vertices
//   and UploadMeshData through the OpenGL ES device, against memcpy of the
//   same source bytes into one buffer and one glBufferData of it.
// - ColorToBytes: the vertex data's Float32 to UNorm8 conversion of 65,000
//   colours against a plain scalar loop with the same rounding.
// - DynamicBatch500: the batch transform and index append of 500 meshes of
//   24 vertices (position, normal, texture coordinate) into one array,
//   against a scalar loop doing the same transforms and copies.
// - ReadMesh65000: a stored mesh of 65,000 vertices (position, normal,
//   texture coordinate, colour) and 64,998 triangle indices read through
//   MemoryCacheReader, plain and compressed at level 2, against memcpy of
//   the same vertex and index bytes.
// - CubeFrame500: 500 small cubes submitted through the device on a 16 x 16
//   pbuffer, dynamically batched into one chunk against one DrawBuffers per
//   cube with its own world matrix (no program bound: the engine's side of
//   the frame).
// - Sprites10000: 10,000 sprites of one atlas per frame through the sprite
//   renderer (geometry jobs of 64 sprites into the dynamic buffer, one draw
//   per 32767 vertices), against a plain loop filling one chunk with the
//   same transformed, tinted quads and one draw, on the same 16 x 16 pbuffer.

#include "Classes/GLES/EGLContextGlue.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/DynamicBatching.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GLES/DataBufferGLES.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/IncludesGLES.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsServices.h"
#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/SpriteRenderer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/GpuProgramParameters.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/VornishProgram.h"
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
// Below 65,536, so every vertex can still be reached by a 16-bit index. The benchmark names spell
// out 65000 by hand and must follow a change here.
constexpr uint32_t kVertexCount = 65000;

// Fixes the API choice at 3, whatever the machine offers, so that runs stay comparable.
class API3 final : public RenderingAPISource
{
public:
    int32_t GetSelectedRenderingAPI() const override { return 3; }
};

// State shared by the device benchmarks, plus the float arrays that the upload cases and the
// stored mesh take their data from.
struct MeshScene
{
    // Held here so that the context lives as long as the static scene whose device draws through
    // it.
    std::unique_ptr<EGLContextGlue> glue;
    API3 api;
    GfxDeviceGLES* device = nullptr;
    Mesh* mesh = nullptr;
    std::vector<Vector3f> positions, normals;
    std::vector<float> uvs;
    std::vector<ColorRGBA> colors;
    // Set as the last step of GetScene. An early return for a null device leaves it false, with
    // mesh null and the arrays empty, so test it before touching them.
    bool valid = false;
};

// Builds the scene on the first call and returns the same one afterwards. The benchmarks call it
// ahead of their timed loops, so the setup cost is not measured.
MeshScene& GetScene()
{
    static MeshScene scene = []
    {
        MeshScene s;
        // Mesa reads these variables while its driver starts, so they must be set before the EGL
        // context is made. The last argument replaces a value already in the environment, which
        // keeps the renderer and its thread count the same from run to run.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("LP_NUM_THREADS", "2", 1);
        s.glue = std::make_unique<EGLContextGlue>(16, 16);
        SetGLESContextGlue(s.glue.get());
        // Creates the registry only when startup code has not already done so.
        if (!IsShaderPropertyRegistryCreated())
            CreateShaderPropertyRegistry();
        BuildBuiltinParamTables();
        SetRenderingAPISource(&s.api);
        RegisterGfxDeviceGLES();
        // The device type is registered just before this call. The cast to GfxDeviceGLES is
        // unchecked and relies on that type being the one created; a null result stays null
        // through the cast and is tested next.
        s.device = static_cast<GfxDeviceGLES*>(CreateGraphicsDevice(0));
        if (s.device == nullptr)
            return s;
        // ProduceObject looks a class up by its ID, so the classes are registered and initialised
        // before the mesh is produced.
        RegisterEngineClasses();
        RegisterGraphicsClasses();
        GetClassRegistry().InitializeClasses();
        s.mesh = static_cast<Mesh*>(ProduceObject(ClassIDs::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        for (uint32_t i = 0; i < kVertexCount; ++i)
        {
            // Vertex 300 gets position (0.3, 0.6, -0.9), a first texture coordinate of 300 /
            // 65000, about 0.0046, and red 44 / 255, because 300 % 256 is 44. These colours stay
            // within 0 to 1.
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

// Times the four setters, the upload and the wait for the device together. The same mesh is
// refilled in each iteration, so its creation is not part of the figure.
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
        // Waits inside the iteration, so that the time covers the upload itself and not just the
        // queuing of it. UploadRawGL does the same with glFinish.
        scene.device->FinishRendering();
    }
    // The vertex size is asked of the mesh, since the mesh decides how its channels are stored.
    // The raw case counts its own buffer size instead.
    state.SetBytesProcessed(state.iterations() * int64_t(kVertexCount) * mesh.GetVertexData().GetVertexSize());
}

// The floor for UploadThroughMesh: the same four source arrays copied once by memcpy and handed to
// GL, with no mesh or device code in the timed loop.
void UploadRawGL(benchmark::State& state)
{
    MeshScene& scene = GetScene();
    if (!scene.valid)
    {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    // Takes the GL entry points from the device, so the calls go to the same context but bypass
    // the device's own state tracking.
    const GLESFunctions& gl = scene.device->GetApi().m_Functions;
    const size_t positionBytes = kVertexCount * sizeof(Vector3f);
    const size_t uvBytes = kVertexCount * 2 * sizeof(float);
    const size_t colorBytes = kVertexCount * sizeof(ColorRGBA);
    // The four arrays lie one after another here, not woven together per vertex. Normals start at
    // byte 780,000, texture coordinates at 1,560,000 and colours at 2,080,000, for a total of
    // 3,120,000 bytes or 48 per vertex.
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
        // Makes the compiler treat the pointer as used, so that the copies into the buffer are
        // kept.
        benchmark::DoNotOptimize(out);
        gl.glBindBuffer(GL_ARRAY_BUFFER, buffer);
        // glBufferData gives the buffer a new data store on each call, so the allocation is timed
        // along with the copy.
        gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size()), interleaved.data(),
                        GL_STATIC_DRAW);
        gl.glFinish();
    }
    gl.glDeleteBuffers(1, &buffer);
    // The device's cache no longer knows which buffer GL has bound.
    scene.device->InvalidateState();
    state.SetBytesProcessed(state.iterations() * int64_t(interleaved.size()));
}

// Colours that go past both ends of the 0 to 1 range, so the conversions have to clamp. Red runs
// from -0.1 to about 1.07 (299 / 255 - 0.1) and blue from 0 to 1.2, while green and alpha stay
// inside.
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

// Describes the two arrays as single-channel vertex data of different formats and lets
// CopyChannelsBetween convert from one to the other. The views are set up before the loop, so only
// the conversion is timed.
void ColorsThroughVertexData(benchmark::State& state)
{
    std::vector<ColorRGBA>& colors = SourceColors();
    // One uint32_t per colour, which is exactly the room that four UNorm8 components take.
    std::vector<uint32_t> bytes(kVertexCount);
    VertexData source, destination;
    source.InitSingleChannel(colors.data(), kVertexCount, kShaderChannelColor, kChannelFormatFloat32, 4);
    destination.InitSingleChannel(bytes.data(), kVertexCount, kShaderChannelColor, kChannelFormatUNorm8, 4);
    for (auto _ : state)
    {
        CopyChannelsBetween(kVertexCount, VertexChannelMask(kShaderChannelColor), source, destination);
        benchmark::DoNotOptimize(bytes.data());
        // Tells the compiler that memory may have been read or changed, so the writes of one
        // iteration cannot be dropped because the next repeats them.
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
        // Walks the colours as one flat run of 260,000 floats, which relies on ColorRGBA being
        // four floats without padding.
        const float* in = &colors[0].r;
        for (uint32_t i = 0; i < kVertexCount * 4; ++i)
        {
            const float value = in[i];
            // The test against zero comes first, so a NaN fails it and becomes 0 rather than
            // reaching the integer cast, where it would be undefined.
            const float clamped = value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
            // Adding 0.5 before the cut to an integer rounds to nearest. An input of 0.5 gives
            // 127.5 + 0.5 = 128, and 1.2 is clamped to 1, giving 255.5 and so 255, which still
            // fits a byte.
            bytes[i] = static_cast<uint8_t>(clamped * 255.0f + 0.5f);
        }
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
    // Counts colours, not components, as the vertex data case does, so the two rates can be
    // compared directly.
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}

// The part before the slash groups the cases and the part after it names the variant. main lists
// the reference variants by that second part, so a renamed reference has to be changed there too.
BENCHMARK(UploadThroughMesh)->Name("Upload65000/Mesh")->Unit(benchmark::kMillisecond);
BENCHMARK(UploadRawGL)->Name("Upload65000/RawGL")->Unit(benchmark::kMillisecond);
BENCHMARK(ColorsThroughVertexData)->Name("ColorToBytes65000/VertexData")->Unit(benchmark::kMicrosecond);
BENCHMARK(ColorsScalarLoop)->Name("ColorToBytes65000/Scalar")->Unit(benchmark::kMicrosecond);

// --- Dynamic batching ---------------------------------------------------------------

constexpr uint32_t kBatchMeshes = 500;
// Six quads of four corners. 500 such meshes make 12,000 vertices, so the rebased indices stay
// within 16 bits; raising either count past 65,536 vertices in total would wrap them.
constexpr uint32_t kBatchMeshVertices = 24;
constexpr uint32_t kBatchStride = 32; // position, normal, texture coordinate

// One small mesh and 500 matrices to place it with. The kernel, scalar and cube cases share it, so
// they work on the same input.
struct BatchSource
{
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
    std::vector<Matrix4x4f> matrices;
    // Indexed by shader channel. Entries left at zero have no components and stand for channels
    // the mesh lacks.
    ChannelInfo channels[kShaderChannelCount] = {};
};

BatchSource& GetBatchSource()
{
    static BatchSource source = []
    {
        BatchSource b;
        b.vertices.resize(kBatchMeshVertices * kBatchStride);
        // Fills all 192 floats with a repeating pattern from -0.8 to 0.8 in steps of 0.1. The mesh
        // is therefore not a real cube and its normals are not of unit length; the work done per
        // vertex is what counts.
        for (uint32_t v = 0; v < kBatchMeshVertices * kBatchStride / 4; ++v)
        {
            const float f = static_cast<float>(v % 17) * 0.1f - 0.8f;
            std::memcpy(b.vertices.data() + v * 4, &f, 4);
        }
        // Two triangles per quad, sharing the diagonal from corner 0 to corner 2. Quad 1 gives 4,
        // 5, 6, 4, 6, 7, and the six quads give 36 indices.
        for (uint32_t q = 0; q < kBatchMeshVertices / 4; ++q)
            for (uint16_t i : {0, 1, 2, 0, 2, 3})
                b.indices.push_back(static_cast<uint16_t>(q * 4 + i));
        for (uint32_t m = 0; m < kBatchMeshes; ++m)
        {
            Matrix4x4f matrix;
            // Lays the meshes out in 25 columns and 20 rows, 0.3 apart. Mesh 26 lands at (0.3,
            // 0.3, 1) and the last one, 499, at (7.2, 5.7, 1), which keeps the grid inside the
            // projection set in ApplyCubeProgram.
            matrix.SetTranslate(Vector3f(static_cast<float>(m % 25) * 0.3f, static_cast<float>(m / 25) * 0.3f, 1));
            b.matrices.push_back(matrix);
        }
        // The array positions 0, 1 and 3 match the mask bits 0x1, 0x2 and 0x8 used by the batch
        // cases. Offsets 0, 12 and 24 with 3, 3 and 2 floats fill the 32-byte stride; channel 2 is
        // left empty.
        b.channels[0] = ChannelInfo{0, 0, kChannelFormatFloat32, 3};
        b.channels[1] = ChannelInfo{0, 12, kChannelFormatFloat32, 3};
        b.channels[3] = ChannelInfo{0, 24, kChannelFormatFloat32, 2};
        return b;
    }();
    return source;
}

// Runs the engine's two batching kernels directly, with no device, so the figure is pure CPU work.
// The output arrays are allocated once, at their exact final size.
void BatchThroughKernels(benchmark::State& state)
{
    BatchSource& b = GetBatchSource();
    const uint32_t mask = 0x1 | 0x2 | 0x8;
    std::vector<uint8_t> vertices(kBatchMeshes * kBatchMeshVertices * kBatchStride);
    std::vector<uint16_t> indices(kBatchMeshes * b.indices.size());
    const DynamicBatchVertexSource source{b.vertices.data(), kBatchStride, b.channels};
    for (auto _ : state)
    {
        uint8_t* vertexOut = vertices.data();
        uint16_t* indexOut = indices.data();
        uint32_t base = 0;
        for (uint32_t m = 0; m < kBatchMeshes; ++m)
        {
            // The return value moves the output pointer on. base is the number of vertices written
            // so far, so mesh 2 has its index 5 stored as 53, and the highest index, in mesh 499,
            // is 11,999.
            indexOut += AppendRebasedIndices(indexOut, b.indices.data(), static_cast<uint32_t>(b.indices.size()),
                                             0, base, false);
            TransformBatchVertices(vertexOut, b.matrices[m], source, 0, kBatchMeshVertices, mask, 0);
            // The vertex pointer is advanced by hand, 768 bytes per mesh, and must stay in step
            // with base or the indices would point at another mesh's vertices.
            vertexOut += kBatchMeshVertices * kBatchStride;
            base += kBatchMeshVertices;
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(indices.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatchMeshes * kBatchMeshVertices);
}

void BatchScalarLoop(benchmark::State& state)
{
    BatchSource& b = GetBatchSource();
    std::vector<uint8_t> vertices(kBatchMeshes * kBatchMeshVertices * kBatchStride);
    std::vector<uint16_t> indices(kBatchMeshes * b.indices.size());
    for (auto _ : state)
    {
        float* out = reinterpret_cast<float*>(vertices.data());
        uint16_t* indexOut = indices.data();
        uint32_t base = 0;
        for (uint32_t m = 0; m < kBatchMeshes; ++m)
        {
            for (uint16_t index : b.indices)
                *indexOut++ = static_cast<uint16_t>(index + base);
            // The matrix is stored column by column: elements 12 to 14 hold the translation, and
            // row r is k[r], k[4 + r], k[8 + r].
            const float* k = b.matrices[m].m_Data;
            for (uint32_t v = 0; v < kBatchMeshVertices; ++v)
            {
                float in[8];
                std::memcpy(in, b.vertices.data() + v * kBatchStride, sizeof(in));
                // Positions take the translation. The first vertex is (-0.8, -0.7, -0.6), so mesh
                // 26 moves it to (-0.5, -0.4, 0.4). The brackets fix the order of the additions,
                // on which the last bits of a float sum depend.
                for (int r = 0; r < 3; ++r)
                    out[r] = ((k[r] * in[0] + k[4 + r] * in[1]) + k[8 + r] * in[2]) + k[12 + r];
                // Normals are directions, so the translation is left out. They are not brought
                // back to unit length.
                for (int r = 0; r < 3; ++r)
                    out[3 + r] = (k[r] * in[3] + k[4 + r] * in[4]) + k[8 + r] * in[5];
                out[6] = in[6];
                out[7] = in[7];
                out += 8;
            }
            base += kBatchMeshVertices;
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(indices.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatchMeshes * kBatchMeshVertices);
}

// A cube of 24 vertices in device buffers, for the unbatched frame.
struct CubeBuffers
{
    GpuProgram* program = nullptr;
    // Receives the program's parameter description at creation. ApplyCubeProgram hands the device
    // a pointer into it, so it has to stay alive with the program.
    GpuProgramCreateOutput output;
    // Backing bytes for the parameter values, refilled by PrepareValues on each call of
    // ApplyCubeProgram.
    std::vector<uint8_t> values;
    VertexBuffer* vertices = nullptr;
    IndexBuffer* indices = nullptr;
    VertexDeclaration* declaration = nullptr;
    VertexChannelsLayout layout{};
};

// Creates the buffers, layout and program on the first call and reuses them after that. The device
// argument matters on that first call alone, so callers must keep passing the same device.
CubeBuffers& GetCubeBuffers(GfxDeviceGLES& device)
{
    static CubeBuffers cube = [&device]
    {
        BatchSource& b = GetBatchSource();
        CubeBuffers c;
        c.vertices = device.CreateVertexBuffer();
        c.indices = device.CreateIndexBuffer();
        device.UpdateBuffer(c.vertices, 0, 0, static_cast<uint32_t>(b.vertices.size()), b.vertices.data(), 0);
        // Sizes are in bytes: 36 indices of two bytes make 72.
        device.UpdateBuffer(c.indices, 0, 0, static_cast<uint32_t>(b.indices.size() * 2), b.indices.data(), 0);
        // The layout has to be filled before a declaration is requested for it. The batched frame
        // later passes both, so they must keep describing the same channels.
        BuildDynamicBatchLayout(b.channels, 0x1 | 0x2 | 0x8, c.layout);
        c.declaration = device.GetVertexDeclaration(c.layout);
        // Both stages share one source, and the VERTEX and FRAGMENT macros select the part to
        // compile. The program reads the position alone and writes a constant colour, so shading
        // cost stays small; normals, texture coordinates and tints are still carried but not read.
        static const char kProgram[] = "#version 300 es\n"
                                       "#ifdef VERTEX\n"
                                       "in highp vec4 in_POSITION0;\n"
                                       "uniform highp mat4 glstate_matrix_mvp;\n"
                                       "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n"
                                       "#endif\n"
                                       "#ifdef FRAGMENT\n"
                                       "layout(location = 0) out mediump vec4 SV_Target0;\n"
                                       "void main() { SV_Target0 = vec4(1.0, 0.5, 0.0, 1.0); }\n"
                                       "#endif\n";
        // sizeof counts the closing zero of the string, hence the minus one.
        c.program = device.CreateGpuProgram(4, kProgram, sizeof(kProgram) - 1, &c.output);
        return c;
    }();
    return cube;
}

// Both frames draw with the same program and matrices.
void ApplyCubeProgram(GfxDeviceGLES& device, CubeBuffers& cube)
{
    // Kept between calls and given no properties here; PrepareValues simply needs a sheet to read
    // from.
    static ShaderPropertySheet sheet(kMemShader);
    cube.output.m_Parameters.PrepareValues(&sheet, nullptr, cube.values, 0, nullptr, nullptr);
    // Sets the first stage slot and leaves the rest null, as the two arrays below do. All three
    // must use the same slot.
    GpuProgram* programs[kShaderStageCount] = {cube.program};
    const GpuProgramParameters* parameters[kShaderStageCount] = {&cube.output.m_Parameters};
    // Taken after PrepareValues, which is given the vector itself and could resize it; an earlier
    // pointer might then be stale.
    const uint8_t* buffers[kShaderStageCount] = {cube.values.data()};
    device.SetShadersThreadable(programs, parameters, buffers);
    Matrix4x4f projection;
    // The range from -1 to 8 covers both scenes: the cube grid reaches from -0.8 to 8.0 across,
    // and the sprites end near 6.98.
    projection.SetOrtho(-1.0f, 8.0f, -1.0f, 8.0f, -10.0f, 10.0f);
    device.SetProjectionMatrix(projection);
    Matrix4x4f view;
    view.SetIdentity();
    device.SetViewMatrix(view);
}

// Sends the 500 meshes through the device's dynamic batching as one batch. Program and matrices
// are set once before the loop, so the frame work alone is timed.
void CubeFrameBatched(benchmark::State& state)
{
    MeshScene& scene = GetScene();
    if (!scene.valid)
    {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    GfxDeviceGLES& device = *scene.device;
    BatchSource& b = GetBatchSource();
    CubeBuffers& cube = GetCubeBuffers(device);
    const DynamicBatchVertexSource source{b.vertices.data(), kBatchStride, b.channels};
    const uint32_t indexCount = static_cast<uint32_t>(b.indices.size());
    ApplyCubeProgram(device, cube);
    // Wraps to 0 after 65,535 frames; being unsigned, it does so without undefined behaviour.
    uint16_t frame = 0;
    for (auto _ : state)
    {
        // A whole device frame, as the player runs it: the frame's end lets
        // the buffer pool take back what the GPU has finished with.
        device.BeginFrame();
        DynamicVBOFrameTick();
        device.BeginDynamicVBOFrame(frame++);
        // Announces room for 12,000 vertices and 18,000 indices, which the loop below fills
        // exactly. More meshes, or larger ones, need these limits raised with them.
        device.BeginDynamicBatching(cube.layout, 0x1 | 0x2 | 0x8, kBatchStride, cube.declaration,
                                    kBatchMeshes * kBatchMeshVertices, kBatchMeshes * indexCount,
                                    kPrimitiveTriangles);
        for (uint32_t m = 0; m < kBatchMeshes; ++m)
            device.DynamicBatchMesh(b.matrices[m], source, 0, kBatchMeshVertices, b.indices.data(), indexCount, 0);
        device.EndDynamicBatching(0);
        device.FinishRendering();
        device.EndFrame();
    }
}

// The reference for CubeFrameBatched: the vertex data already sits in device buffers, and the cost
// is 500 matrix changes and 500 draws. It makes no use of the dynamic buffer, so it does not start
// a dynamic frame.
void CubeFrameUnbatched(benchmark::State& state)
{
    MeshScene& scene = GetScene();
    if (!scene.valid)
    {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    GfxDeviceGLES& device = *scene.device;
    BatchSource& b = GetBatchSource();
    CubeBuffers& cube = GetCubeBuffers(device);
    VertexStreamSource stream{cube.vertices, kBatchStride};
    DrawBuffersRange range;
    range.m_IndexCount = static_cast<uint32_t>(b.indices.size());
    range.m_VertexCount = kBatchMeshVertices;
    ApplyCubeProgram(device, cube);
    for (auto _ : state)
    {
        device.BeginFrame();
        for (uint32_t m = 0; m < kBatchMeshes; ++m)
        {
            // The world matrix must be set before the draw that uses it, since the cubes differ in
            // nothing else.
            device.SetWorldMatrixAndType(b.matrices[m], 0);
            device.DrawBuffers(cube.indices, &stream, 1, &range, 1, cube.declaration, 0x1 | 0x2 | 0x8);
        }
        device.FinishRendering();
        device.EndFrame();
    }
}

// 10,000 quads need 40,000 vertices and 60,000 indices, so the plain loop can still address them
// in one chunk with 16-bit indices.
constexpr uint32_t kSpriteCount = 10000;

// draws and colors run in parallel: entry i of both belongs to sprite i.
struct SpriteScene
{
    Sprite* sprite = nullptr;
    std::vector<PendingDraw> draws;
    std::vector<ColorRGBA32> colors;
};

// Builds one quad sprite and 10,000 game objects that show it, on the first call. The pending
// draws are recorded once and reused in each frame, so later changes to a transform would not
// reach them.
SpriteScene& GetSpriteScene()
{
    static SpriteScene scene = []
    {
        SpriteScene s;
        s.sprite = static_cast<Sprite*>(ProduceObject(ClassIDs::Sprite, 0, kMemBaseObject, kCreateObjectDefault));
        // Registered before its instance ID is handed to the renderers, which refer to the sprite
        // by that ID.
        RegisterRuntimeObject(s.sprite);
        s.sprite->SetRect(Rectf(0, 0, 16, 16));
        SharedSpriteRenderData& geometry = s.sprite->GetRenderData().GetGeometry();
        // Bit 0 of the corner picks right and bit 1 picks top. Corner 2 is at (-0.05, 0.05) with
        // texture coordinate (0, 0.5), so the quad shows a quarter of the texture.
        for (int corner = 0; corner < 4; ++corner)
            geometry.m_Vertices.push_back(SpriteVertex{Vector3f(corner & 1 ? 0.05f : -0.05f, corner & 2 ? 0.05f : -0.05f, 0),
                                                       Vector2f(corner & 1 ? 0.5f : 0.0f, corner & 2 ? 0.5f : 0.0f)});
        for (uint16_t index : {0, 2, 1, 1, 2, 3})
            geometry.m_Indices.push_back(index);
        for (uint32_t i = 0; i < kSpriteCount; ++i)
        {
            // The list of component names has no count, so the closing nullptr is what ends it.
            GameObject* gameObject = CreateGameObject("Sprite", "Transform", "SpriteRenderer", nullptr);
            // A grid of 100 by 100, 0.07 apart: sprite 250 stands at (3.5, 0.14). The quads are
            // 0.1 wide, so neighbours overlap.
            gameObject->GetTransform().SetPosition(Vector3f((i % 100) * 0.07f, (i / 100) * 0.07f, 0));
            auto* renderer = gameObject->QueryComponent<SpriteRenderer>();
            renderer->SetSprite(s.sprite->GetInstanceID());
            renderer->SetColor(ColorRGBA((i % 7) / 7.0f, 0.5f, 1.0f, 1.0f));
            // Odd sprites are mirrored. SpritesPlainLoop repeats this rule by index, so the two
            // must change together.
            renderer->SetFlipX((i & 1) != 0);
            AABB bounds;
            renderer->GetUpdatedBounds(bounds);
            PendingDraw draw;
            draw.m_WorldMatrix = renderer->GetWorldMatrix();
            draw.m_Renderer = renderer;
            s.draws.push_back(draw);
            // The tint is converted to its packed form here, outside the timing, and is read by
            // the plain loop.
            s.colors.push_back(SpriteDrawColor(renderer->GetColor(), false));
        }
        return s;
    }();
    return scene;
}

void SpritesThroughRenderer(benchmark::State& state)
{
    MeshScene& scene = GetScene();
    if (!scene.valid)
    {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    GfxDeviceGLES& device = *scene.device;
    CubeBuffers& cube = GetCubeBuffers(device);
    SpriteScene& sprites = GetSpriteScene();
    ApplyCubeProgram(device, cube);
    const ChannelAssigns channels;
    uint16_t frame = 0;
    for (auto _ : state)
    {
        device.BeginFrame();
        DynamicVBOFrameTick();
        device.BeginDynamicVBOFrame(frame++);
        // Called on the first renderer, but it receives the draws of all 10,000 sprites and
        // handles them together.
        sprites.draws[0].m_Renderer->RenderMultiple(sprites.draws.data(), sprites.draws.size(), channels, false,
                                                    false);
        device.FinishRendering();
        device.EndFrame();
    }
    // Reported beside the time because the geometry jobs are shared among the workers, so the
    // result depends on their number.
    state.counters["workers"] = static_cast<double>(GetJobQueueThreadCount());
}

void SpritesPlainLoop(benchmark::State& state)
{
    MeshScene& scene = GetScene();
    if (!scene.valid)
    {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    GfxDeviceGLES& device = *scene.device;
    CubeBuffers& cube = GetCubeBuffers(device);
    SpriteScene& sprites = GetSpriteScene();
    ApplyCubeProgram(device, cube);
    VertexChannelsLayout layout{};
    // 0x0D selects channels 0, 2 and 3: position, colour and texture coordinate. The loop below
    // writes them at fixed offsets 0, 12 and 16, 24 bytes in total, so a different mask or format
    // needs those offsets changed.
    const uint32_t stride = BuildSingleStreamChannels(0x0D, kDefaultChannelFormats, layout.m_Channels);
    VertexDeclaration* declaration = device.GetVertexDeclaration(layout);
    const SharedSpriteRenderData& geometry = sprites.sprite->GetRenderData().GetGeometry();
    uint16_t frame = 0;
    for (auto _ : state)
    {
        device.BeginFrame();
        DynamicVBOFrameTick();
        device.BeginDynamicVBOFrame(frame++);
        DynamicVBO& vbo = device.GetDynamicVBO();
        DynamicVBOChunkHandle chunk;
        // When no chunk is available the frame goes on without a draw.
        if (vbo.GetChunk(stride, kSpriteCount * 4, kSpriteCount * 6, kPrimitiveTriangles, chunk))
        {
            auto* out = static_cast<uint8_t*>(chunk.m_VertexMemory);
            auto* indices = static_cast<uint16_t*>(chunk.m_IndexMemory);
            for (uint32_t i = 0; i < kSpriteCount; ++i)
            {
                const float* m = sprites.draws[i].m_WorldMatrix.m_Data;
                // Flipping negates the local x before the world transform. Corner 1 of sprite 1
                // goes from 0.05 to -0.05 and ends up at x = 0.02, as the sprite stands at 0.07.
                const float flip = (i & 1) != 0 ? -1.0f : 1.0f;
                const uint32_t color = sprites.colors[i].GetUInt32();
                for (const SpriteVertex& v : geometry.m_Vertices)
                {
                    const float x = v.m_Position.x * flip, y = v.m_Position.y, z = v.m_Position.z;
                    const float p[3] = {m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
                                        m[2] * x + m[6] * y + m[10] * z + m[14]};
                    std::memcpy(out, p, 12);
                    std::memcpy(out + 12, &color, 4);
                    std::memcpy(out + 16, &v.m_TexCoord, 8);
                    out += stride;
                }
                // Four vertices per sprite set the offset. The last sprite, 9,999, reaches index
                // 39,999.
                for (uint16_t index : geometry.m_Indices)
                    *indices++ = static_cast<uint16_t>(index + i * 4);
            }
            // Hands the chunk back with the counts actually written, before the draw; nothing may
            // be written through its pointers after this.
            vbo.ReleaseChunk(chunk, kSpriteCount * 4, kSpriteCount * 6);
            vbo.DrawChunk(chunk, declaration, 0x0D, nullptr, 0);
        }
        device.FinishRendering();
        device.EndFrame();
    }
}

BENCHMARK(SpritesThroughRenderer)->Name("Sprites10000/SpriteRenderer")->Unit(benchmark::kMicrosecond);
BENCHMARK(SpritesPlainLoop)->Name("Sprites10000/PlainLoop")->Unit(benchmark::kMicrosecond);
BENCHMARK(BatchThroughKernels)->Name("DynamicBatch500/Kernels")->Unit(benchmark::kMicrosecond);
BENCHMARK(BatchScalarLoop)->Name("DynamicBatch500/Scalar")->Unit(benchmark::kMicrosecond);
BENCHMARK(CubeFrameBatched)->Name("CubeFrame500/Batched")->Unit(benchmark::kMicrosecond);
BENCHMARK(CubeFrameUnbatched)->Name("CubeFrame500/Unbatched")->Unit(benchmark::kMicrosecond);

// The stored forms of one 65,000-vertex mesh, written once.
struct StoredMeshes
{
    dynamic_array<uint8_t> plain{kMemSerialization};
    dynamic_array<uint8_t> compressed{kMemSerialization};
    // Raw copies of the vertex and index data, which ReadMeshMemcpy uses as the least work a read
    // could do.
    std::vector<uint8_t> vertexBytes, indexBytes;
    // Both read cases load into this one mesh again and again, so creating a mesh is not part of
    // their time.
    Mesh* target = nullptr;
};

// Fills a mesh of its own, leaving the upload benchmark's mesh untouched, then serialises it twice
// and keeps the bytes.
StoredMeshes& GetStoredMeshes()
{
    static StoredMeshes stored = []
    {
        StoredMeshes s;
        MeshScene& scene = GetScene();
        Mesh* mesh = static_cast<Mesh*>(ProduceObject(ClassIDs::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->SetVertices(scene.positions.data(), kVertexCount);
        mesh->SetNormals(scene.normals.data(), kVertexCount);
        mesh->SetUV(0, scene.uvs.data(), 2, kVertexCount);
        mesh->SetColors(scene.colors.data(), kVertexCount);
        // 64,998 is a multiple of three and gives 21,666 triangles. Index i is simply i, so no
        // vertex is shared and the last two are not referenced.
        std::vector<uint32_t> indices(kVertexCount - 2);
        for (uint32_t i = 0; i < indices.size(); ++i)
            indices[i] = i;
        mesh->SetIndices(indices.data(), static_cast<uint32_t>(indices.size()), 0, kMeshTopologyTriangles, 0);
        const VertexData& data = mesh->GetVertexData();
        // Copied out now because the data belongs to the mesh, which is destroyed below.
        s.vertexBytes.assign(data.GetDataPtr(), data.GetDataPtr() + data.GetDataSize());
        const auto& indexBuffer = mesh->GetSharedMeshData().m_IndexBuffer;
        s.indexBytes.assign(indexBuffer.begin(), indexBuffer.end());
        // Writes the same mesh at level 0 into plain and at level 2 into compressed. The explicit
        // uint8_t gives the list the type that the level variable has.
        for (uint8_t level : {uint8_t(0), uint8_t(2)})
        {
            mesh->SetMeshCompression(level);
            dynamic_array<uint8_t>& bytes = level == 0 ? s.plain : s.compressed;
            MemoryCacheWriter provider(bytes);
            BinaryStreamWriter writer;
            writer.GetCachedWriter().Open(&provider);
            mesh->VirtualTransferWrite(writer);
            // The writer is buffered, so the byte array is complete only after Finish, which has
            // to run while provider still exists.
            writer.GetCachedWriter().Finish();
        }
        DestroySingleObject(mesh);
        s.target = static_cast<Mesh*>(ProduceObject(ClassIDs::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        return s;
    }();
    return stored;
}

// Each iteration opens a new reader at offset 0, deserialises the whole mesh and closes the reader
// before its provider goes away. The setup of the reader is thus timed too.
void ReadStoredMesh(benchmark::State& state, bool compressed)
{
    StoredMeshes& stored = GetStoredMeshes();
    const dynamic_array<uint8_t>& bytes = compressed ? stored.compressed : stored.plain;
    for (auto _ : state)
    {
        MemoryCacheReader provider(bytes);
        BinaryStreamReader reader(kTransferNoFlags, kMemSerialization);
        reader.GetCachedReader().Open(&provider, 0, bytes.size());
        stored.target->VirtualTransferRead(reader);
        reader.GetCachedReader().Close();
        benchmark::DoNotOptimize(stored.target->GetVertexData().GetDataPtr());
    }
    // Checked after the loop, so it costs no measured time. It compares the vertex count, not the
    // contents.
    if (stored.target->GetVertexCount() != kVertexCount)
        state.SkipWithError("the stored mesh did not read back");
}

// BENCHMARK takes a function of the state alone, so this wrapper and the next one fix the
// compressed flag.
void ReadMeshPlain(benchmark::State& state)
{
    ReadStoredMesh(state, false);
}

void ReadMeshCompressed(benchmark::State& state)
{
    ReadStoredMesh(state, true);
}

void ReadMeshMemcpy(benchmark::State& state)
{
    StoredMeshes& stored = GetStoredMeshes();
    // Allocated before the loop, so the copies are timed without the cost of new memory.
    std::vector<uint8_t> vertices(stored.vertexBytes.size()), indices(stored.indexBytes.size());
    for (auto _ : state)
    {
        std::memcpy(vertices.data(), stored.vertexBytes.data(), vertices.size());
        std::memcpy(indices.data(), stored.indexBytes.data(), indices.size());
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(indices.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(ReadMeshPlain)->Name("ReadMesh65000/Plain")->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadMeshCompressed)->Name("ReadMesh65000/Compressed")->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadMeshMemcpy)->Name("ReadMesh65000/Memcpy")->Unit(benchmark::kMicrosecond);
} // namespace
} // namespace Nuvra

int main(int argc, char** argv)
{
    // Both sides keep freed memory instead of trimming it back to the kernel
    // at every frame (the rasteriser's and the upload's big blocks).
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    // The runtime must be up before the benchmarks run, because their scenes are built inside the
    // first benchmark that needs them.
    Nuvra::RuntimeInitialize(argc, argv);
    // Names the variants the others are measured against, one for each kind of comparison. The
    // strings must match the second part of the registered names.
    const int result = Nuvra::RunBenchmarksWithRatios(argc, argv, {"RawGL", "Scalar", "Unbatched", "Memcpy", "PlainLoop"});
    Nuvra::RuntimeCleanup();
    return result;
}
