#pragma once
// The small menu and in-run panels: the credits scroller, the notice with
// its OK button, the room-card board's first-time hint and the pause
// blocker.
//
//   CreditsScroller::OnBackPressed();   // the credits' back button
//   NoticePanel::OnOkPressed();         // the notice's OK button

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Joyline
{
class KitPlayer;
}

namespace Kite
{
class KiteLayout;
class KiteProgressBar;
class KiteScrollView;
class KiteTweener;
} // namespace Kite

namespace Game
{
class UILabel;

class CreditsScroller : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(CreditsScroller, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void Start();
    void Update();
    static void OnBackPressed();
    // The back button's handler: a button calls a method of a component.
    void Back() { OnBackPressed(); }
    // The speed offset after one frame of axis input (the release resets
    // it first), clamped so baseSpeed + offset stays within ±maxSpeed.
    float StepSpeed(float axis, float delta);

    // Serialized, in this order.
    Kite::KiteProgressBar* scrollBar;
    float baseSpeed;
    float inputFactor;
    float maxSpeed;
    Kite::KiteLayout* layout;
    Kite::KiteScrollView* content;
    float speedOffset;
    Joyline::KitPlayer* player;
    NuvraEngine::Vector3 savedPosition;
    int32_t frame;
};

class NoticePanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(NoticePanel, NuvraEngine::ScriptBehaviour)
public:
    void Start();
    static void OnOkPressed();
    // The OK button's handler.
    void Ok() { OnOkPressed(); }

    // Serialized.
    UILabel* label;
};

class CardBoardHint : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(CardBoardHint, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void Start();
    void Update();
    void Dismiss();
    void Disarm();
    void PlayIn(float delaySeconds);
    void PlayOut(float delaySeconds);
    static bool get_Dismissed() { return Dismissed; }
    static void set_Dismissed(bool value) { Dismissed = value; }

    // Serialized, in this order.
    NuvraEngine::Component* hint;
    Kite::KiteTweener* dismissTweenA;
    Kite::KiteTweener* dismissTweenB;
    Kite::KiteTweener* dismissTweenC;
    Kite::KiteTweener* stateTween;
    float delay;
    bool firstShow;
    bool choiceDone;
    float elapsed;
    bool armed;
    bool disabled;
    bool out;

private:
    void Play(float delaySeconds, bool forward);
    static inline bool Dismissed = false;
};

class PauseBlocker : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PauseBlocker, NuvraEngine::ScriptBehaviour)
public:
    void OnEnable();
    void OnDisable();

    // Serialized.
    bool remembered;
};
} // namespace Game
