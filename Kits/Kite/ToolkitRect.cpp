/*
 * Computes a rect's final alpha on demand, by recursion up the hierarchy, and keeps it together
 * with the shared generation it was computed in. Raising that one counter makes every cache stale
 * at once; nothing is recomputed until a rect is next asked.
 */
#include "Kits/Kite/ToolkitRect.h"

#include "Kits/Kite/KiteTools.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>

namespace Kite
{
int32_t ToolkitRect::s_AlphaGeneration = 1;

float ToolkitRect::SanitizeAlpha(float value)
{
    // NaN fails both comparisons below and would pass through the clamp unchanged.
    if (std::isnan(value))
        return 1.0f;
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

ToolkitRect* ToolkitRect::get_ParentRect()
{
    // Searching from the parent keeps the rect from finding itself.
    NuvraEngine::Transform* parent = get_CachedTransform()->get_parent();
    return parent != nullptr ? KiteTools::FindInParents<ToolkitRect>(parent) : nullptr;
}

float ToolkitRect::get_FinalAlpha()
{
    if (cachedAlphaGeneration != s_AlphaGeneration)
    {
        cachedFinalAlpha = CalculateFinalAlpha();
        cachedAlphaGeneration = s_AlphaGeneration;
    }
    return cachedFinalAlpha;
}

float ToolkitRect::CalculateFinalAlpha()
{
    ToolkitRect* parent = get_ParentRect();
    const float own = get_Alpha();
    // With own alpha 0.5 under a parent whose final alpha is 0.4, the result is 0.2.
    return parent != nullptr ? own * parent->get_FinalAlpha() : own;
}
} // namespace Kite

VORPEX_BEGIN_CLASS(Kite::ToolkitRect, "Kite", "ToolkitRect", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(cachedFinalAlpha, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(cachedAlphaGeneration, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(cachedTransform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(get_Alpha)
    VORPEX_METHOD(set_Alpha)
    VORPEX_METHOD(get_FinalAlpha)
VORPEX_END_CLASS()
