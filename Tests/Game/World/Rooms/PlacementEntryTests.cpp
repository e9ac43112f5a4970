// The placement list's entries and a room record's content sets: the
// ordering that puts claimed entries first, and a content set's fresh,
// separate collections.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Run/Rooms/RoomContents.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/World/Rooms/PlacementEntry.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"

#include <string>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;

PlacementEntry* Entry(const char* id, bool claimed)
{
    PlacementEntry* entry = Nuvra::Vorpex::New<PlacementEntry>();
    entry->id = NewString(id);
    entry->set_Claimed(claimed);
    return entry;
}

void OrdersEntries(GameArena& arena)
{
    // Equal flags compare as 0 both ways; claimed against unclaimed is -1,
    // the other way round 1.
    for (const bool a : {false, true})
        for (const bool b : {false, true})
            Trace("claimed %d against %d: %d", a, b, Entry("a", a)->CompareTo(Entry("b", b)));

    // The list's sort by CompareTo (an insertion sort, stable like none
    // need be): e2 and e4 first, e1 and e3 after.
    System::ArrayOf<PlacementEntry*>* list = Nuvra::Vorpex::NewArray<PlacementEntry*>(4);
    (*list)[0] = Entry("e1", false);
    (*list)[1] = Entry("e2", true);
    (*list)[2] = Entry("e3", false);
    (*list)[3] = Entry("e4", true);
    for (int32_t i = 1; i < list->GetLength(); ++i)
        for (int32_t j = i; j > 0 && (*list)[j - 1]->CompareTo((*list)[j]) > 0; --j)
            std::swap((*list)[j - 1], (*list)[j]);
    std::string order;
    for (int32_t i = 0; i < list->GetLength(); ++i)
        order += Utf8((*list)[i]->id) + ((*list)[i]->get_Claimed() ? "+ " : "- ");
    Trace("sorted: %s", order.c_str());
    Trace("null other: %s", Raised([] { Entry("a", true)->CompareTo(nullptr); }).c_str());
    Trace("new entry: id %s, limit %d, claimed %d", Nuvra::Vorpex::New<PlacementEntry>()->id == nullptr ? "null" : "set",
          Nuvra::Vorpex::New<PlacementEntry>()->atLimit, Nuvra::Vorpex::New<PlacementEntry>()->get_Claimed());

    // A new content set: three empty collections, each its own object; the
    // record's next slot appends one.
    RoomContentSet* set = Nuvra::Vorpex::New<RoomContentSet>();
    Trace("content set: count %d, sizes %d %d %d, distinct %d", set->count, set->first->GetCount(),
          set->second->GetCount(), set->map->get_Count(),
          static_cast<void*>(set->first) != static_cast<void*>(set->second) &&
              static_cast<void*>(set->second) != static_cast<void*>(set->map));
    RoomData* record = Nuvra::Vorpex::New<RoomData>();
    const int32_t before = record->SpawnSlots->GetCount();
    record->NextSlot();
    Trace("next slot: sets %d -> %d, fresh %d", before, record->SpawnSlots->GetCount(),
          (*record->SpawnSlots)[record->SpawnSlots->GetCount() - 1]->first->GetCount() == 0);
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, PlacementEntriesSortClaimedFirstAndContentSetsStartEmpty)
{
    const ArenaRun run = Run(&OrdersEntries);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 9u) << ::testing::PrintToString(run.m_Trace);
    EXPECT_EQ(run.m_Trace[0], "0 claimed 0 against 0: 0");
    EXPECT_EQ(run.m_Trace[1], "0 claimed 0 against 1: 1");
    EXPECT_EQ(run.m_Trace[2], "0 claimed 1 against 0: -1");
    EXPECT_EQ(run.m_Trace[3], "0 claimed 1 against 1: 0");
    // Within each group the order is not fixed.
    const std::string sorted = run.m_Trace[4];
    EXPECT_TRUE(sorted == "0 sorted: e2+ e4+ e1- e3- " || sorted == "0 sorted: e4+ e2+ e1- e3- " ||
                sorted == "0 sorted: e2+ e4+ e3- e1- " || sorted == "0 sorted: e4+ e2+ e3- e1- ")
        << sorted;
    EXPECT_EQ(run.m_Trace[5], "0 null other: System.NullReferenceException");
    EXPECT_EQ(run.m_Trace[6], "0 new entry: id null, limit 0, claimed 0");
    EXPECT_EQ(run.m_Trace[7], "0 content set: count 0, sizes 0 0 0, distinct 1");
    EXPECT_EQ(run.m_Trace[8].substr(run.m_Trace[8].find(", fresh")), ", fresh 1");
}
} // namespace
} // namespace Game::Testing
