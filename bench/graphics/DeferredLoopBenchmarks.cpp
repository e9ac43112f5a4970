// One camera frame of 500 lit boxes under 32 point lights, rendered by the
// deferred shading loop against the forward loop, the same scene and the
// same lights (every light per pixel in both, so both light alike):
//   Recording/...   CPU time of the calling thread on the recording device,
//                   made to report what the deferred loop needs;
//   Mesa/...        wall time of the frame on the OpenGL ES 3 device on
//                   Mesa's software rasteriser, finished on the GPU side
//                   (glFinish) each iteration.
// The recording scene is built first and torn down before the Mesa one.

#include "Classes/GLES/EGLContextGlue.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraDisplays.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Camera/RenderLoopDeferred.h"
#include "Runtime/Camera/Blit.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Services/TemporaryRenderTexturePool.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/GraphicsServices.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Lighting/ForwardLightingSetup.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightCulling.h"
#include "Runtime/Lighting/RegisterLightingClasses.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/RenderTextureTempPool.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tools/RenderDemo/FirstFrameScene.h"
#include "Tools/ShaderPacker/PackShaderFile.h"
#include "bench/Support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Nuvra
{
namespace
{
// Renders the same lit scene through the camera render manager on one of two devices and times the
// frame. Each benchmark goes through RenderFrame, which gets a Bench for its device from GetBench,
// sets the camera's path, renders one untimed frame and then loops. s_Bench keeps the current
// Bench from one benchmark to the next and replaces it only when the device changes. A Bench takes
// over process-wide state, such as the graphics device, its caps and the display source, and its
// destructor gives it back, so the old one must be gone before the next is made.
constexpr int32_t kSide = 128;
// The grids in LitScene::Build are written for these counts, 25 x 20 boxes and 8 x 4 lights, and
// the benchmark names repeat them. A new count needs new grid divisors and names as well.
constexpr int32_t kObjectCount = 500;
constexpr int32_t kLightCount = 32;

// A constant answer, installed for the Mesa device only and before that device is created. Bench
// holds it as a member because it is registered by address.
class FixedAPI final : public RenderingAPISource
{
public:
    int32_t GetSelectedRenderingAPI() const override { return 3; }
};

// A single square display with index 0. The size is written for other indices too, so the return
// value is what tells a caller whether it counts.
class FixedDisplay final : public CameraDisplaySource
{
public:
    bool GetDisplaySize(int32_t display, int32_t& width, int32_t& height) override
    {
        width = height = kSide;
        return display == 0;
    }
    bool IsDisplayActive(int32_t display) override { return display == 0; }
};

// The cast is unchecked, so T has to be the class that classID stands for.
template <class T> T* Produce(int32_t classID)
{
    return static_cast<T*>(ProduceObject(classID, 0, kMemBaseObject, kCreateObjectDefault));
}

// Positions and normals must run in parallel, one normal per vertex. The indices are 16 bits wide,
// which limits a mesh made here to 65536 vertices.
Mesh* MakeMesh(const std::vector<Vector3f>& positions, const std::vector<Vector3f>& normals,
               const std::vector<uint16_t>& indices)
{
    Mesh* mesh = Produce<Mesh>(ClassIDs::Mesh);
    mesh->SetVertices(positions.data(), static_cast<uint32_t>(positions.size()));
    mesh->SetNormals(normals.data(), static_cast<uint32_t>(normals.size()));
    // Two floats per vertex, all 0.5, so the whole surface samples the middle of its texture.
    std::vector<float> uvs(positions.size() * 2, 0.5f);
    mesh->SetUV(0, uvs.data(), 2, static_cast<uint32_t>(positions.size()));
    mesh->SetIndices(indices.data(), static_cast<uint32_t>(indices.size()), 0, kMeshTopologyTriangles,
                     Mesh::kIndices16Bit);
    return mesh;
}

// The light volume: an icosahedron around the unit sphere.
Mesh* MakeIcosahedron()
{
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    // Circumradius of these corners, and the inradius of the solid per unit circumradius.
    const float scale = 1.0f / (std::sqrt(1.0f + t * t) * 0.7946545f);
    std::vector<Vector3f> positions = {{-1, t, 0}, {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                                       {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    std::vector<Vector3f> normals;
    for (Vector3f& p : positions)
    {
        p = p * scale;
        normals.push_back(Normalize(p));
    }
    // Twenty triangles over the twelve shared corners; the first five fan around corner 0.
    const std::vector<uint16_t> indices = {0, 11, 5, 0, 5, 1,  0, 1, 7,  0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11,
                                           4, 11, 10, 2, 10, 7, 6, 7, 1, 8, 3, 9,  4, 3,  4,  2, 3, 2, 6, 3,
                                           6, 8,  3, 8, 9, 4, 9, 5, 2, 4, 11, 6, 2, 10, 8, 6, 7, 9, 8, 1};
    return MakeMesh(positions, normals, indices);
}

// Answers the light volume meshes the deferred lights ask for.
class VolumeMeshes final : public BuiltinResourceQuery
{
public:
    // Both names get the same icosahedron, and other requests get null. m_Mesh is borrowed:
    // LitScene lists it among its objects and destroys it.
    Object* GetResource(int32_t classID, const char* name) override
    {
        if (classID != ClassIDs::Mesh)
            return nullptr;
        const std::string file(name);
        return file == "icosahedron.fbx" || file == "icosphere.fbx" ? m_Mesh : nullptr;
    }
    Mesh* m_Mesh = nullptr;
};

// The scene on whichever device is current: camera, boxes, lights, the
// deferred shaders in the name map and every light per pixel.
struct LitScene
{
    // Instance IDs are kept instead of pointers, so the destructor can look each one up and pass
    // over those that are already gone. Game objects have their own list because they are
    // destroyed first, with their hierarchies.
    std::vector<int32_t> m_GameObjects;
    std::vector<int32_t> m_Objects;
    Camera* m_Camera = nullptr;
    ScriptMapper* m_Mapper = nullptr;
    QualitySettings* m_Quality = nullptr;
    VolumeMeshes m_Volumes;
    BuiltinResourceQuery* m_PreviousQuery = nullptr;
    std::string m_Error;

    // Returns null if the shader cannot be packed. Each ID is recorded as soon as its object
    // exists, so a later failure in Build still leaves the destructor a full list.
    Material* LoadMaterial(const char* file)
    {
        ShaderPacker::PackedShader packed;
        if (!ShaderPacker::PackShaderFile(NUVRA_CONTENT_SHADERS, file, packed, m_Error))
            return nullptr;
        Shader* shader = Produce<Shader>(ClassIDs::Shader);
        m_Objects.push_back(shader->GetInstanceID());
        shader->SetSubProgramBlob(packed.m_CompressedBlob.data(), packed.m_CompressedBlob.size(),
                                  packed.m_DecompressedSize);
        shader->SetScriptText(packed.m_Text.c_str());
        Material* material = Material::CreateFromShader(shader, 0);
        m_Objects.push_back(material->GetInstanceID());
        return material;
    }

    // Needs a current graphics device and the temporary texture pool, which Bench sets up first.
    // On false the scene is only partly built, and the destructor clears up what was made.
    bool Build()
    {
        InstallLightCuller();
        InstallForwardLighting();
        m_Mapper = Produce<ScriptMapper>(ScriptMapper::kClassID);
        m_Objects.push_back(m_Mapper->GetInstanceID());
        SetManagerInTable(kScriptMapperIndex, m_Mapper);
        for (const char* file : {"Internal-DeferredShading.shader", "Internal-PrePassLighting.shader",
                                 "Internal-BlitCopy.shader"})
        {
            Material* material = LoadMaterial(file);
            if (material == nullptr)
                return false;
            // The shader is entered under the name it declares itself, not under its file name.
            // The material made along with it only serves to reach the shader here.
            m_Mapper->AddShader(PPtr<Shader>(material->GetShader()), material->GetShader()->GetName());
        }
        m_Quality = Produce<QualitySettings>(ClassIDs::QualitySettings);
        m_Objects.push_back(m_Quality->GetInstanceID());
        m_Quality->ResetToDefaults();
        // Raised on every quality level, so the limit holds whichever level is current. With a
        // lower limit the forward loop could treat some lights more cheaply and the two paths
        // would no longer do the same lighting.
        for (QualitySetting& level : m_Quality->GetLevels())
            level.pixelLightCount = kLightCount;
        SetManagerInTable(kQualitySettingsIndex, m_Quality);

        // The mesh is set before the query is installed, so the first request for a light volume
        // already finds it.
        m_Volumes.m_Mesh = MakeIcosahedron();
        m_Objects.push_back(m_Volumes.m_Mesh->GetInstanceID());
        m_PreviousQuery = SetBuiltinResourceQuery(&m_Volumes);

        Material* lit = LoadMaterial("Lit-Texture.shader");
        if (lit == nullptr)
            return false;
        Texture2D* white = Produce<Texture2D>(ClassIDs::Texture2D);
        m_Objects.push_back(white->GetInstanceID());
        // One white texel, so the texture leaves the colour of the lights unchanged.
        white->InitTexture(1, 1, kTexFormatRGBA32, 0, 1, -1, nullptr);
        white->SetPixel(0, 0, 0, ColorRGBA(1, 1, 1, 1));
        white->Apply(false, false);
        lit->SetTexture(GetShaderPropertyId("_MainTex"), white);

        GameObject* cameraObject = CreateGameObject("Camera", "Transform", "Camera", nullptr);
        m_GameObjects.push_back(cameraObject->GetInstanceID());
        // The pitch of 1.1071487 radians is the arctangent of 2, about 63.4 degrees. From height
        // 24 the view falls two units for each unit forward, so it meets the ground 12 units
        // ahead, at the centre of the grid. That point is about 26.8 units away, well inside the
        // far plane of 60.
        cameraObject->GetTransform().SetPositionAndRotation(
            Vector3f(0.0f, 24.0f, -12.0f), EulerToQuaternion(Vector3f(1.1071487f, 0.0f, 0.0f), kRotationOrderZXY));
        m_Camera = cameraObject->QueryComponent<Camera>();
        m_Camera->SetClearFlags(kCameraClearSolidColor);
        m_Camera->SetBackgroundColor(ColorRGBA(0.0f, 0.0f, 0.0f, 1.0f));
        m_Camera->SetFar(60.0f);

        // 500 boxes on a 25 x 20 grid over 24 x 24 units, all in view.
        Mesh* box = MakeFacetedBox(Vector3f(0.5f, 0.5f, 0.5f));
        m_Objects.push_back(box->GetInstanceID());
        for (int32_t i = 0; i < kObjectCount; ++i)
        {
            // Box 0 stands at (-12, -12) and box 499, column 24 of row 19, at (12, 12). The
            // divisors are one less than the column and row counts, so that both edges are
            // reached.
            const float x = (static_cast<float>(i % 25) / 24.0f - 0.5f) * 24.0f;
            const float z = (static_cast<float>(i / 25) / 19.0f - 0.5f) * 24.0f;
            m_GameObjects.push_back(AddMeshObject("Box", box, lit, Vector3f(x, 0.5f, z)));
        }
        UpdateRenderers(true);
        // 32 small coloured point lights of range 3 over the grid.
        for (int32_t i = 0; i < kLightCount; ++i)
        {
            GameObject* object = CreateGameObject("Lamp", "Transform", nullptr);
            m_GameObjects.push_back(object->GetInstanceID());
            // Light 9 is column 1 of row 1 and lands at about x -7.14, z -3.33. Columns are about
            // 2.86 units apart, so at range 3 neighbours in a row overlap.
            const float x = (static_cast<float>(i % 8) / 7.0f - 0.5f) * 20.0f;
            const float z = (static_cast<float>(i / 8) / 3.0f - 0.5f) * 20.0f;
            object->GetTransform().SetPosition(Vector3f(x, 1.5f, z));
            EngineString error;
            auto* light = static_cast<Light*>(object->AddComponentByName("Light", &error));
            if (light == nullptr)
            {
                m_Error = error.c_str();
                return false;
            }
            light->SetType(kLightPoint);
            // The low three bits of the index choose the bright channels: light 5 gets full red
            // and blue with green at 0.3. Each row of eight therefore holds all eight mixes, and
            // no light is black.
            light->SetColor(ColorRGBA((i & 1) ? 1.0f : 0.3f, (i & 2) ? 1.0f : 0.3f, (i & 4) ? 1.0f : 0.3f, 1.0f));
            light->SetRange(3.0f);
        }
        return true;
    }

    // Cameras, boxes and lamps go before the meshes, materials and shaders they use. The deferred
    // and blit materials are released while the scene's shaders still exist, and the manager slots
    // and the resource query are reset before the objects behind them are destroyed. The lighting
    // hooks installed first in Build are removed last.
    ~LitScene()
    {
        for (auto it = m_GameObjects.rbegin(); it != m_GameObjects.rend(); ++it)
            if (GameObject* object = PPtr<GameObject>::FromInstanceID(*it))
                DestroyGameObjectHierarchy(*object);
        ReleaseDeferredMaterials();
        ReleaseBlitCopyMaterial();
        SetManagerInTable(kScriptMapperIndex, nullptr);
        SetManagerInTable(kQualitySettingsIndex, nullptr);
        SetBuiltinResourceQuery(m_PreviousQuery);
        for (int32_t id : m_Objects)
            if (Object* object = PPtr<Object>::FromInstanceID(id))
                DestroySingleObject(object);
        RemoveForwardLighting();
        RemoveLightCuller();
    }
};

void PrepareClasses()
{
    // Class registration belongs to the process and not to a Bench, so the second Bench must not
    // repeat it.
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    RegisterPlayerClasses();
    RegisterLightingClasses();
    PrepareRenderDemoClasses();
    GameObject::InitializeClass();
    Renderer::InitializeClass();
    MeshRenderer::InitializeClass();
    MeshFilter::InitializeClass();
    Camera::InitializeClass();
    Light::InitializeClass();
    BuildMessageTable();
}

// Either device with the scene over it; only one lives at a time.
struct Bench
{
    bool m_Mesa = false;
    FixedDisplay m_Display;
    CameraDisplaySource* m_PreviousDisplay = nullptr;
    GraphicsCaps m_SavedCaps;
    // Made for Mesa only. The GLES layer holds a plain pointer to it, so it has to outlive the
    // device.
    std::unique_ptr<EGLContextGlue> m_Glue;
    FixedAPI m_API;
    GfxDevice* m_Device = nullptr;
    std::unique_ptr<LitScene> m_Scene;
    bool m_Ready = false;
    std::string m_Error;

    // A failure returns early with m_Error set and m_Ready still false. The object counts as
    // constructed all the same, so the destructor runs and has to cope with a missing device or
    // scene.
    explicit Bench(bool mesa) : m_Mesa(mesa)
    {
        if (!IsShaderPropertyRegistryCreated())
            CreateShaderPropertyRegistry();
        BuildBuiltinParamTables();
        PrepareClasses();
        // Both the caps and the display source are saved before anything below changes them.
        m_SavedCaps = GetGraphicsCaps();
        m_PreviousDisplay = SetCameraDisplaySource(&m_Display);
        if (mesa)
        {
            // Has to come before the context is created. The final 0 leaves a value already in the
            // environment as it is.
            setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
            m_Glue = std::make_unique<EGLContextGlue>(kSide, kSide);
            SetGLESContextGlue(m_Glue.get());
            if (!m_Glue->CreateMasterContextGLES(3))
            {
                m_Error = "no OpenGL ES 3 context";
                return;
            }
            SetRenderingAPISource(&m_API);
            RegisterGfxDeviceGLES();
            m_Device = CreateGraphicsDevice(0);
            if (m_Device == nullptr || !GetGraphicsCaps().hasDeferredShading)
            {
                m_Error = "no OpenGL ES device with deferred shading";
                return;
            }
        }
        else
        {
            m_Device = CreateRecordingGfxDevice();
            SetGfxDevice(m_Device);
            // What the GLES detection reports on a device that can run the loop.
            GraphicsCaps& caps = GetGraphicsCaps();
            caps.rendererTags = {"gles3 "};
            caps.hasRenderTextures = true;
            caps.hasDepthTextures = true;
            caps.hasRenderTextureDepthSampling = true;
            caps.npotRenderTextureSupport = 2;
            caps.maxRenderTextureSize = 4096;
            caps.maxMRTs = 4;
            caps.hasDeferredShading = true;
            caps.hasLegacyDeferred = true;
            for (int format = 0; format < kRenderTextureFormatCount; ++format)
            {
                caps.renderTextureFormatSupported[format] = true;
                caps.renderTextureSampleCounts[format] = 1 << 1;
            }
            GetRenderTextureStartup().CreateRenderTextureGlobals();
            GetRenderTextureStartup().SetBackBufferActive();
        }
        CreateTemporaryRenderTexturePool();
        m_Scene = std::make_unique<LitScene>();
        if (!m_Scene->Build())
        {
            m_Error = "the scene did not build: " + m_Scene->m_Error;
            return;
        }
        m_Ready = true;
    }

    // Undoes the constructor from the top down: the scene while its device still works, then the
    // active target and the pooled textures, then the device, and the GL context only after the
    // device that used it. The saved display source and caps come back last.
    ~Bench()
    {
        m_Scene.reset();
        RenderTexture::SetActive(nullptr);
        TrimTemporaryRenderTextures(-1);
        DestroyTemporaryRenderTexturePool();
        if (m_Device != nullptr)
        {
            // The global pointer is cleared only if it still refers to this device, and before the
            // delete, so it does not dangle.
            if (HasGfxDevice() && &GetGfxDevice() == m_Device)
                SetGfxDevice(nullptr);
            NUVRA_DELETE(m_Device, kMemGfxDevice);
        }
        if (m_Mesa)
        {
            SetRenderingAPISource(nullptr);
            m_Glue->DestroyContext();
            SetGLESContextGlue(nullptr);
        }
        SetCameraDisplaySource(m_PreviousDisplay);
        GetGraphicsCaps() = m_SavedCaps;
    }
};

// Emptied by main and not left to static destruction, which would run after the job queue and the
// runtime have been shut down.
std::unique_ptr<Bench> s_Bench;

// Returns null, with the run marked as skipped, if the Bench is not ready. A failed Bench is kept,
// so further benchmarks on that device report the same error without another attempt.
Bench* GetBench(benchmark::State& state, bool mesa)
{
    if (!s_Bench || s_Bench->m_Mesa != mesa)
    {
        // The explicit reset matters: in a plain assignment the new Bench would be built before
        // the old one is destroyed, and the old destructor would then undo the new one's global
        // state.
        s_Bench.reset();
        s_Bench = std::make_unique<Bench>(mesa);
    }
    if (!s_Bench->m_Ready)
    {
        state.SkipWithError(s_Bench->m_Error.c_str());
        return nullptr;
    }
    return s_Bench.get();
}

// The library may call this several times for one benchmark while it looks for an iteration count;
// those calls share the Bench and its scene.
void RenderFrame(benchmark::State& state, bool mesa, int32_t path)
{
    Bench* bench = GetBench(state, mesa);
    if (bench == nullptr)
        return;
    bench->m_Scene->m_Camera->SetRenderingPath(path);
    // The camera can settle on another path than the one requested. The figures would then stand
    // under the wrong name, so the run is skipped.
    if (bench->m_Scene->m_Camera->CalculateRenderingPath() != path)
    {
        state.SkipWithError("the camera does not render on the asked path");
        return;
    }
    using FinishFunction = void (*)();
    // Looked up by name in the live context. On the recording device it is null and the loop waits
    // for nothing.
    const auto finish = mesa ? reinterpret_cast<FinishFunction>(bench->m_Glue->GetProcAddressGLES("glFinish")) : nullptr;
    GfxDeviceStats& stats = GetGfxDevice().GetFrameStats();
    // A first frame makes the loop's targets and materials.
    GetCameraRenderManager().RenderDisplayCameras(0);
    for (auto _ : state)
    {
        // Reset per frame, so the draw counter reported after the loop is that of the last frame
        // and not a sum over all iterations.
        stats.Reset();
        GetCameraRenderManager().RenderDisplayCameras(0);
        if (finish != nullptr)
            finish();
    }
    state.counters["draws"] = static_cast<double>(stats.GetDrawCounters().m_DrawCalls);
    if (path == kRenderPathDeferred)
    {
        const DeferredLoopStats& last = GetLastDeferredLoopStats();
        state.counters["gbuffer"] = last.m_GBufferObjects;
        state.counters["lights"] = last.m_LightsDrawn;
        // A box that misses the G-buffer would make the comparison with the forward loop unequal,
        // so the result is marked as an error even though the loop has run.
        if (last.m_GBufferObjects != kObjectCount)
            state.SkipWithError("the deferred loop did not draw every box through the G-buffer");
    }
}

void RecordingFrameForward(benchmark::State& state) { RenderFrame(state, false, kRenderPathForward); }
void RecordingFrameDeferred(benchmark::State& state) { RenderFrame(state, false, kRenderPathDeferred); }
void MesaFrameForward(benchmark::State& state) { RenderFrame(state, true, kRenderPathForward); }
void MesaFrameDeferred(benchmark::State& state) { RenderFrame(state, true, kRenderPathDeferred); }
} // namespace
} // namespace Nuvra

BENCHMARK(Nuvra::RecordingFrameForward)->Name("Recording500Objects32Lights/forward")->Unit(benchmark::kMicrosecond);
BENCHMARK(Nuvra::RecordingFrameDeferred)->Name("Recording500Objects32Lights/deferred")->Unit(benchmark::kMicrosecond);
// Mesa's software rasteriser works on threads of its own, which the CPU time of the calling thread
// would leave out; hence wall time for this pair.
BENCHMARK(Nuvra::MesaFrameForward)
    ->Name("Mesa500Objects32Lights/forward")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(Nuvra::MesaFrameDeferred)
    ->Name("Mesa500Objects32Lights/deferred")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    Nuvra::RuntimeInitialize(argc, argv);
    const int processors = static_cast<int>(std::thread::hardware_concurrency());
    // Leaves one processor to the main thread: 8 give 7 workers. hardware_concurrency may return 0
    // when the count is unknown, and then, as with 1, there is a single worker.
    Nuvra::CreateJobQueue("Nuvra Job System", "Worker Thread", processors > 1 ? processors - 1 : 1);
    // The argument matches the part of the benchmark names after the slash that marks the forward
    // variants.
    const int result = Nuvra::RunBenchmarksWithRatios(argc, argv, {"forward"});
    // The last Bench is torn down while the job queue and the runtime are still up, and the result
    // is held until all three are gone.
    Nuvra::s_Bench.reset();
    Nuvra::DestroyJobQueue();
    Nuvra::RuntimeCleanup();
    return result;
}
