/*
 * Shows a character's reward track: slots with point thresholds, a points label, a model and an
 * info box. ShowCharacter picks the character, reads level and points and sets up the slots; stick
 * input then selects slots, and PlayRevealSequence animates the newly reached ones. These paths
 * share selectedCharacter, level and points. The reveal counts up from points, so that field must
 * still hold the old total when it starts.
 */
#include "Game/UI/Panels/Results/CharacterTrackPanel.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/Ranks/RankReward.h"
#include "Game/UI/Menus/MenuSupport.h"
#include "Game/UI/Panels/Guidance/GuidePanels.h"
#include "Game/UI/Panels/Results/CharacterTrackSlot.h"
#include "Game/UI/Panels/Results/RewardCard.h"
#include "Game/UI/Panels/Results/RunResultsPanel.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/KitPlayer.h"
#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/Tweens/KiteTweener.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

// Sent by name, so the receiver's method has to be called exactly this.
constexpr const char* kInfoChangedMessage = "OnTrackInfoChanged";

bool CharacterAvailable(int32_t character)
{
    GameFlowController* flow = GameFlowController::get_Instance();
    return Obj<GameFlowController>(flow) && character >= 0 && flow->IsCharacterUnlocked(character) != 0;
}

void Log(const std::string& text) { NuvraEngine::Debug::Log(NewString(text.c_str())); }
} // namespace

void CharacterTrackPanel::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    characterModels = Nuvra::Vorpex::New<System::Collections::Generic::List<NuvraEngine::GameObject*>>();
    slotPrefabs = Nuvra::Vorpex::New<System::Collections::Generic::List<NuvraEngine::GameObject*>>();
    slots = Nuvra::Vorpex::New<System::Collections::Generic::List<CharacterTrackSlot*>>();
    slotColours = Nuvra::Vorpex::New<System::Collections::Generic::List<NuvraEngine::Color>>();
    revealFirstDelay = 0.5f;
    countStepDelay = 0.2f;
    revealStartDelay = 1.0f;
    slotRevealDelay = 0.8f;
    slotEndDelay = 0.5f;
    // -1 stands for no character and no level yet, so showing character 0 first is seen as a
    // change.
    selectedCharacter = -1;
    level = -1;
}

// Clamps the level to the slots there are: with 5 slots, level 3 gives 3 (slots 0 to 2), level 9
// gives 5 and level -1 gives 0.
int32_t CharacterTrackPanel::ReachedSlots(int32_t level, int32_t slotCount)
{
    if (level < 0 || slotCount <= 0)
        return 0;
    return level > slotCount ? slotCount : level;
}

CharacterTrackSlot* CharacterTrackPanel::SlotAt(int32_t index)
{
    if (slots == nullptr || index < 0 || index >= slots->GetCount())
        return nullptr;
    CharacterTrackSlot* slot = (*slots)[index];
    return Obj<CharacterTrackSlot>(slot) ? slot : nullptr;
}

// Fills the list only while it is empty. A prefab whose copy has no CharacterTrackSlot adds
// nothing and moves the later slots down by one index, so each prefab needs that component to keep
// slots and thresholds in step.
void CharacterTrackPanel::EnsureSlots()
{
    if (SlotCount() > 0 || slotPrefabs == nullptr || !Obj<NuvraEngine::Transform>(slotParent))
        return;
    for (int32_t index = 0; index < slotPrefabs->GetCount(); ++index)
    {
        NuvraEngine::GameObject* made = Kite::KiteTools::AddChild(slotParent->get_gameObject(), (*slotPrefabs)[index]);
        if (CharacterTrackSlot* slot = Obj<NuvraEngine::GameObject>(made) ? made->GetComponent<CharacterTrackSlot>() : nullptr)
            slots->Add(slot);
    }
}

