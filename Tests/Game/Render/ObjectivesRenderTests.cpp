// The objectives panel drawn by the engine through the toolkit's draw
// backend on Mesa's software rasteriser: the run's panel made by name, two
// objectives dealt and both completed through their own events, the view
// opened with its button over the dimmed screen. The two entries (green
// and orange, each with its white completed mark) and the summary's
// all-done strip (yellow) show; the frame is left as a PNG beside the
// test output and probed.

#include "Tests/Game/Render/GameUiRenderTest.h"

#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Progression/Stats/ProgressGoal.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/UI/Objectives/ObjectiveEntry.h"
#include "Game/UI/Objectives/ObjectivePanel.h"
#include "Game/UI/Objectives/ObjectivePanelNeighbours.h"
#include "Game/UI/Objectives/ObjectiveProgressView.h"
#include "Game/UI/Objectives/ObjectiveSummary.h"
#include "Game/UI/Panels/PauseController.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/Transform.h"

#include <vector>

namespace Nuvra::KiteTests
{
namespace
{
using ::Kite::ToolkitPanel;
using Game::ObjectiveEntry;
using Game::ObjectivePanel;
using NuvraEngine::Color;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

// The probes at the end compare bytes, so each channel here shows up as its value times 255,
// rounded: 0.1 gives 26, 0.5 gives 128, 0.6 gives 153. A colour changed here needs its probe row
// changed as well.
const Color kViewColour(0.1f, 0.1f, 0.5f, 1.0f);
const Color kFirstEntry(0.0f, 0.6f, 0.0f, 1.0f);
const Color kSecondEntry(1.0f, 0.5f, 0.0f, 1.0f);
const Color kCompletedMark(1.0f, 1.0f, 1.0f, 1.0f);
const Color kAllDone(1.0f, 1.0f, 0.0f, 1.0f);

// The card choice of the room is over: the tab may show.
struct ChoiceDone : Game::ObjectivePanelNeighbours
{
    // Ignores the object it is given and answers the same each time, so whether the tab shows does
    // not depend on a card choice standing in the scene.
    bool FindCardChoice(GameObject*, bool& done) override
    {
        done = true;
        return true;
    }
};

class ObjectivesRender : public GameUiRenderTest
{
protected:
    void SetUp() override
    {
        GameUiRenderTest::SetUp();
        // The board is a member of the fixture, so the pointer installed here must be taken out
        // again before the fixture dies. The earlier one is kept for TearDown.
        m_PreviousBoard = Game::SetObjectivePanelNeighbours(&m_Board);
        Game::PauseController::IsPaused = false;
        Game::PauseController::AllowPause = true;
    }
    // Undoes what SetUp and BuildRun left in statics. The components they point to belong to this
    // test's scene, and a later test would otherwise start with their stale addresses. The base
    // tears the scene down last, once nothing global refers to it.
    void TearDown() override
    {
        Game::SetObjectivePanelNeighbours(m_PreviousBoard);
        Game::GameFlowController::Instance = nullptr;
        Game::GameFlowController::CurrentLevel = 0;
        Game::DevConsole::Instance = nullptr;
        Game::EntityRegistry::Instance = nullptr;
        Game::PauseController::AllowPause = true;
        GameUiRenderTest::TearDown();
    }

