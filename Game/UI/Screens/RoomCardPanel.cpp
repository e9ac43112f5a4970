/*
 * Runs the card screen of a room: an upgrade card with two choices, or a reward card that is
 * accepted or declined. Show stops the game, fills labels and icons and starts a coroutine that
 * brings up the buttons, for reward cards after choosing the reward. A choice clears
 * choicePending, which lets Update count closeCountdown down, fade the panel and call Close, where
 * time and controls are restored. The reward travels from RevealBody to Accept in the card's
 * CachedReward. ShowCurrentRoomCard uses the same countdown without stopping the game, and the
 * debug methods feed made-up cards to the same display code.
 */
#include "Game/UI/Screens/RoomCardPanel.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Combat/Skills/LeveledUpgrade.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Modifiers/RunModifierKind.h"
#include "Game/Run/CardMap/RoomCard.h"
#include "Game/Run/CardMap/RoomCardMap.h"
#include "Game/Run/Generation/RunGenerator.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/Run/Rooms/RoomSeededSection.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/UI/Screens/CardModelPreview.h"
#include "Game/UI/Screens/TimerDisplay.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/World/Rewards/RewardTable.h"

#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Kits/Kite/ToolkitRect.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Kits/Kite/Tweens/KiteTweener.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

// Indexed by the card's UpgradeKind. The names become parts of text keys and sprite names and are
// sent to analytics, so a changed spelling or order reaches all three.
constexpr const char* kUpgradeKindNames[] = {"Kind0", "Kind1", "Dash", "Relic", "Power"};
// Indexed by UpgradeLevel; the length also sets where the debug level wraps.
constexpr const char* kLevelNames[] = {"Base", "Bronze", "Silver", "Gold"};
// The array takes its size from the kind count: a count raised without a new name here leaves a
// null entry that RunModifierName would return.
constexpr const char* kModifierNames[kRunModifierKindCount] = {
    "InfiniteCharges", "NoCharges", "GoldenEnemies", "IcyFloor", "HeavenOrHell", "GlitchedRelic",
    "Vortex",          "ResourceSteal", "HellOrHell", "Wind",    "NoUi",         "Chtulhu"};
constexpr int32_t kSpecialCardKind = 11;

const char* RunModifierName(int32_t kind)
{
    return kind >= 0 && kind < kRunModifierKindCount ? kModifierNames[kind] : "Unknown";
}
// Where each reward kind is counted (coins, keys, hearts, power, gems).
constexpr int32_t kRewardResources[] = {LevelDatabase::kMoney, LevelDatabase::kKeys, LevelDatabase::kHealth,
                                        LevelDatabase::kPower, LevelDatabase::kMetaCurrency};
constexpr int32_t kStatNotice = 5;
constexpr const char* kRewardNoticeId = "roomCardReward";

std::string Format(const char* format, const char* name)
{
    // Text beyond 159 characters is cut off. The format has to take exactly one string.
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, name);
    return buffer;
}

System::String* Text(const std::string& key)
{
    return Localization::Get(NewString(key.c_str()));
}

void Play(const char* sound)
{
    GameAudioManager::PlaySound(NewString(sound));
}

void SetShown(GameObject* target, bool on)
{
    // Skips the call when the target's own flag already matches, which keeps the use in Update
    // from calling SetActive every frame.
    if (Obj<GameObject>(target) && target->get_activeSelf() != on)
        target->SetActive(on);
}

void SetLabel(UILabel* label, System::String* text)
{
    if (Obj<UILabel>(label))
        label->set_text(text);
}

void SetSprite(Kite::KiteSprite* sprite, const std::string& name)
{
    if (!Obj<Kite::KiteSprite>(sprite))
        return;
    sprite->set_SpriteName(NewString(name.c_str()));
    sprite->Refresh();
}

PlayerCharacter* CurrentPlayer()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    PlayerCharacter* player = Obj<EntityRegistry>(registry) ? registry->GetPlayer() : nullptr;
    // Reduces an invalid player to null, so callers need only a null test.
    return Obj<PlayerCharacter>(player) ? player : nullptr;
}

// The coins the player holds: what a priced card is paid with. Nothing is
// spent for an amount of 0 or less, or more than is held.
int32_t HeldCoins()
{
    return LevelDatabase::GetResourceAmount(RewardTable::kPriceResource);
}

bool TrySpendCoins(int32_t amount)
{
    // Rejecting amounts of 0 or less also keeps a negative amount from adding coins through the
    // sign change below. With 30 held, 50 is refused and 30 leaves 0.
    if (amount <= 0 || HeldCoins() < amount)
        return false;
    LevelDatabase::AddResource(RewardTable::kPriceResource, -amount, true, 0.0f, 0.0f);
    return true;
}

void Log(const std::string& line)
{
    NuvraEngine::Debug::Log(NewString(line.c_str()));
}
} // namespace

const char* RoomCardPanel::UpgradeKindName(int32_t kind)
{
    // An index outside the table gives Unknown, which then goes into text keys and sprite names
    // like any other name.
    return kind >= 0 && kind < static_cast<int32_t>(std::size(kUpgradeKindNames)) ? kUpgradeKindNames[kind] : "Unknown";
}

