#pragma once
// ProceduralTexture: one output of a procedural material. What the device
// shows is a 1x1 opaque blue placeholder, the baked pixels stored with the
// texture, or the last image the procedural material system generated for
// it (the upload state tells which).
//
//   texture->IntegrateOutput(image);    // the system, on the main thread
//   texture->GetUploadState();          // 4: a generated image is on the device

#include "Runtime/Textures/Procedural/ProceduralTypes.h"
#include "Runtime/Textures/Texture.h"

namespace Nuvra
{
class ProceduralMaterial;

enum ProceduralUploadState : int32_t
{
    kProceduralUploadNothing = 0,
    kProceduralUploadPlaceholder = 1,
    kProceduralUploadBaked = 3,
    kProceduralUploadGenerated = 4,
};

struct ProceduralTextureParameters
{
    static constexpr const char* kTypeName = "TextureParameters";
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_MipLevels = 0;
    int32_t m_TextureFormat = 62;
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// "Format" as stored -> the format the output is generated in.
int32_t ProceduralOutputFormatToTextureFormat(int32_t format);
// The format a kit pixel format uploads as; -1 for one outside the table.
int32_t SubstanceKitFormatToTextureFormat(int32_t kitFormat);

class ProceduralTexture : public Texture
{
    NUVRA_DECLARE_OBJECT_CLASS(ProceduralTexture, Texture)
public:
    ProceduralTexture(MemLabel label, ObjectCreationMode mode);

    void CleanupBeforeDestroy() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    TextureDimension GetDimension() const override { return kTexDim2D; }
    int32_t GetDataWidth() const override { return m_DataWidth; }
    int32_t GetDataHeight() const override { return m_DataHeight; }
    bool HasMipMap() const override { return m_MipCount != 1; }
    void UnloadFromGfxDevice(bool force) override;
    void UploadToGfxDevice() override;
    bool ExtractImage(ImageRef& target, int blitMode, bool pickMip, int32_t image) override;

    void SetupFormat();
    void ReleaseDeviceTexture();
    // Forgets what the device holds (sizes 0, no format) before an unload.
    void ResetDataDescription();
    void UploadPlaceholder();
    void UploadBakedData();
    // Puts a generated image on the device; the pixels stay the caller's.
    void IntegrateOutput(SubstanceOutputImage& image);
    void RefreshMaterialProperties();
    // A new texture for material taking over source's place; null on failure.
    static ProceduralTexture* CloneFrom(ProceduralTexture& source, ProceduralMaterial* material);

    ProceduralOutputDesc& GetOutput() { return m_Output; }
    const ProceduralOutputDesc& GetOutput() const { return m_Output; }
    int32_t GetUploadState() const { return m_Output.m_UploadState; }
    int32_t GetDataFormat() const { return m_DataFormat; }
    const std::vector<uint8_t>& GetBakedData() const { return m_BakedData; }
    const ProceduralTextureParameters& GetBakedParameters() const { return m_BakedParameters; }
    void SetBakedData(std::vector<uint8_t> data, const ProceduralTextureParameters& parameters);
    PPtr<ProceduralMaterial> GetMaterialReference() const { return m_SubstanceMaterial; }
    ProceduralMaterial* GetOwningMaterial() const { return m_OwningMaterial; }
    void SetOwningMaterial(ProceduralMaterial* material) { m_OwningMaterial = material; }
    TextureID GetReplacedTextureID() const { return m_ReplacedTextureID; }

protected:
    ~ProceduralTexture() override;

private:
    void EnterDeviceTexture(bool hasMipMap);

    PPtr<ProceduralMaterial> m_SubstanceMaterial;
    ProceduralMaterial* m_OwningMaterial = nullptr;
    int32_t m_DataWidth = 0;
    int32_t m_DataHeight = 0;
    int32_t m_DataFormat = 62;
    std::vector<uint8_t> m_BakedData;
    ProceduralTextureParameters m_BakedParameters;
    TextureID m_ReplacedTextureID = 0;
    ProceduralOutputDesc m_Output;
};
} // namespace Nuvra
