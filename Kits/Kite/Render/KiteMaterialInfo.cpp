/*
 * Follows a material's instance ID to its live object, then its shader, then the shader's name,
 * and gives an empty string as soon as one of these is missing.
 */
#include "Kits/Kite/Render/KiteMaterialInfo.h"

#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace Nuvra
{
std::string KiteShaderNameOfMaterial(int32_t materialInstanceID)
{
    if (materialInstanceID == 0)
        return std::string();
    const Material* material = dynamic_pptr_cast<Material>(ResolveInstanceId(materialInstanceID));
    const Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    return shader != nullptr ? std::string(shader->GetName()) : std::string();
}
} // namespace Nuvra
