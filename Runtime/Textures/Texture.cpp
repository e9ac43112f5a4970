/*
 * Implements what textures of every kind share: it reserves the device ID, passes changed sampling
 * settings to the device, handles the counted pixel reference and gives these up in
 * CleanupBeforeDestroy. Beside the objects it keeps process-wide state, the map from device IDs to
 * textures and the master texture limit. The reload functions walk the live textures through their
 * virtual unload and upload operations, then turn to the procedural materials. An adapter answers
 * property sheets from the texture objects once InstallTextureQueries has put it in place.
 */
#include "Runtime/Textures/Texture.h"

#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/PersistentManagerInterface.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/ShaderTextureQueries.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Procedural/SubstanceSystem.h"
#include "Runtime/Textures/Sprite.h"

#include <map>

namespace Nuvra
{
namespace
{
// Main thread only, like the texture objects it points to.
std::map<TextureID, Texture*>& GetTextureIdMap()
{
    static std::map<TextureID, Texture*> map;
    return map;
}

int32_t s_MasterTextureLimit = 0;
} // namespace

Texture::Texture(MemLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    // Objects made without a device (tools, fuzzing) get no device name.
    if (GfxDevice* device = GetRealGfxDevicePointer())
        m_TexID = device->AllocTextureId();
}

Texture::~Texture() = default;

template <class TransferFunction> void Texture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

void Texture::CleanupBeforeDestroy()
{
    // The map entry goes before the ID is freed. The device may hand the ID out again, and since
    // an insert keeps an existing entry, a stale one would leave the new owner's ID pointing at
    // this destroyed object.
    TextureIdMapRemove(m_TexID);
    if (m_TexID != 0)
        if (GfxDevice* device = GetRealGfxDevicePointer())
            device->FreeTextureId(m_TexID);
    m_TexID = 0;
    // Drops this object's reference; a buffer that others still hold stays alive.
    ReleasePixels();
    Super::CleanupBeforeDestroy();
}

void Texture::CheckConsistency()
{
    Super::CheckConsistency();
    m_TextureSettings.CheckConsistency();
}

void Texture::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_UsageMode = 0;
    m_ColorSpace = 0;
}

// The result depends on the current rendering mode, so the same stored value reaches the device as
// 0 while rendering is not linear.
int32_t Texture::GetActiveTextureColorSpace() const
{
    return GetActiveColorSpace() == kLinearColorSpace ? m_ColorSpace : 0;
}

void Texture::ApplySettings()
{
    m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap(), GetActiveTextureColorSpace(),
                            GetShadowSamplingMode(), false);
}

void Texture::SetFilterMode(int32_t mode)
{
    // An unchanged value returns early, so setting the same mode repeatedly costs no device call.
    // The setters below follow the same pattern.
    if (m_TextureSettings.m_FilterMode == mode)
        return;
    m_TextureSettings.m_FilterMode = mode;
    ApplySettings();
}

void Texture::SetAnisoLevel(int32_t level)
{
    if (m_TextureSettings.m_Aniso == level)
        return;
    m_TextureSettings.m_Aniso = level;
    ApplySettings();
}

void Texture::SetWrapMode(int32_t mode)
{
    if (m_TextureSettings.m_WrapMode == mode)
        return;
    m_TextureSettings.m_WrapMode = mode;
    ApplySettings();
}

void Texture::SetUsageMode(int32_t mode)
{
    if (m_UsageMode == mode)
        return;
    m_UsageMode = mode;
    ApplySettings();
}

void Texture::SetStoredColorSpace(int32_t space)
{
    if (m_ColorSpace == space)
        return;
    m_ColorSpace = space;
    ApplySettings();
}

void* Texture::GetNativeTexturePtr() const
{
    return GetGfxDevice().GetNativeTexturePointer(m_TexID);
}

bool Texture::IsReloadableFromFile() const
{
    // An object without a file behind it has no stored pixels to read back, so the persistent
    // manager is not asked.
    if (!IsPersistent())
        return false;
    return GetPersistentManagerInterface().IsObjectAvailable(GetInstanceID());
}

void Texture::MakePixelsUnique()
{
    if (m_TexData == nullptr || m_TexData->IsUnique())
        return;
    // The copy is made while this object still holds its reference, so the source cannot be freed
    // underneath it. Afterwards m_TexData is a different object: pixel pointers taken before this
    // call no longer refer to the texture's buffer.
    SharedTextureData* copy = SharedTextureData::Copy(*m_TexData);
    m_TexData->Release(kMemTexture);
    m_TexData = copy;
}

void Texture::ReleasePixels()
{
    if (m_TexData != nullptr)
        m_TexData->Release(kMemTexture);
    m_TexData = nullptr;
}

NUVRA_IMPLEMENT_OBJECT_CLASS(Texture)

