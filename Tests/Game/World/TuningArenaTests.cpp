// The per-difficulty tables and the turn table in the running arena, over
// the flow controller's difficulty and the virtual clock: which entry
// answers and which a store changes or appends, in play and while
// authoring; the turn table's slots, rests, first draws, late slots,
// missing keys and chance keys; and UI placement through both cameras and
// up to the marked ancestor.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Support/Game/EditModeScope.h"

#include "Game/World/Random/RandomSlotTable.h"
#include "Game/World/Tuning/DifficultyTables.h"
#include "Game/World/Tuning/DifficultyValues.h"
#include "Game/World/Util/UiPlacement.h"
#include "Game/Core/GameNames.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;

// Keeps the pairs in the order written and does not merge repeated difficulties, so a table may
// hold two entries for 1. Which of them answers then depends on that order.
DifficultyFloatList* Floats(std::initializer_list<std::pair<int32_t, float>> pairs)
{
    DifficultyFloatList* list = New<DifficultyFloatList>();
    for (const auto& [difficulty, value] : pairs)
    {
        DifficultyFloatEntry* entry = New<DifficultyFloatEntry>();
        entry->difficulty = difficulty;
        entry->value = value;
        list->Add(entry);
    }
    return list;
}

// "difficulty:value" per entry.
template <class List>
std::string Entries(List* list)
{
    // Values are cut to whole numbers towards zero, so 2.5 prints as 2. An empty list gives an
    // empty text.
    std::string text;
    for (int32_t i = 0; i < list->GetCount(); ++i)
        text += (i > 0 ? " " : "") + std::to_string((*list)[i]->difficulty) + ":" +
                std::to_string(static_cast<int32_t>((*list)[i]->value));
    return text;
}

