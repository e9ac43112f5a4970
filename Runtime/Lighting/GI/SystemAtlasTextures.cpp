/*
 * Gives GI systems that share an atlas the addresses of their rectangles in common textures, and
 * later uploads and frees those textures. Records keep instance IDs instead of pointers, so each
 * use looks the texture up again and a destroyed one reads as null. AcquireAtlasOutput counts a
 * user on the record, and ReleaseTextures and ReleaseUnused test that count; nothing here lowers
 * it, so that falls to whoever holds the record. Atomic flags tell UploadFlagged which slots have
 * changed pixels.
 */
#include "Runtime/Lighting/GI/SystemAtlasTextures.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Lighting/EnlightenSceneMapping.h"
#include "Runtime/Lighting/GI/GIDataFiles.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/Texture2D.h"

#include <algorithm>
#include <cstring>

namespace Nuvra
{
namespace
{
constexpr int32_t kBytesPerPixel = 4;

Texture2D* MakeAtlasTexture(int32_t size, int32_t kind, const char* name, int32_t& id)
{
    Texture2D* texture = CreateGITexture(size, size, kind, name);
    // An ID of 0 marks the slot as empty, so after a failed creation the next acquire tries again.
    id = texture != nullptr ? texture->GetInstanceID() : 0;
    return texture;
}

// The static image into the slot's pixels at the offset, clipped to the
// texture: offsets and sizes come from files.
void CopyStaticImage(Texture2D& texture, const GIKit::RGBXTexture& image, int32_t offsetX, int32_t offsetY)
{
    ImageRef target;
    if (image.m_Pixels == nullptr || !texture.GetImageReference(target, 0, 0) || offsetX < 0 || offsetY < 0)
        return;
    // Clips to what is left right of the offset. In a texture 512 wide, a 64-wide image at offset
    // 480 copies 32 columns; at offset 600 the remainder is -88, which becomes 0, and nothing is
    // copied.
    const int64_t width = std::max<int64_t>(0, std::min<int64_t>(image.m_Width, int64_t(target.GetWidth()) - offsetX));
    const int64_t height =
        std::max<int64_t>(0, std::min<int64_t>(image.m_Height, int64_t(target.GetHeight()) - offsetY));
    // Source rows advance by the image's full width, so columns that were clipped off are skipped
    // and do not shift the next row.
    for (int64_t y = 0; y < height; ++y)
        std::memcpy(target.GetRowPtr(int32_t(offsetY + y)) + size_t(offsetX) * kBytesPerPixel,
                    image.m_Pixels + size_t(y) * image.m_Width * kBytesPerPixel, size_t(width) * kBytesPerPixel);
}
} // namespace

// Null stands for a slot out of range, an empty slot, a texture destroyed elsewhere, or an ID that
// now belongs to an object of another class.
Texture2D* SystemAtlasTextures::GetTexture(int slot) const
{
    if (slot < 0 || slot >= kSlotCount || m_TextureIDs[slot] == 0)
        return nullptr;
    Object* object = FindInObjectIDMap(m_TextureIDs[slot]);
    return object != nullptr ? dynamic_cast<Texture2D*>(object) : nullptr;
}

// A single remaining user blocks the release of all three slots. After a release the IDs are 0, so
// calling again destroys nothing more.
bool SystemAtlasTextures::ReleaseTextures()
{
    if (m_UserCount.load() > 0)
    {
        ErrorString("Attempting to release atlas texture that is in use. Cannot release texture.");
        return false;
    }
    for (int32_t& id : m_TextureIDs)
    {
        if (Texture2D* texture = id != 0 ? dynamic_cast<Texture2D*>(FindInObjectIDMap(id)) : nullptr)
            DestroySingleObject(texture);
        id = 0;
    }
    return true;
}

uint8_t* GIAtlasMap::AcquireAtlasOutput(const EnlightenSceneMapping* mapping, RadiosityDataStore& store,
                                        const Hash128& systemGuid, SystemAtlasTextures*& record, int outputIndex)
{
    const EnlightenSystemInformation* system = mapping != nullptr ? mapping->GetSystemByInputHash(systemGuid) : nullptr;
    const EnlightenSystemAtlasInformation* atlas = system != nullptr ? mapping->GetAtlasOfSystem(system) : nullptr;
    // Rejected before any record is made or counted, so a null record means the caller holds no
    // user count.
    if (atlas == nullptr || atlas->m_AtlasSize <= 0)
    {
        record = nullptr;
        return nullptr;
    }
    SystemAtlasTextures*& entry = m_Atlases[atlas->m_AtlasHash];
    // A new record starts with a count of 1, which already stands for this caller; the second
    // acquire makes it 2. The count also stays raised when a later check returns null.
    if (entry == nullptr)
        entry = new SystemAtlasTextures();
    else
        entry->m_UserCount.fetch_add(1);
    record = entry;

    const int slot = outputIndex == 1 ? 1 : 0;
    Texture2D* texture = record->GetTexture(slot);
    if (texture == nullptr)
    {
        texture = MakeAtlasTexture(atlas->m_AtlasSize, 3, "Nuvra GI SystemTex RGBM", record->m_TextureIDs[slot]);
        // Flagged at creation so the next upload sends the texture even if no system has written
        // to it.
        record->m_UploadFlags[slot] = 1;
    }
    // Output 1 also needs the static normals in slot 2. Without a loaded static image the system's
    // rectangle there is left as it is.
    if (outputIndex == 1)
    {
        Texture2D* normal = record->GetTexture(2);
        if (normal == nullptr)
            normal = MakeAtlasTexture(atlas->m_AtlasSize, 4, "Nuvra GI SystemTex Directionality",
                                      record->m_TextureIDs[2]);
        const RadiosityData* data = store.FindSystem(system->m_RadiositySystemHash);
        if (normal != nullptr && data != nullptr && data->m_StaticImage != nullptr)
            CopyStaticImage(*normal, *data->m_StaticImage, system->m_AtlasOffsetX, system->m_AtlasOffsetY);
        record->m_UploadFlags[2] = 1;
    }
    ImageRef image;
    if (texture == nullptr || !texture->GetImageReference(image, 0, 0))
        return nullptr;
    // A rectangle outside the texture would let the kit write past it.
    if (system->m_AtlasOffsetX < 0 || system->m_AtlasOffsetY < 0 || system->m_AtlasOffsetX >= atlas->m_AtlasSize ||
        system->m_AtlasOffsetY >= atlas->m_AtlasSize)
        return nullptr;
    // Rows are taken as tightly packed, the stride GetAtlasRowBytes reports. In an atlas of 512,
    // offset (32, 16) gives 16 × 2048 + 32 × 4 = 32896 bytes.
    const size_t rowBytes = size_t(atlas->m_AtlasSize) * kBytesPerPixel;
    return image.GetImageData() + size_t(system->m_AtlasOffsetY) * rowBytes +
           size_t(system->m_AtlasOffsetX) * kBytesPerPixel;
}

int32_t GIAtlasMap::GetAtlasRowBytes(const EnlightenSceneMapping* mapping, const Hash128& systemGuid) const
{
    const EnlightenSystemAtlasInformation* atlas = mapping != nullptr ? mapping->GetAtlasByInputHash(systemGuid) : nullptr;
    return atlas != nullptr ? atlas->m_AtlasSize * kBytesPerPixel : 0;
}

bool GIAtlasMap::UploadFlagged()
{
    bool uploaded = false;
    for (auto& entry : m_Atlases)
    {
        for (int slot = 0; slot < SystemAtlasTextures::kSlotCount; ++slot)
        {
            // Most frames flag nothing: a plain load spares the locked
            // exchange. The pass's completion was acquired before this runs.
            std::atomic<uint8_t>& flag = entry.second->m_UploadFlags[slot];
            if (flag.load(std::memory_order_relaxed) == 0 || flag.exchange(0) == 0)
                continue;
            // The flag was cleared before the upload, so one set meanwhile survives for the next
            // call. If the texture is gone, the flag is simply dropped.
            if (Texture2D* texture = entry.second->GetTexture(slot))
            {
                texture->UpdateImageData();
                uploaded = true;
            }
        }
    }
    return uploaded;
}

void GIAtlasMap::ReleaseUnused()
{
    for (auto it = m_Atlases.begin(); it != m_Atlases.end();)
    {
        SystemAtlasTextures* record = it->second;
        // Both counts have to be 0. The erase returns the next iterator, so the loop must not
        // advance again in this branch.
        if (record->m_UserCount.load() == 0 && record->m_SecondCount == 0)
        {
            record->ReleaseTextures();
            delete record;
            it = m_Atlases.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

// Records are deleted whatever their user count, so record pointers given out by
// AcquireAtlasOutput must not be used afterwards.
void GIAtlasMap::Clear()
{
    for (auto& entry : m_Atlases)
    {
        entry.second->ReleaseTextures();
        delete entry.second;
    }
    m_Atlases.clear();
}

SystemAtlasTextures* GIAtlasMap::Find(const Hash128& atlasHash) const
{
    auto it = m_Atlases.find(atlasHash);
    return it != m_Atlases.end() ? it->second : nullptr;
}
} // namespace Nuvra
