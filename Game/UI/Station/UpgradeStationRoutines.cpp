// The station's timed sequences: a section's opening with its first-visit
// intro, the purchase with its reward prompt and fade, the return to the
// run or the menu, the level-up exit and the small routines.

#include "Game/UI/Station/UpgradeStation.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Core/Support/Checked.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Run/Generation/RunGenerator.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/UI/Indicators/TargetIndicatorManager.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/Guidance/AnchoredHintPanel.h"
#include "Game/UI/Panels/PauseController.h"
#include "Game/UI/Station/OfferPrompt.h"
#include "Game/UI/Station/StationLight.h"
#include "Game/UI/Station/StationRecords.h"
#include "Game/UI/Station/StationSupport.h"
#include "Game/UI/Station/UpgradeOfferPanel.h"
#include "Game/UI/Station/UpgradeOfferView.h"
#include "Game/UI/Tutorial/TutorialController.h"
#include "Game/World/Hud/OwnedUpgradeSlot.h"
#include "Game/World/Pools/UpgradeNode.h"
#include "Game/World/Pools/UpgradePool.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Kits/Kite/Tweens/KitePlayTween.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/InstanceAs.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"

#include <string>

namespace Game
{
namespace
{
using namespace StationSupport;
using Nuvra::Vorpex::ManagedEnumerator;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

// Clears a lock flag when the routine that holds it ends other than by
// its own last step: an exception out of its body, or its frame destroyed
// with its host. The normal paths release it where the sequence says.
class LockRelease
{
public:
    // Stores the address of the flag, so the flag must outlive the guard. As a local of a
    // coroutine the guard lives in the coroutine's frame and is destroyed with it.
    explicit LockRelease(bool& flag) : m_Flag(&flag) {}
    // A copy would clear the same flag a second time, possibly after another routine has taken the
    // lock again.
    LockRelease(const LockRelease&) = delete;
    LockRelease& operator=(const LockRelease&) = delete;
    ~LockRelease()
    {
        if (m_Flag != nullptr)
            *m_Flag = false;
    }
    // The routine ends normally and leaves the flag as it stands.
    void Keep() { m_Flag = nullptr; }

private:
    // Null once Keep was called; the destructor then leaves the flag alone.
    bool* m_Flag;
};

void ShowIfThere(GameObject* object, bool shown)
{
    if (Obj<GameObject>(object))
        object->SetActive(shown);
}

// The speed to return to after a pause: the console's setting if there is a console, otherwise 1.
// Writing a plain 1 would lose a speed set there.
float NormalTimeScale()
{
    DevConsole* console = DevConsole::get_Instance();
    return Obj<DevConsole>(console) ? console->TimeScale : 1.0f;
}

// Gives 0 when there is no flow controller or no state. Callers compare with 1 and 7, so that case
// follows their ordinary path.
int32_t CurrentPhase()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    GameState* state = Obj<GameFlowController>(flow) ? flow->get_CurrentState() : nullptr;
    return state != nullptr ? state->locationMode : 0;
}

// Does nothing without a current state, so a later CurrentPhase may still return 0 after this
// call.
void SetCurrentPhase(int32_t phase)
{
    GameFlowController* flow = GameFlowController::get_Instance();
    if (GameState* state = Obj<GameFlowController>(flow) ? flow->get_CurrentState() : nullptr; state != nullptr)
        state->locationMode = phase;
}

// Any k other than 0 and 1 reads the third flag, so callers have to keep k within 0 to 2.
bool IntroSeen(int32_t k)
{
    return k == 0   ? AchievementManager::get_SectionIntroSeen0()
           : k == 1 ? AchievementManager::get_SectionIntroSeen1()
                    : AchievementManager::get_SectionIntroSeen2();
}

void Log(const std::string& text)
{
    NuvraEngine::Debug::Log(NewString(text.c_str()));
}

std::string Utf8(System::String* text)
{
    return text == nullptr ? std::string() : std::string(Nuvra::Vorpex::StringToUtf8(text).c_str());
}

// The section's light colour record (table by k) as the rig light's colour.
OfferColourScheme* SectionColour(OfferPanelRig* rig, int32_t k)
{
    // Sections do not follow the order of the kinds: 0 takes kind 3, 1 takes kind 4 and 2 takes
    // kind 2. A change of the order must be made here as well.
    return k == 0 ? rig->kind3Colour : k == 1 ? rig->kind4Colour : rig->kind2Colour;
}
} // namespace