// Steps a single frame and then works through the cases in order, so the lines it traces carry
// frame 1. Mode, difficulty and some of the lists carry over from one case to the next, so moving
// a block changes what later blocks read.
void Tables(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    arena.StepFrames(1);
    GameFlowController* flow = GameFlowController::get_Instance();
    flow->set_GameMode(0);
    flow->set_Difficulty(1);

    DifficultyFloat emptyFloat;
    emptyFloat.floatByDifficulty = New<DifficultyFloatList>();
    DifficultyInt emptyInt;
    emptyInt.intByDifficulty = New<DifficultyIntList>();
    // Plain assignment goes through the implicit conversions, which must agree with GetValue. For
    // an empty list that is 1.0 for the float table but 0 for the int table.
    const float converted = emptyFloat;
    const int32_t convertedInt = emptyInt;
    Trace("empty: float %.1f converted %.1f, int %d converted %d", emptyFloat.GetValue(), converted,
          emptyInt.GetValue(), convertedInt);

    DifficultyFloat twice;
    // With difficulty 1 current, the read stops at 1:5 and never reaches 1:7. The store goes to
    // the same entry, giving 1:6 and leaving 1:7 as it was.
    twice.floatByDifficulty = Floats({{0, 3}, {1, 5}, {1, 7}, {2, 9}});
    const float first = twice.GetValue();
    twice.SetValue(6.0f);
    Trace("two entries for 1: read %.0f, after storing 6: %s", first, Entries(twice.floatByDifficulty).c_str());

    DifficultyFloat appended;
    // There is no entry for the current difficulty 1. The first store appends 1:4; the second
    // finds that entry and turns it into 1:8 instead of adding another.
    appended.floatByDifficulty = Floats({{0, 3}});
    appended.SetValue(4.0f);
    // Taken as text before the second store, because the list is changed in place.
    const std::string once = Entries(appended.floatByDifficulty);
    appended.SetValue(8.0f);
    Trace("in play: %s, then %s", once.c_str(), Entries(appended.floatByDifficulty).c_str());
    {
        // While this scope lives, a store appends an entry for 0, 1 and 2 and leaves the existing
        // ones alone: 0:3 1:8 becomes 0:3 1:8 0:2 1:2 2:2. The first entry for 1 is still 8, so
        // that is what a read would find. The closing brace ends the scope, and the cases below
        // run in play again.
        EditModeScope editing;
        appended.SetValue(2.0f);
        DifficultyTables::SetInt(emptyInt.intByDifficulty, 5);
    }
    Trace("authoring: %s; ints %s", Entries(appended.floatByDifficulty).c_str(),
          Entries(emptyInt.intByDifficulty).c_str());

    DifficultyFloatList* all = Floats({{0, 10}, {1, 11}, {2, 12}});
    // Lacks difficulty 0, so a lookup for 0 has to fall back on the caller's default. The default
    // of -1 appears in neither list and can't be mistaken for an entry.
    DifficultyFloatList* noEasy = Floats({{1, 11}, {2, 12}});
    flow->set_Difficulty(2);
    const float hard = DifficultyTables::GetFloat(all, -1.0f);
    // Mode 1 reads the entry for 0 whatever difficulty is stored: with 2 still set, the answer
    // changes from 12 to 10.
    flow->set_GameMode(1);
    Trace("difficulty 2: %.0f; mode 1: %.0f, without an entry for 0: %.0f", hard, DifficultyTables::GetFloat(all, -1.0f),
          DifficultyTables::GetFloat(noEasy, -1.0f));
    // Mode 0 has to come back first. In mode 1 the entry for 0 would answer 10 and hide that a
    // stored 0 reads as 1, which gives 11.
    flow->set_GameMode(0);
    flow->set_Difficulty(0);
    const float storedZero = DifficultyTables::GetFloat(all, -1.0f);
    // Made in play while the stored 0 counts as 1, so the new table holds the one entry 1:7 and
    // not one per difficulty.
    DifficultyInt made(7);
    Trace("stored 0 reads as 1: %.0f; made at run time: %s", storedZero, Entries(made.intByDifficulty).c_str());

    DifficultyFloatList* created = DifficultyTables::CreateFloatEntries(2.5f);
    // The copy must own its entries. Writing 99 into its first one leaves the source at 0:2; a
    // copy of the list alone would change both.
    DifficultyFloatList* copy = DifficultyTables::CopyFloatEntries(created);
    (*copy)[0]->value = 99.0f;
    // Equal counts are checked first, so the loop can index both lists with one counter. It then
    // compares entry pointers, not values, and stops at the first shared entry.
    bool distinct = copy->GetCount() == created->GetCount();
    for (int32_t i = 0; distinct && i < copy->GetCount(); ++i)
        distinct = (*copy)[i] != (*created)[i];
    DifficultyIntList* intCopy = DifficultyTables::CopyIntEntries(DifficultyTables::CreateIntEntries(3));
    Trace("created %s, copy %s, distinct %d, int copy %s", Entries(created).c_str(), Entries(copy).c_str(), distinct,
          Entries(intCopy).c_str());

    // Two calls return the same array, so a caller that wrote to an element would change it for
    // the others.
    System::ArrayOf<Difficulty>* difficulties = DifficultyTables::GetAllDifficulties();
    Trace("difficulties %d %d %d, same array %d", static_cast<int32_t>((*difficulties)[0]),
          static_cast<int32_t>((*difficulties)[1]), static_cast<int32_t>((*difficulties)[2]),
          difficulties == DifficultyTables::GetAllDifficulties());

    // No list at all is different from an empty one: the empty table answered 1.0, while this one
    // raises on both get and set. A null list raises in GetInt too, even though a default is
    // passed.
    DifficultyFloat missing;
    Trace("no list: get %s, set %s, lookup %s, copy %s", Raised([&] { missing.GetValue(); }).c_str(),
          Raised([&] { missing.SetValue(1.0f); }).c_str(),
          Raised([] { DifficultyTables::GetInt(nullptr, 0); }).c_str(),
          Raised([] { DifficultyTables::CopyFloatEntries(nullptr); }).c_str());
}

