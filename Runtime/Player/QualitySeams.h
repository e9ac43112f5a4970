#pragma once
// Where a quality level reaches the texture system and the level-of-detail
// manager, which come later: ServiceSlots with null implementations (no
// textures to update, no level-of-detail manager); tests install recording
// fakes.
//
//   SetQualityTextureServices(&s_Textures);      // the texture system's start-up
//   GetQualityTextureServices().SetGlobalMipLimit(1);

#include <cstdint>

namespace Nuvra
{
class QualityTextureServices
{
public:
    virtual ~QualityTextureServices() = default;
    // Textures are updated only when the mode changes.
    virtual void SetAnisotropicFilteringMode(int32_t mode) = 0;
    // Textures are reloaded only when the limit changes.
    virtual void SetGlobalMipLimit(int32_t limit) = 0;
};

class QualityLODServices
{
public:
    virtual ~QualityLODServices() = default;
    // Whether a level-of-detail manager exists; the setters are asked only then.
    virtual bool HasLODManager() = 0;
    virtual void SetLODBias(float bias) = 0;
    virtual void SetMaximumLODLevel(int32_t level) = 0;
};

QualityTextureServices& GetQualityTextureServices();
QualityTextureServices* SetQualityTextureServices(QualityTextureServices* services);
QualityLODServices& GetQualityLODServices();
QualityLODServices* SetQualityLODServices(QualityLODServices* services);
} // namespace Nuvra
