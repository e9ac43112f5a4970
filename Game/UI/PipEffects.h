#pragma once
// PipEffects: the looks of one pip of a HUD pip counter, through its two
// tweeners: A loops while the pip is marked, B plays the short pulse of
// the next free pip. Idle stops both and puts the pip back under them.
//
//   pip->effects->Pulse();   // the pulse plays once, in front

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Component.h"

namespace Kite
{
class KiteTweener;
class ToolkitWidget;
} // namespace Kite

namespace Game
{
class PipEffects : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PipEffects, NuvraEngine::ScriptBehaviour)
public:
    static constexpr int32_t kIdleDepth = 2010;
    static constexpr int32_t kFrontDepth = 2015;

    void Reset();
    void Idle();
    void MarkLoop();
    void Pulse();

    Kite::KiteTweener* tweenerA;
    Kite::KiteTweener* tweenerB;
    Kite::ToolkitWidget* widget;
};
} // namespace Game