// The exit code is asserted before the trace, so a failed run stops here with its log printed. The
// scenario log must stay empty: the exceptions provoked for the missing list are caught by Raised.
TEST_F(CoreArenaTest, TuningTablesAnswerTheCurrentDifficultysFirstEntry)
{
    const ArenaRun run = Run(&Tables);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 empty: float 1.0 converted 1.0, int 0 converted 0",
        "1 two entries for 1: read 5, after storing 6: 0:3 1:6 1:7 2:9",
        "1 in play: 0:3 1:4, then 0:3 1:8",
        "1 authoring: 0:3 1:8 0:2 1:2 2:2; ints 0:5 1:5 2:5",
        "1 difficulty 2: 12; mode 1: 10, without an entry for 0: -1",
        "1 stored 0 reads as 1: 11; made at run time: 1:7",
        "1 created 0:2 1:2 2:2, copy 0:99 1:2 2:2, distinct 1, int copy 0:3 1:3 2:3",
        "1 difficulties 0 1 2, same array 1",
        "1 no list: get System.NullReferenceException, set System.NullReferenceException, lookup "
        "System.NullReferenceException, copy System.NullReferenceException",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

// Steps 1 + 3 × 10 + 1 = 32 frames in all, which is why the traced lines carry frame 1 before the
// rest and 32 after it.
void Turns(GameArena& arena)
{
    FakeServices fakes;
    arena.StepFrames(1);
    NuvraEngine::Random::set_seed(42);
    RandomSlotTable* table = RandomSlotTable::New();
    System::String* group = NewString("attacks");
    // AddSlot answers the start of the new slot, which is the group's total before its weight is
    // added. Weights 1, 2 and 1 start at 0, 1 and 3 and leave a total of 4.
    const float a = table->AddSlot(group, 1.0f);
    const float b = table->AddSlot(group, 2.0f);
    const float c = table->AddSlot(group, 1.0f);
    RandomSlot* slot = table->slots->Get(group);
    Trace("starts %.0f %.0f %.0f, total %.0f", a, b, c, slot->total);

    // Both ends of [0, total] come up over a seeded sweep, nothing outside.
    bool low = false;
    bool high = false;
    bool outside = false;
    // The sweep ends once both ends have been seen. The bound of 2^27 draws makes it finish with a
    // failed trace line if one end never comes up.
    for (int32_t draw = 0; draw < (1 << 27) && !(low && high); ++draw)
    {
        // A rest of zero draws a new roll that can be read in the same frame. The exact
        // comparisons with 0 and 4 below are meant: both ends belong to the range.
        table->StartRest(group, 0.0f);
        const float roll = table->GetRoll(group);
        low = low || roll == 0.0f;
        high = high || roll == 4.0f;
        outside = outside || roll < 0.0f || roll > 4.0f;
    }
    Trace("sweep: 0 drawn %d, 4 drawn %d, outside %d", low, high, outside);

    // A rest of half a second: 1000 throughout, then the roll drawn when it began.
    table->StartRest(group, 0.5f);
    // Read from the slot itself, because GetRoll answers 1000 while the rest lasts.
    const float drawn = slot->roll;
    std::string during;
    for (int32_t frame = 0; frame < 3; ++frame)
    {
        during += std::to_string(static_cast<int32_t>(table->GetRoll(group))) + " ";
        arena.StepFrames(10);
    }
    // At 60 frames a second the 30 frames above last 0.5 s, exactly the length of the rest. One
    // more frame takes the clock clearly past its end.
    arena.StepFrames(1);
    Trace("resting: %safter: the drawn roll %d", during.c_str(), table->GetRoll(group) == drawn);

    // A late slot takes the roll to its start: the new behaviour goes next.
    const float late = table->AddSlot(group, 3.0f);
    // The new slot starts at the old total, 4, and its weight of 3 raises the total to 7. The roll
    // reads 4 whatever was drawn before.
    Trace("late slot at %.0f, roll %.0f, total %.0f", late, table->GetRoll(group), slot->total);

    System::String* fresh = NewString("moves");
    table->AddSlot(fresh, 2.0f);
    // No rest was started for this group, so this query makes the first draw. It has to come
    // before the slot's fields are read below.
    const float firstRoll = table->GetRoll(fresh);
    RandomSlot* freshSlot = table->slots->Get(fresh);
    Trace("first query draws at once: rolled %d, in range %d, rest until now %d", freshSlot->rolled,
          firstRoll >= 0.0f && firstRoll <= 2.0f, freshSlot->restUntil == NuvraEngine::Time::get_time());

    // Each call gets a newly made string, so the group is found by its text and not by the string
    // object. The second Register leaves the first value, 7, in place.
    table->Register(NewString("fixed"), 7.0f);
    table->Register(NewString("fixed"), 9.0f);
    table->SetRoll(fresh, 1.5f);
    Trace("registered %.0f, set roll %.1f", table->GetRoll(NewString("fixed")), table->GetRoll(fresh));

    // The three calls on an unknown group each log an error and do not raise. The answer 0 is also
    // a possible roll, so the log is what tells the two apart.
    const float unknown = table->GetRoll(NewString("nobody"));
    table->StartRest(NewString("nobody"), 1.0f);
    table->SetRoll(NewString("nobody"), 1.0f);
    Trace("unknown key answers %.0f", unknown);

    // Two keys for the same percent are separate groups, so setting the roll of one leaves the
    // other alone.
    System::String* chance = table->CreateChanceKey(30.0f);
    System::String* other = table->CreateChanceKey(30.0f);
    int32_t passes = 0;
    for (int32_t i = 0; i < 1000; ++i)
    {
        // Forces a new draw on each pass. Without it the same roll would be read again, and the
        // count would be 0 or 1000.
        table->StartRest(chance, 0.0f);
        passes += table->GetRoll(chance) <= 30.0f ? 1 : 0;
    }
    // The percent itself passes, as the test is "at most": 30 passes and 30.5 does not.
    table->SetRoll(other, 30.0f);
    const bool atPercent = table->GetRoll(other) <= 30.0f;
    table->SetRoll(other, 30.5f);
    Trace("chance keys distinct %d, total %.0f, about 300 of 1000 pass %d, at the percent %d, above %d",
          Utf8(chance) != Utf8(other), table->slots->Get(chance)->total, passes > 250 && passes < 350,
          atPercent, table->GetRoll(other) <= 30.0f);
}

TEST_F(CoreArenaTest, TheTurnTableSharesOneRollPerGroupAndRestsOnTheVirtualClock)
{
    const ArenaRun run = Run(&Turns);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 starts 0 1 3, total 4",
        "1 sweep: 0 drawn 1, 4 drawn 1, outside 0",
        "32 resting: 1000 1000 1000 after: the drawn roll 1",
        "32 late slot at 4, roll 4, total 7",
        "32 first query draws at once: rolled 1, in range 1, rest until now 1",
        "32 registered 7, set roll 1.5",
        "32 unknown key answers 0",
        "32 chance keys distinct 1, total 100, about 300 of 1000 pass 1, at the percent 1, above 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    const std::vector<std::string> errors = ScenarioLog(run);
    // One error each from GetRoll, StartRest and SetRoll on "nobody". Nothing else in the scenario
    // may log.
    ASSERT_EQ(errors.size(), 3u) << ::testing::PrintToString(errors);
    for (const std::string& error : errors)
        EXPECT_NE(error.find("The turn table has no group \"nobody\"; add a slot under it first."), std::string::npos)
            << error;
}
} // namespace
} // namespace Game::Testing

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

