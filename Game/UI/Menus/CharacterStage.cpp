/*
 * Runs the card stage as an exchange with its animator: a method sets a flag and a trigger or
 * parameter, and a clip event later clears the flag and puts the parameter back to -1. Unlock
 * state is first copied from the flow controller and the stored flags into fields, and the cards'
 * rotation and labels are then drawn from those fields, so a refresh has to come before the
 * visuals. Awake must have found the animator before anything plays. Start then launches the
 * opening or, when embedded, only draws the locks. Choosing a card starts its focus, opens the
 * character screen and hides the buttons until a clip event shows them again.
 */
#include "Game/UI/Menus/CharacterStage.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Flow/FlowNames.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/CutsceneDirector.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Run/Tables/TableReaders.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Menus/MainMenuPanel.h"
#include "Game/UI/Menus/MenuNames.h"
#include "Game/UI/Menus/MenuSupport.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/UI/Toolkit/UICamera.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Platform/Input.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/Controls/ToolkitKeyNavigation.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/Tweens/KiteTweenKinds.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
using namespace MenuSupport;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

constexpr int32_t kNone = -1;
constexpr float kHalfTurn = 180.0f;
constexpr int32_t kHoverState = 1;

// Takes the raw pointer through Obj's arrow operator, so animator calls go the same way as the
// Obj<T>(x)-> calls in the rest of the class.
NuvraEngine::Animator* Live(NuvraEngine::Animator* animator)
{
    return Obj<NuvraEngine::Animator>(animator).operator->();
}

// Builds the values for a localized sentence: element 0 is the boxed count, element 1 the
// character's name. A null name gives a one-element array, so a remaining count of 5 without a
// name becomes just [5].
System::ArrayOf<System::Object*>* Arguments(int32_t remaining, System::String* name)
{
    auto* args = Nuvra::Vorpex::NewArray<System::Object*>(name != nullptr ? 2 : 1);
    (*args)[0] = Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<int32_t>(), &remaining);
    if (name != nullptr)
        (*args)[1] = name;
    return args;
}
} // namespace

void CharacterStage::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    flashDuration = 0.2f;
    focusDelay = 0.1f;
    focused = kNone;
    lastLanguage = NewString("");
}

void CharacterStage::Awake()
{
    if (GameObject* self = get_gameObject())
        animator = self->GetComponentInChildren<NuvraEngine::Animator>();
    // Taken before any slide has moved the stage, because ResetSlide later puts this position
    // back.
    slideHome = Obj<Kite::KiteTweenPosition>(slideTweenA)->get_transform()->get_localPosition();
    // The choice buttons call back by name, so the prefab needs no callback lists.
    static const char* const kChoices[] = {"ChooseCharacter0", "ChooseCharacter1", "ChooseCharacter2",
                                           "ChooseCharacter3"};
    for (int32_t k = 0; k < kCards; ++k)
        if (Kite::KiteButton* button = At(characterButtons, k); Obj<Kite::KiteButton>(button))
            Kite::EventDelegate::Add(button->onClick, this, NewString(kChoices[k]));
    // Nothing can be chosen until the intro's end shows the buttons.
    SetButtonsVisible(false);
    for (int32_t k = 0; k < kCards; ++k)
        SetActive(At(highlights, k), false);
}

// MarkEmbedded has to be called before this runs, since the flag is read once to pick the path.
// The opening does its own refresh after the cutscene, while an embedded stage needs its locks
// drawn right away.
void CharacterStage::Start()
{
    SetButtonsVisible(false);
    if (!embedded)
    {
        StartCoroutine(OpeningRoutine());
        return;
    }
    RefreshUnlockStates();
    ApplyLockVisuals();
}

