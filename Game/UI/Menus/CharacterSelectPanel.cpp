/*
 * Runs the character screen around two values, the shown character and the current tab, and
 * redraws the stage, tab pages, run-mode panels and badges from them. Awake connects the widgets,
 * Start settles the character and tab, and Refresh then leads through SelectCharacter into
 * RefreshModePanels and RefreshTabPage. Tab changes meet in SwitchTab, which hides the old page
 * before the new page, or the locked page in its place, is shown. A start press runs the
 * StartRunRoutine coroutine, which reaches LaunchRun directly or by way of the intro cutscene and
 * OnIntroFinished.
 */
#include "Game/UI/Menus/CharacterSelectPanel.h"

#include "Game/Combat/CharacterKindUtil.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Registry/ActiveCharacter.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/FlowEvents.h"
#include "Game/Orchestration/Flow/FlowNames.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/CutsceneDirector.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/UI/Manager/SlidingPanel.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/CharacterMenu/IndexedSlidingPanel.h"
#include "Game/UI/Menus/CharacterStage.h"
#include "Game/UI/Menus/MainMenuPanel.h"
#include "Game/UI/Menus/MenuNames.h"
#include "Game/UI/Menus/MenuSupport.h"
#include "Game/UI/Panels/Popups/OverlayToggle.h"
#include "Game/UI/Panels/Title/TitleMenu.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/UI/Toolkit/UICamera.h"
#include "Game/World/Pools/ItemDefinition.h"
#include "Game/World/Pools/ItemPool.h"
#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/KitPlayer.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/Events/EventDelegate.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/Tweens/KiteTweener.h"
#include "Platform/Vorpex/Delegate.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Input.h"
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

// Tab numbers index both `tabPages` and `tabButtons`, so the two arrays must keep the same order.
// Tab 0 has no constant; the code compares with a plain 0 where the stage has to slide.
constexpr int32_t kCharacterTab = 1;
constexpr int32_t kSkinsTab = 2;
constexpr int32_t kStoryTab = 3;
// In this launch mode Awake does not unlock character 0, StartRunRoutine plays no intro, and
// OnBackButton refuses to leave.
constexpr int32_t kDirectFlowMode = 2;
// Used by RestoreRunModeRoutine when no run mode has been stored yet.
constexpr int32_t kDefaultRunMode = 1;
// The desktop's keys for the tab actions and the debug keys.
constexpr int32_t kTabKey = 9;
constexpr int32_t kKeyU = 117;
constexpr int32_t kLeftArrow = 276;
constexpr int32_t kRightArrow = 275;
constexpr int32_t kAlpha7 = 55;
constexpr int32_t kAlpha8 = 56;
constexpr const char* kNextTabAction = "NextTab";
constexpr const char* kPreviousTabAction = "PreviousTab";
constexpr const char* kRunModeAction = "Details";

GameFlowController* Flow()
{
    return Obj<GameFlowController>(GameFlowController::get_Instance()).operator->();
}

// Builds a per-character save key with the number in front: character 3 and suffix "X" give "3X".
// Changing the format would orphan the flags already stored under it.
std::string Key(int32_t character, const char* suffix)
{
    return std::to_string(character) + suffix;
}

// The first input-kit player's action pressed this frame.
bool ActionPressed(const char* action)
{
    // Until the input kit reports ready there is no player to ask, so the action counts as not
    // pressed.
    Joyline::KitPlayer* player = Joyline::JoylineKit::get_isReady() ? Joyline::JoylineKit::GetPlayer(0) : nullptr;
    return player != nullptr && player->GetButtonDown(NewString(action));
}

} // namespace

// --- RunModePanel ---------------------------------------------------------------

void RunModePanel::SetSelected(bool value)
{
    // The flag is stored even when there is no highlight object, because PollRunModeAction reads
    // it to decide which mode comes next.
    selected = value;
    if (Obj<GameObject>(highlight))
        highlight->SetActive(value);
}

// Turns off only the visual. `selected` keeps its value, so the next run-mode action still toggles
// from the mode chosen last.
void RunModePanel::HideHighlight()
{
    if (Obj<GameObject>(highlight))
        highlight->SetActive(false);
}

// --- CharacterTabPage -----------------------------------------------------------

void CharacterTabPage::Show(int32_t character, bool forward)
{
    get_gameObject()->SetActive(true);
    // Must be set before Refresh below, whose panel loop runs only while `shown` is true.
    shown = true;
    for (int32_t i = 0; panels != nullptr && i < panels->GetLength(); ++i)
        if (IndexedSlidingPanel* panel = (*panels)[i]; Obj<IndexedSlidingPanel>(panel))
        {
            panel->get_gameObject()->SetActive(true);
            // `forward` gives the panels their direction of travel, which SwitchTab works out from
            // the old and new tab numbers.
            panel->Open(character, forward);
        }
    // The panels are open on the character now: this refreshes the title only.
    Refresh(character);
}

// Clears `shown` first, so a later Refresh changes the title but does not reopen the panels. The
// panels are told to close before the page object itself is switched off.
void CharacterTabPage::Hide(bool forward)
{
    shown = false;
    for (int32_t i = 0; panels != nullptr && i < panels->GetLength(); ++i)
        if (IndexedSlidingPanel* panel = (*panels)[i]; Obj<IndexedSlidingPanel>(panel))
            panel->Close(forward);
    get_gameObject()->SetActive(false);
}