// The position is set after the parent, so it counts in the parent's space. With no parent it is
// the world position.
GameObject* Placed(const char* name, GameObject* parent, Vector3 local)
{
    GameObject* object = GameObject::New(Nuvra::Vorpex::NewString(name));
    if (parent != nullptr)
        object->get_transform()->set_parent(parent->get_transform());
    object->get_transform()->set_localPosition(local);
    return object;
}

void Placement(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    // The arena's game camera, and a UI camera with the same view 10 units
    // aside: a point comes out 10 units aside.
    GameObject* game = EntityRegistry::get_Instance()->FindCameraObject();
    NuvraEngine::Camera* gameCamera = game->GetComponent<NuvraEngine::Camera>();
    // The scene's camera took its aspect before the screen had a size.
    gameCamera->set_rect(gameCamera->get_rect());
    // Cloned after the rect was set again, so the copy starts from the corrected camera. It
    // differs in position alone, which keeps the expected result a plain shift.
    GameObject* ui = NuvraEngine::Object::Instantiate(game);
    ui->get_transform()->set_position(game->get_transform()->get_position() + Vector3(10.0f, 0.0f, 0.0f));
    EntityRegistry::get_Instance()->uiCameraObject = ui;
    arena.StepFrames(1);
    // The shift of 10 shows on x, giving 11, while y and z stay 2 and 3.
    const Vector3 over = UiPlacement::WorldToUiPoint(Vector3(1.0f, 2.0f, 3.0f));
    Trace("over (1, 2, 3): (%.2f, %.2f, %.2f)", over.x, over.y, over.z);

    // Root and Marked have large positions so that counting them would show: with Marked included,
    // x would be 51 instead of 1.
    GameObject* root = Placed("Root", nullptr, Vector3(100.0f, 100.0f, 100.0f));
    GameObject* marked = Placed("Marked", root, Vector3(50.0f, 0.0f, 0.0f));
    marked->AddComponent<PlacementRoot>();
    // A, B and C each move along one axis, so a skipped level would leave a 0 on its own axis.
    // Summed from C up to but not including Marked, they give (1, 2, 3).
    GameObject* a = Placed("A", marked, Vector3(1.0f, 0.0f, 0.0f));
    GameObject* b = Placed("B", a, Vector3(0.0f, 2.0f, 0.0f));
    GameObject* c = Placed("C", b, Vector3(0.0f, 0.0f, 3.0f));
    const Vector3 offset = UiPlacement::OffsetToMarkedAncestor(c->get_transform());
    // Neither Loose nor Top carries the marking component, so the climb finds no place to stop and
    // raises.
    GameObject* loose = Placed("Loose", Placed("Top", nullptr, Vector3(1.0f, 1.0f, 1.0f)), Vector3(2.0f, 2.0f, 2.0f));
    Trace("offset (%.0f, %.0f, %.0f); without a marked ancestor %s", offset.x, offset.y, offset.z,
          Raised([&] { UiPlacement::OffsetToMarkedAncestor(loose->get_transform()); }).c_str());
}

TEST_F(CoreArenaTest, UiPlacementConvertsThroughBothCamerasAndStopsAtTheMarkedAncestor)
{
    const ArenaRun run = Run(&Placement);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 over (1, 2, 3): (11.00, 2.00, 3.00)",
        "1 offset (1, 2, 3); without a marked ancestor System.NullReferenceException",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