void CharacterStage::Update()
{
    // The arrows step from the button the previous frame left in submitTarget, so they come before
    // the Return helper is handed that field.
    StepSelectionOnArrows();
    SubmitSelectedOnReturn(get_gameObject(), submitTarget);
    // With the debug overlay up and no controller in use, the highlights are forced off and the
    // hover test is skipped.
    if (DebugOverlay::IsVisible() && !ControllerActive())
    {
        for (int32_t k = 0; k < kCards; ++k)
            SetActive(At(highlights, k), false);
    }
    else
    {
        for (int32_t k = 0; k < kCards; ++k)
        {
            Kite::KiteButton* button = At(characterButtons, k);
            if (!Obj<Kite::KiteButton>(button) || !Obj<GameObject>(button->tweenTarget))
                continue;
            const bool hovered = button->get_State() == static_cast<Kite::ButtonState>(kHoverState);
            // Switched only on a change, so the object is not set again in every frame of a hover.
            if (button->tweenTarget->get_activeSelf() != hovered)
                button->tweenTarget->SetActive(hovered);
        }
    }
    System::String* language = Localization::GetLanguage();
    // Compares the text and not the pointers, since two string objects can hold the same language.
    // A change rewrites the sentences but leaves the cards' rotation alone.
    if (Utf8(language) != Utf8(lastLanguage))
    {
        RefreshRemainingTexts();
        lastLanguage = language;
    }
}

// Character 0 has no lock field and counts as unlocked, as does any number outside 1 to 3.
bool CharacterStage::IsUnlocked(int32_t character)
{
    return character == 1 ? unlocked1 : character == 2 ? unlocked2 : character == 3 ? unlocked3 : true;
}

// Falls the other way from IsUnlocked: character 0 and unknown numbers are never waiting for a
// reveal.
bool CharacterStage::IsJustUnlocked(int32_t character)
{
    return character == 1 ? justUnlocked1 : character == 2 ? justUnlocked2 : character == 3 && justUnlocked3;
}

void CharacterStage::SetJustUnlocked(int32_t character, bool value)
{
    if (character == 1)
        justUnlocked1 = value;
    else if (character == 2)
        justUnlocked2 = value;
    else if (character == 3)
        justUnlocked3 = value;
}

// Copies the unlock state into the fields that the visuals and the opening read. As the stored
// reveal flags are cleared on the way, a second call finds them false and resets the justUnlocked
// fields too; the end of OpeningRoutine relies on this.
void CharacterStage::RefreshUnlockStates()
{
    GameFlowController* flow = Obj<GameFlowController>(GameFlowController::get_Instance()).operator->();
    unlocked1 = flow->IsCharacterUnlocked(1) != 0;
    unlocked2 = flow->IsCharacterUnlocked(2) != 0;
    unlocked3 = flow->IsCharacterUnlocked(3) != 0;
    // Read once and cleared at once: a reveal is offered once per unlock.
    for (int32_t k = 1; k <= 3; ++k)
    {
        // The key table starts at character 1, so character 3 uses entry 2.
        const char* key = MenuNames::kJustUnlockedKeys[k - 1];
        SetJustUnlocked(k, GetFlag(key, false));
        SetFlag(key, false);
    }
}

// A card shows its back while it is locked or still waiting for its reveal, but its sentence shows
// only while it is locked. A newly unlocked character therefore has its back to the viewer and no
// label. The texts have no entry for character 0, hence k - 1 beside cards[k].
void CharacterStage::ApplyLockVisuals()
{
    for (int32_t k = 1; k <= 3; ++k)
        SetLockCard(k, At(cards, k), At(remainingTexts, k - 1), !IsUnlocked(k) || IsJustUnlocked(k), IsUnlocked(k));
}

