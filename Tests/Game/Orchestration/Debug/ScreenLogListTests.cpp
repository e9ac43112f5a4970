// The screen log list and its text entries in the running arena: plain
// lines stacking 50 units apart, styles found by id (no entry for an
// unknown one), the amount text, the purge that drops finished entries
// without skipping their neighbours, and each entry's look, place and end
// by its style and the flow state's location mode.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Orchestration/Debug/ScreenLogList.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include "ScriptingAPI/Platform/Time.h"

#include <string>
#include <utility>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

// Adds nothing to the arena fixture; it gives these tests a suite name of their own while Run and
// the log helpers are inherited.
class ScreenLogListTests : public CoreArenaTest
{
};

// Runs without the arena, since FormatAmount is called on the class and needs no list. A plain
// sign stands for an amount of one, and zero counts as a plus. Larger amounts get a "+" in front,
// while negative ones already bring their minus: 25 gives "+25" and -5 gives "-5".
TEST(ScreenLogAmountText, MarksOneAndBelowAndNumbersTheRest)
{
    const std::pair<int32_t, const char*> cases[] = {{1, "+"}, {0, "+"}, {2, "+2"}, {25, "+25"}, {-1, "-"}, {-2, "-2"}, {-5, "-5"}};
    for (const auto& [amount, text] : cases)
        EXPECT_EQ(Utf8(ScreenLogList::FormatAmount(amount)), text) << amount;
}

// The start position 7,8 is deliberately not the origin, so a trace shows whether an entry was
// placed by its style. A lifetime of 0 means no time limit: such lines are still there after 300
// frames.
TextEntryStyle* Style(int32_t id, float lifetime)
{
    auto* style = Nuvra::Vorpex::New<TextEntryStyle>();
    style->styleId = id;
    style->lifetime = lifetime;
    style->startPosition = NuvraEngine::Vector2(7.0f, 8.0f);
    return style;
}

// The default style has no time limit either, and lines added without a style id are expected to
// stay. A test with timed lines adds its own styles to the list.
ScreenLogList* MakeList()
{
    ScreenLogList* list = AddScreenLog(GameObject::New(NewString("Screen Log")));
    list->defaultStyle = Style(0, 0.0f);
    return list;
}

// Needs an entry whose view still exists. The loop in ExpiresWhilePaused tests the view before it
// calls this.
float LocalY(ScreenTextEntry* entry)
{
    return entry->get_View()->get_transform()->get_localPosition().y;
}

void ListsEntries(GameArena& arena)
{
    FakeServices fakes;
    ScreenLogList* list = MakeList();
    // Two styles share id 3 and differ in lifetime. The search must stop at the first, which the
    // trace checks by comparing pointers.
    list->amountStyles->Add(Style(3, 0.0f));
    list->amountStyles->Add(Style(3, 9.0f));
    arena.StepFrames(1);

    std::string offsets;
    for (const char* text : {"one", "two", "three"})
        offsets += " " + std::to_string(static_cast<int>(list->AddEntry(NewString(text))->get_transform()->get_localPosition().y));
    Trace("three lines at%s", offsets.c_str());

    // The unknown id must give null and leave the list alone. The count is therefore 4: three
    // plain lines and the "+4" line.
    ScreenTextEntry* known = list->AddAmountEntry(3, 4);
    ScreenTextEntry* unknown = list->AddAmountEntry(99, -1);
    Trace("style 3: first of two %d, text %s; style 99: no entry %d, %d kept", known->style == (*list->amountStyles)[0],
          Utf8(known->get_View()->get_gameObject()->get_name()).c_str(), unknown == nullptr, list->entries->GetCount());

    // The middle line and the one after it are finished at once: both go
    // in the same frame, the others stay.
    NuvraEngine::Object::Destroy((*list->entries)[1]->get_View()->get_gameObject());
    (*list->entries)[2]->Destroy();
    // One frame lets the list purge. Entries 1 and 2 are finished in two different ways, one by
    // destroying its view's object and one by its own Destroy. A forward loop that removed entry 1
    // and moved on would miss "three", which has slipped into its place.
    arena.StepFrames(1);
    std::string left;
    for (int32_t index = 0; index < list->entries->GetCount(); ++index)
        left += " " + Utf8((*list->entries)[index]->get_View()->get_gameObject()->get_name());
    Trace("after the purge:%s", left.c_str());
}