const char* RoomCardPanel::LevelName(int32_t level)
{
    return level >= 0 && level < static_cast<int32_t>(std::size(kLevelNames)) ? kLevelNames[level] : "Unknown";
}

void RoomCardPanel::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    // Runs down only while choicePending is clear. FinishChoice can lower it, while Take and
    // TakeAlternate overwrite it.
    closeCountdown = 100.0f;
    revealDelay = 1.0f;
    rewardIconScale = 0.66f;
    resultIconScale = 1.0f;
    // One before the first entry, so the first DebugNext lands on 0.
    debugEntryIndex = -1;
    debugRewardIndex = 1;
}

void RoomCardPanel::CacheRect()
{
    // This rect is what Update fades. If none is found, OnShown and Update skip the alpha and the
    // panel closes without a fade.
    parentRect = get_transform()->GetComponentInParent<Kite::ToolkitRect>();
}

void RoomCardPanel::OnShown()
{
    Play(kPanelSound);
    // An earlier close may have left the alpha near 0 through the fade in Update.
    if (Obj<Kite::ToolkitRect>(parentRect))
        parentRect->set_Alpha(1.0f);
}

bool RoomCardPanel::IsPriced()
{
    // Reads card without a check, so a card must be set first. The answer selects between the
    // priced and the free set of widgets in Show, SetLabels and SetIcons.
    return RewardTable::GetPrice(card->CardKind) != 0;
}

// --- Opening --------------------------------------------------------------------------------------

void RoomCardPanel::Show(RoomData* newCard)
{
    if (!get_gameObject()->get_activeSelf())
        get_gameObject()->SetActive(true);
    // While this is true Update leaves the countdown alone, so the panel waits as long as the
    // player does.
    choicePending = true;
    Play(kOpenSound);
    // From here scaled time stands still, which is why the waits in this class add up unscaled
    // time. The flag below tells Close that there is something to undo.
    NuvraEngine::Time::set_timeScale(0.0f);
    gameStopped = true;
    if (PlayerCharacter* player = CurrentPlayer())
        player->SetControlsLocked(true, false);
    card = newCard;
    // The card is read from here on without a check, so newCard must not be null.
    SetShown(upgradeGroup, card->UpgradeCard);
    if (!card->UpgradeCard)
    {
        SetShown(pricedGroup, IsPriced());
        SetShown(freeGroup, !IsPriced());
    }
    SetShown(secondResult, false);
    SetShown(firstResult, false);
    SetLabels();
    // Needed for the later choice as well, since Take and TakeAlternate copy the sprite name set
    // on upgradeLevelSprite.
    SetIcons();
    Log("Room card: card " + std::to_string(card->Index) + " opened (" +
        (card->UpgradeCard ? std::string("upgrade ") + UpgradeKindName(card->UpgradeKind)
                           : std::string(RewardTable::CardKindName(card->CardKind))) +
        ")");
    // An upgrade card already knows its content and only waits for its buttons. A reward card has
    // to settle its reward first; -1 asks for the normal way, not a debug entry.
    if (card->UpgradeCard)
        StartCoroutine(ButtonsDelayRoutine());
    else
        StartCoroutine(RevealRoutine(-1));
}

void RoomCardPanel::SetLabels()
{
    if (card->UpgradeCard)
    {
        // The name fills the gap in the key format, and the finished key is then looked up as
        // localized text. One lookup serves the three name labels.
        const char* name = UpgradeKindName(card->UpgradeKind);
        SetLabel(upgradeTitleLabel, Text(kUpgradeTitleKey));
        System::String* upgradeName = Text(Format(kUpgradeNameFormat, name));
        SetLabel(upgradeNameLabel1, upgradeName);
        SetLabel(upgradeNameLabel2, upgradeName);
        SetLabel(upgradeNameLabel3, upgradeName);
        SetLabel(upgradeDescriptionLabel, Text(Format(kUpgradeDescriptionFormat, name)));
        return;
    }
    const char* name = RewardTable::CardKindName(card->CardKind);
    const bool priced = IsPriced();
    // Only the labels of the set that matches the price are written; the other set keeps its old
    // text.
    SetLabel(priced ? pricedTitleLabel : freeTitleLabel, Text(kCardTitleKey));
    SetLabel(priced ? pricedNameLabel : freeNameLabel, Text(Format(kCardNameFormat, name)));
    SetLabel(priced ? pricedDescriptionLabel : freeDescriptionLabel, Text(Format(kCardDescriptionFormat, name)));
}

void RoomCardPanel::SetIcons()
{
    if (card->UpgradeCard)
    {
        SetSprite(upgradeIcon, Format(kIconFormat, UpgradeKindName(card->UpgradeKind)));
        SetSprite(upgradeLevelSprite, Format(kLevelFormat, LevelName(card->UpgradeLevel)));
        return;
    }
    SetSprite(IsPriced() ? pricedIcon : freeIcon, Format(kIconFormat, RewardTable::CardKindName(card->CardKind)));
}

System::Collections::IEnumerator* RoomCardPanel::ButtonsDelayRoutine()
{
    return ButtonsDelayBody();
}