// --- A section's opening ----------------------------------------------------------------------

ManagedEnumerator UpgradeStation::SectionRoutine(int32_t k)
{
    // Opens section k in three stages: set up light, input and sound, wait for a running purchase
    // and then for the intro, and send the closing message. The machine counts as busy for the
    // whole time, also across the waits.
    machineBusy = true;
    LockRelease machineLock(machineBusy);
    if (k == 0)
        SendSectionMessageA1();
    else if (k == 1)
        SendSectionMessageA2();
    else
        SendSectionMessageA3();
    HideSectionObjects();
    ApplyDisplayMaterials(nullptr);
    // In menu mode the station's light, closed object and section input are left as they are.
    if (!details->menuMode)
    {
        SetStationLightShown(true);
        SetClosedObjectShown(false);
        SetSectionsInteractive(false);
    }
    // Set before the intro starts, because ProgressRoutine finds its section through this field.
    // AutoPickOffer reads it too.
    machine->state = k;
    if (StationLight* light = parts->stationLight; Obj<StationLight>(light))
    {
        light->SetEnabled(k, true);
        StationSection* section = parts->sections->Get(k);
        // The light's click relay is pointed at the section's button only when relay, section and
        // button all exist; otherwise it keeps its old target.
        if (Obj<Kite::KitePlayTween>(light->clickRelay) && section != nullptr &&
            Obj<Kite::KiteButton>(section->button))
            light->clickRelay->tweenTarget = section->button->get_gameObject();
    }
    ApplyPanelInput();
    const NuvraEngine::Color colour = Checked(SectionColour(panelRig, k))->c0;
    SetLightColour(colour.r, colour.g, colour.b, colour.a);
    GameAudioManager::PlaySound(NewString(kSectionOpenSound));
    GameAudioManager::PlaySound(NewString(kOpeningSound));
    // Sections send 1 to 3, so k = 2 sends 3. The value 0 is what UiSequenceRoutine sends on
    // leaving.
    GameAudioManager::PlayMusicWithParameter(kStationMusicTrack, NewString(kMusicParameter),
                                             static_cast<float>(k + 1));
    Log("Upgrade station: section " + std::to_string(k + 1) + " opens (sounds " + kSectionOpenSound + ", " +
        kOpeningSound + "; music parameter " + kMusicParameter + " = " + std::to_string(k + 1) + ")");
    // A purchase may still hold the lock. Taking it over now would let that purchase's guard
    // release it in the middle of the intro.
    while (purchaseBusy)
        co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    // Must be set before the routine starts. When the intro was already seen, ProgressRoutine ends
    // without a wait and clears the flag at once; setting it afterwards would leave the loop below
    // waiting forever. While it is set, Buy is refused.
    purchaseBusy = true;
    StartCoroutine(ProgressRoutine(k));
    // ProgressRoutine's guard ends this wait, whichever way that routine finishes.
    while (purchaseBusy)
        co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    if (k == 0)
        SendSectionMessageB1();
    else if (k == 1)
        SendSectionMessageB2();
    else
        SendSectionMessageB3();
    // On the normal path the guard steps back, and machineBusy keeps the value it has after the
    // closing message.
    machineLock.Keep();
}

