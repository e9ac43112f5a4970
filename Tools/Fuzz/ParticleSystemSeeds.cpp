/*
 * Builds two particle systems in memory, serializes each through its own Transfer method and saves
 * the bytes as one binary file per system. The first pass keeps the factory defaults; the second
 * runs Configure on the new system before writing it. The output buffer is filled and finished
 * before the system is destroyed, and the count of good files also numbers the next one.
 */
#include "Tools/Fuzz/ParticleSystemSeeds.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Particles/Modules/CollisionModule.h"
#include "Runtime/Particles/Modules/ColorModules.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/Modules/UVModule.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <fstream>
#include <string>

namespace Nuvra::Fuzz
{
namespace
{
// Changes only fields that select another stored form or fill more data; everything else keeps its
// default.
void Configure(ParticleSystem& system)
{
    system.GetSettings().randomSeed = 9;
    system.GetSettings().startDelay.minMaxState = kMinMaxTwoScalars;
    InitialModule& initial = system.GetInitialModule();
    // Three keys make a curve that rises from 1 to 2 at the midpoint and falls to 0 at the end.
    const AnimationCurve::Keyframe keys[3] = {AnimationCurve::Keyframe(0.0f, 1.0f), AnimationCurve::Keyframe(0.5f, 2.0f),
                                              AnimationCurve::Keyframe(1.0f, 0.0f)};
    initial.startSize.minMaxState = kMinMaxTwoCurves;
    initial.startSize.maxCurve.Assign(keys, keys + 3);
    initial.startSize.SetScalar(2.0f);
    initial.startColor.minMaxState = kMinMaxGradientTwoGradients;
    initial.startColor.maxGradient.m_Keys[1] = ColorRGBA32(200, 10, 20, 128);
    // With two bursts in use, index 1 in the next line is the second one.
    system.GetEmissionModule().m_BurstCount = 2;
    system.GetEmissionModule().burstMaxCount[1] = 60;
    system.GetUVModule().enabled = true;
    system.GetUVModule().tilesY = 4;
    system.GetColorBySpeedModule().enabled = true;
    system.GetCollisionModule().type = CollisionModule::kWorld;
}
} // namespace

int WriteParticleSystemSeeds(const std::filesystem::path& folder)
{
    int written = 0;
    for (bool configured : {false, true})
    {
        ParticleSystem* system = static_cast<ParticleSystem*>(
            ProduceObject(ParticleSystem::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        if (system == nullptr)
            return 0;
        if (configured)
            Configure(*system);
        dynamic_array<uint8_t> bytes(kMemSerialization);
        MemoryCacheWriter provider(bytes);
        BinaryStreamWriter writer;
        writer.GetCachedWriter().Open(&provider);
        system->Transfer(writer);
        writer.GetCachedWriter().Finish();
        DestroySingleObject(system);
        std::ofstream file(folder / ("particle-system-" + std::to_string(written) + ".bin"), std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // The number moves on only after a good write, so names run from particle-system-0.bin
        // without gaps, and a failed file's number is used again.
        written += file ? 1 : 0;
    }
    return written;
}
} // namespace Nuvra::Fuzz