TEST_F(ScreenLogListTests, StacksLinesFindsStylesAndPurgesWithoutSkipping)
{
    const ArenaRun run = Run(&ListsEntries);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(run.m_Trace, (std::vector<std::string>{
                               "1 three lines at 0 50 100",
                               "1 style 3: first of two 1, text +4; style 99: no entry 1, 4 kept",
                               "2 after the purge: one +4",
                           }));
    const std::vector<std::string> log = ScenarioLog(run);
    ASSERT_EQ(log.size(), 1u) << ::testing::PrintToString(log);
    EXPECT_NE(log[0].find("Screen text entry: no style"), std::string::npos) << log[0];
}

void TimesOut(GameArena& arena)
{
    FakeServices fakes;
    ScreenLogList* list = MakeList();
    list->textStyles->Add(Style(1, 0.5f));
    arena.StepFrames(1);
    ScreenTextEntry* brief = list->AddTextEntry(1, NewString("brief"));
    list->AddEntry(NewString("kept"));
    int gone = 0;
    // The limit of 60 frames is twice the expected 30, so a line that never ends stops the loop
    // with gone still 0 instead of hanging the test.
    for (int frame = 1; frame <= 60 && gone == 0; ++frame)
    {
        arena.StepFrames(1);
        // Asks the engine whether the view is still alive. The entry itself can still be used
        // after its view is destroyed, so a null check on it would tell nothing.
        if (!NuvraEngine::Object::op_Implicit(brief->get_View()))
            gone = frame;
    }
    Trace("half-second line gone after %d frames, %d left", gone, list->entries->GetCount());
}

TEST_F(ScreenLogListTests, AStyledEntryLeavesWhenItsDurationRunsOut)
{
    const ArenaRun run = Run(&TimesOut);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 1u);
    // 0.5 s at 1/60 s a frame: the thirtieth update reaches the duration
    // and the object is gone at the end of that frame.
    EXPECT_NE(run.m_Trace[0].find("gone after 30 frames, 1 left"), std::string::npos) << run.m_Trace[0];
}
void ExpiresWhilePaused(GameArena& arena)
{
    FakeServices fakes;
    ScreenLogList* list = MakeList();
    TextEntryStyle* drifting = Style(1, 0.5f);
    drifting->drift = true;
    // The direction has length 2 and is not normalised, so the line moves 2 * 30 = 60 units a
    // second. Six frames are a tenth of a second, which gives y 6; a normalised direction would
    // give 3.
    drifting->driftDirection = NuvraEngine::Vector3(0.0f, 2.0f, 0.0f);
    drifting->driftSpeed = 30.0f;
    list->textStyles->Add(drifting);
    arena.StepFrames(1);
    ScreenTextEntry* running = list->AddTextEntry(1, NewString("running"));
    arena.StepFrames(6);
    Trace("running: drifted to y %.0f", LocalY(running));
    running->Destroy();
    // The second line is added after the scale has become 0, so it lives its whole life in a
    // paused game. The drift must follow the scaled time and stay at 0, while the lifetime must go
    // on counting.
    NuvraEngine::Time::set_timeScale(0.0f);
    ScreenTextEntry* paused = list->AddTextEntry(1, NewString("paused"));
    int gone = 0;
    for (int frame = 1; frame <= 60 && gone == 0; ++frame)
    {
        arena.StepFrames(1);
        if (!NuvraEngine::Object::op_Implicit(paused->get_View()))
            gone = frame;
        else
            Trace("paused: at y %.0f", LocalY(paused));
    }
    NuvraEngine::Time::set_timeScale(1.0f);
    Trace("paused: gone after %d frames", gone);
}

TEST_F(ScreenLogListTests, APausedGameStopsTheDriftButNotTheLifetime)
{
    const ArenaRun run = Run(&ExpiresWhilePaused);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_FALSE(run.m_Trace.empty());
    // Without a flow state a line starts at the origin; six frames at
    // 2 x 30 units a second.
    EXPECT_NE(run.m_Trace.front().find("running: drifted to y 6"), std::string::npos) << run.m_Trace.front();
    // Checks the lines between the first and the last, which are the positions traced while the
    // paused line lived. Writing line + 1 < size() leaves out the last line without subtracting
    // from an unsigned size.
    for (size_t line = 1; line + 1 < run.m_Trace.size(); ++line)
        EXPECT_NE(run.m_Trace[line].find("paused: at y 0"), std::string::npos) << run.m_Trace[line];
    EXPECT_NE(run.m_Trace.back().find("paused: gone after 30 frames"), std::string::npos) << run.m_Trace.back();
}

