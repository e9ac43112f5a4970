/*
 * Keeps a run's leveled skills in three overlapping views: entries is what the run can draw,
 * ownedEntries what the player holds, and current the one in use. Setup builds entries from the
 * skill fields, trims it and picks the start; Acquire, cycling, overrides and snapshots then work
 * on those lists. An entry is named outside the table by a code of list index times ten plus
 * level, so the order of entries must hold while codes are in use. The level sits on the entry
 * object itself and is thus shared by the lists.
 */
#include "Game/Combat/UpgradeSlotTable.h"

#include "Game/Combat/Skills/CappedPlacementSkill.h"
#include "Game/Combat/Skills/Placed/LiftFieldUpgrade.h"
#include "Game/Combat/Skills/Placed/PullZoneSkill.h"
#include "Game/Combat/Skills/Placed/TimedZoneSkill.h"
#include "Game/Combat/Skills/Placed/TimedDeviceSkill.h"
#include "Game/Combat/Skills/Placed/EmitterSkill.h"
#include "Game/Combat/Skills/Placed/StunFieldSkill.h"
#include "Game/Combat/Skills/Launched/PiercingShotSkill.h"
#include "Game/Combat/Skills/TetherSkill.h"
#include "Game/Combat/Skills/Launched/CastPointShotSkill.h"
#include "Game/Combat/Skills/Launched/SplittingShotSkill.h"
#include "Game/Combat/Skills/Launched/SummonRowSkill.h"
#include "Game/Combat/Skills/Area/StrikeBarrageSkill.h"
#include "Game/Combat/Skills/Area/FireLineSkill.h"
#include "Game/Combat/Skills/Area/PulseFieldSkill.h"
#include "Game/Combat/Effects/DetonationSource.h"
#include "Game/Combat/Skills/LobbedShotSkill.h"
#include "Game/Combat/MineDropSkill.h"
#include "Game/Combat/Skills/Launched/SummonPodSkill.h"
#include "Game/Combat/Skills/Placed/TurretTotemSkill.h"
#include "Game/Combat/Skills/Emitters/TwinEmitterSkill.h"
#include "Game/Combat/Skills/Sequence/ChainStrikeSkill.h"
#include "Game/Combat/Skills/Sequence/ConeFlingSkill.h"
#include "Game/Combat/Skills/Sequence/EmpowerSkill.h"
#include "Game/Combat/Skills/Sequence/WallSkill.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/World/Tuning/RunTuning.h"

#include "Game/Core/Support/ListEdits.h"
#include "Game/Core/Support/TextEquality.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Progression/Upgrades/UpgradeNeighbours.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"

#include <algorithm>
#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;

// The entry character kind 2 never draws as a reward, and how the log
// names a missing current entry.
constexpr const char* kKind2SkippedId = "slotCompanionLink";
constexpr const char* kNoEntryLabel = "none";

std::string Utf8(System::String* text) { return Nuvra::Vorpex::StringToUtf8(text).c_str(); }

// The remainder of a negative number is negative in C++, so ten is added to get the digit back. A
// missing entry at level 1 is coded -10 + 1 = -9, and -9 gives 1 again.
int32_t LevelDigit(int32_t code)
{
    const int32_t digit = code % 10;
    return digit < 0 ? digit + 10 : digit;
}
} // namespace

// The owned list must exist from the start because most methods here use it without a null test;
// entries is left to Setup or ListEntry.
void UpgradeSlotTable::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    ownedEntries = New<EntryList>();
    runTexts = New<TextList>();
}

// An index outside the list, or no list at all, gives 0 rather than failing.
float UpgradeSlotTable::GetLevelScaling(int32_t index)
{
    if (levelScaling == nullptr || index < 0 || index >= levelScaling->GetCount())
        return 0.0f;
    return (*levelScaling)[index];
}

int32_t UpgradeSlotTable::GetCode(LeveledUpgrade* entry)
{
    return GetCodeAtLevel(entry, entry != nullptr ? entry->level : 0);
}

