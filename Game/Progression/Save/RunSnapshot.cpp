/*
 * Turns a run in progress into a RunSnapshot, and a snapshot into bytes and back. Capture asks
 * CanCapture, builds an empty record and has Fill pass it to the installed contributors one after
 * another. Encode copies the blocks into a RecordNode under fixed names and Decode looks the same
 * names up, with defaults for absent fields, so the two have to change together. Small helper
 * pairs carry lists, maps and strings across: they take null on the way out and give new objects
 * on the way in. The card list is a record of its own, kept in the snapshot as Base64 text.
 */
#include "Game/Progression/Save/RunSnapshot.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Progression/Save/RecordCodec.h"
#include "Game/Progression/Save/RoomRecordCodec.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedBase64.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::New;

// The record's own type name and the card list holder's, so a file or a
// text holding another record is told apart from a damaged one.
constexpr const char* kTypeField = "type";
// Stored in the bytes and compared on reading: with another spelling here, records written earlier
// would come back as foreign.
constexpr const char16_t* kSnapshotType = u"RunSnapshot";
constexpr const char16_t* kCardListType = u"CardListHolder";
constexpr const char* kCardsField = "cards";
// Both the size of the array the constructor makes and the bound of the copy in Decode; if the two
// differed, the copy could run past the array.
constexpr int32_t kPoolFlagCount = 3;

// The slot's fallback. Its empty writers leave a snapshot as the constructor made it, so Fill
// calls them without asking whether a contributor is there.
RunSnapshotContributors s_NoContributors;
constinit Nuvra::ServiceSlot<RunSnapshotContributors> s_Contributors(s_NoContributors);

// Copies by length, so a zero unit inside the text is kept. Null turns into empty text, and the
// difference is gone once stored: a null entry in slotTexts is written just like an empty one.
std::u16string Units(const System::String* text)
{
    return text == nullptr ? std::u16string()
                           : std::u16string(text->GetChars(), static_cast<size_t>(text->GetLength()));
}

System::String* FromUnits(const std::u16string& units)
{
    return Nuvra::Vorpex::NewStringFromUtf16(units.data(), units.size());
}

// Copies the list in order. Null gives an empty vector, so a null and an empty list are written
// alike and IntsFrom reads both back as an empty list.
std::vector<int32_t> Ints(RunSnapshot::IntList* list)
{
    std::vector<int32_t> values;
    if (list != nullptr)
        for (int32_t i = 0; i < list->GetCount(); ++i)
            values.push_back((*list)[i]);
    return values;
}

// A list from the field of that name; a new empty list when it is absent
// or of another kind.
RunSnapshot::IntList* IntsFrom(const RecordNode& node, const char* name)
{
    RunSnapshot::IntList* list = New<RunSnapshot::IntList>();
    if (const RecordField* field = node.Find(name, RecordKind::IntList))
        for (int32_t value : field->m_Ints)
            list->Add(value);
    return list;
}

void PutUpgrades(RecordNode& node, const char* name, RunSnapshot::UpgradeRecords* records)
{
    // The field is added even for null records, so the name is in the bytes either way and
    // UpgradesFrom gives an empty dictionary.
    RecordField& map = node.AddMap(name);
    if (records == nullptr)
        return;
    for (int32_t i = 0; i < records->keys->GetCount(); ++i)
    {
        const UpgradeSaveRecord* record = (*records->values)[i];
        // An upgrade without a record is left out together with its key, so after a round trip the
        // key is missing instead of mapping to null.
        if (record == nullptr)
            continue;
        RecordNode& entry = RecordNode::AddMapEntry(map, Units((*records->keys)[i]));
        entry.AddInt("sortKey", record->sortKey);
        entry.AddInt("state", record->state);
        entry.AddInt("price", record->price);
        entry.AddInt("basePrice", record->basePrice);
        entry.AddInt("rarity", record->rarity);
    }
}

RunSnapshot::UpgradeRecords* UpgradesFrom(const RecordNode& node, const char* name)
{
    auto* records = New<RunSnapshot::UpgradeRecords>();
    const RecordField* map = node.Find(name, RecordKind::RecordMap);
    if (map == nullptr)
        return records;
    for (const auto& [key, entry] : map->m_Records)
    {
        UpgradeSaveRecord* record = New<UpgradeSaveRecord>();
        record->sortKey = entry->GetInt("sortKey", 0);
        record->state = entry->GetInt("state", 0);
        record->price = entry->GetInt("price", 0);
        record->basePrice = entry->GetInt("basePrice", 0);
        record->rarity = entry->GetInt("rarity", 0);
        records->Set(FromUnits(key), record);
    }
    return records;
}

