// The screen log list in the running arena: plain lines stacking 50 units
// apart, styles found by id (none for an unknown one), the amount text, and
// the purge that drops finished entries without skipping their neighbours.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Orchestration/Debug/ScreenLogList.h"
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

class ScreenLogListTests : public CoreArenaTest
{
};

TEST(ScreenLogAmountText, MarksOneAndBelowAndNumbersTheRest)
{
    const std::pair<int32_t, const char*> cases[] = {{1, "+"}, {0, "+"}, {2, "+2"}, {25, "+25"}, {-1, "-"}, {-2, "-2"}, {-5, "-5"}};
    for (const auto& [amount, text] : cases)
        EXPECT_EQ(Utf8(ScreenLogList::FormatAmount(amount)), text) << amount;
}

ScreenLogStyle* Style(int32_t id, float duration)
{
    auto* style = Nuvra::Vorpex::New<ScreenLogStyle>();
    style->styleId = id;
    style->duration = duration;
    style->position = NuvraEngine::Vector3(7.0f, 8.0f, 0.0f);
    return style;
}

void ListsEntries(GameArena& arena)
{
    FakeServices fakes;
    GameObject* holder = GameObject::New(NewString("Screen Log"));
    ScreenLogList* list = holder->AddComponent<ScreenLogList>();
    list->anchor = holder->get_transform();
    list->amountStyles->Add(Style(3, 0.0f));
    list->amountStyles->Add(Style(3, 9.0f));
    arena.StepFrames(1);

    std::string offsets;
    for (const char* text : {"one", "two", "three"})
        offsets += " " + std::to_string(static_cast<int>(list->AddEntry(NewString(text))->get_transform()->get_localPosition().y));
    Trace("three lines at%s", offsets.c_str());

    ScreenLogEntry* known = list->AddAmountEntry(3, 4);
    ScreenLogEntry* unknown = list->AddAmountEntry(99, -1);
    Trace("style 3: first of two %d, at y %g, text %s; style 99: no style %d, text %s", known->style == (*list->amountStyles)[0],
          known->entryObject->get_transform()->get_localPosition().y, Utf8(known->entryObject->get_name()).c_str(),
          unknown->style == nullptr, Utf8(unknown->entryObject->get_name()).c_str());

    // The middle line and the one after it are finished at once: both go
    // in the same frame, the others stay.
    NuvraEngine::Object::Destroy((*list->entries)[1]->entryObject);
    NuvraEngine::Object::Destroy((*list->entries)[2]->entryObject);
    arena.StepFrames(1);
    std::string left;
    for (int32_t index = 0; index < list->entries->GetCount(); ++index)
        left += " " + Utf8((*list->entries)[index]->entryObject->get_name());
    Trace("after the purge:%s", left.c_str());
}

TEST_F(ScreenLogListTests, StacksLinesFindsStylesAndPurgesWithoutSkipping)
{
    const ArenaRun run = Run(&ListsEntries);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(run.m_Trace, (std::vector<std::string>{
                               "1 three lines at 0 50 100",
                               "1 style 3: first of two 1, at y 8, text +4; style 99: no style 1, text -",
                               "2 after the purge: one +4 -",
                           }));
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

void TimesOut(GameArena& arena)
{
    FakeServices fakes;
    GameObject* holder = GameObject::New(NewString("Screen Log"));
    ScreenLogList* list = holder->AddComponent<ScreenLogList>();
    list->anchor = holder->get_transform();
    list->textStyles->Add(Style(1, 0.5f));
    list->defaultStyle = Style(0, 0.0f);
    arena.StepFrames(1);
    ScreenLogEntry* brief = list->AddTextEntry(1, NewString("brief"));
    list->AddEntry(NewString("kept"));
    int gone = 0;
    for (int frame = 1; frame <= 60 && gone == 0; ++frame)
    {
        arena.StepFrames(1);
        if (!NuvraEngine::Object::op_Implicit(brief->entryObject))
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
    GameObject* holder = GameObject::New(NewString("Screen Log"));
    ScreenLogList* list = holder->AddComponent<ScreenLogList>();
    list->anchor = holder->get_transform();
    ScreenLogStyle* drifting = Style(1, 0.5f);
    drifting->velocity = NuvraEngine::Vector3(0.0f, 60.0f, 0.0f);
    list->textStyles->Add(drifting);
    arena.StepFrames(1);
    ScreenLogEntry* running = list->AddTextEntry(1, NewString("running"));
    arena.StepFrames(6);
    Trace("running: drifted to y %.0f", running->entryObject->get_transform()->get_localPosition().y);
    NuvraEngine::Object::Destroy(running->entryObject);
    NuvraEngine::Time::set_timeScale(0.0f);
    ScreenLogEntry* paused = list->AddTextEntry(1, NewString("paused"));
    int gone = 0;
    for (int frame = 1; frame <= 60 && gone == 0; ++frame)
    {
        arena.StepFrames(1);
        if (!NuvraEngine::Object::op_Implicit(paused->entryObject))
            gone = frame;
        else
            Trace("paused: at y %.0f", paused->entryObject->get_transform()->get_localPosition().y);
    }
    NuvraEngine::Time::set_timeScale(1.0f);
    Trace("paused: gone after %d frames", gone);
}

TEST_F(ScreenLogListTests, APausedGameStopsTheDriftButNotTheLifetime)
{
    const ArenaRun run = Run(&ExpiresWhilePaused);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_FALSE(run.m_Trace.empty());
    // Six frames at 60 units a second: 8 + 6.
    EXPECT_NE(run.m_Trace.front().find("running: drifted to y 14"), std::string::npos) << run.m_Trace.front();
    for (size_t line = 1; line + 1 < run.m_Trace.size(); ++line)
        EXPECT_NE(run.m_Trace[line].find("paused: at y 8"), std::string::npos) << run.m_Trace[line];
    EXPECT_NE(run.m_Trace.back().find("paused: gone after 30 frames"), std::string::npos) << run.m_Trace.back();
}
} // namespace
} // namespace Game::Testing
