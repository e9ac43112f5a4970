/*
 * Keeps the component enabled while either switch is on and draws one full-screen copy per switch.
 * OnRenderImage writes nothing with both off, so it relies on the setters, or ApplySwitches from
 * Start, having disabled the component by then.
 */
#include "Game/UI/World/DualMaterialEffect.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Graphics;
using NuvraEngine::Object;

void DualMaterialEffect::SetFirst(bool on)
{
    firstOn = on;
    // Looks at the other switch too, so turning this one off doesn't stop a pass that is still on.
    set_enabled(on || secondOn);
}

void DualMaterialEffect::SetSecond(bool on)
{
    secondOn = on;
    set_enabled(on || firstOn);
}

// Needed after firstOn or secondOn is written directly, as such a write leaves the enabled state
// unchanged.
void DualMaterialEffect::ApplySwitches()
{
    set_enabled(firstOn || secondOn);
}

void DualMaterialEffect::OnRenderImage(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination)
{
    // A switch without its material passes the frame through rather than
    // leaving the destination unwritten.
    if (firstOn)
    {
        if (Object::op_Implicit(firstMaterial))
            Graphics::Blit(source, destination, firstMaterial);
        else
            Graphics::Blit(source, destination);
    }
    // Reads source again, not the first pass's output, so with both on it overwrites that result
    // instead of building on it.
    if (secondOn)
    {
        if (Object::op_Implicit(secondMaterial))
            Graphics::Blit(source, destination, secondMaterial);
        else
            Graphics::Blit(source, destination);
    }
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::DualMaterialEffect, "Game", "DualMaterialEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(firstMaterial, kFieldPublic)
    VORPEX_FIELD(secondMaterial, kFieldPublic)
    VORPEX_FIELD(firstOn, kFieldPublic)
    VORPEX_FIELD(secondOn, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(SetFirst)
    VORPEX_METHOD(SetSecond)
    VORPEX_METHOD(ApplySwitches)
    VORPEX_METHOD(OnRenderImage)
VORPEX_END_CLASS()