Nuvra::Vorpex::ManagedEnumerator RoomCardPanel::ButtonsDelayBody()
{
    // The elapsed time carries over from an earlier opening of this panel:
    // a second card shows its buttons at once.
    while (elapsed < revealDelay)
    {
        // One step a frame. With a delay of 1 s and frames of 0.25 s the buttons appear after four
        // steps.
        elapsed += NuvraEngine::Time::get_unscaledDeltaTime();
        co_yield nullptr;
    }
    SetShown(buttonsRoot, true);
}

System::Collections::IEnumerator* RoomCardPanel::RevealRoutine(int32_t debugIndex)
{
    return RevealBody(debugIndex);
}

Nuvra::Vorpex::ManagedEnumerator RoomCardPanel::RevealBody(int32_t debugIndex)
{
    RewardRecord* reward = nullptr;
    {
        // The block limits the seeded section to the pick, so it ends before anything is displayed
        // or the coroutine yields.
        const RoomSeededSection section(card);
        // Three sources: a debug index reads the table directly and leaves CachedReward alone, the
        // console switch reuses what the card already holds, and otherwise a fresh pick is stored
        // for Accept to pay out.
        if (debugIndex >= 0)
            reward = RewardTable::GetByIndex(debugIndex);
        else if (DevConsole* console = DevConsole::get_Instance(); console != nullptr && console->KeepCardRewards)
            reward = card->CachedReward;
        else
        {
            reward = RewardTable::PickRandom(card->CardKind);
            card->CachedReward = reward;
        }
    }
    // Reached, for instance, by a debug index past the table or a kept reward that is null. The
    // reveal buttons are hidden and the plain ones come up after the delay instead.
    if (reward == nullptr)
    {
        SetShown(revealButtonsRoot, false);
        StartCoroutine(ButtonsDelayRoutine());
        co_yield nullptr;
        co_return;
    }
    const char* kindName = RewardTable::RewardKindName(reward->kind);
    // A resource is shown as a sprite and an upgrade as a model. Each branch hides the other's
    // object, because one panel can show both in turn, as the debug cycle does.
    if (reward->kind != RewardTable::kUpgradeReward)
    {
        if (Obj<Kite::KiteSprite>(revealSprite))
            SetShown(revealSprite->get_gameObject(), true);
        SetSprite(revealSprite, Format(kRewardSpriteFormat, kindName));
        if (Obj<CardModelPreview>(modelPreview))
            SetShown(modelPreview->get_gameObject(), false);
        std::string text = Nuvra::Vorpex::StringToUtf8(Text(Format(kResultFormat, kindName))).c_str();
        // An amount of 5 puts 5 and a space in front of the text; 0 or less leaves the text bare.
        if (reward->amount > 0)
            text = std::to_string(reward->amount) + " " + text;
        SetLabel(revealLabel, NewString(text.c_str()));
    }
    else
    {
        if (Obj<Kite::KiteSprite>(revealSprite))
            SetShown(revealSprite->get_gameObject(), false);
        if (Obj<CardModelPreview>(modelPreview))
            SetShown(modelPreview->get_gameObject(), true);
        const int32_t level = RewardTable::UpgradeLevelFor(GameFlowController::get_SceneVariant());
        PlayerCharacter* player = CurrentPlayer();
        UpgradeSlotTable* slots = player != nullptr ? player->get_UpgradeSlots() : nullptr;
        // Without a player or slots the id stays 0 and the entry null; the label then falls back
        // to the general text for the reward kind.
        int32_t id = 0;
        LeveledUpgrade* entry = nullptr;
        {
            // A second section, since the first one ended with the reward pick and this draw
            // belongs to the card too.
            const RoomSeededSection section(card);
            if (slots != nullptr)
            {
                id = slots->PickRandomCode(level);
                entry = slots->GetEntryForCode(id, false);
            }
        }
        RewardTable::set_LastUpgradeId(id);
        // For an upgrade reward the amount carries the upgrade's code instead of a quantity;
        // GrantReward looks the entry up from it.
        reward->amount = id;
        if (Obj<CardModelPreview>(modelPreview))
        {
            // Has to come before ShowForUpgrade, which applies the materials: a preview still
            // locked would get the locked pair.
            modelPreview->SetRevealed(true);
            modelPreview->ShowForUpgrade(id);
        }
        SetLabel(revealLabel, entry != nullptr ? entry->id : Text(Format(kResultFormat, kindName)));
    }
    const int32_t price = RewardTable::GetPrice(card->CardKind);
    SetLabel(priceLabel, NewString((Nuvra::Vorpex::StringToUtf8(Text(kPriceFormat)).c_str() + std::string(" ") +
                                    std::to_string(price))
                                       .c_str()));
    // Holding exactly the price is enough. This only sets up the display; Accept checks the coins
    // again when it takes the payment.
    const bool affordable = HeldCoins() >= price;
    if (Obj<Kite::KiteButton>(buyButton))
    {
        buyButton->SetState(affordable ? 0 : 3, true);
        buyButton->set_IsEnabled(affordable);
    }
    if (!affordable && Obj<UILabel>(priceLabel))
        priceLabel->set_Color(NuvraEngine::Color::get_red());
    SetShown(revealButtonsRoot, true);
    Log("Room card: reward " + std::string(kindName) + " " + std::to_string(reward->amount) + " for " +
        std::to_string(price) + (affordable ? "" : " (not affordable)"));
    co_yield nullptr;
}

