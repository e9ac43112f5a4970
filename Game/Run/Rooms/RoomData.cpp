/*
 * Sets up and updates the record of one room: what kind of room it is, its own place in the random
 * sequence, and what is kept of its contents. A new record starts with empty collections and a
 * seed, after which SetCombat, MakeDefaultCombat or SetupSpecial decides the room's category.
 * Draws made between BeginSeededRandom and EndSeededRandom run on the record's seed and leave the
 * shared generator where it was. Special rooms draw from weight lists that the run services
 * supply.
 */
#include "Game/Run/Rooms/RoomData.h"

#include "Game/Run/LevelDatabase.h"

#include "Game/Run/Rooms/RoomContents.h"
#include "Game/Run/Rooms/SpawnGroupRecord.h"
#include "Game/World/Rewards/RewardTable.h"

#include "Game/Combat/Util/ChanceUtil.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Run/DataTableLoader.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Random.h"

#include <string>
#include <vector>

namespace Game
{
namespace
{
using NuvraEngine::Random;
using Nuvra::Vorpex::NewString;

// The level database's weight lists a special room draws from, by the
// table numbers the run services answer for.
constexpr int32_t kSpecialKindWeightsTable = LevelDatabase::kSpecialKindWeights;
// Fetched and length-checked for each special room, but drawn from only when the kind turns out to
// be 16.
constexpr int32_t kSpecialVariantWeightsTable = LevelDatabase::kSpecialVariantWeights;
constexpr int32_t kSpecialParamWeightsTable = LevelDatabase::kSpecialParamWeights;
// The shortest lists the first-run exclusions can reach into.
constexpr size_t kMinKindWeights = 9;
// One more than the highest index that SetupSpecial zeroes: clearing entry 19 needs 20 entries, as
// clearing kind 8 needs 9.
constexpr size_t kMinVariantWeights = 20;
// What the first run never offers: special kind 8 and variant 19.
constexpr size_t kFirstRunExcludedKind = 8;
constexpr size_t kFirstRunExcludedVariant = 19;

// The resource folders of level texts and wave files.
constexpr const char* kCombatLevelFolder = "Levels/Combat";
// The combat folder has no slash of its own because GetLabelCode first appends a letter to it;
// this closes the path after that letter.
constexpr const char* kLevelFolderEnd = "/";
constexpr const char* kSpecialLevelFolder = "Levels/Special/";
constexpr const char* kWaveFolder = "Waves/Difficulty";

// The weighted pick takes a managed array, while the run services hand out vectors. The array is a
// new copy, so weights must be changed in the vector before this call.
System::ArrayOf<int32_t>* ToArray(const std::vector<int32_t>& weights)
{
    System::ArrayOf<int32_t>* array = Nuvra::Vorpex::NewArray<int32_t>(static_cast<int32_t>(weights.size()));
    for (size_t index = 0; index < weights.size(); ++index)
        (*array)[static_cast<int32_t>(index)] = weights[index];
    return array;
}

// Without a flow controller the gate counts as not holding, so nothing is excluded from the draws.
bool FirstRunGateHolds()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    return flow != nullptr && flow->CheckFirstRunGate();
}

int32_t CurrentDifficulty()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    return flow != nullptr ? flow->get_Difficulty() : 0;
}

std::string Utf8(System::String* text)
{
    return Nuvra::Vorpex::StringToUtf8(text).c_str();
}

// Remembers that a flag was once set and then dropped. Only a change from true to false sets the
// latch, and nothing here clears it: true then false leaves flag false and latch true, while false
// on a flag that was never set leaves both false. The old value must be tested before it is
// overwritten.
void SetLatched(bool& flag, bool& latch, bool value)
{
    if (flag && !value)
        latch = true;
    flag = value;
}
} // namespace

