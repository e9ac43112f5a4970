/*
 * Keeps the current value of one statistic and tells the goals and objectives watching it when it
 * is written. A change through Add or SetValue first passes the game-mode test, then updates the
 * value, and for a lifetime statistic stores it and passes the change on to a character's entry.
 * Listeners are notified last, so they read the finished state.
 */
#include "Game/Progression/Stats/ProgressStat.h"

#include "Game/Combat/CharacterKindUtil.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Progression/Stats/ProgressGoal.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/World/AchievementGoal.h"
#include "Game/World/Stats/StatKey.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"

#include <string>

namespace Game
{
int32_t GetSelectedCharacter()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    return NuvraEngine::Obj<EntityRegistry>(registry) ? registry->get_SelectedCharacter() : 0;
}

void ProgressStat::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    goals = Nuvra::Vorpex::New<List<AchievementGoal*>>();
    objectives = Nuvra::Vorpex::New<List<ProgressGoal*>>();
}

// The definition must not be null. Character entries are created by the same method, and the
// recursion ends after one level because ForCharacter clears perCharacter.
ProgressStat* ProgressStat::Create(ProgressStatDefinition* definition, bool lifetimeStatistic)
{
    ProgressStat* stat = Nuvra::Vorpex::New<ProgressStat>();
    stat->lifetime = lifetimeStatistic;
    stat->definition = definition;
    stat->value = definition->InitialValue(lifetimeStatistic);
    if (lifetimeStatistic && definition->perCharacter)
    {
        stat->characterEntries = Nuvra::Vorpex::New<List<ProgressStat*>>();
        for (int32_t character = 0; character < CharacterKindUtil::GetLastIndex(); ++character)
            stat->characterEntries->Add(Create(definition->ForCharacter(character), true));
    }
    return stat;
}

// Without a flow controller nothing is frozen, so changes are accepted.
bool ProgressStat::IsFrozen()
{
    if (!definition->normalModeOnly)
        return false;
    GameFlowController* flow = GameFlowController::get_Instance();
    return NuvraEngine::Obj<GameFlowController>(flow) && flow->get_GameMode() != 0;
}

void ProgressStat::Add(int32_t amount)
{
    if (IsFrozen())
        return;
    // The unsigned addition makes an overflow wrap, where a signed one would be undefined.
    value = static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(amount));
    if (lifetime)
    {
        definition->StoreValue(value);
        const int32_t selected = GetSelectedCharacter();
        // The entry is a full statistic: it stores its value under its own id and notifies its own
        // listeners before the total's listeners hear of the change.
        if (characterEntries != nullptr && selected >= 0 && selected < characterEntries->GetCount())
            (*characterEntries)[selected]->Add(amount);
    }
    NotifyListeners();
}

void ProgressStat::SetValue(int32_t newValue, int32_t mode, int32_t character)
{
    if (IsFrozen())
        return;
    if (mode == 0)
        value = newValue;
    else if (mode == 1)
        value = newValue > value ? newValue : value;
    else
        value = newValue < value ? newValue : value;
    if (lifetime)
    {
        definition->StoreValue(value);
        // The entry gets the new value and the mode, not the merged total, and does its own
        // comparison. With a total of 10, an entry of 4 and a new value of 7 in mode 1, the total
        // stays 10 and the entry becomes 7.
        if (characterEntries != nullptr && character >= 0 && character < characterEntries->GetCount())
            (*characterEntries)[character]->SetValue(newValue, mode, character);
    }
    NotifyListeners();
}

int32_t ProgressStat::GetValue(int32_t character)
{
    if (character == -1)
        return value;
    if (lifetime)
    {
        // Reads the entry's field directly, since an entry has no entries of its own and its
        // GetValue would log and answer 0 for a character.
        if (characterEntries != nullptr && character >= 0 && character < characterEntries->GetCount())
            return (*characterEntries)[character]->value;
        const std::string text = "Progress statistic '" + ToUtf8(definition->id) + "' keeps no value per character";
        NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(text.c_str()));
        return 0;
    }
    return character == GetSelectedCharacter() ? value : definition->NeutralValue();
}

// Duplicates are not filtered, so a goal added twice is checked twice per change.
void ProgressStat::AddGoal(AchievementGoal* goal)
{
    goals->Add(goal);
}

void ProgressStat::AddObjective(ProgressGoal* objective)
{
    objectives->Add(objective);
}

// Runs after an accepted write even if the value stayed the same. The count is read again on each
// pass, so a listener added meanwhile is visited too.
void ProgressStat::NotifyListeners()
{
    for (int32_t index = 0; index < goals->GetCount(); ++index)
        (*goals)[index]->Check(false);
    for (int32_t index = 0; index < objectives->GetCount(); ++index)
    {
        ProgressGoal* objective = (*objectives)[index];
        // Completion is tried before failure, and CheckFailure ignores a completed objective, so a
        // change that does both counts as a completion.
        objective->Check(false);
        objective->CheckFailure(false);
    }
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ProgressStat, "Game", "ProgressStat", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(lifetime, kFieldPublic)
    VORPEX_FIELD(definition, kFieldPublic)
    VORPEX_FIELD(value, kFieldPublic)
    VORPEX_FIELD(characterEntries, kFieldPublic)
    VORPEX_FIELD(goals, kFieldPublic)
    VORPEX_FIELD(objectives, kFieldPublic)
VORPEX_END_CLASS()