// Brings the page in line with a character without a page change: closed panels are opened, open
// ones on another character are moved, and those already on it are left alone. The title is set
// whether or not the page is shown.
void CharacterTabPage::Refresh(int32_t character)
{
    // A shown page keeps its panels on its character: the first page of the
    // screen is made active without Show, and another character keeps the tab.
    for (int32_t i = 0; shown && panels != nullptr && i < panels->GetLength(); ++i)
    {
        IndexedSlidingPanel* panel = (*panels)[i];
        if (!Obj<IndexedSlidingPanel>(panel))
            continue;
        // This is the path for a page that RefreshTabPage marked as shown without calling Show:
        // its panels are still closed and have to be activated before they open.
        if (!panel->isOpen)
        {
            panel->get_gameObject()->SetActive(true);
            panel->Open(character, false);
        }
        else if (panel->index != character)
        {
            // An open panel only changes its index, so moving from character 1 to 2 on the same
            // tab does not close and reopen it.
            panel->SetIndex(character);
        }
    }
    // The title is optional: without a label or a key the method ends here, with the panels
    // already updated.
    if (!Obj<UILabel>(titleLabel) || titleKey == nullptr)
        return;
    // The name is looked up first and then passed as the single argument of the localized title
    // format, so the word order stays with the translation.
    System::String* name = Localization::Get(Text(MenuNames::kCharacterNamePrefix + std::to_string(character)));
    auto* args = Nuvra::Vorpex::NewArray<System::Object*>(1);
    (*args)[0] = name;
    titleLabel->set_text(Localization::Format(titleKey, args));
}

// --- CharacterSelectPanel -------------------------------------------------------

void CharacterSelectPanel::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    // Starts blocked, so OnStartButton and OnBackButton do nothing until Start or
    // InputUnblockRoutine clears the flag.
    busy = true;
}

CharacterTabPage* CharacterSelectPanel::PageAt(int32_t index)
{
    return Obj<CharacterTabPage>(At(tabPages, index)).operator->();
}

Kite::KiteButton* CharacterSelectPanel::TabButtonAt(int32_t index)
{
    return Obj<Kite::KiteButton>(At(tabButtons, index)).operator->();
}

// Prepares what does not depend on the chosen character: flow state, button callbacks, tab prompt
// and music. The character itself is settled in Start, which leaves room for PresetCharacter to be
// called in between.
void CharacterSelectPanel::Awake()
{
    GameFlowController* flow = Flow();
    flow->EnterCharacterScreenState();
    // Outside the direct flow mode character 0 is unlocked on every visit, so the screen has at
    // least one playable character.
    if (flow->launchMode != kDirectFlowMode)
        flow->SetCharacterUnlocked(0, 1);
    // The widgets call back by name: the run-mode buttons, the tabs, the arrows.
    static const char* const kTabHandlers[] = {"ShowTab0", "ShowTab1", "ShowTab2", "ShowTab3"};
    // The `kTabs` bound also protects the handler table, which has four names; a fifth button
    // would get no callback. The names must match methods registered in the class table at the
    // end.
    for (int32_t k = 0; tabButtons != nullptr && k < tabButtons->GetLength() && k < kTabs; ++k)
        if (Kite::KiteButton* button = (*tabButtons)[k]; Obj<Kite::KiteButton>(button))
            Kite::EventDelegate::Add(button->onClick, this, NewString(kTabHandlers[k]));
    // Both run-mode buttons share one handler, which tells them apart by the name of the pressed
    // object.
    if (widgets != nullptr)
        for (RunModePanel* panel : {widgets->modeOnePanel, widgets->modeTwoPanel})
            if (Obj<RunModePanel>(panel) && Obj<Kite::KiteButton>(panel->button))
                Kite::EventDelegate::Add(panel->button->onClick, this, NewString("OnStartPressed"));
    // Update calls this only when the input device changes, so the first placement has to be made
    // here.
    UpdateTabPrompt();
    StartCoroutine(InputUnblockRoutine());
    GameAudioManager::PlayMusic(MenuNames::kMenuTrack);
}

// Runs the unblock again whenever the screen is enabled, so `busy` is cleared one frame after it
// comes back.
void CharacterSelectPanel::OnEnable()
{
    StartCoroutine(InputUnblockRoutine());
}

// Clears `busy` after one frame. This delay matters mainly for a preset character, since Start
// clears the flag itself when there is no preset.
Nuvra::Vorpex::ManagedEnumerator CharacterSelectPanel::InputUnblockRoutine()
{
    co_yield nullptr;
    busy = false;
}

