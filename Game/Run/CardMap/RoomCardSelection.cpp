// The card's selection half: the pick, the unlock with a key or a token,
// the open step and the room entry (a built room through the floor state,
// or a room played in a panel), and the floor exit's confirmation.

#include "Game/Run/CardActions/CardActions.h"
#include "Game/Run/CardMap/RoomCard.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Run/CardMap/ExtraRowControls.h"
#include "Game/Run/CardMap/RoomCardMap.h"
#include "Game/Run/DataTableLoader.h"
#include "Game/Run/Generation/RunGenerator.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/Run/Rooms/RoomKindNames.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/UI/Menus/FloorRewardPanel.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"

#include <string>

namespace Game
{
// The room takes over from the board: an open extra row fades away.
static void FadeOpenExtraRow(RoomCardMap* map);

namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

constexpr int32_t kKeyResource = 0;
// The reveal and texture code test this category as a plain 5, so the number cannot change here
// alone.
constexpr int32_t kTokenCategory = 5;
constexpr int32_t kPanelLocation = 7;
// The special routine's steps: the burst, the model's end, the entry.
constexpr float kBurstDelay = 0.33f;
constexpr float kModelEndDelay = 1.42f;
constexpr float kSpecialEntryDelay = 1.0f;


constexpr const char* kConfirmSound = "CardConfirmSound";
constexpr const char* kSelectSound = "CardSelectSound";
constexpr const char* kCurrentSelectSound = "CurrentCardSelectSound";
constexpr const char* kTapSound = "CardTapSound";
constexpr const char* kUnlockSound = "UnlockSound";
constexpr const char* kSacrificeSound = "SacrificeSelectSound";
constexpr const char* kBackSound = "CardBackSound";
constexpr const char* kWeakenSound = "WeakenSound";
constexpr const char* kCardsPicked = "cardsPicked";
constexpr const char* kCardPickedPrefix = "cardPicked";
constexpr const char* kPendingPicked = "pendingCardsPicked";
constexpr const char* kRevisits = "cardsRevisited";
constexpr const char* kKeysSpent = "keysSpent";

void Play(const char* sound) { GameAudioManager::PlaySound(NewString(sound)); }
void Stat(const std::string& id) { ProgressTracker::AddToStat(NewString(id.c_str()), 1); }

void SetActiveIfThere(GameObject* target, bool active)
{
    if (Obj<GameObject>(target))
        target->SetActive(active);
}

// The copy of a prefab made at the card, placed by the local position,
// and left to live `seconds`.
GameObject* EffectAt(GameObject* prefab, NuvraEngine::Transform* card, Vector3 local, float seconds)
{
    auto* copy = static_cast<GameObject*>(NuvraEngine::Object::Instantiate(prefab));
    NuvraEngine::Transform* transform = copy->get_transform();
    transform->set_parent(card);
    transform->set_localPosition(local);
    NuvraEngine::Object::Destroy(copy, seconds);
    return copy;
}
} // namespace

// EnterRoom uses this to choose between opening a panel on the current floor and zooming into a
// built room. Category 5 qualifies only with Kind 11, category 3 only with Kind 0.
bool RoomCard::IsPanelRoom(RoomData* data)
{
    return data->Category == 1 || (data->Category == kTokenCategory && data->Kind == 11) ||
           (data->Category == 3 && data->Kind == 0);
}

// --- The pick -------------------------------------------------------------------------------------

