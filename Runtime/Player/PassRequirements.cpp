/*
 * Checks a material pass's soft-vegetation flag against the current quality level; a shader,
 * sub-shader or pass that cannot be found counts as met.
 */
#include "Runtime/Player/PassRequirements.h"

#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/VornishShader.h"

namespace Nuvra
{
bool IsSoftVegetationEnabled()
{
    // The level count is tested before GetCurrent, so an empty level list answers false.
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr && quality->GetLevelCount() > 0 && quality->GetCurrent().softVegetation;
}

bool PassRequirementsMet(const Material& material, int32_t passIndex)
{
    const Shader* shader = material.GetShader();
    if (shader == nullptr || shader->GetParsedShader() == nullptr)
        return true;
    const Vornish::ParsedShader& parsed = *shader->GetParsedShader();
    if (parsed.GetSubShaderCount() == 0)
        return true;
    const Vornish::SubShader& sub = parsed.GetSubShader(0);
    // With 3 passes, 0 to 2 are looked up; -1 and 3 answer true.
    if (passIndex < 0 || passIndex >= sub.GetPassCount())
        return true;
    return !sub.GetPass(passIndex).m_SoftVegetation || IsSoftVegetationEnabled();
}
} // namespace Nuvra
