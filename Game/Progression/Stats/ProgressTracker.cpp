/*
 * Keeps progress statistics in one map per category, 0 to 3, and attaches goals and objectives to
 * the statistics their conditions name. Static calls such as SetStat go through Live(), so without
 * a tracker they do nothing or return a default. Load reads goals and objectives first and then
 * fills category 0. ResetCategory rebuilds a category from the definitions and lays the run
 * snapshot over it, while EndCategory runs the closing checks and leaves the category empty. Play
 * time, the lists of seen and level 3 upgrades and a pooled queue of stat events are kept beside
 * the maps.
 */
#include "Game/Progression/Stats/ProgressTracker.h"

#include "Game/Combat/CharacterKindUtil.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Core/Singletons/PersistentManager.h"
#include "Game/Core/Support/TextEquality.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Progression/Stats/ProgressClock.h"
#include "Game/Progression/Stats/ProgressGoal.h"
#include "Game/Progression/Stats/ProgressStat.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/StatCategory.h"
#include "Game/Progression/Stats/StatEvent.h"
#include "Game/World/AchievementGoal.h"
#include "Game/World/Json/JsonArrayNode.h"
#include "Game/World/Json/JsonNodeKind.h"
#include "Game/World/Json/JsonObjectNode.h"
#include "Game/World/Json/JsonValueNode.h"
#include "Game/World/Stats/StatKey.h"
#include "Platform/Vorpex/EventHandlers.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"

#include <iterator>
#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;

// Save-store keys of the tracker's own records.
constexpr const char* kFirstLaunchFlagKey = "firstLaunchSet";
// These texts are the lookup keys of data already stored on players' machines, so changing one
// makes the tracker start that record afresh.
constexpr const char* kFirstLaunchDateKey = "firstLaunchDate";
constexpr const char* kTotalPlayTimeKey = "playTimeTotal";
// The character kind's name is appended to this prefix. A kind named "Total" would produce the
// same key as the total play time above, and the two values would overwrite each other.
constexpr const char* kCharacterPlayTimePrefix = "playTime";
constexpr const char* kSeenEntriesKey = "leveledSeenList";
constexpr const char* kLevel3EntriesKey = "leveledMaxedList";
constexpr const char* kEntryListMember = "ids";
// Every call of AddPlayTime counts at least this much, so a zero-length
// step still shows play.
constexpr float kPlayTimeStep = 0.001f;
constexpr double kSecondsPerDay = 86400.0;

void LogError(const std::string& text)
{
    NuvraEngine::Debug::LogError(NewString(text.c_str(), text.size()));
}

// Builds the prefix followed by the kind's name. The number is checked against the name table
// first, so a character outside it gets a fallback name instead of a read past the table's end.
System::String* CharacterPlayTimeKey(int32_t character)
{
    const char* name = character >= 0 && character < static_cast<int32_t>(std::size(Names::kCharacterKindNames))
                           ? Names::kCharacterKindNames[character]
                           : "";
    std::u16string key;
    AppendText(key, kCharacterPlayTimePrefix);
    AppendText(key, name);
    return ToText(key);
}

// Compares by text and not by pointer, because ids read back from the save store are different
// string objects from those the upgrades carry.
bool ListHolds(ProgressTracker::TextList* list, System::String* text)
{
    for (int32_t index = 0; index < list->GetCount(); ++index)
        if (TextEquals((*list)[index], text))
            return true;
    return false;
}

} // namespace

// All containers are created here, so the methods below use the lists and maps without null
// checks. The categories also exist, though empty, before Awake runs.
void ProgressTracker::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    definitions = New<List<ProgressStatDefinition*>>();
    goals = New<List<AchievementGoal*>>();
    completedGoals = New<List<AchievementGoal*>>();
    completedObjectives = New<List<ProgressGoal*>>();
    statEvents = New<List<StatEvent*>>();
    freeStatEvents = New<List<StatEvent*>>();
    secondObjectives = New<List<ProgressGoal*>>();
    objectives = New<List<ProgressGoal*>>();
    strings = New<TextList>();
    characterPlayTime = New<OrderedMap<int32_t, float>>();
    seenEntries = New<TextList>();
    level3Entries = New<TextList>();
    runList = New<TextList>();
    CreateCategories();
}

