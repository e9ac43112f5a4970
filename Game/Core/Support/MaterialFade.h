#pragma once
// MaterialFade: drives one float property of its renderer's material from 0
// up to maxValue over fadeDuration, or back down while fadingOut, and can
// switch its object off once full or empty. The camera rig's pan marker
// restarts it and turns it to fading out when the pan returns.
//
// Awake finds the renderer and clears the property, OnEnable restarts the
// fade, so a marker switched on again always fades in from nothing.

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Renderer;
}

namespace Game
{
class MaterialFade : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(MaterialFade, NuvraEngine::ScriptBehaviour)
public:
    // The shader property the fade drives.
    static constexpr const char* kFadeProperty = "_FadeAmount";

    void ManagedConstructor() override;
    void Awake();
    void OnEnable() { Restart(); }
    void ClearProperty();
    // Back to empty and fading in; the room card logic calls it as well.
    void Restart();
    void Update();

    // Serialized, in this order.
    bool deactivateWhenFull;
    bool deactivateWhenEmpty;
    bool useUnscaledTime;
    float fadeDuration;
    float maxValue;
    NuvraEngine::Renderer* fadeRenderer;
    bool fadingOut;
    float fadeProgress;

private:
    void SetProperty(float value);
};
} // namespace Game