void CharacterSelectPanel::Start()
{
    RefreshStoryBadge();
    RefreshSkinsBadge();
    // The overlay is turned off if the panel carries a toggle; a panel without one is left as it
    // is.
    if (Kite::ToolkitPanel* overlay = GetOrCreatePanel(MenuNames::kMenuOverlayPanel); Obj<Kite::ToolkitPanel>(overlay))
        if (OverlayToggle* toggle = overlay->get_gameObject()->GetComponent<OverlayToggle>(); Obj<OverlayToggle>(toggle))
            toggle->Show(false);
    // Keeps the stage panel's object and the stage component below it; the `true` includes
    // inactive children in the search. If nothing is found `stage` stays unset, which is why its
    // later uses test it first.
    if (Kite::ToolkitPanel* panel = GetOrCreatePanel(MenuNames::kStagePanel); Obj<Kite::ToolkitPanel>(panel))
    {
        stagePanel = panel->get_gameObject();
        stage = stagePanel->GetComponentInChildren<CharacterStage>(true);
    }
    // Without a preset the character comes from the save store, 0 if none was stored, and the
    // stage is focused on it at once. With a preset the character is kept and the entry tween is
    // played instead, if there is one.
    if (!preset)
    {
        busy = false;
        character = GetStoredInt(MenuNames::kLastCharacterKey, 0);
        if (Obj<CharacterStage>(stage))
        {
            stage->MarkEmbedded();
            stage->FocusCharacter(character);
        }
    }
    else if (Obj<Kite::KiteTweener>(panelTween))
    {
        RestartTween(panelTween, true);
    }
    // Has to come before Refresh, which may replace it with the Character tab and then uses it to
    // pick the page and the button.
    tab = initialTab;
    Refresh();
    SelectStartingNavigation(get_gameObject());
}

// Call this before Start runs: Start reads `preset` to decide whether to load the stored
// character, which would overwrite a value set without the flag.
void CharacterSelectPanel::PresetCharacter(int32_t value)
{
    preset = true;
    character = value;
}

// Answers from the values cached by the last RefreshTabPage. Skins need both the character and its
// skins unlocked; the other tabs need the character alone.
bool CharacterSelectPanel::IsTabUnlocked(bool skinsTab)
{
    return skinsTab ? unlocked && skinsUnlocked : unlocked;
}

void CharacterSelectPanel::Refresh()
{
    // A character still flagged as new opens on the Character tab whatever tab was current. The
    // flag is cleared at the same time, so this happens once per character.
    const std::string key = Key(character, MenuNames::kCharacterNewSuffix);
    if (GetFlag(key, false))
    {
        SetFlag(key, false);
        tab = kCharacterTab;
    }
    SelectCharacter(character);
}

// Makes a character the shown one and redraws what depends on it. The registry and its player are
// switched first, then `character` and `unlocked` are stored, because RefreshModePanels and
// RefreshTabPage read those fields rather than a parameter.
void CharacterSelectPanel::SelectCharacter(int32_t value)
{
    Obj<EntityRegistry>(EntityRegistry::get_Instance())->set_SelectedCharacter(value);
    // The registry's player is read every frame (camera, input): the shown
    // character's player is woken and kept out of sight behind the menus.
    ShowPlayerOf(value);
    AchievementManager::ApplyPlayerState(false);
    Flow()->ResetRunCounters();
    character = value;
    unlocked = Flow()->IsCharacterUnlocked(value) != 0;
    RefreshModePanels();
    RefreshTabPage(false);
    // The tab index came from content or the save store: checked where it indexes.
    TabButtonAt(tab)->set_IsEnabled(false);
    // Comes after RefreshTabPage, which marks an available page as shown. Before that mark,
    // Refresh would set the title but open no panels.
    PageAt(tab)->Refresh(value);
}

// Decides whether the current tab shows its own page or the locked page, and renews the cached
// unlock values on the way. It reads `tab` and `character`, so both must be set before the call.
void CharacterSelectPanel::RefreshTabPage(bool forward)
{
    unlocked = Flow()->IsCharacterUnlocked(character) != 0;
    AchievementManager* ranks = Obj<AchievementManager>(AchievementManager::get_Instance()).operator->();
    skinsUnlocked = ranks->AreSkinsUnlocked(character);
    // The skins test applies only to an unlocked character. On tab 2 an unlocked character without
    // skins gives false, and so does a locked character; on tab 1 the unlocked character gives
    // true whatever its skins.
    const bool available = tab == kSkinsTab && unlocked ? skinsUnlocked : unlocked;
    CharacterTabPage* page = PageAt(tab);
    CharacterTabPage* locked = Obj<CharacterTabPage>(lockedPage).operator->();
    if (available)
    {
        page->get_gameObject()->SetActive(true);
        // Set without opening the panels: the caller follows with Refresh or Show, which does
        // that.
        page->shown = true;
        if (locked->get_gameObject()->get_activeInHierarchy())
            locked->Hide(forward);
        return;
    }
    page->get_gameObject()->SetActive(false);
    locked->get_gameObject()->SetActive(true);
    // Set before Show so the locked page already knows its case: true for an unlocked character
    // whose skins are missing, false when the character itself is locked.
    locked->skinsOnly = tab == kSkinsTab && unlocked;
    locked->Show(character, forward);
}