void RoomCard::OnClick()
{
    // A paused game takes no pick and gives no feedback.
    if (NuvraEngine::Time::get_timeScale() == 0.0f)
        return;
    RoomData* data = Record();
    if (IsPreviewCopy)
    {
        // A preview of the variant choice picks its record for the card.
        CardAction* action = Obj<RoomCardMap>(Map) ? Map->get_ActiveAction() : nullptr;
        // The class test guards the static_cast: the map's active action may be of another kind,
        // and then a click on a preview does nothing.
        if (action != nullptr && action->GetScriptingClass()->IsSubclassOf(VariantChoiceAction::VorpexClass()))
            static_cast<VariantChoiceAction*>(action)->ApplyChoice(data);
        return;
    }
    RoomCardMap* map = Map;
    if (Obj<RoomCardMap>(map) && map->OnCardClicked(this))
        return;
    UiServices& ui = GetUiServices();
    // The order matters because TryUnlock spends a key or token. It stands last, so a busy map, a
    // hidden card or a refused transition costs the player nothing.
    const bool allowed = Obj<RoomCardMap>(map) && map->CanInteract() && !data->IsHiddenCard &&
                         ui.TryStartScreenTransition(-1.0f) && TryUnlock();
    if (!allowed)
    {
        // A concealed card stays silent, so a refused click does not give away that it is there.
        if (data->CardStateC)
            return;
        Play(kTapSound);
        FlashObject(DenyFlash);
        return;
    }
    // These are the IsPanelRoom cases plus category 8, written out again, so a change to the panel
    // rooms has to be made in both places.
    const bool keepsUiFree = data->Category == 1 || data->Category == 8 || (data->Category == 3 && data->Kind == 0) ||
                             (data->Category == kTokenCategory && data->Kind == 11);
    if (!keepsUiFree)
        ui.SetIsBusy(true);
    SetActiveIfThere(TrackedMarker, false);
    SetActiveIfThere(VisitedMarker, false);
    FlashObject(PickFlash);
    if (data->Category != kTokenCategory && !data->IsPending && !data->HasModifier)
        Play(kConfirmSound);
    // A nonzero FloorLevel means the card has not been visited. A first pick of category 0 at tier
    // 2 adds one to cardsPicked and one to cardPicked, the category name and Tier2 joined; a
    // visited card adds only to cardsRevisited.
    if (data->FloorLevel != 0)
    {
        Play(data->IsMarked ? kCurrentSelectSound : data->Category == kTokenCategory ? kSacrificeSound : kSelectSound);
        Stat(kCardsPicked);
        const char* category = RoomKindNames::CategoryName(data->Category);
        Stat(std::string(kCardPickedPrefix) + category + (data->Category == 0 ? "Tier" + std::to_string(data->Tier) : ""));
        if (data->IsPending)
            Stat(kPendingPicked);
    }
    else
    {
        Play(kTapSound);
        Stat(kRevisits);
    }
    // From here on the next RefreshState treats the card as visited, or destroys it if it is the
    // bonus card.
    IsUsed = true;
    map->set_IsBusy(true);
    // TryUnlock has just raised this flag if an unlock effect is playing. A keyed card then opens
    // after kUnlockOpenDelay, while category 5 is left to SpecialUnlockBody; calling OpenStep for
    // it as well would enter the room twice.
    if (UnlockEffectPending)
    {
        // The special card's own routine enters the room when it ends.
        if (data->Category != kTokenCategory)
            Invoke(NewString("OpenStep"), kUnlockOpenDelay);
        UnlockEffectPending = false;
    }
    else
        OpenStep();
}

// Only tests and spends nothing. State refusals come before the lock, so holding a key does not
// help with a disabled card. An unlocked card passes without payment; a locked one needs at least
// one token in category 5, or one key otherwise.
bool RoomCard::CanUnlock()
{
    RoomData* data = Record();
    if (data->CardStateA && data->Kind == 0)
        return false;
    if (data->CardStateD && data->IsCleared)
        return false;
    if (!data->IsEnabled)
        return false;
    if (!data->SpecialFlag)
        return true;
    if (data->Category == kTokenCategory)
    {
        EntityRegistry* registry = EntityRegistry::get_Instance();
        PlayerCharacter* player = Obj<EntityRegistry>(registry) ? registry->GetPlayer() : nullptr;
        return Obj<PlayerCharacter>(player) && player->carriedTokens > 0;
    }
    return GetRunServices().GetResourceAmount(kKeyResource) > 0;
}

bool RoomCard::TryUnlock()
{
    if (!CanUnlock())
        return false;
    RoomData* data = Record();
    if (!data->SpecialFlag)
    {
        SaveStore::ScheduleWrite();
        return true;
    }
    Play(kUnlockSound);
    // The registry and player are used unchecked because CanUnlock has just found both, along with
    // at least one token.
    if (data->Category == kTokenCategory)
        EntityRegistry::get_Instance()->GetPlayer()->SpendToken();
    else
    {
        // The key leaves from the card's place on the HUD.
        const Vector3 at = get_transform()->get_position();
        // The offsets shift the starting point from the card: a card at (200, 300) sends its key
        // from (150, 150).
        GetRunServices().AddResource(kKeyResource, -1, false, at.x - 50.0f, at.y - 150.0f);
        Stat(kKeysSpent);
    }
    PlayUnlockEffect();
    SaveStore::ScheduleWrite();
    return true;
}

