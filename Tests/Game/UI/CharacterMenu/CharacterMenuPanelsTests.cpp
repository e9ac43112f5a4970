// The character menu's sliding panels: which tween a direction plays and
// when the object goes inactive; the items panel's cells, badges and video
// button bindings over a small item pool; the cells' progress texts, looks
// and bindings; and the cutscene launcher's steps without a live director
// (which answers a request with the finished event at once).

#include "Tests/Game/UI/Manager/UiManagerFixture.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/Game/PoolFixtures.h"

#include "Game/Orchestration/Flow/FlowEvents.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Progression/SaveStore.h"
#include "Game/UI/CharacterMenu/CharacterItemsPanel.h"
#include "Game/UI/CharacterMenu/ItemCell.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/World/AchievementGoal.h"
#include "Game/World/Cutscenes/CutsceneLauncher.h"
#include "Game/World/Pools/ItemDefinition.h"
#include "Game/World/Pools/ItemPool.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/Controls/KiteGrid.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Kits/Kite/Tweens/KiteTweenKinds.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <map>
#include <string>
#include <vector>

namespace Nuvra::KiteTests
{
namespace
{
using Game::CharacterItemsPanel;
using Game::ItemCell;
using Game::ItemDefinition;
using Game::UILabel;
using NuvraEngine::GameObject;

// Null reads as empty, so a cleared label passes whether its text is null or "".
std::string Text(System::String* text)
{
    return text == nullptr ? std::string() : std::string(Vorpex::StringToUtf8(text).c_str());
}

// Keeps only entries of type warning, in the order they were logged; errors and plain messages are
// left out.
std::vector<std::string> Warnings(const LogCapture& log)
{
    std::vector<std::string> errors;
    for (const LogCapture::Entry& entry : log.Entries())
        if (entry.m_LogType == kLogTypeWarning)
            errors.push_back(entry.m_Message);
    return errors;
}

// Progress is a fraction of the target and not a count: target 5 with 0.4 shows as "2 / 5", and
// 1.0 is complete.
Game::AchievementGoal* Goal(int32_t target, double progress)
{
    Game::AchievementGoal* goal = Vorpex::New<Game::AchievementGoal>();
    goal->sumMode = true;
    goal->category = 1;
    goal->target = target;
    goal->progress = progress;
    return goal;
}

// The save store's values of one test, by key.
class StoredValues : public Game::ProgressionServices
{
public:
    // Flags and ints share one map, and any value other than 0 reads as true. An int 1 written
    // through SetIntChecked is therefore a set flag here, as with "video0_seen".
    bool GetBool(System::String* key, bool fallback, bool) override
    {
        auto found = m_Ints.find(Text(key));
        return found == m_Ints.end() ? fallback : found->second != 0;
    }
    void SetIntChecked(System::String* key, int32_t value, bool) override { m_Ints[Text(key)] = value; }
    std::map<std::string, int32_t> m_Ints;
};

class CharacterMenuPanelsTest : public UiManagerTest
{
protected:
    void SetUp() override
    {
        UiManagerTest::SetUp();
        m_PreviousStore = Game::SetProgressionServices(&m_Store);
        GameObject* panelObject = MakeObject("Items Panel");
        // Both tweens are of one type on one object, so only the tweenA and tweenB references tell
        // them apart. They start disabled, so an enabled one was started by the panel.
        m_TweenA = Add<Kite::KiteTweenPosition>(panelObject);
        m_TweenB = Add<Kite::KiteTweenPosition>(panelObject);
        m_TweenA->set_enabled(false);
        m_TweenB->set_enabled(false);
        m_Grid = Add<Kite::KiteGrid>(MakeObject("Grid", panelObject));
        m_Panel = Add<CharacterItemsPanel>(panelObject);
        m_Panel->tweenA = m_TweenA;
        m_Panel->tweenB = m_TweenB;
        m_Panel->index = -1;
        m_Panel->grid = m_Grid;
        m_Panel->header = Vorpex::New<Game::ItemsPanelHeader>();
        m_Panel->header->icon = Add<Kite::KiteSprite>(MakeObject("Icon", panelObject));
        GameObject* videoObject = MakeObject("Video Button", panelObject);
        m_Panel->header->videoButton = Add<Kite::KiteButton>(videoObject);
        m_Panel->firstCellPrefab = MakeCellPrefab("First Cell");
        m_Panel->cellPrefab = MakeCellPrefab("Cell");
    }