// Performs the change for every tab entry point; the callers have already passed the transition
// gate and played the sound. The old page is closed and its button enabled again before `tab`
// changes, and the new button is disabled at the end, so the button of the current tab is the
// disabled one.
void CharacterSelectPanel::SwitchTab(int32_t newTab)
{
    const int32_t old = tab;
    // A tab from outside the four pages is refused before anything changes.
    PageAt(newTab);
    // Direction follows the numbers, not the key pressed: 1 to 2 is forward, while NextTab
    // wrapping from 3 to 0 counts as backward and PreviousTab wrapping from 0 to 3 as forward.
    const bool forward = old < newTab;
    // The stage belongs to tab 0 alone, so it slides out when that tab is left and slides back in
    // when it is entered. Moves between tabs 1 to 3 do not touch it.
    if (old == 0)
        AnimateStageForTab(true, forward);
    PageAt(old)->Hide(forward);
    TabButtonAt(old)->set_IsEnabled(true);
    // RefreshTabPage, UpdateTabPrompt and the badge tests below read the field, so it must hold
    // the new tab from here on.
    tab = newTab;
    RefreshTabPage(forward);
    if (newTab == 0)
        AnimateStageForTab(false, forward);
    // A page the character cannot see yet stays hidden behind the locked page.
    if (PageAt(newTab)->get_gameObject()->get_activeSelf())
        PageAt(newTab)->Show(character, forward);
    TabButtonAt(newTab)->set_IsEnabled(false);
    UpdateTabPrompt();
    if (tab == kStoryTab && badges != nullptr)
        SetActive(badges->storyBadge, false);
    // The skins count as seen only if they are unlocked. Visiting the locked page leaves the flag
    // alone, so the badge can still appear once the skins are earned.
    if (tab == kSkinsTab && Obj<AchievementManager>(AchievementManager::get_Instance())->AreSkinsUnlocked(character))
    {
        if (badges != nullptr)
            SetActive(badges->skinsBadge, false);
        SetFlag(MenuNames::kSkinsSeenPrefix + std::to_string(character), true);
    }
}

void CharacterSelectPanel::AnimateStageForTab(bool leavingTab, bool forward)
{
    if (!Obj<CharacterStage>(stage))
        return;
    if (leavingTab)
        forward ? stage->SlideOutForward() : stage->SlideOutBackward();
    else
        forward ? stage->SlideInForward() : stage->SlideInBackward();
}

void CharacterSelectPanel::ShowTab(int32_t newTab)
{
    // A refused transition ends the call before the sound and the switch, so a press during a
    // running transition leaves the tab as it is.
    if (!TryStartScreenTransition())
        return;
    PlaySound(MenuNames::kTabSound);
    SwitchTab(newTab);
}

void CharacterSelectPanel::NextTab()
{
    if (!TryStartScreenTransition())
        return;
    PlaySound(MenuNames::kTabSound);
    // Wraps at the end: with four tabs, 2 goes to 3 and 3 goes to 0.
    SwitchTab(tab >= kTabs - 1 ? 0 : tab + 1);
}

void CharacterSelectPanel::PreviousTab()
{
    if (!TryStartScreenTransition())
        return;
    PlaySound(MenuNames::kTabSound);
    SwitchTab(tab - 1 < 0 ? kTabs - 1 : tab - 1);
}

// Moves to the next character and keeps the current tab. Unlike Refresh, it clears the "new" flag
// after the selection, so a new character reached by browsing does not force the Character tab.
void CharacterSelectPanel::NextCharacter()
{
    if (!TryStartScreenTransition())
        return;
    PlaySound(MenuNames::kSelectSound);
    // GetLastIndex() is used as an exclusive bound: if it returns 5, character 3 goes to 4 and 4
    // goes to 0.
    const int32_t next = character + 1 >= CharacterKindUtil::GetLastIndex() ? 0 : character + 1;
    SelectCharacter(next);
    if (Obj<CharacterStage>(stage))
        stage->FocusCharacter(next);
    const std::string key = Key(next, MenuNames::kCharacterNewSuffix);
    if (GetFlag(key, false))
        SetFlag(key, false);
}

void CharacterSelectPanel::PreviousCharacter()
{
    if (!TryStartScreenTransition())
        return;
    PlaySound(MenuNames::kSelectSound);
    // The mirror of NextCharacter's wrap: with GetLastIndex() at 5, character 0 goes to 4, the
    // same last character that NextCharacter reaches.
    const int32_t previous = character - 1 < 0 ? CharacterKindUtil::GetLastIndex() - 1 : character - 1;
    SelectCharacter(previous);
    if (Obj<CharacterStage>(stage))
        stage->FocusCharacter(previous);
    const std::string key = Key(previous, MenuNames::kCharacterNewSuffix);
    if (GetFlag(key, false))
        SetFlag(key, false);
}

// Switches the badge off and then on again if at least one available item of the character has no
// seen flag. Items that are not available yet are skipped, so they do not light it.
void CharacterSelectPanel::RefreshStoryBadge()
{
    if (badges == nullptr)
        return;
    SetActive(badges->storyBadge, false);
    ItemPool* pool = ItemPool::FindInstance();
    if (pool == nullptr || pool->get_AllByCategory() == nullptr)
        return;
    ItemPool::CategoryLists* lists = pool->get_AllByCategory();
    // The character number doubles as the category index. A number outside the list raises an
    // exception here, whereas ClearItemNewFlags returns quietly for the same case.
    if (character < 0 || character >= lists->GetCount())
        Nuvra::Vorpex::RaiseException(System::ArgumentOutOfRangeException::VorpexClass(),
                                      "Index was out of range. Must be non-negative and less than the size of the collection.");
    ItemPool::ItemList* items = (*lists)[character];
    for (int32_t i = 0; items != nullptr && i < items->GetCount(); ++i)
    {
        ItemDefinition* item = (*items)[i];
        if (item == nullptr || !pool->IsAvailable(item))
            continue;
        const std::string key = MenuNames::kItemSeenPrefix + std::to_string(character) + MenuNames::kItemSeenInfix +
                                Utf8(item->id);
        if (!GetFlag(key, false))
            SetActive(badges->storyBadge, true);
    }
}