void CharacterTrackPanel::ShowCharacter(int32_t characterIndex, bool locked, bool force)
{
    if (!force && characterIndex == selectedCharacter && locked == lockedDisplay)
        return;
    // The order matters: Recompute and RefreshSlots read selectedCharacter, and RefreshSlots also
    // needs the slots made and the level read.
    selectedCharacter = characterIndex;
    lockedDisplay = locked;
    EnsureSlots();
    HideCharacterModels();
    if (!locked && characterModels != nullptr && characterIndex >= 0 && characterIndex < characterModels->GetCount())
        MenuSupport::SetActiveIfAny((*characterModels)[characterIndex], true);
    Recompute(false);
    RefreshSlots();
    if (locked || resultsMode || level >= SlotCount())
        ClearInfo();
}

void CharacterTrackPanel::Recompute(bool skipLabel)
{
    // With skipLabel the level moves on but points and the label keep the old total, which is
    // where the reveal's count-up starts.
    level = AchievementManager::GetShownRank(selectedCharacter);
    if (skipLabel)
        return;
    points = AchievementManager::GetShownPoints(selectedCharacter);
    ShowPoints(points);
}

void CharacterTrackPanel::RefreshSlots()
{
    AchievementManager* ranks = AchievementManager::get_Instance();
    System::ArrayOf<RankReward*>* rewards =
        Obj<AchievementManager>(ranks) ? ranks->RewardsOf(selectedCharacter) : nullptr;
    const bool available = CharacterAvailable(selectedCharacter);
    // With level 3, slots 0, 1 and 2 are marked reached and slot 3 becomes the current one. At or
    // above the slot count no slot is current, and the last one is selected after the loop.
    const int32_t reached = ReachedSlots(level, SlotCount());
    revealedCount = 0;
    for (int32_t index = 0; index < SlotCount(); ++index)
    {
        CharacterTrackSlot* slot = SlotAt(index);
        if (slot == nullptr)
            continue;
        RankReward* reward = rewards != nullptr && index < rewards->GetLength() ? (*rewards)[index] : nullptr;
        if (!Obj<RankReward>(reward))
            Log(std::string(CharacterTrackSlot::kMissingRewardLog) + std::to_string(index) + " of character " +
                std::to_string(selectedCharacter));
        // Entry 4 is the colour of the locked display, whoever the character is; an index outside
        // the list falls back to white.
        const int32_t colourIndex = lockedDisplay ? 4 : selectedCharacter;
        const NuvraEngine::Color colour = slotColours != nullptr && colourIndex >= 0 && colourIndex < slotColours->GetCount()
                                              ? (*slotColours)[colourIndex]
                                              : NuvraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
        slot->Setup(this, Threshold(index), index >= kNormalLevelCount, index, colour);
        slot->SetReached(index < reached);
        slot->SetReward(reward, selectedCharacter, revealedCount);
        slot->SetCurrent(index == level);
        if (slot->get_IsBonus())
            slot->get_gameObject()->SetActive(available || resultsMode);
    }
    if (level >= SlotCount() && SlotCount() > 0)
        if (CharacterTrackSlot* last = SlotAt(SlotCount() - 1))
            last->Select();
}

// INT32_MAX means no threshold is known; SetInfo tests for that value and formats no count.
int32_t CharacterTrackPanel::Threshold(int32_t slot)
{
    AchievementManager* ranks = AchievementManager::get_Instance();
    if (!Obj<AchievementManager>(ranks) || ranks->rankThresholds == nullptr || slot < 0 ||
        slot >= ranks->rankThresholds->GetCount())
        return INT32_MAX;
    return (*ranks->rankThresholds)[slot];
}

void CharacterTrackPanel::ShowPoints(int32_t value)
{
    if (Obj<UILabel>(pointsLabel))
        pointsLabel->SetText(NewString(std::to_string(ShownPoints(value)).c_str()));
}

void CharacterTrackPanel::HideCharacterModels()
{
    for (int32_t index = 0; characterModels != nullptr && index < characterModels->GetCount(); ++index)
        MenuSupport::SetActiveIfAny((*characterModels)[index], false);
}

void CharacterTrackPanel::DeselectAll()
{
    for (int32_t index = 0; index < SlotCount(); ++index)
        if (CharacterTrackSlot* slot = SlotAt(index))
            slot->SetSelected(false);
}

// --- The info box ---------------------------------------------------------------------