// The entry at index 4 with level 2 gets code 42. An entry that is null or not listed gets index
// -1, so levels 1 to 3 give a negative code, which GetEntryForCode answers with the default entry.
int32_t UpgradeSlotTable::GetCodeAtLevel(LeveledUpgrade* entry, int32_t entryLevel)
{
    const int32_t index = entries != nullptr && entry != nullptr ? ListIndexOf(entries, entry) : -1;
    return index * 10 + entryLevel;
}

// Code 42 splits into index 4 and level 2. The sign is tested on the code itself because -9 / 10
// is 0 in C++ and would otherwise select the first entry. With applyLevel the digit overwrites the
// entry's level, even with a lower one; 0 becomes 1 and 7 becomes 3.
LeveledUpgrade* UpgradeSlotTable::GetEntryForCode(int32_t code, bool applyLevel)
{
    const int32_t index = code / 10;
    LeveledUpgrade* entry = code >= 0 && entries != nullptr && index < entries->GetCount() ? (*entries)[index]
                                                                                           : GetDefaultEntry();
    // A code read back from a snapshot may carry any digit; the per-level
    // values exist for levels 1..3 only.
    if (applyLevel && entry != nullptr)
        entry->level = std::clamp(LevelDigit(code), 1, 3);
    return entry;
}

System::String* UpgradeSlotTable::GetIdForCode(int32_t code)
{
    // Passing false keeps a mere id lookup from changing the entry's level. An index past the list
    // yields the default entry's id.
    LeveledUpgrade* entry = GetEntryForCode(code, false);
    // A code without an entry has no id: the empty text, which readers of
    // the id (models, shop offers) take as nothing to show.
    return entry != nullptr ? entry->id : NewString("");
}

// Each configured default passes through ResolveDefault, so callers get the table's own skill
// where one shares the id. An unknown kind is logged and treated as kind 0.
LeveledUpgrade* UpgradeSlotTable::GetDefaultEntryFor(int32_t kind)
{
    switch (kind)
    {
    case 0:
        return ResolveDefault(defaultEntry0);
    case 1:
        return ResolveDefault(defaultEntry1);
    case 2:
        return ResolveDefault(defaultEntry2);
    case 3:
        return ResolveDefault(defaultEntry3);
    default:
        NuvraEngine::Debug::LogError(NewString(
            ("Slot table: no default entry for character kind " + std::to_string(SelectedCharacterKind())).c_str()));
        return ResolveDefault(defaultEntry0);
    }
}

LeveledUpgrade* UpgradeSlotTable::GetDefaultEntry() { return GetDefaultEntryFor(SelectedCharacterKind()); }

// New entries go to the end, which leaves the codes of those already listed unchanged. Null and
// duplicates are ignored.
void UpgradeSlotTable::ListEntry(LeveledUpgrade* entry)
{
    if (entry == nullptr)
        return;
    if (entries == nullptr)
        entries = New<EntryList>();
    if (!ListContains(entries, entry))
        entries->Add(entry);
}

// Gives an entry to the player, provided the run's table lists it; a missing or unlisted one is
// logged and nothing changes. Only with select does it become current and the display get
// refreshed.
void UpgradeSlotTable::Acquire(LeveledUpgrade* entry, bool select, int32_t entryLevel)
{
    if (entry == nullptr)
    {
        NuvraEngine::Debug::LogError(NewString("Slot table: cannot acquire a missing entry"));
        return;
    }
    if (entries == nullptr || !ListContains(entries, entry))
    {
        NuvraEngine::Debug::LogWarning(
            NewString(("Slot table: cannot acquire " + Utf8(entry->id) + ", not in the table").c_str()));
        return;
    }
    if (!ListContains(ownedEntries, entry))
        ownedEntries->Add(entry);
    // Acquiring can raise a level but not lower it: an entry at 3 taken again at 1 stays at 3, and
    // a request for 5 is cut to 3.
    entry->level = std::max(entry->level, std::clamp(entryLevel, 1, 3));
    if (select)
    {
        current = entry;
        UpgradeNeighbours& neighbours = GetUpgradeNeighbours();
        if (CurrentGameMode() == 2 && entry != defaultEntry0)
            neighbours.RefreshModeTwoPanel();
        neighbours.ShowLeveledUpgrade(entry);
        neighbours.RefreshLeveledValue();
    }
    ProgressTracker* tracker = ProgressTracker::get_Instance();
    if (NuvraEngine::Obj<ProgressTracker>(tracker))
        tracker->RecordLeveledUpgrade(current);
}

