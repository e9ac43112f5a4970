// One procedural material system update integrating 40 generated 512 x 512
// RGBA32 outputs with their mip chains (one material each), against the
// same 40 chains uploaded straight through UploadMipChain, the upload every
// 2D texture makes. Each side times only its upload step by hand: the
// images are handed to the system, and its fence waited for, outside.

#include "Platform/ProceduralKit/KitSubstanceBinding.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/Procedural/ProceduralMaterial.h"
#include "Runtime/Textures/Procedural/ProceduralTexture.h"
#include "Runtime/Textures/Procedural/SubstanceSystem.h"
#include "Runtime/Textures/Texture2D.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace Nuvra
{
namespace
{
// Both benchmarks build the same scene of paired materials and textures on a recording device,
// then report times they take themselves. On the system side, copies of one pixel chain are queued
// with AddReadyOutput, Update integrates them, and WaitForAll finishes the round before the next
// begins. On the direct side the same chain goes to each texture in turn, followed by its
// settings. The device's recorded calls are cleared before each timed span, so they do not pile up
// over the iterations.
constexpr int kMaterials = 40;
constexpr int32_t kSide = 512;

// Holds what both benchmarks need. The device is installed before the system and the textures are
// made and removed after they are gone. The raw pointers are owned here and destroyed in the
// destructor.
struct IntegrationScene
{
    IntegrationScene()
    {
        SetGfxDevice(&m_Device);
        m_System = CreateSubstanceSystemForTests(ProceduralKit::GetSubstanceKitBinding());
        m_Mips = static_cast<int32_t>(CalculateMipMapCount3D(kSide, kSide, 1));
        // The offset of the level one past the last equals the size of the whole chain.
        m_Pixels.resize(CalculateMipMapOffset(kSide, kSide, kTexFormatRGBA32, m_Mips));
        // A repeating byte pattern, cut to eight bits: index 9 gives 279, stored as 23.
        for (size_t i = 0; i < m_Pixels.size(); ++i)
            m_Pixels[i] = static_cast<uint8_t>(i * 31);
        for (int i = 0; i < kMaterials; ++i)
        {
            auto* texture = static_cast<ProceduralTexture*>(ProceduralTexture::Produce(kMemBaseObject, kCreateObjectDefault));
            // Registered before the material refers to it through a PPtr and before the hand-over
            // uses its instance ID.
            RegisterRuntimeObject(texture);
            texture->ResetToDefaults();
            texture->GetOutput().m_Format = 1;
            texture->AwakeAfterLoad(kAwakeDefault);
            auto* material =
                static_cast<ProceduralMaterial*>(ProceduralMaterial::Produce(kMemBaseObject, kCreateObjectDefault));
            RegisterRuntimeObject(material);
            material->ResetToDefaults();
            // Set before AwakeAfterLoad, so the loading behaviour already applies when the
            // material wakes.
            material->GetData().m_LoadingBehaviour = kNothingAtLoad;
            material->SetTextures({PPtr<ProceduralTexture>(texture)});
            material->AwakeAfterLoad(kAwakeDefault);
            // Both lists are filled in step, so index i is a material and its own texture;
            // HandOverImages relies on that pairing.
            m_Textures.push_back(texture);
            m_Materials.push_back(material);
        }
        // Finishes work left over from the setup, so that it does not run into the first timed
        // update.
        m_System->WaitForAll(nullptr);
    }
    // Materials go before the textures they refer to, then the system, and the device last.
    ~IntegrationScene()
    {
        for (ProceduralMaterial* material : m_Materials)
            DestroySingleObject(material);
        for (ProceduralTexture* texture : m_Textures)
            DestroySingleObject(texture);
        DestroySubstanceSystem();
        SetGfxDevice(nullptr);
    }
    // Queues one image per pair. Each gets its own buffer from the system's allocator, and nothing
    // here frees it, so a new set of 40 copies is made for each iteration.
    void HandOverImages()
    {
        for (int i = 0; i < kMaterials; ++i)
        {
            SubstanceOutputImage image;
            image.m_Width = image.m_Height = kSide;
            image.m_Pixels = static_cast<uint8_t*>(SubstanceSystem::OnMalloc(m_Pixels.size(), 16));
            std::memcpy(image.m_Pixels, m_Pixels.data(), m_Pixels.size());
            m_System->AddReadyOutput(m_Materials[i]->GetInstanceID(), m_Textures[i]->GetInstanceID(), image);
        }
    }

    RecordingGfxDevice m_Device;
    SubstanceSystem* m_System = nullptr;
    int32_t m_Mips = 0;
    std::vector<uint8_t> m_Pixels;
    std::vector<ProceduralTexture*> m_Textures;
    std::vector<ProceduralMaterial*> m_Materials;
};

void IntegrateFortySystem(benchmark::State& state)
{
    IntegrationScene scene;
    for (auto _ : state)
    {
        scene.HandOverImages();
        scene.m_Device.ClearRecordedCalls();
        // Only the update is timed: handing the images over and waiting for
        // the fence it posts happen outside.
        const auto start = std::chrono::steady_clock::now();
        scene.m_System->Update(false);
        benchmark::DoNotOptimize(scene.m_System->OutputsWaiting());
        // SetIterationTime takes seconds, which duration<double> gives by default.
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        scene.m_System->WaitForAll(nullptr);
    }
}

// Uses the scene for its textures and pixels and queues nothing with the system. One source buffer
// serves all 40 uploads.
void IntegrateFortyUploadMipChain(benchmark::State& state)
{
    IntegrationScene scene;
    for (auto _ : state)
    {
        scene.m_Device.ClearRecordedCalls();
        const auto start = std::chrono::steady_clock::now();
        for (ProceduralTexture* texture : scene.m_Textures)
        {
            UploadMipChain(texture->GetTextureID(), scene.m_Pixels.data(), scene.m_Pixels.size(), kSide, kSide,
                           scene.m_Mips, kTexFormatRGBA32, 0, 0, 0, 0);
            // Applied inside the timed span, so the direct side's time covers the settings as well
            // as the upload.
            texture->GetSettings().Apply(texture->GetTextureID(), kTexDim2D, true, 0, 2, false);
        }
        // Makes the compiler treat pending writes as observed before the clock is read.
        benchmark::ClobberMemory();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
} // namespace
} // namespace Nuvra

// UseManualTime makes the library report the times set by hand; without it the copying and waiting
// would count too.
BENCHMARK(Nuvra::IntegrateFortySystem)->Name("IntegrateForty512/SubstanceSystem")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Nuvra::IntegrateFortyUploadMipChain)->Name("IntegrateForty512/UploadMipChain")->UseManualTime()->Unit(benchmark::kMicrosecond);