// The ascending order of the Add calls is a rule: GetCategory finds a category by its position, so
// category 3 has to be the fourth entry. Replacing a map later goes through Set on the existing
// key.
void ProgressTracker::CreateCategories()
{
    categories = New<CategoryMap>();
    for (int32_t category = 0; category < kStatCategoryCount; ++category)
        categories->Add(category, New<StatMap>());
}

ProgressTracker* ProgressTracker::get_Instance()
{
    return Instance;
}

// The static methods use this instead of Instance. The engine's object wrapper decides whether the
// instance still counts as present, and the caller gets a plain null if it does not.
ProgressTracker* ProgressTracker::Live()
{
    return NuvraEngine::Obj<ProgressTracker>(Instance) ? Instance : nullptr;
}

void ProgressTracker::Awake()
{
    // A tracker that fails to claim the instance stops here, so it neither touches the
    // first-launch record nor rebuilds its categories.
    if (!ClaimPersistentInstance(Instance, this))
        return;
    ReadFirstLaunch();
    CreateCategories();
}

void ProgressTracker::OnDestroy()
{
    // Only the tracker that holds the instance clears it. Without the test, destroying a duplicate
    // would cut the static methods off from the tracker in use.
    if (Instance == this)
        Instance = nullptr;
}

// The flag says whether a date was stored before. A date that parses is taken over and nothing is
// written. A missing flag or an unreadable date both end in the lower part, which stores the
// current time as the new first launch.
void ProgressTracker::ReadFirstLaunch()
{
    const int64_t now = GetProgressClock().GetLocalSeconds();
    if (SaveStore::GetBool(NewString(kFirstLaunchFlagKey), false, false))
    {
        System::String* stored = SaveStore::GetString(NewString(kFirstLaunchDateKey), false);
        int64_t parsed = 0;
        if (ParseLocalDate(ToUtf8(stored).c_str(), parsed))
        {
            firstLaunch = parsed;
            return;
        }
        // A damaged or foreign entry must not stop the tracker: start the
        // count again from now.
        LogError("Stored first-launch date '" + ToUtf8(stored) + "' does not read as a date; using now");
    }
    firstLaunch = now;
    char text[64];
    FormatLocalDate(now, text);
    // The date is written before the flag, so the flag is not set ahead of the date it vouches
    // for.
    SaveStore::SetString(NewString(kFirstLaunchDateKey), NewString(text), false);
    SaveStore::SetBool(NewString(kFirstLaunchFlagKey), true, false);
}

// Gives fractions of a day: 129600 seconds since the first launch are 1.5 days. The subtraction is
// done in whole seconds and the division in double, and only the small result is narrowed to
// float.
float ProgressTracker::DaysSinceFirstLaunch()
{
    return static_cast<float>(static_cast<double>(GetProgressClock().GetLocalSeconds() - firstLaunch) / kSecondsPerDay);
}

ProgressTracker::StatMap* ProgressTracker::GetCategory(int32_t category)
{
    if (categories == nullptr || category < 0 || category >= categories->get_Count())
        return nullptr;
    // The four categories are added in order at wake-up and only replaced
    // since, so a category's position is its number: no hashing on the
    // statistics' hot path.
    return categories->GetValueAt(category);
}

// --- Statistics ---------------------------------------------------------------------

void ProgressTracker::AddInAll(System::String* statistic, int32_t amount)
{
    for (int32_t position = 0; position < categories->get_Count(); ++position)
    {
        ProgressStat* stat = nullptr;
        if (categories->GetValueAt(position)->TryGetValue(statistic, stat))
            stat->Add(amount);
    }
}

void ProgressTracker::SetStatInAll(System::String* statistic, int32_t value, int32_t mode, int32_t character)
{
    for (int32_t position = 0; position < categories->get_Count(); ++position)
    {
        ProgressStat* stat = nullptr;
        if (categories->GetValueAt(position)->TryGetValue(statistic, stat))
            stat->SetValue(value, mode, character);
    }
}

