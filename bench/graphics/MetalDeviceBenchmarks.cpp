// 1,000 draws of one 24-vertex mesh, each with its own world matrix, per
// iteration, through three single-threaded devices in one run:
// - Metal: the Metal device on the MetalKit stand-in (frame start, the
//   programs, 1,000 world matrices and draws into constant blocks of the
//   ring, present and commit; the kit checks and counts every entry but
//   keeps no texts, and is emptied each frame);
// - Recording: the recording device (state kept, nothing drawn);
// - GLES: the OpenGL ES device on Mesa on a 16 x 16 pbuffer, ending with
//   glFinish.
// The ratios compare the devices' own bookkeeping: the stand-in draws no
// pixels, so the Metal column measures the state caches, the constant ring
// and the kit's recording, not a GPU.

#include "Classes/GLES/EGLContextGlue.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsServices.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Runtime/Shaders/GpuProgramParameters.h"
#include "Runtime/Shaders/GpuProgramTypes.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/VornishProgram.h"
#include "bench/Support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <vector>

namespace Nuvra
{
namespace
{
// The three benchmarks share one mesh upload, one set of world matrices, one camera and one draw
// loop, all written against the GfxDevice interface, so what differs is the device behind it and
// the calls that frame a pass. Each does its setup outside the timed loop, counts kDraws items per
// iteration and hands its buffers back to the device that made them. The main function prepares
// the runtime, the property registry and the builtin parameter tables before any benchmark runs.
constexpr int kDraws = 1000;

// Both stages live in one text and are told apart by the VERTEX and FRAGMENT macros. Neither is
// defined here, so the text as it stands has no main function.
const char* const kGlslText = "#version 300 es\n"
                              "#ifdef VERTEX\n"
                              "in highp vec4 in_POSITION0;\n"
                              "uniform highp mat4 glstate_matrix_mvp;\n"
                              "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n"
                              "#endif\n"
                              "#ifdef FRAGMENT\n"
                              "layout(location = 0) out mediump vec4 o;\n"
                              "void main() { o = vec4(1.0); }\n"
                              "#endif\n";
// An array rather than a pointer, so that sizeof gives the text's length; DrawsMetal subtracts one
// to leave out the terminator. Both Metal programs are made from it.
const char kMetalText[] = "vertex float4 xlatMtlMain(constant float4x4& mvp [[buffer(0)]]) {}";

class API3 final : public RenderingAPISource
{
public:
    int32_t GetSelectedRenderingAPI() const override { return 3; }
};

// Plain handles with no destructor: whoever calls UploadCube must pass both buffers to
// DeleteBuffer on the same device.
struct Mesh
{
    VertexBuffer* vertices = nullptr;
    IndexBuffer* indices = nullptr;
    VertexDeclaration* declaration = nullptr;
};

// Builds six parallel sets of four corners in the planes x = 0 to 5, so corner 3 of face 2 is (2,
// 1, 1). No corner is shared between faces, which gives 24 vertices and 36 indices, the counts
// DrawAll relies on.
Mesh UploadCube(GfxDevice& device)
{
    std::vector<float> positions;
    std::vector<uint16_t> indices;
    for (int face = 0; face < 6; ++face)
    {
        for (int corner = 0; corner < 4; ++corner)
            for (float value : {float(face), float(corner & 1), float(corner >> 1)})
                positions.push_back(value);
        // Each face offsets the pattern by its own four vertices: face 2 yields 8, 9, 10, 8, 10,
        // 11. The highest index is 23, well within 16 bits.
        for (uint16_t i : {0, 1, 2, 0, 2, 3})
            indices.push_back(static_cast<uint16_t>(face * 4 + i));
    }
    Mesh mesh;
    mesh.vertices = device.CreateVertexBuffer();
    mesh.indices = device.CreateIndexBuffer();
    // The 72 floats take 288 bytes, or 12 per vertex, which is the stride DrawAll passes; the 36
    // indices take 72 bytes.
    device.UpdateBuffer(mesh.vertices, 0, 24, static_cast<uint32_t>(positions.size() * 4), positions.data(), 0);
    device.UpdateBuffer(mesh.indices, 0, 36, static_cast<uint32_t>(indices.size() * 2), indices.data(), 0);
    VertexChannelsLayout layout{};
    layout.m_Channels[0] = ChannelInfo{0, 0, 0, 3};
    mesh.declaration = device.GetVertexDeclaration(layout);
    return mesh;
}

// Lays the draws on a 10 by 10 grid with a step of 0.2, starting at -1. Draw 237 has column 7 and
// row 3, so it lands at (0.4, -0.4). The grid repeats every 100 draws, but neighbouring draws
// differ in x, so no world matrix equals the one set just before it.
std::vector<Matrix4x4f> MakeWorlds()
{
    std::vector<Matrix4x4f> worlds;
    for (int i = 0; i < kDraws; ++i)
    {
        Matrix4x4f world;
        world.SetTranslate(Vector3f(float(i % 10) * 0.2f - 1.0f, float(i / 10 % 10) * 0.2f - 1.0f, 0.0f));
        worlds.push_back(world);
    }
    return worlds;
}

// Called once before timing. The loops do not set these again, so every frame depends on the
// device keeping them. The aspect of 1 fits the 16 by 16 targets of the Metal and GLES runs.
void SetCamera(GfxDevice& device)
{
    Matrix4x4f view, projection;
    view.SetTranslate(Vector3f(0, 0, -5));
    projection.SetPerspective(60.0f, 1.0f, 0.1f, 100.0f);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(view);
    device.SetRasterState(device.CreateRasterState(GfxRasterState{0, 0, 0.0f}));
}

// Sets no program: the Metal and GLES loops install theirs before calling this, while the
// recording run draws without one. The world matrix must be set before its draw, since a draw uses
// the matrix current at that moment.
void DrawAll(GfxDevice& device, const Mesh& mesh, const std::vector<Matrix4x4f>& worlds)
{
    const VertexStreamSource stream{mesh.vertices, 12};
    // These counts restate what UploadCube produces, so a change to the mesh there must be made
    // here too.
    DrawBuffersRange range;
    range.m_IndexCount = 36;
    range.m_VertexCount = 24;
    for (const Matrix4x4f& world : worlds)
    {
        device.SetWorldMatrix(world);
        device.DrawBuffers(mesh.indices, &stream, 1, &range, 1, mesh.declaration, 1);
    }
}

void DrawsMetal(benchmark::State& state)
{
    KitMetalShell shell(16, 16);
    SetMetalShell(&shell);
    GfxDevice* created = CreateMetalGfxDevice(kGfxRendererMetal);
    if (created == nullptr)
    {
        state.SkipWithError("no Metal device on the stand-in");
        return;
    }
    // The concrete type is needed because the loop calls StartFrame and FinishFrame and sets the
    // shaders on the Metal device itself.
    auto& device = *static_cast<GfxDeviceMetal*>(created);
    // Entries are checked and counted; their texts are a debugging aid the
    // comparison leaves out.
    shell.GetKitDevice()->SetRecordingText(false);
    GpuProgramMetal vertex(kGpuProgramMetalVS, kMetalText, sizeof(kMetalText) - 1);
    GpuProgramMetal fragment(kGpuProgramMetalFS, kMetalText, sizeof(kMetalText) - 1);
    GpuProgramParameters vertexParameters, fragmentParameters;
    // The 64 bytes hold one 4 by 4 float matrix. The buffer is added first because the matrix
    // parameter refers to it by the returned index. The fragment parameters stay empty.
    const int32_t buffer = vertexParameters.AddConstantBuffer(1, 64, 0);
    vertexParameters.AddMatrixParam("glstate_matrix_mvp", 0, kShaderParamFloat, 4, 4, buffer, nullptr);
    ShaderPropertySheet sheet(kMemShader);
    std::vector<uint8_t> vertexValues, fragmentValues;
    // The byte vectors are filled once, before timing. The values array below keeps raw pointers
    // into them, so they must not be resized afterwards.
    vertexParameters.PrepareValues(&sheet, nullptr, vertexValues, 0, nullptr, nullptr);
    fragmentParameters.PrepareValues(&sheet, nullptr, fragmentValues, 0, nullptr, nullptr);
    // Entries beyond the two given are null, as for any partly initialised array.
    GpuProgram* programs[kShaderStageCount] = {&vertex, &fragment};
    const GpuProgramParameters* parameters[kShaderStageCount] = {&vertexParameters, &fragmentParameters};
    const uint8_t* values[kShaderStageCount] = {vertexValues.data(), fragmentValues.data()};
    const Mesh mesh = UploadCube(device);
    const std::vector<Matrix4x4f> worlds = MakeWorlds();
    SetCamera(device);
    for (auto _ : state)
    {
        device.StartFrame();
        device.BeginFrame();
        device.SetShadersThreadable(programs, parameters, values);
        DrawAll(device, mesh, worlds);
        device.PresentFrame();
        device.EndFrame();
        // The commit takes what FinishFrame returns, so it has to follow EndFrame. The kit is
        // cleared only after that; without the clearing, its record would grow with the iterations
        // and weigh on later ones.
        MetalKit::Commit(device.FinishFrame().Get());
        shell.GetKitDevice()->ClearCommands();
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
    // Checked once, outside the timed loop, so that a run with invalid entries is reported as an
    // error and not as a plausible time.
    if (shell.GetKitDevice()->GetInvalidCount() != 0)
        state.SkipWithError("the stand-in recorded invalid entries");
    device.DeleteBuffer(mesh.vertices);
    device.DeleteBuffer(mesh.indices);
    // The device is deleted while its shell is still registered; the shell, a local declared
    // first, is unregistered afterwards and outlives both steps.
    NUVRA_DELETE(created, kMemGfxDevice);
    SetMetalShell(nullptr);
}

// Sets no program and no parameter values, so its time covers the frame calls, the world matrices
// and the draws alone.
void DrawsRecording(benchmark::State& state)
{
    RecordingGfxDevice* device = CreateRecordingGfxDevice();
    const Mesh mesh = UploadCube(*device);
    const std::vector<Matrix4x4f> worlds = MakeWorlds();
    SetCamera(*device);
    for (auto _ : state)
    {
        device->BeginFrame();
        DrawAll(*device, mesh, worlds);
        device->PresentFrame();
        device->EndFrame();
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
    device->DeleteBuffer(mesh.vertices);
    device->DeleteBuffer(mesh.indices);
    NUVRA_DELETE(device, kMemGfxDevice);
}

void DrawsGLES(benchmark::State& state)
{
    // Mesa takes these from the environment when it starts up, so they must be set before the
    // context exists. The final 1 replaces any value already present.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("LP_NUM_THREADS", "2", 1);
    // The library may call this function several times while it looks for an iteration count. The
    // glue, the API source and the device are therefore static and reused, whereas the program and
    // the buffers are made and released on every call.
    static std::unique_ptr<EGLContextGlue> glue = std::make_unique<EGLContextGlue>(16, 16);
    SetGLESContextGlue(glue.get());
    static API3 api;
    SetRenderingAPISource(&api);
    RegisterGfxDeviceGLES();
    static GfxDevice* device = CreateGraphicsDevice(0);
    if (device == nullptr)
    {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    GpuProgramCreateOutput output;
    const std::string text = kGlslText;
    GpuProgram* program = device->CreateGpuProgram(kGpuProgramGLES3, text.data(), text.size(), &output);
    if (program == nullptr || !program->IsSupported())
    {
        state.SkipWithError("the GLSL program did not build");
        return;
    }
    ShaderPropertySheet sheet(kMemShader);
    std::vector<uint8_t> values;
    output.m_Parameters.PrepareValues(&sheet, nullptr, values, 0, nullptr, nullptr);
    // A single program object covers both stages here, so only the first entry is filled and the
    // others stay null.
    GpuProgram* programs[kShaderStageCount] = {program};
    const GpuProgramParameters* parameters[kShaderStageCount] = {&output.m_Parameters};
    const uint8_t* buffers[kShaderStageCount] = {values.data()};
    const Mesh mesh = UploadCube(*device);
    const std::vector<Matrix4x4f> worlds = MakeWorlds();
    SetCamera(*device);
    for (auto _ : state)
    {
        device->GetThreadableDevice()->SetShadersThreadable(programs, parameters, buffers);
        DrawAll(*device, mesh, worlds);
        // Waiting inside the iteration makes the rasteriser's work part of the time; otherwise the
        // loop would mostly measure submission.
        device->FinishRendering();
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
    device->DeleteBuffer(mesh.vertices);
    device->DeleteBuffer(mesh.indices);
    device->DestroyGpuProgram(program);
}

BENCHMARK(DrawsRecording)->Name("Draws1000OneMesh/Recording")->Unit(benchmark::kMillisecond);
BENCHMARK(DrawsMetal)->Name("Draws1000OneMesh/Metal")->Unit(benchmark::kMillisecond);
BENCHMARK(DrawsGLES)->Name("Draws1000OneMesh/GLES")->Unit(benchmark::kMillisecond);
} // namespace
} // namespace Nuvra

int main(int argc, char** argv)
{
    // As the GLES device benchmark: the software rasteriser's per-frame
    // allocations stay mapped instead of being trimmed at every glFinish.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    Nuvra::RuntimeInitialize(argc, argv);
    // Creating the registry depends on whether RuntimeInitialize has already left one behind.
    if (!Nuvra::IsShaderPropertyRegistryCreated())
        Nuvra::CreateShaderPropertyRegistry();
    Nuvra::BuildBuiltinParamTables();
    // The result is kept so that the cleanup can run before it becomes the exit code.
    const int result = Nuvra::RunBenchmarksWithRatios(argc, argv, {"Recording"});
    Nuvra::RuntimeCleanup();
    return result;
}