ManagedEnumerator UpgradeStation::ProgressRoutine(int32_t k)
{
    // Keep is never called on this guard, so each way out releases purchaseBusy, including the
    // early returns. SectionRoutine depends on that to continue.
    LockRelease purchaseLock(purchaseBusy);
    if (IntroSeen(k))
        co_return;
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    StationSections* sections = Checked(parts->sections);
    // The section comes from the machine's state and not from k, after a frame in which the state
    // could have changed.
    StationSection* section = sections->Get(machine->state);
    GameObject* intro = section != nullptr ? section->introObject : nullptr;
    if (section != nullptr)
        GameAudioManager::PlaySound(NewString(kIntroSound));
    // Leaves before the intro is marked as seen, so the mark is set just for an intro that is
    // about to be shown.
    if (!Obj<GameObject>(intro))
        co_return;
    // Marked before the wait and not after it: an intro that is cut short still counts as seen and
    // does not come back.
    AchievementManager::MarkSectionIntroSeen(k);
    intro->SetActive(true);
    Log("Upgrade station: section " + std::to_string(k + 1) + " intro");
    // Unscaled: the station runs while the game is paused. The intro shows
    // at least the one frame it was activated in.
    float elapsed = 0.0f;
    do
    {
        co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
        // The frame times are added up until the sum exceeds introDuration. With a duration of 2
        // and frames of 0.5 the sum 2.0 still continues and 2.5 ends the loop.
        elapsed += NuvraEngine::Time::get_unscaledDeltaTime();
    } while (elapsed <= sections->introDuration);
    intro->SetActive(false);
    // Looked up again, because the machine may have moved to another section while the intro was
    // showing.
    if (StationSection* now = sections->Get(machine->state); now != nullptr)
        ShowIfThere(now->afterIntroObject, true);
}

// --- The purchase -----------------------------------------------------------------------------

