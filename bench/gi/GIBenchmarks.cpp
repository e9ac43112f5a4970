// Realtime GI per-frame costs. Input hashing: gathering the 256 realtime
// lights of a scene, hashing each one's GI properties and the environment,
// against one SpookyHash V2 call over the same bytes laid out side by side.
// Probe solve: 10,000 probes lit by an environment cube and eight lights
// through the kit (its solver alone, and a whole update pass of its update
// manager on the worker thread), against a plain loop that projects the
// same environment and lights into second-order spherical harmonics.

#include "Platform/GIKit/KitSolver.h"
#include "Platform/GIKit/KitUpdateManager.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Utilities/SpookyHash.h"
#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Lighting/GI/GIInputHashes.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightTypes.h"
#include "Runtime/Lighting/RegisterLightingClasses.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Lighting/SharedLightData.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "bench/Support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr int kLightCount = 256;
constexpr int kProbeCount = 10000;
constexpr int kEnvironmentResolution = 8;

// The scene of the hashing cases: 256 realtime lights of every kind at
// random places and turns, flat ambient.
struct HashScene
{
    std::vector<GameObject*> m_Objects;
    RenderSettings* m_Settings = nullptr;
    std::vector<uint8_t> m_Contiguous; // the bytes the per-frame hashing reads, side by side