// --- The choices -------------------------------------------------------------------------------------

void RoomCardPanel::Take()
{
    if (!get_gameObject()->get_activeSelf())
        get_gameObject()->SetActive(true);
    // The first answer to an upgrade card. The upgrade itself is not granted here; the flag
    // records the choice and the rest swaps the question for its result view.
    tookFirst = true;
    choicePending = false;
    AnalyticsReporter::ReportUpgradeChoice(NewString(UpgradeKindName(card->UpgradeKind)), true);
    SetShown(upgradeGroup, false);
    SetShown(pricedGroup, false);
    SetShown(secondResult, false);
    SetShown(firstResult, true);
    SetShown(firstMarker, true);
    if (Obj<Kite::KiteSprite>(resultIcon))
    {
        // The icon is shared with ShowRewardIcon, which uses another scale (0.66 against 1 by
        // default), so the scale is set anew.
        resultIcon->get_transform()->set_localScale(NuvraEngine::Vector3(resultIconScale, resultIconScale, resultIconScale));
        if (Obj<Kite::KiteSprite>(upgradeLevelSprite))
            resultIcon->set_SpriteName(upgradeLevelSprite->get_SpriteName());
    }
    if (Obj<Kite::ToolkitWidget>(resultFrame))
        resultFrame->set_Color(firstFrameColour);
    Play(kFirstChoiceSound);
    // Starts the closing: with choicePending clear, the next Update begins to count this down.
    closeCountdown = firstCountdown;
}

void RoomCardPanel::TakeAlternate()
{
    if (!get_gameObject()->get_activeSelf())
        get_gameObject()->SetActive(true);
    // The other answer to an upgrade card, built like Take: it reports false, shows the second
    // result and tints the icon as well as the frame.
    tookSecond = true;
    choicePending = false;
    AnalyticsReporter::ReportUpgradeChoice(NewString(UpgradeKindName(card->UpgradeKind)), false);
    SetShown(upgradeGroup, false);
    SetShown(pricedGroup, false);
    SetShown(firstResult, false);
    SetShown(secondResult, true);
    SetShown(secondMarker, true);
    if (Obj<Kite::KiteSprite>(resultIcon))
    {
        resultIcon->get_transform()->set_localScale(NuvraEngine::Vector3(resultIconScale, resultIconScale, resultIconScale));
        if (Obj<Kite::KiteSprite>(upgradeLevelSprite))
            resultIcon->set_SpriteName(upgradeLevelSprite->get_SpriteName());
        resultIcon->set_Color(secondFrameColour);
    }
    if (Obj<Kite::ToolkitWidget>(resultFrame))
        resultFrame->set_Color(secondFrameColour);
    Play(kSecondChoiceSound);
    // Kind 3 has a countdown of its own after this choice; the other kinds share the one used by
    // Take.
    closeCountdown = card->UpgradeKind == 3 ? kindThreeCountdown : firstCountdown;
}

void RoomCardPanel::MarkCardView(bool taken)
{
    // A missing floor, map or card view is passed over quietly, so a card without a view on the
    // map can still be answered.
    RunGenerator* floor = RunGenerator::CurrentFloor();
    RoomCardMap* map = floor != nullptr ? floor->CardMap : nullptr;
    if (!Obj<RoomCardMap>(map))
        return;
    if (RoomCard* view = map->FindCardByIndex(card->Index); Obj<RoomCard>(view))
        SetShown(view->ChosenObject, taken);
}

void RoomCardPanel::Decline()
{
    if (card->CachedReward == nullptr)
        FinishChoice();
    // Declining leaves destroyOnClose as it is, so unless that was already set Close hides the
    // groups and keeps the panel.
    MarkCardView(false);
    // The flag tells the two reports apart: true for declined here, false for paid in Accept.
    AnalyticsReporter::ReportCardChoice(NewString(RewardTable::CardKindName(card->CardKind)), true);
    Log("Room card: card " + std::to_string(card->Index) + " declined");
    FinishChoice();
}

void RoomCardPanel::Accept()
{
    if (card->CachedReward == nullptr)
        FinishChoice();
    MarkCardView(true);
    if (card->CardKind == kSpecialCardKind)
        Log("Room card: the pact card starts its run modifier");
    card->HasReward = false;
    const int32_t price = RewardTable::GetPrice(card->CardKind);
    // Payment comes before the report, the grant and the destroy flag, so a refusal returns with
    // none of them done.
    if (!TrySpendCoins(price))
    {
        Play(kRefusedSound);
        Log("Room card: payment of " + std::to_string(price) + " refused, " + std::to_string(HeldCoins()) + " held");
        return;
    }
    Play(kPaidSound);
    AnalyticsReporter::ReportCardChoice(NewString(RewardTable::CardKindName(card->CardKind)), false);
    Log("Room card: card " + std::to_string(card->Index) + " paid " + std::to_string(price));
    GrantReward(card->CachedReward);
    // Makes the Close that follows the countdown remove the panel instead of keeping it for
    // another card.
    destroyOnClose = true;
    FinishChoice();
}

