/*
 * Implements the rewards that ranks hand out and the table that lists them per character. A reward
 * turns its option index into a target, set-up puts that target into its locked state or records
 * the character and index, and apply unlocks it through the game flow, the achievement manager, an
 * upgrade collection or the item pool. Set-up has to come before apply, because in several types
 * it clears the very state that apply sets. Unlocks are repeated on each apply, while analytics
 * and save flags are written only for a newly reached rank.
 */
#include "Game/Progression/Ranks/RankReward.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Combat/CharacterKindUtil.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/Ranks/RankKeys.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/World/Pools/ItemDefinition.h"
#include "Game/World/Pools/ItemPool.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

System::String* Text(const char* text)
{
    return NewString(text);
}

// The names of the character kinds 0 .. last index - 1.
RankReward::Names* CharacterKindNames()
{
    const int32_t count = CharacterKindUtil::GetLastIndex();
    RankReward::Names* names = Nuvra::Vorpex::NewArray<System::String*>(count);
    for (int32_t kind = 0; kind < count; ++kind)
        (*names)[kind] = CharacterKindUtil::NameOf(kind);
    return names;
}

// The upper bound is exclusive, matching the length of the kind name list: with a last index of 4,
// indices 0 to 3 pass and 4 fails.
bool IsCharacterKind(int32_t index)
{
    return index >= 0 && index < CharacterKindUtil::GetLastIndex();
}

AchievementManager* LiveManager()
{
    AchievementManager* manager = AchievementManager::get_Instance();
    // An instance that fails the Obj test becomes a plain null, so callers need only one nullptr
    // check.
    return Obj<AchievementManager>(manager) ? manager : nullptr;
}

std::string Utf8(System::String* text)
{
    // The text is copied into a std::string, so the result does not depend on the lifetime of the
    // conversion. Null becomes an empty string, which lets callers append suffixes without a
    // check.
    return text != nullptr ? std::string(Nuvra::Vorpex::StringToUtf8(text).c_str()) : std::string();
}
} // namespace

// --- Base ---------------------------------------------------------------------------

RankReward::Names* RankReward::GetOptionNames()
{
    // An empty array rather than null, so with this default GetTarget finds every index out of
    // range and returns null.
    return Nuvra::Vorpex::NewArray<System::String*>(0);
}

System::String* RankReward::GetTarget()
{
    // The virtual call builds the list of the concrete type on each use. With the three difficulty
    // names, index 2 gives "Hard" and index 3 gives null.
    Names* names = GetOptionNames();
    // An option index outside the list is an authoring fault: no target.
    if (names == nullptr || optionIndex < 0 || optionIndex >= names->GetLength())
        return nullptr;
    return (*names)[optionIndex];
}

// Passing true also triggers the analytics report and save flags in the types that have them,
// unlike Revert, which passes false. An empty table slot is ignored.
void RankReward::ApplyReward(RankReward* reward)
{
    if (reward != nullptr)
        reward->Apply(true);
}

// --- Upgrades -----------------------------------------------------------------------

UpgradeCollection* UpgradeRankReward::Collection()
{
    UpgradeManager* manager = UpgradeManager::get_Instance();
    // The subclass chooses the collection through its kind number. Null when there is no live
    // manager, so every user of this method checks the result.
    return Obj<UpgradeManager>(manager) ? manager->GetCollection(GetCollectionKind()) : nullptr;
}

RankReward::Names* UpgradeRankReward::GetOptionNames()
{
    UpgradeCollection* collection = Collection();
    UpgradeCollection::UpgradeList* all = collection != nullptr ? collection->GetAllUpgrades() : nullptr;
    const int32_t count = all != nullptr ? all->GetCount() : 0;
    Names* names = Nuvra::Vorpex::NewArray<System::String*>(count);
    // A null upgrade keeps its slot, so name positions stay equal to collection positions: for A,
    // null, C, option index 2 still means C.
    for (int32_t i = 0; i < count; ++i)
        (*names)[i] = (*all)[i] != nullptr ? (*all)[i]->id : nullptr;
    return names;
}