void RoomCard::PlayUnlockEffect()
{
    RoomData* data = Record();
    if (data->Category == kTokenCategory)
        StartCoroutine(SpecialUnlockBody());
    else if (Obj<GameObject>(UnlockEffectPrefab))
    {
        GameObject* effect = EffectAt(UnlockEffectPrefab, get_transform(), Vector3(0.0f, 0.0f, 2.0f), kUnlockEffectLife);
        // The card is the parent only while the local position is applied. Once detached, the
        // effect does not follow the card when it lifts.
        effect->get_transform()->set_parent(nullptr);
        UnlockEffectPending = true;
        Invoke(NewString("ClearLockTexture"), kLockClearDelay);
    }
    else
        ClearLockTexture();
    // The lock is gone from the record at once, though its picture may stay until ClearLockTexture
    // runs. A later click therefore pays nothing more.
    data->SpecialFlag = false;
}

// Runs the whole entry of a category 5 card in place of OpenStep, which is why it fades the extra
// row itself. The waits add up to 0.33 + 1.42 + 1.0 = 2.75 seconds before EnterRoom. OnClick reads
// UnlockEffectPending right after starting this, so the flag must be raised before the first
// yield.
Nuvra::Vorpex::ManagedEnumerator RoomCard::SpecialUnlockBody()
{
    UnlockEffectPending = true;
    co_yield NuvraEngine::WaitForSeconds::New(kBurstDelay);
    co_yield NuvraEngine::WaitForSeconds::New(kModelEndDelay);
    StartCoroutine(FlashFor(true, 0.0f));
    co_yield NuvraEngine::WaitForSeconds::New(kSpecialEntryDelay);
    UnlockEffectPending = false;
    FadeOpenExtraRow(Map);
    EnterRoom();
}

// --- Opening and entering ---------------------------------------------------------------------------

static void FadeOpenExtraRow(RoomCardMap* map)
{
    if (Obj<RoomCardMap>(map) && Obj<ExtraRowPanel>(map->ExtraRowPanel) && map->ExtraRowPanel->IsOpen())
        map->ExtraRowPanel->FadeOut();
}

void RoomCard::PanelPageBack()
{
    if (Obj<RoomCardMap>(Map) && Obj<ExtraRowPanel>(Map->ExtraRowPanel) && Map->ExtraRowPanel->IsOpen())
        Map->ExtraRowPanel->PageBack();
}

void RoomCard::PanelPageForward()
{
    if (Obj<RoomCardMap>(Map) && Obj<ExtraRowPanel>(Map->ExtraRowPanel) && Map->ExtraRowPanel->IsOpen())
        Map->ExtraRowPanel->PageForward();
}

// Reached directly or by name through Invoke, so the name is part of the contract. One of two
// paths leads on to EnterRoom: TrackedRevealBody for CardStateD, or the delayed call at the end.
// The early return keeps them from both running.
void RoomCard::OpenStep()
{
    FadeOpenExtraRow(Map);
    if (Obj<GameObject>(OpenEffectPrefab))
    {
        OpenEffect = EffectAt(OpenEffectPrefab, get_transform(), Vector3(0.0f, 0.0f, 0.05f), kOpenEffectLife);
        OpenEffect->get_transform()->set_localScale(Vector3(1.3f, 2.0f, 2.0f));
        OpenEffect->get_transform()->set_localEulerAngles(Vector3(0.0f, 180.0f, 180.0f));
    }
    RoomData* data = Record();
    if (data->CardStateD)
    {
        StartCoroutine(TrackedRevealBody());
        return;
    }
    SetActiveIfThere(ContentHint, false);
    StartCoroutine(Lift(kOpenLift));
    if (data->IsPending || data->HasModifier)
        Invoke(NewString("ShowInfoPanel"), kInfoPanelDelay);
    Invoke(NewString("EnterRoom"), EnterDelay);
}

Nuvra::Vorpex::ManagedEnumerator RoomCard::TrackedRevealBody()
{
    SetActiveIfThere(SecondHint, false);
    SetActiveIfThere(TrackedStepObject, true);
    Play(kModifierSound);
    StartCoroutine(Lift(kOpenLift));
    co_yield NuvraEngine::WaitForSeconds::New(TrackedStepTime);
    SetActiveIfThere(TrackedStepObject, false);
    SetActiveIfThere(FlashOff, true);
    Play(kWeakenSound);
    // Waits only for the remainder, so entry falls at TrackedEndTime from the start: with a step
    // time of 1 and an end time of 3, this waits 2. TrackedEndTime should not be the smaller one.
    co_yield NuvraEngine::WaitForSeconds::New(TrackedEndTime - TrackedStepTime);
    EnterRoom();
}