void ProgressEvent::Invoke(int32_t eventId)
{
    // DynamicInvoke takes an array of pointers to the arguments, so the address of the local copy
    // is passed. That copy lives until the call returns.
    void* arguments[] = {&eventId};
    DynamicInvoke(arguments);
}

void ProgressTracker::RaiseEvent(int32_t eventId)
{
    ProgressTracker* tracker = Live();
    // With no handler subscribed the event is dropped. It is not kept for handlers that are added
    // later.
    if (tracker != nullptr && tracker->EventRaised != nullptr)
        tracker->EventRaised->Invoke(eventId);
}

void ProgressTracker::add_EventRaised(ProgressEvent* handler) { Nuvra::Vorpex::CombineHandler(EventRaised, handler); }

void ProgressTracker::remove_EventRaised(ProgressEvent* handler) { Nuvra::Vorpex::RemoveHandler(EventRaised, handler); }

void ProgressTracker::AddToStat(System::String* statistic, int32_t amount)
{
    if (ProgressTracker* tracker = Live())
        tracker->AddInAll(statistic, amount);
}

void ProgressTracker::SetStat(System::String* statistic, int32_t value, int32_t mode)
{
    if (ProgressTracker* tracker = Live())
        tracker->SetStatInAll(statistic, value, mode, GetSelectedCharacter());
}

// Unlike SetStat, this writes to category 0 only and for the given character, not the selected
// one. Run, room and floor copies of the statistic keep their values.
void ProgressTracker::SetCharacterStat(System::String* statistic, int32_t value, int32_t character, int32_t mode)
{
    ProgressTracker* tracker = Live();
    StatMap* lifetime = tracker != nullptr ? tracker->GetCategory(0) : nullptr;
    ProgressStat* stat = nullptr;
    if (lifetime != nullptr && lifetime->TryGetValue(statistic, stat))
        stat->SetValue(value, mode, character);
}

// The order of value and character is swapped against SetCharacterStat, and both are int32_t, so
// the compiler does not notice a mix-up.
void ProgressTracker::WriteCharacterStat(System::String* statistic, int32_t character, int32_t value)
{
    SetCharacterStat(statistic, value, character, 0);
}

bool ProgressionServices::HasStat(System::String* statistic)
{
    return ProgressTracker::ReadHasStat(statistic);
}

bool ProgressTracker::ReadHasStat(System::String* statistic)
{
    ProgressTracker* tracker = Live();
    for (int32_t position = 0; tracker != nullptr && position < tracker->categories->get_Count(); ++position)
    {
        ProgressStat* stat = nullptr;
        if (tracker->categories->GetValueAt(position)->TryGetValue(statistic, stat))
            return true;
    }
    return false;
}

// There are two different fallbacks. With no tracker, a category out of range or an empty map,
// such as one left by EndCategory, the answer is a silent 0. When the map holds statistics but not
// this one, the error is logged and the answer is -1. Callers that add up values have to allow for
// the -1.
int32_t ProgressTracker::ReadStatValue(System::String* statistic, int32_t category, int32_t character)
{
    ProgressTracker* tracker = Live();
    StatMap* map = tracker != nullptr ? tracker->GetCategory(category) : nullptr;
    if (map == nullptr || map->get_Count() == 0)
        return 0;
    ProgressStat* stat = nullptr;
    if (map->TryGetValue(statistic, stat))
        return stat->GetValue(character);
    LogError("Progress statistic '" + ToUtf8(statistic) + "' is not kept in category " + GetStatCategoryName(category));
    return -1;
}

void ProgressTracker::ResetRunState()
{
    if (ProgressTracker* tracker = Live())
        tracker->ResetObjectivesForRun();
}

// Objectives are compared by pointer, and one already in the list is not added again. Restoring
// the same snapshot twice therefore leaves a single entry for each objective.
void ProgressTracker::AddCompletedObjective(ProgressGoal* objective)
{
    ProgressTracker* tracker = Live();
    if (tracker == nullptr)
        return;
    for (int32_t index = 0; index < tracker->completedObjectives->GetCount(); ++index)
        if ((*tracker->completedObjectives)[index] == objective)
            return;
    tracker->completedObjectives->Add(objective);
}

// --- Categories ---------------------------------------------------------------------

