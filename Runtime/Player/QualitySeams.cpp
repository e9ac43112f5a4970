/*
 * Holds the two slots through which a quality level reaches the textures and the level of detail,
 * each constructed with a do-nothing object. The getters return the slot's service by reference,
 * and the setters return what the slot's Install gives back.
 */
#include "Runtime/Player/QualitySeams.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Nuvra
{
namespace
{
class NullQualityTextureServices final : public QualityTextureServices
{
public:
    void SetAnisotropicFilteringMode(int32_t) override {}
    void SetGlobalMipLimit(int32_t) override {}
};

class NullQualityLODServices final : public QualityLODServices
{
public:
    // False makes ApplySettings skip both setters.
    bool HasLODManager() override { return false; }
    void SetLODBias(float) override {}
    void SetMaximumLODLevel(int32_t) override {}
};

NullQualityTextureServices s_NullTextures;
NullQualityLODServices s_NullLOD;
// constinit rejects a slot that needs run-time initialization, so static constructors in other
// places find it ready.
constinit ServiceSlot<QualityTextureServices> s_Textures(s_NullTextures);
constinit ServiceSlot<QualityLODServices> s_LOD(s_NullLOD);
} // namespace

QualityTextureServices& GetQualityTextureServices() { return s_Textures.Get(); }
QualityTextureServices* SetQualityTextureServices(QualityTextureServices* services) { return s_Textures.Install(services); }
QualityLODServices& GetQualityLODServices() { return s_LOD.Get(); }
QualityLODServices* SetQualityLODServices(QualityLODServices* services) { return s_LOD.Install(services); }
} // namespace Nuvra