void RoomData::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    // The other methods use these collections without a null check, so they all have to exist from
    // here on.
    SpawnSlots = Nuvra::Vorpex::New<List<RoomContentSet*>>();
    DropRecords = Nuvra::Vorpex::New<List<RoomDropRecord*>>();
    ItemRecords = Nuvra::Vorpex::New<List<RoomItemRecord*>>();
    Tags = Nuvra::Vorpex::New<List<System::String*>>();
    NamedCountsA = Nuvra::Vorpex::New<RoomCountMap>();
    NamedCountsB = Nuvra::Vorpex::New<RoomCountMap>();
    NamedObjects = Nuvra::Vorpex::New<RoomObjectMap>();
    StoredBossNames = Nuvra::Vorpex::New<List<System::String*>>();
    GroupRecords = Nuvra::Vorpex::New<List<SpawnGroupRecord*>>();
    IsEnabled = true;
    IsHiddenCard = true;
    // The draw only advances the generator (its answer is always 0), so the
    // records of a floor take successive values of the shared sequence.
    Random::Range(0, 1);
    // Read after the draw above; read before it, records made in a row with no other draw between
    // them would get the same seed.
    Seed = Random::get_seed();
    Category = kUnsetCategory;
    CardKind = -1;
    HasReward = true;
}

RoomData* RoomData::New(int32_t index)
{
    RoomData* room = Nuvra::Vorpex::New<RoomData>();
    room->Index = index;
    return room;
}

void RoomData::SetPending(bool value)
{
    SetLatched(IsPending, WasPending, value);
}

void RoomData::SetMarked(bool value)
{
    SetLatched(IsMarked, WasMarked, value);
}

// Puts the record's seed into the shared generator and parks the generator's state in Seed. With
// the generator at 500 and Seed at 42, the generator goes to 42 and Seed holds 500. If the draws
// then move the generator to 77, EndSeededRandom restores 500 and keeps 77 in Seed, so the next
// begin continues the room's sequence instead of repeating it.
void RoomData::BeginSeededRandom()
{
    // A second swap would bring the shared state back in the middle of the room's draws. Calls are
    // not counted, so after nested begins the first end already restores the generator.
    if (SeedSwapped)
        return;
    SeedSwapped = true;
    SwapSeed();
}

void RoomData::EndSeededRandom()
{
    if (!SeedSwapped)
        return;
    SeedSwapped = false;
    SwapSeed();
}

// An exchange that is its own inverse, which is why begin and end share it. It does not touch
// SeedSwapped; while that flag is set, Seed holds the shared generator's state and not the room's.
void RoomData::SwapSeed()
{
    const int32_t current = Random::get_seed();
    Random::set_seed(Seed);
    Seed = current;
}

void RoomData::SetFloorLevel(int32_t level)
{
    FloorLevel = level;
    BaseFloorLevel = level;
}

// Copies what identifies the room, not its contents: the seed, slots, kept drops and items,
// content flags, KindFlag, HasKindParam and KindVariant stay as they were in this record. The
// other record must not be null.
void RoomData::CopyFrom(RoomData* other)
{
    Category = other->Category;
    Kind = other->Kind;
    KindParam = other->KindParam;
    Tier = other->Tier;
    Variant = other->Variant;
    // Goes through the latch, so copying an unmarked record over a marked one sets WasMarked here.
    // The other record's own WasMarked is not carried over.
    SetMarked(other->IsMarked);
    FloorLevel = other->FloorLevel;
    BaseFloorLevel = other->BaseFloorLevel;
    Index = other->Index;
    IsEnabled = other->IsEnabled;
    IsHiddenCard = other->IsHiddenCard;
    IsCleared = other->IsCleared;
    CardStateC = other->CardStateC;
    SpecialFlag = other->SpecialFlag;
    PrefabPath = other->PrefabPath;
    PrefabName = other->PrefabName;
}

// Makes no random draw, unlike SetCombat, so the generator's sequence is left alone.
void RoomData::MakeDefaultCombat(int32_t value)
{
    Category = 0;
    Tier = 1;
    Variant = 0;
    IsMarked = true;
    SourceValue = value;
}

void RoomData::SetCombat(int32_t tier)
{
    Category = 0;
    Tier = tier;
    // The upper bound is exclusive, so the variant is the tier or one above it: tier 2 gives 2 or
    // 3.
    Variant = tier + Random::Range(0, 2);
}