// What the card gives once paid: a resource reward is counted, an upgrade
// is acquired; the HUD's notice feed shows either.
void RoomCardPanel::GrantReward(RewardRecord* reward)
{
    if (reward == nullptr)
        return;
    UiManager* ui = UiManager::get_Instance();
    // For a resource the kind is also the index into kRewardResources, so kind 1 with amount 3
    // adds 3 of kKeys, and a kind outside that table adds nothing.
    if (reward->kind == RewardTable::kUpgradeReward)
    {
        PlayerCharacter* player = CurrentPlayer();
        UpgradeSlotTable* slots = player != nullptr ? player->get_UpgradeSlots() : nullptr;
        // Turns the code that RevealBody stored in the amount back into an entry. Without a
        // player, slots or an entry nothing is acquired.
        LeveledUpgrade* entry = slots != nullptr ? slots->GetEntryForCode(reward->amount, true) : nullptr;
        if (entry != nullptr)
            slots->Acquire(entry, false, RewardTable::UpgradeLevelFor(GameFlowController::get_SceneVariant()));
    }
    else if (reward->kind >= 0 && reward->kind < static_cast<int32_t>(std::size(kRewardResources)))
        LevelDatabase::AddResource(kRewardResources[reward->kind], reward->amount, true, 0.0f, 0.0f);
    if (Obj<UiManager>(ui))
        ui->ShowUpgradeNotice(kStatNotice, NewString(kRewardNoticeId),
                              NewString(RewardTable::RewardKindName(reward->kind)), false, false);
}

void RoomCardPanel::FinishChoice()
{
    Play(kFinishedSound);
    // Hands the panel over to the countdown in Update.
    choicePending = false;
    // A card's choice closes the panel like an upgrade's first choice does;
    // the countdown set at start would hold the stopped game for 100 s.
    closeCountdown = std::min(closeCountdown, firstCountdown);
    PlayExitTweens();
}

void RoomCardPanel::PlayExitTweens()
{
    if (Obj<Kite::KiteTweener>(panelTween))
        panelTween->PlayForward();
    SetShown(buttonsRoot, false);
    // The first active group in this order gets the tween, with the free group as the last resort
    // whether active or not. A group without a tweener does not animate.
    GameObject* group = Obj<GameObject>(upgradeGroup) && upgradeGroup->get_activeSelf() ? upgradeGroup
                        : Obj<GameObject>(pricedGroup) && pricedGroup->get_activeSelf() ? pricedGroup
                                                                                         : freeGroup;
    if (Obj<GameObject>(group))
        if (auto* tween = group->GetComponent<Kite::KiteTweener>(); Obj<Kite::KiteTweener>(tween))
            tween->PlayForward();
}

// --- Each frame and the close ----------------------------------------------------------------------

void RoomCardPanel::Update()
{
    // The keys are read first, so the debug cycle works even while a choice is pending.
    ReadDebugKeys();
    UiManager* ui = UiManager::get_Instance();
    const bool overlay = Obj<UiManager>(ui) && ui->get_InteractionBlocked();
    // The reward group gives way while the UI manager blocks interaction and comes back when it no
    // longer does.
    SetShown(rewardGroup, !overlay);
    // Stands before the choicePending test, so a player's death removes the panel even when no
    // choice was made.
    if (PlayerCharacter* player = CurrentPlayer(); player != nullptr && player->get_IsDead())
    {
        DestroyPanel();
        return;
    }
    if (choicePending)
        return;
    // The game stays stopped until the panel closes, so the countdown runs
    // on unscaled time.
    closeCountdown -= NuvraEngine::Time::get_unscaledDeltaTime();
    // Strictly below 0: a countdown of exactly 0 lasts one more frame, with the alpha at 0.
    if (closeCountdown < 0.0f)
    {
        Close();
        return;
    }
    // The last second is the fade, with the countdown itself as the alpha: 0.4 s left gives 0.4.
    if (closeCountdown < 1.0f && Obj<Kite::ToolkitRect>(parentRect))
        parentRect->set_Alpha(closeCountdown);
}

void RoomCardPanel::Close()
{
    // There is no return here: time, controls and groups are still handled after the panel has
    // been asked to go.
    if (destroyOnClose)
        DestroyPanel();
    // The game stopped by Show runs again however the panel closes: after a
    // choice too, or the stopped game would never resume.
    if (gameStopped)
    {
        // Cleared at once, so a repeated Close does not restore the time scale, unlock the
        // controls or close the room a second time.
        gameStopped = false;
        DevConsole* console = DevConsole::get_Instance();
        // A positive console time scale such as 0.5 is kept; no console, or a value of 0 or less,
        // gives normal speed.
        NuvraEngine::Time::set_timeScale(console != nullptr && console->TimeScale > 0.0f ? console->TimeScale : 1.0f);
        if (PlayerCharacter* player = CurrentPlayer())
            player->SetControlsLocked(false, false);
        RunGenerator::ClosePanelRoom();
        Log("Room card: panel closed");
    }
    // Update does not get here with a choice pending, so this branch serves a Close called from
    // elsewhere before any choice. After a choice it is the result views that are left to hide.
    if (choicePending)
    {
        choicePending = false;
        SetShown(upgradeGroup, false);
        SetShown(pricedGroup, false);
        Play(kCloseSound);
    }
    else
    {
        SetShown(secondResult, false);
        SetShown(firstResult, false);
    }
    // A panel that stays is left with its three groups hidden, so an old card does not stand
    // beside the next one.
    if (!destroyOnClose)
    {
        SetShown(upgradeGroup, false);
        SetShown(pricedGroup, false);
        SetShown(freeGroup, false);
    }
}