void CharacterSelectPanel::RefreshSkinsBadge()
{
    if (badges == nullptr)
        return;
    SetActive(badges->skinsBadge, false);
    // Needs unlocked skins and no seen flag; SwitchTab writes that flag when the player opens the
    // Skins tab.
    if (Obj<AchievementManager>(AchievementManager::get_Instance())->AreSkinsUnlocked(character) &&
        !GetFlag(MenuNames::kSkinsSeenPrefix + std::to_string(character), false))
        SetActive(badges->skinsBadge, true);
}

void CharacterSelectPanel::SetMarks(RunModePanel* panel, const char* prefix)
{
    for (int32_t i = 0; panel->marks != nullptr && i < panel->marks->GetCount(); ++i)
    {
        // Stat names count from 1 while the list counts from 0, so the mark at index 0 reads the
        // prefix followed by "1". A stat that was never stored reads as 0 and gives the "off"
        // sprite.
        const int32_t value = ProgressTracker::GetStatValue(Text(prefix + std::to_string(i + 1)), 0, character);
        Obj<Kite::KiteSprite>((*panel->marks)[i])->set_SpriteName(value >= 1 ? widgets->markOnSprite
                                                                                : widgets->markOffSprite);
    }
}

// Redraws both run-mode panels for `character`. It relies on `unlocked` being current, which
// SelectCharacter ensures by setting it just before the call.
void CharacterSelectPanel::RefreshModePanels()
{
    CharacterScreenWidgets* record = Required(widgets);
    SetActive(record->unlockedGroup, unlocked);
    SetActive(record->lockedGroup, !unlocked);
    RunModePanel* one = Obj<RunModePanel>(record->modeOnePanel).operator->();
    RunModePanel* two = Obj<RunModePanel>(record->modeTwoPanel).operator->();
    SetMarks(one, MenuNames::kModeOneStatPrefix);
    GameFlowController* flow = Flow();
    // Either the character's own unlock or the flow's unlock-all switch opens mode two. The lock
    // displays and the button are all set from this one value, so they cannot disagree.
    const bool available = flow->IsRunModeTwoUnlocked(character) || flow->unlockAllCharacters;
    SetActive(two->lockedObject, !available);
    SetActive(two->unlockedObject, available);
    SetActive(two->decoration, available);
    Obj<Kite::KiteButton>(two->button)->set_IsEnabled(available);
    if (available)
    {
        // Showing the panel unlocked counts as having seen it, so the "new" flag is dropped. The
        // marks are filled only on this path; a locked panel shows the remaining amount instead.
        SetFlag(Key(character, MenuNames::kModeTwoNewSuffix), false);
        SetMarks(two, MenuNames::kModeTwoStatPrefix);
        return;
    }
    AchievementManager* ranks = Obj<AchievementManager>(AchievementManager::get_Instance()).operator->();
    // What is left is the character's requirement minus its progress: a requirement of 100 with 30
    // reached gives 70 for the sentence.
    const int32_t remaining = PlayerOf(character)->modeTwoRequirement - ranks->GetModeTwoProgress(character, false);
    Obj<UILabel>(two->remainingText)->set_text(CharacterStage::RemainingSentence(character, remaining));
}

void CharacterSelectPanel::UpdateTabPrompt()
{
    if (!Obj<GameObject>(tabPrompt))
        return;
    const bool controller = ControllerActive();
    // With a controller the prompt is hidden on the Skins and Story tabs; with any other input it
    // stays visible on all tabs. Its position is updated even while hidden.
    tabPrompt->SetActive(!(controller && (tab == kSkinsTab || tab == kStoryTab)));
    GameObject* anchor = controller ? gamepadPromptAnchor : touchPromptAnchor;
    if (Obj<GameObject>(anchor))
        tabPrompt->get_transform()->set_position(anchor->get_transform()->get_position());
}

// Highlights one of the two panels and tells the flow which mode is chosen. Without an active
// controller it only hides both highlights and leaves the flow's run mode unchanged.
void CharacterSelectPanel::SelectRunMode(int32_t mode)
{
    RunModePanel* one = Obj<RunModePanel>(Required(widgets)->modeOnePanel).operator->();
    RunModePanel* two = Obj<RunModePanel>(widgets->modeTwoPanel).operator->();
    if (!ControllerActive())
    {
        one->HideHighlight();
        two->HideHighlight();
        return;
    }
    // Anything other than 2 falls to panel one, so a stored mode 0 is highlighted and set as mode
    // 1.
    const bool second = mode == 2;
    (second ? one : two)->SetSelected(false);
    (second ? two : one)->SetSelected(true);
    Flow()->SetRunMode(second ? 2 : 1, character);
}