    // The position is local, so offsets add up along the parents. One unit is one pixel and the
    // panel's centre lands on pixel (64, 48), with y growing upwards: an object at (0, 22) is
    // probed at row 70.
    GameObject* At(const char* name, GameObject* parent, float x, float y)
    {
        GameObject* object = MakeObject(name, parent);
        object->get_transform()->set_localPosition(Vector3(x, y, 0.0f));
        return object;
    }
    Game::UILabel* Label(GameObject* parent, const char* name)
    {
        return Add<Game::UILabel>(MakeObject(name, parent));
    }
    // An entry: its back in the entry's colour, the completed mark at its
    // right end, labels and progress displays without glyphs.
    ObjectiveEntry* Entry(GameObject* parent, const char* name, float y, Color colour)
    {
        GameObject* object = At(name, parent, 0.0f, y);
        // The entry stays inactive while its references are filled in and is switched on after the
        // last one, so nothing that runs on activation meets a half-built entry.
        object->SetActive(false);
        auto* entry = Add<ObjectiveEntry>(object);
        entry->widget = Quad(object, "Back", 70, 16, colour);
        // The view's backing keeps its default depth, the entry's back sits at 1 and the completed
        // mark at 2, so each covers the one before.
        entry->widget->set_Depth(1);
        entry->titleLabel = Label(object, "Title");
        entry->subtitleLabel = Label(object, "Subtitle");
        entry->levelLabel = Label(object, "Level");
        // The loop takes the addresses of the two fields, so each new view is stored in the entry
        // itself. The current and target labels hang under the view's own root, the counter and
        // unit labels directly under the entry.
        for (Game::ObjectiveProgressView** view : {&entry->main, &entry->secondary})
        {
            *view = Vorpex::New<Game::ObjectiveProgressView>();
            (*view)->root = MakeObject("Values", object);
            (*view)->currentLabel = Label((*view)->root, "Current");
            (*view)->targetLabel = Label((*view)->root, "Target");
            (*view)->counterLabel = Label(object, "Counter");
            (*view)->unitLabel = Label(object, "Unit");
        }
        entry->progressRoot = MakeObject("Progress", object);
        // At 28 right of the centre the 8 wide mark covers 24 to 32, inside the back's half width
        // of 35. It is probed at 64 + 28 = 92, while the back's own colour is probed at 44, well
        // clear of it.
        entry->completedObject = At("Completed", object, 28.0f, 0.0f);
        Quad(entry->completedObject, "Mark", 8, 8, kCompletedMark)->set_Depth(2);
        // These objects hold no quad. They give the entry's references something to point to and
        // add nothing to the frame.
        entry->failedObject = MakeObject("Failed", object);
        entry->completedObject2 = MakeObject("Completed 2", object);
        entry->failedObject2 = MakeObject("Failed 2", object);
        entry->counterRoot = MakeObject("Counter Root", object);
        entry->counterRoot2 = MakeObject("Counter Root 2", object);
        entry->newMarker = MakeObject("New", object);
        entry->marker = MakeObject("Marker", object);
        object->SetActive(true);
        return entry;
    }

    // Builds in the order things are needed: camera and root, then the run's facts behind the
    // static instances, then the panel prefab in the level data, and last the UI manager that will
    // make the panel from it.
    void BuildRun()
    {
        MakeCamera(kBackground, kBackground, kBackground);
        GameObject* rootObject = MakeObject("Root");
        MakeRoot(rootObject);
        GameObject* store = MakeObject("Prefabs");
        // Prefabs live under an inactive parent, so the original stays out of the frame and only
        // the panel made from it is drawn.
        store->SetActive(false);
        auto* data = Add<Game::LevelDatabase>(MakeObject("Level Data"));

        GameObject* facts = MakeObject("Run Facts");
        // The facts' object is inactive as well: its components serve as holders of fields, and
        // their static instances are assigned by hand below.
        facts->SetActive(false);
        auto* console = Add<Game::DevConsole>(facts);
        console->TimeScale = 1.0f;
        Game::DevConsole::Instance = console;
        auto* flow = Add<Game::GameFlowController>(facts);
        flow->currentState = Vorpex::New<Game::GameState>();
        flow->currentState->kind = ObjectivePanel::kLevelKind;
        flow->difficulty = 1;
        Game::GameFlowController::Instance = flow;
        Game::GameFlowController::CurrentLevel = 1;
        Game::EntityRegistry::Instance = Add<Game::EntityRegistry>(facts);
        auto* tracker = Add<Game::ProgressTracker>(MakeObject("Progress"));
        tracker->objectives = Vorpex::New<ObjectivePanel::GoalList>();
        for (int32_t id : {1, 2})
        {
            Game::ProgressGoal* goal = Game::ProgressGoal::Create(id);
            // The goals get tiers 2 and 3, the same numbers that the two slot rows further down
            // list as their groups. Change them together.
            goal->Tier = id + 1;
            (*goal->Conditions)[0]->characterIndex = -1;
            tracker->objectives->Add(goal);
        }

        // The panel: the view's backing, two entries and the summary strip;
        // the dim beneath in a half-transparent panel of its own.
        GameObject* prefab = MakeObject("Panel_Objectives", store);
        Add<ToolkitPanel>(prefab)->set_Depth(5);
        auto* panel = Add<ObjectivePanel>(prefab);
        GameObject* root = MakeObject("Root", prefab);
        panel->root = root;
        GameObject* dimObject = MakeObject("Dim", root);
        auto* dimPanel = Add<ToolkitPanel>(dimObject);
        dimPanel->set_Depth(1);
        dimPanel->set_Alpha(0.5f);
        // The quad starts with alpha 0 and is faded in when the view opens. Its panel's alpha of
        // 0.5 then halves the background, from 40 to 20.
        panel->dim = Quad(dimObject, "Dim Colour", 400, 400, Color(0.0f, 0.0f, 0.0f, 0.0f));
        // The tab covers 63 to 53 left of the centre and the 80 wide view begins at 40, so the two
        // never overlap and pixel 6 shows the tab alone.
        panel->tab = At("Tab", root, -58.0f, 0.0f);
        Quad(panel->tab, "Tab Back", 10, 30, kViewColour);
        GameObject* view = MakeObject("Expanded", root);
        view->SetActive(false);
        panel->expandedView = view;
        Quad(view, "View Back", 80, 72, kViewColour);
        // With backs 16 high the entries cover 14 to 30 and -6 to 10, and the strip at -24 covers
        // -29 to -19. All three fit in the view's 36 either way without touching.
        panel->entries->Add(Entry(view, "Entry 0", 22.0f, kFirstEntry));
        panel->entries->Add(Entry(view, "Entry 1", 2.0f, kSecondEntry));
        // This entry sits under the root, not the view, and shares the first entry's green. It is
        // switched off so that it cannot cover the rows being probed.
        panel->finalEntry = Entry(root, "Final Entry", 0.0f, kFirstEntry);
        panel->finalEntry->get_gameObject()->SetActive(false);
        // A new panel already has its summary, entry list and slot table, so they are filled here
        // and not replaced.
        Game::ObjectiveSummary* summary = panel->summary;
        summary->allDoneA = At("All Done", view, 0.0f, -24.0f);
        Quad(summary->allDoneA, "Strip", 60, 10, kAllDone)->set_Depth(1);
        summary->allDoneB = MakeObject("All Done B", panel->tab);
        summary->countLabelA = Label(view, "Count A");
        summary->countLabelB = Label(panel->tab, "Count B");
        summary->totalLabel = Label(view, "Total");
        summary->rewardTitleLabel = Label(view, "Reward Title");
        summary->rewardDescriptionLabel = Label(view, "Reward Description");
        summary->remainingLabel = Label(view, "Remaining");
        auto* slot0 = Vorpex::New<Game::ObjectiveSlotRow>();
        slot0->groups->Add(2);
        panel->slotTable->slot0Rows->Add(slot0);
        auto* slot1 = Vorpex::New<Game::ObjectiveSlotRow>();
        slot1->groups->Add(3);
        panel->slotTable->slot1Rows->Add(slot1);
        data->Prefabs->Add(prefab);

        m_Ui = Add<Game::UiManager>(MakeObject("UI Manager"));
        m_Ui->panelRoot = MakeObject("Panel Root", rootObject);
        Step(1);
    }

