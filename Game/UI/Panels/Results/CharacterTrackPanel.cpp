#include "Game/UI/Panels/Results/CharacterTrackPanel.h"

#include "Game/Progression/AchievementManager.h"
#include "Game/UI/Panels/Guidance/GuidePanels.h"
#include "Game/UI/Panels/Results/CharacterTrackSlot.h"
#include "Game/UI/Panels/Results/RunResultsPanel.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>
#include <string>

namespace Game
{
using NuvraEngine::Obj;

void CharacterTrackPanel::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    stepSeconds = 0.15f;
    slotEndDelay = 0.5f;
    character = -1;
    level = -1;
}

int32_t CharacterTrackPanel::ReachedSlots(int32_t level, int32_t slotCount)
{
    if (level < 0 || slotCount <= 0)
        return 0;
    return level > slotCount ? slotCount : level;
}

void CharacterTrackPanel::ShowCharacter(int32_t characterIndex, bool animate, bool force)
{
    (void)animate;
    if (shown && !force && characterIndex == character)
        return;
    shown = true;
    character = characterIndex;
    points = AchievementManager::GetShownPoints(characterIndex);
    level = AchievementManager::GetShownRank(characterIndex);
    ShowSlots(ReachedSlots(level, slots != nullptr ? slots->GetCount() : 0));
    ShowPoints(points);
}

void CharacterTrackPanel::ShowSlots(int32_t reached)
{
    if (slots == nullptr)
        return;
    for (int32_t index = 0; index < slots->GetCount(); ++index)
        if (CharacterTrackSlot* slot = (*slots)[index]; Obj<CharacterTrackSlot>(slot))
            slot->SetReached(index < reached);
}

int32_t CharacterTrackPanel::Threshold(int32_t slot)
{
    AchievementManager* ranks = AchievementManager::get_Instance();
    if (!Obj<AchievementManager>(ranks) || ranks->rankThresholds == nullptr || slot < 0 ||
        slot >= ranks->rankThresholds->GetCount())
        return INT32_MAX;
    return (*ranks->rankThresholds)[slot];
}

void CharacterTrackPanel::RevealSlot(int32_t index)
{
    if (slots == nullptr || index < 0 || index >= slots->GetCount())
        return;
    if (CharacterTrackSlot* slot = (*slots)[index]; Obj<CharacterTrackSlot>(slot) && slot->Reveal())
        NuvraEngine::Debug::Log(
            Nuvra::Vorpex::NewString(("Reward track: slot " + std::to_string(index) + " revealed").c_str()));
}

void CharacterTrackPanel::ShowPoints(int32_t value)
{
    if (Obj<UILabel>(pointsLabel))
        pointsLabel->SetText(Nuvra::Vorpex::NewString(std::to_string(ShownPoints(value)).c_str()));
}

Nuvra::Vorpex::ManagedEnumerator CharacterTrackPanel::PlayRevealSequence(RewardCard* card)
{
    (void)card;
    animating = true;
    const int32_t target = AchievementManager::GetShownPoints(character);
    const int32_t targetLevel = AchievementManager::GetShownRank(character);
    const int32_t slotCount = slots != nullptr ? slots->GetCount() : 0;
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(("Reward track: points " + std::to_string(points) + " to " +
                                                      std::to_string(target) + ", level " + std::to_string(level) +
                                                      " to " + std::to_string(targetLevel))
                                                         .c_str()));
    // Level 0 only counts up: there is no slot to light.
    int32_t lit = ReachedSlots(level, slotCount);
    const int32_t finalLit = ReachedSlots(targetLevel, slotCount);
    while (points < target)
    {
        co_yield StartCoroutine(WaitUnscaled(stepSeconds));
        ++points;
        ShowPoints(points);
        // A slot lights as the count passes its level's threshold.
        while (lit < finalLit && points >= Threshold(lit))
            RevealSlot(lit++);
    }
    while (lit < finalLit)
        RevealSlot(lit++);
    level = targetLevel;
    co_yield StartCoroutine(WaitUnscaled(slotEndDelay));
    if (Obj<RunResultsPanel>(results))
        results->UpdateNewRewardsLabel();
    animating = false;
    done = true;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CharacterTrackPanel, "Game", "CharacterTrackPanel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(slots, kFieldPublic)
    VORPEX_FIELD(pointsLabel, kFieldPublic)
    VORPEX_FIELD(stepSeconds, kFieldPublic)
    VORPEX_FIELD(slotEndDelay, kFieldPublic)
VORPEX_END_CLASS()
