#pragma once
// ToolkitRect: what widgets and panels share, an alpha and the final alpha,
// the product of its own with the alphas of the rects above it in the
// hierarchy. The final alpha is cached; any alpha change, enable, disable
// or reparenting a rect is told about moves every cache on, so a parent's
// change reaches the rects below it without their knowing.
//
//   panel->set_Alpha(0.5f);
//   widget->get_FinalAlpha();   // half the widget's own alpha

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Kite
{
class ToolkitRect : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ToolkitRect, NuvraEngine::ScriptBehaviour)

    virtual float get_Alpha() { return 1.0f; }
    virtual void set_Alpha(float value) { (void)value; }
    float get_FinalAlpha();
    // The nearest rect on the parent object or above it; null at the top.
    ToolkitRect* get_ParentRect();
    // Call after moving the rect to another parent.
    virtual void ParentHasChanged() { InvalidateFinalAlphas(); }

    void OnEnable() { InvalidateFinalAlphas(); }
    void OnDisable() { InvalidateFinalAlphas(); }

    // Every cached final alpha is stale from here on. The count wraps and
    // skips 0, the generation a new rect's cache starts with.
    static void InvalidateFinalAlphas()
    {
        s_AlphaGeneration = static_cast<int32_t>(static_cast<uint32_t>(s_AlphaGeneration) + 1u);
        if (s_AlphaGeneration == 0)
            s_AlphaGeneration = 1;
    }
    // Alpha from outside data: NaN becomes 1, the rest is clamped to 0..1.
    static float SanitizeAlpha(float value);

    // The rect's transform, looked up once: a component never changes its
    // object, and panels ask for it for every widget every frame.
    NuvraEngine::Transform* get_CachedTransform()
    {
        if (cachedTransform == nullptr)
            cachedTransform = get_transform();
        return cachedTransform;
    }

    float cachedFinalAlpha;
    int32_t cachedAlphaGeneration;
    NuvraEngine::Transform* cachedTransform;

protected:
    virtual float CalculateFinalAlpha();

private:
    // Starts at 1 so a new rect's cache (generation 0) is stale.
    static int32_t s_AlphaGeneration;
};
// The name callers of the toolkit's operations also use for this class.
using KiteRect = ToolkitRect;
} // namespace Kite