// GetEntryForCode has already written the code's level to the entry, so the 1 passed on is only a
// floor. Code 43 leaves the entry at level 3.
void UpgradeSlotTable::AcquireByCode(int32_t code, bool select) { Acquire(GetEntryForCode(code, true), select, 1); }

// The quiet counterpart of Acquire, used by setup and restore: no level change, no display refresh
// and no tracker record. With makeCurrent a null entry clears current.
void UpgradeSlotTable::AddOwned(LeveledUpgrade* entry, bool makeCurrent)
{
    if (entry != nullptr && !ListContains(ownedEntries, entry))
        ownedEntries->Add(entry);
    if (makeCurrent)
        current = entry;
}

void UpgradeSlotTable::CycleCurrent(bool forward)
{
    const int32_t count = ownedEntries->GetCount();
    // An empty list must stop here, since the remainder by zero below is undefined.
    if (count == 0)
        return;
    const int32_t index = ListIndexOf(ownedEntries, current);
    // Both directions wrap. With three owned entries, forward from index 2 gives 3 % 3 = 0, and
    // back from index 0 gives (3 + 0 - 1) % 3 = 2.
    const int32_t next = forward ? (index + 1) % count : (count + index - 1) % count;
    Acquire((*ownedEntries)[next], true, 1);
}

// Draws by weight and prefers something useful to the player: an entry not yet owned, or one still
// below minLevel. Two separate counters bound the loop, one for usable but unwanted draws and one
// for unusable draws.
LeveledUpgrade* UpgradeSlotTable::PickRandomEntry(int32_t minLevel)
{
    // The weights index the run's list, the list codes index: a drawn
    // entry's code names it.
    EntryList* all = New<EntryList>();
    for (int32_t index = 0; entries != nullptr && index < entries->GetCount(); ++index)
        all->Add((*entries)[index]);
    const bool skipKind2 = SelectedCharacterKind() == 2;
    int32_t triesLeft = 10;
    // Draws past the list or of the skipped id use up no try; weights that
    // reach only such draws would otherwise never end.
    for (int32_t redraws = 0; redraws <= kMaxRedraws;)
    {
        const int32_t index = GetUpgradeNeighbours().PickEntryIndex();
        if (index < 0 || index >= all->GetCount() || (*all)[index] == nullptr ||
            (skipKind2 && TextIs((*all)[index]->id, kKind2SkippedId)))
        {
            ++redraws;
            continue;
        }
        LeveledUpgrade* entry = (*all)[index];
        // With minLevel 2, an owned entry at level 1 is accepted as an upgrade, while one already
        // at 2 is drawn again. The tenth usable draw is returned whatever its state, so a player
        // who owns everything still gets an entry.
        if (entry->level < minLevel || !ListContains(ownedEntries, entry) || triesLeft == 1)
            return entry;
        --triesLeft;
    }
    NuvraEngine::Debug::LogError(NewString(
        ("Slot table: the entry weights gave no usable entry in " + std::to_string(kMaxRedraws) +
         " draws; the default entry stands in")
            .c_str()));
    return GetDefaultEntry();
}

// The code carries minLevel, not the entry's present level: index 4 drawn for minLevel 2 gives 42
// even if that entry stands at 1.
int32_t UpgradeSlotTable::PickRandomCode(int32_t minLevel)
{
    return GetCodeAtLevel(PickRandomEntry(minLevel), minLevel);
}

// Outside mode 2 the picked reward level counts from zero, so a result of 1 means level 2, both as
// the level handed back and as the minimum for the draw. Mode 2 has one fixed reward at level 1.
LeveledUpgrade* UpgradeSlotTable::PickRewardEntry(int32_t& entryLevel)
{
    if (CurrentGameMode() == 2)
    {
        entryLevel = 1;
        return modeTwoEntry;
    }
    const int32_t reward = GetUpgradeNeighbours().PickRewardLevel(GameFlowController::get_CurrentLevel());
    entryLevel = reward + 1;
    return PickRandomEntry(reward + 1);
}

