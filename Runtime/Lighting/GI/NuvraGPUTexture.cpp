/*
 * Creates and releases the texture and updater pair that the kit writes its output through. Both
 * live in the kit's allocator, so each Release runs the destructor by hand and then frees the
 * memory.
 */
#include "Runtime/Lighting/GI/NuvraGPUTexture.h"

#include "Platform/GIKit/KitAllocator.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/Lighting/GI/GIDataFiles.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Textures/Cubemap.h"

namespace Nuvra
{
void NuvraGPUTextureUpdater::Release()
{
    this->~NuvraGPUTextureUpdater();
    GIKit::Free(this, "NuvraGPUTextureUpdater this");
}

void NuvraGPUTexture::Release()
{
    // The texture owns its updater, so it must release it while its own members are still alive.
    if (m_Updater != nullptr)
        m_Updater->Release();
    this->~NuvraGPUTexture();
    GIKit::Free(this, "NuvraGPUTexture this");
}

GIKit::GpuTexture* NuvraGPUTextureAllocator::AllocateCubemap(int32_t resolution)
{
    Cubemap* cube = CreateGICubemap(resolution, false);
    if (cube == nullptr)
        ErrorString("Error allocating texture for dynamic cubemap.");
    // The kit is never handed a cube map, so none is kept alive for it.
    else
        DestroySingleObject(cube);
    return nullptr;
}

NuvraGPUTexture* CreateNuvraGPUTexture(int32_t textureId, int32_t rowPitch, int32_t width, int32_t height,
                                       uint8_t* pixels, int32_t outputIndex)
{
    // The colour space is taken once, at creation, and the updater keeps that value.
    auto* updater = GIKit::New<NuvraGPUTextureUpdater>("NuvraGPUTextureUpdater", textureId, rowPitch, width, height,
                                                       pixels, GetActiveColorSpaceCached(), outputIndex);
    if (updater == nullptr)
        return nullptr;
    auto* texture = GIKit::New<NuvraGPUTexture>("NuvraGPUTexture", updater);
    // No texture took ownership of the updater, so it is released here or it would leak.
    if (texture == nullptr)
        updater->Release();
    return texture;
}
} // namespace Nuvra