void ProgressTracker::ResetCategory(int32_t category)
{
    if (category < 0 || category >= kStatCategoryCount)
    {
        LogError("Progress statistic category " + std::to_string(category) + " does not exist");
        return;
    }
    // The run category has state outside its map, which has to start over together with it.
    if (category == 1)
    {
        runList = New<TextList>();
        runMarker = -1;
    }
    StatMap* map = New<StatMap>();
    // The new map goes into categories before it is filled, because AttachGoals, AttachObjectives,
    // SetCurrentSlotStat and RestoreFromSnapshot all look it up there and would otherwise work on
    // the old one.
    categories->Set(category, map);
    List<ProgressStatDefinition*>* expanded = New<List<ProgressStatDefinition*>>();
    for (int32_t index = 0; index < definitions->GetCount(); ++index)
    {
        ProgressStatDefinition* definition = (*definitions)[index];
        if (definition == nullptr || !definition->InCategory(category))
            continue;
        expanded->Clear();
        definition->Expand(expanded);
        for (int32_t part = 0; part < expanded->GetCount(); ++part)
        {
            ProgressStatDefinition* single = (*expanded)[part];
            // Two definitions of one id: the first keeps it.
            if (!map->ContainsKey(single->id))
                map->Add(single->id, ProgressStat::Create(single, category == 0));
        }
    }
    // Goals and objectives are attached only once all statistics exist, since a condition whose
    // key is not in the map is skipped. The snapshot comes last so that its values replace the
    // initial ones and the slot position just set.
    AttachGoals(category);
    AttachObjectives(category);
    SetCurrentSlotStat();
    if (SaveStore::get_RunSnapshot() != nullptr)
        RestoreFromSnapshot(category);
}

// The closing checks run while the map is still in place, so conditions can read the final values.
// Afterwards an empty map takes its place, and the category keeps no statistics until
// ResetCategory fills it again.
void ProgressTracker::EndCategory(int32_t category)
{
    StatMap* map = GetCategory(category);
    if (map == nullptr)
        return;
    for (int32_t position = 0; position < map->get_Count(); ++position)
    {
        ProgressStat* stat = map->GetValueAt(position);
        for (int32_t index = 0; index < stat->goals->GetCount(); ++index)
            (*stat->goals)[index]->Check(true);
        for (int32_t index = 0; index < stat->objectives->GetCount(); ++index)
        {
            // Completion is checked before failure, for each objective. One that is attached to
            // several statistics goes through both checks once per statistic.
            ProgressGoal* objective = (*stat->objectives)[index];
            objective->Check(true);
            objective->CheckFailure(false);
        }
    }
    categories->Set(category, New<StatMap>());
}

// A goal is attached to each statistic its conditions name, so a goal with two conditions kept in
// this category hangs on both. Completed goals and goals of other categories are left out.
void ProgressTracker::AttachGoals(int32_t category)
{
    StatMap* map = GetCategory(category);
    const int32_t selected = GetSelectedCharacter();
    for (int32_t index = 0; index < goals->GetCount(); ++index)
    {
        AchievementGoal* goal = (*goals)[index];
        if (goal == nullptr || goal->category != category || goal->completed || goal->conditions == nullptr)
            continue;
        const int32_t character = goal->GetCharacter();
        for (int32_t reference = 0; reference < goal->conditions->GetCount(); ++reference)
        {
            ProgressStat* stat = nullptr;
            if (!map->TryGetValue((*goal->conditions)[reference]->GetKey(), stat))
                continue;
            // A character of -1 passes for whichever character is selected. A goal for character 2
            // is not attached to a run statistic while character 1 is selected, but it is attached
            // to a lifetime one, whose values are read and written per character.
            if (!stat->lifetime && character != -1 && character != selected)
                continue;
            stat->AddGoal(goal);
            // Lifetime statistics can start from a stored value that already meets the goal, so it
            // is checked at once and does not wait for the next change.
            if (category == 0)
                goal->Check(false);
        }
    }
}