// A negative kind asks for a weighted draw; zero or above names the kind outright. Fields that a
// kind does not use are not reset, so values from an earlier setup of the same record remain.
void RoomData::SetupSpecial(bool flag, int32_t kind)
{
    std::vector<int32_t> kindWeights = GetRunServices().GetPlannerWeights(kSpecialKindWeightsTable);
    std::vector<int32_t> variantWeights = GetRunServices().GetPlannerWeights(kSpecialVariantWeightsTable);
    // Short tables are a content fault: raised before the record changes.
    if (kindWeights.size() < kMinKindWeights || variantWeights.size() < kMinVariantWeights)
        Nuvra::Vorpex::RaiseListIndexOutOfRange();
    if (FirstRunGateHolds())
    {
        // Only these local copies change, so the level database keeps its weights. A kind named by
        // the caller is not affected: kind 8 can still be asked for while the gate holds.
        kindWeights[kFirstRunExcludedKind] = 0;
        variantWeights[kFirstRunExcludedVariant] = 0;
    }
    SpecialFlag = flag;
    Category = 3;
    // The kind is drawn even when the caller names one, so the generator's
    // sequence does not depend on the caller's choice.
    const int32_t drawn = ChanceUtil::PickWeightedIndex(ToArray(kindWeights));
    const bool explicitKind = kind >= 0;
    Kind = explicitKind ? kind : drawn;
    switch (Kind)
    {
    case 0:
        // Minus one excludes nothing, so the first pick stands.
        KindParam = PickSpecialParam(-1);
        HasKindParam = true;
        break;
    case 1:
    case 2:
        KindFlag = true;
        break;
    case 6:
        KindFlag = true;
        // Only a room asked for by kind moves to category 6; one that drew kind 6 stays in
        // category 3.
        if (explicitKind)
            Category = 6;
        break;
    case 16:
    {
        // Drawn before the console is consulted, so an override does not change how many draws are
        // made. The override applies only when the caller named the kind.
        const int32_t variant = ChanceUtil::PickWeightedIndex(ToArray(variantWeights));
        DevConsole* console = DevConsole::get_Instance();
        KindVariant = explicitKind && console != nullptr && console->OverrideVariant ? console->VariantOverrideValue
                                                                                     : variant;
        break;
    }
    default:
        break;
    }
}

// Draws a parameter other than the excluded one where the weights allow it. With weights 5, 3, 0
// and 0 excluded, it draws until 1 comes up. With weights 5, 0, 0 there is no other choice, so 0
// is returned after an error, and a caller cannot rely on getting a different value.
int32_t RoomData::PickSpecialParam(int32_t exclude)
{
    System::ArrayOf<int32_t>* weights = ToArray(GetRunServices().GetPlannerWeights(kSpecialParamWeightsTable));
    int32_t pick = ChanceUtil::PickWeightedIndex(weights);
    if (exclude < 0 || pick != exclude)
        return pick;
    // Drawing again can only end when another value carries weight; with
    // none the loop would never return, so the excluded value is answered.
    bool otherWeighted = false;
    for (int32_t index = 0; index < weights->GetLength(); ++index)
        otherWeighted = otherWeighted || (index != exclude && (*weights)[index] > 0);
    if (!otherWeighted)
    {
        NuvraEngine::Debug::LogError(NewString(
            ("Special room: no value other than " + std::to_string(exclude) + " has a weight").c_str()));
        return pick;
    }
    // Ends because the check above found another index with a positive weight. The number of draws
    // varies from call to call.
    while (pick == exclude)
        pick = ChanceUtil::PickWeightedIndex(weights);
    return pick;
}

// Hands out the next slot index and makes its content set on first use. With the cursor at 2 and
// two sets in the list, it returns 2, appends a third set and leaves the cursor at 3. At most one
// set is added per call, so the cursor must not run ahead of the list. A set that already exists
// is handed out with its contents intact.
int32_t RoomData::NextSlot()
{
    const int32_t slot = SlotCursor++;
    if (slot >= SpawnSlots->GetCount())
        SpawnSlots->Add(Nuvra::Vorpex::New<RoomContentSet>());
    return slot;
}

// Room::RecordContents and Room::StashContents call this before they collect anew, so nothing is
// listed twice. IsMarked and HasKindParam are left alone although drop labels can set them too, so
// those two marks outlast the drops that caused them.
void RoomData::ClearContents()
{
    bool* flags[] = {&ContentFlag1, &ContentFlag2,  &ContentFlag3,  &ContentFlag4,  &ContentFlag5,
                     &ContentFlag6, &ContentFlag7,  &ContentFlag8,  &ContentFlag9,  &ContentFlag10,
                     &ContentFlag11, &ContentFlag12, &ContentFlag13, &ContentFlag14};
    for (bool* flag : flags)
        *flag = false;
    DropRecords->Clear();
    ItemRecords->Clear();
}

