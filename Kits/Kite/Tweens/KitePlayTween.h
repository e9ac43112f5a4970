#pragma once
// KitePlayTween: plays every tween of one group on a target object (and its
// children, when includeChildren is set) when its own object is clicked,
// hovered, pressed, selected or activated. It can enable a hidden target
// first, reset the tweens before playing, disable the target once they
// finished one way, and runs its own finished list when the last of them
// ends.
//
//   play->tweenTarget = panel; play->trigger = static_cast<int32_t>(PlayTweenTrigger::OnClick);
//   play->ifDisabledOnPlay = static_cast<int32_t>(PlayTweenEnable::EnableThenPlay);
//   play->disableWhenFinished = static_cast<int32_t>(PlayTweenDisable::DisableAfterReverse);

#include "Kits/Kite/Events/EventDelegate.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Kite
{
class KiteTweener;

enum class PlayTweenTrigger : int32_t
{
    OnClick = 0,
    // Forward on hover, in reverse when the pointer leaves.
    OnHover = 1,
    OnPress = 2,
    OnSelect = 3,
    // Forward when the object is activated (`OnActivate(true)`), back on false.
    OnActivate = 4,
};

// -1 reverse, 0 toggle, 1 forward.
enum class PlayTweenDirection : int32_t
{
    Reverse = -1,
    Toggle = 0,
    Forward = 1,
};

enum class PlayTweenEnable : int32_t
{
    DoNothing = 0,
    EnableThenPlay = 1,
};

enum class PlayTweenDisable : int32_t
{
    DoNotDisable = 0,
    DisableAfterForward = 1,
    DisableAfterReverse = 2,
};

class KitePlayTween : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(KitePlayTween, NuvraEngine::ScriptBehaviour)
    void ManagedConstructor() override;

    // Plays the group, forward or the other way from its direction.
    void Play(bool forward);
    // The tweens it plays now.
    System::ArrayOf<KiteTweener*>* GetTweens();

    // The play-tween whose finished list is running; null outside it.
    static KitePlayTween* current;

    void OnClick();
    void OnHover(bool isOver);
    void OnPress(bool isPressed);
    void OnSelect(bool isSelected);
    void OnActivate(bool isActive);

    // Serialized, in this order.
    NuvraEngine::GameObject* tweenTarget;
    int32_t tweenGroup;
    int32_t trigger;
    int32_t playDirection;
    bool resetOnPlay;
    bool includeChildren;
    int32_t ifDisabledOnPlay;
    int32_t disableWhenFinished;
    EventDelegate::List* onFinished;

    // Run time: tweens still running of the last play, and its direction.
    int32_t activeCount;
    bool lastForward;

private:
    static void OnTweenFinished(System::Object* context);
};
} // namespace Kite
