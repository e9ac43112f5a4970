/*
 * Builds a run-time texture in a fixed order: registration comes first, so the reset and the
 * awakening run on a registered object; a null product skips all three.
 */
#include "Runtime/Textures/Texture2DFactory.h"

#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Textures/Texture2D.h"

namespace Nuvra
{
Texture2D* CreateTexture2DObject(AwakeFromLoadMode awakeMode, MemLabel label)
{
    Texture2D* texture = static_cast<Texture2D*>(Texture2D::Produce(label, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    RegisterRuntimeObject(texture);
    texture->ResetToDefaults();
    texture->AwakeAfterLoad(awakeMode);
    return texture;
}
} // namespace Nuvra
