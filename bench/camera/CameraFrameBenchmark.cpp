// One camera frame of 1,000 visible cubes on a 16 x 16 target on Mesa's
// software rasteriser: the camera render manager's cull, queues, sort and
// draws, against the same 1,000 draws issued through the device in a plain
// loop (world matrix, pass, mesh). CPU time of the calling thread.
// Then the same frame into a 256 x 256 render texture through a chain of
// three image filters (each one material blit), against the frame without
// filters followed by the same three blits between textures made once: the
// chain's own bookkeeping (temporaries, surfaces, blit state) is the
// difference.

#include "Classes/GLES/EGLContextGlue.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsServices.h"
#include "Runtime/Meshes/MeshDrawing.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/VornishProgram.h"
#include "Runtime/Camera/Blit.h"
#include "Runtime/Core/Services/TemporaryRenderTexturePool.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/RenderTextureTempPool.h"
#include "Tools/RenderDemo/DemoImageFilters.h"
#include "Tools/RenderDemo/FirstFrameScene.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// Times whole camera frames and hand-written draw loops over one shared scene of 1,000 cubes.
// GetBench makes the GL context, device and scene on first use, and GetFilterBench adds render
// textures and filter materials on top of them. Both keep the result in a global for later
// benchmarks, so whatever one benchmark leaves set on the camera is seen by those after it;
// registration order therefore matters. ReleaseCameraFrameBenchmark has to run while the runtime
// is still up, and drops the filters before the device they depend on.
constexpr int32_t kTargetSize = 16;
constexpr int32_t kCubeCount = 1000;

class FixedAPI final : public RenderingAPISource
{
public:
    int32_t GetSelectedRenderingAPI() const override { return 3; }
};

// The constructor returns at the first step that fails and leaves m_Ready false, so the destructor
// has to cope with a half-built object. The glue and the API source are members because their
// addresses are handed to global setters; the destructor withdraws both before the members die.
struct FrameBench
{
    EGLContextGlue m_Glue{kTargetSize, kTargetSize};
    FixedAPI m_API;
    GfxDevice* m_Device = nullptr;
    std::unique_ptr<FirstFrameScene> m_Scene;
    std::vector<MeshRenderer*> m_Cubes;
    bool m_Ready = false;

    FrameBench()
    {
        // The last argument 0 keeps a value already present in the environment. It has to be set
        // before the context is created, since Mesa reads it while choosing a driver.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        SetGLESContextGlue(&m_Glue);
        if (!m_Glue.CreateMasterContextGLES(3))
            return;
        if (!IsShaderPropertyRegistryCreated())
            CreateShaderPropertyRegistry();
        BuildBuiltinParamTables();
        SetRenderingAPISource(&m_API);
        RegisterGfxDeviceGLES();
        m_Device = CreateGraphicsDevice(0);
        if (m_Device == nullptr)
            return;
        PrepareRenderDemoClasses();
        m_Scene = std::make_unique<FirstFrameScene>();
        std::string error;
        if (!m_Scene->Build(NUVRA_DEMO_SHADERS, error))
            return;
        // Only the grid: the first-frame objects are moved out of view.
        m_Scene->GetCamera().SetCullingMask(1u << 9);
        m_Cubes = m_Scene->AddCubeGrid(kCubeCount);
        // The camera's mask has only bit 9 set, so this move to layer 9 is what makes the cubes
        // visible, while objects on other layers stay in the scene but are culled.
        for (MeshRenderer* cube : m_Cubes)
            cube->GetGameObject().SetLayer(9);
        m_Ready = true;
    }
    ~FrameBench()
    {
        // The scene's meshes, materials and textures may hold device resources, so it goes while
        // the device and context still exist.
        m_Scene.reset();
        if (m_Device != nullptr)
        {
            // Clears the global device only if it is still this one, so that the global never
            // points at the deleted object and another device is left alone.
            if (HasGfxDevice() && &GetGfxDevice() == m_Device)
                SetGfxDevice(nullptr);
            NUVRA_DELETE(m_Device, kMemGfxDevice);
        }
        SetRenderingAPISource(nullptr);
        // The context outlives the device, whose destruction may still need GL calls.
        m_Glue.DestroyContext();
        SetGLESContextGlue(nullptr);
    }
};