int32_t UpgradeSlotTable::RollRewardCode()
{
    UpgradeManager* manager = UpgradeManager::get_Instance();
    // The manager's table is preferred to this one, and the draw and the encoding both use the
    // chosen table, because a code only has meaning against the entries list it was made from.
    UpgradeSlotTable* table = manager != nullptr && manager->slotTable != nullptr ? manager->slotTable : this;
    int32_t entryLevel = 1;
    LeveledUpgrade* entry = table->PickRewardEntry(entryLevel);
    return table->GetCodeAtLevel(entry, entryLevel);
}

// Without override entries the current one is kept, so an override then changes the reported value
// but not the skill.
LeveledUpgrade* UpgradeSlotTable::PickOverrideEntry()
{
    if (overrideEntries == nullptr || overrideEntries->GetCount() == 0)
        return current;
    return (*overrideEntries)[NuvraEngine::Random::Range(0, overrideEntries->GetCount())];
}

// A second begin is ignored; it would save the override's own entry in savedCurrent, and the
// player's real choice could not be restored.
void UpgradeSlotTable::BeginOverride()
{
    if (overrideActive)
        return;
    savedCurrent = current;
    overrideActive = true;
    current = PickOverrideEntry();
    GetUpgradeNeighbours().RefreshLeveledValue();
}

// Replaces only current. The entry saved by BeginOverride stays as it was, however often this
// runs.
void UpgradeSlotTable::RerollOverride()
{
    if (overrideActive)
        current = PickOverrideEntry();
}

void UpgradeSlotTable::EndOverride()
{
    if (!overrideActive)
        return;
    // The flag and the saved entry are put back before the refreshes, so anything they read from
    // this table is already the normal state. A selection made during the override is dropped
    // here, though the entry stays owned.
    overrideActive = false;
    current = savedCurrent;
    GetUpgradeNeighbours().RefreshLeveledValue();
    GetUpgradeNeighbours().RefreshLeveledDisplay();
    for (int32_t index = 0; entries != nullptr && index < entries->GetCount(); ++index)
    {
        if ((*entries)[index] != nullptr)
            (*entries)[index]->Refresh();
    }
}

// During an override the value is a fixed 4, whichever entry was drawn.
int32_t UpgradeSlotTable::GetCurrentValue()
{
    if (overrideActive)
        return 4;
    return current != nullptr ? current->GetLevelValue() : 0;
}

LeveledUpgrade* UpgradeSlotTable::GetBlockingEntry() { return GetSlot(kBlockingSlot); }

// Rebuilds the slot list from the skill fields on each call, so a changed field shows up at the
// next lookup. The order is a contract: PickRandomTemporary and PickRandomStart name slots by
// number, and Setup takes its entries, and so their codes, from this order. Slot 0 is
// lobbedShotSkill and slot 15 pullZoneSkill. An unset field leaves a null slot in place so that
// later numbers do not shift.
void UpgradeSlotTable::BindSlots()
{
    LeveledUpgrade* const bound[kSlotCount] = {
        lobbedShotSkill,    summonRowSkill,     cappedPlacementSkill, timedZoneSkill,
        timedDeviceSkill,   emitterSkill,       stunFieldSkill,       empowerSkill,
        piercingShotSkill,  castPointShotSkill, twinEmitterSkill,     splittingShotSkill,
        strikeBarrageSkill, detonationSkill,    fireLineSkill,        pullZoneSkill,
    };
    if (slots == nullptr)
        slots = New<EntryList>();
    slots->Clear();
    for (LeveledUpgrade* skill : bound)
        slots->Add(skill);
    extraSlotA = turretTotemSkill;
    extraSlotB = summonPodSkill;
    extraSlotC = mineDropSkill;
}

LeveledUpgrade* UpgradeSlotTable::GetSlot(int32_t slot)
{
    BindSlots();
    return slot >= 0 && slot < kSlotCount ? (*slots)[slot] : nullptr;
}

// Returns a new list that callers may trim without touching the slots. Null skills are kept, and
// the extras follow in the order C, B, A.
UpgradeSlotTable::EntryList* UpgradeSlotTable::GetAll()
{
    BindSlots();
    EntryList* all = New<EntryList>();
    for (int32_t index = 0; index < kSlotCount; ++index)
        all->Add((*slots)[index]);
    all->Add(extraSlotC);
    all->Add(extraSlotB);
    all->Add(extraSlotA);
    return all;
}

