/*
 * Builds the surroundings in which an objectives panel can deal without the rest of the game.
 * SetUp swaps four service interfaces for recording doubles, fills the run's singletons and
 * assembles the panel prefab in code; TearDown hands the services back. A test then adds
 * objectives with Goal, which go to the tracker's list, and permits their groups per slot with
 * AllowGroups, which writes to the prefab. Both must come before Open, whose single frame already
 * makes the first deal. DealtId and PanelOpen read the outcome.
 */
#include "Tests/Game/UI/Objectives/ObjectivePanelFixture.h"

#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressGoal.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/UI/Objectives/ObjectiveEntry.h"
#include "Game/UI/Objectives/ObjectivePanel.h"
#include "Game/UI/Objectives/ObjectiveProgressView.h"
#include "Game/UI/Objectives/ObjectiveSummary.h"
#include "Game/UI/Panels/PauseController.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/World/Stats/StatReference.h"
#include "Kits/Kite/Tweens/KiteTweener.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Nuvra::KiteTests
{
using Game::ObjectiveEntry;
using Game::ObjectivePanel;
using NuvraEngine::GameObject;

// An empty m_RewardKind yields null rather than an empty string, so a test can present a reward
// without a kind text.
System::String* ObjectiveRanks::GetRewardKindText(System::Object*)
{
    return m_RewardKind.empty() ? nullptr : Vorpex::NewString(m_RewardKind.c_str());
}

void ObjectiveSounds::PlaySound(System::String* name)
{
    // A null name is recorded as an empty string, so the number of recorded sounds still equals
    // the number of calls.
    m_Played.push_back(name != nullptr ? std::string(Vorpex::StringToUtf8(name).c_str()) : std::string());
}

void ObjectivePanelTest::SetUp()
{
    UiManagerTest::SetUp();
    // Each setter returns the service it replaces; the four results are kept for TearDown to put
    // back.
    m_PreviousSounds = Game::SetPresentationServices(&m_Sounds);
    m_PreviousRanks = Game::SetAchievementServices(&m_Ranks);
    m_PreviousReports = Game::SetAnalyticsServices(&m_Reports);
    m_PreviousBoard = Game::SetObjectivePanelNeighbours(&m_Board);
    Game::GameFlowController::CurrentLevel = 1;
    Game::PauseController::IsPaused = false;
    Game::PauseController::AllowPause = true;
    // With a snapshot present the panel would restore its slots instead of dealing, so one left by
    // another test must not remain.
    Game::SaveStore::set_RunSnapshot(nullptr);

    // The run's singletons hold their fields without waking.
    m_Inert = MakeObject("Run Facts");
    m_Inert->SetActive(false);
    m_Flow = Add<Game::GameFlowController>(m_Inert);
    m_Flow->currentState = Vorpex::New<Game::GameState>();
    m_Flow->currentState->kind = ObjectivePanel::kLevelKind;
    m_Flow->difficulty = 1;
    // Components on the inactive object do not wake, so their Instance fields are assigned here by
    // hand.
    Game::GameFlowController::Instance = m_Flow;
    m_Console = Add<Game::DevConsole>(m_Inert);
    m_Console->TimeScale = 1.0f;
    Game::DevConsole::Instance = m_Console;
    m_Registry = Add<Game::EntityRegistry>(m_Inert);
    Game::EntityRegistry::Instance = m_Registry;
    // Unlike the others the tracker sits on an active object and claims its instance by waking;
    // its list is assigned afterwards.
    m_Tracker = Add<Game::ProgressTracker>(MakeObject("Progress"));
    m_Tracker->objectives = Vorpex::New<ObjectivePanel::GoalList>();

    // The panel: two entries in the expanded view, a final entry, the tab.
    GameObject* prefab = MakePanelPrefab(ObjectivePanel::kPanelName);
    GameObject* root = MakeObject("Root", prefab);
    GameObject* view = MakeObject("Expanded", root);
    GameObject* tab = MakeObject("Tab", root);
    Add<::KiteTests::QuadWidget>(tab);
    auto* panel = Add<ObjectivePanel>(prefab);
    // Kept because AllowGroups edits this prefab's slot table, while m_Panel later points to the
    // opened instance.
    m_Prefab = panel;
    panel->root = root;
    panel->expandedView = view;
    panel->tab = tab;
    panel->tabTween = Add<Kite::KiteTweener>(tab);
    panel->dim = AddQuad(root, "Dim", 0, 400, 300);
    // The position is the slot number: Entry 0 takes slot 0's deal and Entry 1 slot 1's.
    panel->entries->Add(MakeEntry(view, "Entry 0"));
    panel->entries->Add(MakeEntry(view, "Entry 1"));
    panel->finalEntry = MakeEntry(root, "Final Entry");
    panel->finalEntry->get_gameObject()->SetActive(false);
    Game::ObjectiveSummary* summary = panel->summary;
    summary->countLabelA = Label(view, "Count A");
    summary->countLabelB = Label(tab, "Count B");
    summary->totalLabel = Label(view, "Total");
    summary->allDoneA = MakeObject("All Done A", view);
    summary->allDoneB = MakeObject("All Done B", tab);
    summary->rewardTitleLabel = Label(view, "Reward Title");
    summary->rewardDescriptionLabel = Label(view, "Reward Description");
    summary->remainingLabel = Label(view, "Remaining");
}

void ObjectivePanelTest::TearDown()
{
    Game::SetAchievementServices(m_PreviousRanks);
    Game::SetAnalyticsServices(m_PreviousReports);
    Game::SetObjectivePanelNeighbours(m_PreviousBoard);
    Game::SetPresentationServices(m_PreviousSounds);
    // The controller lives on an object of this test, so the static pointer must not outlast it.
    Game::GameFlowController::Instance = nullptr;
    Game::GameFlowController::CurrentLevel = 0;
    Game::EntityRegistry::Instance = nullptr;
    Game::PauseController::IsPaused = false;
    Game::PauseController::AllowPause = true;
    Game::SaveStore::set_RunSnapshot(nullptr);
    UiManagerTest::TearDown();
}

Game::UILabel* ObjectivePanelTest::Label(GameObject* parent, const char* name)
{
    return Add<Game::UILabel>(MakeObject(name, parent));
}

ObjectiveEntry* ObjectivePanelTest::MakeEntry(GameObject* parent, const char* name)
{
    // Filled while inactive: an entry reads its subtitle when it wakes.
    GameObject* object = MakeObject(name, parent);
    object->SetActive(false);
    auto* entry = Add<ObjectiveEntry>(object);
    entry->widget = AddQuad(object, "Back", 0, 60, 20);
    entry->titleLabel = Label(object, "Title");
    entry->subtitleLabel = Label(object, "Subtitle");
    entry->levelLabel = Label(object, "Level");
    // The loop runs over the addresses of both fields, so each gets its own view. Current and
    // target labels hang under the view's root and hide with it; counter and unit labels hang on
    // the entry itself.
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
    entry->counterRoot = MakeObject("Counter Root", object);
    entry->counterRoot2 = MakeObject("Counter Root 2", object);
    entry->completedObject = MakeObject("Completed", object);
    entry->failedObject = MakeObject("Failed", object);
    entry->completedObject2 = MakeObject("Completed 2", object);
    entry->failedObject2 = MakeObject("Failed 2", object);
    entry->newMarker = MakeObject("New", object);
    entry->marker = MakeObject("Marker", object);
    object->SetActive(true);
    return entry;
}

// Goal(20, 2, {}, 6, 0, true) gives id 20, Tier 2, Level 6 and character 0, bound to difficulty 2.
Game::ProgressGoal* ObjectivePanelTest::Goal(int32_t id, int32_t group, std::initializer_list<const char*> tags,
                                             int32_t level, int32_t character, bool hardOnly)
{
    Game::ProgressGoal* goal = Game::ProgressGoal::Create(id);
    goal->Tier = group;
    goal->Level = level;
    (*goal->Conditions)[0]->characterIndex = character;
    goal->DifficultyBound = hardOnly;
    goal->Difficulty = hardOnly ? 2 : 0;
    for (const char* tag : tags)
        goal->Tags->Add(Vorpex::NewString(tag));
    // Appended without a check for duplicate ids, so list order is creation order and tests can
    // reach the first objective at index 0.
    m_Tracker->objectives->Add(goal);
    return goal;
}

// Each call adds one row: AllowGroups(1, {2, 3}) gives slot 1 a single row with both groups. Rows
// accumulate on the prefab, so a test that opens several panels with different groups clears them
// in between. Any slot other than 0 counts as slot 1.
void ObjectivePanelTest::AllowGroups(int32_t slot, std::initializer_list<int32_t> groups)
{
    Game::ObjectiveSlotTable* table = m_Prefab->slotTable;
    auto* row = Vorpex::New<Game::ObjectiveSlotRow>();
    for (int32_t group : groups)
        row->groups->Add(group);
    (slot == 0 ? table->slot0Rows : table->slot1Rows)->Add(row);
}

void ObjectivePanelTest::SetFlow(int32_t launchMode, int32_t gameMode, int32_t difficulty)
{
    m_Flow->launchMode = launchMode;
    m_Flow->set_GameMode(gameMode);
    m_Flow->difficulty = difficulty;
}

void ObjectivePanelTest::SetLevel(int32_t level, int32_t stateKind)
{
    Game::GameFlowController::CurrentLevel = level;
    m_Flow->currentState->kind = stateKind;
}

// ASSERT_NE needs a function returning void, so the panel is handed over through m_Panel rather
// than returned.
void ObjectivePanelTest::Open()
{
    Kite::ToolkitPanel* made = m_Ui->CreatePanel(Name(ObjectivePanel::kPanelName));
    ASSERT_NE(made, nullptr);
    m_Panel = made->get_gameObject()->GetComponent<ObjectivePanel>();
    // The start gates and the first deal run in this frame; afterwards the panel may already be
    // closed.
    Step(1);
}

bool ObjectivePanelTest::PanelOpen()
{
    return NuvraEngine::Object::op_Implicit(m_Ui->FindPanel(Name(ObjectivePanel::kPanelName)));
}

int32_t ObjectivePanelTest::DealtId(int32_t index)
{
    // m_Panel can still point to a panel that has since closed, so it is tested before its entries
    // are read. An index past the end also gives 0, as entries of empty slots can be removed.
    if (!NuvraEngine::Object::op_Implicit(m_Panel) || index >= m_Panel->entries->GetCount())
        return 0;
    ObjectiveEntry* entry = (*m_Panel->entries)[index];
    if (!NuvraEngine::Object::op_Implicit(entry) || entry->get_Objective() == nullptr)
        return 0;
    return entry->get_Objective()->Id;
}

// A missing label and a label without text both read as an empty string.
std::string ObjectivePanelTest::Text(Game::UILabel* label)
{
    System::String* text = label != nullptr ? label->get_text() : nullptr;
    return text != nullptr ? std::string(Vorpex::StringToUtf8(text).c_str()) : std::string();
}
} // namespace Nuvra::KiteTests
