/*
 * Holds the rewards of the room cards as one flat table and draws from it by weight. PickRandom
 * makes two passes over the entries of a card kind: one sums their weights, the other finds the
 * entry that a random number falls on. Each reward handed out is a newly allocated record, so
 * changing it leaves the table as it was. Prices and names are separate arrays indexed by the same
 * kind numbers, and kinds outside them get a fixed answer.
 */
#include "Game/World/Rewards/RewardTable.h"

#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Math/Random.h"

#include <array>
#include <iterator>

namespace Game
{
namespace
{
// One possible reward of one card kind; a kind has as many rows as it has possible rewards.
struct Entry
{
    int32_t m_CardKind;
    int32_t m_RewardKind;
    int32_t m_Amount;
    // Relative to the other rows of the same card kind only; the sums differ from kind to kind.
    int32_t m_Weight;
};

constexpr const char* kCardKindNames[RewardTable::kCardKindCount] = {
    "Treasure", "Shrine", "Forge", "Armory", "Library", "Garden", "Altar", "Vault", "Market", "Well", "Camp", "Pact"};
constexpr const char* kRewardKindNames[RewardTable::kRewardKindCount] = {"Coins", "Keys",  "Hearts",
                                                                         "Power", "Gems", "Upgrade"};
// Card kinds 4, 8 and 10 are free; 11 is the pact, whose reward is the
// run modifier it starts and which the table does not hold.
constexpr std::array<int32_t, RewardTable::kCardKindCount> kPrices = {5, 10, 15, 20, 0, 8, 12, 30, 0, 6, 0, 0};
// Row order matters: GetByIndex counts in it, and a seeded draw gives another reward when the rows
// of a kind change places. Upgrade rows carry the amount 0.
constexpr Entry kEntries[] = {
    {0, 0, 25, 3}, {0, 4, 3, 1},   {1, 2, 2, 2},  {1, 5, 0, 1}, {2, 5, 0, 1},  {3, 3, 3, 2},
    {3, 5, 0, 1},  {4, 0, 10, 1},  {5, 2, 1, 3},  {5, 0, 15, 1}, {6, 1, 1, 1}, {7, 5, 0, 2},
    {7, 4, 5, 1},  {8, 1, 1, 1},   {9, 2, 1, 1},  {10, 0, 5, 1},
};
} // namespace

RewardRecord* RewardRecord::New(int32_t kind, int32_t amount)
{
    auto* record = Nuvra::Vorpex::New<RewardRecord>();
    record->kind = kind;
    record->amount = amount;
    return record;
}

const char* RewardTable::CardKindName(int32_t cardKind)
{
    return cardKind >= 0 && cardKind < kCardKindCount ? kCardKindNames[cardKind] : "Unknown";
}

const char* RewardTable::RewardKindName(int32_t rewardKind)
{
    return rewardKind >= 0 && rewardKind < kRewardKindCount ? kRewardKindNames[rewardKind] : "Unknown";
}

int32_t RewardTable::GetPrice(int32_t cardKind)
{
    return cardKind >= 0 && cardKind < kCardKindCount ? kPrices[cardKind] : 0;
}

RewardRecord* RewardTable::PickRandom(int32_t cardKind)
{
    int32_t total = 0;
    for (const Entry& entry : kEntries)
        if (entry.m_CardKind == cardKind)
            total += entry.m_Weight;
    // A kind without rows, such as 11, leaves here before the generator is used, so it does not
    // advance the random sequence.
    if (total <= 0)
        return nullptr;
    // Card kind 0 has the weights 3 and 1, so the total is 4: picks 0 to 2 give 25 coins, and pick
    // 3 becomes 0 after the subtraction and gives 3 gems.
    int32_t pick = NuvraEngine::Random::Range(0, total);
    for (const Entry& entry : kEntries)
    {
        if (entry.m_CardKind != cardKind)
            continue;
        if (pick < entry.m_Weight)
            return RewardRecord::New(entry.m_RewardKind, entry.m_Amount);
        pick -= entry.m_Weight;
    }
    return nullptr;
}

RewardRecord* RewardTable::GetByIndex(int32_t index)
{
    if (index < 0 || index >= get_RewardCount())
        return nullptr;
    return RewardRecord::New(kEntries[index].m_RewardKind, kEntries[index].m_Amount);
}

int32_t RewardTable::get_RewardCount()
{
    return static_cast<int32_t>(std::size(kEntries));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::RewardRecord, "Game", "RewardRecord", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(kind, kFieldPublic)
    VORPEX_FIELD(amount, kFieldPublic)
VORPEX_END_CLASS()