// A combat room's folder is chosen by the first character of its layout name: "B12" gives
// "Levels/CombatB/". Other rooms share one folder. An empty name is logged and still yields
// "Levels/Combat/".
System::String* RoomData::GetLabelCode()
{
    if (!get_IsCombat())
        return NewString(kSpecialLevelFolder);
    const std::string name = Utf8(PrefabName);
    if (name.empty())
        NuvraEngine::Debug::LogError(NewString("Room record: a combat room without a layout name"));
    return NewString((kCombatLevelFolder + name.substr(0, 1) + kLevelFolderEnd).c_str());
}

// Null for a room that is not combat. Otherwise layout folder, wave folder, difficulty and
// PrefabPath are joined: name "B12", difficulty 2 and path "W1" give
// "Levels/CombatB/Waves/Difficulty2/W1". Without a flow controller the difficulty is 0.
System::String* RoomData::GetDebugLabel()
{
    if (!get_IsCombat())
        return nullptr;
    return NewString((Utf8(GetLabelCode()) + kWaveFolder + std::to_string(CurrentDifficulty()) + kLevelFolderEnd +
                      Utf8(PrefabPath))
                         .c_str());
}

// Searches from the front and returns the first match. Since a record is added only after the
// search fails, repeated calls with the same index return the same record. With create false, an
// unknown index gives null and the list stays unchanged.
SpawnGroupRecord* RoomData::FindGroupRecord(int32_t groupIndex, bool create)
{
    for (int32_t i = 0; i < GroupRecords->GetCount(); ++i)
        if ((*GroupRecords)[i]->groupIndex == groupIndex)
            return (*GroupRecords)[i];
    if (!create)
        return nullptr;
    SpawnGroupRecord* record = Nuvra::Vorpex::New<SpawnGroupRecord>();
    record->groupIndex = groupIndex;
    GroupRecords->Add(record);
    return record;
}
} // namespace Game