void CharacterTrackPanel::SetInfo(System::String* title, System::String* text, bool reached, bool isCurrent,
                                  int32_t requiredPoints)
{
    infoShown = true;
    infoHeader = Localization::Get(
        NewString(isCurrent ? kHeaderCurrentKey : reached ? kHeaderReachedKey : kHeaderWaitingKey));
    infoTitle = title;
    infoText = text;
    // A requirement of 50 with 49 points leaves 1 and takes the singular text; with 30 points it
    // leaves 20 and takes the plural one. INT32_MAX is caught first, as subtracting from it would
    // give a huge count.
    const int32_t remaining = requiredPoints == INT32_MAX ? 0 : requiredPoints - AchievementManager::GetShownPoints(selectedCharacter);
    if (remaining < 1)
        infoRemaining = NewString("");
    else
    {
        std::string line = MenuSupport::Utf8(Localization::Get(NewString(remaining == 1 ? kRemainingOneKey : kRemainingManyKey)));
        // Only the first {0} is replaced, 3 being its length; a text without it is used unchanged.
        if (const size_t at = line.find("{0}"); at != std::string::npos)
            line.replace(at, 3, std::to_string(remaining));
        infoRemaining = NewString(line.c_str());
    }
    SendInfoChanged();
}

void CharacterTrackPanel::ClearInfo()
{
    // The texts stay in place, so a caller of GetInfo has to look at its result before using them.
    infoShown = false;
    const int32_t count = SlotCount();
    // Deselects the slot at the clamped level: with 5 slots, level 7 means slot 4 and level -1
    // means slot 0.
    if (count > 0)
        if (CharacterTrackSlot* slot = SlotAt(level < count - 1 ? (level < 0 ? 0 : level) : count - 1))
            slot->SetSelected(false);
    SendInfoChanged();
}

bool CharacterTrackPanel::GetInfo(System::String*& title, System::String*& text, System::String*& header,
                                  System::String*& remaining)
{
    title = infoTitle;
    text = infoText;
    header = infoHeader;
    remaining = infoRemaining;
    return infoShown;
}

void CharacterTrackPanel::SendInfoChanged()
{
    // The message carries no data, so the info fields must be set before it is sent. An inactive
    // receiver is skipped, and the message is not kept for it.
    if (Obj<NuvraEngine::GameObject>(infoReceiver) && infoReceiver->get_activeInHierarchy())
        infoReceiver->SendMessage(NewString(kInfoChangedMessage));
}

// --- Stick navigation -----------------------------------------------------------------

void CharacterTrackPanel::Update() { HandleStickNavigation(); }

void CharacterTrackPanel::HandleStickNavigation()
{
    if (SlotCount() == 0 || !Joyline::JoylineKit::get_isReady())
        return;
    Joyline::KitPlayer* player = Joyline::JoylineKit::GetPlayer(0);
    if (player == nullptr)
        return;
    const NuvraEngine::Vector2 stick(player->GetAxis(NewString(kHorizontalAction)),
                                     player->GetAxis(NewString(kVerticalAction)));
    NavigateWith(stick, NuvraEngine::Time::get_unscaledTime());
}

// Turns a stick angle into a step of 1, -1 or 0 for the focused slot. h runs from 0 at left
// through 90 up, 180 right and 270 down. The sectors shift with the slot: pushing right (180)
// steps forward from slot 1, back from slot 10, and does nothing on slot 7.
int32_t CharacterTrackPanel::StepDirection(int32_t focus, float h)
{
    switch (focus)
    {
    case 0:
        return h >= 45.0f && h <= 225.0f ? 1 : h > 225.0f && h <= 315.0f ? -1 : 0;
    case 1:
    case 2:
        return h > 45.0f && h < 225.0f ? 1 : -1;
    case 3:
    case 4:
        return h > 90.0f && h <= 270.0f ? 1 : h >= 315.0f || h < 90.0f ? -1 : 0;
    case 5:
    case 6:
        return h >= 135.0f && h < 315.0f ? 1 : h > 315.0f || h < 135.0f ? -1 : 0;
    case 7:
        return h > 180.0f && h < 360.0f ? 1 : h <= 135.0f || h == 360.0f ? -1 : 0;
    case 8:
    case 9:
        return h >= 225.0f && h <= 360.0f ? 1 : h > 0.0f && h <= 180.0f ? -1 : 0;
    case 10:
    case 11:
        return h > 270.0f || h < 90.0f ? 1 : h >= 90.0f && h <= 225.0f ? -1 : 0;
    case 12:
        return h > 315.0f || h < 135.0f ? 1 : h >= 135.0f && h < 270.0f ? -1 : 0;
    default:
        return 0;
    }
}

