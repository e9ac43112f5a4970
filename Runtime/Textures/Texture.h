#pragma once
// Texture: the abstract engine object behind every texture. It owns the
// sampling settings, the device's texture ID, the counted reference to the
// CPU pixels, usage mode, colour space, texel size and mip count, and the
// fixed set of virtual operations through which materials, renderers and
// the device query and upload it.
//
//   texture->SetFilterMode(2);              // applied to the device only when it changes
//   TextureIdMapFind(id);                   // the texture the device knows as id
//
// Process-wide options live beside it: the master texture limit (top mip
// levels skipped at upload) and the anisotropic filtering mode (TextureSettings.h).

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Textures/SharedTextureData.h"
#include "Runtime/Textures/TextureSettings.h"

namespace Nuvra
{
class Texture : public NamedObject
{
    NUVRA_DECLARE_OBJECT_CLASS(Texture, NamedObject)
public:
    Texture(MemLabel label, ObjectCreationMode mode);

    void CleanupBeforeDestroy() override;
    void CheckConsistency() override;
    void ResetToDefaults() override;

    virtual TextureDimension GetDimension() const = 0;
    // 2: no depth comparison.
    virtual int32_t GetShadowSamplingMode() const { return 2; }
    virtual TextureID GetUnscaledTextureID() const { return m_TexID; }
    virtual int32_t GetDataWidth() const = 0;
    virtual int32_t GetDataHeight() const = 0;
    virtual bool HasNonPowerOfTwoSupport() const { return false; }
    virtual int32_t GetGLWidth() const { return GetDataWidth(); }
    virtual int32_t GetGLHeight() const { return GetDataHeight(); }
    virtual bool HasMipMap() const { return m_MipCount > 1; }
    virtual int32_t GetMipmapCount() const { return m_MipCount; }
    virtual void ApplySettings();
    // Whether an unloaded texture can be uploaded again.
    virtual bool CanReload() const { return true; }
    virtual void UnloadFromGfxDevice(bool force) = 0;
    virtual void UploadToGfxDevice() = 0;
    // Copies CPU pixels into target (blitMode 0 copies and pads the edges).
    virtual bool ExtractImage(ImageRef& target, int blitMode, bool pickMip, int32_t image) = 0;

    void SetFilterMode(int32_t mode);
    void SetAnisoLevel(int32_t level);
    void SetWrapMode(int32_t mode);
    void SetUsageMode(int32_t mode);
    void SetStoredColorSpace(int32_t space);
    void SetColorSpaceNoApply(int32_t space) { m_ColorSpace = space; }

    const TextureSettings& GetSettings() const { return m_TextureSettings; }
    TextureSettings& GetSettingsForWrite() { return m_TextureSettings; }
    TextureID GetTextureID() const { return m_TexID; }
    int32_t GetUsageMode() const { return m_UsageMode; }
    int32_t GetStoredColorSpace() const { return m_ColorSpace; }
    // The colour space passed to the device: the stored one while rendering is linear, else 0.
    int32_t GetActiveTextureColorSpace() const;
    float GetTexelSizeX() const { return m_TexelSizeX; }
    float GetTexelSizeY() const { return m_TexelSizeY; }
    void* GetNativeTexturePtr() const;
    bool IsReloadableFromFile() const;
    const SharedTextureData* GetSharedTextureData() const { return m_TexData; }

protected:
    ~Texture() override;
    // Replaces shared pixels by a private copy before the CPU writes or reads them.
    void MakePixelsUnique();
    void ReleasePixels();

    TextureSettings m_TextureSettings;
    TextureID m_TexID = 0;
    SharedTextureData* m_TexData = nullptr;
    int32_t m_UsageMode = 0;
    int32_t m_ColorSpace = 0;
    float m_TexelSizeX = 1.0f;
    float m_TexelSizeY = 1.0f;
    int32_t m_MipCount = 1;
};

// The process-wide map from device texture IDs to texture objects; an ID
// already present keeps its entry.
void TextureIdMapInsert(TextureID id, Texture* texture);
void TextureIdMapRemove(TextureID id);
Texture* TextureIdMapFind(TextureID id);

void SetMasterTextureLimit(int32_t limit, bool reloadTextures);
int32_t GetMasterTextureLimit();
void ReloadAllTextures(bool unload, bool upload, bool forceUnload);

// Installs the answers property sheets ask of textures (RegisterGraphicsClasses calls it).
void InstallTextureQueries();
} // namespace Nuvra
