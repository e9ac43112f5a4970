#include "Runtime/Player/QualityTextureOptions.h"

#include "Runtime/Player/QualitySeams.h"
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

TextureQualityOptions s_Options;
} // namespace

void InstallQualityTextureOptions()
{
    SetQualityTextureServices(&s_Options);
}

void RemoveQualityTextureOptions()
{
    if (&GetQualityTextureServices() == &s_Options)
        SetQualityTextureServices(nullptr);
}
} // namespace Nuvra