std::unique_ptr<FrameBench> s_Bench;

// A null return means the error is already recorded in the state and the caller should just leave.
// A failed build is kept, not retried, so later benchmarks skip at once with the same message.
FrameBench* GetBench(benchmark::State& state)
{
    if (!s_Bench)
        s_Bench = std::make_unique<FrameBench>();
    if (!s_Bench->m_Ready)
    {
        state.SkipWithError("no OpenGL ES device or scene");
        return nullptr;
    }
    return s_Bench.get();
}

void CameraFrame(benchmark::State& state)
{
    FrameBench* bench = GetBench(state);
    if (bench == nullptr)
        return;
    int32_t draws = 0;
    for (auto _ : state)
    {
        // Reset in every iteration, so that the counter reports the draws of the last frame and
        // not a running total.
        bench->m_Device->GetFrameStats().Reset();
        GetCameraRenderManager().RenderDisplayCameras(0);
        draws = bench->m_Device->GetFrameStats().GetDrawCounters().m_DrawCalls;
    }
    state.counters["draws"] = draws;
}

// The lower bound for CameraFrame: the cubes are drawn in list order with no culling, queues or
// sorting, and the view state that the camera would set is set by hand.
void PlainDeviceLoop(benchmark::State& state)
{
    FrameBench* bench = GetBench(state);
    if (bench == nullptr)
        return;
    GfxDevice& device = *bench->m_Device;
    Camera& camera = bench->m_Scene->GetCamera();
    int32_t draws = 0;
    for (auto _ : state)
    {
        device.GetFrameStats().Reset();
        device.SetViewport(RectInt{0, 0, kTargetSize, kTargetSize});
        device.Clear(kGfxClearAll, camera.GetBackgroundColor(), 1.0f, 0);
        device.SetProjectionMatrix(camera.GetProjectionMatrix());
        device.SetViewMatrix(camera.GetWorldToCameraMatrix());
        for (MeshRenderer* cube : bench->m_Cubes)
        {
            device.SetWorldMatrixAndType(cube->GetWorldMatrix(), cube->GetTransformType());
            Material* material = cube->GetMaterial(0).Dereference();
            // SetPass returns the vertex program in use, and its channels tell Render which vertex
            // data to bind. A cube without a program is left out, which shows as a "draws" value
            // below 1,000.
            Vornish::SubProgram* vertex = material->SetPass(0, GlobalShaderState::Get(), 0);
            if (vertex != nullptr && vertex->m_GpuProgram != nullptr)
                cube->Render(0, static_cast<GlslGpuProgramGLES*>(vertex->m_GpuProgram)->GetChannels());
        }
        draws = device.GetFrameStats().GetDrawCounters().m_DrawCalls;
    }
    state.counters["draws"] = draws;
}

// The filtered frame's target and the filters' materials, made once.
struct FilterBench
{
    static constexpr int32_t kSide = 256;
    RenderTexture* m_Target = nullptr;
    // Two textures that the plain blits bounce between, so that no blit reads the texture it
    // writes.
    RenderTexture* m_Spare[2] = {};
    DemoImageFilters m_Filters;
    bool m_Ready = false;

