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

#include "Game/Core/Support/ListEdits.h"
#include "Game/Core/Support/TextEquality.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Progression/Upgrades/UpgradeNeighbours.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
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

int32_t LevelDigit(int32_t code)
{
    const int32_t digit = code % 10;
    return digit < 0 ? digit + 10 : digit;
}
} // namespace

void UpgradeSlotTable::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    ownedEntries = New<EntryList>();
    runTexts = New<TextList>();
}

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

int32_t UpgradeSlotTable::GetCodeAtLevel(LeveledUpgrade* entry, int32_t entryLevel)
{
    const int32_t index = entries != nullptr && entry != nullptr ? ListIndexOf(entries, entry) : -1;
    return index * 10 + entryLevel;
}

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
    LeveledUpgrade* entry = GetEntryForCode(code, false);
    // A code without an entry has no id: the empty text, which readers of
    // the id (models, shop offers) take as nothing to show.
    return entry != nullptr ? entry->id : NewString("");
}

LeveledUpgrade* UpgradeSlotTable::GetDefaultEntryFor(int32_t kind)
{
    switch (kind)
    {
    case 0:
        return defaultEntry0;
    case 1:
        return defaultEntry1;
    case 2:
        return defaultEntry2;
    case 3:
        return defaultEntry3;
    default:
        NuvraEngine::Debug::LogError(NewString(
            ("Slot table: no default entry for character kind " + std::to_string(SelectedCharacterKind())).c_str()));
        return defaultEntry0;
    }
}

LeveledUpgrade* UpgradeSlotTable::GetDefaultEntry() { return GetDefaultEntryFor(SelectedCharacterKind()); }

void UpgradeSlotTable::ListEntry(LeveledUpgrade* entry)
{
    if (entry == nullptr)
        return;
    if (entries == nullptr)
        entries = New<EntryList>();
    if (!ListContains(entries, entry))
        entries->Add(entry);
}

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

void UpgradeSlotTable::AcquireByCode(int32_t code, bool select) { Acquire(GetEntryForCode(code, true), select, 1); }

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
    if (count == 0)
        return;
    const int32_t index = ListIndexOf(ownedEntries, current);
    const int32_t next = forward ? (index + 1) % count : (count + index - 1) % count;
    Acquire((*ownedEntries)[next], true, 1);
}

LeveledUpgrade* UpgradeSlotTable::PickRandomEntry(int32_t minLevel)
{
    EntryList* all = GetAll();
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

int32_t UpgradeSlotTable::PickRandomCode(int32_t minLevel)
{
    return GetCodeAtLevel(PickRandomEntry(minLevel), minLevel);
}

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
    UpgradeSlotTable* table = manager != nullptr && manager->slotTable != nullptr ? manager->slotTable : this;
    int32_t entryLevel = 1;
    LeveledUpgrade* entry = table->PickRewardEntry(entryLevel);
    return table->GetCodeAtLevel(entry, entryLevel);
}

LeveledUpgrade* UpgradeSlotTable::PickOverrideEntry()
{
    if (overrideEntries == nullptr || overrideEntries->GetCount() == 0)
        return current;
    return (*overrideEntries)[NuvraEngine::Random::Range(0, overrideEntries->GetCount())];
}

void UpgradeSlotTable::BeginOverride()
{
    if (overrideActive)
        return;
    savedCurrent = current;
    overrideActive = true;
    current = PickOverrideEntry();
    GetUpgradeNeighbours().RefreshLeveledValue();
}

void UpgradeSlotTable::RerollOverride()
{
    if (overrideActive)
        current = PickOverrideEntry();
}

void UpgradeSlotTable::EndOverride()
{
    if (!overrideActive)
        return;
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

int32_t UpgradeSlotTable::GetCurrentValue()
{
    if (overrideActive)
        return 4;
    return current != nullptr ? current->GetLevelValue() : 0;
}

LeveledUpgrade* UpgradeSlotTable::GetBlockingEntry()
{
    return entries != nullptr && entries->GetCount() > kBlockingSlot ? (*entries)[kBlockingSlot] : nullptr;
}

UpgradeSlotTable::EntryList* UpgradeSlotTable::GetAll()
{
    EntryList* all = New<EntryList>();
    for (int32_t index = 0; entries != nullptr && index < entries->GetCount(); ++index)
        all->Add((*entries)[index]);
    return all;
}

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

void UpgradeSlotTable::ResetLevels()
{
    for (int32_t index = 0; entries != nullptr && index < entries->GetCount(); ++index)
    {
        if ((*entries)[index] != nullptr)
            (*entries)[index]->level = 1;
    }
}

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

void UpgradeSlotTable::RestoreFromSnapshot(RunSnapshot* snapshot)
{
    for (int32_t index = 0; snapshot->slotOwnedCodes != nullptr && index < snapshot->slotOwnedCodes->GetCount(); ++index)
        AddOwned(GetEntryForCode((*snapshot->slotOwnedCodes)[index], true), false);
    if (runTexts == nullptr)
        runTexts = New<TextList>();
    for (int32_t index = 0; snapshot->slotTexts != nullptr && index < snapshot->slotTexts->GetCount(); ++index)
        runTexts->Add((*snapshot->slotTexts)[index]);
    current = GetEntryForCode(snapshot->slotCode, true);
    AddOwned(current, true);
}

void UpgradeSlotTable::LogOwned()
{
    NuvraEngine::Debug::Log(NewString("--- Leveled upgrades owned ---"));
    for (int32_t index = 0; index < ownedEntries->GetCount(); ++index)
        NuvraEngine::Debug::Log(NewString(("  " + Utf8((*ownedEntries)[index]->id)).c_str()));
    NuvraEngine::Debug::Log(
        NewString(("current: " + (current != nullptr ? Utf8(current->id) : std::string(kNoEntryLabel))).c_str()));
}
} // namespace Game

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
VORPEX_END_CLASS()
