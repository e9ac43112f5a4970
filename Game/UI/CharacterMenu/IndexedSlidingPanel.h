#pragma once
// IndexedSlidingPanel: a character menu panel that slides in and out by
// toolkit tween and shows one entry (a character index). Closing plays a
// tween forwards, opening plays one in reverse; direction false opens by
// tweenA and closes by tweenB, so a panel leaving to one side and the next
// entering from the other use different tweens. The object goes inactive
// at the end of a closing tween unless an opening came meanwhile.
//
//   panel->Open(character, forward);   // refreshes, slides in
//   panel->Close(forward);              // nothing when already closed

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Kite
{
class KiteTweener;
}

namespace Game
{
class UILabel;

class IndexedSlidingPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(IndexedSlidingPanel, NuvraEngine::ScriptBehaviour)
public:
    void Start();
    // The tween's finished notification.
    void OnCloseFinished();

    virtual void Open(int32_t newIndex, bool direction);
    virtual void Close(bool direction);
    virtual void SetIndex(int32_t newIndex);
    virtual void Refresh() {}
    virtual void PlayCloseA();
    virtual void PlayCloseB();
    virtual void PlayOpenA();
    virtual void PlayOpenB();

    // Serialized, in this order.
    bool openOnStart;
    bool isOpen;
    UILabel* titleLabel;
    Kite::KiteTweener* tweenA;
    Kite::KiteTweener* tweenB;
    int32_t index;
};
} // namespace Game
