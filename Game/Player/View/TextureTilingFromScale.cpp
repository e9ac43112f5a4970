/*
 * Copies two components of a transform's local scale into a material's main texture tiling on
 * every Update, so a piece resized while the game runs is followed without further calls.
 */
#include "Game/Player/View/TextureTilingFromScale.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void TextureTilingFromScale::Update()
{
    if (targetRenderer == nullptr || !NuvraEngine::Object::op_Implicit(targetRenderer))
        return;
    // The fallback is stored in the field, so later frames use it directly.
    if (scaleSource == nullptr || !NuvraEngine::Object::op_Implicit(scaleSource))
        scaleSource = get_transform();
    NuvraEngine::Material* material = targetRenderer->get_material();
    if (material == nullptr || !NuvraEngine::Object::op_Implicit(material))
        return;
    // Starts from the material's present tiling, so an axis whose switch is off keeps its value.
    // With both on, a scale of (4, 1, 10) gives a tiling of (4, 10), or (10, 4) when swapped.
    NuvraEngine::Vector2 tiling = material->get_mainTextureScale();
    const NuvraEngine::Vector3 scale = scaleSource->get_localScale();
    if (useX)
        tiling.x = swapAxes ? scale.z : scale.x;
    if (useY)
        tiling.y = swapAxes ? scale.x : scale.z;
    material->set_mainTextureScale(tiling);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::TextureTilingFromScale, "Game", "TextureTilingFromScale", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(targetRenderer, kFieldPublic)
    VORPEX_FIELD(scaleSource, kFieldPublic)
    VORPEX_FIELD(useX, kFieldPublic)
    VORPEX_FIELD(useY, kFieldPublic)
    VORPEX_FIELD(swapAxes, kFieldPublic)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