// A null slot writes no field. SlotFrom answers a missing field with a fresh slot, so null does
// not survive the round trip, but a reader has a slot to work with.
void PutSlot(RecordNode& node, const char* name, const RunObjectiveSlot* slot)
{
    if (slot == nullptr)
        return;
    RecordNode& record = node.AddRecord(name);
    record.AddInt("objectiveId", slot->objectiveId);
    record.AddDouble("completion", slot->completion);
    record.AddBool("completed", slot->completed);
    record.AddBool("failed", slot->failed);
    record.AddInt("timesCompleted", slot->timesCompleted);
    record.AddInt("timesOffered", slot->timesOffered);
}

RunObjectiveSlot* SlotFrom(const RecordNode& node, const char* name)
{
    RunObjectiveSlot* slot = New<RunObjectiveSlot>();
    const RecordField* field = node.Find(name, RecordKind::Record);
    if (field == nullptr)
        return slot;
    const RecordNode& record = *field->m_Records.front().second;
    slot->objectiveId = record.GetInt("objectiveId", 0);
    slot->completion = record.GetDouble("completion", 0.0);
    slot->completed = record.GetBool("completed", false);
    slot->failed = record.GetBool("failed", false);
    slot->timesCompleted = record.GetInt("timesCompleted", 0);
    slot->timesOffered = record.GetInt("timesOffered", 0);
    return slot;
}

// A type field that is absent or not text counts as a mismatch too. The comparison is by content,
// as m_Text is a string object and not a pointer.
bool HasType(const RecordNode& node, const char16_t* type)
{
    const RecordField* field = node.Find(kTypeField, RecordKind::Text);
    return field != nullptr && field->m_Text == type;
}
} // namespace

RunSnapshotContributors& GetRunSnapshotContributors()
{
    return s_Contributors.Get();
}

RunSnapshotContributors* SetRunSnapshotContributors(RunSnapshotContributors* contributors)
{
    return s_Contributors.Install(contributors);
}

// Builds the empty collections, so that contributors can add to them and Decode can fill
// poolFlags, slotTexts, runStats and objectiveOffered in place. rooms and cardListText get no
// object here: a null room list stands for no recorded rooms, and GetCardList takes a null text as
// an empty card list.
void RunSnapshot::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    upgradesKind2 = New<UpgradeRecords>();
    upgradesKind3 = New<UpgradeRecords>();
    upgradesKind4 = New<UpgradeRecords>();
    poolFlags = Nuvra::Vorpex::NewArray<uint8_t>(kPoolFlagCount);
    slotOwnedCodes = New<IntList>();
    slotTexts = New<TextList>();
    runStats = New<System::Collections::Generic::List<RunStatEntry*>>();
    completedObjectives = New<IntList>();
    objectivePoints = New<IntList>();
    objectiveSlot0 = New<RunObjectiveSlot>();
    objectiveSlot1 = New<RunObjectiveSlot>();
    objectiveOffered = New<OrderedMap<int32_t, bool>>();
}

bool RunSnapshot::CanCapture()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    // The calls on flow further down rely on this test, so it has to stay ahead of them. A level
    // of 0 settles the answer without looking at the instance.
    if (GameFlowController::get_CurrentLevel() == 0 || !NuvraEngine::Obj<GameFlowController>(flow))
        return false;
    if (flow->get_GameMode() != 0)
        return false;
    const GameState* state = flow->get_CurrentState();
    // A missing state refuses the capture as well, and it has to be tested before kind is read.
    return state != nullptr && state->kind != 4 && state->kind != 6;
}

// The check comes before the allocation and before the contributors run, so a refused capture does
// not store the wallet balance either.
RunSnapshot* RunSnapshot::Capture()
{
    if (!CanCapture())
        return nullptr;
    RunSnapshot* snapshot = New<RunSnapshot>();
    Fill(snapshot);
    return snapshot;
}

