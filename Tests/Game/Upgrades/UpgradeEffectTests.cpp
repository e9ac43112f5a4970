// The upgrade base in the running engine: prices by rarity row, the
// discount relic, character kind 3, discounts and their revert, stored and
// mode-2 prices, the hard-difficulty factor; the natural order, text keys
// with their fall-back, and usage tallies.

#include "Tests/Game/Upgrades/UpgradeArena.h"

#include "Game/Progression/Balance/BalanceSettings.h"
#include "Game/Progression/Upgrades/AnalyticsEventRecord.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kinds/DiscountRelic.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Random.h"

#include <set>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
// Two scenarios run inside the game arena and report through Trace; the matching tests then check
// the exit code and compare the whole trace, in order, with fixed lines. A scenario keeps one
// FakeUpgradeNeighbours whose price row or known texts it sets, so a step's result depends on what
// earlier steps left behind. Game mode, selected character and the relic's state carry over in the
// same way, which is why the price scenario puts these back before moving on. New steps have to
// fit into that sequence.
class UpgradeEffectTests : public CoreArenaTest
{
};

// The set is sorted and holds no duplicates, so draws of 15, 10 and 15 read "10 15" whatever order
// they came in.
std::string Seen(const std::set<int32_t>& values)
{
    std::string text;
    for (int32_t value : values)
        text += (text.empty() ? "" : " ") + std::to_string(value);
    return text;
}

// Every final price over many draws of the row.
std::string PricesOver(FakeUpgradeNeighbours& fake, std::vector<int32_t> row, int32_t rarity)
{
    // The row stays in the fake after the return, so later steps price from it until they set
    // their own.
    fake.m_Row = row;
    std::set<int32_t> seen;
    // One upgrade is priced over and over: ComputePrice draws again instead of returning the price
    // it already has. 400 draws over the 21 values of 40-60 make it very unlikely to miss 60, the
    // one draw that gives the top price.
    UpgradeEffect* upgrade = MakeUpgrade("priced", rarity);
    for (int32_t draw = 0; draw < 400; ++draw)
        seen.insert(upgrade->ComputePrice());
    return Seen(seen);
}

void Prices(GameArena&)
{
    ProgressWorld world;
    FakeUpgradeNeighbours fake;
    // A fixed seed repeats the same draws, so the set of prices seen does not vary between runs.
    NuvraEngine::Random::set_seed(7);
    GameFlowController* flow = GameFlowController::get_Instance();
    EntityRegistry* registry = EntityRegistry::get_Instance();
    BalanceSettings* balance = NuvraEngine::GameObject::New(S("Balance"))->AddComponent<BalanceSettings>();

    // Rarity 0 goes down to a multiple of 5: draws 12-14 give 10 and 15-18 give 15.
    Trace("rarity 0, row 12-18: %s", PricesOver(fake, {12, 18}, 0).c_str());
    // Here the step is 10 and the row's upper end can be drawn: 40-49 give 40, 50-59 give 50, and
    // 60 gives 60.
    Trace("rarity 2, row 40-60: %s", PricesOver(fake, {40, 60}, 2).c_str());
    Trace("rarity 9 clamps to 3, row 40-60: %s", PricesOver(fake, {40, 60}, 9).c_str());

    // The discount relic of the kind-3 collection, owned, at 0.25.
    Kind3UpgradeCollection* kind3 = MakeKind3("p");
    MakeManager(kind3, nullptr);
    kind3->discountRelic->discountFraction = 0.25f;
    kind3->discountRelic->state = 3;
    // Equal ends pin the draw to 57, so every later price can be worked out by hand.
    fake.m_Row = {57, 57};
    UpgradeEffect* upgrade = MakeUpgrade("relicked", 1);
    // The base is 57 taken down to 50. The price of 40 fits a discount on the draw itself, 57 ×
    // 0.75 = 42.75 down to 40; taking it from the base would give 37.5 and so 30.
    upgrade->ComputePrice();
    Trace("relic, draw 57 at rarity 1: price %d base %d", upgrade->price, upgrade->get_BasePrice());
    registry->set_SelectedCharacter(3);
    // Character kind 3 pays the bare draw: 57 is neither stepped down nor cut by the relic, and no
    // base is recorded.
    UpgradeEffect* raw = MakeUpgrade("raw", 1);
    Trace("character kind 3 with the relic: price %d base %d", raw->ComputePrice(), raw->get_BasePrice());
    registry->set_SelectedCharacter(0);
    // With the relic still owned, the prices of 57 below would come out at 40 instead of 50.
    kind3->discountRelic->state = 1;

    UpgradeEffect* discounted = MakeUpgrade("discounted", 1);
    discounted->SetPrice(45, 0);
    // 45 × 0.8 = 36, down to 30. The old price moves into the base, from which the revert restores
    // it, leaving the base at 0.
    discounted->ApplyDiscount(0.8f);
    Trace("discount 0.8 of 45: price %d base %d", discounted->price, discounted->get_BasePrice());
    discounted->RevertDiscount();
    Trace("reverted: price %d base %d", discounted->price, discounted->get_BasePrice());

    UpgradeEffect* stored = MakeUpgrade("stored", 1);
    stored->SetPrice(33, 0);
    Trace("stored 33 in mode 0: %d", stored->GetPrice());
    // Mode 2 triples the stored price when it is read: 33 × 3 = 99.
    flow->set_GameMode(2);
    Trace("stored 33 in mode 2: %d", stored->GetPrice());
    flow->set_GameMode(0);
    // With no price set, GetPrice works one out from the row: 57 down to 50.
    UpgradeEffect* unpriced = MakeUpgrade("unpriced", 1);
    Trace("unpriced in mode 0: %d", unpriced->GetPrice());

    // 57 × 1.1 = 62.7 rounds to 63, down to 60.
    for (const auto& [mode, difficulty] : std::vector<std::pair<int32_t, int32_t>>{{0, 2}, {0, 1}, {1, 2}})
    {
        flow->set_GameMode(mode);
        flow->set_Difficulty(difficulty);
        // A new upgrade per pass carries no earlier price. Of the three pairs, mode 0 with
        // difficulty 2 gets the 1.1 factor; the others leave 57 to go down to 50.
        Trace("mode %d difficulty %d: factor %g, price %d", mode, difficulty,
              static_cast<double>(balance->GetPriceFactor()), MakeUpgrade("hard", 1)->ComputePrice());
    }
    flow->set_GameMode(0);

    // A row that is not there keeps the price.
    fake.m_Row = {};
    stored->SetPrice(33, 0);
    Trace("no row: %d kept %d", stored->ComputePrice(), stored->price);
}

