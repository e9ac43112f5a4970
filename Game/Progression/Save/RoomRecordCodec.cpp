/*
 * Stores a list of rooms in a record and rebuilds it. PutRoomRecords adds a map with one entry per
 * room, filled by PutRoom; RoomRecordsFrom walks that map and builds the rooms with RoomFrom.
 * Plain int and bool members go through two tables that both directions share, while texts, lists,
 * counts, stock and the modifier object have matching code on each side. Small objects are
 * flattened into int lists, so the number and order of ints per item must agree between writer and
 * reader.
 */
#include "Game/Progression/Save/RoomRecordCodec.h"

#include "Game/Combat/StartRoomExtra.h"
#include "Game/Progression/Save/RecordCodec.h"
#include "Game/Run/Rooms/RoomContents.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/Run/Shop/ShopStockEntry.h"
#include "Game/World/Tuning/RunTuning.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Math/Random.h"

#include <string>
#include <utility>
#include <vector>

namespace Game
{
namespace
{
using Nuvra::Vorpex::New;
template <class T>
using List = System::Collections::Generic::List<T>;

// Ties a stored name to the member it fills, so one row serves both PutRoom and RoomFrom. Changing
// the string makes records already written read as if the field were absent; renaming the member
// alone does not.
struct IntField
{
    const char* name;
    int32_t RoomData::* member;
};
struct BoolField
{
    const char* name;
    bool RoomData::* member;
};

// Values are found by name, so rows may be reordered. An int member without a row is not saved,
// and after a load it has the value a new RoomData starts with.
constexpr IntField kIntFields[] = {
    {"Category", &RoomData::Category},       {"Kind", &RoomData::Kind},
    {"KindParam", &RoomData::KindParam},     {"Tier", &RoomData::Tier},
    {"Variant", &RoomData::Variant},         {"KindVariant", &RoomData::KindVariant},
    {"PendingKind", &RoomData::PendingKind}, {"ModifierParam", &RoomData::ModifierParam},
    {"ModifierKind", &RoomData::ModifierKind}, {"SlotCursor", &RoomData::SlotCursor},
    {"Seed", &RoomData::Seed},               {"FloorLevel", &RoomData::FloorLevel},
    {"BaseFloorLevel", &RoomData::BaseFloorLevel}, {"Index", &RoomData::Index},
    {"SourceValue", &RoomData::SourceValue}, {"EntryIndex", &RoomData::EntryIndex},
};

// These share one node with the int fields, so a name must not stand in both tables: Find stops at
// the first field of a name, and the bool would get its fallback.
constexpr BoolField kBoolFields[] = {
    {"ContentFlag1", &RoomData::ContentFlag1},   {"ContentFlag2", &RoomData::ContentFlag2},
    {"ContentFlag3", &RoomData::ContentFlag3},   {"ContentFlag4", &RoomData::ContentFlag4},
    {"ContentFlag5", &RoomData::ContentFlag5},   {"ContentFlag6", &RoomData::ContentFlag6},
    {"KindFlag", &RoomData::KindFlag},           {"ContentFlag7", &RoomData::ContentFlag7},
    {"ContentFlag8", &RoomData::ContentFlag8},   {"ContentFlag9", &RoomData::ContentFlag9},
    {"ContentFlag10", &RoomData::ContentFlag10}, {"ContentFlag11", &RoomData::ContentFlag11},
    {"ContentFlag12", &RoomData::ContentFlag12}, {"IsPending", &RoomData::IsPending},
    {"WasPending", &RoomData::WasPending},       {"RevealFlagA", &RoomData::RevealFlagA},
    {"RevealFlagB", &RoomData::RevealFlagB},     {"HasModifier", &RoomData::HasModifier},
    {"IsMarked", &RoomData::IsMarked},           {"HasStash", &RoomData::HasStash},
    {"ExtraContent", &RoomData::ExtraContent},   {"ContentFlag13", &RoomData::ContentFlag13},
    {"ContentFlag14", &RoomData::ContentFlag14}, {"HasKindParam", &RoomData::HasKindParam},
    {"CardStateA", &RoomData::CardStateA},       {"CardFlag", &RoomData::CardFlag},
    {"CardStateD", &RoomData::CardStateD},       {"CardStateE", &RoomData::CardStateE},
    {"IsEntered", &RoomData::IsEntered},         {"IsEnabled", &RoomData::IsEnabled},
    {"IsHiddenCard", &RoomData::IsHiddenCard},   {"RewardGiven", &RoomData::RewardGiven},
    {"CardStateB", &RoomData::CardStateB},       {"IsCleared", &RoomData::IsCleared},
    {"CardStateC", &RoomData::CardStateC},       {"SpecialFlag", &RoomData::SpecialFlag},
    {"DebugFlag", &RoomData::DebugFlag},         {"WasMarked", &RoomData::WasMarked},
    {"SeedSwapped", &RoomData::SeedSwapped},     {"plannedEvent", &RoomData::plannedEvent},
    {"alternativeEvent", &RoomData::alternativeEvent}, {"SpecialPrice", &RoomData::SpecialPrice},
};

// The run modifier's data: no object, the console's start-room extra (by
// value), or an entry of a reward pool (by its place).
constexpr int32_t kNoModifierObject = 0;
// The first of the three stored ints, and so part of the saved data. It decides what the other two
// mean: value and count for an extra, tier and position for a pool reward.
constexpr int32_t kStartRoomExtra = 1;
constexpr int32_t kPoolReward = 2;

// Null becomes empty, so in lists of tags and keys the two cannot be told apart after a load.
std::u16string Units(System::String* text)
{
    return text == nullptr ? std::u16string()
                           : std::u16string(text->GetChars(), static_cast<size_t>(text->GetLength()));
}

System::String* FromUnits(const std::u16string& units)
{
    return Nuvra::Vorpex::NewStringFromUtf16(units.data(), units.size());
}

// Guards the static_casts below; null counts as no match.
bool Is(System::Object* object, Nuvra::Vorpex::ScriptingClass* klass)
{
    return object != nullptr && object->GetScriptingClass()->DerivesFrom(klass);
}

// A null text writes no field, which TextFrom turns back into null, while an empty text is stored
// as a field.
void PutText(RecordNode& node, const char* name, System::String* text)
{
    if (text != nullptr)
        node.AddText(name, Units(text));
}

System::String* TextFrom(const RecordNode& node, const char* name)
{
    const RecordField* field = node.Find(name, RecordKind::Text);
    return field != nullptr ? FromUnits(field->m_Text) : nullptr;
}

// Splits the map into two lists paired by index: a = 2 and b = 5 become keys [a, b] and values [2,
// 5]. A null map writes two empty lists, just as an empty one does.
void PutCounts(RecordNode& node, const char* keysName, const char* valuesName, RoomCountMap* counts)
{
    std::vector<std::u16string> keys;
    std::vector<int32_t> values;
    for (int32_t i = 0; counts != nullptr && i < counts->keys->GetCount(); ++i)
    {
        keys.push_back(Units((*counts->keys)[i]));
        values.push_back((*counts->values)[i]);
    }
    node.AddTexts(keysName, std::move(keys));
    node.AddInts(valuesName, std::move(values));
}

// Needs both lists and stops at the shorter: 3 keys and 2 values give 2 pairs.
void CountsFrom(const RecordNode& node, const char* keysName, const char* valuesName, RoomCountMap* counts)
{
    const RecordField* keys = node.Find(keysName, RecordKind::TextList);
    const RecordField* values = node.Find(valuesName, RecordKind::IntList);
    if (keys == nullptr || values == nullptr)
        return;
    for (size_t i = 0; i < keys->m_Texts.size() && i < values->m_Ints.size(); ++i)
        counts->Set(FromUnits(keys->m_Texts[i]), values->m_Ints[i]);
}

// A slot's stock: the health shop's entries, four ints each.
void PutStock(RecordNode& node, const char* name, List<System::Object*>* stock)
{
    std::vector<int32_t> values;
    for (int32_t i = 0; stock != nullptr && i < stock->GetCount(); ++i)
    {
        auto* entry = (*stock)[i];
        // Nulls and objects of other types leave no placeholder, so later entries move up: stock,
        // other, stock is written as 8 ints and read as two entries.
        if (!Is(entry, ShopStockEntry::VorpexClass()))
            continue;
        auto* held = static_cast<ShopStockEntry*>(entry);
        values.insert(values.end(), {held->Index, held->Kind, held->Price, held->UpgradeId});
    }
    node.AddInts(name, std::move(values));
}

void StockFrom(const RecordNode& node, const char* name, List<System::Object*>* stock)
{
    const RecordField* field = node.Find(name, RecordKind::IntList);
    // Uses whole groups of four: 10 ints give two entries and the last 2 are ignored. The order of
    // the four must match the insert in PutStock.
    for (size_t at = 0; field != nullptr && at + 4 <= field->m_Ints.size(); at += 4)
    {
        ShopStockEntry* entry = New<ShopStockEntry>();
        entry->Index = field->m_Ints[at];
        entry->Kind = field->m_Ints[at + 1];
        entry->Price = field->m_Ints[at + 2];
        entry->UpgradeId = field->m_Ints[at + 3];
        stock->Add(entry);
    }
}

// A tier outside 1 to 3 gives null, so ModifierObjectFrom can pass in a stored tier unchecked.
// Callers must test the result.
RunTuning::RewardList* RewardPool(RunTuning* tuning, int32_t tier)
{
    if (tuning == nullptr)
        return nullptr;
    return tier == 1 ? tuning->tierRewards1 : tier == 2 ? tuning->tierRewards2 : tier == 3 ? tuning->tierRewards3 : nullptr;
}

// An object that is neither an extra nor in a pool writes no field, the same as null, and is read
// back as null.
void PutModifierObject(RecordNode& node, System::Object* object)
{
    if (object == nullptr)
        return;
    if (Is(object, StartRoomExtra::VorpexClass()))
    {
        auto* extra = static_cast<StartRoomExtra*>(object);
        node.AddInts("modifierObject", {kStartRoomExtra, extra->value, extra->count});
        return;
    }
    RunTuning* tuning = RunTuning::get_Instance();
    // Searches by pointer, not content, because the object to bring back is the one the pool
    // itself holds. The first match wins: the fifth reward of tier 2 is stored as {2, 2, 4}.
    for (int32_t tier = 1; tier <= 3; ++tier)
        if (RunTuning::RewardList* pool = RewardPool(tuning, tier))
            for (int32_t at = 0; at < pool->GetCount(); ++at)
                if ((*pool)[at] == object)
                {
                    node.AddInts("modifierObject", {kPoolReward, tier, at});
                    return;
                }
}

// {1, 7, 2} makes a new extra with value 7 and count 2, while {2, 3, 0} returns the first reward
// of tier 3, shared with the pool rather than copied. A position finds the same reward only while
// the pool keeps the order it had when the record was written.
System::Object* ModifierObjectFrom(const RecordNode& node)
{
    const RecordField* field = node.Find("modifierObject", RecordKind::IntList);
    if (field == nullptr || field->m_Ints.size() != 3)
        return nullptr;
    const std::vector<int32_t>& values = field->m_Ints;
    if (values[0] == kStartRoomExtra)
    {
        StartRoomExtra* extra = New<StartRoomExtra>();
        extra->value = values[1];
        extra->count = values[2];
        return extra;
    }
    RunTuning::RewardList* pool = values[0] == kPoolReward ? RewardPool(RunTuning::get_Instance(), values[1]) : nullptr;
    // The stored position may not fit the pool as it is now, so both ends are checked and a misfit
    // gives null.
    return pool != nullptr && values[2] >= 0 && values[2] < pool->GetCount() ? (*pool)[values[2]] : nullptr;
}

// Needs a non-null room, but its lists and texts may be null; a null list is written as an empty
// one.
void PutRoom(RecordNode& node, RoomData* room)
{
    for (const IntField& field : kIntFields)
        node.AddInt(field.name, room->*field.member);
    for (const BoolField& field : kBoolFields)
        node.AddBool(field.name, room->*field.member);
    node.AddFloat("lengthValue", room->lengthValue);
    PutText(node, "PrefabPath", room->PrefabPath);
    PutText(node, "PrefabName", room->PrefabName);
    std::vector<std::u16string> tags;
    for (int32_t i = 0; room->Tags != nullptr && i < room->Tags->GetCount(); ++i)
        tags.push_back(Units((*room->Tags)[i]));
    node.AddTexts("Tags", std::move(tags));
    PutCounts(node, "NamedCountsAKeys", "NamedCountsAValues", room->NamedCountsA);
    PutCounts(node, "NamedCountsBKeys", "NamedCountsBValues", room->NamedCountsB);
    std::vector<int32_t> drops;
    // Two ints per drop, nulls left out: (5, 1) and (9, 3) become [5, 1, 9, 3].
    for (int32_t i = 0; room->DropRecords != nullptr && i < room->DropRecords->GetCount(); ++i)
        if (RoomDropRecord* drop = (*room->DropRecords)[i])
            drops.insert(drops.end(), {drop->id, drop->amount});
    node.AddInts("DropRecords", std::move(drops));
    std::vector<int32_t> items;
    for (int32_t i = 0; room->ItemRecords != nullptr && i < room->ItemRecords->GetCount(); ++i)
        if (RoomItemRecord* item = (*room->ItemRecords)[i])
            items.insert(items.end(), {item->id, item->locked ? 1 : 0});
    node.AddInts("ItemRecords", std::move(items));
    // Entries have empty keys and are told apart by order alone. The reference is good only until
    // node gets another field, so the slots are filled before PutModifierObject runs.
    RecordField& slots = node.AddMap("SpawnSlots");
    for (int32_t i = 0; room->SpawnSlots != nullptr && i < room->SpawnSlots->GetCount(); ++i)
    {
        RoomContentSet* slot = (*room->SpawnSlots)[i];
        RecordNode& entry = RecordNode::AddMapEntry(slots, std::u16string());
        // Tested after the entry is added, so a null slot still holds its place. Its record has no
        // fields and is read back as a new set with count 0, not as null.
        if (slot == nullptr)
            continue;
        entry.AddInt("count", slot->count);
        PutStock(entry, "first", slot->first);
        PutStock(entry, "second", slot->second);
        PutCounts(entry, "mapKeys", "mapValues", slot->map);
    }
    PutModifierObject(node, room->ModifierObject);
}

// Each table member's own value in the new room is passed as its fallback, so a field the record
// lacks changes nothing.
RoomData* RoomFrom(const RecordNode& node)
{
    RoomData* room = New<RoomData>();
    for (const IntField& field : kIntFields)
        room->*field.member = node.GetInt(field.name, room->*field.member);
    for (const BoolField& field : kBoolFields)
        room->*field.member = node.GetBool(field.name, room->*field.member);
    room->lengthValue = node.GetFloat("lengthValue", room->lengthValue);
    // Unlike the table members, an absent text overwrites the member with null, whatever the new
    // room started with.
    room->PrefabPath = TextFrom(node, "PrefabPath");
    room->PrefabName = TextFrom(node, "PrefabName");
    // This and the lists below are appended to, so they rely on the new room having created them.
    if (const RecordField* tags = node.Find("Tags", RecordKind::TextList))
        for (const std::u16string& tag : tags->m_Texts)
            room->Tags->Add(FromUnits(tag));
    CountsFrom(node, "NamedCountsAKeys", "NamedCountsAValues", room->NamedCountsA);
    CountsFrom(node, "NamedCountsBKeys", "NamedCountsBValues", room->NamedCountsB);
    if (const RecordField* drops = node.Find("DropRecords", RecordKind::IntList))
        for (size_t at = 0; at + 2 <= drops->m_Ints.size(); at += 2)
            room->DropRecords->Add(RoomDropRecord::New(drops->m_Ints[at], drops->m_Ints[at + 1]));
    // An odd int at the end is dropped: [4, 1, 6] gives one locked item with id 4.
    if (const RecordField* items = node.Find("ItemRecords", RecordKind::IntList))
        for (size_t at = 0; at + 2 <= items->m_Ints.size(); at += 2)
            room->ItemRecords->Add(RoomItemRecord::New(items->m_Ints[at], items->m_Ints[at + 1] != 0));
    if (const RecordField* slots = node.Find("SpawnSlots", RecordKind::RecordMap))
    {
        for (const auto& [key, entry] : slots->m_Records)
        {
            RoomContentSet* slot = New<RoomContentSet>();
            slot->count = entry->GetInt("count", 0);
            StockFrom(*entry, "first", slot->first);
            StockFrom(*entry, "second", slot->second);
            CountsFrom(*entry, "mapKeys", "mapValues", slot->map);
            room->SpawnSlots->Add(slot);
        }
    }
    room->ModifierObject = ModifierObjectFrom(node);
    return room;
}
} // namespace

// A null list writes no field and an empty one writes an empty map, so RoomRecordsFrom can return
// null for the first and an empty list for the second. Null rooms are skipped: A, null, B comes
// back as A, B.
void PutRoomRecords(RecordNode& node, const char* name, List<RoomData*>* rooms)
{
    if (rooms == nullptr)
        return;
    RecordField& map = node.AddMap(name);
    for (int32_t i = 0; i < rooms->GetCount(); ++i)
        if (RoomData* room = (*rooms)[i])
            PutRoom(RecordNode::AddMapEntry(map, std::u16string()), room);
}

List<RoomData*>* RoomRecordsFrom(const RecordNode& node, const char* name)
{
    const RecordField* map = node.Find(name, RecordKind::RecordMap);
    if (map == nullptr)
        return nullptr;
    // A new record draws its seed from the engine's generator; reading the
    // file must not move the sequence the run goes on drawing from.
    const int32_t kept = NuvraEngine::Random::get_seed();
    auto* rooms = New<List<RoomData*>>();
    for (const auto& [key, entry] : map->m_Records)
        rooms->Add(RoomFrom(*entry));
    // Has to follow the last RoomFrom. A return added between the two seed calls would leave the
    // generator where building the rooms had moved it.
    NuvraEngine::Random::set_seed(kept);
    return rooms;
}
} // namespace Game