// Overrides the base lookup to read the one upgrade directly from the collection, without building
// an array of all the ids.
System::String* UpgradeRankReward::GetTarget()
{
    UpgradeCollection* collection = Collection();
    UpgradeEffect* upgrade = collection != nullptr ? collection->GetAt(optionIndex) : nullptr;
    return upgrade != nullptr ? upgrade->id : nullptr;
}

// Locks the target and attaches the goal number to it, where SetUp attaches a character and a rank
// index. Does nothing if the collection or the target is missing.
void UpgradeRankReward::SetUpFromGoal(int32_t goal)
{
    UpgradeCollection* collection = Collection();
    System::String* target = GetTarget();
    if (collection == nullptr || target == nullptr)
        return;
    collection->Lock(target);
    collection->LockWithText(target, goal);
}

void UpgradeRankReward::SetUp(int32_t character, int32_t index)
{
    UpgradeCollection* collection = Collection();
    System::String* target = GetTarget();
    if (collection == nullptr || target == nullptr)
        return;
    collection->Lock(target);
    // The index is zero-based, as in the reward list: index 4 stands for the fifth rank of that
    // character.
    collection->LockUntilLevel(target, character, index);
}

void UpgradeRankReward::Apply(bool)
{
    // The counter moves before the target is looked up and whatever the newlyReached value is, so
    // a repeated apply, a Revert or a reward without a target counts too.
    if (ProgressTracker* tracker = ProgressTracker::get_Instance(); Obj<ProgressTracker>(tracker))
        tracker->IncrementCounter();
    UpgradeCollection* collection = Collection();
    if (System::String* target = GetTarget(); collection != nullptr && target != nullptr)
        collection->Unlock(target);
}

// Goes through the collection's Grant instead of Unlock and leaves the progress counter alone.
void UpgradeRankReward::Grant()
{
    UpgradeCollection* collection = Collection();
    if (System::String* target = GetTarget(); collection != nullptr && target != nullptr)
        collection->Grant(target);
}

System::String* Kind2UpgradeReward::GetKindText() { return Text(RankKeys::kKind2UpgradeKind); }
System::String* Kind3UpgradeReward::GetKindText() { return Text(RankKeys::kKind3UpgradeKind); }
System::String* Kind4UpgradeReward::GetKindText() { return Text(RankKeys::kKind4UpgradeKind); }

// --- Characters and skins -------------------------------------------------------------

System::String* CharacterUnlockReward::GetKindText() { return Text(RankKeys::kCharacterKind); }
RankReward::Names* CharacterUnlockReward::GetOptionNames() { return CharacterKindNames(); }

// Only records the pair. Unlike the upgrade and skin rewards, this set-up locks nothing.
void CharacterUnlockReward::SetUp(int32_t character, int32_t index)
{
    rewardCharacter = character;
    rewardIndex = index;
}

void CharacterUnlockReward::Apply(bool newlyReached)
{
    if (!IsCharacterKind(optionIndex))
        return;
    // Done on every apply, so the game flow gets its unlock state back for ranks reached earlier.
    // Only the steps after the newlyReached check are limited to the first time.
    if (GameFlowController* flow = GameFlowController::get_Instance(); Obj<GameFlowController>(flow))
        flow->SetCharacterUnlocked(optionIndex, 1);
    if (!newlyReached)
        return;
    AnalyticsReporter::ReportCharacterUnlocked(optionIndex);
    // The keys are built from the kind's name: a kind named N leaves N.unlocked and N.new. The
    // range check above ensures that the option index lies inside the name list.
    const std::string target = Utf8(GetTarget());
    SaveStore::SetBool(NewString((target + RankKeys::kCharacterUnlockedSuffix).c_str()), true, false);
    SaveStore::SetBool(NewString((target + RankKeys::kCharacterNewSuffix).c_str()), true, false);
    // A single key shared by all characters, so a later unlock overwrites the index of an earlier
    // one.
    SaveStore::SetInt(Text(RankKeys::kLastUnlockedCharacterKey), optionIndex, false);
}

System::String* SkinReward::GetKindText() { return Text(RankKeys::kSkinKind); }
RankReward::Names* SkinReward::GetOptionNames() { return CharacterKindNames(); }

