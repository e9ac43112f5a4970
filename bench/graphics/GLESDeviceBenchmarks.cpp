// Draws through the OpenGL ES device on Mesa against the same GL calls
// issued directly, in one run on one 16 x 16 pbuffer (so that rasterising
// does not dominate): 1,000 draws of a 24-vertex mesh per iteration, each
// with its own world matrix.
// - Device: SetShadersThreadable once, then per draw SetWorldMatrix and
//   DrawBuffers (attribute set-up, built-in matrix upload, index bind, draw).
// - RawGL: one glUseProgram, then per draw the model-view-projection
//   product, glUniformMatrix4fv, the buffer binds, the attribute pointers
//   and glDrawElements.
// Both end each iteration with glFinish.
//
// The same 1,000 draws per frame through a threaded device client in front
// of the same device (its worker thread replays them), against the device
// directly on the main thread: "Direct" and "ThreadedClient" of the case
// "Frame1000Draws". Their CPU time is the main thread's time per frame (the
// worker's own time is not in it); each frame ends with FinishRendering,
// and the wall-clock milliseconds per frame are the "wall_ms" counter, from
// which the frames per second end to end follow. The threaded case runs
// last: the worker keeps the context from then on.

#include "Classes/GLES/EGLContextGlue.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsServices.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Runtime/Shaders/GpuProgramTypes.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/VornishProgram.h"
#include "bench/Support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr int kDraws = 1000;
constexpr int kTargetSize = 16;

const char* const kProgramText = "#version 300 es\n"
                                 "#ifdef VERTEX\n"
                                 "in highp vec4 in_POSITION0;\n"
                                 "in lowp vec4 in_COLOR0;\n"
                                 "uniform highp mat4 glstate_matrix_mvp;\n"
                                 "out lowp vec4 vs_COLOR0;\n"
                                 "void main() { vs_COLOR0 = in_COLOR0; gl_Position = glstate_matrix_mvp * "
                                 "in_POSITION0; }\n"
                                 "#endif\n"
                                 "#ifdef FRAGMENT\n"
                                 "in lowp vec4 vs_COLOR0;\n"
                                 "layout(location = 0) out mediump vec4 o;\n"
                                 "void main() { o = vs_COLOR0; }\n"
                                 "#endif\n";

struct Vertex
{
    float x, y, z;
    uint8_t r, g, b, a;
};

class API3 final : public RenderingAPISource
{
public:
    int32_t GetSelectedRenderingAPI() const override { return 3; }
};

struct DrawScene
{
    std::unique_ptr<EGLContextGlue> glue;
    API3 api;
    GfxDeviceGLES* device = nullptr;
    GpuProgram* program = nullptr;
    GpuProgramCreateOutput output;
    std::vector<uint8_t> values;
    VertexBuffer* vertices = nullptr;
    IndexBuffer* indices = nullptr;
    VertexDeclaration* declaration = nullptr;
    std::vector<Matrix4x4f> worlds;
    Matrix4x4f view, projection;
    bool valid = false;
};

// A cube of 24 vertices (four per face) and 36 indices.
void MakeCube(std::vector<Vertex>& vertices, std::vector<uint16_t>& indices)
{
    const float s = 0.5f;
    const float faces[6][4][3] = {
        {{-s, -s, s}, {s, -s, s}, {s, s, s}, {-s, s, s}},     {{s, -s, -s}, {-s, -s, -s}, {-s, s, -s}, {s, s, -s}},
        {{-s, s, s}, {s, s, s}, {s, s, -s}, {-s, s, -s}},     {{-s, -s, -s}, {s, -s, -s}, {s, -s, s}, {-s, -s, s}},
        {{s, -s, s}, {s, -s, -s}, {s, s, -s}, {s, s, s}},     {{-s, -s, -s}, {-s, -s, s}, {-s, s, s}, {-s, s, -s}},
    };
    for (int f = 0; f < 6; ++f)
    {
        for (int v = 0; v < 4; ++v)
            vertices.push_back(Vertex{faces[f][v][0], faces[f][v][1], faces[f][v][2], uint8_t(40 * f), 128, 200, 255});
        const uint16_t base = static_cast<uint16_t>(f * 4);
        for (uint16_t i : {0, 1, 2, 0, 2, 3})
            indices.push_back(static_cast<uint16_t>(base + i));
    }
}