void CharacterSelectPanel::PollRunModeAction()
{
    if (modeInputDisabled || !ActionPressed(kRunModeAction))
        return;
    // Works as a toggle: if panel two is selected the action picks mode 1, otherwise mode 2.
    SelectRunMode(Obj<RunModePanel>(Required(widgets)->modeTwoPanel)->IsSelected() ? 1 : 2);
}

void CharacterSelectPanel::Update()
{
    if (refreshRequested)
    {
        Refresh();
        refreshRequested = false;
    }
    const bool controller = ControllerActive();
    // Compares with the last known device so the prompt is rebuilt only on the frame the input
    // changes.
    if (controller != gamepadMode)
    {
        gamepadMode = controller;
        UpdateTabPrompt();
    }
    // The pad's tab actions in gamepad mode; the desktop's Tab key (with
    // Shift for the previous tab) at any time.
    const bool tabKey = NuvraEngine::Input::GetKeyDownInt(kTabKey);
    const bool shift = NuvraEngine::Input::GetKeyInt(304) || NuvraEngine::Input::GetKeyInt(303);
    if ((gamepadMode && ActionPressed(kNextTabAction)) || (tabKey && !shift))
        NextTab();
    if ((gamepadMode && ActionPressed(kPreviousTabAction)) || (tabKey && shift))
        PreviousTab();
    // Tab is the toolkit's "next control" key too: the screen keeps the
    // control it had, since here Tab turns the page.
    if (tabKey && Obj<GameObject>(submitTarget))
        UICamera::SetSelection(submitTarget, UICamera::InputScheme::Controller);
    PollRunModeAction();
    SubmitSelectedOnReturn(get_gameObject(), submitTarget);
    // Everything below this test is reached only with cheats enabled, so regular input handling
    // has to stay above it.
    DevConsole* console = DevConsole::get_Instance();
    if (!Obj<DevConsole>(console) || !console->CheatsEnabled)
        return;
    if (NuvraEngine::Input::GetKeyDownInt(kKeyU))
    {
        Flow()->SetCharacterUnlocked(-1, 1);
        Flow()->SetCharacterFlags(2, -1);
        Refresh();
    }
    if (NuvraEngine::Input::GetKeyDownInt(kLeftArrow))
        PlayerOf(character)->PreviousSkin();
    if (NuvraEngine::Input::GetKeyDownInt(kRightArrow))
        PlayerOf(character)->NextSkin();
    if (NuvraEngine::Input::GetKeyDownInt(kAlpha7))
        PlayerOf(character)->SelectSkin(7);
    if (NuvraEngine::Input::GetKeyDownInt(kAlpha8))
        PlayerOf(character)->SelectSkin(8);
}

// Returns the position of the name in the button table, 0 to 2. The match is exact, so renaming a
// button object without the table makes StartRunRoutine treat it as "no mode given".
int32_t CharacterSelectPanel::RunModeOfButton(System::String* name)
{
    const std::string text = Utf8(name);
    for (int32_t mode = 0; mode < 3; ++mode)
        if (text == MenuNames::kRunModeButtons[mode])
            return mode;
    return -1;
}

void CharacterSelectPanel::OnStartPressed()
{
    // The callback carries no argument, so the pressed button is taken from the toolkit's static;
    // when there is none the click is ignored.
    Kite::KiteButton* pressed = Kite::KiteButton::current;
    if (Obj<Kite::KiteButton>(pressed))
        OnStartButton(pressed->get_gameObject());
}

void CharacterSelectPanel::OnStartButton(GameObject* button)
{
    // `busy` is tested first, so a blocked press never reaches the transition gate.
    if (busy || !TryStartScreenTransition())
        return;
    StartCoroutine(StartRunRoutine(button));
}

void CharacterSelectPanel::ShowPlayerOf(int32_t value)
{
    ShowOnlyCharacter(EntityRegistry::get_Instance(), value);
}

// Marks every item of the character as no longer new when a run starts, including those not
// available yet.
void CharacterSelectPanel::ClearItemNewFlags()
{
    ItemPool* pool = ItemPool::FindInstance();
    if (pool == nullptr || pool->get_AllByCategory() == nullptr || character < 0 ||
        character >= pool->get_AllByCategory()->GetCount())
        return;
    ItemPool::ItemList* items = (*pool->get_AllByCategory())[character];
    for (int32_t i = 0; items != nullptr && i < items->GetCount(); ++i)
    {
        ItemDefinition* item = (*items)[i];
        if (item == nullptr)
            continue;
        const std::string key = std::to_string(character) + Utf8(item->id) + MenuNames::kItemNewSuffix;
        // A missing flag reads as true, so an item never recorded before gets its flag written
        // here; one that is already false is not written again.
        if (GetFlag(key, true))
            SetFlag(key, false);
    }
}