    // m_Pool stays null in tests that do not call MakePool. Where there is one, it is destroyed at
    // once and not at the end of a frame, so none is left when the next test starts.
    void TearDown() override
    {
        // The pool outlives scenes; the next test makes its own.
        if (m_Pool != nullptr)
            NuvraEngine::Object::DestroyImmediate(m_Pool->get_gameObject());
        Game::SetProgressionServices(m_PreviousStore);
        UiManagerTest::TearDown();
    }

    // Builds a cell with all the labels, buttons and views the tests look at. The red part of the
    // four palette colours runs 0, 0.1, 0.2, 0.3, so a cell that takes the wrong entry can be told
    // apart.
    GameObject* MakeCellPrefab(const char* name)
    {
        GameObject* prefab = MakeObject(name, m_Prefabs);
        ItemCell* cell = Add<ItemCell>(prefab);
        cell->nameLabel = Add<UILabel>(MakeObject("Name", prefab));
        cell->descriptionLabel = Add<UILabel>(MakeObject("Description", prefab));
        cell->progressLabel = Add<UILabel>(MakeObject("Progress", prefab));
        cell->background = Add<Kite::KiteSprite>(MakeObject("Background", prefab));
        cell->mainButton = Add<Kite::KiteButton>(MakeObject("Button", prefab));
        cell->newBadge = MakeObject("Badge", prefab);
        cell->lockedView = MakeObject("Locked", prefab);
        cell->unlockedView = MakeObject("Unlocked", prefab);
        cell->palette = Vorpex::NewArray<NuvraEngine::Color>(4);
        for (int32_t i = 0; i < 4; ++i)
            (*cell->palette)[i] = NuvraEngine::Color(0.1f * i, 0.5f, 1.0f, 1.0f);
        return prefab;
    }

    // A header item, three items with achievements of targets 1 and 5, one without video.
    void MakePool()
    {
        // The first number is the category, which the tests open as the character: four items for
        // 0 and one for 1. The achievements are set afterwards through get_AllByCategory, indexed
        // by category and then item. This has to run before the panel opens.
        m_Pool = Game::Testing::MakeItemPool({{0, "video0", 4}, {0, "item01", 5}, {0, "item02", 6}, {0, "item03", -1},
                                             {1, "video1", 7}});
        auto* all = m_Pool->get_AllByCategory();
        (*(*all)[0])[0]->isHeader = true;
        (*(*all)[1])[0]->isHeader = true;
        (*(*all)[0])[1]->achievement = Goal(1, 1.0);
        (*(*all)[0])[2]->achievement = Goal(5, 0.4);
        (*(*all)[0])[3]->achievement = Goal(5, 1.0);
        m_Pool->featuredItems->Add((*(*all)[0])[0]);
    }

    // Counts cells and not items. The header item has no cell, so cell 0 is item01, which is item
    // 1 of its category.
    ItemCell* CellAt(int32_t i) { return (*m_Panel->cells)[i]; }
    bool Badge(int32_t i) { return CellAt(i)->newBadge->get_activeSelf(); }