// Does not ask CanCapture itself, so a caller that comes here directly has to know that the run
// can be captured. The contributors share one snapshot: a later one can see what the earlier ones
// wrote.
void RunSnapshot::Fill(RunSnapshot* snapshot)
{
    RunSnapshotContributors& contributors = GetRunSnapshotContributors();
    contributors.WriteGameFlow(snapshot);
    contributors.WritePlayer(snapshot);
    contributors.WriteCardState(snapshot);
    contributors.WriteScore(snapshot);
    contributors.WriteUpgrades(snapshot);
    contributors.WriteProgress(snapshot);
    contributors.WriteAchievements(snapshot);
    contributors.WriteRunScreen(snapshot);
    contributors.WriteFloorCards(snapshot);
    // Takes no snapshot: the balance goes to the save store, and the encoded record has no field
    // for it.
    contributors.SaveWalletBalance();
}

// The list becomes a record, the record bytes, and the bytes Base64, because the snapshot carries
// the result as a text field. The values are copied, so later changes to cards do not reach the
// snapshot. Null is stored as an empty list.
void RunSnapshot::SetCardList(IntList* cards)
{
    RecordNode holder;
    holder.AddText(kTypeField, kCardListType);
    holder.AddInts(kCardsField, Ints(cards));
    const std::vector<uint8_t> bytes = EncodeRecord(holder);
    cardListText = System::Convert::ToBase64String(bytes.data(), bytes.size());
}

RunSnapshot::IntList* RunSnapshot::GetCardList()
{
    std::vector<uint8_t> bytes;
    RecordNode holder;
    std::string error;
    // The conditions follow the order the data needs: text present, Base64 readable, bytes a
    // record, record of the right type. The first that fails ends the chain. The decoder's error
    // is dropped, since the caller only learns that there are no cards.
    if (cardListText == nullptr || !System::Convert::FromBase64String(cardListText, bytes) ||
        !DecodeRecord(bytes.data(), bytes.size(), holder, error) || !HasType(holder, kCardListType))
        return New<IntList>();
    return IntsFrom(holder, kCardsField);
}

RunSnapshot::UpgradeRecords* RunSnapshot::GetUpgradeRecords(int32_t kind)
{
    // For kinds 2 to 4 the caller gets the snapshot's own dictionary, so changes to it show up in
    // a later Encode. The substitute for another kind, or for a null dictionary, belongs to no
    // snapshot, and what is added to it is not saved.
    UpgradeRecords* records = kind == 2 ? upgradesKind2 : kind == 3 ? upgradesKind3 : kind == 4 ? upgradesKind4 : nullptr;
    return records != nullptr ? records : New<UpgradeRecords>();
}