// Follows the same rules as AttachGoals, but for the objectives list. Objectives can also fail, so
// in category 0 the failure check follows the completion check.
void ProgressTracker::AttachObjectives(int32_t category)
{
    StatMap* map = GetCategory(category);
    const int32_t selected = GetSelectedCharacter();
    for (int32_t index = 0; index < objectives->GetCount(); ++index)
    {
        ProgressGoal* objective = (*objectives)[index];
        if (objective == nullptr || objective->Category != category || objective->Completed ||
            objective->Conditions == nullptr)
            continue;
        const int32_t character = objective->GetCharacter();
        for (int32_t reference = 0; reference < objective->Conditions->GetCount(); ++reference)
        {
            ProgressStat* stat = nullptr;
            if (!map->TryGetValue((*objective->Conditions)[reference]->GetKey(), stat))
                continue;
            if (!stat->lifetime && character != -1 && character != selected)
                continue;
            stat->AddObjective(objective);
            if (category == 0)
            {
                objective->Check(false);
                objective->CheckFailure(false);
            }
        }
    }
}

// Writes the position of the current entry within the table's full list: with three entries and
// the second one current the value is 1. Without a player, a table or a current entry, or if the
// entry is not in the list, the value is -1.
void ProgressTracker::SetCurrentSlotStat()
{
    int32_t position = -1;
    EntityRegistry* registry = EntityRegistry::get_Instance();
    // Before the players exist (start-up, menus) there is no current entry.
    PlayerMap* players = NuvraEngine::Obj<EntityRegistry>(registry) ? registry->get_Players() : nullptr;
    PlayerCharacter* player =
        players != nullptr ? players->GetValueOrDefault(GetSelectedCharacter(), nullptr) : nullptr;
    UpgradeSlotTable* table = NuvraEngine::Obj<PlayerCharacter>(player) ? player->get_UpgradeSlots() : nullptr;
    if (table != nullptr && table->get_Current() != nullptr)
    {
        UpgradeSlotTable::EntryList* all = table->GetAll();
        for (int32_t index = 0; index < all->GetCount() && position < 0; ++index)
            if ((*all)[index] == table->get_Current())
                position = index;
    }
    SetStatInAll(NewString(Names::kStatCurrentSlotEntry), position, 0, GetSelectedCharacter());
}

// --- Snapshot -----------------------------------------------------------------------

ProgressTracker::TextList* ProgressTracker::GetRunStatIds(int32_t category)
{
    TextList* ids = New<TextList>();
    for (int32_t index = 0; index < definitions->GetCount(); ++index)
    {
        ProgressStatDefinition* definition = (*definitions)[index];
        if (definition == nullptr || definition->excludedFromSnapshot || !definition->InCategory(category))
            continue;
        TextList* expanded = definition->GetIds();
        for (int32_t part = 0; part < expanded->GetCount(); ++part)
            ids->Add((*expanded)[part]);
    }
    return ids;
}

// Differs from GetRunStatIds in that a group gives its own id once and not the ids of its
// variants.
ProgressTracker::TextList* ProgressTracker::GetDefinitionIds(int32_t category)
{
    TextList* ids = New<TextList>();
    for (int32_t index = 0; index < definitions->GetCount(); ++index)
    {
        ProgressStatDefinition* definition = (*definitions)[index];
        if (definition != nullptr && !definition->excludedFromSnapshot && definition->InCategory(category))
            ids->Add(definition->id);
    }
    return ids;
}

// Asks the definitions and not the maps, so the answer does not depend on which categories are
// filled at the moment. ReadHasStat is the one that looks into the maps.
bool ProgressTracker::IsKnownStat(System::String* statistic)
{
    for (int32_t index = 0; index < definitions->GetCount(); ++index)
        if ((*definitions)[index] != nullptr && (*definitions)[index]->Matches(statistic))
            return true;
    return false;
}