void CharacterStage::SetLockCard(int32_t character, GameObject* card, UILabel* text, bool faceBack, bool isUnlocked)
{
    NuvraEngine::Transform* transform = Obj<GameObject>(card)->get_transform();
    const NuvraEngine::Vector3 angles = transform->get_localEulerAngles();
    // Only the turn about y changes, to 180 or 0 degrees; the card's own tilt in x and z is kept.
    transform->set_localRotation(NuvraEngine::Quaternion::Euler(angles.x, faceBack ? kHalfTurn : 0.0f, angles.z));
    Obj<UILabel>(text)->set_enabled(!isUnlocked);
    // Comes after the label is switched on, because it may switch it off again when no points
    // remain.
    UpdateRemainingText(character, text);
}

// The requirement, a character and a rank, is stored on the player object of the character to be
// unlocked. Callers treat zero or less as met, and SelectButton does not ask for character 0.
int32_t CharacterStage::RemainingToUnlock(int32_t character)
{
    PlayerCharacter* player = PlayerOf(character);
    return AchievementManager::GetRemaining(player->unlockRequirementCharacter, player->unlockRequirementRank);
}

// Builds the sentence in one of two ways. The special language has a whole sentence for each
// character, and the other languages share one sentence that takes the name as a second value. The
// singular is used for exactly 1, so 0 takes the plural.
System::String* CharacterStage::RemainingSentence(int32_t character, int32_t remaining)
{
    const bool one = remaining == 1;
    if (Utf8(Localization::GetLanguage()) == MenuNames::kSpecialLanguage)
    {
        // For character 2 with 5 points left this is the plural prefix followed by "2". The name
        // is part of that sentence, so only the count is passed.
        const std::string key = std::string(one ? MenuNames::kRemainingSingularPerCharacter
                                                : MenuNames::kRemainingPluralPerCharacter) +
                                std::to_string(character);
        return Localization::Format(Text(key), Arguments(remaining, nullptr));
    }
    System::String* name = Localization::Get(Text(MenuNames::kCharacterNamePrefix + std::to_string(character)));
    return Localization::Format(NewString(one ? MenuNames::kRemainingSingular : MenuNames::kRemainingPlural),
                                Arguments(remaining, name));
}

// Writes the sentence and can hide the label, but never shows it; SetLockCard does that. A
// language change can thus call this without bringing back the label of an unlocked character.
void CharacterStage::UpdateRemainingText(int32_t character, UILabel* text)
{
    const int32_t remaining = RemainingToUnlock(character);
    Obj<UILabel> label(text);
    label->set_text(RemainingSentence(character, remaining));
    if (remaining <= 0)
        label->set_enabled(false);
}

void CharacterStage::RefreshRemainingTexts()
{
    for (int32_t k = 1; k <= 3; ++k)
        UpdateRemainingText(k, At(remainingTexts, k - 1));
}

// OpeningRoutine waits on introPlaying, so the intro clip has to raise OnIntroEnded or the opening
// never goes on.
void CharacterStage::PlayIntro()
{
    introPlaying = true;
    Live(animator)->SetTrigger(NewString(MenuNames::kIntroTrigger));
}

// Starts the reveal clip of one character. The parameter keeps the number until OnUnlockEnded sets
// it to -1 and clears the flag that OpeningRoutine waits on.
void CharacterStage::PlayUnlock(int32_t character)
{
    unlockPlaying = true;
    Live(animator)->SetInteger(NewString(MenuNames::kUnlockParameter), character);
    // Characters 1, 2 and 3 map to sounds 0, 1 and 2; any other number falls back to sound 0.
    const int32_t sound = character == 2 ? 1 : character == 3 ? 2 : 0;
    PlaySound(MenuNames::kUnlockSounds[sound]);
}

