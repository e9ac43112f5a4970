#pragma once
// OverlayToggle: shows one object with a tween played forward and hides it
// with the tween played back, deactivating the object once the reverse
// tween has finished. A hide of an object that is not shown does nothing,
// so a later end of the tween deactivates nothing either.
//
//   toggle->Show(true);    // activated, the tween forward from its start
//   toggle->Show(false);   // the tween back; the object goes when it ends

#include "ScriptingAPI/Component.h"

namespace Kite
{
class KiteTweener;
}

namespace Game
{
class OverlayToggle : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(OverlayToggle, NuvraEngine::ScriptBehaviour)
public:
    void Show(bool show);
    // The tween's finished notification.
    void OnTweenFinished();

    // Serialized, in this order.
    NuvraEngine::GameObject* target;
    Kite::KiteTweener* tween;
    bool pendingHide;
};
} // namespace Game
