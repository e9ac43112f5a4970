#pragma once
// The textures all GI systems of one atlas write into: slot 0 the
// irradiance (drawn as the realtime lightmap), slot 1 the output of index 1
// (realtime directionality), slot 2 the static normal image. Systems write
// their rectangles straight into the textures' pixel memory; the atlas map
// uploads flagged slots once per frame and frees an atlas when its last
// system let go of its textures.
//
//   GIAtlasMap atlases;
//   uint8_t* pixels = atlases.AcquireAtlasOutput(mapping, store, systemGuid, record, 0);
//   atlases.UploadFlagged();      // main thread, with the kit idle
//   atlases.ReleaseUnused();

#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Lighting/GI/RadiosityData.h"

#include <atomic>
#include <cstdint>
#include <map>

namespace Nuvra
{
class EnlightenSceneMapping;
class Texture2D;

struct SystemAtlasTextures
{
    static constexpr int kSlotCount = 3;
    int32_t m_TextureIDs[kSlotCount] = {0, 0, 0};
    // Set by commits on the kit's worker, cleared by the upload.
    std::atomic<uint8_t> m_UploadFlags[kSlotCount] = {0, 0, 0};
    // Output textures made on this record; systems made on the kit's
    // worker thread release theirs there.
    std::atomic<int32_t> m_UserCount{1};
    int32_t m_SecondCount = 0;

    Texture2D* GetTexture(int slot) const;
    // Destroys the three textures unless systems still use them (logged).
    bool ReleaseTextures();
};

class GIAtlasMap
{
public:
    ~GIAtlasMap() { Clear(); }

    // The pixel address of the system's rectangle in the texture of output
    // index k of its atlas (slot 1 for k = 1, else slot 0), creating the
    // record and textures on first use; null, with record null, for a
    // system that has no mapping record or atlas. Main thread.
    uint8_t* AcquireAtlasOutput(const EnlightenSceneMapping* mapping, RadiosityDataStore& store,
                                const Hash128& systemGuid, SystemAtlasTextures*& record, int outputIndex);
    // The atlas size × 4, 0 without an atlas.
    int32_t GetAtlasRowBytes(const EnlightenSceneMapping* mapping, const Hash128& systemGuid) const;

    // Uploads each flagged slot's texture; true when any was uploaded.
    bool UploadFlagged();
    // Frees every record no system uses any more.
    void ReleaseUnused();
    // Deletes every record (textures still in use are left, with an error).
    void Clear();

    SystemAtlasTextures* Find(const Hash128& atlasHash) const;
    size_t Size() const { return m_Atlases.size(); }

private:
    std::map<Hash128, SystemAtlasTextures*, HashLess> m_Atlases;
};
} // namespace Nuvra