// Bonus slots can be reached only for an available character. Stepping back from 0 lands on the
// highest slot allowed, and stepping past that one returns to 0.
int32_t CharacterTrackPanel::WrapTarget(int32_t focus, int32_t direction, bool available)
{
    const int32_t highest = available ? kSlotCount - 1 : kNormalLevelCount - 1;
    const int32_t target = focus + direction;
    if (target < 0)
        return highest;
    if (target > highest)
        return 0;
    return target;
}

bool CharacterTrackPanel::NavigateWith(NuvraEngine::Vector2 stick, float now)
{
    if (stick.get_magnitude() <= kDeadZone)
    {
        // Back in the dead zone the hold is forgotten, so the next push can step at once and in
        // either direction.
        holdStart = 0.0f;
        lastStepTime = 0.0f;
        lastDirection = 0;
        return false;
    }
    // A new hold passes on its first call; after that the stick is not evaluated until
    // kStepInterval has gone by.
    if (holdStart > 0.0f && now - holdStart < kStepInterval)
        return false;
    // 0 means no hold: a hold that starts at time 0 is kept just above it.
    if (holdStart <= 0.0f)
        holdStart = now > 0.0f ? now : 1e-6f;
    float h = NuvraEngine::Vector2::Angle(NuvraEngine::Vector2(-1.0f, 0.0f), stick);
    // Angle gives 0 to 180 without a side, so the lower half is mirrored: straight down and a
    // little left measures 80 and becomes 280.
    if (stick.y < 0.0f)
        h = 360.0f - h;
    const int32_t direction = StepDirection(focusIndex, h);
    bool go;
    // A stick held still may only continue the same way. At 100 degrees slot 4 steps on to 5, but
    // slot 5 answers -1, which would bounce the selection straight back. A change of at least
    // kTurnDegrees from the stored angle lifts this limit.
    if (lastDirection != 0)
        go = std::fabs(h - lastAngle) >= kTurnDegrees ? direction != 0 : direction == lastDirection;
    else
        go = direction != 0;
    if (!go)
    {
        lastAngle = h;
        return false;
    }
    const int32_t target = WrapTarget(focusIndex, direction, CharacterAvailable(selectedCharacter));
    // Limits the repeat rate. The angle is still stored, so the next turn is measured from the
    // latest reading and not from the last step.
    if (lastStepTime > 0.0f && now - lastStepTime <= kStepInterval)
    {
        lastAngle = h;
        return false;
    }
    lastStepTime = now > 0.0f ? now : 1e-6f;
    if (CharacterTrackSlot* slot = SlotAt(target))
        slot->Select();
    lastDirection = direction;
    lastAngle = h;
    return true;
}

// --- The reveal -----------------------------------------------------------------------

Nuvra::Vorpex::ManagedEnumerator CharacterTrackPanel::CountUpRoutine(int32_t target)
{
    // points takes the end value at once while count runs up to it, so a following count-up starts
    // from there. Where ShownPoints leaves values as they are, going from 10 to 13 shows 11, 12
    // and 13, one countStepDelay apart.
    int32_t count = points;
    points = ShownPoints(target);
    while (count < points)
    {
        ++count;
        ShowPoints(count);
        if (Obj<Kite::KiteTweener>(pointsPunch))
            MenuSupport::RestartTween(pointsPunch, true);
        MenuSupport::PlaySound(kTickSound);
        co_yield StartCoroutine(WaitUnscaled(countStepDelay));
    }
}