// --- The debug cycle ------------------------------------------------------------------------------

int32_t RoomCardPanel::DebugUpgradeKindCount()
{
    // Taken from the name table, so a new name joins the debug cycle by itself.
    return static_cast<int32_t>(std::size(kUpgradeKindNames));
}

int32_t RoomCardPanel::DebugLevelCount()
{
    return static_cast<int32_t>(std::size(kLevelNames));
}

void RoomCardPanel::ReadDebugKeys()
{
    DevConsole* console = DevConsole::get_Instance();
    // Without a console or with cheats off the keys do nothing. At most one key is handled a
    // frame, and the next-entry key goes first.
    if (!Obj<DevConsole>(console) || !console->CheatsEnabled)
        return;
    if (NuvraEngine::Input::GetKeyDownInt(kDebugNextKey))
        DebugNext();
    else if (NuvraEngine::Input::GetKeyDownInt(kDebugNextLevelKey))
        DebugNextLevel();
}

RoomData* RoomCardPanel::DebugCard()
{
    // Index -1 matches no card view of the map; the seed is the shown
    // card's, so a preview draws as that card would.
    RoomData* preview = RoomData::New(-1);
    // The preview methods replace card with the returned record, so the seed is handed on from
    // preview to preview. Without a card the record keeps the seed it was made with.
    if (card != nullptr)
        preview->Seed = card->Seed;
    return preview;
}

void RoomCardPanel::DebugNext()
{
    const int32_t upgradeKinds = DebugUpgradeKindCount();
    const int32_t entries = upgradeKinds + RewardTable::kCardKindCount;
    // Upgrade kinds come first and card kinds after them: with five upgrade names, index 5 is card
    // kind 0. Adding entries before the last remainder keeps the result from being negative: if
    // DebugNextLevel has lowered the index to -2, the sum is -1 and becomes the last entry.
    debugEntryIndex = ((debugEntryIndex + 1) % entries + entries) % entries;
    if (debugEntryIndex < upgradeKinds)
        DebugPreviewUpgrade(debugEntryIndex);
    else
        DebugPreviewCard(debugEntryIndex - upgradeKinds);
}

void RoomCardPanel::DebugNextLevel()
{
    // From the starting values the level runs 2, 3, 0, 1 and round again, while debugRewardIndex
    // keeps growing.
    debugLevel = (debugRewardIndex + 1) % DebugLevelCount();
    debugRewardIndex += 1;
    // Cancels the step DebugNext is about to make: entry 3 goes to 2 and back to 3, and is redrawn
    // with the new level and reward.
    debugEntryIndex -= 1;
    DebugNext();
}

void RoomCardPanel::DebugPreviewUpgrade(int32_t kind)
{
    // A reveal or button delay still running for the previous card would go on to change the
    // widgets set below.
    StopAllCoroutines();
    // From here the panel works on the made-up card. SetLabels and SetIcons read it, so its fields
    // are filled in before they run.
    card = DebugCard();
    card->UpgradeCard = true;
    card->UpgradeKind = kind;
    card->UpgradeLevel = debugLevel;
    SetShown(upgradeGroup, true);
    SetShown(pricedGroup, false);
    SetShown(freeGroup, false);
    SetLabels();
    SetIcons();
    SetShown(buttonsRoot, false);
    SetShown(revealButtonsRoot, false);
    Log("Room card: debug preview of upgrade " + std::string(UpgradeKindName(kind)) + " at level " +
        LevelName(debugLevel));
    StartCoroutine(ButtonsDelayRoutine());
}

void RoomCardPanel::DebugPreviewCard(int32_t cardKind)
{
    StopAllCoroutines();
    card = DebugCard();
    card->UpgradeCard = false;
    card->CardKind = cardKind;
    // The debug reward index can run past the table; the groups follow
    // whether it names a reward.
    const bool rewarded = RewardTable::GetByIndex(debugRewardIndex) != nullptr;
    SetShown(upgradeGroup, false);
    SetShown(pricedGroup, rewarded);
    SetShown(freeGroup, !rewarded);
    SetLabels();
    SetIcons();
    SetShown(buttonsRoot, false);
    SetShown(revealButtonsRoot, false);
    Log("Room card: debug preview of card " + std::string(RewardTable::CardKindName(cardKind)) + " with reward " +
        std::to_string(debugRewardIndex));
    // An index of 0 or more makes RevealBody read that table entry instead of picking by card
    // kind; where there is no such entry it takes its path without a reward.
    StartCoroutine(RevealRoutine(debugRewardIndex));
}

void RoomCardPanel::DestroyPanel()
{
    // The panel is removed by its name through the UI services, not by destroying its own object.
    GetUiServices().DestroyPanel(NewString(kPanelName), 1);
}

// --- Displays for room objects ---------------------------------------------------------------------