// Takes the screen down and starts the run. The order matters: the curtain closes, the selection
// is stored, the panels are destroyed, the run mode and loadout are set, and only then does the
// intro or the run begin.
Nuvra::Vorpex::ManagedEnumerator CharacterSelectPanel::StartRunRoutine(GameObject* button)
{
    PlaySound(MenuNames::kConfirmSound);
    UiManager* manager = Obj<UiManager>(UiManager::get_Instance()).operator->();
    if (Obj<SlidingPanel>(manager->slidingPanel))
        if (NuvraEngine::Coroutine* closing = manager->slidingPanel->HideAndRunClosing())
            co_yield closing;
    GameAudioManager::StopAllMusic();
    EntityRegistry* registry = Obj<EntityRegistry>(EntityRegistry::get_Instance()).operator->();
    registry->set_SelectedCharacter(character);
    ShowPlayerOf(character);
    Obj<PlayerCharacter>(registry->GetPlayer())->characterIndex = character;
    ClearItemNewFlags();
    SetStoredInt(MenuNames::kLastCharacterKey, character);
    GameObject* pressed = Obj<GameObject>(button) ? button : nullptr;
    // The name is read before DestroyAllPanels below, while the button still exists. Without a
    // usable button the mode is -1, and the run mode already set in the flow and the store is
    // kept.
    const int32_t mode = pressed != nullptr ? RunModeOfButton(pressed->get_name()) : -1;
    manager->DestroyAllPanels(true, false);
    GameFlowController* flow = Flow();
    if (mode >= 0)
    {
        flow->SetRunMode(mode, character);
        SetStoredInt(MenuNames::kRunModeKey, mode);
    }
    flow->StartNewRunLoadout(character, nullptr);
    ItemPool* pool = ItemPool::FindInstance();
    CharacterIntro* intro = pool != nullptr ? pool->FindCharacterIntro(character) : nullptr;
    // The key stays empty without an intro; the condition below tests `intro` before it reads the
    // flag, so the empty key is never looked up.
    const std::string introKey = intro != nullptr ? Utf8(intro->id) + MenuNames::kIntroSeenSuffix : std::string();
    DevConsole* console = DevConsole::get_Instance();
    const bool hidden = Obj<DevConsole>(console) && console->AnyHideFlagSet();
    // The intro plays once per intro id, outside the direct flow mode, with no hide flag set, and
    // not for mode 0. A mode of -1 does not prevent it.
    if (flow->launchMode != kDirectFlowMode && !hidden && intro != nullptr && !GetFlag(introKey, false) && mode != 0)
    {
        const int32_t cutscene = intro->cutscene;
        manager->SetAuxObjectActive(true);
        // Subscribed before PlayCutscene, so the end of the cutscene cannot be missed; without
        // that event LaunchRun would not follow.
        CutsceneDirector::add_Finished(static_cast<FlowEvent*>(Nuvra::Vorpex::NewDelegate(
            FlowEvent::VorpexClass(), this, VorpexClass()->FindMethod("OnIntroFinished", 0, 0))));
        CutsceneDirector::PlayCutscene(true, cutscene);
        // Written when playback starts rather than when it ends, so an intro that is cut short is
        // not shown again.
        SetFlag(introKey, true);
    }
    else
    {
        LaunchRun();
    }
    DestroyPanel(MenuNames::kStagePanel);
    // The device keeps no local notifications to schedule again here.
    Obj<PlayerCharacter>(registry->GetPlayer())->RecordSkinRun();
}

void CharacterSelectPanel::OnIntroFinished()
{
    // Built from the same delegate class, target and method name as the one StartRunRoutine added.
    // The two must stay matched, or the handler would remain subscribed for later cutscenes.
    CutsceneDirector::remove_Finished(static_cast<FlowEvent*>(Nuvra::Vorpex::NewDelegate(
        FlowEvent::VorpexClass(), this, VorpexClass()->FindMethod("OnIntroFinished", 0, 0))));
    if (GameAudioManager* audio = GameAudioManager::get_Instance(); Obj<GameAudioManager>(audio))
        audio->ResumeMusic();
    // Sound is resumed before LaunchRun so that its launch sound can be heard.
    SoundFacade::PauseAll(false);
    LaunchRun();
}

void CharacterSelectPanel::LaunchRun()
{
    PlaySound(MenuNames::kLaunchSound);
    TitleState::StartRun(TitleMenu::get_MenuRunType());
    // The curtain closed over the screen for the start opens on the run:
    // left closed, the run would play behind it.
    UiManager* manager = UiManager::get_Instance();
    if (Obj<UiManager>(manager) && Obj<SlidingPanel>(manager->slidingPanel))
        manager->slidingPanel->Show(false);
}