void FollowsTheFlowMode(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    ScreenLogList* list = MakeList();
    TextEntryStyle* plain = Style(1, 0.0f);
    plain->suffix = NewString("pts");
    TextEntryStyle* icon = Style(2, 0.0f);
    icon->iconName = NewString("IconBlink");
    // The two scales differ so that the trace shows which one was used: 0.25 in location mode 1
    // and 0.5 in mode 2.
    icon->iconScale = 0.5f;
    icon->iconScaleMode1 = 0.25f;
    list->textStyles->Add(plain);
    list->textStyles->Add(icon);
    // The flow controller settles into its first state first.
    arena.StepFrames(5);
    GameState* state = GameFlowController::get_Instance()->get_CurrentState();
    // Called right after an entry is added, with no frame in between, so it shows how the entry
    // was set up and not what a later tick made of it.
    auto describe = [](const char* name, ScreenTextEntry* entry) {
        ScreenTextEntryView* view = entry->get_View();
        const NuvraEngine::Vector3 at = view->get_transform()->get_localPosition();
        const NuvraEngine::Vector3 labelAt = view->label->get_transform()->get_localPosition();
        Trace("%s: at %g,%g,%g; text '%s', pivot %d, label at %g,%g; icon %s '%s' scale %g", name, at.x, at.y, at.z,
              Utf8(view->label->get_text()).c_str(), static_cast<int>(view->label->get_Pivot()), labelAt.x, labelAt.y,
              view->icon->get_gameObject()->get_activeSelf() ? "shown" : "hidden",
              Utf8(view->icon->get_SpriteName()).c_str(), view->icon->get_transform()->get_localScale().x);
    };

    // The mode goes from 0 to 1 to 2 without a frame in between. No tick sees the changes, so the
    // line made in mode 0 is not ended by them.
    state->locationMode = 0;
    ScreenTextEntry* kept = list->AddTextEntry(1, NewString("12"));
    describe("mode 0 plain", kept);
    state->locationMode = 1;
    ScreenTextEntry* onMap = list->AddTextEntry(2, NewString("5"));
    describe("mode 1 icon", onMap);
    state->locationMode = 2;
    ScreenTextEntry* inRoom = list->AddTextEntry(2, NewString("6"));
    describe("mode 2 icon", inRoom);

    // No lifetime: only a change of the mode ends a line, at the next tick.
    state->locationMode = 0;
    // This tick compares the modes. The lines made in modes 1 and 2 end, and the one made in mode
    // 0 stays because the mode is back where it was.
    arena.StepFrames(1);
    Trace("back to mode 0: %d left", list->entries->GetCount());
    arena.StepFrames(300);
    Trace("300 frames on: %d left", list->entries->GetCount());
    state->locationMode = 2;
    arena.StepFrames(1);
    Trace("mode 2: %d left", list->entries->GetCount());

    // A line whose view was destroyed elsewhere ends quietly.
    ScreenTextEntry* orphan = list->AddTextEntry(1, NewString("gone"));
    NuvraEngine::Object::Destroy(orphan->get_View()->get_gameObject());
    arena.StepFrames(1);
    // The entry has already left the list, but it can still be ticked directly. Its result of 1
    // means that it has ended.
    Trace("destroyed view: ended %d, %d left", orphan->Tick(), list->entries->GetCount());
}

TEST_F(ScreenLogListTests, AnEntryIsPlacedStyledAndEndedByTheFlowsLocationMode)
{
    const ArenaRun run = Run(&FollowsTheFlowMode);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(run.m_Trace, (std::vector<std::string>{
                               // No icon: the suffix joins the text, centred at the origin.
                               "5 mode 0 plain: at 7,8,0; text '12 pts', pivot 4, label at 0,0; icon hidden '' scale 1",
                               "5 mode 1 icon: at 7,8,0; text '5', pivot 3, label at 3,4; icon shown 'IconBlink' scale 0.25",
                               "5 mode 2 icon: at 0,0,0; text '6', pivot 3, label at 3,4; icon shown 'IconBlink' scale 0.5",
                               // The first line was made in mode 0 and lives on.
                               "6 back to mode 0: 1 left",
                               "306 300 frames on: 1 left",
                               "307 mode 2: 0 left",
                               "308 destroyed view: ended 1, 0 left",
                           }));
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(run.m_Log);
}
} // namespace
} // namespace Game::Testing