// These skills have no slot number, so GetSlot cannot reach them. Unset ones are dropped here,
// unlike in GetAll.
UpgradeSlotTable::EntryList* UpgradeSlotTable::GetUnslotted()
{
    EntryList* kinds = New<EntryList>();
    for (LeveledUpgrade* skill :
         {static_cast<LeveledUpgrade*>(tetherSkill), static_cast<LeveledUpgrade*>(pulseFieldSkill),
          static_cast<LeveledUpgrade*>(liftFieldUpgrade), static_cast<LeveledUpgrade*>(wallSkill),
          static_cast<LeveledUpgrade*>(chainStrikeSkill), static_cast<LeveledUpgrade*>(coneFlingSkill)})
        if (skill != nullptr)
            kinds->Add(skill);
    return kinds;
}

void UpgradeSlotTable::AppendUnslotted()
{
    EntryList* kinds = GetUnslotted();
    for (int32_t index = 0; index < kinds->GetCount(); ++index)
        ListEntry((*kinds)[index]);
}

// Entries must be filled first, because both setup paths reset and trim that list. The debug path
// needs mode 0 and a live console with its loadout switched on. Run texts start empty here, and
// the setup paths renew the owned list, so a snapshot has to be restored after this call.
void UpgradeSlotTable::Setup(bool randomStart)
{
    setUp = true;
    entries = GetAll();
    // The kinds outside the slots follow them, so a run can still draw
    // them and their codes name them.
    AppendUnslotted();
    DevConsole* console = DevConsole::get_Instance();
    if (CurrentGameMode() == 0 && NuvraEngine::Obj<DevConsole>(console) && console->DebugLoadout)
        SetupDebug(randomStart);
    else
        SetupStandard();
    runTexts = New<TextList>();
}

namespace
{
// Drops the empty slots and the skills left out of the run (availability
// 0); the others stay in order.
void RemoveLeftOut(UpgradeSlotTable::EntryList* list)
{
    // Going backward means a removal shifts only entries that have already been checked.
    for (int32_t index = list->GetCount() - 1; index >= 0; --index)
        if ((*list)[index] == nullptr || (*list)[index]->availability == 0)
            ListRemoveAt(list, index);
}

void RecordCurrent(LeveledUpgrade* current)
{
    ProgressTracker* tracker = ProgressTracker::get_Instance();
    if (NuvraEngine::Obj<ProgressTracker>(tracker))
        tracker->RecordLeveledUpgrade(current);
}
} // namespace

// Starts the run with the default skill, plus the special skill if one was granted. Levels go back
// to 1 before the trim, so skills left out of the run are reset as well.
void UpgradeSlotTable::SetupStandard()
{
    LeveledUpgrade* start = GetDefaultSkill();
    if (start != nullptr)
        start->level = 1;
    for (int32_t index = 0; index < entries->GetCount(); ++index)
        if ((*entries)[index] != nullptr)
            (*entries)[index]->level = 1;
    RemoveLeftOut(entries);
    // Listed after the trim, so the starting skill has a code even if its availability is 0.
    ListEntry(start);
    ownedEntries = New<EntryList>();
    AddOwned(start, true);
    // A skill granted earlier through GrantSpecialSkill is carried into the new run at level 1 and
    // replaces the default as current. The default stays owned.
    if (specialSkill != nullptr && specialSkill != start)
    {
        specialSkill->level = 1;
        ListEntry(specialSkill);
        AddOwned(specialSkill, true);
    }
    RecordCurrent(current);
}

