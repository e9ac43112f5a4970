/*
 * Reuses render textures between short-lived borrowers. GetTempBuffer turns a request into a key
 * of final values, takes a matching texture off the pool record's free list or makes a new one,
 * and enters it in the handed-out map under its instance ID. ReleaseTempBuffer moves that entry
 * back to the free list, stamped with the pool's frame counter, and ForgetTexture drops a texture
 * from both places. The record reaches the real destruction code only through an installed
 * function pointer.
 */
#include "Runtime/Textures/RenderTextureTempPool.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/Core/Services/TemporaryRenderTexturePool.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Textures/RenderTexture.h"

namespace Nuvra
{
namespace
{
constexpr uint32_t kPooledHideFlags = 61;
constexpr int32_t kReadWriteLinear = 1;
// Together with the power-of-two test this leaves 1, 2, 4 and 8 samples.
constexpr int32_t kMaxPooledSamples = 8;

// Configures the texture fully before Create, because the setters refuse changes once surfaces
// exist. ResetToDefaults comes ahead of them so that the key's values are the ones that stay.
RenderTexture* NewPooledTexture(const TemporaryRenderTextureKey& key, int32_t counter, bool fromScript)
{
    RenderTexture* texture = static_cast<RenderTexture*>(RenderTexture::Produce(kMemBaseObject, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    RegisterRuntimeObject(texture);
    texture->ResetToDefaults();
    texture->SetHideFlags(kPooledHideFlags);
    texture->SetName(FormatString("TempBuffer %d %ix%i", counter, key.m_Width, key.m_Height).c_str());
    texture->SetWidth(key.m_Width);
    texture->SetHeight(key.m_Height);
    texture->SetColorFormat(key.m_ColorFormat);
    texture->SetDepthFormat(key.m_DepthFormat);
    texture->SetDimension(key.m_Dimension);
    texture->SetSRGBReadWrite(key.m_SRGB);
    texture->SetAntiAliasing(key.m_AntiAliasing);
    texture->SetDepthSurfaceFlag(key.m_DepthSurfaceFlag);
    texture->SetCreatedFromScript(fromScript);
    texture->AwakeAfterLoad(kAwakeDefault);
    // A script's texture is made on first use, which may set it up further.
    if (!fromScript)
        texture->Create();
    return texture;
}

void DestroyPooledTexture(RenderTexture* texture)
{
    DestroySingleObject(texture);
}
} // namespace

RenderTexture* RenderTextureTempPool::GetTempBuffer(int32_t width, int32_t height, int32_t depthFormat,
                                                    int32_t colorFormat, uint32_t flags, int32_t readWrite,
                                                    int32_t antiAliasing)
{
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    if (pool == nullptr)
        return nullptr;
    GfxDevice& device = GetGfxDevice();
    // Default formats are replaced before the key is built, so a request for the default and one
    // naming the same format outright share free textures.
    if (colorFormat == kRTFormatDefaultHDR)
        colorFormat = device.GetDefaultHDRRenderTextureFormat();
    else if (colorFormat == kRTFormatDefault)
        colorFormat = device.GetDefaultRenderTextureFormat();
    // Conversion needs all three: the caller did not ask for linear, the project works in linear
    // space, and the resolved format is not the default HDR one.
    const bool sRGB = readWrite != kReadWriteLinear && GetActiveColorSpace() == kLinearColorSpace &&
                      colorFormat != device.GetDefaultHDRRenderTextureFormat();
    const bool cube = (flags & kCube) != 0;
    if (width < 1 || height < 1)
    {
        // The camera fallback is not offered to cubes, which need equal power-of-two sides.
        if (cube)
            return nullptr;
        Camera* camera = GetCameraRenderManager().GetCurrentCamera();
        if (camera == nullptr)
            return nullptr;
        const Rectf rect = camera->GetPixelRect();
        const int32_t cameraWidth = static_cast<int32_t>(rect.width);
        const int32_t cameraHeight = static_cast<int32_t>(rect.height);
        // One side below 1 is enough for both to come from the camera. With a 1920x1080 camera, -2
        // by -2 gives 960x540, and 256 by 0 gives 1920x1080.
        width = width < 0 ? cameraWidth / -width : cameraWidth;
        height = height < 0 ? cameraHeight / -height : cameraHeight;
    }
    if (antiAliasing < 1 || antiAliasing > kMaxPooledSamples || !IsPowerOfTwoSide(antiAliasing))
        return nullptr;
    if (cube && (width != height || !IsPowerOfTwoSide(width)))
        return nullptr;

    TemporaryRenderTextureKey key;
    key.m_Width = width;
    key.m_Height = height;
    key.m_DepthFormat = depthFormat;
    key.m_ColorFormat = colorFormat;
    key.m_Dimension = cube ? kTexDimCube : kTexDim2D;
    key.m_SRGB = sRGB;
    key.m_AntiAliasing = antiAliasing;
    key.m_DepthSurfaceFlag = (flags & kDepthSurfaceFlag) != 0;
    const bool fromScript = (flags & kFromScript) != 0;

    TemporaryRenderTextureFreeList& free = pool->m_Free;
    for (TemporaryRenderTextureFreeList::Node* node = free.First(); node != nullptr; node = free.Next(node))
    {
        // The list is walked from its oldest entry and the first equal key wins.
        if (!(node->m_Entry.m_Key == key) || node->m_Entry.m_Texture == nullptr)
            continue;
        RenderTexture* texture = node->m_Entry.m_Texture;
        // Copied out before Erase, since the node must not be read afterwards.
        TemporaryRenderTextureEntry entry = node->m_Entry;
        free.Erase(node);
        pool->m_HandedOut.emplace(texture->GetInstanceID(), entry);
        // A borrowed texture samples with clamp and no anisotropy. The
        // texture's settings are what was last applied, so when they already
        // are that, the sampler state needs no second trip to the device.
        TextureSettings lent;
        lent.m_WrapMode = 1;
        lent.m_Aniso = 0;
        TextureSettings& settings = texture->GetSettingsForWrite();
        if (!(settings == lent))
        {
            settings = lent;
            texture->ApplySettings();
        }
        // Not part of the key, so a texture can pass between script and engine borrowers and the
        // mark has to be renewed on each loan.
        texture->SetCreatedFromScript(fromScript);
        if (fromScript)
            texture->DiscardContents(true, true);
        return texture;
    }

    // Counting in unsigned avoids signed overflow. The number goes into the texture's name, and a
    // failed creation uses one up too.
    pool->m_CreatedCount = static_cast<int32_t>(static_cast<uint32_t>(pool->m_CreatedCount) + 1u);
    RenderTexture* texture = NewPooledTexture(key, pool->m_CreatedCount, fromScript);
    if (texture == nullptr)
        return nullptr;
    TemporaryRenderTextureEntry entry{texture, 0, key};
    pool->m_HandedOut.emplace(texture->GetInstanceID(), entry);
    return texture;
}

void RenderTextureTempPool::ReleaseTempBuffer(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    // The map is searched only when there is a pool; the test below checks the pool first, so the
    // placeholder iterator is never compared.
    const auto found = pool != nullptr ? pool->m_HandedOut.find(texture->GetInstanceID())
                                       : TemporaryRenderTexturePool::HandedOutIndex::iterator();
    if (pool == nullptr || found == pool->m_HandedOut.end())
    {
        ErrorStringObject("Attempting to release RenderTexture that were not gotten as a temp buffer",
                          texture->GetInstanceID());
        return;
    }
    // The entry leaves the map as it joins the free list, so a second release of the same texture
    // finds nothing and ends in the error above. Adding at the back keeps the list ordered by
    // release.
    TemporaryRenderTextureEntry entry = found->second;
    entry.m_ReleasedAtFrame = pool->m_FrameCounter;
    pool->m_HandedOut.erase(found);
    pool->m_Free.PushBack(entry);
}

// A dying texture may be lent or free, so both places are cleared; otherwise a later request could
// be given a dangling pointer. Erasing an ID that is not in the map does nothing.
void RenderTextureTempPool::ForgetTexture(RenderTexture* texture)
{
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    if (pool == nullptr || texture == nullptr)
        return;
    pool->m_HandedOut.erase(texture->GetInstanceID());
    TemporaryRenderTextureFreeList& free = pool->m_Free;
    for (TemporaryRenderTextureFreeList::Node* node = free.First(); node != nullptr;)
    {
        // Fetched first, because Erase may remove the node the loop stands on.
        TemporaryRenderTextureFreeList::Node* next = free.Next(node);
        if (node->m_Entry.m_Texture == texture)
            free.Erase(node);
        node = next;
    }
}

void InstallTemporaryRenderTextureDestroyer()
{
    SetTemporaryRenderTextureDestroyer(&DestroyPooledTexture);
}

void RemoveTemporaryRenderTextureDestroyer()
{
    SetTemporaryRenderTextureDestroyer(nullptr);
}
} // namespace Nuvra