ManagedEnumerator UpgradeStation::PurchaseRoutine()
{
    // Takes charge of the lock that Buy set. The refusal below and any exception release it
    // through the guard; the full sequence calls Keep near its end.
    LockRelease purchaseLock(purchaseBusy);
    // Held in a local for the whole sequence, since selectedOffer could be replaced during one of
    // the waits.
    UpgradeOfferView* offer = Checked(selectedOffer);
    UpgradeEffect* bought = Checked(offer->get_Upgrade());
    if (bought->get_State() != 4 && bought->get_State() != 3)
    {
        PlayRefusedSound();
        co_return;
    }
    UpgradePool* pool = UpgradePool::get_Instance();
    const bool hasPool = NuvraEngine::Object::op_Implicit(pool);
    NodeMap* table = nullptr;
    UpgradeOfferPanel* panel = nullptr;
    GameObject* prompt = nullptr;
    bool firstPurchase = false;
    const int32_t kind = offer->upgradeKind;
    // Other kinds keep table, panel and prompt at null. They skip the rarity steps and the prompt
    // and go straight to the acquisition.
    if (kind == 2 || kind == 3 || kind == 4)
    {
        GameAudioManager::PlaySound(NewString(kPurchaseSound));
        table = !hasPool ? nullptr : kind == 2 ? pool->kind2Nodes : kind == 3 ? pool->kind3Nodes : pool->kind4Nodes;
        // The panels are not numbered like the kinds: kind 2 belongs to offerPanel3, kind 3 to
        // offerPanel1 and kind 4 to offerPanel2.
        panel = kind == 2 ? offerPanel3 : kind == 3 ? offerPanel1 : offerPanel2;
        prompt = kind == 2 ? promptPrefabKind2 : kind == 3 ? promptPrefabKind3 : promptPrefabKind4;
        if (hasPool)
        {
            // The first purchase of a kind is recorded at once, so firstPurchase can be true for
            // one purchase per kind as long as the pool keeps the flag.
            bool seen = kind == 2 ? pool->get_Kind2Seen() : kind == 3 ? pool->get_Kind3Seen() : pool->get_Kind4Seen();
            if (!seen)
            {
                firstPurchase = true;
                if (kind == 2)
                    pool->set_Kind2Seen(true);
                else if (kind == 3)
                    pool->set_Kind3Seen(true);
                else
                    pool->set_Kind4Seen(true);
            }
        }
    }
    if (panel != nullptr)
    {
        auto* views = Checked(panel)->CollectViews();
        const std::string boughtId = Utf8(offer->upgradeId);
        int32_t boughtRoot = -1;
        // First pass: finds the bought view by id to learn its rarity and its node's marker. It
        // stops at the first match.
        for (int32_t i = 0; i < views->GetLength(); ++i)
        {
            UpgradeOfferView* view = (*views)[i];
            if (Utf8(view->upgradeId) != boughtId)
                continue;
            UpgradeNode* entry = table != nullptr ? table->GetValueOrDefault(view->slot->index, nullptr) : nullptr;
            // Buying an upgrade of rarity 0 lifts the remaining rarity 0 upgrades of the other two
            // panels to 1.
            if (view->get_Upgrade() != nullptr && view->get_Upgrade()->get_Rarity() == 0)
                RaiseOtherPanelsRarity(panel);
            if (firstPurchase && entry != nullptr)
                boughtRoot = entry->GetMarker();
            break;
        }
        // Nodes are gathered first and raised after the loop. IsLowRarityOpen rejects a node whose
        // inactive link is above rarity 1, so raising to 2 inside the loop would make the result
        // depend on the order of the views.
        auto* collected = Nuvra::Vorpex::New<System::Collections::Generic::List<UpgradeNode*>>();
        for (int32_t i = 0; i < views->GetLength(); ++i)
        {
            UpgradeOfferView* view = (*views)[i];
            UpgradeEffect* upgrade = view->get_Upgrade();
            UpgradeNode* entry = table != nullptr ? table->GetValueOrDefault(view->slot->index, nullptr) : nullptr;
            if (Utf8(view->upgradeId) == boughtId && upgrade != nullptr && upgrade->get_State() != -1 &&
                upgrade->get_State() != 0 && upgrade->get_State() != 3)
            {
                upgrade->set_State(4);
                continue;
            }
            // After a first purchase the nodes with another marker are considered. If the bought
            // node has marker 2, nodes with 1 or 3 that pass IsLowRarityOpen are collected, and
            // those with 2 stay as they are.
            if (firstPurchase && entry != nullptr && entry->GetMarker() != boughtRoot && IsLowRarityOpen(table, entry))
                collected->Add(entry);
        }
        for (int32_t i = 0; i < collected->GetCount(); ++i)
            if (UpgradeEffect* upgrade = (*collected)[i]->get_Upgrade(); upgrade != nullptr)
                upgrade->SetRarity(2);
    }
    // Comes after the rarity steps, so their IsActive tests ran before the upgrade was handed to
    // the collection.
    if (Obj<UpgradeOfferView>(selectedOffer))
        Checked(selectedOffer->get_Collection())->Acquire(bought, false, false);
    Log("Upgrade station: " + Utf8(bought->id) + " acquired (kind " + std::to_string(kind) + ")");
    if (prompt != nullptr)
    {
        // Cleared before the prompt is attached. Clearing it later could wipe out a message that
        // had already arrived, and the wait below would then last until the prompt is destroyed.
        rewardShown = false;
        offer->AttachPromptWithMessage(prompt, get_gameObject(), NewString(kRewardMessage));
        // The root goes together with isShown, otherwise the next ShowOfferDetails would take the
        // panel for visible and not activate it.
        if (details->isShown)
            ShowIfThere(details->root, false);
        details->isShown = false;
        ShowIfThere(shopHintObject, false);
        ShowIfThere(shopHintObject2, false);
        // The prompt's message ends the wait; a prompt destroyed before it
        // could send it (its view's panel went) ends it too, so the purchase
        // never holds the lock for the rest of the visit.
        OfferPrompt* shownPrompt = offer->widgets->prompt;
        while (!rewardShown && Obj<OfferPrompt>(shownPrompt))
            co_yield nullptr;
        Log("Upgrade station: reward prompt shown");
    }
    offer->TintIconOwned();
    offer->AddMarker();
    // A tenth of a second less than rewardDelay: a delay of 1.5 waits 1.4 before the fade begins.
    co_yield NuvraEngine::WaitForSeconds::New(rewardDelay - 0.1f);
    UiManager* ui = Checked(UiManager::get_Instance());
    ui->SetScreenFadeColor(1.0f, 1.0f, 1.0f, 1.0f);
    Log("Upgrade station: fade out");
    // The sequence resumes when the fade is through, so the changes below happen behind the white
    // screen.
    co_yield ui->FadeScreenTimed(true, 10.0f);
    // Filled now but still transparent; PlayRewardPanel makes it visible at the end of the
    // routine.
    if (details->menuMode)
        ShowReward();
    HideOfferDetails();
    ProgressTracker::AddToStat(NewString(kPurchaseStat), 1);
    ProgressTracker::AddToStat(NewString(kPurchaseStat2), 1);
    // One more counter for the kind. Kind 3 is the last case of the chain, which is correct only
    // because the condition admits no kind but 2, 3 and 4.
    if (kind == 2 || kind == 3 || kind == 4)
        ProgressTracker::AddToStat(NewString(kind == 2   ? OwnedUpgradeSlot::kKind2Stat
                                             : kind == 4 ? OwnedUpgradeSlot::kKind4Stat
                                                         : OwnedUpgradeSlot::kKind3Stat),
                                   1);
    AnalyticsReporter::ReportUpgradeEvent(bought->id);
    // Each upgrade has its own counter, its key being the prefix followed by the id.
    ProgressTracker::AddToStat(NewString((kUpgradeStatPrefix + Utf8(bought->id)).c_str()), 1);
    // PickTeaser may have set the visit to null. The write is scheduled just when the pending flag
    // was touched.
    if (visit != nullptr && !visit->IsComplete(0))
    {
        visit->pendingFlag = false;
        SaveStore::ScheduleWrite();
    }
    OfferDetailsView* v = Checked(details->views);
    if (Obj<NuvraEngine::Component>(v->notOwnedMarker))
        v->notOwnedMarker->get_gameObject()->SetActive(false);
    if (Obj<Kite::KiteButton>(v->buyButton))
    {
        // An upgrade that is active after the purchase cannot be bought again, so the button is
        // disabled and the second one hidden below.
        v->buyButton->set_IsEnabled(!bought->IsActive());
        if (Obj<GameObject>(v->purchaseEffectPrefab))
        {
            NuvraEngine::Transform* at = v->buyButton->get_transform();
            NuvraEngine::Object::Instantiate(v->purchaseEffectPrefab, at->get_position(), at->get_rotation());
        }
    }
    ShowIfThere(v->secondButtonObject, !bought->IsActive());
    // The guard steps back before the final step, so it does not reopen Buy while the reward panel
    // appears or the station closes.
    purchaseLock.Keep();
    if (details->menuMode)
        PlayRewardPanel();
    else
        Leave();
}

