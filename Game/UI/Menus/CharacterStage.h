#pragma once
// CharacterStage: the main menu's stage of four character cards under one
// animator. In the menu it plays the opening, reveals characters unlocked
// since the last visit one by one, shows the lock card and the remaining
// points of every locked character and offers the four choice buttons;
// embedded in the character screen it focuses the shown character, slides
// aside for the tabs and zooms out when the screen closes. The animation
// clips' events call back into it (OnIntroEnded, OnUnlockEnded, ...).
//
//   stage->MarkEmbedded();            // before it starts: no opening
//   stage->FocusCharacter(2);
//   co_yield stage->Flash(2);

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
class Animator;
class Coroutine;
class GameObject;
} // namespace NuvraEngine

namespace Kite
{
class KiteButton;
class KiteTweenPosition;
class KiteTweenScale;
} // namespace Kite

namespace Game
{
class UILabel;

class CharacterStage : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(CharacterStage, NuvraEngine::ScriptBehaviour)
public:
    static constexpr int32_t kCards = 4;
    static constexpr float kPopFrameRate = 30.0f;

    void ManagedConstructor() override;
    void Awake();
    void Start();
    void Update();

    // The character screen's operations.
    void MarkEmbedded() { embedded = true; }
    void FocusCharacter(int32_t character);
    void SlideOutForward();
    void SlideOutBackward();
    void SlideInBackward();
    void SlideInForward();
    void ReturnFromFocus() { ZoomOut(focused); }
    void ReturnToOverview() { ZoomOutFromTabs(); }

    // The main menu's widgets.
    void ChooseCharacter0() { ChooseCharacter(0); }
    void ChooseCharacter1() { ChooseCharacter(1); }
    void ChooseCharacter2() { ChooseCharacter(2); }
    void ChooseCharacter3() { ChooseCharacter(3); }
    void ChooseCharacter(int32_t character);
    void SelectButton0() { SelectButton(0); }
    void SelectButton1() { SelectButton(1); }
    void SelectButton2() { SelectButton(2); }
    void SelectButton3() { SelectButton(3); }
    void SelectButton(int32_t character);
    // The flash routine of object index (any other value: object 0).
    NuvraEngine::Coroutine* Flash(int32_t index);
    void SetButtonsVisible(bool visible);
    static void OpenCharacterScreen(int32_t character);

    // The animation clips' events.
    void OnIntroEnded();
    void OnOverviewReached();
    void OnZoomedOut();
    void OnUnlockEnded();
    void PopCard0(System::String* text) { PopCard(0, text); }
    void PopCard1(System::String* text) { PopCard(1, text); }
    void PopCard2(System::String* text) { PopCard(2, text); }
    void PopCard3(System::String* text) { PopCard(3, text); }
    // "scale|frames": card K's scale tween to that scale over frames/30 s.
    void PopCard(int32_t card, System::String* text);
    void ResetSlide();
    void ShowNewBadge(int32_t character);

    void RefreshUnlockStates();
    void ApplyLockVisuals();
    void RefreshRemainingTexts();
    void PlayIntro();
    void PlayUnlock(int32_t character);
    void ZoomOut(int32_t character);
    void ZoomOutFromTabs();
    // The remaining-points sentence of a character (shared with the character screen).
    static System::String* RemainingSentence(int32_t character, int32_t remaining);
    // The points character K still needs before it unlocks.
    int32_t RemainingToUnlock(int32_t character);

    bool IsUnlocked(int32_t character);
    bool IsJustUnlocked(int32_t character);

    // Serialized, in this order.
    System::ArrayOf<NuvraEngine::GameObject*>* cards;
    System::ArrayOf<Kite::KiteTweenScale*>* cardScaleTweens;
    System::ArrayOf<Kite::KiteButton*>* characterButtons;
    System::ArrayOf<NuvraEngine::GameObject*>* newBadges;
    System::ArrayOf<UILabel*>* remainingTexts;
    System::ArrayOf<NuvraEngine::GameObject*>* highlights;
    System::ArrayOf<NuvraEngine::GameObject*>* flashObjects;
    float flashDuration;
    float focusDelay;
    Kite::KiteTweenPosition* slideTweenA;
    Kite::KiteTweenPosition* slideTweenB;
    // Run time.
    NuvraEngine::Animator* animator;
    bool unlocked1;
    bool unlocked2;
    bool unlocked3;
    bool justUnlocked1;
    bool justUnlocked2;
    bool justUnlocked3;
    bool introPlaying;
    bool unlockPlaying;
    bool transitioning;
    bool embedded;
    int32_t focused;
    NuvraEngine::Vector3 slideHome;
    System::String* lastLanguage;
    // The selected choice button as last seen, for the desktop's Return.
    NuvraEngine::GameObject* submitTarget;

private:
    void SetLockCard(int32_t character, NuvraEngine::GameObject* card, UILabel* text, bool faceBack, bool isUnlocked);
    void UpdateRemainingText(int32_t character, UILabel* text);
    void JumpToFocusState();
    void StepSelectionOnArrows();
    void SetJustUnlocked(int32_t character, bool value);
    Nuvra::Vorpex::ManagedEnumerator OpeningRoutine();
    Nuvra::Vorpex::ManagedEnumerator FocusRoutine(int32_t character, bool isNew);
    Nuvra::Vorpex::ManagedEnumerator FlashRoutine(NuvraEngine::GameObject* target);
};
} // namespace Game
