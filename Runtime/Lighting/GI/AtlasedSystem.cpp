/*
 * Binds a GI kit system's outputs to rectangles of shared atlas textures. Creating an output asks
 * the source for pixels and an atlas record, and each output that gets a handle holds one use of
 * that record until the destructor gives it back. Committing finishes the pending texture updates
 * and raises flags on the record for a later upload.
 */
#include "Runtime/Lighting/GI/AtlasedSystem.h"

#include "Runtime/Lighting/GI/NuvraGPUTexture.h"
#include "Runtime/Lighting/GI/SystemAtlasTextures.h"

namespace Nuvra
{
AtlasedSystem::~AtlasedSystem()
{
    for (int k = 0; k < GIKit::kOutputCount; ++k)
    {
        if (m_AtlasRecord != nullptr && m_OutputTextures[k] != nullptr)
            m_AtlasRecord->m_UserCount.fetch_sub(1);
        m_NewOutput[k] = false;
        if (m_OutputTextures[k] != nullptr)
            m_OutputTextures[k]->Release();
        m_OutputTextures[k] = nullptr;
    }
}

GIKit::GpuTexture* AtlasedSystem::CreateOutputTexture(int32_t textureId, int outputIndex)
{
    if (outputIndex < 0 || outputIndex >= GIKit::kOutputCount)
        return nullptr;
    // A repeated request returns the first handle, so it acquires no second use of the record.
    if (m_OutputTextures[outputIndex] != nullptr)
        return m_OutputTextures[outputIndex];
    const int32_t width = int32_t(GetOutputWidth());
    const int32_t height = int32_t(GetOutputHeight());
    uint8_t* pixels = nullptr;
    int32_t pitch = 0;
    if (m_Source != nullptr)
    {
        pitch = m_Source->GetAtlasRowBytes(GetSystemHash());
        pixels = m_Source->AcquireAtlasOutput(GetSystemHash(), m_AtlasRecord, outputIndex);
    }
    NuvraGPUTexture* texture = CreateNuvraGPUTexture(textureId, pitch, width, height, pixels, outputIndex);
    if (texture == nullptr && m_AtlasRecord != nullptr && m_Source != nullptr)
        m_AtlasRecord->m_UserCount.fetch_sub(1); // acquired for a handle that was never made
    m_OutputTextures[outputIndex] = texture;
    return texture;
}

void AtlasedSystem::CommitOutputs()
{
    for (int k = 0; k < GIKit::kOutputCount; ++k)
    {
        if (!m_NewOutput[k])
            continue;
        if (GIKit::GpuTexture* texture = m_OutputTextures[k])
            if (GIKit::GpuTextureUpdater* updater = texture->GetUpdater())
                updater->FinishUpdate();
        m_NewOutput[k] = false;
        // Output 1 raises flag 1 and any other output raises flag 0.
        if (m_AtlasRecord != nullptr)
            m_AtlasRecord->m_UploadFlags[k == 1 ? 1 : 0] = 1;
    }
}
} // namespace Nuvra