// --- Leaving the station ------------------------------------------------------------------------

ManagedEnumerator UpgradeStation::UiSequenceRoutine(UpgradeStation* station)
{
    // Works on the station passed in. It fades out, restores the state that fits the way the
    // station was opened, then clears the flags, lifts the fades and has the station's panel
    // destroyed.
    UpgradeStation* s = Checked(station);
    s->machineBusy = true;
    LockRelease machineLock(s->machineBusy);
    UiManager* ui = Checked(UiManager::get_Instance());
    GameAudioManager::PlaySound(NewString(kLeaveSound));
    GameAudioManager::PlayMusicWithParameter(kStationMusicTrack, NewString(kMusicParameter), 0.0f);
    GameAudioManager::StopSound(NewString(kMusicParameter));
    // Remembers how the station was opened: 0 for the shop, 1 for opened with an upgrade, 2 for
    // the rest. The shop wins if both flags are set.
    int32_t way = 0;
    if (s->details->shopMode)
    {
        OfferDetailsView* v = Checked(s->details->views);
        if (Obj<NuvraEngine::Component>(v->ownedObject))
            v->ownedObject->get_gameObject()->SetActive(false);
        ShowIfThere(v->revealExtraObject, false);
        co_yield ui->FadeScreen(true, false);
    }
    else if (s->upgradeDisplay->openedWithUpgrade)
    {
        way = 1;
        PauseController::set_AllowPause(true);
        co_yield ui->FadeOverlayA(true, false);
    }
    else
    {
        way = 2;
        GameAudioManager::PlaySound(NewString(kLeaveSound));
        co_yield ui->FadeOverlayA(true, false);
    }
    TargetIndicatorManager* indicators = TargetIndicatorManager::get_Instance();
    if (way == 0)
    {
        ui->ShowPanel(NewString(kRunPanel));
        // Set before the phase is read below. The shop exit thus normally arrives there with phase
        // 1, keeps the controls locked as they are and shows the mode overlay.
        SetCurrentPhase(1);
        LevelDatabase* data = LevelDatabase::get_Instance();
        if (Obj<LevelDatabase>(data) && data->get_CurrentFloor() != nullptr)
            RunGenerator::ShowMap();
    }
    else if (way == 1)
    {
        ui->ShowHud(false);
        SoundFacade::PauseAll(false);
        ui->ShowPanel(NewString(kRunPanel));
        // Hosted by the flow controller and not by the station, because the station's panel is
        // destroyed further down and would take the routine with it before the time scale is
        // restored.
        if (GameFlowController* flow = GameFlowController::get_Instance(); Obj<GameFlowController>(flow))
            flow->StartCoroutine(TimeScaleRoutine(0));
        if (Obj<TargetIndicatorManager>(indicators))
            indicators->get_gameObject()->SetActive(true);
    }
    else
    {
        ui->ShowHud(false);
        // Here the time scale is restored at once and not a frame later.
        NuvraEngine::Time::set_timeScale(NormalTimeScale());
        if (Obj<TargetIndicatorManager>(indicators))
            indicators->get_gameObject()->SetActive(true);
        PauseController::set_Paused(false);
        SoundFacade::PauseAll(false);
    }
    const int32_t phase = CurrentPhase();
    // Phases 1 and 7 leave the control lock untouched. Phase 0, also the value without a game
    // state, unlocks.
    if (phase != 1 && phase != 7)
        if (PlayerCharacter* player = Player(); player != nullptr)
            player->SetControlsLocked(false, false);
    ui->set_InteractionBlocked(false);
    SoundFacade::RefreshMusic();
    // Cleared so that the next opening does not inherit this one's way out.
    s->details->shopMode = false;
    s->upgradeDisplay->openedWithUpgrade = false;
    if (phase == 1)
    {
        ui->ShowModeOverlay();
        ui->StartDelayedHudHide();
    }
    if (CurrentGameMode() == 2)
    {
        TutorialController::ReshowPanelSeries();
        TutorialController::ShowStagePanel();
        if (AnchoredHintPanel* hint = AnchoredHintPanel::Find(); Obj<AnchoredHintPanel>(hint))
            hint->NotifyStep(0);
    }
    // Both fades are lifted, whichever of the two was used above, and the routine does not wait
    // for them.
    ui->FadeScreen(false, false);
    ui->FadeOverlayA(false, false);
    ui->RestoreHiddenPanels();
    // Called before the panel is destroyed, so a frame torn down with it no longer writes to the
    // station's flag.
    machineLock.Keep();
    ui->DestroyPanel(NewString(kStationPanel), 1);
    ui->ShowPanel(NewString(kFollowUpPanel));
}

