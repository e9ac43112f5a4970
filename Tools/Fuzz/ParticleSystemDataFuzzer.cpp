// Fuzz target: read the input as a stored particle system, through the
// plain reader and the byte-swapped one. Any input must end in a system
// whose settings lie in their valid ranges, never a crash or undefined
// behaviour; what is read, written and read again writes the same bytes.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Particles/Modules/ColorModules.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/Modules/RotationModules.h"
#include "Runtime/Particles/Modules/SizeModules.h"
#include "Runtime/Particles/Modules/UVModule.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Particles/RegisterParticlesClasses.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tools/Fuzz/FuzzRuntime.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
using namespace Nuvra;

// Aborting is what makes a failed check count: libFuzzer treats the abort as a crash and keeps the
// input that caused it.
void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The caller owns the result and must hand it to DestroySingleObject.
ParticleSystem* MakeSystem()
{
    return static_cast<ParticleSystem*>(
        ProduceObject(ParticleSystem::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

// Reader and flags must agree: the byte-swapped reader goes with kTransferSwapEndian, the plain
// one with kTransferNoFlags. The buffer is declared before the provider and the reader, so it
// outlives both.
template <class Reader> void Read(const uint8_t* data, size_t size, ParticleSystem& system, uint32_t flags)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    bytes.assign(data, data + size);
    MemoryCacheReader provider(bytes);
    Reader reader(flags, kMemSerialization);
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    system.Transfer(reader);
    reader.GetCachedReader().Close();
}

// The same Transfer that fills a system also writes it; the object passed in decides the
// direction.
dynamic_array<uint8_t> Write(ParticleSystem& system)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    MemoryCacheWriter provider(bytes);
    BinaryStreamWriter writer;
    writer.GetCachedWriter().Open(&provider);
    system.Transfer(writer);
    writer.GetCachedWriter().Finish();
    return bytes;
}

// Most bounds are written as a negated comparison because NaN compares false with everything:
// !(speed >= 0) catches a NaN speed, while speed < 0 would let it through.
void CheckRanges(ParticleSystem& system)
{
    const ParticleSystemSettings& settings = system.GetSettings();
    if (!(settings.lengthInSec >= 0.1f && settings.lengthInSec <= 100000.0f) || !(settings.speed >= 0.0f))
        Fail("settings out of range after a read");
    const InitialModule& initial = system.GetInitialModule();
    if (!initial.enabled || !(initial.startLifetime.scalar >= 0.05f) || initial.maxNumParticles < 0)
        Fail("initial module out of range after a read");
    const ShapeModule& shape = system.GetShapeModule();
    if (shape.type < 0 || shape.type > kShapeLast || !(shape.radius >= 0.01f) || !(shape.angle <= 90.0f))
        Fail("shape module out of range after a read");
    const UVModule& uv = system.GetUVModule();
    // Rows count from zero, so with tilesY at 4 the valid rowIndex values are 0 to 3.
    if (uv.tilesX < 1 || uv.tilesY < 1 || uv.rowIndex < 0 || uv.rowIndex >= uv.tilesY || !(uv.cycles >= 1.0f))
        Fail("texture-sheet module out of range after a read");
    // The upper end must lie at least about 0.001 above the lower one: 0 to 1 passes, 1 to 1 fails
    // because 1 > 0.999.
    const Vector2f range = system.GetSizeBySpeedModule().range;
    if (range.x > range.y - 0.001f && !std::isnan(range.y))
        Fail("size-by-speed range left closed after a read");
}

// The comparison is between two written forms, not with the fuzz input, whose values the first
// read may have had to bring into range. Writing uses the plain order even for a system that came
// through the swapped reader, so the second read is the plain one in both cases.
void RoundTrip(ParticleSystem& first)
{
    CheckRanges(first);
    const dynamic_array<uint8_t> written = Write(first);
    ParticleSystem* second = MakeSystem();
    Read<BinaryStreamReader>(written.data(), written.size(), *second, kTransferNoFlags);
    const dynamic_array<uint8_t> again = Write(*second);
    if (again.size() != written.size() || std::memcmp(again.data(), written.data(), written.size()) != 0)
        Fail("a system written, read and written again changed its bytes");
    DestroySingleObject(second);
}
} // namespace

// libFuzzer calls this once before the first input, so the particle classes are handed over for
// registration before MakeSystem asks for one by class ID.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Nuvra::Fuzz::StartFuzzRuntime(*argc, *argv, [] { Nuvra::RegisterParticlesClasses(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ParticleSystem* plain = MakeSystem();
    Read<BinaryStreamReader>(data, size, *plain, kTransferNoFlags);
    RoundTrip(*plain);
    DestroySingleObject(plain);

    // A fresh system keeps values from the plain read out of this one. On a little-endian machine
    // the bytes 01 00 00 00 read as 1 above and as 16777216 here.
    ParticleSystem* swapped = MakeSystem();
    Read<SwappedBinaryStreamReader>(data, size, *swapped, kTransferSwapEndian);
    RoundTrip(*swapped);
    DestroySingleObject(swapped);
    return 0;
}