void RoomCardPanel::SetTimer(float seconds)
{
    if (!Obj<TimerDisplay>(timerDisplay))
        return;
    // The display works in whole hundredths, rounded down: 12.5 s becomes 1250. Giving shown the
    // same value drops any earlier difference between the two.
    timerDisplay->current = NuvraEngine::Mathf::FloorToInt(seconds * 100.0f);
    timerDisplay->shown = timerDisplay->current;
    timerDisplay->Refresh();
}

void RoomCardPanel::DrainTimer(float seconds)
{
    if (!Obj<TimerDisplay>(timerDisplay))
        return;
    const int32_t value = NuvraEngine::Mathf::FloorToInt(seconds * 100.0f);
    // Shown falls by the same step as current, so a difference between them survives: current 1000
    // and shown 1100, drained to 9.5 s, become 950 and 1050. When the time rises, only current
    // moves.
    if (value < timerDisplay->current)
        timerDisplay->shown -= timerDisplay->current - value;
    timerDisplay->current = value;
    timerDisplay->Refresh();
}

void RoomCardPanel::SetCounter(int32_t count, int32_t max)
{
    // Kept between 0 and max, so a count of 12 with a max of 10 is displayed as 10.
    const int32_t value = NuvraEngine::Mathf::Clamp(count, 0, max);
    if (Obj<TimerDisplay>(counterDisplay))
    {
        // A falling count lowers shown by the same step, as in DrainTimer; a rising or equal count
        // sets it straight to the value.
        if (value < counterDisplay->current)
            counterDisplay->shown -= counterDisplay->current - value;
        else
            counterDisplay->shown = value;
        counterDisplay->current = value;
        counterDisplay->Refresh();
    }
    SetLabel(countLabel, NewString(std::to_string(value).c_str()));
    SetLabel(maxLabel, NewString(std::to_string(max).c_str()));
}

void RoomCardPanel::ShowRewardIcon(bool)
{
    if (card == nullptr)
        return;
    Kite::KiteSprite* icon = resultIcon;
    if (card->UpgradeCard)
    {
        SetShown(rewardGroup, true);
        // Only kinds 3 and 4 have badges. Setting both each time clears the one left by an earlier
        // upgrade card.
        SetShown(kindFourBadge, card->UpgradeKind == 4);
        SetShown(kindThreeBadge, card->UpgradeKind == 3);
        if (Obj<Kite::ToolkitWidget>(resultFrame))
        {
            SetShown(resultFrame->get_gameObject(), true);
            resultFrame->set_Color(rewardFrameColour);
        }
        if (Obj<Kite::KiteSprite>(icon))
        {
            SetShown(icon->get_gameObject(), true);
            icon->get_transform()->set_localScale(NuvraEngine::Vector3(rewardIconScale, rewardIconScale, rewardIconScale));
            SetSprite(icon, Format(kIconFormat, UpgradeKindName(card->UpgradeKind)));
        }
        return;
    }
    // Accept clears HasReward, so a card answered that way shows no icon afterwards.
    if (!card->HasReward)
        return;
    SetShown(rewardGroup, true);
    if (Obj<Kite::ToolkitWidget>(resultFrame))
        SetShown(resultFrame->get_gameObject(), true);
    if (Obj<Kite::KiteSprite>(icon))
    {
        SetShown(icon->get_gameObject(), true);
        icon->get_transform()->set_localScale(NuvraEngine::Vector3(rewardIconScale, rewardIconScale, rewardIconScale));
        SetSprite(icon, Format(kIconFormat, RewardTable::CardKindName(card->CardKind)));
    }
}