// Each name here is part of the stored format and has to match the one in Decode; after a rename,
// bytes written earlier would yield the default for that field. The snapshot itself is only read.
std::vector<uint8_t> RunSnapshot::Encode()
{
    RecordNode node;
    node.AddText(kTypeField, kSnapshotType);
    node.AddInt("difficulty", difficulty);
    node.AddInt("level", level);
    node.AddInt("stage", stage);
    node.AddBool("roomRebuilt", roomRebuilt);
    PutRoomRecords(node, "rooms", rooms);
    node.AddBool("discard", discard);
    node.AddBool("betweenFloors", betweenFloors);
    node.AddFloat("elapsed", elapsed);
    node.AddInt("characterIndex", characterIndex);
    node.AddInt("bonusDashCharges", bonusDashCharges);
    node.AddInt("bonusAbilityCharges", bonusAbilityCharges);
    node.AddInt("extraMaxHealth", extraMaxHealth);
    node.AddInt("playerSavedValue", playerSavedValue);
    node.AddInt("resource0", resource0);
    node.AddInt("resource2", resource2);
    node.AddInt("resource3", resource3);
    node.AddInt("carriedTokens", carriedTokens);
    node.AddInt("trackValueA", trackValueA);
    node.AddInt("trackValueB", trackValueB);
    node.AddBool("meterDropPending", meterDropPending);
    node.AddInt("meterDropLevel", meterDropLevel);
    node.AddInt("cardStateFirst", cardStateFirst);
    node.AddInt("cardStateSecond", cardStateSecond);
    node.AddInt("cardStateValue", cardStateValue);
    node.AddInt("actionCountKind2", actionCountKind2);
    node.AddInt("actionCountKind0", actionCountKind0);
    node.AddInt("actionCountKind5", actionCountKind5);
    node.AddFloat("score", score);
    node.AddBool("damagedThisFloor", damagedThisFloor);
    PutUpgrades(node, "upgradesKind2", upgradesKind2);
    PutUpgrades(node, "upgradesKind3", upgradesKind3);
    PutUpgrades(node, "upgradesKind4", upgradesKind4);
    // Without an array the field is left out, and Decode then keeps the array the constructor
    // made.
    if (poolFlags != nullptr)
        node.AddBytes("poolFlags",
                      std::vector<uint8_t>(poolFlags->GetData(), poolFlags->GetData() + poolFlags->GetLength()));
    node.AddInt("slotCode", slotCode);
    node.AddInts("slotOwnedCodes", Ints(slotOwnedCodes));
    std::vector<std::u16string> texts;
    if (slotTexts != nullptr)
        for (int32_t i = 0; i < slotTexts->GetCount(); ++i)
            texts.push_back(Units((*slotTexts)[i]));
    node.AddTexts("slotTexts", std::move(texts));
    RecordField& stats = node.AddMap("runStats");
    if (runStats != nullptr)
    {
        for (int32_t i = 0; i < runStats->GetCount(); ++i)
        {
            const RunStatEntry* stat = (*runStats)[i];
            if (stat == nullptr)
                continue;
            // Entries keep their list order; the key is the statistic.
            RecordNode& entry = RecordNode::AddMapEntry(stats, Units(stat->statistic));
            entry.AddInt("category", stat->category);
            entry.AddInt("value", stat->value);
        }
    }
    node.AddInts("completedObjectives", Ints(completedObjectives));
    node.AddInt("shownPoints", shownPoints);
    node.AddInt("shownRank", shownRank);
    node.AddInts("objectivePoints", Ints(objectivePoints));
    PutSlot(node, "objectiveSlot0", objectiveSlot0);
    PutSlot(node, "objectiveSlot1", objectiveSlot1);
    // The map is stored as two lists that belong together by position, with the flags as 1 and 0:
    // offers 7 true and 9 false become the ids 7, 9 and the flags 1, 0.
    std::vector<int32_t> offeredIds;
    std::vector<int32_t> offeredFlags;
    if (objectiveOffered != nullptr)
    {
        for (int32_t i = 0; i < objectiveOffered->keys->GetCount(); ++i)
        {
            offeredIds.push_back((*objectiveOffered->keys)[i]);
            offeredFlags.push_back((*objectiveOffered->values)[i] ? 1 : 0);
        }
    }
    node.AddInts("objectiveOfferedIds", std::move(offeredIds));
    node.AddInts("objectiveOfferedFlags", std::move(offeredFlags));
    node.AddInt("objectiveSeed", objectiveSeed);
    if (cardListText != nullptr)
        node.AddText("cardListText", Units(cardListText));
    return EncodeRecord(node);
}