// StoredBossNames and GroupRecords are marked as not serialized, so the group records gathered by
// FindGroupRecord are not part of the record's serialized fields.
VORPEX_BEGIN_CLASS(Game::RoomData, "Game", "RoomData", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(Category, kFieldPublic)
    VORPEX_FIELD(Kind, kFieldPublic)
    VORPEX_FIELD(KindParam, kFieldPublic)
    VORPEX_FIELD(Tier, kFieldPublic)
    VORPEX_FIELD(Variant, kFieldPublic)
    VORPEX_FIELD(KindVariant, kFieldPublic)
    VORPEX_FIELD(PendingKind, kFieldPublic)
    VORPEX_FIELD(ModifierParam, kFieldPublic)
    VORPEX_FIELD(ModifierKind, kFieldPublic)
    VORPEX_FIELD(ModifierObject, kFieldPublic)
    VORPEX_FIELD(SpawnSlots, kFieldPublic)
    VORPEX_FIELD(SlotCursor, kFieldPublic)
    VORPEX_FIELD(ContentFlag1, kFieldPublic)
    VORPEX_FIELD(ContentFlag2, kFieldPublic)
    VORPEX_FIELD(ContentFlag3, kFieldPublic)
    VORPEX_FIELD(ContentFlag4, kFieldPublic)
    VORPEX_FIELD(ContentFlag5, kFieldPublic)
    VORPEX_FIELD(ContentFlag6, kFieldPublic)
    VORPEX_FIELD(KindFlag, kFieldPublic)
    VORPEX_FIELD(ContentFlag7, kFieldPublic)
    VORPEX_FIELD(ContentFlag8, kFieldPublic)
    VORPEX_FIELD(ContentFlag9, kFieldPublic)
    VORPEX_FIELD(ContentFlag10, kFieldPublic)
    VORPEX_FIELD(ContentFlag11, kFieldPublic)
    VORPEX_FIELD(ContentFlag12, kFieldPublic)
    VORPEX_FIELD(IsPending, kFieldPublic)
    VORPEX_FIELD(WasPending, kFieldPublic)
    VORPEX_FIELD(RevealFlagA, kFieldPublic)
    VORPEX_FIELD(RevealFlagB, kFieldPublic)
    VORPEX_FIELD(HasModifier, kFieldPublic)
    VORPEX_FIELD(IsMarked, kFieldPublic)
    VORPEX_FIELD(HasStash, kFieldPublic)
    VORPEX_FIELD(DropRecords, kFieldPublic)
    VORPEX_FIELD(ItemRecords, kFieldPublic)
    VORPEX_FIELD(ExtraContent, kFieldPublic)
    VORPEX_FIELD(ContentFlag13, kFieldPublic)
    VORPEX_FIELD(ContentFlag14, kFieldPublic)
    VORPEX_FIELD(HasKindParam, kFieldPublic)
    VORPEX_FIELD(CardStateA, kFieldPublic)
    VORPEX_FIELD(CardFlag, kFieldPublic)
    VORPEX_FIELD(CardStateD, kFieldPublic)
    VORPEX_FIELD(CardStateE, kFieldPublic)
    VORPEX_FIELD(IsEntered, kFieldPublic)
    VORPEX_FIELD(Seed, kFieldPublic)
    VORPEX_FIELD(FloorLevel, kFieldPublic)
    VORPEX_FIELD(BaseFloorLevel, kFieldPublic)
    VORPEX_FIELD(Index, kFieldPublic)
    VORPEX_FIELD(IsEnabled, kFieldPublic)
    VORPEX_FIELD(IsHiddenCard, kFieldPublic)
    VORPEX_FIELD(RewardGiven, kFieldPublic)
    VORPEX_FIELD(CardStateB, kFieldPublic)
    VORPEX_FIELD(IsCleared, kFieldPublic)
    VORPEX_FIELD(CardStateC, kFieldPublic)
    VORPEX_FIELD(SpecialFlag, kFieldPublic)
    VORPEX_FIELD(PrefabPath, kFieldPublic)
    VORPEX_FIELD(PrefabName, kFieldPublic)
    VORPEX_FIELD(Tags, kFieldPublic)
    VORPEX_FIELD(NamedCountsA, kFieldPublic)
    VORPEX_FIELD(NamedCountsB, kFieldPublic)
    VORPEX_FIELD(NamedObjects, kFieldPublic)
    VORPEX_FIELD(DebugFlag, kFieldPublic)
    VORPEX_FIELD(SourceValue, kFieldPublic)
    VORPEX_FIELD(WasMarked, kFieldPublic)
    VORPEX_FIELD(SeedSwapped, kFieldPublic)
    VORPEX_FIELD(EntryIndex, kFieldPublic)
    // The floor event planner's marks.
    VORPEX_FIELD(plannedEvent, kFieldPublic)
    VORPEX_FIELD(alternativeEvent, kFieldPublic)
    VORPEX_FIELD(lengthValue, kFieldPublic)
    VORPEX_FIELD(SpecialPrice, kFieldPublic)
    VORPEX_FIELD(UpgradeCard, kFieldPublic)
    VORPEX_FIELD(UpgradeKind, kFieldPublic)
    VORPEX_FIELD(UpgradeLevel, kFieldPublic)
    VORPEX_FIELD(CardKind, kFieldPublic)
    VORPEX_FIELD(CachedReward, kFieldPublic)
    VORPEX_FIELD(HasReward, kFieldPublic)
    VORPEX_FIELD(StoredBossNames, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(GroupRecords, kFieldPublic | kFieldNotSerialized)
    VORPEX_METHOD(get_IsPending)
    VORPEX_METHOD(SetPending)
    VORPEX_METHOD(IsOrWasPending)
    VORPEX_METHOD(get_IsMarked)
    VORPEX_METHOD(GetIsMarked)
    VORPEX_METHOD(SetMarked)
    VORPEX_METHOD(IsOrWasMarked)
    VORPEX_METHOD(HasContentMark)
    VORPEX_METHOD(get_IsCombat)
    VORPEX_METHOD(get_IsShown)
    VORPEX_METHOD(get_SeedSwapped)
    VORPEX_METHOD(set_SeedSwapped)
    VORPEX_METHOD(BeginSeededRandom)
    VORPEX_METHOD(EndSeededRandom)
    VORPEX_METHOD(SwapSeed)
    VORPEX_METHOD(SetFloorLevel)
    VORPEX_METHOD(get_EntryIndex)
    VORPEX_METHOD(set_EntryIndex)
    VORPEX_METHOD(CopyFrom)
    VORPEX_METHOD(MakeDefaultCombat)
    VORPEX_METHOD(SetCombat)
    VORPEX_METHOD(SetupSpecial)
    VORPEX_METHOD(PickSpecialParam)
    VORPEX_METHOD(NextSlot)
    VORPEX_METHOD(ClearContents)
    VORPEX_METHOD(GetLabelCode)
    VORPEX_METHOD(GetDebugLabel)
VORPEX_END_CLASS()