void ProgressTracker::CaptureToSnapshot(RunSnapshot* snapshot)
{
    snapshot->runStats = New<List<RunStatEntry*>>();
    const int32_t selected = GetSelectedCharacter();
    // Only floor and run values are recorded; lifetime and room are left out. A statistic kept in
    // both gets two entries, told apart by their category.
    for (int32_t category : {3, 1})
    {
        TextList* ids = GetRunStatIds(category);
        for (int32_t index = 0; index < ids->GetCount(); ++index)
        {
            RunStatEntry* entry = New<RunStatEntry>();
            entry->category = category;
            entry->statistic = (*ids)[index];
            entry->value = ReadStatValue(entry->statistic, category, selected);
            snapshot->runStats->Add(entry);
        }
    }
    snapshot->completedObjectives = New<RunSnapshot::IntList>();
    // Objectives are recorded by Id, since RestoreFromSnapshot finds them again by comparing Ids
    // with the objectives list.
    for (int32_t index = 0; index < completedObjectives->GetCount(); ++index)
        snapshot->completedObjectives->Add((*completedObjectives)[index]->Id);
    snapshot->shownPoints = AchievementManager::GetShownPoints(selected);
    snapshot->shownRank = AchievementManager::GetShownRank(selected);
}

// ResetCategory calls this for one category at a time, after its map is filled, and entries of
// other categories wait for their own reset. Values go to the character selected now. The
// completed objectives belong to the run, so they come back only with category 1.
void ProgressTracker::RestoreFromSnapshot(int32_t category)
{
    RunSnapshot* snapshot = SaveStore::get_RunSnapshot();
    StatMap* map = GetCategory(category);
    if (snapshot == nullptr || map == nullptr)
        return;
    const int32_t selected = GetSelectedCharacter();
    // The snapshot is outside data: entries of ids the category does not
    // hold are skipped.
    for (int32_t index = 0; snapshot->runStats != nullptr && index < snapshot->runStats->GetCount(); ++index)
    {
        RunStatEntry* entry = (*snapshot->runStats)[index];
        ProgressStat* stat = nullptr;
        if (entry != nullptr && entry->category == category && map->TryGetValue(entry->statistic, stat))
            stat->SetValue(entry->value, 0, selected);
    }
    if (category == 3)
        floorRestored = true;
    if (category != 1)
        return;
    runRestored = true;
    RunSnapshot::IntList* ids = snapshot->completedObjectives;
    for (int32_t index = 0; ids != nullptr && index < ids->GetCount(); ++index)
    {
        const int32_t id = (*ids)[index];
        for (int32_t goal = 0; goal < objectives->GetCount(); ++goal)
        {
            ProgressGoal* objective = (*objectives)[goal];
            // The first objective with the Id is taken. An Id that matches none is skipped without
            // a message.
            if (objective != nullptr && objective->Id == id)
            {
                AddCompletedObjective(objective);
                break;
            }
        }
    }
}

// --- Start-up and play time ---------------------------------------------------------

void ProgressTracker::Load()
{
    for (int32_t index = 0; index < goals->GetCount(); ++index)
        if ((*goals)[index] != nullptr)
            (*goals)[index]->Load();
    for (int32_t index = 0; index < objectives->GetCount(); ++index)
        if ((*objectives)[index] != nullptr)
            (*objectives)[index]->Load();
    ResetCategory(0);
    LoadSeenEntries();
    LoadLevel3Entries();
    totalPlayTime = SaveStore::GetFloat(NewString(kTotalPlayTimeKey), 0.0f, false);
    characterPlayTime->Clear();
    for (int32_t character = 0; character < CharacterKindUtil::GetLastIndex(); ++character)
        characterPlayTime->Set(character, SaveStore::GetFloat(CharacterPlayTimeKey(character), 0.0f, false));
}

// The total and the selected character's time grow by the same amount, step included: a call with
// 0.5 adds 0.501 to both. Both are handed to the save store on each call.
void ProgressTracker::AddPlayTime(float seconds)
{
    seconds += kPlayTimeStep;
    totalPlayTime += seconds;
    SaveStore::SetFloat(NewString(kTotalPlayTimeKey), totalPlayTime, false);
    const int32_t selected = GetSelectedCharacter();
    const float time = characterPlayTime->GetValueOrDefault(selected, 0.0f) + seconds;
    characterPlayTime->Set(selected, time);
    SaveStore::SetFloat(CharacterPlayTimeKey(selected), time, false);
}

// Saves only goals that are still open; completed ones are passed over here.
void ProgressTracker::SaveGoals()
{
    for (int32_t index = 0; index < goals->GetCount(); ++index)
        if ((*goals)[index] != nullptr && !(*goals)[index]->completed)
            (*goals)[index]->Save();
}