RunSnapshot* RunSnapshot::Decode(const uint8_t* bytes, size_t count, bool& foreign, std::string& error)
{
    // Cleared before anything can fail, so a null result with foreign still false means that the
    // bytes could not be decoded.
    foreign = false;
    RecordNode node;
    if (!DecodeRecord(bytes, count, node, error))
        return nullptr;
    // The bytes are a sound record of something else, such as a card list's holder. This path sets
    // foreign and puts no reason of its own into error, so callers have to look at foreign before
    // they report one.
    if (!HasType(node, kSnapshotType))
    {
        foreign = true;
        return nullptr;
    }
    // From here on there is no failure return. A field that is absent takes its default, so a
    // record written before that field existed still loads.
    RunSnapshot* snapshot = New<RunSnapshot>();
    snapshot->difficulty = node.GetInt("difficulty", 0);
    snapshot->level = node.GetInt("level", 0);
    snapshot->stage = node.GetInt("stage", 0);
    snapshot->roomRebuilt = node.GetBool("roomRebuilt", false);
    snapshot->rooms = RoomRecordsFrom(node, "rooms");
    snapshot->discard = node.GetBool("discard", false);
    snapshot->betweenFloors = node.GetBool("betweenFloors", false);
    snapshot->elapsed = node.GetFloat("elapsed", 0.0f);
    snapshot->characterIndex = node.GetInt("characterIndex", 0);
    snapshot->bonusDashCharges = node.GetInt("bonusDashCharges", 0);
    snapshot->bonusAbilityCharges = node.GetInt("bonusAbilityCharges", 0);
    snapshot->extraMaxHealth = node.GetInt("extraMaxHealth", 0);
    snapshot->playerSavedValue = node.GetInt("playerSavedValue", 0);
    snapshot->resource0 = node.GetInt("resource0", 0);
    snapshot->resource2 = node.GetInt("resource2", 0);
    snapshot->resource3 = node.GetInt("resource3", 0);
    snapshot->carriedTokens = node.GetInt("carriedTokens", 0);
    snapshot->trackValueA = node.GetInt("trackValueA", 0);
    snapshot->trackValueB = node.GetInt("trackValueB", 0);
    snapshot->meterDropPending = node.GetBool("meterDropPending", false);
    snapshot->meterDropLevel = node.GetInt("meterDropLevel", 0);
    snapshot->cardStateFirst = node.GetInt("cardStateFirst", 0);
    snapshot->cardStateSecond = node.GetInt("cardStateSecond", 0);
    snapshot->cardStateValue = node.GetInt("cardStateValue", 0);
    snapshot->actionCountKind2 = node.GetInt("actionCountKind2", 0);
    snapshot->actionCountKind0 = node.GetInt("actionCountKind0", 0);
    snapshot->actionCountKind5 = node.GetInt("actionCountKind5", 0);
    snapshot->score = node.GetFloat("score", 0.0f);
    snapshot->damagedThisFloor = node.GetBool("damagedThisFloor", false);
    // UpgradesFrom, IntsFrom and SlotFrom build new objects that replace the constructor's; the
    // collections filled in place further down depend on the constructor having made them.
    snapshot->upgradesKind2 = UpgradesFrom(node, "upgradesKind2");
    snapshot->upgradesKind3 = UpgradesFrom(node, "upgradesKind3");
    snapshot->upgradesKind4 = UpgradesFrom(node, "upgradesKind4");
    // The pool keeps exactly its three flags; shorter or longer bytes fill
    // what they hold and no more.
    if (const RecordField* flags = node.Find("poolFlags", RecordKind::Bytes))
        for (size_t i = 0; i < flags->m_Bytes.size() && i < static_cast<size_t>(kPoolFlagCount); ++i)
            (*snapshot->poolFlags)[static_cast<int32_t>(i)] = flags->m_Bytes[i];
    snapshot->slotCode = node.GetInt("slotCode", 0);
    snapshot->slotOwnedCodes = IntsFrom(node, "slotOwnedCodes");
    if (const RecordField* texts = node.Find("slotTexts", RecordKind::TextList))
        for (const std::u16string& text : texts->m_Texts)
            snapshot->slotTexts->Add(FromUnits(text));
    if (const RecordField* stats = node.Find("runStats", RecordKind::RecordMap))
    {
        for (const auto& [key, entry] : stats->m_Records)
        {
            RunStatEntry* stat = New<RunStatEntry>();
            stat->statistic = FromUnits(key);
            stat->category = entry->GetInt("category", 0);
            stat->value = entry->GetInt("value", 0);
            snapshot->runStats->Add(stat);
        }
    }
    snapshot->completedObjectives = IntsFrom(node, "completedObjectives");
    snapshot->shownPoints = node.GetInt("shownPoints", 0);
    snapshot->shownRank = node.GetInt("shownRank", 0);
    snapshot->objectivePoints = IntsFrom(node, "objectivePoints");
    snapshot->objectiveSlot0 = SlotFrom(node, "objectiveSlot0");
    snapshot->objectiveSlot1 = SlotFrom(node, "objectiveSlot1");
    const RecordField* ids = node.Find("objectiveOfferedIds", RecordKind::IntList);
    const RecordField* flags = node.Find("objectiveOfferedFlags", RecordKind::IntList);
    // Both lists are needed, as an id without its flag says nothing. The loop ends with the
    // shorter one: three ids with two flags give two entries.
    if (ids != nullptr && flags != nullptr)
        for (size_t i = 0; i < ids->m_Ints.size() && i < flags->m_Ints.size(); ++i)
            snapshot->objectiveOffered->Set(ids->m_Ints[i], flags->m_Ints[i] != 0);
    snapshot->objectiveSeed = node.GetInt("objectiveSeed", 0);
    // Taken over as text and not decoded here. Damage inside it shows only when GetCardList is
    // called, and then costs the card list alone.
    if (const RecordField* text = node.Find("cardListText", RecordKind::Text))
        snapshot->cardListText = FromUnits(text->m_Text);
    return snapshot;
}
} // namespace Game