void SkinReward::SetUp(int32_t character, int32_t index)
{
    rewardCharacter = character;
    rewardIndex = index;
    AchievementManager* manager = LiveManager();
    // The list may be missing or shorter than the number of kinds, so the index is checked against
    // its real count before the write. Running this after Apply would lock the skin again.
    if (manager != nullptr && manager->skinsUnlocked != nullptr && optionIndex >= 0 &&
        optionIndex < manager->skinsUnlocked->GetCount())
        (*manager->skinsUnlocked)[optionIndex] = false;
}

void SkinReward::Apply(bool)
{
    AchievementManager* manager = LiveManager();
    // IsCharacterKind already rules out negative indices, which leaves only the upper bound of the
    // list to test.
    if (!IsCharacterKind(optionIndex) || manager == nullptr || manager->skinsUnlocked == nullptr ||
        optionIndex >= manager->skinsUnlocked->GetCount())
        return;
    (*manager->skinsUnlocked)[optionIndex] = true;
}

// --- Flags ------------------------------------------------------------------------------

System::String* CharacterFlagReward::GetKindText() { return Text(RankKeys::kCharacterFlagKind); }

RankReward::Names* CharacterFlagReward::GetOptionNames()
{
    // The array is sized from the constant table, so a difficulty added there appears here as a
    // further option without a change to this code.
    Names* names = Nuvra::Vorpex::NewArray<System::String*>(static_cast<int32_t>(std::size(RankKeys::kDifficultyNames)));
    for (int32_t i = 0; i < names->GetLength(); ++i)
        (*names)[i] = Text(RankKeys::kDifficultyNames[i]);
    return names;
}

void CharacterFlagReward::SetUp(int32_t character, int32_t)
{
    // Apply has no character parameter, so the character is kept here for it. SetUp must therefore
    // run on this asset before Apply.
    storedCharacter = character;
}

void CharacterFlagReward::Apply(bool newlyReached)
{
    // The option index is the difficulty and the stored character is whose flags are set. This
    // runs on every apply, not just the first.
    if (GameFlowController* flow = GameFlowController::get_Instance(); Obj<GameFlowController>(flow))
        flow->SetCharacterFlags(optionIndex, storedCharacter);
    if (!newlyReached)
        return;
    AnalyticsReporter::ReportCharacterUnlocked(storedCharacter);
    // The key starts with the character's index as text, not its name: character 2 gives
    // "2.flagsReached".
    SaveStore::SetBool(NewString((std::to_string(storedCharacter) + RankKeys::kCharacterFlagSuffix).c_str()), true,
                       false);
}

System::String* EmptyReward::GetKindText() { return Text(RankKeys::kEmptyKind); }
RankReward::Names* EmptyReward::GetOptionNames() { return CharacterKindNames(); }

System::String* FlowFlagReward::GetKindText() { return Text(RankKeys::kFlowFlagKind); }

void FlowFlagReward::SetUp(int32_t, int32_t)
{
    // The flag is static, so all rewards of this type share it and the last SetUp or Apply call
    // decides its value.
    GameFlowController::SetStaticFlag(true);
}

void FlowFlagReward::Apply(bool)
{
    GameFlowController::SetStaticFlag(false);
}

// --- Items ------------------------------------------------------------------------------

System::String* ItemReward::GetKindText() { return Text(RankKeys::kItemKind); }

RankReward::Names* ItemReward::GetOptionNames()
{
    ItemPool* pool = ItemPool::FindInstance();
    ItemPool::ItemList* items = pool != nullptr ? pool->get_Items() : nullptr;
    const int32_t count = items != nullptr ? items->GetCount() : 0;
    Names* names = Nuvra::Vorpex::NewArray<System::String*>(count);
    // Null items keep their slot, so an option index always refers to the same position in the
    // pool's list.
    for (int32_t i = 0; i < count; ++i)
        (*names)[i] = (*items)[i] != nullptr ? (*items)[i]->id : nullptr;
    return names;
}