ManagedEnumerator UpgradeStation::CloseMenuRoutine()
{
    UiManager* ui = Checked(UiManager::get_Instance());
    // Waits for the overlay to cover the screen, so the exchange of panels below is not seen. Time
    // scale and control lock are not touched on this way out.
    co_yield ui->FadeOverlayA(true, false);
    if (CurrentPhase() == 1)
    {
        ui->ShowModeOverlay();
        ui->StartDelayedHudHide();
    }
    GameAudioManager::PlaySound(NewString(kExitSound));
    SoundFacade::RefreshMusic();
    ui->set_InteractionBlocked(false);
    ui->CreatePanel(NewString(kMenuReturnPanel));
    ui->FadeMenuBackdrop(true, true);
    ui->DestroyPanel(NewString(kStationPanel), 1);
    ui->ShowPanel(NewString(kFollowUpPanel));
    co_yield ui->FadeOverlayA(false, false);
}

// Waits for the end of the frame, so the rest of the current frame still runs at the old speed.
// Nonzero stops time, 0 restores the normal scale. It uses no station member, which lets another
// object host it.
ManagedEnumerator UpgradeStation::TimeScaleRoutine(int32_t paused)
{
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    NuvraEngine::Time::set_timeScale(paused != 0 ? 0.0f : NormalTimeScale());
}