// Alternates count-ups and slot reveals. With thresholds 10 and 20, level 2 and a total going from
// 5 to 23, it counts to 10, reveals slot 0, counts to 20, reveals slot 1 and then counts on to 23.
// The card is optional.
Nuvra::Vorpex::ManagedEnumerator CharacterTrackPanel::PlayRevealSequence(RewardCard* card)
{
    animating = true;
    const int32_t oldLevel = level;
    co_yield StartCoroutine(WaitUnscaled(revealFirstDelay));
    Recompute(true);
    const int32_t target = AchievementManager::GetShownPoints(selectedCharacter);
    Log("Reward track: points " + std::to_string(points) + " to " + std::to_string(target) + ", level " +
        std::to_string(oldLevel) + " to " + std::to_string(level));
    co_yield StartCoroutine(WaitUnscaled(revealStartDelay));
    // Level 0 only counts up: there is no slot to light. A stored level is
    // clamped to the slots there are.
    const int32_t reachable = ReachedSlots(level, SlotCount());
    for (int32_t index = 0; index < reachable; ++index)
    {
        CharacterTrackSlot* slot = SlotAt(index);
        if (slot == nullptr)
            continue;
        slot->SetCurrent(false);
        // Slots reached before this reveal only lose their current mark; they get no card and no
        // wait.
        if (!slot->IsNotReached())
            continue;
        co_yield StartCoroutine(CountUpRoutine(Threshold(index)));
        if (slot->RevealReward())
            Log("Reward track: slot " + std::to_string(index) + " revealed");
        co_yield StartCoroutine(WaitUnscaled(slotRevealDelay));
        System::Object* reference = nullptr;
        System::String* title = nullptr;
        System::String* caption = nullptr;
        Kite::KiteAtlas* atlas = nullptr;
        System::String* sprite = nullptr;
        slot->GetRewardTexts(reference, title, caption, atlas, sprite);
        MenuSupport::PlaySound(kRewardSound);
        const bool hasCard = Obj<RewardCard>(card) ? true : false;
        // Without a card the duration is 0, so the two half waits below ask for no time.
        const float duration = hasCard ? card->get_DisplayDuration() : 0.0f;
        if (hasCard)
        {
            card->Show(reference, title, caption, atlas, sprite);
            card->Play();
            Log("Reward track: card " + MenuSupport::Utf8(title));
        }
        co_yield StartCoroutine(WaitUnscaled(duration * 0.5f));
        // On the last slot the label is updated while the card is halfway through.
        if (index == reachable - 1 && Obj<RunResultsPanel>(results))
            results->UpdateNewRewardsLabel();
        co_yield StartCoroutine(WaitUnscaled(duration * 0.5f));
        if (hasCard)
            card->Hide();
        co_yield StartCoroutine(WaitUnscaled(slotEndDelay));
    }
    co_yield StartCoroutine(CountUpRoutine(target));
    if (SlotCount() > 0)
        if (CharacterTrackSlot* slot = SlotAt(level < SlotCount() - 1 ? (level < 0 ? 0 : level) : SlotCount() - 1))
            slot->SetCurrent(true);
    if (resultsMode)
        ClearInfo();
    if (Obj<RunResultsPanel>(results))
        results->UpdateNewRewardsLabel();
    // Both flags change only after the last wait, so animating covers the entire sequence.
    animating = false;
    revealDone = true;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CharacterTrackPanel, "Game", "CharacterTrackPanel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(useShownPoints, kFieldPublic)
    VORPEX_FIELD(characterModels, kFieldPublic)
    VORPEX_FIELD(pointsLabel, kFieldPublic)
    VORPEX_FIELD(pointsPunch, kFieldPublic)
    VORPEX_FIELD(revealFirstDelay, kFieldPublic)
    VORPEX_FIELD(countStepDelay, kFieldPublic)
    VORPEX_FIELD(revealStartDelay, kFieldPublic)
    VORPEX_FIELD(slotRevealDelay, kFieldPublic)
    VORPEX_FIELD(slotEndDelay, kFieldPublic)
    VORPEX_FIELD(slotParent, kFieldPublic)
    VORPEX_FIELD(slotPrefabs, kFieldPublic)
    VORPEX_FIELD(slots, kFieldPublic)
    VORPEX_FIELD(slotColours, kFieldPublic)
    VORPEX_FIELD(infoReceiver, kFieldPublic)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