TEST_F(UpgradeEffectTests, PricesFollowTheRowTheRelicTheCharacterAndTheDifficulty)
{
    const ArenaRun run = Run(&Prices, &RegisterUpgradeTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 rarity 0, row 12-18: 10 15",
        "0 rarity 2, row 40-60: 40 50 60",
        "0 rarity 9 clamps to 3, row 40-60: 40 50 60",
        "0 relic, draw 57 at rarity 1: price 40 base 50",
        "0 character kind 3 with the relic: price 57 base 0",
        "0 discount 0.8 of 45: price 30 base 45",
        "0 reverted: price 45 base 0",
        "0 stored 33 in mode 0: 33",
        "0 stored 33 in mode 2: 99",
        "0 unpriced in mode 0: 50",
        "0 mode 0 difficulty 2: factor 1.1, price 60",
        "0 mode 0 difficulty 1: factor 1, price 50",
        "0 mode 1 difficulty 2: factor 1, price 50",
        "0 no row: 33 kept 33",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // The missing row at the end is the one step that may log an error; the clamped rarity 9 has
    // to pass silently.
    const std::vector<std::string> errors = {"0 error Upgrade stored: no price row for rarity 1; price kept"};
    EXPECT_EQ(ScenarioLog(run), errors);
}

void OrderTextsAndUsage(GameArena&)
{
    ProgressWorld world;
    FakeUpgradeNeighbours fake;
    UpgradeEffect* owned = MakeUpgrade("owned", 1, 3);
    UpgradeEffect* beta = MakeUpgrade("beta", 1, 1);
    UpgradeEffect* alpha = MakeUpgrade("alpha", 1, 1);
    UpgradeEffect* early = MakeUpgrade("zeta", 1, 1);
    // The keys are set against the other criteria: owned comes before early despite 90 against 5,
    // and early before alpha despite its later name. Alpha and beta share 40, so their names
    // decide.
    owned->sortKey = 90;
    beta->sortKey = 40;
    alpha->sortKey = 40;
    early->sortKey = 5;
    Trace("alpha vs beta %d, beta vs alpha %d, owned vs early %d, early vs alpha %d, alpha vs alpha %d",
          alpha->CompareTo(beta), beta->CompareTo(alpha), owned->CompareTo(early), early->CompareTo(alpha),
          alpha->CompareTo(alpha));

    // One character-specific text exists. With character 2 selected, -1 finds it, while character
    // 1 falls back to alpha_name. The fall-back is returned although it is not in this set either.
    fake.m_Texts = {"alpha_name_Companion"};
    EntityRegistry::get_Instance()->set_SelectedCharacter(2);
    Trace("keys: %s, %s, %s, %s", Utf8(alpha->GetNameKey(-1)).c_str(), Utf8(alpha->GetNameKey(1)).c_str(),
          Utf8(alpha->GetDescriptionKey(-1)).c_str(), Utf8(alpha->GetDetailKey(2)).c_str());

    // Halves round to even: 0.5 reports nothing, 2.5 reports 2.
    for (const float value : {0.4f, 0.5f, 2.5f, -3.0f})
    {
        AnalyticsEventRecord* usage = AnalyticsEventRecord::ForUpgrade(alpha);
        usage->usageValue = value;
        usage->Send();
        AnalyticsEventRecord* leveled = AnalyticsEventRecord::ForLeveledUpgrade(MakeEntry("slot", 2));
        leveled->usageValue = value;
        leveled->Send();
    }
    // 9 would survive the rounding, yet this record leaves no usage line, unlike those from the
    // two factories above.
    AnalyticsEventRecord* other = AnalyticsEventRecord::Create(S("other"), 1, 5);
    other->usageValue = 9.0f;
    other->Send();
}

TEST_F(UpgradeEffectTests, TheOrderTheTextKeysAndTheUsageTallies)
{
    const ArenaRun run = Run(&OrderTextsAndUsage, &RegisterUpgradeTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 alpha vs beta -1, beta vs alpha 1, owned vs early -1, early vs alpha -1, alpha vs alpha 0",
        "0 keys: alpha_name_Companion, alpha_name, alpha_desc, alpha_detail",
        "0 usage alpha level 0 value 2 kind 1",
        "0 usage slot level 2 value 2 kind 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