    FilterBench()
    {
        if (GetTemporaryRenderTexturePool() == nullptr)
            CreateTemporaryRenderTexturePool();
        std::string error;
        // The textures are made even if the filters fail to build, so the destructor can destroy
        // all three without checking.
        m_Ready = m_Filters.Build(error);
        m_Target = Make();
        m_Spare[0] = Make();
        m_Spare[1] = Make();
    }
    ~FilterBench()
    {
        // None of the textures may still be the active target when it is destroyed.
        RenderTexture::SetActive(nullptr);
        m_Filters.Destroy();
        for (RenderTexture* texture : {m_Target, m_Spare[0], m_Spare[1]})
            DestroySingleObject(texture);
        TrimTemporaryRenderTextures(-1);
    }
    // Defaults are applied before the size, which they would otherwise overwrite, and Create comes
    // last because it makes the surfaces from the size set by then.
    static RenderTexture* Make()
    {
        auto* texture = static_cast<RenderTexture*>(RenderTexture::Produce(kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(texture);
        texture->ResetToDefaults();
        texture->AwakeAfterLoad(kAwakeDefault);
        texture->SetWidth(kSide);
        texture->SetHeight(kSide);
        texture->Create();
        return texture;
    }
};
// Must be reset before s_Bench, since its textures and materials live on that device.
std::unique_ptr<FilterBench> s_Filters;

// Brings up the device first, because the filter objects need one. On success both the result and
// frame are set; null means the state already carries an error.
FilterBench* GetFilterBench(benchmark::State& state, FrameBench*& frame)
{
    frame = GetBench(state);
    if (frame == nullptr)
        return nullptr;
    if (!s_Filters)
        s_Filters = std::make_unique<FilterBench>();
    if (!s_Filters->m_Ready)
    {
        state.SkipWithError("the filter shaders did not load");
        return nullptr;
    }
    return s_Filters.get();
}

void FilterChain(benchmark::State& state)
{
    FrameBench* frame = nullptr;
    FilterBench* filters = GetFilterBench(state, frame);
    if (filters == nullptr)
        return;
    Camera& camera = frame->m_Scene->GetCamera();
    // A target texture turns the shared camera into an offscreen one, which RenderOffscreenCameras
    // then draws.
    camera.SetTargetTexture(filters->m_Target);
    filters->m_Filters.AddTo(camera, {DemoImageFilters::kInvert, DemoImageFilters::kGrey, DemoImageFilters::kInvert});
    for (auto _ : state)
        GetCameraRenderManager().RenderOffscreenCameras();
    // The camera is shared, so the filters and the target are both taken off again; otherwise the
    // next benchmark would render with them.
    filters->m_Filters.RemoveFilters();
    camera.SetTargetTexture(nullptr);
}

void FrameAndPlainBlits(benchmark::State& state)
{
    FrameBench* frame = nullptr;
    FilterBench* filters = GetFilterBench(state, frame);
    if (filters == nullptr)
        return;
    Camera& camera = frame->m_Scene->GetCamera();
    camera.SetTargetTexture(filters->m_Spare[0]);
    Material* invert = filters->m_Filters.GetMaterial(DemoImageFilters::kInvert);
    Material* grey = filters->m_Filters.GetMaterial(DemoImageFilters::kGrey);
    const Vector2f one(1, 1), zero(0, 0);
    for (auto _ : state)
    {
        GetCameraRenderManager().RenderOffscreenCameras();
        // The same invert, grey, invert sequence as the chain: spare 0 to spare 1, back to spare
        // 0, then out to the target. The last step lands in the texture the chain also ends in.
        Blit(filters->m_Spare[0], filters->m_Spare[1], invert, 0, true, -1, one, zero);
        Blit(filters->m_Spare[1], filters->m_Spare[0], grey, 0, true, -1, one, zero);
        Blit(filters->m_Spare[0], filters->m_Target, invert, 0, true, -1, one, zero);
    }
    camera.SetTargetTexture(nullptr);
}

// The device state both draw loops below start from.
void BeginPlainFrame(GfxDevice& device, Camera& camera)
{
    device.GetFrameStats().Reset();
    device.SetViewport(RectInt{0, 0, kTargetSize, kTargetSize});
    device.Clear(kGfxClearAll, camera.GetBackgroundColor(), 1.0f, 0);
    device.SetProjectionMatrix(camera.GetProjectionMatrix());
    device.SetViewMatrix(camera.GetWorldToCameraMatrix());
}

// One buffer of 1,000 DrawMesh records, one per cube, executed at once.
void CommandBufferDraws(benchmark::State& state)
{
    FrameBench* bench = GetBench(state);
    if (bench == nullptr)
        return;
    // Recorded once before the timing, so that the loop measures execution alone. The meshes and
    // materials are recorded by ID instead of by pointer.
    RenderingCommandBuffer* buffer = NUVRA_NEW(RenderingCommandBuffer, kMemNewDelete)("Bench draws");
    RenderingCommandBufferBuilder builder(*buffer);
    for (MeshRenderer* cube : bench->m_Cubes)
        builder.DrawMesh(cube->GetWorldMatrix(), cube->GetSharedMeshID(), cube->GetMaterial(0).GetInstanceID(), 0, 0,
                         nullptr);
    GfxDevice& device = *bench->m_Device;
    Camera& camera = bench->m_Scene->GetCamera();
    int32_t draws = 0;
    for (auto _ : state)
    {
        BeginPlainFrame(device, camera);
        RenderingCommandBuffer::Execute(*buffer, GlobalShaderState::Get());
        draws = device.GetFrameStats().GetDrawCounters().m_DrawCalls;
    }
    state.counters["draws"] = draws;
    // The buffer is given up through Release with the label it was allocated under, not deleted
    // directly.
    buffer->Release(kMemNewDelete);
}

// The same 1,000 draws through DrawMeshNow, each after its material's pass.
void DirectDrawMeshNow(benchmark::State& state)
{
    FrameBench* bench = GetBench(state);
    if (bench == nullptr)
        return;
    GfxDevice& device = *bench->m_Device;
    Camera& camera = bench->m_Scene->GetCamera();
    int32_t draws = 0;
    for (auto _ : state)
    {
        BeginPlainFrame(device, camera);
        for (MeshRenderer* cube : bench->m_Cubes)
        {
            Material* material = cube->GetMaterial(0).Dereference();
            Mesh* mesh = cube->GetCachedMesh();
            // The pass has to be set before the draw, because DrawMeshNow takes no material and
            // draws with whatever state is current.
            Vornish::SubProgram* vertex = material->SetPass(0, GlobalShaderState::Get(), 0);
            if (vertex != nullptr && mesh != nullptr)
                DrawMeshNow(ChannelsOf(*vertex), *mesh, cube->GetWorldMatrix(), 0);
        }
        draws = device.GetFrameStats().GetDrawCounters().m_DrawCalls;
    }
    state.counters["draws"] = draws;
}

// The camera frame with its 23 event lists made but empty: every event
// point tests its list. Against the same frame before the camera had lists.
void CameraFrameEmptyEventLists(benchmark::State& state)
{
    FrameBench* bench = GetBench(state);
    if (bench == nullptr)
        return;
    // Called only for its side effect of making the lists; the result is dropped. They are not
    // removed afterwards, so later camera frames carry them too, including both Filtered256
    // benchmarks, which keeps that pair comparable.
    bench->m_Scene->GetCamera().GetCommandBufferLists();
    for (auto _ : state)
        GetCameraRenderManager().RenderDisplayCameras(0);
}

BENCHMARK(CameraFrame)->Name("Frame1000Cubes/CameraFrame")->Unit(benchmark::kMicrosecond);
// Registered in this order: the camera has no lists until the second runs.
BENCHMARK(CameraFrame)->Name("FrameEventPoints/NoLists")->Unit(benchmark::kMicrosecond);
BENCHMARK(CameraFrameEmptyEventLists)->Name("FrameEventPoints/EmptyLists")->Unit(benchmark::kMicrosecond);
BENCHMARK(DirectDrawMeshNow)->Name("Draw1000Meshes/DrawMeshNow")->Unit(benchmark::kMicrosecond);
BENCHMARK(CommandBufferDraws)->Name("Draw1000Meshes/CommandBuffer")->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainDeviceLoop)->Name("Frame1000Cubes/PlainLoop")->Unit(benchmark::kMicrosecond);
BENCHMARK(FilterChain)->Name("Filtered256/FilterChain")->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameAndPlainBlits)->Name("Filtered256/PlainBlits")->Unit(benchmark::kMicrosecond);
} // namespace

// Before the runtime's clean-up: the scene, the device and the context go.
void ReleaseCameraFrameBenchmark()
{
    // Resetting an empty pointer does nothing, so this also works when a filter on the command
    // line kept these benchmarks from running.
    s_Filters.reset();
    s_Bench.reset();
}
} // namespace Nuvra