// Lets availability decide ownership: 0 removes a skill from the run, 3 makes it owned and a
// possible random start, 2 makes it owned only after the start is chosen. Other values leave it
// merely drawable.
void UpgradeSlotTable::SetupDebug(bool randomStart)
{
    LeveledUpgrade* start = GetDefaultSkill();
    ownedEntries = New<EntryList>();
    if (start != nullptr)
        start->level = 1;
    for (int32_t index = 0; index < entries->GetCount(); ++index)
        if ((*entries)[index] != nullptr)
            (*entries)[index]->level = 1;
    const bool kind2 = SelectedCharacterKind() == 2;
    for (int32_t index = entries->GetCount() - 1; index >= 0; --index)
    {
        LeveledUpgrade* skill = (*entries)[index];
        if (skill == nullptr || skill->availability == 0)
        {
            ListRemoveAt(entries, index);
            continue;
        }
        skill->level = std::clamp(skill->level, 1, 3);
        if (skill->availability == 3 && !(kind2 && TextIs(skill->id, kKind2SkippedId)))
            ownedEntries->Add(skill);
    }
    // The start is chosen by priority: a random start if asked for, then the special skill, then
    // the default when nothing is owned yet, else a random owned skill.
    if (CurrentGameMode() == 0 && randomStart)
    {
        current = PickRandomStart();
        DevConsole* console = DevConsole::get_Instance();
        if (current != nullptr && NuvraEngine::Obj<DevConsole>(console) && console->TakenUpgradeIds != nullptr)
            console->TakenUpgradeIds->Add(current->GetDescription(1));
    }
    else if (specialSkill != nullptr)
        current = specialSkill;
    else if (ownedEntries->GetCount() == 0)
        current = start;
    else
        current = (*ownedEntries)[NuvraEngine::Random::Range(0, ownedEntries->GetCount())];
    // Adding these after the choice keeps them out of the random pick above. The trim has removed
    // null entries, so no test is needed in this loop.
    for (int32_t index = 0; index < entries->GetCount(); ++index)
        if ((*entries)[index]->availability == 2)
            AddOwned((*entries)[index], false);
    ListEntry(start);
    // Default and current are added last; AddOwned ignores them if they are already there.
    AddOwned(start, false);
    AddOwned(current, false);
    RecordCurrent(current);
}

// Searches the skill fields rather than entries, so a skill trimmed from the run can still be
// found. Slotted skills and extras come before the unslotted ones, and the first matching id wins.
LeveledUpgrade* UpgradeSlotTable::FindSkill(System::String* skillName)
{
    for (EntryList* source : {GetAll(), GetUnslotted()})
        for (int32_t index = 0; index < source->GetCount(); ++index)
            if ((*source)[index] != nullptr && TextEquals((*source)[index]->id, skillName))
                return (*source)[index];
    return nullptr;
}

// A default that is exactly of the base class carries an id but no skill behaviour of its own, so
// the skill with the same id takes its place. A derived skill is returned as it is, and so is a
// base entry whose id matches nothing.
LeveledUpgrade* UpgradeSlotTable::ResolveDefault(LeveledUpgrade* entry)
{
    if (entry == nullptr || entry->GetScriptingClass() != LeveledUpgrade::VorpexClass())
        return entry;
    LeveledUpgrade* named = FindSkill(entry->id);
    return named != nullptr ? named : entry;
}

LeveledUpgrade* UpgradeSlotTable::GetDefaultSkill() { return GetDefaultEntry(); }

// Does nothing before entries exist. The skill may have been trimmed from the run, so it is listed
// again before it becomes owned and current at level 2. Keeping it in specialSkill lets a later
// Setup include it.
void UpgradeSlotTable::GrantSpecialSkill(System::String* skillName)
{
    if (entries == nullptr)
        return;
    LeveledUpgrade* found = FindSkill(skillName);
    if (found == nullptr)
    {
        NuvraEngine::Debug::LogWarning(
            NewString(("Slot table: no skill named " + Utf8(skillName) + " to grant").c_str()));
        return;
    }
    found->level = 2;
    ListEntry(found);
    AddOwned(found, true);
    specialSkill = found;
    UpgradeNeighbours& neighbours = GetUpgradeNeighbours();
    neighbours.ShowLeveledUpgrade(found);
    neighbours.RefreshLeveledValue();
}

// Removes entries from the list it is given, so callers pass one they have just built. If nothing
// remains the result is null.
LeveledUpgrade* UpgradeSlotTable::PickUniform(EntryList* candidates)
{
    // An empty slot is no candidate: the pick is a skill or nothing.
    RemoveLeftOut(candidates);
    return candidates->GetCount() > 0 ? (*candidates)[NuvraEngine::Random::Range(0, candidates->GetCount())] : nullptr;
}