    Game::UiManager* m_Ui = nullptr;
    ChoiceDone m_Board;
    Game::ObjectivePanelNeighbours* m_PreviousBoard = nullptr;
};

TEST_F(ObjectivesRender, ExpandedViewWithTwoEntriesAndSummary)
{
    BuildRun();
    ToolkitPanel* made = m_Ui->CreatePanel(Vorpex::NewString(ObjectivePanel::kPanelName));
    ASSERT_NE(made, nullptr);
    auto* panel = made->get_gameObject()->GetComponent<ObjectivePanel>();
    Step(2);
    ASSERT_EQ(panel->entries->GetCount(), 2);
    ASSERT_TRUE(panel->tab->get_activeSelf());
    // Both objectives complete; their entries show the mark and report to
    // the panel, whose summary shows the all-done strip.
    for (int32_t i = 0; i < 2; ++i)
        (*panel->entries)[i]->get_Objective()->ForceComplete();
    Step(2);
    ASSERT_EQ(panel->completedInPlay, 2);
    ASSERT_TRUE(panel->summary->allDoneA->get_activeSelf());

    // Opened only after both objectives are complete, so the view comes up with its final state.
    // The 20 frames that follow outlast the fade.
    panel->OnOpenPressed();
    ASSERT_TRUE(panel->expanded);
    // The dim's fade: 0.2 s of unscaled time.
    Step(20);

    const std::vector<uint8_t> pixels = RenderFrame();
    // Half of the black dim over the background of 40.
    ExpectProbes(pixels, {{"dimmed screen", 4, 4, 20, 20, 20},
                          {"view backing", 64, 82, 26, 26, 128},
                          {"first entry", 44, 70, 0, 153, 0},
                          {"first entry's mark", 92, 70, 255, 255, 255},
                          {"second entry", 44, 50, 255, 128, 0},
                          {"second entry's mark", 92, 50, 255, 255, 255},
                          {"summary all done", 64, 24, 255, 255, 0},
                          {"tab beside the view", 6, 48, 26, 26, 128}});
}
} // namespace
} // namespace Nuvra::KiteTests