// Plays the stage's entry in strict order: wait for a running cutscene, draw the locks, play the
// intro, then reveal the new characters one at a time. Each wait checks its flag again once a
// frame.
Nuvra::Vorpex::ManagedEnumerator CharacterStage::OpeningRoutine()
{
    while (CutsceneDirector::get_IsPlaying())
        co_yield nullptr;
    RefreshUnlockStates();
    ApplyLockVisuals();
    PlayIntro();
    while (introPlaying)
        co_yield nullptr;
    // With characters 1 and 3 new, k = 1 plays its reveal and k = 2 is skipped. At k = 3 the inner
    // loop finds character 1 still marked, clears it and redraws, so card 1 faces front while card
    // 3 is revealed.
    for (int32_t k = 1; k <= 3; ++k)
    {
        if (!IsUnlocked(k) || !IsJustUnlocked(k))
            continue;
        // An earlier card still waiting for its reveal turns to its front first.
        for (int32_t j = k - 1; j >= 1; --j)
            if (IsJustUnlocked(j))
            {
                SetJustUnlocked(j, false);
                ApplyLockVisuals();
            }
        PlayUnlock(k);
        while (unlockPlaying)
            co_yield nullptr;
    }
    SetButtonsVisible(true);
    // Entering the state at normalized time 1 puts the animator at its end, so no motion into the
    // idle pose is seen.
    Live(animator)->PlayByName(NewString(MenuNames::kIdleState), 0, 1.0f);
    // The frame in between lets the animator take up the idle state before the cards are turned by
    // code.
    co_yield nullptr;
    // The stored flags were cleared by the first refresh, so this one resets the reveal marks and
    // the last revealed card is drawn with its front.
    RefreshUnlockStates();
    ApplyLockVisuals();
}

void CharacterStage::StepSelectionOnArrows()
{
    // The desktop's arrows step between the shown choice buttons from the
    // one selected up to this frame (the same step the event camera's key
    // navigation takes, so both agree when both run).
    constexpr int32_t kRightArrow = 275;
    constexpr int32_t kLeftArrow = 276;
    // Right wins when both keys go down in the same frame.
    const int32_t step = NuvraEngine::Input::GetKeyDownInt(kRightArrow) ? 1 : NuvraEngine::Input::GetKeyDownInt(kLeftArrow) ? -1 : 0;
    if (step == 0 || !Obj<GameObject>(submitTarget))
        return;
    for (int32_t k = 0; k < kCards; ++k)
    {
        Kite::KiteButton* button = At(characterButtons, k);
        if (!Obj<Kite::KiteButton>(button) || button->get_gameObject() != submitTarget)
            continue;
        const int32_t next = k + step;
        // The ends do not wrap: a right step from card 3 gives 4, which leaves the selection where
        // it is.
        if (next < 0 || next >= kCards)
            return;
        GameObject* target = Obj<Kite::KiteButton>(At(characterButtons, next))->get_gameObject();
        // A hidden neighbour also ends the step; it does not look for the next card beyond it.
        if (!target->get_activeInHierarchy())
            return;
        UICamera::SetSelection(target, UICamera::InputScheme::Controller);
        // Updated at once, so the Return helper that follows in Update is given the new button.
        submitTarget = target;
        SelectButton(next);
        return;
    }
}

void CharacterStage::ChooseCharacter(int32_t character)
{
    // OnIntroEnded already shows the buttons while reveals may still be playing, so a click during
    // a reveal has to be turned away here.
    if (!TryStartScreenTransition() || unlockPlaying)
        return;
    PlaySound(MenuNames::kSelectSound);
    // A locked card still answers with the sound, but it stores no choice and opens nothing.
    if (character >= 1 && !IsUnlocked(character))
        return;
    SetStoredInt(MenuNames::kChosenCharacterKey, character);
    GameFlowController* flow = Obj<GameFlowController>(GameFlowController::get_Instance()).operator->();
    // Character 0 asks the flow controller; the others read a stored flag whose key is the number
    // followed by the suffix, so character 2's key begins with "2".
    const bool isNew = character == 0 ? flow->IsFirstCharacterNew()
                                      : GetFlag(std::to_string(character) + MenuNames::kCharacterNewSuffix, false);
    StartCoroutine(FocusRoutine(character, isNew));
    SetButtonsVisible(false);
    OpenCharacterScreen(character);
    // Badges exist for characters 1 to 3 only, so character 1 owns entry 0.
    if (character >= 1)
        SetActive(At(newBadges, character - 1), false);
}