    HashScene()
    {
        m_Settings =
            static_cast<RenderSettings*>(ProduceObject(RenderSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Settings->ResetToDefaults();
        m_Settings->SetAmbientMode(kAmbientFlat);
        m_Settings->SetAmbientColors(ColorRGBA(0.3f, 0.4f, 0.5f, 1), ColorRGBA(), ColorRGBA());
        // The environment hash takes no settings argument, so the settings have to be in the
        // manager table before it runs.
        SetManagerInTable(kRenderSettingsIndex, m_Settings);
        std::mt19937 random(256);
        std::uniform_real_distribution<float> coordinate(-50.0f, 50.0f);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        for (int i = 0; i < kLightCount; ++i)
        {
            GameObject* gameObject = CreateGameObject("Light", "Transform", nullptr);
            gameObject->GetTransform().SetPositionAndRotation(
                Vector3f(coordinate(random), coordinate(random), coordinate(random)),
                Normalize(Quaternionf(unit(random), unit(random), unit(random), unit(random))));
            EngineString error;
            Light* light = static_cast<Light*>(gameObject->AddComponentByName("Light", &error));
            light->SetType(i % 3 == 0 ? kLightSpot : (i % 3 == 1 ? kLightPoint : kLightDirectional));
            light->GetWritableLightData().m_Lightmapping = kLightmappingRealtime;
            // The light was added after its object had been placed, so it is told about the
            // transform here.
            light->TransformChanged();
            m_Objects.push_back(gameObject);
        }
        // Per light: the 64 bytes of its quantized matrix and the 72 bytes of
        // its fields; then the environment's 28 bytes.
        m_Contiguous.resize(size_t(kLightCount) * (64 + 72) + 28);
        // The size is 256 * 136 + 28 = 34,844 bytes. The content is a fixed pattern (0, 131, 6,
        // ...), not taken from the lights; just the length matches what the engine case hashes.
        for (size_t i = 0; i < m_Contiguous.size(); ++i)
            m_Contiguous[i] = uint8_t(i * 131);
    }
    ~HashScene()
    {
        // Cleared first, so the table does not point at settings that are destroyed below.
        SetManagerInTable(kRenderSettingsIndex, nullptr);
        for (GameObject* gameObject : m_Objects)
            DestroyObjectChecked(gameObject, true);
        DestroySingleObject(m_Settings);
    }
};

// Built by whichever hashing case runs first, after main has registered the classes.
// ReleaseGIBenchmarks resets it by hand, as static destruction would come after the runtime's
// cleanup.
std::unique_ptr<HashScene> s_HashScene;

void HashInputsEngine(benchmark::State& state)
{
    if (!s_HashScene)
        s_HashScene = std::make_unique<HashScene>();
    // Kept outside the loop with its capacity reserved, so refilling it with 256 lights need not
    // grow it.
    std::vector<Light*> lights;
    lights.reserve(kLightCount);
    for (auto _ : state)
    {
        lights.clear();
        CollectRealtimeGILights(lights, kLightmappingRealtime);
        Hash128 combined = ComputeGIEnvironmentHash();
        for (Light* light : lights)
        {
            const Hash128 hash = ComputeGILightHash(*light);
            // XOR makes the result independent of the order the lights come in; two lights with
            // equal hashes would cancel out.
            combined.m_Low ^= hash.m_Low;
            combined.m_High ^= hash.m_High;
        }
        benchmark::DoNotOptimize(combined);
    }
    state.counters["lights"] = double(lights.size());
}

void HashInputsContiguous(benchmark::State& state)
{
    if (!s_HashScene)
        s_HashScene = std::make_unique<HashScene>();
    const std::vector<uint8_t>& bytes = s_HashScene->m_Contiguous;
    for (auto _ : state)
    {
        uint64_t low = 0, high = 0;
        SpookyHash::Hash128(bytes.data(), bytes.size(), low, high);
        benchmark::DoNotOptimize(low);
        benchmark::DoNotOptimize(high);
    }
}

// The probe scene: a sky-to-ground gradient cube and eight lights.
struct ProbeScene
{
    std::vector<float> m_Faces;
    std::vector<GIKit::LightRecord> m_Lights;
    std::vector<GIKit::Float4> m_Positions;
    // The plain loop strides through this by a literal 27 floats per probe, so
    // kProbeCoefficientCount has to be 27.
    std::vector<float> m_Output;
    // Points into m_Lights, so that vector must not grow and the scene must not be copied once the
    // constructor has filled this in.
    GIKit::SolveInputs m_Inputs;

    ProbeScene()
        : m_Faces(size_t(kEnvironmentResolution) * kEnvironmentResolution * 6 * 4),
          m_Positions(kProbeCount), m_Output(size_t(kProbeCount) * GIKit::kProbeCoefficientCount)
    {
        for (int face = 0; face < 6; ++face)
            for (int t = 0; t < kEnvironmentResolution * kEnvironmentResolution; ++t)
            {
                float* texel = &m_Faces[(size_t(face) * kEnvironmentResolution * kEnvironmentResolution + t) * 4];
                const float sky = face == 2 ? 1.0f : (face == 3 ? 0.1f : 0.5f);
                texel[0] = sky * 0.6f;
                texel[1] = sky * 0.7f;
                texel[2] = sky;
                texel[3] = 1.0f;
            }
        std::mt19937 random(10000);
        std::uniform_real_distribution<float> coordinate(-20.0f, 20.0f);
        for (GIKit::Float4& position : m_Positions)
            position = GIKit::Float4{coordinate(random), coordinate(random) * 0.25f, coordinate(random), 1.0f};
        for (int i = 0; i < 8; ++i)
        {
            GIKit::LightRecord light;
            // One directional light (0), four points (1 to 4) and three spots (5 to 7).
            light.m_Kind = i == 0 ? GIKit::kLightDirectional : (i < 5 ? GIKit::kLightPoint : GIKit::kLightSpot);
            light.m_Position = GIKit::Float4{coordinate(random), 3.0f, coordinate(random), 1.0f};
            // Already of unit length (0.64 + 0.36 = 1); the plain loop's cone test uses it without
            // normalizing.
            light.m_Direction = GIKit::Float4{0.0f, -0.8f, 0.6f, 0.0f};
            light.m_Colour = GIKit::Float4{1.0f, 0.9f, 0.8f, 1.0f};
            light.m_Range = 15.0f;
            // Full angles in radians; the plain loop halves them, so the cone fades between cos
            // 0.35 = 0.939 and cos 0.5 = 0.878.
            light.m_ConeAngle = 1.0f;
            light.m_InnerAngle = 0.7f;
            for (int e = 0; e < GIKit::LightAttenuationTable::kEntryCount; ++e)
            {
                // The table runs over squared distance divided by squared range: entry 0 holds 1,
                // the last 1 / 26 = 0.038.
                const float x = float(e) / float(GIKit::LightAttenuationTable::kEntryCount - 1);
                light.m_Attenuation.m_Values[e] = 1.0f / (25.0f * x + 1.0f);
            }
            m_Lights.push_back(light);
        }
        // Projected during setup, so SolveProbesKit times the probes alone, while the whole pass
        // projects again from m_Faces.
        GIKit::ProjectEnvironment(m_Faces.data(), kEnvironmentResolution, m_Inputs.m_Environment);
        m_Inputs.m_Lights = m_Lights.data();
        m_Inputs.m_LightCount = m_Lights.size();
    }
};

ProbeScene& GetProbeScene()
{
    // Built on first use and shared by the three probe cases, which overwrite the same output.
    // They fetch it before their timed loops, so building it is not measured.
    static ProbeScene scene;
    return scene;
}

void SolveProbesKit(benchmark::State& state)
{
    ProbeScene& scene = GetProbeScene();
    for (auto _ : state)
    {
        GIKit::SolveProbes(scene.m_Inputs, scene.m_Positions.data(), scene.m_Positions.size(), scene.m_Output.data());
        benchmark::DoNotOptimize(scene.m_Output.data());
    }
}

// A whole update pass on the kit's worker: the environment arrives as a
// command, the pass projects it and solves every probe, the host waits.
void SolveProbesKitPass(benchmark::State& state)
{
    ProbeScene& scene = GetProbeScene();
    GIKit::UpdateManager manager{GIKit::UpdateManagerProperties{}};
    GIKit::ProbeSetCore core;
    core.m_ProbeCount = kProbeCount;
    const GIKit::Guid guid{1, 1}, environment{0, 8};
    manager.AddProbeSet(manager.AllocateProbeSet(&core, 0, scene.m_Positions.data(), kProbeCount, 9,
                                                 scene.m_Output.data(), guid));
    // Ties the probe set to the guid that UpdateEnvironment uses in the loop; the two must be the
    // same for the new faces to reach these probes.
    manager.SetProbeSetEnvironment(guid, environment);
    for (size_t i = 0; i < scene.m_Lights.size(); ++i)
    {
        // All three records are filled from the one light, but just the one matching its kind is
        // sent. The attenuation pointers lead into the scene, which stays in place.
        const GIKit::LightRecord& light = scene.m_Lights[i];
        GIKit::PointLightRecord point;
        point.m_Position = light.m_Position;
        point.m_Colour = light.m_Colour;
        point.m_Range = light.m_Range;
        point.m_Attenuation = &light.m_Attenuation;
        GIKit::SpotLightRecord spot;
        spot.m_Position = light.m_Position;
        spot.m_Direction = light.m_Direction;
        spot.m_Colour = light.m_Colour;
        spot.m_Range = light.m_Range;
        spot.m_ConeAngle = light.m_ConeAngle;
        spot.m_InnerAngle = light.m_InnerAngle;
        spot.m_Attenuation = &light.m_Attenuation;
        GIKit::DirectionalLightRecord directional;
        directional.m_Direction = light.m_Direction;
        directional.m_Colour = light.m_Colour;
        const GIKit::Guid id{2, i};
        if (light.m_Kind == GIKit::kLightPoint)
            manager.UpdateLight(id, point);
        else if (light.m_Kind == GIKit::kLightSpot)
            manager.UpdateLight(id, spot);
        else
            manager.UpdateLight(id, directional);
    }
    for (auto _ : state)
    {
        // Sent again on each iteration, so the pass has a new environment command to work on.
        // Without the Flush the clock could stop before the worker is done.
        manager.UpdateEnvironment(environment, kEnvironmentResolution, scene.m_Faces.data());
        manager.Update();
        manager.Flush();
    }
    state.counters["passes"] = double(manager.GetPassCount());
}

// Adds one light to 27 floats laid out as nine for red, nine for green, nine for blue. d must have
// unit length and point toward the light. It accumulates, so the caller has to set up sh first.
void PlainAddDirectional(float* sh, const Vector3f& d, float r, float g, float b)
{
    // The same lobe as the engine's spherical harmonics of a directional light.
    static const float weights[9] = {0.2820948f,  -0.325735f, 0.325735f,   -0.325735f, 0.2731371f,
                                     -0.2731371f, 0.0788479f, -0.2731371f, 0.1365685f};
    // Same order and signs as the weights, so the minus signs cancel in the product: -0.48860252 *
    // -0.325735 = 0.159, times d.y.
    const float basis[9] = {0.2820948f,
                            -0.48860252f * d.y,
                            0.48860252f * d.z,
                            -0.48860252f * d.x,
                            1.0925485f * d.x * d.y,
                            -1.0925485f * d.y * d.z,
                            0.94617468f * (d.z * d.z - 1.0f / 3.0f),
                            -1.0925485f * d.x * d.z,
                            0.54627424f * (d.x * d.x - d.y * d.y)};
    const float channels[3] = {r * 2.956793f, g * 2.956793f, b * 2.956793f};
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 9; ++i)
            sh[c * 9 + i] += channels[c] * basis[i] * weights[i];
}

void SolveProbesPlainLoop(benchmark::State& state)
{
    ProbeScene& scene = GetProbeScene();
    float environment[27] = {};
    // The environment projected once, as the kit projects it once per change.
    for (int face = 0; face < 6; ++face)
        for (int y = 0; y < kEnvironmentResolution; ++y)
            for (int x = 0; x < kEnvironmentResolution; ++x)
            {
                const float* texel =
                    &scene.m_Faces[((size_t(face) * kEnvironmentResolution + y) * kEnvironmentResolution + x) * 4];
                // Treats the 384 texels as equal shares of the sphere, 4 pi / 384 = 0.0327 each.
                // The second factor, 17 / (16 pi), cancels the 2.956793 that PlainAddDirectional
                // multiplies in.
                const float w = 4.0f * 3.14159265f / (6.0f * kEnvironmentResolution * kEnvironmentResolution) *
                                (17.0f / (16.0f * 3.14159265f));
                PlainAddDirectional(environment, GIKit::CubeTexelDirection(face, x, y, kEnvironmentResolution),
                                    texel[0] * w, texel[1] * w, texel[2] * w);
            }
    for (auto _ : state)
    {
        for (int p = 0; p < kProbeCount; ++p)
        {
            float* sh = &scene.m_Output[size_t(p) * 27];
            // Overwrites what the last iteration or another case left in the output; the lights
            // are then added on top of the environment.
            std::memcpy(sh, environment, sizeof(environment));
            const Vector3f position(scene.m_Positions[p].x, scene.m_Positions[p].y, scene.m_Positions[p].z);
            for (const GIKit::LightRecord& light : scene.m_Lights)
            {
                Vector3f from;
                float scale = 1.0f;
                if (light.m_Kind == GIKit::kLightDirectional)
                {
                    // Turned round, as the stored direction runs from the light and the projection
                    // wants the way toward it.
                    from = -Normalize(Vector3f(light.m_Direction.x, light.m_Direction.y, light.m_Direction.z));
                }
                else
                {
                    const Vector3f toLight = Vector3f(light.m_Position.x, light.m_Position.y, light.m_Position.z) - position;
                    const float d2 = SqrMagnitude(toLight);
                    const float r2 = light.m_Range * light.m_Range;
                    // Skips probes out of range, and one exactly at the light, where the next
                    // division would be by zero.
                    if (d2 >= r2 || d2 <= 0.0f)
                        continue;
                    from = toLight / std::sqrt(d2);
                    // Looked up by the squared ratio, so half the range, 7.5 of 15, reads the
                    // table at 0.25.
                    scale = GIKit::SampleAttenuation(light.m_Attenuation, d2 / r2);
                    if (light.m_Kind == GIKit::kLightSpot)
                    {
                        // from points to the light and m_Direction away from it, hence the minus:
                        // 1 is the cone's axis.
                        const float cosine = -Dot(from, Vector3f(light.m_Direction.x, light.m_Direction.y, light.m_Direction.z));
                        const float outer = std::cos(light.m_ConeAngle * 0.5f), inner = std::cos(light.m_InnerAngle * 0.5f);
                        // 0 outside the outer cone, 1 inside the inner, linear in the cosine
                        // between: 0.909 lies about halfway and gives about 0.5. The last branch
                        // is reached just when inner is above outer, so it does not divide by
                        // zero.
                        scale *= cosine <= outer ? 0.0f : (cosine >= inner ? 1.0f : (cosine - outer) / (inner - outer));
                    }
                    if (scale <= 0.0f)
                        continue;
                }
                PlainAddDirectional(sh, from, light.m_Colour.x * scale, light.m_Colour.y * scale,
                                    light.m_Colour.z * scale);
            }
        }
        benchmark::DoNotOptimize(scene.m_Output.data());
    }
}

// The part after the slash must keep matching the names main passes to RunBenchmarksWithRatios,
// here "Contiguous" and "PlainLoop" for the references.
BENCHMARK(HashInputsEngine)->Name("HashGIInputs256/Engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(HashInputsContiguous)->Name("HashGIInputs256/Contiguous")->Unit(benchmark::kMicrosecond);
BENCHMARK(SolveProbesKit)->Name("SolveProbes10000/Kit")->Unit(benchmark::kMillisecond);
// Real time, because the solve happens on the worker thread and the calling thread's CPU time
// would leave it out.
BENCHMARK(SolveProbesKitPass)->Name("SolveProbes10000/KitPass")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SolveProbesPlainLoop)->Name("SolveProbes10000/PlainLoop")->Unit(benchmark::kMillisecond);
} // namespace

void SetUpGIBenchmarks()
{
    // Classes are registered before InitializeClasses goes through the registry, and the message
    // table comes last, after GameObject and Light have set up their classes.
    RegisterEngineClasses();
    RegisterGraphicsClasses();
    RegisterLightingClasses();
    GetClassRegistry().InitializeClasses();
    InitializeManagerTableClassIDs();
    GameObject::InitializeClass();
    CreateMessageHandler();
    Light::InitializeClass();
    BuildMessageTable();
}

void ReleaseGIBenchmarks()
{
    s_HashScene.reset();
}
} // namespace Nuvra

int main(int argc, char** argv)
{
    Nuvra::RuntimeInitialize(argc, argv);
    Nuvra::SetUpGIBenchmarks();
    // Held until the scene is released and the runtime cleaned up; the scene goes first because
    // its destructor still needs the engine to destroy its objects.
    const int result = Nuvra::RunBenchmarksWithRatios(argc, argv, {"Contiguous", "PlainLoop", "HashesOnly"});
    Nuvra::ReleaseGIBenchmarks();
    Nuvra::RuntimeCleanup();
    return result;
}