ManagedEnumerator UpgradeStation::LevelUpExitRoutine()
{
    GameAudioManager::PlaySound(NewString(kExitSound));
    // This exit requires a player: the checked access raises without one, before anything is shown
    // or destroyed.
    Checked(Player())->SetControlsLocked(false, false);
    ShowIfThere(parts->root, true);
    // Gives the reactivated root a frame before the hint is told; the next wait does the same
    // between the hint and the tutorial.
    co_yield nullptr;
    if (AnchoredHintPanel* hint = AnchoredHintPanel::Find(); Obj<AnchoredHintPanel>(hint))
        hint->NotifyStep(0);
    co_yield nullptr;
    if (TutorialController* tutorial = TutorialController::get_Instance(); Obj<TutorialController>(tutorial))
        tutorial->StartResourceHint();
    UiManager* ui = Checked(UiManager::get_Instance());
    ui->set_InteractionBlocked(false);
    // No wait follows, so the floor is started in the same step, even if the panel takes this
    // routine's host with it.
    ui->DestroyPanel(NewString(kStationPanel), 1);
    LevelDatabase* data = Checked(LevelDatabase::get_Instance());
    RunGenerator::StartFloorRoutine(NuvraEngine::InstanceAs<RunGenerator>(data->get_CurrentFloor()), true, false);
}

ManagedEnumerator UpgradeStation::OpenWithUpgradeRoutine(LeveledUpgrade* upgrade)
{
    // Read by UiSequenceRoutine, which on leaving then resumes the run through the flow
    // controller.
    upgradeDisplay->openedWithUpgrade = true;
    RefreshPlayerRefs();
    Open(upgrade);
    // Follows Open, so these settings have the last word on light, closed object and hints.
    SetStationLightShown(false);
    SetClosedObjectShown(false);
    SetShopHintShown(true);
    if (Obj<GameObject>(shopHintObject))
        if (auto* widget = shopHintObject->GetComponent<Kite::ToolkitWidget>(); Obj<Kite::ToolkitWidget>(widget))
            widget->set_Depth(16);
    SetIdleHintShown(false);
    // Three frames pass under the overlay before it is lifted, which gives the new contents time
    // to settle.
    co_yield nullptr;
    co_yield nullptr;
    co_yield nullptr;
    Checked(UiManager::get_Instance())->FadeOverlayA(false, false);
}

ManagedEnumerator UpgradeStation::RefreshUpgradeRoutine(System::Object*)
{
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    // shownUpgrade is read after the wait, so an upgrade exchanged during the frame is the one
    // displayed.
    ShowUpgrade(shownUpgrade);
}

ManagedEnumerator UpgradeStation::EmptyRoutine()
{
    // The co_return is what makes this a coroutine; it ends on its first step without a wait.
    co_return;
}
} // namespace Game