// Uses nothing of the stage itself and is therefore static. If the main menu panel is not found,
// it returns without opening anything.
void CharacterStage::OpenCharacterScreen(int32_t character)
{
    Kite::ToolkitPanel* panel = FindAndActivatePanel(FlowNames::kMainMenuPanel);
    if (!Obj<Kite::ToolkitPanel>(panel))
        return;
    Obj<MainMenuPanel>(panel->get_gameObject()->GetComponent<MainMenuPanel>())->OpenCharacter(character);
}

// Marks the transition before the wait, so the stage already counts as moving during focusDelay.
// The mark stays set until OnIntroEnded, OnOverviewReached or OnZoomedOut clears it.
Nuvra::Vorpex::ManagedEnumerator CharacterStage::FocusRoutine(int32_t character, bool isNew)
{
    transitioning = true;
    focused = character;
    co_yield NuvraEngine::WaitForSeconds::New(focusDelay);
    // A new character is focused by a trigger that carries no number. Otherwise the integer
    // parameter names the card and stays set until a zoom-out or the overview puts it back to -1.
    if (isNew)
        Live(animator)->SetTrigger(NewString(MenuNames::kNewFocusTrigger));
    else
        Live(animator)->SetInteger(NewString(MenuNames::kFocusParameter), character);
}

// Makes one button the starting selection by clearing the mark on the other three. The message is
// hidden only for a character with nothing left to earn; for a locked one it is left as it is.
void CharacterStage::SelectButton(int32_t character)
{
    for (int32_t k = 0; k < kCards; ++k)
    {
        Kite::KiteButton* button = At(characterButtons, k);
        Kite::ToolkitKeyNavigation* navigation =
            Obj<Kite::KiteButton>(button)->get_gameObject()->GetComponent<Kite::ToolkitKeyNavigation>();
        if (Obj<Kite::ToolkitKeyNavigation>(navigation))
            navigation->startsSelected = k == character;
    }
    UiManager* manager = UiManager::get_Instance();
    if (!Obj<UiManager>(manager))
        return;
    if (character == 0 || RemainingToUnlock(character) <= 0)
        manager->HideMessage();
}

NuvraEngine::Coroutine* CharacterStage::Flash(int32_t index)
{
    const int32_t slot = index >= 0 && index < kCards ? index : 0;
    return StartCoroutine(FlashRoutine(At(flashObjects, slot)));
}

Nuvra::Vorpex::ManagedEnumerator CharacterStage::FlashRoutine(GameObject* target)
{
    SetActive(target, true);
    co_yield NuvraEngine::WaitForSeconds::New(flashDuration);
    // The object may have been destroyed during the wait, so it is tested again before it is
    // switched off.
    if (Obj<GameObject>(target))
        target->SetActive(false);
}

// Showing also renews the starting selection, while hiding stops after the objects are switched
// off. The order matters when showing: first the buttons become active, then the marks are set,
// and only then is the selection made.
void CharacterStage::SetButtonsVisible(bool visible)
{
    for (int32_t k = 0; k < kCards; ++k)
        Obj<Kite::KiteButton>(At(characterButtons, k))->get_gameObject()->SetActive(visible);
    if (!visible)
        return;
    // The registry's character (the start switch's, or the last one shown)
    // is the card that starts selected.
    EntityRegistry* registry = EntityRegistry::get_Instance();
    // Without a registry card 0 is taken. A number outside 0 to 3 leaves the marks as they were.
    const int32_t current = Obj<EntityRegistry>(registry) ? registry->get_SelectedCharacter() : 0;
    if (current >= 0 && current < kCards)
        for (int32_t k = 0; k < kCards; ++k)
            if (Kite::ToolkitKeyNavigation* navigation =
                    Obj<Kite::KiteButton>(At(characterButtons, k))->get_gameObject()->GetComponent<Kite::ToolkitKeyNavigation>())
                navigation->startsSelected = k == current;
    SelectStartingNavigation(get_gameObject());
}