// Leaves for the main menu. `busy` then blocks further start and back presses, and `leaving` tells
// OnTweenFinished to destroy the screen once the closing tween is done.
void CharacterSelectPanel::OnBackButton()
{
    // The order of the tests counts: the search for the main menu also activates it, so it comes
    // last. If that panel already exists, the method stops there and makes no second one.
    if (busy || !TryStartScreenTransition() || Flow()->launchMode == kDirectFlowMode ||
        Obj<Kite::ToolkitPanel>(FindAndActivatePanel(FlowNames::kMainMenuPanel)))
        return;
    if (Obj<CharacterStage>(stage))
        tab != 0 ? stage->ReturnToOverview() : stage->ReturnFromFocus();
    PlaySound(MenuNames::kBackSound);
    Obj<EntityRegistry>(EntityRegistry::get_Instance())->set_SelectedCharacter(0);
    busy = true;
    leaving = true;
    // With a tween the screen lives on until OnTweenFinished removes it; without one no such call
    // would come, so it is destroyed at once.
    if (Obj<Kite::KiteTweener>(panelTween))
        RestartTween(panelTween, false);
    else
        DestroyPanel(MenuNames::kCharacterScreenPanel);
    if (Kite::ToolkitPanel* menu = InstantiatePanel(FlowNames::kMainMenuPanel); Obj<Kite::ToolkitPanel>(menu))
        if (MainMenuPanel* script = menu->get_gameObject()->GetComponent<MainMenuPanel>(); Obj<MainMenuPanel>(script))
            if (Obj<Kite::KiteTweener>(script->panelTween))
                RestartTween(script->panelTween, false);
}

void CharacterSelectPanel::PlayHoverSound()
{
    PlaySound(MenuNames::kSelectSound);
}

// Called at the end of both the entry and the exit tween; `leaving` separates the two, so the
// entry tween does not destroy the screen.
void CharacterSelectPanel::OnTweenFinished()
{
    if (leaving)
        DestroyPanel(MenuNames::kCharacterScreenPanel);
    StartCoroutine(RestoreRunModeRoutine());
}

Nuvra::Vorpex::ManagedEnumerator CharacterSelectPanel::RestoreRunModeRoutine()
{
    // Lets two frames pass before the stored mode is applied. A stored 2 then selects panel two,
    // and with nothing stored panel one is selected.
    co_yield nullptr;
    co_yield nullptr;
    SelectRunMode(GetStoredInt(MenuNames::kRunModeKey, kDefaultRunMode));
}
} // namespace Game

// These tables register the classes with the scripting runtime. Public fields are filled from the
// saved content and follow the header's order; those marked not serialized start fresh for each
// screen. The method entries cover the handlers named as strings above, such as ShowTab0,
// OnStartPressed and OnIntroFinished, so renaming one means changing the method, its entry and the
// string together.
VORPEX_BEGIN_CLASS(Game::RunModePanel, "Game", "RunModePanel", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(button, kFieldPublic)
    VORPEX_FIELD(lockedObject, kFieldPublic)
    VORPEX_FIELD(unlockedObject, kFieldPublic)
    VORPEX_FIELD(decoration, kFieldPublic)
    VORPEX_FIELD(remainingText, kFieldPublic)
    VORPEX_FIELD(marks, kFieldPublic)
    VORPEX_FIELD(highlight, kFieldPublic)
    VORPEX_FIELD(selected, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::CharacterTabPage, "Game", "CharacterTabPage", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(titleLabel, kFieldPublic)
    VORPEX_FIELD(titleKey, kFieldPublic)
    VORPEX_FIELD(panels, kFieldPublic)
    VORPEX_FIELD(skinsOnly, kFieldPublic)
    VORPEX_FIELD(shown, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::CharacterScreenWidgets, "Game", "CharacterScreenWidgets", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(modeOnePanel, kFieldPublic)
    VORPEX_FIELD(modeTwoPanel, kFieldPublic)
    VORPEX_FIELD(unlockedGroup, kFieldPublic)
    VORPEX_FIELD(lockedGroup, kFieldPublic)
    VORPEX_FIELD(markOnSprite, kFieldPublic)
    VORPEX_FIELD(markOffSprite, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::CharacterScreenBadges, "Game", "CharacterScreenBadges", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(storyBadge, kFieldPublic)
    VORPEX_FIELD(skinsBadge, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::CharacterSelectPanel, "Game", "CharacterSelectPanel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(initialTab, kFieldPublic)
    VORPEX_FIELD(tabPages, kFieldPublic)
    VORPEX_FIELD(lockedPage, kFieldPublic)
    VORPEX_FIELD(tabButtons, kFieldPublic)
    VORPEX_FIELD(widgets, kFieldPublic)
    VORPEX_FIELD(badges, kFieldPublic)
    VORPEX_FIELD(tabPrompt, kFieldPublic)
    VORPEX_FIELD(touchPromptAnchor, kFieldPublic)
    VORPEX_FIELD(gamepadPromptAnchor, kFieldPublic)
    VORPEX_FIELD(panelTween, kFieldPublic)
    VORPEX_FIELD(gamepadMode, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(unlocked, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(character, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(refreshRequested, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(tab, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(skinsUnlocked, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(preset, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(stagePanel, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(stage, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(busy, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(modeInputDisabled, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(leaving, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(submitTarget, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(NextCharacter)
    VORPEX_METHOD(PreviousCharacter)
    VORPEX_METHOD(ShowTab0)
    VORPEX_METHOD(ShowTab1)
    VORPEX_METHOD(ShowTab2)
    VORPEX_METHOD(ShowTab3)
    VORPEX_METHOD(OnStartPressed)
    VORPEX_METHOD(OnBackButton)
    VORPEX_METHOD(PlayHoverSound)
    VORPEX_METHOD(DisableModeInput)
    VORPEX_METHOD(EnableModeInput)
    VORPEX_METHOD(OnTweenFinished)
    VORPEX_METHOD(OnIntroFinished)
VORPEX_END_CLASS()
