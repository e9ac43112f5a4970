#pragma once
// HudPanel: the HUD's script, kept by the UI manager in its HUD slot. Only
// what the UI manager calls of it is here so far: its control layout, its
// sections and its prompt set answer neutrally (nothing to lay out, refresh
// or hide) until the HUD's own behaviour fills them; its two wide frames
// are moved by the UI manager's wide-frame update.

#include "ScriptingAPI/Component.h"

namespace Game
{
class AspectFrame;

class HudPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(HudPanel, NuvraEngine::ScriptBehaviour)
public:
    void ApplyControlLayout() {}
    void RefreshSections(bool playView) { (void)playView; }
    void SetPromptButtonShown(bool shown) { (void)shown; }
    void SetPromptSuppressed(bool suppressed) { (void)suppressed; }
    void HidePromptIcons() {}

    // Serialized.
    AspectFrame* wideFrameA;
    AspectFrame* wideFrameB;
};
} // namespace Game