// The cube's buffers and declaration, made on a device.
void UploadCube(GfxDevice& device, VertexBuffer*& vertexBuffer, IndexBuffer*& indexBuffer,
                VertexDeclaration*& declaration)
{
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    MakeCube(vertices, indices);
    vertexBuffer = device.CreateVertexBuffer();
    indexBuffer = device.CreateIndexBuffer();
    device.UpdateBuffer(vertexBuffer, 0, 24, static_cast<uint32_t>(vertices.size() * sizeof(Vertex)), vertices.data(),
                        0);
    device.UpdateBuffer(indexBuffer, 0, 36, static_cast<uint32_t>(indices.size() * 2), indices.data(), 0);
    VertexChannelsLayout layout{};
    layout.m_Channels[0] = ChannelInfo{0, 0, 0, 3};
    layout.m_Channels[2] = ChannelInfo{0, 12, 2, 4};
    declaration = device.GetVertexDeclaration(layout);
}

DrawScene& GetScene()
{
    static DrawScene scene = []
    {
        DrawScene s;
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("LP_NUM_THREADS", "2", 1);
        s.glue = std::make_unique<EGLContextGlue>(kTargetSize, kTargetSize);
        SetGLESContextGlue(s.glue.get());
        if (!IsShaderPropertyRegistryCreated())
            CreateShaderPropertyRegistry();
        BuildBuiltinParamTables();
        SetRenderingAPISource(&s.api);
        RegisterGfxDeviceGLES();
        s.device = static_cast<GfxDeviceGLES*>(CreateGraphicsDevice(0));
        if (s.device == nullptr)
            return s;
        const std::string text = kProgramText;
        s.program = s.device->CreateGpuProgram(kGpuProgramGLES3, text.data(), text.size(), &s.output);
        if (s.program == nullptr || !s.program->IsSupported())
            return s;
        ShaderPropertySheet sheet(kMemShader);
        s.output.m_Parameters.PrepareValues(&sheet, nullptr, s.values, 0, nullptr, nullptr);

        UploadCube(*s.device, s.vertices, s.indices, s.declaration);

        for (int i = 0; i < kDraws; ++i)
        {
            Matrix4x4f world;
            world.SetTranslate(Vector3f(float(i % 10) * 0.2f - 1.0f, float(i / 10 % 10) * 0.2f - 1.0f, 0.0f));
            s.worlds.push_back(world);
        }
        s.view.SetTranslate(Vector3f(0, 0, -5));
        s.projection.SetPerspective(60.0f, 1.0f, 0.1f, 100.0f);
        s.device->SetProjectionMatrix(s.projection);
        s.device->SetViewMatrix(s.view);
        s.device->SetRasterState(s.device->CreateRasterState(GfxRasterState{0, 0, 0.0f}));
        s.valid = true;
        return s;
    }();
    return scene;
}