// Shows a character without any camera travel by entering its focus state at the end; character 2
// uses the prefix followed by "2". Neither the focus parameter nor the transition flag is touched.
void CharacterStage::FocusCharacter(int32_t character)
{
    focused = character;
    Live(animator)->PlayByName(Text(MenuNames::kFocusStatePrefix + std::to_string(character)), 0, 1.0f);
}

// Needs a focused card: after a zoom-out focused is -1, which would build a state name ending in
// "-1". The slide methods call this, so FocusCharacter or a choice has to come first.
void CharacterStage::JumpToFocusState()
{
    Live(animator)->PlayByName(Text(MenuNames::kFocusStatePrefix + std::to_string(focused)), 0, 1.0f);
}

// Each slide tween serves one way out and the matching way back: A leaves forward and returns
// backward, B the reverse. The flag is true for leaving and false for returning.
void CharacterStage::SlideOutForward()
{
    RestartTween(slideTweenA, true);
    JumpToFocusState();
}

void CharacterStage::SlideOutBackward()
{
    RestartTween(slideTweenB, true);
    JumpToFocusState();
}

void CharacterStage::SlideInBackward()
{
    RestartTween(slideTweenA, false);
    JumpToFocusState();
}

void CharacterStage::SlideInForward()
{
    RestartTween(slideTweenB, false);
    JumpToFocusState();
}

// The focus parameter is cleared before the zoom-out is requested, so the animator is not asked
// for both at once. ReturnFromFocus passes focused by value, so resetting the field at the end
// does not change the number sent.
void CharacterStage::ZoomOut(int32_t character)
{
    transitioning = true;
    Live(animator)->SetInteger(NewString(MenuNames::kFocusParameter), kNone);
    Live(animator)->SetInteger(NewString(MenuNames::kZoomOutParameter), character);
    focused = kNone;
}

// Goes back by replaying the intro and not a card's zoom-out, so it finishes in OnIntroEnded,
// which shows the buttons.
void CharacterStage::ZoomOutFromTabs()
{
    transitioning = true;
    Live(animator)->SetInteger(NewString(MenuNames::kFocusParameter), kNone);
    PlayIntro();
    focused = kNone;
}

void CharacterStage::OnIntroEnded()
{
    introPlaying = false;
    transitioning = false;
    SetButtonsVisible(true);
}

void CharacterStage::OnOverviewReached()
{
    // Acts only while a transition is marked, so a repeated event does not read and clear the
    // reveal flags again.
    if (!transitioning)
        return;
    transitioning = false;
    Live(animator)->SetInteger(NewString(MenuNames::kFocusParameter), kNone);
    RefreshUnlockStates();
    ApplyLockVisuals();
}

void CharacterStage::OnZoomedOut()
{
    transitioning = false;
    // The request is withdrawn once it is done, so the animator does not find the same zoom-out
    // still set.
    Live(animator)->SetInteger(NewString(MenuNames::kZoomOutParameter), kNone);
    SetButtonsVisible(true);
}

void CharacterStage::OnUnlockEnded()
{
    unlockPlaying = false;
    Live(animator)->SetInteger(NewString(MenuNames::kUnlockParameter), kNone);
}

