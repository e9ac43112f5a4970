#pragma once
// Cubemap: a Texture2D whose pixel data holds six square faces, uploaded as
// one cube texture. Creation forces six power-of-two square faces; the upload
// never skips levels for the master texture limit and always clamps.
//
//   Cubemap* cube = ...;                              // made by its factory
//   cube->InitTexture(64, 64, kTexFormatRGBA32, 0, 6, -1, nullptr);
//   cube->SetPixel(face, x, y, color);                // face 0..5 as image index
//   cube->Apply(false, false);

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Textures/Texture2D.h"

namespace Nuvra
{
class Cubemap : public Texture2D
{
    NUVRA_DECLARE_OBJECT_CLASS(Cubemap, Texture2D)
public:
    static constexpr int32_t kFaceCount = 6;

    Cubemap(MemLabel label, ObjectCreationMode mode);

    TextureDimension GetDimension() const override { return kTexDimCube; }
    void UploadTexture(bool fullUpload) override;
    bool InitTexture(int32_t width, int32_t height, TextureFormat format, uint32_t flags, int32_t imageCount,
                     int32_t mipCount, void* nativeTexture) override;
    void RebuildMipMap() override;
    void FillAsyncUploadRequest(AsyncUploadRequest& request) override;

    const dynamic_array<PPtr<Texture2D>>& GetSourceTextures() const { return m_SourceTextures; }

protected:
    ~Cubemap() override;

private:
    // The textures the faces were made from; kept and remapped, not used.
    dynamic_array<PPtr<Texture2D>> m_SourceTextures{kMemTexture};
};
} // namespace Nuvra
