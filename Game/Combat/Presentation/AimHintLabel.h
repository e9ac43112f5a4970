#pragma once
// AimHintLabel: the text shown while the player aims a skill. The input
// controller shows it with a hint record when aiming starts again and hides
// it once the aim points are collected. A shown hint takes its text from one
// of two key lists (the primary one while the debug overlay is up), its
// colour and size from the record, and plays up to three tweens from the
// label's stored starts to the record's ends. With autoHide it hides after
// displayTime; with repeat it shows itself again after displayTime, so a
// repeating hint keeps coming back until the controller dismisses it.
//
//   if (AimHintLabel* hint = AimHintLabel::get_Instance())
//       hint->Show(hint->HintFor(kind));   // the controller's restart of aiming
//   hint->Dismiss();                       // the aim points are collected

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace Kite
{
class KiteTweener;
}

namespace Game
{
class UILabel;

class AimHint : public System::Object
{
    VORPEX_CLASS(AimHint, System::Object)
public:
    void ManagedConstructor() override;

    // Serialized, in this order.
    int32_t keyIndex;
    int32_t fontSize;
    NuvraEngine::Color color;
    bool useTweenA;
    bool useTweenB;
    bool useTweenC;
    NuvraEngine::Vector3 endA;
    NuvraEngine::Vector3 endB;
    NuvraEngine::Vector3 endC;
    int32_t tweenStyleA;
    int32_t tweenStyleB;
    int32_t tweenStyleC;
    float displayTime;
    bool repeat;
    bool autoHide;
    bool pending;
};

class AimHintLabel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(AimHintLabel, NuvraEngine::ScriptBehaviour)
public:
    using KeyList = System::Collections::Generic::List<System::String*>;
    using HintList = System::Collections::Generic::List<AimHint*>;
    // The text the label holds until a hint is shown.
    static constexpr const char* kIdleKey = "aim_hint_idle";

    void ManagedConstructor() override;
    void Awake();
    void OnDestroy();
    void Start();
    void Show(AimHint* hint);
    void Hide();
    // Hide, and no pending auto-hide or repeat shows it again: the input
    // controller's call once the aim points are in.
    void Dismiss();
    void RefreshVisibility();
    // The hint of a hint kind (1-based into hints); null outside the list.
    AimHint* HintFor(int32_t hintKind);
    // The play message sent to an object after a delay; nothing in the game
    // calls it.
    static void PlayLater(NuvraEngine::ScriptBehaviour* host, NuvraEngine::GameObject* target, float delay);

    static AimHintLabel* get_Instance();

    // Serialized, in this order.
    UILabel* label;
    Kite::KiteTweener* tweenA;
    Kite::KiteTweener* tweenB;
    Kite::KiteTweener* tweenC;
    NuvraEngine::Vector3 startA;
    NuvraEngine::Vector3 startB;
    NuvraEngine::Vector3 startC;
    KeyList* keysPrimary;
    KeyList* keysSecondary;
    bool shown;
    // The hints the input controller shows, by hint kind.
    HintList* hints;

    static AimHintLabel* Instance;

private:
    Nuvra::Vorpex::ManagedEnumerator HideAfter(float seconds);
    Nuvra::Vorpex::ManagedEnumerator ShowAgainAfter(AimHint* hint, float seconds);
    static Nuvra::Vorpex::ManagedEnumerator PlayAfter(NuvraEngine::GameObject* target, float delay);
};
} // namespace Game
