#pragma once
// RewardCard: the pop-up card the reward reveals fill with a reward's
// title, caption and icon and play in and out. Its display lasts the show
// tween plus the three times of its second element (in, hold, out).
// Hiding marks it closing, so the next reset deactivates it even when it
// was never played.
//
//   card->Show(reference, title, caption, atlas, NewString("RewardCard"));
//   card->Play();    ...    card->Hide();

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Kite
{
class KiteAtlas;
class KiteSprite;
class KiteTweener;
}

namespace Game
{
class UILabel;

class RewardCard : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RewardCard, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void Start() { Init(); }
    void Init();
    void ResetCard();
    void ShowSecondElement();
    void Show(System::Object* reference, System::String* title, System::String* caption, Kite::KiteAtlas* atlas,
              System::String* spriteName);
    void Play();
    void Hide();
    float get_DisplayDuration() { return displayDuration; }
    void set_DisplayDuration(float value) { displayDuration = value; }
    bool get_Closing() { return closing; }

    // Serialized, in this order.
    UILabel* captionLabel;
    UILabel* titleLabel;
    Kite::KiteSprite* icon;
    Kite::KiteTweener* showTween;
    NuvraEngine::GameObject* root;
    NuvraEngine::GameObject* secondElement;
    float secondIn;
    float secondHold;
    float secondOut;
    // State.
    bool closing;
    float displayDuration;
};
} // namespace Game