void ProgressTracker::ResetObjectivesForRun()
{
    for (int32_t index = 0; index < objectives->GetCount(); ++index)
        if ((*objectives)[index] != nullptr)
            (*objectives)[index]->Initialize();
}

void ProgressTracker::RefreshGoalPresenters()
{
    // Only the field is set back. The statistic that shows the counter is written by
    // IncrementCounter.
    counter = 0;
    for (int32_t index = 0; index < goals->GetCount(); ++index)
    {
        AchievementGoal* goal = (*goals)[index];
        if (goal == nullptr)
            continue;
        goal->UpdatePresenter();
        if (goal->completed)
            goal->ReportCompletion();
    }
}

void ProgressTracker::IncrementCounter()
{
    // The field holds the count and the statistic is set from it, so the next call overwrites
    // whatever the statistic held: after a reset to 0, the first call writes 1.
    counter += 1;
    SetStatInAll(NewString(Names::kStatGoalCounter), counter, 0, GetSelectedCharacter());
}

// --- Leveled upgrades ---------------------------------------------------------------

void ProgressTracker::ReadEntryList(const char* key, TextList*& list)
{
    if (!IsProgressSavingOn())
        return;
    JsonObjectNode* stored = SaveStore::GetJson(NewString(key));
    JsonValueNode* member = stored != nullptr ? stored->GetValue(NewString(kEntryListMember)) : nullptr;
    if (member == nullptr || member->get_Kind() != JsonNodeKind::Array || member->get_ArrayNode() == nullptr)
        return;
    JsonArrayNode* array = member->get_ArrayNode();
    list = New<TextList>();
    for (int32_t index = 0; index < array->get_Length(); ++index)
    {
        JsonValueNode* element = array->get_Item(index);
        if (element != nullptr && element->get_Kind() == JsonNodeKind::Text && element->get_Text() != nullptr)
            list->Add(element->get_Text());
    }
}

// Writes the whole list each time, in the shape ReadEntryList expects: an object with one array
// member. With saving off, the list lives only in memory.
void ProgressTracker::WriteEntryList(const char* key, TextList* list)
{
    if (!IsProgressSavingOn())
        return;
    JsonArrayNode* array = New<JsonArrayNode>();
    for (int32_t index = 0; index < list->GetCount(); ++index)
        array->Add(JsonValueNode::FromText((*list)[index]));
    JsonObjectNode* record = New<JsonObjectNode>();
    record->Set(NewString(kEntryListMember), JsonValueNode::FromArray(array));
    SaveStore::SetJson(NewString(key), record);
}

// Sets the statistics to the list sizes and does not add to them, so calling it again changes
// nothing. The list has to be updated before the call. Both seen statistics get the same number.
void ProgressTracker::SetEntryCounts(bool seen, bool level3)
{
    const int32_t selected = GetSelectedCharacter();
    if (seen)
    {
        SetStatInAll(NewString(Names::kStatSeenEntries), seenEntries->GetCount(), 0, selected);
        SetStatInAll(NewString(Names::kStatSeenEntriesTotal), seenEntries->GetCount(), 0, selected);
    }
    if (level3)
        SetStatInAll(NewString(Names::kStatLevel3Entries), level3Entries->GetCount(), 0, selected);
}

void ProgressTracker::LoadSeenEntries()
{
    ReadEntryList(kSeenEntriesKey, seenEntries);
    SetEntryCounts(true, false);
}

void ProgressTracker::LoadLevel3Entries()
{
    ReadEntryList(kLevel3EntriesKey, level3Entries);
    SetEntryCounts(false, true);
}

void ProgressTracker::SaveSeenEntries()
{
    WriteEntryList(kSeenEntriesKey, seenEntries);
}

void ProgressTracker::SaveLevel3Entries()
{
    WriteEntryList(kLevel3EntriesKey, level3Entries);
}