void CharacterStage::PopCard(int32_t card, System::String* text)
{
    // Parsed and checked in full before the card changes: a text without
    // the '|' or with a malformed number raises the runtime's error.
    const std::string value = Utf8(Required(text));
    const size_t bar = value.find('|');
    if (bar == std::string::npos)
        Nuvra::Vorpex::RaiseException(System::IndexOutOfRangeException::VorpexClass(),
                                      "Index was outside the bounds of the array.");
    // Anything after a second bar is ignored: in "1.2|15|x" the bars are at 3 and 6, so two
    // characters are read from position 4, giving 15.
    const size_t second = value.find('|', bar + 1);
    const float scale = TableReaders::ParseFloat(std::string_view(value).substr(0, bar));
    const int32_t frames = TableReaders::ParseInt(
        std::string_view(value).substr(bar + 1, second == std::string::npos ? std::string::npos : second - bar - 1));
    Kite::KiteTweenScale* tween = At(cardScaleTweens, card);
    GameObject* target = At(cards, card);
    Obj<Kite::KiteTweenScale> live(tween);
    // Starts from the scale the card has now, so a pop that interrupts another goes on without a
    // jump.
    live->from = Obj<GameObject>(target)->get_transform()->get_localScale();
    live->to = NuvraEngine::Vector3(scale, scale, scale);
    // Frames become seconds at 30 a second, so "1.2|15" grows to 1.2 in 0.5 s. Ends and duration
    // are set before the restart so that it plays with the new values.
    live->duration = static_cast<float>(frames) / kPopFrameRate;
    live->ResetToBeginning();
    live->PlayForward();
}

void CharacterStage::ResetSlide()
{
    Obj<Kite::KiteTweenPosition>(slideTweenA)->get_transform()->set_localPosition(slideHome);
}

void CharacterStage::ShowNewBadge(int32_t character)
{
    // Other numbers, character 0 among them, have no badge and are ignored.
    if (character >= 1 && character <= 3)
        SetActive(At(newBadges, character - 1), true);
}
} // namespace Game

// The buttons' callbacks are bound by name in Awake, so those methods have to be listed here; a
// renamed one must change in both places. The fields follow the order of their declaration in the
// class.
VORPEX_BEGIN_CLASS(Game::CharacterStage, "Game", "CharacterStage", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(cards, kFieldPublic)
    VORPEX_FIELD(cardScaleTweens, kFieldPublic)
    VORPEX_FIELD(characterButtons, kFieldPublic)
    VORPEX_FIELD(newBadges, kFieldPublic)
    VORPEX_FIELD(remainingTexts, kFieldPublic)
    VORPEX_FIELD(highlights, kFieldPublic)
    VORPEX_FIELD(flashObjects, kFieldPublic)
    VORPEX_FIELD(flashDuration, kFieldPublic)
    VORPEX_FIELD(focusDelay, kFieldPublic)
    VORPEX_FIELD(slideTweenA, kFieldPublic)
    VORPEX_FIELD(slideTweenB, kFieldPublic)
    VORPEX_FIELD(animator, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(unlocked1, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(unlocked2, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(unlocked3, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(justUnlocked1, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(justUnlocked2, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(justUnlocked3, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(introPlaying, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(unlockPlaying, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(transitioning, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(embedded, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(focused, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(slideHome, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lastLanguage, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(submitTarget, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(ChooseCharacter0)
    VORPEX_METHOD(ChooseCharacter1)
    VORPEX_METHOD(ChooseCharacter2)
    VORPEX_METHOD(ChooseCharacter3)
    VORPEX_METHOD(SelectButton0)
    VORPEX_METHOD(SelectButton1)
    VORPEX_METHOD(SelectButton2)
    VORPEX_METHOD(SelectButton3)
    VORPEX_METHOD(OnIntroEnded)
    VORPEX_METHOD(OnOverviewReached)
    VORPEX_METHOD(OnZoomedOut)
    VORPEX_METHOD(OnUnlockEnded)
    VORPEX_METHOD(PopCard0)
    VORPEX_METHOD(PopCard1)
    VORPEX_METHOD(PopCard2)
    VORPEX_METHOD(PopCard3)
    VORPEX_METHOD(ResetSlide)
    VORPEX_METHOD(ShowNewBadge)
VORPEX_END_CLASS()
