/*
 * Builds a small world in which one objective entry can be bound, stepped and inspected. SetUp
 * swaps the panel link, the sound table and the rank source for recorders, loads a tiny title
 * table and places the flow controller on an inactive object; MakeEntry and Goal then supply the
 * two halves that a test binds together. What the entry reports during the test ends up as plain
 * strings in the recorders, which tests compare with expected lists. Links and singletons are
 * static, so TearDown puts back or clears them before the base fixture's own teardown.
 */
#include "Tests/Game/UI/Objectives/ObjectiveEntryFixture.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Progression/Stats/ProgressGoal.h"
#include "Game/Run/Widgets/ResourceCounter.h"
#include "Game/UI/Objectives/ObjectiveEntry.h"
#include "Game/UI/Objectives/ObjectiveProgressView.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Kits/Kite/Tweens/KiteTweenKinds.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Tests/Kits/Kite/KiteTestClasses.h"

#include <algorithm>
#include <cstring>

namespace Nuvra::KiteTests
{
namespace
{
using Game::UILabel;
using NuvraEngine::GameObject;

// Titles by objective id: a subtitle after a spaced bar, several spaces
// before the bar, no bar, a bar first.
const char kTitles[] = "KEY,en,ja\n"
                       "goal_name_1,Alpha |Beta,Alpha |Beta\n"
                       "goal_name_2,Gamma   |Delta Epsilon,Gamma   |Delta Epsilon\n"
                       "goal_name_3,Zeta,Zeta\n"
                       "goal_name_4,|Eta,|Eta\n"
                       "kills,kills,kills\n";

// The length comes from strlen, so the closing zero byte is not part of the table.
System::ArrayOf<uint8_t>* Bytes(const char* text)
{
    auto* bytes = Vorpex::NewArray<uint8_t>(static_cast<int32_t>(std::strlen(text)));
    std::memcpy(bytes->GetData(), text, std::strlen(text));
    return bytes;
}

std::string ObjectName(NuvraEngine::Object* object)
{
    return object == nullptr ? std::string("<none>") : ObjectiveEntryTest::Text(object->get_name());
}
} // namespace

void RecordingPanelLink::QueueEntryPresentation(NuvraEngine::ScriptBehaviour*, Game::ObjectiveEntry* entry)
{
    m_Calls.push_back("queue " + ObjectName(entry->get_gameObject()));
}

void RecordingPanelLink::OnEntryCompleted(NuvraEngine::ScriptBehaviour*, Game::ObjectiveEntry* entry)
{
    m_Calls.push_back("completed " + ObjectName(entry->get_gameObject()));
}

// Only the panel stored in m_Panel gets the list. While m_Panel is still null, a null panel
// matches too.
RecordingPanelLink::EntryList* RecordingPanelLink::GetEntries(GameObject* panel)
{
    return panel == m_Panel ? s_Entries : nullptr;
}

void RecordingSounds::PlaySound(System::String* name)
{
    m_Played.push_back(ObjectiveEntryTest::Text(name));
}

// Null reads as "<null>", so a failed comparison tells a label without text from one with an empty
// text.
std::string ObjectiveEntryTest::Text(System::String* text)
{
    return text == nullptr ? std::string("<null>") : std::string(Vorpex::StringToUtf8(text).c_str());
}

// Counts exact names since m_Played was last cleared.
int ObjectiveEntryTest::Count(const std::string& sound) const
{
    return static_cast<int>(std::count(m_Sounds.m_Played.begin(), m_Sounds.m_Played.end(), sound));
}

void ObjectiveEntryTest::SetUp()
{
    UiManagerTest::SetUp();
    // The objectives panel's own link comes back after the test.
    m_PreviousLink = Game::SetObjectivePanelLink(&m_Link);
    // Each setter hands back what was installed before; TearDown needs these pointers to undo the
    // swap.
    m_PreviousSounds = Game::SetPresentationServices(&m_Sounds);
    m_PreviousRanks = Game::SetAchievementServices(&m_Rank);
    Game::Localization::Reset();
    // A failure here leaves SetUp at once; GoogleTest then skips the test body but still runs
    // TearDown.
    ASSERT_TRUE(Game::Localization::LoadTable(Bytes(kTitles)));
    Game::Localization::SetLanguage(Name("en"));
    Game::Localization::loaded = true;

    // The run's singletons hold their fields without waking.
    m_Inert = MakeObject("Run Facts");
    m_Inert->SetActive(false);
    m_Flow = Add<Game::GameFlowController>(m_Inert);
    m_Flow->currentState = Vorpex::New<Game::GameState>();
    // Registered by hand, because a component on an inactive object does not wake.
    Game::GameFlowController::Instance = m_Flow;
    // Must follow the creation of currentState, which SetFlow writes through.
    SetFlow(0, 1);
    m_Owner = Add<Game::ResourceCounter>(m_Inert);
    // Unlike the flow controller, the spawner sits on an active object of its own.
    m_Spawner = Add<Game::EffectSpawner>(MakeObject("Effect Spawner"));
}

void ObjectiveEntryTest::TearDown()
{
    Game::SetObjectivePanelLink(m_PreviousLink);
    // Static, so it would otherwise carry one test's list into the next.
    RecordingPanelLink::s_Entries = nullptr;
    Game::SetPresentationServices(m_PreviousSounds);
    Game::SetAchievementServices(m_PreviousRanks);
    Game::Localization::Reset();
    Game::GameFlowController::Instance = nullptr;
    Game::GameFlowController::CurrentLevel = 0;
    Game::EffectSpawner::Instance = nullptr;
    UiManagerTest::TearDown();
}

// Changes the existing state object in place instead of installing a new one, so currentState must
// not be null.
void ObjectiveEntryTest::SetFlow(int32_t kind, int32_t level)
{
    m_Flow->currentState->kind = kind;
    Game::GameFlowController::CurrentLevel = level;
}

void ObjectiveEntryTest::SetGameMode(int32_t mode)
{
    m_Flow->set_GameMode(mode);
}

// Wires the whole entry while its object is inactive and activates it last, so the wake-up finds
// every field set. All widgets are children of the entry's object and go when a test destroys it;
// the effect prefabs hang under m_Prefabs and outlive it.
Game::ObjectiveEntry* ObjectiveEntryTest::MakeEntry(const char* name, GameObject* parent)
{
    // Built inactive: the entry reads its subtitle's font size when it wakes.
    GameObject* object = MakeObject(name, parent);
    object->SetActive(false);
    auto* entry = Add<Game::ObjectiveEntry>(object);
    entry->widget = AddQuad(object, "Backing", 0);
    auto label = [&](const char* labelName) {
        UILabel* made = Add<UILabel>(MakeObject(labelName, object));
        made->set_Width(200);
        return made;
    };
    auto part = [&](const char* partName) { return MakeObject(partName, object); };
    entry->titleLabel = label("Title");
    entry->subtitleLabel = label("Subtitle");
    // This is the base size that the entry remembers on waking, so it has to be set before the
    // activation below.
    entry->subtitleLabel->SetFontSize(20);
    // Tests read both coordinates: a title without a bar changes y from 30 to -100, while x stays
    // 5.
    entry->subtitleLabel->get_transform()->set_localPosition(NuvraEngine::Vector3(5.0f, 30.0f, 0.0f));
    entry->levelLabel = label("Level");
    // Both displays get the same set of widgets, so a test can compare them field by field.
    for (Game::ObjectiveProgressView** view : {&entry->main, &entry->secondary})
    {
        *view = Vorpex::New<Game::ObjectiveProgressView>();
        (*view)->root = part("Values");
        (*view)->currentLabel = label("Current");
        (*view)->targetLabel = label("Target");
        (*view)->counterLabel = label("Counter");
        (*view)->unitLabel = label("Unit");
    }
    entry->marker = part("Marker");
    entry->completedObject = part("Completed");
    entry->failedObject = part("Failed");
    entry->counterRoot = part("Counter Group");
    entry->progressRoot = part("Progress");
    entry->newMarker = part("New");
    entry->completedObject2 = part("Completed 2");
    entry->failedObject2 = part("Failed 2");
    entry->counterRoot2 = part("Counter Group 2");
    entry->presentInTween = Add<Kite::KiteTweenAlpha>(part("Present In"));
    auto* out = Add<Kite::KiteTweenPosition>(part("Present Out"));
    // The way out runs from x 0 to x 400; a reset entry is recognised by x being 0 again.
    out->from = NuvraEngine::Vector3(0.0f, 0.0f, 0.0f);
    out->to = NuvraEngine::Vector3(400.0f, 0.0f, 0.0f);
    entry->presentOutTween = out;
    // Switched off so that neither tween moves until a presentation enables it.
    for (Kite::KiteTweener* tween : {entry->presentInTween, entry->presentOutTween})
        tween->set_enabled(false);
    entry->counter = Add<Game::ResourceCounter>(part("Counter"));
    entry->counter->ValueLabel = label("Counter Value");
    entry->completedEffect = MakeObject("Completed Effect", m_Prefabs);
    entry->failedEffect = MakeObject("Failed Effect", m_Prefabs);
    entry->highlightEffect = MakeObject("Highlight Effect", m_Prefabs);
    object->SetActive(true);
    return entry;
}

// Progress is a fraction of the target: 0.3 of 10 shows as "3", and a test that sets 0.7 expects
// "7". Level 2 makes the level key "objective_level_2".
Game::ProgressGoal* ObjectiveEntryTest::Goal(int32_t id, bool counter)
{
    // A goal of another category shows its completion fraction of the target.
    Game::ProgressGoal* goal = Game::ProgressGoal::Create(id);
    goal->Category = 1;
    goal->SumMode = true;
    goal->Target = 10;
    goal->Progress = 0.3;
    goal->Level = 2;
    goal->HasCounter = counter;
    goal->UnitKey = Name("kills");
    return goal;
}
} // namespace Nuvra::KiteTests