    Kite::KiteTweenPosition* m_TweenA = nullptr;
    Kite::KiteTweenPosition* m_TweenB = nullptr;
    Kite::KiteGrid* m_Grid = nullptr;
    CharacterItemsPanel* m_Panel = nullptr;
    Game::ItemPool* m_Pool = nullptr;
    StoredValues m_Store;
    Game::ProgressionServices* m_PreviousStore = nullptr;
};

TEST_F(CharacterMenuPanelsTest, DirectionsPickTheirTweenAndOnlyAnOpenPanelCloses)
{
    // Opening and closing in the same direction use different tweens: with false it opens by A and
    // closes by B, and with true the other way round.
    const struct
    {
        bool m_Direction;
        bool m_OpensByA, m_ClosesByA;
    } cases[] = {{false, true, false}, {true, false, true}};
    for (const auto& c : cases)
    {
        // Both tweens are switched off before every step, so an enabled one must have been started
        // by the call that follows.
        m_TweenA->set_enabled(false);
        m_TweenB->set_enabled(false);
        m_Panel->Open(0, c.m_Direction);
        Kite::KiteTweener* opening = c.m_OpensByA ? m_TweenA : m_TweenB;
        EXPECT_TRUE(opening->get_enabled()) << c.m_Direction;
        EXPECT_EQ(opening->get_Direction(), -1) << "opening plays in reverse";
        EXPECT_FALSE((c.m_OpensByA ? m_TweenB : m_TweenA)->get_enabled());
        m_TweenA->set_enabled(false);
        m_TweenB->set_enabled(false);
        m_Panel->Close(c.m_Direction);
        Kite::KiteTweener* closing = c.m_ClosesByA ? m_TweenA : m_TweenB;
        EXPECT_TRUE(closing->get_enabled()) << c.m_Direction;
        EXPECT_EQ(closing->get_Direction(), 1) << "closing plays forwards";
        m_TweenA->set_enabled(false);
        m_TweenB->set_enabled(false);
        // The panel is already closed by the call above, so this second Close must leave both
        // tweens off.
        m_Panel->Close(c.m_Direction);
        EXPECT_FALSE(m_TweenA->get_enabled() || m_TweenB->get_enabled()) << "a closed panel plays no tween";
    }
}

TEST_F(CharacterMenuPanelsTest, TheObjectGoesOffAtTheEndOfAClosingOnlyWithoutAnOpeningMeanwhile)
{
    m_Panel->Open(0, false);
    m_Panel->Close(false);
    m_Panel->Open(0, true);
    // Called by hand in place of the end of the closing tween. It arrives late, after the panel
    // was opened again, and must not hide it.
    m_Panel->OnCloseFinished();
    EXPECT_TRUE(m_Panel->get_gameObject()->get_activeSelf());
    m_Panel->Close(true);
    m_Panel->OnCloseFinished();
    EXPECT_FALSE(m_Panel->get_gameObject()->get_activeSelf());
}

TEST_F(CharacterMenuPanelsTest, CellsShowNamesProgressAndLooksAndOpeningAgainRebuildsThem)
{
    MakePool();
    m_Panel->Open(0, false);
    ASSERT_EQ(m_Panel->cells->GetCount(), 3) << "the header item gets no cell";
    EXPECT_EQ(Text(m_Panel->header->icon->get_SpriteName()), Text(Game::ItemsPanelHeader::GetIconName(0)));
    // Item01 has target 1 and shows no progress, item02 shows 0.4 of 5 as "2 / 5", and item03 is
    // complete. Only the unfinished one keeps its description.
    const struct
    {
        const char* m_Progress;
        bool m_DescriptionCleared;
    } expected[] = {{"", true}, {"2 / 5", false}, {"", true}};
    for (int32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(Text(CellAt(i)->progressLabel->get_text()), expected[i].m_Progress) << i;
        EXPECT_EQ(Text(CellAt(i)->descriptionLabel->get_text()).empty(), expected[i].m_DescriptionCleared) << i;
        EXPECT_TRUE(CellAt(i)->unlocked);
        EXPECT_EQ(CellAt(i)->background->get_Color(), (*CellAt(0)->palette)[0]) << "one colour per character";
    }
    // Kept only to compare addresses after the second opening; this cell is not used again.
    ItemCell* first = CellAt(0);
    m_Panel->Open(0, false);
    ASSERT_EQ(m_Panel->cells->GetCount(), 3);
    EXPECT_NE(CellAt(0), first) << "the same index still rebuilds every cell";
}

TEST_F(CharacterMenuPanelsTest, AnUnlockedItemIsAnnouncedOnTheFirstOpeningOnlyPerCharacterAndName)
{
    MakePool();
    // Without this call every cell opens unlocked, as the test above shows. Marking item02 as used
    // makes cell 1 the locked one, while cell 0 stays unlocked.
    m_Pool->MarkUsed((*(*m_Pool->get_AllByCategory())[0])[2], nullptr);
    m_Panel->Open(0, false);
    EXPECT_TRUE(Badge(0));
    EXPECT_FALSE(Badge(1)) << "a locked item is not announced";
    // The first opening itself stores the flag, and that is what keeps the badge off the second
    // time. The key holds both character and item name, so item01 of character 1 stays
    // unannounced.
    EXPECT_TRUE(Game::SaveStore::GetBool(CharacterItemsPanel::BadgeKey(0, Vorpex::NewString("item01")), false, false));
    m_Panel->Close(false);
    m_Panel->Open(0, false);
    EXPECT_FALSE(Badge(0));
    EXPECT_FALSE(Game::SaveStore::GetBool(CharacterItemsPanel::BadgeKey(1, Vorpex::NewString("item01")), false, false));
}

TEST_F(CharacterMenuPanelsTest, ButtonsBindTheSoundAloneUntilPlayingIsPossible)
{
    MakePool();
    m_Panel->Open(0, false);
    EXPECT_EQ(m_Panel->header->videoButton->onClick->GetCount(), 1) << "a video never watched";
    // One handler is the sound alone, and two are the sound plus playing. Locking has to take the
    // play handler off again, so the count falls to 1, while cell 1 keeps its two.
    CellAt(0)->SetUnlocked(false);
    EXPECT_EQ(CellAt(0)->mainButton->onClick->GetCount(), 1);
    EXPECT_EQ(CellAt(1)->mainButton->onClick->GetCount(), 2);
    // The key is the name of the header item, "video0", followed by "_seen".
    Game::SaveStore::SetIntChecked(Vorpex::NewString("video0_seen"), 1, false);
    m_Panel->RefreshUnlocks();
    // Exactly 2 also shows that refreshing does not bind the sound a second time.
    EXPECT_EQ(m_Panel->header->videoButton->onClick->GetCount(), 2);
    EXPECT_TRUE(m_Panel->videoUnlocked);
}

TEST_F(CharacterMenuPanelsTest, AHeaderOnlyListMakesNoCellsAndBadDataPlaysOrShowsNothing)
{
    MakePool();
    m_Panel->Open(1, false);
    // Category 1 holds nothing but its header. The cells array must still exist with length 0,
    // since it is read here.
    EXPECT_EQ(m_Panel->cells->GetCount(), 0);
    EXPECT_EQ(Text(m_Panel->header->icon->get_SpriteName()), Text(Game::ItemsPanelHeader::GetIconName(1)));
    // A videos array shorter than the characters: nothing plays.
    m_Panel->header->videos = Vorpex::NewArray<Game::ItemVideoEntry*>(1);
    // The array has one entry, so 1 is just past its end and -1 lies before it; both must give
    // null and not an out of range access.
    EXPECT_EQ(m_Panel->header->GetVideo(1), nullptr);
    EXPECT_EQ(m_Panel->header->GetVideo(-1), nullptr);
    LogCapture log;
    // A name without digits gives 0 and logs a warning. "item07" gives 7 without one, so the total
    // below is exactly 1.
    EXPECT_EQ(ItemCell::ItemNumber(Vorpex::NewString("endingShared")), 0);
    EXPECT_EQ(ItemCell::ItemNumber(Vorpex::NewString("item07")), 7);
    EXPECT_EQ(Warnings(log).size(), 1u);
}

TEST_F(CharacterMenuPanelsTest, ALockedCellNeverAsksForAVideo)
{
    MakePool();
    m_Panel->Open(0, false);
    ItemCell* cell = CellAt(0);
    cell->SetUnlocked(false);
    // Switched on by hand after locking, so finding it still on shows that PlayVideoIfUnlocked
    // left the badge alone as well as asking for no video.
    cell->newBadge->SetActive(true);
    Game::CutsceneLauncher* launcher = Game::CutsceneLauncher::get_Instance();
    cell->PlayVideoIfUnlocked();
    EXPECT_EQ(launcher->get_Pending(), nullptr);
    EXPECT_TRUE(cell->newBadge->get_activeSelf());
}

// A callback that turns a closed panel's object off (its close-finished notification).
Game::FlowEvent* TurnOff(Game::IndexedSlidingPanel* panel)
{
    // Looks the method up by its name and its count of 0 parameters, so renaming OnCloseFinished
    // would break this at run time and not when compiling. The delegate is bound to the given
    // panel.
    ScriptingMethodPtr method = ScriptingClassFindMethod(Game::IndexedSlidingPanel::VorpexClass(), "OnCloseFinished", 0);
    return static_cast<Game::FlowEvent*>(Vorpex::NewDelegate(Game::FlowEvent::VorpexClass(), panel, method));
}

TEST_F(CharacterMenuPanelsTest, TheLauncherCollectsCallbacksUntilAFinishAndRunsEachOnce)
{
    Game::CutsceneLauncher* launcher = Game::CutsceneLauncher::get_Instance();
    ASSERT_EQ(launcher, Game::CutsceneLauncher::get_Instance());
    // The launcher is one shared instance, so callbacks left by an earlier test would otherwise be
    // counted here.
    launcher->pending = nullptr;
    CharacterItemsPanel* other = Add<CharacterItemsPanel>(MakeObject("Other Panel"));
    // The game second of the finish is waited on the flow controller.
    Add<Game::GameFlowController>(MakeObject("Flow"));
    LogCapture log;
    // A delay: nothing joins before the wait is over.
    m_Panel->StartCoroutine(launcher->Play(3, TurnOff(m_Panel), 0.5f));
    EXPECT_EQ(launcher->get_Pending(), nullptr);
    // Long enough for the half second delay to pass, after which the first callback is waiting.
    Step(40);
    ASSERT_NE(launcher->get_Pending(), nullptr);
    // No delay: the callback joins in the step of the request.
    m_Panel->StartCoroutine(launcher->Play(3, TurnOff(other), 0.0f));
    // Checked without a Step in between: with no delay, Play has to add its callback before
    // StartCoroutine returns, next to the one already waiting.
    EXPECT_EQ(launcher->get_Pending()->GetInvocationList()->GetLength(), 2);
    m_Panel->StartCoroutine(launcher->FinishRoutine());
    Step(30);
    EXPECT_TRUE(other->get_gameObject()->get_activeSelf()) << "the callbacks wait a game second";
    // Together with the 30 steps before, this makes 70, which is past the game second; 30 alone
    // are not.
    Step(40);
    EXPECT_FALSE(m_Panel->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(other->get_gameObject()->get_activeSelf());
    EXPECT_EQ(launcher->get_Pending(), nullptr);
    // Switched on again so that a second run of its callback would show. It must also be active to
    // start the coroutine below, which m_Panel, now inactive, could not do.
    other->get_gameObject()->SetActive(true);
    other->StartCoroutine(launcher->FinishRoutine());
    Step(70);
    EXPECT_TRUE(other->get_gameObject()->get_activeSelf()) << "a finished callback does not run again";
}
} // namespace
} // namespace Nuvra::KiteTests