void DrawsThroughDevice(benchmark::State& state)
{
    DrawScene& scene = GetScene();
    if (!scene.valid)
    {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    GfxDeviceGLES& device = *scene.device;
    device.InvalidateState();
    device.SetRasterState(device.CreateRasterState(GfxRasterState{0, 0, 0.0f}));
    GpuProgram* programs[kShaderStageCount] = {scene.program};
    const GpuProgramParameters* parameters[kShaderStageCount] = {&scene.output.m_Parameters};
    const uint8_t* buffers[kShaderStageCount] = {scene.values.data()};
    const VertexStreamSource stream{scene.vertices, sizeof(Vertex)};
    DrawBuffersRange range;
    range.m_IndexCount = 36;
    range.m_VertexCount = 24;
    for (auto _ : state)
    {
        device.SetShadersThreadable(programs, parameters, buffers);
        for (const Matrix4x4f& world : scene.worlds)
        {
            device.SetWorldMatrix(world);
            device.DrawBuffers(scene.indices, &stream, 1, &range, 1, scene.declaration, 0);
        }
        device.FinishRendering();
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
}

void DrawsRawGL(benchmark::State& state)
{
    DrawScene& scene = GetScene();
    if (!scene.valid)
    {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    const GLESFunctions& gl = scene.device->GetApi().m_Functions;
    const GLuint program = static_cast<GlslGpuProgramGLES*>(scene.program)->GetProgram();
    const GLint location = gl.glGetUniformLocation(program, "glstate_matrix_mvp");
    const GLuint vertexBuffer = GetGLBufferOf(scene.vertices);
    const GLuint indexBuffer = GetGLBufferOf(scene.indices);
    for (auto _ : state)
    {
        gl.glUseProgram(program);
        for (const Matrix4x4f& world : scene.worlds)
        {
            Matrix4x4f worldView, mvp;
            MultiplyMatrices4x4(scene.view, world, worldView);
            MultiplyMatrices4x4(scene.projection, worldView, mvp);
            gl.glUniformMatrix4fv(location, 1, GL_FALSE, mvp.m_Data);
            gl.glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
            gl.glEnableVertexAttribArray(0);
            gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
            gl.glEnableVertexAttribArray(1);
            gl.glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                                     reinterpret_cast<const void*>(12));
            gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
            gl.glDrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_SHORT, nullptr);
        }
        gl.glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
    // The device's cache no longer knows what GL holds.
    scene.device->InvalidateState();
}

// One frame of the draws on a device (the GLES device, or a client in
// front of it): shaders, 1,000 world matrices and draws, FinishRendering.
void DrawFrame(GfxDevice& device, DrawScene& scene, VertexBuffer* vertices, IndexBuffer* indices,
               VertexDeclaration* declaration)
{
    GpuProgram* programs[kShaderStageCount] = {scene.program};
    const GpuProgramParameters* parameters[kShaderStageCount] = {&scene.output.m_Parameters};
    const uint8_t* buffers[kShaderStageCount] = {scene.values.data()};
    const VertexStreamSource stream{vertices, sizeof(Vertex)};
    DrawBuffersRange range;
    range.m_IndexCount = 36;
    range.m_VertexCount = 24;
    device.SetShadersMainThread(programs, parameters, buffers);
    for (const Matrix4x4f& world : scene.worlds)
    {
        device.SetWorldMatrix(world);
        device.DrawBuffers(indices, &stream, 1, &range, 1, declaration, 0);
    }
    device.FinishRendering();
}

template <class Frame> void TimeFrames(benchmark::State& state, Frame frame)
{
    double wallSeconds = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        frame();
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["wall_ms"] = state.iterations() > 0 ? 1000.0 * wallSeconds / state.iterations() : 0.0;
    state.SetItemsProcessed(state.iterations() * kDraws);
}

void FrameDirect(benchmark::State& state)
{
    DrawScene& scene = GetScene();
    if (!scene.valid)
    {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    scene.device->InvalidateState();
    scene.device->SetRasterState(scene.device->CreateRasterState(GfxRasterState{0, 0, 0.0f}));
    TimeFrames(state, [&] { DrawFrame(*scene.device, scene, scene.vertices, scene.indices, scene.declaration); });
}

// The client, its worker and its own buffers over the scene's device; made
// once and kept to the end of the process (the device stays the scene's).
struct ThreadedScene
{
    GfxDeviceClient* client = nullptr;
    VertexBuffer* vertices = nullptr;
    IndexBuffer* indices = nullptr;
    VertexDeclaration* declaration = nullptr;
};

ThreadedScene& GetThreadedScene(DrawScene& scene)
{
    static ThreadedScene threaded = [&scene]
    {
        ThreadedScene t;
        t.client = new GfxDeviceClient(true, kGfxCreateThreaded);
        t.client->AttachRealDevice(scene.device);
        GfxDeviceWorker* worker = NUVRA_NEW(GfxDeviceWorker, kMemGfxDevice)(t.client->GetCommandStream(), true);
        worker->StartupWithDevice(scene.device);
        t.client->AttachWorker(worker);
        UploadCube(*t.client, t.vertices, t.indices, t.declaration);
        t.client->InvalidateState();
        t.client->SetProjectionMatrix(scene.projection);
        t.client->SetViewMatrix(scene.view);
        t.client->SetRasterState(t.client->CreateRasterState(GfxRasterState{0, 0, 0.0f}));
        return t;
    }();
    return threaded;
}

void FrameThreadedClient(benchmark::State& state)
{
    DrawScene& scene = GetScene();
    if (!scene.valid)
    {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    ThreadedScene& threaded = GetThreadedScene(scene);
    TimeFrames(state, [&] { DrawFrame(*threaded.client, scene, threaded.vertices, threaded.indices, threaded.declaration); });
}

BENCHMARK(DrawsThroughDevice)->Name("Draws1000x24Vertices/Device")->Unit(benchmark::kMillisecond);
BENCHMARK(DrawsRawGL)->Name("Draws1000x24Vertices/RawGL")->Unit(benchmark::kMillisecond);
BENCHMARK(FrameDirect)->Name("Frame1000Draws/Direct")->Unit(benchmark::kMillisecond);
BENCHMARK(FrameThreadedClient)->Name("Frame1000Draws/ThreadedClient")->Unit(benchmark::kMillisecond);
} // namespace
} // namespace Nuvra

int main(int argc, char** argv)
{
    // The software rasteriser allocates each frame's binned scene with
    // malloc; with glibc's default trimming that memory goes back to the
    // kernel at every glFinish and is page-faulted in again on the next
    // frame, a cost that swamps the draw calls being compared and that
    // depends on how the rasteriser happens to split its scenes. Both sides
    // run with trimming off.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    Nuvra::RuntimeInitialize(argc, argv);
    const int result = Nuvra::RunBenchmarksWithRatios(argc, argv, {"RawGL", "Direct"});
    Nuvra::RuntimeCleanup();
    return result;
}