// An id enters each list once. A new upgrade arriving at level 3 enters both lists; one first met
// at level 1 enters only the seen list and joins the other when it comes back at level 3. The
// store is written only when a list has grown.
void ProgressTracker::RecordLeveledUpgrade(LeveledUpgrade* entry)
{
    if (entry == nullptr)
        return;
    if (entry->level == 3 && !ListHolds(level3Entries, entry->id))
    {
        level3Entries->Add(entry->id);
        SetEntryCounts(false, true);
        SaveLevel3Entries();
    }
    if (!ListHolds(seenEntries, entry->id))
    {
        seenEntries->Add(entry->id);
        SetEntryCounts(true, false);
        SaveSeenEntries();
    }
    // Runs even when both lists already hold the id, so the slot position is brought up to date on
    // each call with an entry.
    SetCurrentSlotStat();
}
// --- Stat events ---------------------------------------------------------------------------

void ProgressTracker::QueueStatEvent(System::String* key, int32_t value)
{
    StatEvent* statEvent = nullptr;
    if (freeStatEventCount > 0)
    {
        --freeStatEventCount;
        statEvent = (*freeStatEvents)[freeStatEventCount];
        (*freeStatEvents)[freeStatEventCount] = nullptr;
    }
    else
        statEvent = New<StatEvent>();
    statEvent->key = key;
    statEvent->value = value;
    statEvents->Add(statEvent);
}

// Hands events out in the order they were queued, or null when none is left. Taking moves the head
// forward instead of shifting the list: after two of three events the head is 2, and the third
// take clears the list and sets it to 0. The caller keeps the event until it passes it to
// ReleaseEvent.
StatEvent* ProgressTracker::TakeStatEvent()
{
    if (statEventHead >= statEvents->GetCount())
        return nullptr;
    StatEvent* statEvent = (*statEvents)[statEventHead];
    (*statEvents)[statEventHead] = nullptr;
    // The queue starts over once all of it was taken.
    if (++statEventHead == statEvents->GetCount())
    {
        statEvents->Clear();
        statEventHead = 0;
    }
    return statEvent;
}

void ProgressTracker::ReleaseEvent(StatEvent* statEvent)
{
    if (statEvent == nullptr)
        return;
    // An event that is already in the pool is ignored. If it were stored twice, two later calls of
    // QueueStatEvent would get the same object and the second would overwrite the first one's key
    // and value.
    for (int32_t i = 0; i < freeStatEventCount; ++i)
        if ((*freeStatEvents)[i] == statEvent)
            return;
    // The key is cleared so that a waiting event does not hold on to its string.
    statEvent->key = nullptr;
    statEvent->value = 0;
    // Slots above the count are left over from earlier reuse and are filled first. With 3 slots
    // and a count of 2, slot 2 is written; with a count of 3 the list grows.
    if (freeStatEventCount < freeStatEvents->GetCount())
        (*freeStatEvents)[freeStatEventCount] = statEvent;
    else
        freeStatEvents->Add(statEvent);
    ++freeStatEventCount;
}

int32_t ProgressTracker::get_StatEventCount()
{
    // Events before the head have been taken but still occupy their slots, so they are subtracted:
    // 5 slots with the head at 2 leave 3 waiting.
    return statEvents->GetCount() - statEventHead;
}
} // namespace Game

// These tables describe the classes to the runtime. Of the tracker's fields, definitions, goals
// and objectives are the ones without the not-serialized flag, as they are content set up on the
// tracker; the rest is state the code builds while running.
VORPEX_BEGIN_CLASS(Game::StatEvent, "Game", "StatEvent", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(key, kFieldPublic)
    VORPEX_FIELD(value, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ProgressEvent, "Game", "ProgressEvent", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ProgressTracker, "Game", "ProgressTracker", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(definitions, kFieldPublic)
    VORPEX_FIELD(goals, kFieldPublic)
    VORPEX_FIELD(completedGoals, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(completedObjectives, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(secondObjectives, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(objectives, kFieldPublic)
    VORPEX_FIELD(strings, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(firstLaunch, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(totalPlayTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(characterPlayTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(runMarker, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(counter, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(seenEntries, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(level3Entries, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(floorRestored, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(runRestored, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(runList, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(categories, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(EventRaised, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(statEvents, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(freeStatEvents, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(statEventHead, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(freeStatEventCount, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(add_EventRaised)
    VORPEX_METHOD(remove_EventRaised)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnDestroy)
VORPEX_END_CLASS()