// Only picks; nothing is acquired or selected. Slot 10, twinEmitterSkill, is left out, and slots 0
// and 13, lobbedShotSkill and detonationSkill, join only when the run's tuning allows it.
LeveledUpgrade* UpgradeSlotTable::PickRandomTemporary()
{
    BindSlots();
    EntryList* candidates = New<EntryList>();
    for (int32_t slot : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 14, 15})
        candidates->Add((*slots)[slot]);
    candidates->Add(extraSlotC);
    candidates->Add(extraSlotB);
    candidates->Add(extraSlotA);
    RunTuning* tuning = RunTuning::get_Instance();
    if (NuvraEngine::Obj<RunTuning>(tuning) && tuning->allowOnMarkedRoom)
    {
        candidates->Add((*slots)[0]);
        candidates->Add((*slots)[13]);
    }
    return PickUniform(candidates);
}

// Leaves out slots 0, 2, 13 and 15 and the three extras, but adds the default of kind 1 whichever
// kind is selected.
LeveledUpgrade* UpgradeSlotTable::PickRandomStart()
{
    BindSlots();
    EntryList* candidates = New<EntryList>();
    for (int32_t slot : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14})
        candidates->Add((*slots)[slot]);
    candidates->Add(ResolveDefault(defaultEntry1));
    return PickUniform(candidates);
}

// The cast calls from here to RefreshCurrent go to whichever entry is current at that moment, so
// an override or a new selection redirects the next call. With no current entry they do nothing.
void UpgradeSlotTable::BeginCastCurrent()
{
    if (current != nullptr)
        current->BeginCast();
}

void UpgradeSlotTable::UpdateCastCurrent()
{
    if (current != nullptr)
        current->UpdateCast();
}

void UpgradeSlotTable::EndCurrent()
{
    if (current != nullptr)
        current->End();
}

// This is how a cast reaches a skill's own Use, such as the wall's or the tether's, when that
// skill is current.
void UpgradeSlotTable::UseCurrent()
{
    if (current != nullptr)
        current->Use();
}

void UpgradeSlotTable::UpdateCurrent()
{
    if (current != nullptr)
        current->UpdateEntry();
}

void UpgradeSlotTable::ForwardToCurrent(int32_t value)
{
    if (current != nullptr)
        current->PassThrough(value);
}

void UpgradeSlotTable::RefreshCurrent()
{
    if (current != nullptr)
        current->Refresh();
}

// Owned entries are the same objects, so those listed here drop to level 1 too, while ownership
// and current stay as they are.
void UpgradeSlotTable::ResetLevels()
{
    for (int32_t index = 0; entries != nullptr && index < entries->GetCount(); ++index)
    {
        if ((*entries)[index] != nullptr)
            (*entries)[index]->level = 1;
    }
}

// Stores entries as codes with their present levels, which ties the snapshot to the order of
// entries. The texts are copied to a new list, so later additions to the run do not change the
// snapshot.
void UpgradeSlotTable::SaveToSnapshot(RunSnapshot* snapshot)
{
    snapshot->slotCode = GetCode(current);
    RunSnapshot::IntList* codes = New<RunSnapshot::IntList>();
    for (int32_t index = 0; index < ownedEntries->GetCount(); ++index)
        codes->Add(GetCode((*ownedEntries)[index]));
    snapshot->slotOwnedCodes = codes;
    TextList* texts = New<TextList>();
    for (int32_t index = 0; runTexts != nullptr && index < runTexts->GetCount(); ++index)
        texts->Add((*runTexts)[index]);
    snapshot->slotTexts = texts;
}

// Adds to what Setup left rather than replacing it, and needs entries in the same order as when
// the codes were saved. Each code also sets its entry's level: 42 puts the entry at index 4 on
// level 2. A code past the list falls back to the default entry.
void UpgradeSlotTable::RestoreFromSnapshot(RunSnapshot* snapshot)
{
    for (int32_t index = 0; snapshot->slotOwnedCodes != nullptr && index < snapshot->slotOwnedCodes->GetCount(); ++index)
        AddOwned(GetEntryForCode((*snapshot->slotOwnedCodes)[index], true), false);
    if (runTexts == nullptr)
        runTexts = New<TextList>();
    for (int32_t index = 0; snapshot->slotTexts != nullptr && index < snapshot->slotTexts->GetCount(); ++index)
        runTexts->Add((*snapshot->slotTexts)[index]);
    // Read last, so the level in this code is the one that stays on the current entry.
    current = GetEntryForCode(snapshot->slotCode, true);
    AddOwned(current, true);
}