// These tables describe the classes and their fields to the managed type system. Encode and Decode
// name their fields by hand and take nothing from here, so a new member that should be saved needs
// a line in its table and one on each side of the codec.
VORPEX_BEGIN_CLASS(Game::UpgradeSaveRecord, "Game", "UpgradeSaveRecord", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(sortKey, kFieldPublic)
    VORPEX_FIELD(state, kFieldPublic)
    VORPEX_FIELD(price, kFieldPublic)
    VORPEX_FIELD(basePrice, kFieldPublic)
    VORPEX_FIELD(rarity, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::RunStatEntry, "Game", "RunStatEntry", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(category, kFieldPublic)
    VORPEX_FIELD(statistic, kFieldPublic)
    VORPEX_FIELD(value, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::RunObjectiveSlot, "Game", "RunObjectiveSlot", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(objectiveId, kFieldPublic)
    VORPEX_FIELD(completion, kFieldPublic)
    VORPEX_FIELD(completed, kFieldPublic)
    VORPEX_FIELD(failed, kFieldPublic)
    VORPEX_FIELD(timesCompleted, kFieldPublic)
    VORPEX_FIELD(timesOffered, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::RunSnapshot, "Game", "RunSnapshot", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(difficulty, kFieldPublic)
    VORPEX_FIELD(level, kFieldPublic)
    VORPEX_FIELD(stage, kFieldPublic)
    VORPEX_FIELD(roomRebuilt, kFieldPublic)
    VORPEX_FIELD(rooms, kFieldPublic)
    VORPEX_FIELD(discard, kFieldPublic)
    VORPEX_FIELD(betweenFloors, kFieldPublic)
    VORPEX_FIELD(elapsed, kFieldPublic)
    VORPEX_FIELD(characterIndex, kFieldPublic)
    VORPEX_FIELD(bonusDashCharges, kFieldPublic)
    VORPEX_FIELD(bonusAbilityCharges, kFieldPublic)
    VORPEX_FIELD(extraMaxHealth, kFieldPublic)
    VORPEX_FIELD(playerSavedValue, kFieldPublic)
    VORPEX_FIELD(resource0, kFieldPublic)
    VORPEX_FIELD(resource2, kFieldPublic)
    VORPEX_FIELD(resource3, kFieldPublic)
    VORPEX_FIELD(carriedTokens, kFieldPublic)
    VORPEX_FIELD(trackValueA, kFieldPublic)
    VORPEX_FIELD(trackValueB, kFieldPublic)
    VORPEX_FIELD(meterDropPending, kFieldPublic)
    VORPEX_FIELD(meterDropLevel, kFieldPublic)
    VORPEX_FIELD(cardStateFirst, kFieldPublic)
    VORPEX_FIELD(cardStateSecond, kFieldPublic)
    VORPEX_FIELD(cardStateValue, kFieldPublic)
    VORPEX_FIELD(score, kFieldPublic)
    VORPEX_FIELD(damagedThisFloor, kFieldPublic)
    VORPEX_FIELD(upgradesKind2, kFieldPublic)
    VORPEX_FIELD(upgradesKind3, kFieldPublic)
    VORPEX_FIELD(upgradesKind4, kFieldPublic)
    VORPEX_FIELD(poolFlags, kFieldPublic)
    VORPEX_FIELD(slotCode, kFieldPublic)
    VORPEX_FIELD(slotOwnedCodes, kFieldPublic)
    VORPEX_FIELD(slotTexts, kFieldPublic)
    VORPEX_FIELD(runStats, kFieldPublic)
    VORPEX_FIELD(completedObjectives, kFieldPublic)
    VORPEX_FIELD(shownPoints, kFieldPublic)
    VORPEX_FIELD(shownRank, kFieldPublic)
    VORPEX_FIELD(objectivePoints, kFieldPublic)
    VORPEX_FIELD(objectiveSlot0, kFieldPublic)
    VORPEX_FIELD(objectiveSlot1, kFieldPublic)
    VORPEX_FIELD(objectiveOffered, kFieldPublic)
    VORPEX_FIELD(objectiveSeed, kFieldPublic)
    VORPEX_FIELD(cardListText, kFieldPublic)
    VORPEX_FIELD(actionCountKind2, kFieldPublic)
    VORPEX_FIELD(actionCountKind0, kFieldPublic)
    VORPEX_FIELD(actionCountKind5, kFieldPublic)
VORPEX_END_CLASS()