void TextureIdMapInsert(TextureID id, Texture* texture)
{
    // emplace leaves an existing entry alone, so repeated uploads of one texture can insert its ID
    // again without effect.
    GetTextureIdMap().emplace(id, texture);
}

void TextureIdMapRemove(TextureID id)
{
    GetTextureIdMap().erase(id);
}

Texture* TextureIdMapFind(TextureID id)
{
    auto found = GetTextureIdMap().find(id);
    return found != GetTextureIdMap().end() ? found->second : nullptr;
}

namespace
{
void CollectTextures(dynamic_array<Object*>& textures, bool sort)
{
    FindAllObjectsOfClass(ClassIDs::Texture, textures, sort);
}
} // namespace

void SetMasterTextureLimit(int32_t limit, bool reloadTextures)
{
    if (limit == s_MasterTextureLimit)
        return;
    // The limit is stored before the reload, because the uploads started below read it through
    // GetMasterTextureLimit.
    s_MasterTextureLimit = limit;
    if (!reloadTextures)
        return;
    dynamic_array<Object*> textures(kMemTempAlloc);
    CollectTextures(textures, false);
    for (Object* object : textures)
    {
        Texture* texture = static_cast<Texture*>(object);
        // Procedural textures are left to the call after the loop. A texture that cannot be
        // uploaded again is skipped, since unloading it would lose its contents.
        if (texture->GetClassID() == ClassIDs::ProceduralTexture || !texture->CanReload())
            continue;
        texture->UnloadFromGfxDevice(false);
        texture->UploadToGfxDevice();
    }
    ReloadAllProceduralMaterials(true, true);
}

int32_t GetMasterTextureLimit()
{
    return s_MasterTextureLimit;
}

void ReloadAllTextures(bool unload, bool upload, bool forceUnload)
{
    dynamic_array<Object*> textures(kMemTempAlloc);
    CollectTextures(textures, true);
    for (Object* object : textures)
    {
        Texture* texture = static_cast<Texture*>(object);
        // Procedural textures are handled after the loop by ReloadAllProceduralMaterials, which
        // gets the same unload and upload choices.
        if (texture->GetClassID() == ClassIDs::ProceduralTexture)
            continue;
        if (unload)
            texture->UnloadFromGfxDevice(forceUnload);
        if (upload)
            texture->UploadToGfxDevice();
    }
    ReloadAllProceduralMaterials(unload, upload);
    // Reloaded textures may have other device sizes: sprites recompute
    // their coordinates on their next awake.
    MarkAllSpritesDirty();
}

namespace
{
// What property sheets ask of textures, answered by the texture objects and,
// for the default textures, by the built-in ones. The decode values keep the
// null answers.
class EngineTextureQueries final : public TextureQueries
{
public:
    // Keeps a reference to the previous answers, which must therefore outlive this object.
    explicit EngineTextureQueries(const TextureQueries& fallback) : m_Fallback(fallback) {}
    TextureID GetTextureID(const Texture& t) const override { return t.GetTextureID(); }
    TextureID GetSamplingTextureID(const Texture& t) const override { return t.GetUnscaledTextureID(); }
    TextureDimension GetDimension(const Texture& t) const override { return t.GetDimension(); }
    int32_t GetDataWidth(const Texture& t) const override { return t.GetDataWidth(); }
    int32_t GetDataHeight(const Texture& t) const override { return t.GetDataHeight(); }
    int32_t GetDeviceWidth(const Texture& t) const override { return t.GetGLWidth(); }
    int32_t GetDeviceHeight(const Texture& t) const override { return t.GetGLHeight(); }
    float GetTexelSizeX(const Texture& t) const override { return t.GetTexelSizeX(); }
    float GetTexelSizeY(const Texture& t) const override { return t.GetTexelSizeY(); }
    int32_t GetHDREncoding(const Texture&) const override { return 0; }
    int32_t GetColorSpace(const Texture& t) const override { return t.GetStoredColorSpace(); }
    Vector4f GetTextureHDRDecodeValues(int32_t encoding, int32_t colorSpace) const override
    {
        return m_Fallback.GetTextureHDRDecodeValues(encoding, colorSpace);
    }
    // The built-in textures' default per dimension (0 before they exist).
    TextureID GetDefaultTextureID(TextureDimension dimension) const override
    {
        // The namespace qualifier is needed: an unqualified name would find this member function
        // first and recurse without end.
        return Nuvra::GetDefaultTextureID(dimension);
    }

private:
    const TextureQueries& m_Fallback;
};
} // namespace

void InstallTextureQueries()
{
    // The static is initialised once, so the fallback it captures is what was installed before the
    // first call and not the adapter itself. The object is never deleted, which keeps it usable
    // during shutdown.
    static EngineTextureQueries* const queries = new EngineTextureQueries(GetTextureQueries());
    // A repeated call does nothing while the adapter is in place and puts it back if something
    // else replaced it.
    if (&GetTextureQueries() != queries)
        SetTextureQueries(queries);
}
} // namespace Nuvra