void UpgradeSlotTable::LogOwned()
{
    NuvraEngine::Debug::Log(NewString("--- Leveled upgrades owned ---"));
    for (int32_t index = 0; index < ownedEntries->GetCount(); ++index)
        NuvraEngine::Debug::Log(NewString(("  " + Utf8((*ownedEntries)[index]->id)).c_str()));
    // Current can be null, for instance after a random pick without candidates, so a label takes
    // the place of its id.
    NuvraEngine::Debug::Log(
        NewString(("current: " + (current != nullptr ? Utf8(current->id) : std::string(kNoEntryLabel))).c_str()));
}
} // namespace Game

// The skill fields and defaults are public, while the owned list, override state, slots and
// special skill are private and not serialized; Setup, BindSlots and the grant fill them at run
// time.
VORPEX_BEGIN_CLASS(Game::UpgradeSlotTable, "Game", "UpgradeSlotTable", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(debugOption, kFieldPublic)
    VORPEX_FIELD(entries, kFieldPublic)
    VORPEX_FIELD(current, kFieldPublic)
    VORPEX_FIELD(savedCurrent, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(defaultEntry0, kFieldPublic)
    VORPEX_FIELD(defaultEntry1, kFieldPublic)
    VORPEX_FIELD(defaultEntry2, kFieldPublic)
    VORPEX_FIELD(defaultEntry3, kFieldPublic)
    VORPEX_FIELD(modeTwoEntry, kFieldPublic)
    VORPEX_FIELD(overrideEntries, kFieldPublic)
    VORPEX_FIELD(overrideActive, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(ownedEntries, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(runTexts, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(levelScaling, kFieldPublic)
    VORPEX_FIELD(markedTarget, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(lobbedShotSkill, kFieldPublic)
    VORPEX_FIELD(cappedPlacementSkill, kFieldPublic)
    VORPEX_FIELD(pullZoneSkill, kFieldPublic)
    VORPEX_FIELD(timedZoneSkill, kFieldPublic)
    VORPEX_FIELD(timedDeviceSkill, kFieldPublic)
    VORPEX_FIELD(emitterSkill, kFieldPublic)
    VORPEX_FIELD(stunFieldSkill, kFieldPublic)
    VORPEX_FIELD(piercingShotSkill, kFieldPublic)
    VORPEX_FIELD(tetherSkill, kFieldPublic)
    VORPEX_FIELD(castPointShotSkill, kFieldPublic)
    VORPEX_FIELD(splittingShotSkill, kFieldPublic)
    VORPEX_FIELD(summonRowSkill, kFieldPublic)
    VORPEX_FIELD(strikeBarrageSkill, kFieldPublic)
    VORPEX_FIELD(fireLineSkill, kFieldPublic)
    VORPEX_FIELD(pulseFieldSkill, kFieldPublic)
    VORPEX_FIELD(liftFieldUpgrade, kFieldPublic)
    VORPEX_FIELD(detonationSkill, kFieldPublic)
    VORPEX_FIELD(castDuration, kFieldPublic)
    VORPEX_FIELD(deployableEntry, kFieldPublic)
    VORPEX_FIELD(mineDropSkill, kFieldPublic)
    VORPEX_FIELD(summonPodSkill, kFieldPublic)
    VORPEX_FIELD(turretTotemSkill, kFieldPublic)
    VORPEX_FIELD(twinEmitterSkill, kFieldPublic)
    VORPEX_FIELD(wallSkill, kFieldPublic)
    VORPEX_FIELD(chainStrikeSkill, kFieldPublic)
    VORPEX_FIELD(empowerSkill, kFieldPublic)
    VORPEX_FIELD(coneFlingSkill, kFieldPublic)
    VORPEX_FIELD(slots, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(extraSlotA, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(extraSlotB, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(extraSlotC, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(specialSkill, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(setUp, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