// The target comes from the base lookup, which builds the id list and picks one entry. Without a
// pool, or with an index outside the list, nothing is unlocked. This type has no set-up of its
// own, so it does not lock the item beforehand.
void ItemReward::Apply(bool)
{
    ItemPool* pool = ItemPool::FindInstance();
    if (System::String* target = GetTarget(); pool != nullptr && target != nullptr)
        pool->Unlock(target);
}

System::String* AllItemsReward::GetKindText() { return Text(RankKeys::kAllItemsKind); }
RankReward::Names* AllItemsReward::GetOptionNames() { return CharacterKindNames(); }

// Works on the whole pool, so the option index and the names offered have no effect on what is
// unlocked.
void AllItemsReward::Apply(bool)
{
    if (ItemPool* pool = ItemPool::FindInstance())
        pool->UnlockAll();
}

// --- Catalogue ---------------------------------------------------------------------------

void TrackRewardTable::Awake()
{
    // Keeps the table's object alive when another scene loads, so the gathered lists stay
    // available.
    NuvraEngine::Object::DontDestroyOnLoad(get_gameObject());
    BuildAllRewards();
}

// Stores the list pointers, not copies of the lists. Changing an entry inside a list shows up at
// once, but assigning a different list to a character field takes effect only after another call.
void TrackRewardTable::BuildAllRewards()
{
    allRewards = Nuvra::Vorpex::NewArray<RewardList*>(4);
    (*allRewards)[0] = character0Rewards;
    (*allRewards)[1] = character1Rewards;
    (*allRewards)[2] = character2Rewards;
    (*allRewards)[3] = character3Rewards;
}

TrackRewardTable::RewardList* TrackRewardTable::GetList(int32_t character)
{
    // Builds on demand, so a caller that arrives before Awake still gets the lists.
    if (allRewards == nullptr)
        BuildAllRewards();
    // With four slots, characters 0 to 3 pass and 4 gives null. A valid character whose list was
    // never set also gives null, so callers must check the result.
    if (character < 0 || character >= allRewards->GetLength())
        return nullptr;
    return (*allRewards)[character];
}
} // namespace Game

// The entries below describe the classes to the script runtime. Both abstract bases carry the
// abstract attribute, and the derived types list only the fields and methods they add, not their
// overrides. The option index and the four character lists are public fields, while values filled
// in at run time, such as the stored character and allRewards, are marked as not serialized and
// have to be set again by SetUp or BuildAllRewards.
VORPEX_BEGIN_CLASS(Game::RankReward, "Game", "RankReward", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeAbstract)
    VORPEX_FIELD(optionIndex, kFieldPublic)
    VORPEX_METHOD(GetKindText)
    VORPEX_METHOD(GetOptionNames)
    VORPEX_METHOD(GetTarget)
    VORPEX_METHOD(SetUpFromGoal)
    VORPEX_METHOD(SetUp)
    VORPEX_METHOD(Apply)
    VORPEX_METHOD(Revert)
    VORPEX_METHOD(ApplyReward)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::UpgradeRankReward, "Game", "UpgradeRankReward", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeAbstract)
    VORPEX_METHOD(Grant)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::Kind2UpgradeReward, "Game", "Kind2UpgradeReward", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::Kind3UpgradeReward, "Game", "Kind3UpgradeReward", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::Kind4UpgradeReward, "Game", "Kind4UpgradeReward", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::CharacterUnlockReward, "Game", "CharacterUnlockReward", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(rewardCharacter, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(rewardIndex, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::SkinReward, "Game", "SkinReward", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(rewardCharacter, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(rewardIndex, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::CharacterFlagReward, "Game", "CharacterFlagReward", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(storedCharacter, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::EmptyReward, "Game", "EmptyReward", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::FlowFlagReward, "Game", "FlowFlagReward", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ItemReward, "Game", "ItemReward", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::AllItemsReward, "Game", "AllItemsReward", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TrackRewardTable, "Game", "TrackRewardTable", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(allRewards, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(character0Rewards, kFieldPublic)
    VORPEX_FIELD(character1Rewards, kFieldPublic)
    VORPEX_FIELD(character2Rewards, kFieldPublic)
    VORPEX_FIELD(character3Rewards, kFieldPublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(BuildAllRewards)
    VORPEX_METHOD(GetList)
VORPEX_END_CLASS()
