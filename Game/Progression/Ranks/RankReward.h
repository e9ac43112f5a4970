#pragma once
// RankReward: what a character's rank unlocks, as a small data asset in the
// reward catalogue (one list per character, index = rank - 1). Each asset
// names one target by an option index into the names it offers; the rank
// code sets every reward up for its (character, index) pair, then applies
// the reached ones, telling each whether it is reached for the first time.
//
//   reward->SetUp(character, index);   // lock the target behind the rank
//   reward->Apply(newlyReached);       // unlock it; report only when new
//
// TrackRewardTable: the catalogue object's component with the four
// characters' reward lists (empty entries are allowed and skipped). It lives
// across scene loads; at wake it gathers the four lists, in character order,
// into allRewards, which is what the rank code and the track panel read.

#include "Platform/Vorpex/ManagedArray.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/ScriptableObject.h"

#include <cstdint>

namespace Game
{
class UpgradeCollection;

class RankReward : public NuvraEngine::ScriptableObject
{
    VORPEX_CLASS(RankReward, NuvraEngine::ScriptableObject)
public:
    using Names = System::ArrayOf<System::String*>;

    // The fixed text of the reward's kind (the track-level count compares it).
    virtual System::String* GetKindText() = 0;
    // The names the option index chooses from; none in the base.
    virtual Names* GetOptionNames();
    // The option name at `optionIndex` (null outside the list).
    virtual System::String* GetTarget();
    virtual void SetUpFromGoal(int32_t goal) { (void)goal; }
    virtual void SetUp(int32_t character, int32_t index)
    {
        (void)character;
        (void)index;
    }
    virtual void Apply(bool newlyReached) = 0;

    void Revert() { Apply(false); }
    // The developer keys' grant: any reward applied as newly reached.
    static void ApplyReward(RankReward* reward);

    int32_t optionIndex;
};

// An upgrade of one collection kind, locked until the rank is reached.
class UpgradeRankReward : public RankReward
{
    VORPEX_CLASS(UpgradeRankReward, Game::RankReward)
public:
    Names* GetOptionNames() override;
    System::String* GetTarget() override;
    void SetUpFromGoal(int32_t goal) override;
    void SetUp(int32_t character, int32_t index) override;
    // Counts the unlock even when the upgrade is already unlocked.
    void Apply(bool newlyReached) override;
    void Grant();

    virtual int32_t GetCollectionKind() = 0;
    UpgradeCollection* Collection();
};

class Kind2UpgradeReward : public UpgradeRankReward
{
    VORPEX_CLASS(Kind2UpgradeReward, Game::UpgradeRankReward)
public:
    System::String* GetKindText() override;
    int32_t GetCollectionKind() override { return 2; }
};

class Kind3UpgradeReward : public UpgradeRankReward
{
    VORPEX_CLASS(Kind3UpgradeReward, Game::UpgradeRankReward)
public:
    System::String* GetKindText() override;
    int32_t GetCollectionKind() override { return 3; }
};

class Kind4UpgradeReward : public UpgradeRankReward
{
    VORPEX_CLASS(Kind4UpgradeReward, Game::UpgradeRankReward)
public:
    System::String* GetKindText() override;
    int32_t GetCollectionKind() override { return 4; }
};

// A playable character unlocked by the rank.
class CharacterUnlockReward : public RankReward
{
    VORPEX_CLASS(CharacterUnlockReward, Game::RankReward)
public:
    System::String* GetKindText() override;
    Names* GetOptionNames() override;
    void SetUp(int32_t character, int32_t index) override;
    // Nothing for an option index past the character kinds.
    void Apply(bool newlyReached) override;

    int32_t rewardCharacter;
    int32_t rewardIndex;
};

// The skin choice of a character.
class SkinReward : public RankReward
{
    VORPEX_CLASS(SkinReward, Game::RankReward)
public:
    System::String* GetKindText() override;
    Names* GetOptionNames() override;
    void SetUp(int32_t character, int32_t index) override;
    void Apply(bool newlyReached) override;

    int32_t rewardCharacter;
    int32_t rewardIndex;
};

// The game flow's character flags for a difficulty.
class CharacterFlagReward : public RankReward
{
    VORPEX_CLASS(CharacterFlagReward, Game::RankReward)
public:
    System::String* GetKindText() override;
    Names* GetOptionNames() override;
    void SetUp(int32_t character, int32_t index) override;
    void Apply(bool newlyReached) override;

    int32_t storedCharacter;
};

// A rank that gives nothing (a placeholder step of a list).
class EmptyReward : public RankReward
{
    VORPEX_CLASS(EmptyReward, Game::RankReward)
public:
    System::String* GetKindText() override;
    Names* GetOptionNames() override;
    void Apply(bool) override {}
};

// The game flow's static flag: set (locked) at set-up, cleared when reached.
class FlowFlagReward : public RankReward
{
    VORPEX_CLASS(FlowFlagReward, Game::RankReward)
public:
    System::String* GetKindText() override;
    void SetUp(int32_t character, int32_t index) override;
    void Apply(bool newlyReached) override;
};

// One item of the item pool, unlocked by the rank.
class ItemReward : public RankReward
{
    VORPEX_CLASS(ItemReward, Game::RankReward)
public:
    System::String* GetKindText() override;
    // The ids of the pool's items; none without a pool.
    Names* GetOptionNames() override;
    void Apply(bool newlyReached) override;
};

// Every item of the item pool, unlocked by the rank.
class AllItemsReward : public RankReward
{
    VORPEX_CLASS(AllItemsReward, Game::RankReward)
public:
    System::String* GetKindText() override;
    Names* GetOptionNames() override;
    void Apply(bool newlyReached) override;
};

class TrackRewardTable : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TrackRewardTable, NuvraEngine::ScriptBehaviour)
public:
    using RewardList = System::ArrayOf<RankReward*>;
    using RewardLists = System::ArrayOf<RewardList*>;

    void Awake();
    // Gathers the four lists again (after they were set from code).
    void BuildAllRewards();
    // Null for a character outside 0..3 or without a list.
    RewardList* GetList(int32_t character);

    RewardLists* allRewards;

    RewardList* character0Rewards;
    RewardList* character1Rewards;
    RewardList* character2Rewards;
    RewardList* character3Rewards;
};
} // namespace Game
