// The item pool in the running arena: draws per category until everything
// is used and again after a reset, the available lists without
// duplicates, marking used with and without a source, look-ups by id that
// take the first match, Init twice, Clear and Init, a category out of
// range, a second pool, the flow's static draw and the source's amount.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Support/Game/PoolFixtures.h"

#include "Game/Core/Support/ListEdits.h"
#include "Game/World/Pools/ItemDefinition.h"
#include "Game/World/Pools/ItemPool.h"
#include "Game/World/Pools/ItemSource.h"
#include "Game/World/Stats/StatReference.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;
using ItemList = ItemPool::ItemList;

class ItemPoolTests : public CoreArenaTest
{
};

std::string Ids(ItemList* items)
{
    std::string text;
    for (int32_t i = 0; i < items->GetCount(); ++i)
        text += (text.empty() ? "" : " ") + Utf8((*items)[i]->id) + "/" + std::to_string((*items)[i]->cutsceneIndex);
    return text;
}

std::string Available(ItemPool* pool, int32_t category)
{
    return Ids((*pool->availableByCategory)[category]);
}

// What the call raised: the exception's class, or "nothing".
std::string Raised(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const Nuvra::Vorpex::ManagedException& raised)
    {
        if (dynamic_cast<System::ArgumentOutOfRangeException*>(raised.GetException()) != nullptr)
            return "ArgumentOutOfRangeException";
        if (dynamic_cast<System::NullReferenceException*>(raised.GetException()) != nullptr)
            return "NullReferenceException";
        return "another exception";
    }
    return "nothing";
}

ItemSource* MakeSource(bool fixed, int32_t fixedAmount, std::vector<int32_t> targets)
{
    ItemSource* source = New<ItemSource>();
    source->id = NewString("goalReward");
    source->useFixedAmount = fixed;
    source->fixedAmount = fixedAmount;
    for (int32_t target : targets)
    {
        StatReference* reference = New<StatReference>();
        reference->id = NewString("kills");
        reference->variant = NewString("fire");
        reference->target = target;
        source->stats->Add(reference);
    }
    return source;
}

std::string RunTimeFields(ItemDefinition* item)
{
    return "source " + std::string(item->get_Source() != nullptr ? Utf8(item->get_Source()->id) : "none") +
           ", key " + (item->get_StatKey() != nullptr ? Utf8(item->get_StatKey()) : "none") + ", amount " +
           std::to_string(item->get_Amount());
}

const std::vector<PoolItem> kItems = {
    {0, "a", 1}, {0, "b", 2}, {1, "shared", 3}, {1, "shared", 4}, {2, "c", 5},
};

void DrawsAndMarks(GameArena& arena)
{
    FakeServices fakes;
    NuvraEngine::Random::set_seed(3);
    ItemPool* pool = MakeItemPool(kItems);
    Trace("recorded %d, categories %d of %d, ids %d", ItemPool::get_Instance() == pool, pool->categoryCount,
          pool->get_AllByCategory()->GetCount(), pool->get_ItemIds()->GetLength());
    Trace("available 0: %s; 1: %s; 3: '%s'", Available(pool, 0).c_str(), Available(pool, 1).c_str(),
          Available(pool, 3).c_str());

    // Draws stay available until marked used; a used-up category draws nothing.
    ItemList* all = pool->allItems;
    ItemDefinition* a = (*all)[0];
    ItemDefinition* b = (*all)[1];
    pool->MarkUsed(a, nullptr);
    pool->MarkUsed(b, nullptr);
    Trace("all of 0 used: pick %s, a available %d, a's fields: %s", pool->PickRandom(0) == nullptr ? "null" : "an item",
          pool->IsAvailable(a), RunTimeFields(a).c_str());
    pool->ResetAvailable();
    std::set<std::string> drawn;
    for (int i = 0; i < 40; ++i)
        drawn.insert(Utf8(pool->PickRandom(0)->id));
    Trace("after the reset 40 draws give %zu ids, available 0: %s", drawn.size(), Available(pool, 0).c_str());

    // No duplicate from an item that is already available; null is ignored.
    pool->AddAvailable(a);
    pool->AddAvailable(nullptr);
    pool->MarkUsed(nullptr, nullptr);
    Trace("added again: %s", Available(pool, 0).c_str());

    // A source recorded also on an item that was not available.
    pool->MarkUsed(b, nullptr);
    pool->MarkUsed(b, MakeSource(false, 0, {-6, 2}));
    Trace("b marked with a source: %s, available 0: %s", RunTimeFields(b).c_str(), Available(pool, 0).c_str());

    // By id: unknown ids change nothing, a shared id only the first item.
    pool->MarkUsedById(NewString("nothing"), nullptr);
    pool->MakeAvailableById(NewString("nothing"));
    pool->MarkUsedById(NewString("shared"), nullptr);
    Trace("shared marked used: 1: %s", Available(pool, 1).c_str());
    pool->MarkUsedById(NewString("SHARED"), nullptr);
    pool->MakeAvailableById(NewString("shared"));
    Trace("shared made available: 1: %s", Available(pool, 1).c_str());

    // The featured list is searched apart from the draw.
    pool->featuredItems->Add(MakeItemDefinition({2, "intro2", 0}));
    Trace("featured 2: %s, featured 0: %s", Utf8(pool->GetFeaturedItem(2)->id).c_str(),
          pool->GetFeaturedItem(0) == nullptr ? "none" : "an item");

    // A source without statistics: removed and recorded, then the list's error.
    ItemDefinition* c = (*all)[4];
    const std::string raised = Raised([&] { pool->MarkUsed(c, MakeSource(false, 0, {})); });
    Trace("source without statistics: %s, c available %d, source %s", raised.c_str(), pool->IsAvailable(c),
          c->get_Source() != nullptr ? "set" : "none");
    arena.StepFrames(1);
}

