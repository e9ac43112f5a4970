/*
 * Gives a pip its looks by restarting or stopping two tweeners and moving its widget between two
 * depths. MarkLoop and Pulse bring the pip forward and play one tweener each; Idle ends the mark
 * and Reset stops both tweeners.
 */
#include "Game/UI/PipEffects.h"

#include "Kits/Kite/ToolkitWidget.h"
#include "Kits/Kite/Tweens/KiteTweener.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Obj;

namespace
{
void Stop(Kite::KiteTweener* tweener)
{
    if (!Obj<Kite::KiteTweener>(tweener))
        return;
    // Rewound before it is disabled, so the pip rests at the tween's start and not partway
    // through.
    tweener->ResetToBeginning();
    tweener->set_enabled(false);
}

void PutInFront(Kite::ToolkitWidget* widget, int32_t depth, bool centre)
{
    if (!Obj<Kite::ToolkitWidget>(widget))
        return;
    widget->set_Depth(depth);
    // Idle passes false, so a pip centred by a mark or pulse keeps that pivot.
    if (centre)
        widget->set_Pivot(Kite::Pivot::Center);
}
} // namespace

void PipEffects::Reset()
{
    Stop(tweenerA);
    Stop(tweenerB);
}

void PipEffects::Idle()
{
    PutInFront(widget, kIdleDepth, false);
    // Undoes the Loop style from MarkLoop. tweenerB is left alone here, so a pulse under way plays
    // on.
    if (Obj<Kite::KiteTweener>(tweenerA))
        tweenerA->style = static_cast<int32_t>(Kite::TweenStyle::Once);
    Stop(tweenerA);
}

void PipEffects::MarkLoop()
{
    PutInFront(widget, kFrontDepth, true);
    if (!Obj<Kite::KiteTweener>(tweenerA))
        return;
    tweenerA->style = static_cast<int32_t>(Kite::TweenStyle::Loop);
    tweenerA->set_enabled(true);
    tweenerA->ResetToBeginning();
    tweenerA->PlayForward();
}

void PipEffects::Pulse()
{
    PutInFront(widget, kFrontDepth, true);
    if (!Obj<Kite::KiteTweener>(tweenerB))
        return;
    tweenerB->set_enabled(true);
    tweenerB->ResetToBeginning();
    tweenerB->PlayForward();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PipEffects, "Game", "PipEffects", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(tweenerA, kFieldPublic)
    VORPEX_FIELD(tweenerB, kFieldPublic)
    VORPEX_FIELD(widget, kFieldPublic)
    VORPEX_METHOD(Reset)
    VORPEX_METHOD(Idle)
    VORPEX_METHOD(MarkLoop)
    VORPEX_METHOD(Pulse)
VORPEX_END_CLASS()
