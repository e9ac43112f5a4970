#include "Runtime/Player/QualityTextureOptions.h"

#include "Runtime/Player/QualitySeams.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Textures/StreamedUploadSettings.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/TextureSettings.h"

namespace Nuvra
{
namespace
{
class TextureQualityOptions final : public QualityTextureServices
{
public:
    void SetAnisotropicFilteringMode(int32_t mode) override { SetAnisotropicFiltering(mode); }
    // The limit reloads every texture only when it changes.
    void SetGlobalMipLimit(int32_t limit) override { SetMasterTextureLimit(limit, true); }
};

// A load that waits for streamed pixels sizes the upload ring as the
// player loop does: by the current quality level.
class QualityStreamedUploadSettings final : public StreamedUploadSettings
{
public:
    int32_t GetUploadBufferSizeMB() override
    {
        QualitySettings* quality = GetQualitySettingsPtr();
        return quality != nullptr ? quality->GetCurrent().asyncUploadBufferSize : kDefaultBufferSizeMB;
    }
};

TextureQualityOptions s_Options;
QualityStreamedUploadSettings s_StreamedUploads;
} // namespace

void InstallQualityTextureOptions()
{
    SetQualityTextureServices(&s_Options);
    SetStreamedUploadSettings(&s_StreamedUploads);
}

void RemoveQualityTextureOptions()
{
    if (&GetQualityTextureServices() == &s_Options)
        SetQualityTextureServices(nullptr);
    if (&GetStreamedUploadSettings() == &s_StreamedUploads)
        SetStreamedUploadSettings(nullptr);
}
} // namespace Nuvra