void RoomCard::EnterRoom()
{
    UiServices& ui = GetUiServices();
    ui.SetDrawerShown(false);
    RoomData* data = Record();
    // The map lets go of the bonus card here, because RefreshState destroys that card once it is
    // used.
    if (IsBonusCard && Obj<RoomCardMap>(Map))
        Map->set_BonusCard(nullptr);
    // An exit card stops at the confirmation, before the camera is reset or any room is entered.
    if (data->CardStateE)
    {
        ShowExitConfirm();
        return;
    }
    if (EntityRegistry* registry = EntityRegistry::get_Instance(); Obj<EntityRegistry>(registry))
        if (GameCamera* camera = registry->get_GameCamera(); Obj<GameCamera>(camera))
            camera->ResetToPlayer();
    if (!IsPanelRoom(data))
    {
        ZoomIn();
        RunGenerator::EnterRoom(data->Index);
        return;
    }
    if (RunGenerator* floor = RunGenerator::CurrentFloor())
    {
        // Set before the routine starts, so the floor is already in its panel location when the
        // room's panel opens. Without a current floor nothing opens.
        floor->locationMode = kPanelLocation;
        StartCoroutine(RunGenerator::OpenRoomPanelRoutine(floor, data));
    }
}

void RoomCard::ZoomIn()
{
    StartCoroutine(ZoomInBody());
    if (Obj<RoomCardMap>(Map))
        Map->ZoomIntoCard(this);
}

// The yield puts the new look after the map's zoom and the room entry, both called in the same
// pass that starts this coroutine.
Nuvra::Vorpex::ManagedEnumerator RoomCard::ZoomInBody()
{
    co_yield nullptr;
    ApplyEnteredLook();
}

// --- The floor exit --------------------------------------------------------------------------------

void RoomCard::ShowExitConfirm()
{
    UiServices& ui = GetUiServices();
    ui.GetOrCreatePanel(NewString(kConfirmPanel));
    ui.FadeMenuBackdrop(true, false);
}

// Frees the map that OnClick marked busy and clears the pick's effects. IsUsed stays set, so
// RefreshState also gives the card its visited look. If another transition holds the screen, the
// confirmation stays open.
void RoomCard::CancelExit()
{
    UiServices& ui = GetUiServices();
    if (!ui.TryStartScreenTransition(-1.0f))
        return;
    Play(kBackSound);
    if (Obj<RoomCardMap>(Map))
        Map->set_IsBusy(false);
    RefreshState();
    ui.DestroyPanel(NewString(kConfirmPanel), 0);
    ui.FadeMenuBackdrop(false, false);
}

void RoomCard::ConfirmExit()
{
    StartCoroutine(ConfirmExitBody());
}

Nuvra::Vorpex::ManagedEnumerator RoomCard::ConfirmExitBody()
{
    // The stage index rises by one but not past the current level: at level 4, stage 3 becomes 4
    // and stage 4 stays.
    if (GameFlowController::get_StageIndex() < GameFlowController::get_CurrentLevel())
        GameFlowController::set_StageIndex(GameFlowController::get_StageIndex() + 1);
    if (EntityRegistry* registry = EntityRegistry::get_Instance(); Obj<EntityRegistry>(registry))
        if (PlayerCharacter* player = registry->GetPlayer(); Obj<PlayerCharacter>(player))
            player->SetControlsLocked(false, false);
    if (RunGenerator* floor = RunGenerator::CurrentFloor())
        floor->RecordFloorCompleted();
    UiServices& ui = GetUiServices();
    // A null result means there is nothing to wait for. The panels are swapped between the two
    // fades.
    if (System::Object* fade = ui.FadeOverlayA(true, false))
        co_yield fade;
    ui.DestroyPanel(NewString(kConfirmPanel), 0);
    ui.FadeMenuBackdrop(false, true);
    // The floor is done: its reward comes next, and its choice starts the
    // next floor.
    ui.GetOrCreatePanel(NewString(FloorRewardPanel::kPanelName));
    if (System::Object* fade = ui.FadeOverlayA(false, false))
        co_yield fade;
}

// IsEnabled has to be false before MarkVisited, which then draws a blank kind picture and leaves
// the visited marker off. On a locked card that look and the flash wait for kLockClearDelay, so
// the unlock effect is seen first.
void RoomCard::DisableCard()
{
    RoomData* data = Record();
    data->IsEnabled = false;
    data->ClearContents();
    if (data->SpecialFlag)
    {
        PlayUnlockEffect();
        Invoke(NewString("MarkVisited"), kLockClearDelay);
        StartCoroutine(FlashFor(true, kLockClearDelay));
        return;
    }
    MarkVisited();
    StartCoroutine(FlashFor(true, 0.0f));
}
} // namespace Game