void RoomCardPanel::ShowCurrentRoomCard()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    Room* room = Obj<EntityRegistry>(registry) ? registry->get_CurrentRoom() : nullptr;
    RoomData* data = Obj<Room>(room) ? room->get_Data() : nullptr;
    // Left before the panel is activated or card is changed, so whatever was showing stays as it
    // was.
    if (data == nullptr)
    {
        NuvraEngine::Debug::LogError(NewString("Room card: no current room to show the card of"), this);
        return;
    }
    if (!get_gameObject()->get_activeSelf())
        get_gameObject()->SetActive(true);
    card = data;
    // The card shows for a while over the running room, then closes itself.
    choicePending = false;
    // Lets Close hide the groups and keep the panel, even if an earlier Accept had marked it for
    // removal.
    destroyOnClose = false;
    // With choicePending false the countdown starts at the next Update. Time scale, controls and
    // gameStopped are not touched here.
    closeCountdown = kModifierCardTime;
    SetShown(pricedGroup, true);
    // A modifier supplies the sprite name and the label; a room without one is presented as a
    // challenge.
    const std::string sprite =
        data->HasModifier ? Format(kModifierSpriteFormat, RunModifierName(data->ModifierKind)) : kChallengeSprite;
    SetSprite(pricedIcon, sprite);
    SetLabel(pricedNameLabel, NewString(data->HasModifier ? RunModifierName(data->ModifierKind) : "Challenge"));
    Log("Room card: room " + std::to_string(data->Index) + " shows " + sprite);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::RoomCardPanel, "Game", "RoomCardPanel", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(pricedGroup, kFieldPublic)
    VORPEX_FIELD(freeGroup, kFieldPublic)
    VORPEX_FIELD(upgradeGroup, kFieldPublic)
    VORPEX_FIELD(secondResult, kFieldPublic)
    VORPEX_FIELD(upgradeNameLabel2, kFieldPublic)
    VORPEX_FIELD(firstResult, kFieldPublic)
    VORPEX_FIELD(upgradeNameLabel3, kFieldPublic)
    VORPEX_FIELD(rewardGroup, kFieldPublic)
    VORPEX_FIELD(kindFourBadge, kFieldPublic)
    VORPEX_FIELD(kindThreeBadge, kFieldPublic)
    VORPEX_FIELD(buttonsRoot, kFieldPublic)
    VORPEX_FIELD(panelTween, kFieldPublic)
    VORPEX_FIELD(pricedTitleLabel, kFieldPublic)
    VORPEX_FIELD(pricedNameLabel, kFieldPublic)
    VORPEX_FIELD(pricedDescriptionLabel, kFieldPublic)
    VORPEX_FIELD(pricedIcon, kFieldPublic)
    VORPEX_FIELD(freeTitleLabel, kFieldPublic)
    VORPEX_FIELD(freeNameLabel, kFieldPublic)
    VORPEX_FIELD(freeDescriptionLabel, kFieldPublic)
    VORPEX_FIELD(freeIcon, kFieldPublic)
    VORPEX_FIELD(revealButtonsRoot, kFieldPublic)
    VORPEX_FIELD(buyButton, kFieldPublic)
    VORPEX_FIELD(revealSprite, kFieldPublic)
    VORPEX_FIELD(revealLabel, kFieldPublic)
    VORPEX_FIELD(priceLabel, kFieldPublic)
    VORPEX_FIELD(upgradeTitleLabel, kFieldPublic)
    VORPEX_FIELD(upgradeNameLabel1, kFieldPublic)
    VORPEX_FIELD(upgradeDescriptionLabel, kFieldPublic)
    VORPEX_FIELD(upgradeIcon, kFieldPublic)
    VORPEX_FIELD(upgradeLevelSprite, kFieldPublic)
    VORPEX_FIELD(timerDisplay, kFieldPublic)
    VORPEX_FIELD(counterDisplay, kFieldPublic)
    VORPEX_FIELD(resultIcon, kFieldPublic)
    VORPEX_FIELD(resultFrame, kFieldPublic)
    VORPEX_FIELD(countLabel, kFieldPublic)
    VORPEX_FIELD(maxLabel, kFieldPublic)
    VORPEX_FIELD(rewardFrameColour, kFieldPublic)
    VORPEX_FIELD(firstFrameColour, kFieldPublic)
    VORPEX_FIELD(secondFrameColour, kFieldPublic)
    VORPEX_FIELD(firstMarker, kFieldPublic)
    VORPEX_FIELD(secondMarker, kFieldPublic)
    VORPEX_FIELD(anchor, kFieldPublic)
    VORPEX_FIELD(firstCountdown, kFieldPublic)
    VORPEX_FIELD(kindThreeCountdown, kFieldPublic)
    VORPEX_FIELD(closeCountdown, kFieldPublic)
    VORPEX_FIELD(revealDelay, kFieldPublic)
    VORPEX_FIELD(elapsed, kFieldPublic)
    VORPEX_FIELD(choicePending, kFieldPublic)
    VORPEX_FIELD(destroyOnClose, kFieldPublic)
    VORPEX_FIELD(rewardIconScale, kFieldPublic)
    VORPEX_FIELD(resultIconScale, kFieldPublic)
    VORPEX_FIELD(modelPreview, kFieldPublic)
    VORPEX_FIELD(card, kFieldPublic)
    VORPEX_FIELD(parentRect, kFieldPublic)
    VORPEX_FIELD(debugEntryIndex, kFieldPublic)
    VORPEX_FIELD(debugLevel, kFieldPublic)
    VORPEX_FIELD(debugRewardIndex, kFieldPublic)
    VORPEX_FIELD(source, kFieldPublic)
    VORPEX_FIELD(tookFirst, kFieldPublic)
    VORPEX_FIELD(tookSecond, kFieldPublic)
    VORPEX_METHOD(CacheRect)
    VORPEX_METHOD(OnShown)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Show)
    VORPEX_METHOD(Take)
    VORPEX_METHOD(TakeAlternate)
    VORPEX_METHOD(Accept)
    VORPEX_METHOD(Decline)
    VORPEX_METHOD(Close)
    VORPEX_METHOD(DestroyPanel)
    VORPEX_METHOD(DebugNext)
    VORPEX_METHOD(DebugNextLevel)
    VORPEX_METHOD(ShowRewardIcon)
    VORPEX_METHOD(SetTimer)
    VORPEX_METHOD(DrainTimer)
    VORPEX_METHOD(SetCounter)
    VORPEX_METHOD(ShowCurrentRoomCard)
    VORPEX_METHOD(ButtonsDelayRoutine)
    VORPEX_METHOD(RevealRoutine)
    VORPEX_METHOD(get_Source)
    VORPEX_METHOD(set_Source)
    VORPEX_METHOD(get_TookFirst)
    VORPEX_METHOD(set_TookFirst)
    VORPEX_METHOD(get_TookSecond)
    VORPEX_METHOD(set_TookSecond)
VORPEX_END_CLASS()