TEST_F(ItemPoolTests, DrawsMarksAndFindsTheFirstItemById)
{
    const ArenaRun run = Run(&DrawsAndMarks);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 recorded 1, categories 4 of 4, ids 5",
        "0 available 0: a/1 b/2; 1: shared/3 shared/4; 3: ''",
        "0 all of 0 used: pick null, a available 0, a's fields: source none, key none, amount 0",
        "0 after the reset 40 draws give 2 ids, available 0: a/1 b/2",
        "0 added again: a/1 b/2",
        "0 b marked with a source: source goalReward, key kills_fire, amount 6, available 0: a/1",
        "0 shared marked used: 1: shared/4",
        "0 shared made available: 1: shared/4 shared/3",
        "0 featured 2: intro2, featured 0: none",
        "0 source without statistics: ArgumentOutOfRangeException, c available 0, source set",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

void RebuildsAndGuards(GameArena& arena)
{
    FakeServices fakes;
    ItemPool* pool = MakeItemPool(kItems);
    // Init again without Clear: four more (empty) category lists, every item
    // twice in its all-by-category list, once in its available list.
    pool->Init();
    Trace("init twice: %d lists, all 0: %s, available 0: %s", pool->get_AllByCategory()->GetCount(),
          Ids((*pool->get_AllByCategory())[0]).c_str(), Available(pool, 0).c_str());
    pool->Clear();
    Trace("cleared: %d and %d lists", pool->get_AllByCategory()->GetCount(), pool->availableByCategory->GetCount());
    pool->Init();
    Trace("clear and init: %d lists, all 0: %s", pool->get_AllByCategory()->GetCount(),
          Ids((*pool->get_AllByCategory())[0]).c_str());

    // A category beyond the character kinds is the list's index error.
    ItemDefinition* stray = MakeItemDefinition({7, "stray", 9});
    pool->allItems->Add(stray);
    pool->Clear();
    const std::string init = Raised([&] { pool->Init(); });
    const std::string available = Raised([&] { pool->IsAvailable(stray); });
    const std::string add = Raised([&] { pool->AddAvailable(stray); });
    const std::string mark = Raised([&] { pool->MarkUsed(stray, nullptr); });
    Trace("category 7: init %s, available %s, add %s, mark %s", init.c_str(), available.c_str(), add.c_str(),
          mark.c_str());
    ListRemove(pool->allItems, stray);
    ItemPool::Refresh();

    // The flow's draw: the character's category, the item's cut-scene index.
    int32_t mode = -1;
    const bool two = ItemPool::PickRandom(2, mode);
    Trace("character 2: %d mode %d", two, mode);
    mode = -1;
    const bool three = ItemPool::PickRandom(3, mode);
    const bool outside = ItemPool::PickRandom(9, mode);
    Trace("character 3: %d, character 9: %d, mode %d", three, outside, mode);

    // A second pool takes its own object down and leaves the first recorded.
    ItemPool* second = MakeItemPool({{0, "other", 1}});
    NuvraEngine::GameObject* secondObject = second->get_gameObject();
    arena.StepFrames(1);
    Trace("second pool: object alive %d, recorded first %d, first still has %s",
          static_cast<bool>(NuvraEngine::Obj<NuvraEngine::GameObject>(secondObject)), ItemPool::get_Instance() == pool,
          Available(pool, 0).c_str());
}

TEST_F(ItemPoolTests, InitTwiceClearAndInitACategoryOutOfRangeAndASecondPool)
{
    const ArenaRun run = Run(&RebuildsAndGuards);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 init twice: 8 lists, all 0: a/1 b/2 a/1 b/2, available 0: a/1 b/2",
        "0 cleared: 0 and 0 lists",
        "0 clear and init: 4 lists, all 0: a/1 b/2",
        "0 category 7: init ArgumentOutOfRangeException, available ArgumentOutOfRangeException, add "
        "ArgumentOutOfRangeException, mark ArgumentOutOfRangeException",
        "0 character 2: 1 mode 5",
        "0 character 3: 0, character 9: 0, mode -1",
        "1 second pool: object alive 0, recorded first 1, first still has a/1 b/2",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

void SourceAmounts(GameArena& arena)
{
    FakeServices fakes;
    Trace("fixed -7: %d, first target -3: %d, neither: %d", MakeSource(true, -7, {2})->GetAmount(),
          MakeSource(false, 5, {-3, 8})->GetAmount(), MakeSource(false, 5, {})->GetAmount());
    arena.StepFrames(1);
}

TEST_F(ItemPoolTests, SourceAmountIsTheFixedAmountElseTheFirstTargetElseAnError)
{
    const ArenaRun run = Run(&SourceAmounts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(run.m_Trace, std::vector<std::string>{"0 fixed -7: 7, first target -3: 3, neither: 0"});
    const std::vector<std::string> log = ScenarioLog(run);
    ASSERT_EQ(log.size(), 1u) << ::testing::PrintToString(log);
    EXPECT_NE(log[0].find("goalReward"), std::string::npos) << log[0];
}
} // namespace
} // namespace Game::Testing
