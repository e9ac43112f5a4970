// Fuzz target: read the input as each of the realtime GI kit's data blocks
// and as a GI texel map, then as one run of blocks (core, workspace,
// visibility) handed to the kit's update manager. Any input must end in a
// block or none, never in a crash, a leak or an allocation larger than the
// input could describe.

#include "Platform/GIKit/KitBlocks.h"
#include "Platform/GIKit/KitStream.h"
#include "Platform/GIKit/KitUpdateManager.h"
#include "Runtime/Lighting/GI/GIDataFiles.h"
#include "Tools/Fuzz/FuzzRuntime.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
using namespace Nuvra;

template <class Block> void ReadOne(const uint8_t* data, size_t size, Block* (*read)(GIKit::Stream&))
{
    GIKit::MemoryStream stream(data, size);
    GIKit::Release(read(stream));
}

void ReadImage(const uint8_t* data, size_t size)
{
    GIKit::MemoryStream stream(data, size);
    GIImage* image = CreateGIImage(0, 0);
    if (ReadGIImage(*image, stream))
    {
        const int64_t texels = int64_t(image->m_Width) * image->m_Height;
        // A successful read of a non-empty map holds every texel it claims.
        if (texels > 0 && (image->m_Data == nullptr || uint64_t(texels) * 4 > size))
        {
            std::fprintf(stderr, "GI image claims more texels than its input holds\n");
            std::abort();
        }
    }
    DestroyGIImage(image);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Nuvra::Fuzz::StartFuzzRuntime(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadOne(data, size, &GIKit::ReadSystemCore);
    ReadOne(data, size, &GIKit::ReadInputWorkspace);
    ReadOne(data, size, &GIKit::ReadVisibilityData);
    ReadOne(data, size, &GIKit::ReadClusterAlbedoMaterialData);
    ReadOne(data, size, &GIKit::ReadRGBXTexture);
    ReadOne(data, size, &GIKit::ReadProbeSetCore);
    ReadImage(data, size);

    // One stream of a system's blocks, as the seeds lay them out.
    GIKit::MemoryStream stream(data, size);
    GIKit::SystemCore* core = GIKit::ReadSystemCore(stream);
    GIKit::InputWorkspace* workspace = GIKit::ReadInputWorkspace(stream);
    GIKit::VisibilityData* visibility = GIKit::ReadVisibilityData(stream);
    if (core != nullptr && workspace != nullptr && visibility != nullptr)
    {
        GIKit::UpdateManager manager{GIKit::UpdateManagerProperties{}};
        if (GIKit::System* system = manager.AllocateSystem(core, workspace, visibility, 1))
        {
            if (uint64_t(system->GetOutputWidth()) * system->GetOutputHeight() != workspace->m_TexelCount)
                std::abort();
            manager.DestroySystem(system);
        }
    }
    GIKit::Release(core);
    GIKit::Release(workspace);
    GIKit::Release(visibility);
    return 0;
}
