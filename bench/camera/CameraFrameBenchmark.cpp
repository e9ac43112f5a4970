// One camera frame of 1,000 visible cubes on a 16 x 16 target on Mesa's
// software rasteriser: the camera render manager's cull, queues, sort and
// draws, against the same 1,000 draws issued through the device in a plain
// loop (world matrix, pass, mesh). CPU time of the calling thread.

#include "Classes/GLES/EGLContextGlue.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsServices.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/VornishProgram.h"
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
constexpr int32_t kTargetSize = 16;
constexpr int32_t kCubeCount = 1000;

class FixedAPI final : public RenderingAPISource
{
public:
    int32_t GetSelectedRenderingAPI() const override { return 3; }
};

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
        for (MeshRenderer* cube : m_Cubes)
            cube->GetGameObject().SetLayer(9);
        m_Ready = true;
    }
    ~FrameBench()
    {
        m_Scene.reset();
        if (m_Device != nullptr)
        {
            if (HasGfxDevice() && &GetGfxDevice() == m_Device)
                SetGfxDevice(nullptr);
            NUVRA_DELETE(m_Device, kMemGfxDevice);
        }
        SetRenderingAPISource(nullptr);
        m_Glue.DestroyContext();
        SetGLESContextGlue(nullptr);
    }
};

std::unique_ptr<FrameBench> s_Bench;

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
        bench->m_Device->GetFrameStats().Reset();
        GetCameraRenderManager().RenderDisplayCameras(0);
        draws = bench->m_Device->GetFrameStats().GetDrawCounters().m_DrawCalls;
    }
    state.counters["draws"] = draws;
}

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
            Vornish::SubProgram* vertex = material->SetPass(0, GlobalShaderState::Get(), 0);
            if (vertex != nullptr && vertex->m_GpuProgram != nullptr)
                cube->Render(0, static_cast<GlslGpuProgramGLES*>(vertex->m_GpuProgram)->GetChannels());
        }
        draws = device.GetFrameStats().GetDrawCounters().m_DrawCalls;
    }
    state.counters["draws"] = draws;
}

BENCHMARK(CameraFrame)->Name("Frame1000Cubes/CameraFrame")->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainDeviceLoop)->Name("Frame1000Cubes/PlainLoop")->Unit(benchmark::kMicrosecond);
} // namespace

// Before the runtime's clean-up: the scene, the device and the context go.
void ReleaseCameraFrameBenchmark()
{
    s_Bench.reset();
}
} // namespace Nuvra
