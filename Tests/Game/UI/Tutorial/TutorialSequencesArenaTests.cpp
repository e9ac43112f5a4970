// The tutorial level's sequences on the main scene's controller: the
// layout builder's table of texts (data errors included), the walk to the
// exit, entering play, the death sequence (also as the player's own death
// in game mode 1 reaches it) and its retry, the completion's grants, the
// camera zone step with its triggers and the marker action step; and the
// tutorial level itself played from its start panel to the exit fade by
// the replay file, kept as a golden trace.

#include "Tests/Game/Core/CoreArena.h"

#include "Classes/Headless/ReplayFile.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/StartGameMode.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Room.h"
#include "Game/World/Rooms/RoomEncounter.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Hud/HudRecords.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Tutorial/CameraZoneStep.h"
#include "Game/UI/Tutorial/MarkerActionStep.h"
#include "Game/UI/Tutorial/TutorialController.h"
#include "Game/UI/Tutorial/TutorialStep.h"
#include "Game/UI/Tutorial/TutorialTriggers.h"
#include "Game/World/Display/WaveCounter.h"
#include "Game/World/Rooms/PlacementEntry.h"
#include "Game/World/Rooms/SpawnGroup.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/TextAsset.h"
#include "Runtime/Platform/EngineEntryPoints.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/TextAsset.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "Tests/Support/Game/GoldenList.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Game::Testing
{
// Writes the tutorial's own log lines into the trace.
class TutorialLogRecorder : public NuvraEngine::ScriptBehaviour
{
    // The class exists for its static method alone: the log event takes a delegate, and the
    // delegate is made from a method found in this class's table.
    VORPEX_CLASS(TutorialLogRecorder, NuvraEngine::ScriptBehaviour)
public:
    // Runs for each message the log event delivers. It keeps a line when its text starts with one
    // of the known prefixes, so other systems' output cannot disturb the traces that the tests
    // compare.
    static void Heard(System::String* message, System::String*, NuvraEngine::LogType type)
    {
        const std::string text = Utf8(message);
        const bool ours = text.starts_with("Tutorial") || text.starts_with("Camera zone") ||
                          text.starts_with("Marker action") || text.starts_with("Game mode") ||
                          text.starts_with("Flow state") || text.starts_with("Player dash");
        // Errors stay out of the trace. The tests read those from the run itself, through
        // ErrorsAfterStartUp, and check them apart from the trace.
        if (ours && type != NuvraEngine::LogType::Error)
            GetGameTrace().Record(text);
    }
};

namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::Vector3;

constexpr const char* kGoldenPath = NUVRA_GAME_TEST_SOURCE "/UI/Tutorial/TutorialLevelStepsGolden.txt";
constexpr const char* kReplayPath = NUVRA_GAME_CONTENT "/Replays/TutorialLevelSteps.replay";
// The frame up to which the replay is stepped after its last event. At 30 frames a second, 2900
// frames are about 97 seconds of play.
constexpr int64_t kReplayFrames = 2900;

class TutorialSequenceTest : public GameContentArenaTest<TutorialSequenceTest>
{
public:
    static constexpr const char* kBundleName = "tutorial-sequences";

protected:
    static ArenaRun RunTraced(GameArena::Scenario scenario)
    {
        // The callback asks for the recorder's class, which ListenToLog later searches for its
        // method. Scenarios that compare trace lines go through here, the others through the plain
        // Run.
        return GameArena::Run(s_Bundle->GetPath(), scenario, [] { TutorialLogRecorder::VorpexClass(); });
    }
};

// A destroyed object leaves its C++ pointer non-null, so the pointer alone says nothing about
// life. The engine's own conversion gives false both for null and for a destroyed object, which is
// why the scenarios ask here.
bool Live(Object* object) { return Object::op_Implicit(object); }
// Reads the object's own active flag and ignores its parents, so an object that is switched on
// under an inactive parent still counts as shown.
bool Shown(GameObject* object) { return Live(object) && object->get_activeSelf(); }

void ListenToLog()
{
    // Heard is static, so the delegate has no target. The lookup goes by the name and the count of
    // three parameters, and both have to agree with the method registered at the end of the file.
    NuvraEngine::Application::add_logMessageReceived(static_cast<NuvraEngine::Application::LogCallback*>(
        Nuvra::Vorpex::NewDelegate(NuvraEngine::Application::LogCallback::VorpexClass(), nullptr,
                                   TutorialLogRecorder::VorpexClass()->FindMethod("Heard", 3, 0))));
}

// A text asset holding the text, as the layout files load.
NuvraEngine::TextAsset* Layout(const char* name, const std::string& text)
{
    // The engine's object is made and filled first, and the scripting wrapper is taken from it
    // last, since the controller works with the wrapper type.
    auto* data = static_cast<Nuvra::TextAsset*>(
        Nuvra::ProduceObject(Nuvra::ClassIDs::TextAsset, 0, Nuvra::kMemBaseObject, Nuvra::kCreateObjectDefault));
    data->SetName(name);
    data->SetScriptText(text.c_str());
    return static_cast<NuvraEngine::TextAsset*>(Nuvra::GetOrCreateScriptingWrapper(data));
}

// Gives the main scene two frames to start and then fetches the controller. The result can still
// be dead: the failed expectation is recorded and the scenario goes on, so callers test it with
// Live and return early.
TutorialController* Controller(GameArena& arena)
{
    arena.StepFrames(2);
    TutorialController* tutorial = TutorialController::get_Instance();
    arena.Expect(Live(tutorial), "the main scene's game manager holds the tutorial controller");
    return tutorial;
}

// A group without a list gives -1 and one with an empty list 0. The two stay apart in the joined
// string, where a null list would read "-1" and match no row.
int32_t EntryCount(SpawnGroup* group) { return group->pendingEntries != nullptr ? group->pendingEntries->GetCount() : -1; }

// --- The layout builder ------------------------------------------------------------

struct BuildRow
{
    const char* what;
    const char* text;
    // An end marker makes the builder hold the flag for one more frame. Running out of text or
    // stopping at a bad line clears it within the start call.
    bool clearedAtOnce; // Building already false right after the start
    int32_t groups;
    // One digit for each group, so a row's groups can hold at most nine entries. "112" means three
    // groups with one, one and two entries, and the digits' sum, 4, is also the expected rise of
    // the step count.
    const char* entries; // entry counts of the groups, in order
};

// The rows run one after another on the same controller and container, so each build also has to
// replace what the row before it left. The "negative count" row expects 0 groups right after a row
// that made one, which shows that the list starts over.
void BuilderTable(GameArena& arena)
{
    TutorialController* tutorial = Controller(arena);
    if (!Live(tutorial))
        return;
    UiManager::get_Instance()->GetOrCreatePanel(NewString(Names::kHudPanelName));
    tutorial->MarkerParent = GameObject::New(NewString("Tutorial Anchor 0"));
    // An anchor away from the origin tells an offset that was added to it from one that was taken
    // as a world position.
    tutorial->MarkerParent->get_transform()->set_position(Vector3(10.0f, 0.0f, 5.0f));
    // A line is a name, three offset numbers, an entry count and four fields for each entry. A
    // count of 2 therefore needs 5 + 2 * 4 = 13 fields; the row with a count beyond its tokens has
    // 9, so that line builds nothing and the good line after it is not reached.
    const BuildRow rows[] = {
        {"an empty text", "", true, 0, ""},
        {"the end marker first", "End\nG1 0 0 0 0\n", false, 0, ""},
        {"comments, three groups, lines after the end",
         "// three groups\nG1 1 0 2 1 Enemies/MeleeChaser 0 0 0\nG2 2 0 0 1 Enemies/MeleeChaser 0 0 1\n// between\n"
         "G3 3 0 0 2 Enemies/MeleeChaser 0 0 0 Enemies/RangedShooter 1 0 1\nEnd\nG4 4 0 0 0\n",
         false, 3, "112"},
        {"no end marker, a group without entries", "G1 0 0 0 0\nG2 0 0 0 1 Enemies/MeleeChaser 0 0 0", true, 2, "01"},
        {"a count beyond the tokens stops at that line",
         "G1 0 0 0 1 Enemies/MeleeChaser 0 0 0\nG2 0 0 0 2 Enemies/MeleeChaser 0 0 0\nG3 0 0 0 0\n", true, 1, "1"},
        {"a negative count", "G1 0 0 0 -1\n", true, 0, ""},
        {"a token that is no number", "G1 0 0 0 1 Enemies/MeleeChaser 0 0 0\nG2 0 x 0 0\n", true, 1, "1"},
    };
    for (const BuildRow& row : rows)
    {
        // The step count keeps growing over the rows, so the check further down uses the
        // difference and not the value.
        const int32_t countBefore = tutorial->StepCount7;
        tutorial->StartCoroutine(tutorial->BuildFromText(Layout("Layout", row.text)));
        // Read before a frame is stepped: a coroutine runs up to its first wait inside
        // StartCoroutine, so the flag is already false here if the builder ended without waiting.
        const bool atOnce = !tutorial->Building;
        arena.StepFrames(1);
        const std::string what = row.what;
        arena.Expect(atOnce == row.clearedAtOnce && !tutorial->Building,
                     (what + ": the flag clears " + (row.clearedAtOnce ? "at once" : "after one frame")).c_str());
        std::string entries;
        // Joins the entry counts in list order, so one string comparison covers the number of
        // entries and their order across the groups.
        for (int32_t at = 0; at < tutorial->CreatedMarkers->GetCount(); ++at)
            entries += std::to_string(EntryCount((*tutorial->CreatedMarkers)[at]));
        arena.Expect(tutorial->CreatedMarkers->GetCount() == row.groups && entries == row.entries,
                     (what + ": groups and entries " + entries).c_str());
        int32_t sum = 0;
        // Adds up the digits of the expected string: "01" gives 1 and "112" gives 4.
        for (const char* c = row.entries; *c != '\0'; ++c)
            sum += *c - '0';
        arena.Expect(tutorial->StepCount7 - countBefore == sum, (what + ": one count per entry").c_str());
        GameObject* container = GameObject::Find(NewString(Names::kGroupContainerName));
        // This holds for the rows without groups too: even an empty text leaves a container, and
        // it hangs under the anchor.
        arena.Expect(Live(container) && container->get_transform()->get_parent() == tutorial->MarkerParent->get_transform(),
                     (what + ": the container ends under the anchor").c_str());
        // The row with three groups is the one where the details of the groups, their entries and
        // the counter are looked at.
        if (row.groups == 3)
        {
            SpawnGroup* first = (*tutorial->CreatedMarkers)[0];
            bool numbered = true;
            for (int32_t at = 0; at < 3; ++at)
            {
                SpawnGroup* group = (*tutorial->CreatedMarkers)[at];
                numbered = numbered && group->ownerNumber == at + 1 && group->owner == tutorial;
            }
            arena.Expect(numbered, "the groups are numbered 1, 2, 3 with the controller as owner");
            arena.Expect(tutorial->get_CurrentObject() == first->get_gameObject(), "the first group is the current object");
            // The anchor is at (10, 0, 5) and the first line's offset is 1 0 2, which gives x = 10
            // + 1 = 11 and z = 5 + 2 = 7.
            const Vector3 at = first->get_transform()->get_position();
            arena.Expect(at.x == 11.0f && at.z == 7.0f, "a group stands at the anchor plus its offset");
            // The second entry of the third group, written as 1 0 1. It keeps these numbers
            // although its group has the offset 3 0 0 and the anchor an offset of its own.
            PlacementEntry* entry = (*(*tutorial->CreatedMarkers)[2]->pendingEntries)[1];
            arena.Expect(Utf8(entry->id) == "Enemies/RangedShooter" && entry->position.x == 1.0f && entry->position.z == 1.0f,
                         "an entry keeps its name and its own, unoffset, position");
            WaveCounter* counter = WaveCounter::Open();
            // The total counts groups and not entries: this layout has three groups but four
            // entries.
            arena.Expect(Live(counter) && counter->get_Total() == 3 && counter->get_Count() == 0,
                         "the wave counter shows 0 of 3");
            arena.Expect(SpawnGroup::ActiveCount == 0, "the active group count restarted");
        }
    }

    // The next layout finds the container again and destroys only the
    // previous group components; their objects stay under it.
    tutorial->StartCoroutine(tutorial->BuildFromText(
        Layout("Layout", "G1 0 0 0 1 Enemies/MeleeChaser 0 0 0\nG2 1 0 0 1 Enemies/MeleeChaser 0 0 0\n")));
    arena.StepFrames(1);
    GameObject* container = GameObject::Find(NewString(Names::kGroupContainerName));
    // The pointers to the old component and its object are fetched before the next build replaces
    // the list, since the list no longer leads to them afterwards.
    SpawnGroup* old = (*tutorial->CreatedMarkers)[0];
    GameObject* oldObject = old->get_gameObject();
    // The container still holds the objects of the earlier rows, so the later check expects one
    // child more than now and not a fixed number.
    const int32_t childrenBefore = container->get_transform()->get_childCount();
    tutorial->StartCoroutine(tutorial->BuildFromText(Layout("Layout", "G1 5 0 0 1 Enemies/MeleeChaser 0 0 0\n")));
    arena.StepFrames(1);
    arena.Expect(GameObject::Find(NewString(Names::kGroupContainerName)) == container, "the same container is used again");
    arena.Expect(!Live(old) && Live(oldObject) && oldObject->get_transform()->get_parent() == container->get_transform(),
                 "the old group component is gone, its object stays under the container");
    arena.Expect(container->get_transform()->get_childCount() == childrenBefore + 1 &&
                     tutorial->CreatedMarkers->GetCount() == 1,
                 "the new layout adds its one group");

    // No text at all: one error entry, the flag cleared at once.
    tutorial->StartCoroutine(tutorial->BuildFromText(nullptr));
    // Checked before the frame is stepped, because this way out has to clear the flag without a
    // wait. The log line it leaves is the fourth error the test expects.
    arena.Expect(!tutorial->Building, "a missing text clears the flag at once");
    arena.StepFrames(1);
}

TEST_F(TutorialSequenceTest, TheLayoutBuilderFollowsItsTableAndClearsItsFlagOnEveryWayOut)
{
    const ArenaRun run = Run(&BuilderTable);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> errors = ErrorsAfterStartUp(run);
    // Three rows stop at a bad line and the null text adds one error, which makes four. The other
    // rows are valid, so a fifth error means that a good layout was refused.
    ASSERT_EQ(errors.size(), 4u) << ::testing::PrintToString(errors);
    // Errors arrive in the order of the rows, so each index belongs to one row. Lines and fields
    // are counted from 1: in "G2 0 x 0 0" the x is field 3.
    EXPECT_NE(errors[0].find("Tutorial: layout Layout line 2 stops the build: the line has 9 fields for 2 entries"),
              std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find("line 1 stops the build: the entry count '-1'"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("line 2 stops the build: field 3 ('x') is not a number"), std::string::npos) << errors[2];
    EXPECT_NE(errors[3].find(TutorialController::kNoLayoutLog), std::string::npos) << errors[3];
}

// --- The walk, entering play, death, completion ------------------------------------

void WalkAndEnterPlay(GameArena& arena)
{
    TutorialController* tutorial = Controller(arena);
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    InputController* input = InputController::get_Instance();
    if (!Live(tutorial) || !Live(player) || !Live(input))
        return;
    UiManager* ui = UiManager::get_Instance();
    ui->GetOrCreatePanel(NewString(Names::kHudPanelName));
    arena.StepFrames(2);
    NuvraEngine::Transform* body = player->get_BodyTransform();
    body->set_position(Vector3(0.0f, 0.0f, 0.0f));

    // Skipped: no locks, no walk and no 2.5 s wait, but the fade, the HUD
    // tidying and entering play.
    tutorial->CurrentStep = 2;
    // Unlocked beforehand, so that a lock found afterwards could only come from the walk.
    input->UnlockControls();
    tutorial->StartCoroutine(tutorial->IntroWalk(true));
    // The coroutine has run up to its first wait by now, so locks taken at the start of the walk
    // would already show.
    arena.Expect(!input->get_ControlsLocked() && !player->get_ExternallyMoved(), "the skipped walk locks nothing");
    // 75 frames of 1/60 s are 1.25 s. That is enough for the fade but half of the 2.5 s wait, so
    // having entered play by then proves the wait was left out.
    arena.StepFrames(75);
    arena.Expect(tutorial->SuppressStepUpdate && tutorial->CurrentStep == 0 && !input->get_ControlsLocked(),
                 "after the fade the skipped walk entered play");
    arena.Expect(body->get_position().x == 0.0f, "the skipped walk leaves the body where it was");

    // After entering play: HUD list 4 off, element 3 of lists 1 to 3 off,
    // everything else listed on. The reset destroys the HUD; the new one is
    // there the frame after and filled before play is entered.
    tutorial->StartEnterPlay();
    arena.StepFrames(2);
    // Fetched anew after the two frames, since the panel asked for at the beginning is destroyed
    // by the reset.
    HudPanel* panel = ui->get_HudPanel();
    arena.Expect(Live(panel) && panel->elements != nullptr, "entering play asked for the HUD again");
    if (!Live(panel) || panel->elements == nullptr)
        return;
    HudElements* hud = panel->elements;
    // The loop goes over the addresses of the HUD's own fields, so a list made for a null field is
    // stored in the HUD, where the controller will find it.
    for (HudElements::ObjectList** list : {&hud->standardCharacterObjects, &hud->character3HiddenObjects,
                                           &hud->upgradeMarkers, &hud->presetObjectsA})
        if (*list == nullptr)
            *list = Nuvra::Vorpex::New<HudElements::ObjectList>();
    HudElements::ObjectList* lists[] = {hud->standardCharacterObjects, hud->character3HiddenObjects, hud->upgradeMarkers,
                                        hud->presetObjectsA};
    // Five elements at least, so that element 3 exists and has neighbours on both sides that must
    // be treated differently.
    for (HudElements::ObjectList* list : lists)
        for (int32_t at = list->GetCount(); at < 5; ++at)
            list->Add(GameObject::New(NewString("Hud Listed")));
    // Even elements start on and odd ones off, so the tidying has to work both ways: element 1
    // must come on in lists 1 to 3, elements 0, 2 and 4 must go off in list 4, and element 3 must
    // not come on with the rest.
    for (HudElements::ObjectList* list : lists)
        for (int32_t at = 0; at < list->GetCount(); ++at)
            (*list)[at]->SetActive(at % 2 == 0);
    arena.StepFrames(2);
    bool listsRight = true;
    for (int32_t number = 0; number < 4; ++number)
        for (int32_t at = 0; at < lists[number]->GetCount(); ++at)
            listsRight = listsRight && Shown((*lists[number])[at]) == (number < 3 && at != 3);
    arena.Expect(listsRight, "list 4 and element 3 of lists 1 to 3 are off, the other listed objects on");

    // A walk at rate 2 in frames of 0.25 s: fractions 0 and 0.5, never 1.
    tutorial->SuppressStepUpdate = false;
    // Rate 2 times 0.25 s moves the fraction on by 0.5 a frame. With the target at x = 4 the body
    // stands at 0, then at 4 * 0.5 = 2; the next fraction would be 1, which ends the walk without
    // another placing.
    tutorial->WalkSpeed = 2.0f;
    GameObject* exit = GameObject::New(NewString("Walk Target"));
    exit->get_transform()->set_position(Vector3(4.0f, 0.0f, 0.0f));
    tutorial->WalkTarget = exit->get_transform();
    body->set_position(Vector3(0.0f, 0.0f, 0.0f));
    // A frame of 0.25 s first: the walk's first step reads that frame time.
    arena.StepFramesOf(1, 0.25);
    body->set_position(Vector3(0.0f, 0.0f, 0.0f));
    tutorial->StartCoroutine(tutorial->IntroWalk(false));
    // The first sample is taken before a frame passes and is written as a whole number, the later
    // ones as floats with six decimals. This is why the expected text mixes "0" with "2.000000".
    std::string placed = std::to_string(static_cast<int>(body->get_position().x));
    arena.Expect(input->get_ControlsLocked() && player->get_ExternallyMoved(), "the walk locks the input and moves the player");
    for (int32_t frame = 0; frame < 3; ++frame)
    {
        arena.StepFramesOf(1, 0.25);
        placed += " " + std::to_string(body->get_position().x);
    }
    // The facing is still held here: the walk has stopped moving the body but is waiting, and play
    // has not been entered yet.
    arena.Expect(placed == "0 2.000000 2.000000 2.000000" && tutorial->HoldPlayerFacing,
                 ("the body was placed at 0 and 2, never at 4: " + placed).c_str());
    // 260 frames are about 4.3 s. That covers the 2.5 s wait and the fade, which the skipped walk
    // above finished within 1.25 s.
    arena.StepFrames(260);
    arena.Expect(!tutorial->HoldPlayerFacing && !player->get_ExternallyMoved() && tutorial->CurrentStep == 0,
                 "the walk's end hands over to entering play");
}

TEST_F(TutorialSequenceTest, TheExitWalkSkippedOrWalkedEntersPlayAndTidiesTheHud)
{
    const ArenaRun run = Run(&WalkAndEnterPlay);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
}

void DeathAndCompletion(GameArena& arena)
{
    TutorialController* tutorial = Controller(arena);
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (!Live(tutorial))
        return;
    // With no fade time the frame counts below depend on the sequence's waits alone.
    tutorial->DeathFadeTime = 0.0f;
    // Makes an enemy that is little more than an entry in the registry. Its object is switched off
    // before it gets the component, so the character does not begin to act, and it is put on the
    // list by hand for the death sequence to find.
    auto enemy = [registry]() {
        GameObject* object = GameObject::New(NewString("Dummy Enemy"));
        object->SetActive(false);
        EnemyCharacter* character = object->AddComponent<EnemyCharacter>();
        registry->enemies->Add(character);
        return object;
    };
    // With three drops: one destroyed per frame, then the enemies.
    GameObject* foe = enemy();
    static GameObject* s_Drops[3];
    for (GameObject*& drop : s_Drops)
    {
        drop = GameObject::New(NewString("Drop"));
        registry->drops->Add(drop);
    }
    // The sequence is started directly here, without a player's death, so that its frames can be
    // counted from a known start.
    tutorial->StartCoroutine(tutorial->DeathSequence());
    std::string left;
    for (int32_t frame = 0; frame < 5; ++frame)
    {
        arena.StepFrames(1);
        int32_t alive = 0;
        for (GameObject* drop : s_Drops)
            alive += Live(drop) ? 1 : 0;
        // Notes the living drops and the enemy after each frame: "2e" is two drops and a living
        // enemy, "0-" neither. The enemy still lives in the frame that takes the last drop and
        // goes in the one after it.
        left += std::to_string(alive) + (Live(foe) ? "e " : "- ");
    }
    arena.Expect(left == "2e 1e 0e 0- 0- ", ("drops one per frame, the enemy after them: " + left).c_str());
    arena.Expect(registry->enemies->GetCount() == 0, "the enemy list is cleared");
    arena.StepFrames(2);
    arena.Expect(Live(UiManager::get_Instance()->FindPanel(NewString(TutorialController::kRetryPanel))),
                 "the retry panel opens");

    // Without drops the enemies go in the frame the first wait ends.
    foe = enemy();
    tutorial->StartCoroutine(tutorial->DeathSequence());
    arena.StepFrames(1);
    // Kept from the first frame on its own. With three drops the enemy lasted until the fourth
    // frame, so this tells the two paths apart.
    const bool goneAtOnce = !Live(foe);
    arena.StepFrames(1);
    arena.Expect(goneAtOnce, "without drops the enemies are cleared in the first wait's frame");

    // The player's own death in game mode 1: the run's end hands it to the
    // controller's routine, which clears the room and offers the retry, and
    // the retry brings the player back alive.
    UiManager* ui = UiManager::get_Instance();
    // The earlier sequences have already opened this panel. It is removed, and given two frames to
    // go, so that the one found later must come from the player's own death.
    ui->DestroyPanel(NewString(TutorialController::kRetryPanel), 1);
    arena.StepFrames(2);
    GameFlowController::get_Instance()->set_GameMode(TutorialController::kTutorialMode);
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    tutorial->Player = player; // as the level's start sequence binds it
    foe = enemy();
    // From here the test does not start the sequence itself: game mode 1 has to lead from the
    // death to the controller.
    player->DieNow();
    arena.StepFrames(4);
    arena.Expect(player->get_IsDead() && !Live(foe), "the death in game mode 1 clears the room");
    Kite::ToolkitPanel* retry = ui->FindPanel(NewString(TutorialController::kRetryPanel));
    arena.Expect(Live(retry), "the death in game mode 1 opens the retry panel");
    if (TutorialRetryPanel* button = Live(retry) ? retry->GetComponent<TutorialRetryPanel>() : nullptr)
        button->Retry();
    // No frame is stepped between the button and this check, so the revival has to happen within
    // the call.
    arena.Expect(!player->get_IsDead() && player->get_Health() > 0, "the retry panel's button revives the player");
    // Leaves the tutorial's mode again before the completion rows.
    GameFlowController::get_Instance()->set_GameMode(0);

    // Completion: 100, 2 and 3 by default; the second skipped when the
    // first collection owns an upgrade.
    struct GrantRow
    {
        bool owns;
        int32_t a, b, c;
    };
    for (const GrantRow row : {GrantRow{false, 100, 2, 3}, GrantRow{true, 100, 0, 3}})
    {
        // The controller is looked up again for each row, since a completion removes it.
        tutorial = TutorialController::get_Instance();
        if (!Live(tutorial))
        {
            // The first completion removed the controller: a fresh one.
            tutorial = GameObject::New(NewString("Tutorial"))->AddComponent<TutorialController>();
        }
        UpgradeManager* upgrades = UpgradeManager::get_Instance();
        // The collection the messages call the first is fetched by kind 3; the number is a kind
        // and not a position.
        UpgradeCollection* first = Live(upgrades) ? upgrades->GetCollection(3) : nullptr;
        arena.Expect(first != nullptr, "the upgrade manager's first collection");
        if (first == nullptr)
            return;
        if (first->owned == nullptr)
            first->owned = Nuvra::Vorpex::New<UpgradeCollection::UpgradeList>();
        // The owned list is emptied for both rows, so that ownership is decided by the row and not
        // by saved progress or by the row before.
        first->owned->Clear();
        UpgradeCollection::UpgradeList* all = first->GetAllUpgrades();
        if (row.owns && all != nullptr && all->GetCount() > 0)
            first->owned->Add((*all)[0]);
        // Checks the setup itself: if the collection had no upgrade to add, the second row would
        // fail here and not with a puzzling grant.
        arena.Expect((first->get_Owned()->GetCount() > 0) == row.owns, "the first collection owns an upgrade or none");
        // The amounts before the completion. What a profile already holds is not fixed, so the
        // grants are measured as differences.
        const int32_t a = LevelDatabase::GetResourceAmount(3), b = LevelDatabase::GetResourceAmount(0),
                      c = LevelDatabase::GetResourceAmount(2);
        tutorial->CompleteTutorial();
        const std::string grants = std::to_string(LevelDatabase::GetResourceAmount(3) - a) + " " +
                                   std::to_string(LevelDatabase::GetResourceAmount(0) - b) + " " +
                                   std::to_string(LevelDatabase::GetResourceAmount(2) - c);
        arena.Expect(grants == std::to_string(row.a) + " " + std::to_string(row.b) + " " + std::to_string(row.c),
                     ("completion grants " + grants).c_str());
        // The removal takes effect by the end of a frame, so one is stepped before the instance is
        // checked. It has to remove the component alone, as the registry on the main scene's game
        // manager must live on.
        arena.StepFrames(1);
        arena.Expect(TutorialController::get_Instance() == nullptr && Live(EntityRegistry::get_Instance()),
                     "the controller is gone, the game manager it sat on stays");
    }
}

TEST_F(TutorialSequenceTest, TheDeathClearsDropsOnePerFrameAndTheCompletionGrantsItsResources)
{
    const ArenaRun run = Run(&DeathAndCompletion);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
}

// --- The first-room holds -------------------------------------------------------------

void FirstRoomHolds(GameArena& arena)
{
    TutorialController* tutorial = Controller(arena);
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    if (!Live(tutorial) || !Live(player))
        return;
    // A current room whose components never start: only its armed flag matters.
    GameObject* roomObject = GameObject::New(NewString("Held Room"));
    // The object is inactive while it gets its components and becomes active only after they are
    // disabled. In another order they could start and run the room's own logic.
    roomObject->SetActive(false);
    Room* room = roomObject->AddComponent<Room>();
    RoomEncounter* encounter = roomObject->AddComponent<RoomEncounter>();
    room->set_enabled(false);
    encounter->set_enabled(false);
    roomObject->SetActive(true);
    EntityRegistry::get_Instance()->set_CurrentRoom(room);
    player->SetControlsLocked(false, true);

    // The room-entry hold waits while the room is not armed, then locks.
    tutorial->StartFirstRoomPause();
    // Half a second of frames passes with the room present but not armed, which shows that the
    // room's presence alone does not end the wait.
    arena.StepFrames(30);
    arena.Expect(!player->get_ControlsLocked(), "no hold while the room is not armed");
    encounter->set_Armed(true);
    arena.StepFrames(4);
    arena.Expect(player->get_ControlsLocked() && NuvraEngine::Time::get_timeScale() == 0.0f,
                 "the armed room holds the player");
    // The hold has locked the player and stopped time. Without this release the next check, which
    // expects an unlocked player, would see the old lock.
    TutorialController::SetUiPause(false);
    // Card slot 4 unlocked: the hold ends without locking.
    (*tutorial->get_Progress())[4] = true;
    tutorial->StartFirstRoomPause();
    arena.StepFrames(4);
    arena.Expect(!player->get_ControlsLocked(), "with card slot 4 unlocked the hold ends without locking");

    // The first-room hint counts scaled time: at time scale 0 it never comes.
    NuvraEngine::Time::set_timeScale(0.0f);
    tutorial->StartFirstRoomHint();
    // 200 frames are about 3.3 s of unscaled time, more than the hint's 2.5 s. A wait that counted
    // real time would have opened the panel by now.
    arena.StepFrames(200);
    UiManager* ui = UiManager::get_Instance();
    arena.Expect(!Live(ui->FindPanel(NewString(TutorialController::kFirstRoomHintPanel))),
                 "no hint while time stands still");
    NuvraEngine::Time::set_timeScale(1.0f);
    // 160 frames at scale 1 are about 2.7 s, just past the 2.5 s. The stretch at scale 0 has to
    // count for nothing.
    arena.StepFrames(160);
    arena.Expect(Live(ui->FindPanel(NewString(TutorialController::kFirstRoomHintPanel))) && player->get_ControlsLocked(),
                 "2.5 scaled seconds later the hint opens over a held player");
    TutorialController::SetUiPause(false);
}

TEST_F(TutorialSequenceTest, TheFirstRoomHoldsWaitForTheArmedRoomAndCountScaledTime)
{
    const ArenaRun run = Run(&FirstRoomHolds);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
}

// --- The guided restart -------------------------------------------------------------

void GuidedRestart(GameArena& arena)
{
    TutorialController* tutorial = Controller(arena);
    UpgradeManager* upgrades = UpgradeManager::get_Instance();
    if (!Live(tutorial) || !Live(upgrades))
        return;
    // One owned upgrade in each of the three collections.
    UpgradeEffect* kept[3] = {};
    // The order matters for the checks at the end: index 0 is kind 2, which the last check calls
    // the second collection, and index 1 is kind 3, the first.
    const int32_t kinds[3] = {2, 3, 4};
    for (int32_t at = 0; at < 3; ++at)
    {
        UpgradeCollection* collection = upgrades->GetCollection(kinds[at]);
        UpgradeCollection::UpgradeList* all = collection != nullptr ? collection->GetAllUpgrades() : nullptr;
        arena.Expect(all != nullptr && all->GetCount() > 0, "each collection has upgrades");
        if (all == nullptr || all->GetCount() == 0)
            return;
        // The last upgrade of the collection's full list; the early return above makes sure that
        // the list is not empty.
        kept[at] = (*all)[all->GetCount() - 1];
        collection->Acquire(kept[at], false, false);
        arena.Expect(collection->IsOwned(kept[at]), "the upgrade is owned before the restart");
    }
    tutorial->RestartKeepingUpgrades();
    arena.StepFrames(2);
    // The collections are fetched again by kind, so the check sees what the manager holds after
    // the new run and not a pointer from before it.
    for (int32_t at = 0; at < 3; ++at)
        arena.Expect(upgrades->GetCollection(kinds[at])->IsOwned(kept[at]),
                     ("kind " + std::to_string(kinds[at]) + " owns its upgrade again after the new run").c_str());
    // The two fields are crossed against the collections' names: SavedUpgradesA holds the second
    // collection, kind 2, and SavedUpgradesB the first, kind 3. The casts give the lists their
    // element type back.
    auto* second = static_cast<UpgradeCollection::UpgradeList*>(tutorial->SavedUpgradesA);
    auto* first = static_cast<UpgradeCollection::UpgradeList*>(tutorial->SavedUpgradesB);
    arena.Expect(second != nullptr && ListContains(second, kept[0]) && first != nullptr && ListContains(first, kept[1]),
                 "the second collection is kept first, the first second");
    arena.Expect(GameFlowController::get_Instance()->get_GameMode() == 2, "the restart leaves game mode 2");
}

TEST_F(TutorialSequenceTest, TheGuidedRestartGivesTheThreeCollectionsBackAfterTheNewRun)
{
    const ArenaRun run = Run(&GuidedRestart);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
}

// --- The camera zone step -----------------------------------------------------------

void CameraZone(GameArena& arena)
{
    TutorialController* tutorial = Controller(arena);
    if (!Live(tutorial))
        return;
    ListenToLog();
    GameFlowController::get_Instance()->set_GameMode(1);
    GameObject* stepObject = GameObject::New(NewString("Zone Step"));
    CameraZoneStep* step = stepObject->AddComponent<CameraZoneStep>();
    step->OutsideMarker = GameObject::New(NewString("Outside"));
    step->InsideMarker = GameObject::New(NewString("Inside"));
    // The markers start as they are outside the zone: the outside one on, the inside one off.
    step->InsideMarker->SetActive(false);
    step->FallingObject = GameObject::New(NewString("Falling"));
    NuvraEngine::BoxCollider* fallingCollider = step->FallingObject->AddComponent<NuvraEngine::BoxCollider>();
    NuvraEngine::Rigidbody* fallingBody = step->FallingObject->AddComponent<NuvraEngine::Rigidbody>();
    fallingBody->set_useGravity(false);
    // Held still at first, so that the release at the end shows as a change from kinematic to not
    // kinematic.
    fallingBody->set_isKinematic(true);
    NuvraEngine::BoxCollider* blocker = GameObject::New(NewString("Blocker"))->AddComponent<NuvraEngine::BoxCollider>();
    // Starts disabled, since closing the step has to enable it.
    blocker->set_enabled(false);
    step->BlockingCollider = blocker;
    // The level's own steps are replaced by this one and a plain one after it, which gives the end
    // a step 2 to advance to.
    tutorial->Steps->Clear();
    tutorial->Steps->Add(step);
    tutorial->Steps->Add(GameObject::New(NewString("Next"))->AddComponent<TutorialStep>());
    tutorial->CurrentStep = 1;
    // One array shared by the three triggers. It is still being filled when the first trigger gets
    // it, which works because they hold the array itself; through it, a trigger that fires can
    // clear the flags of the others.
    auto* triggers = Nuvra::Vorpex::NewArray<CameraZoneTrigger*>(3);
    // The zone's triggers in mode order: the exit, the entry, the end.
    for (int32_t mode : {0, 1, 2})
    {
        CameraZoneTrigger* trigger = GameObject::New(NewString("Zone Trigger"))->AddComponent<CameraZoneTrigger>();
        trigger->Step = step;
        trigger->Mode = mode;
        trigger->Siblings = triggers;
        (*triggers)[mode] = trigger;
    }
    GameObject* playerObject = GameObject::New(NewString("Player Probe"));
    // The tag is what makes this probe the player to a trigger. The other collider has none and
    // has to be ignored.
    playerObject->set_tag(NewString(TutorialController::kPlayerTag));
    NuvraEngine::Collider* playerCollider = playerObject->AddComponent<NuvraEngine::BoxCollider>();
    NuvraEngine::Collider* otherCollider = GameObject::New(NewString("Other"))->AddComponent<NuvraEngine::BoxCollider>();
    CameraZoneTrigger* exitZone = (*triggers)[0];
    CameraZoneTrigger* entry = (*triggers)[1];
    CameraZoneTrigger* end = (*triggers)[2];
    // The flags as text in mode order: "100" is the exit, "010" the entry and "001" the end.
    auto fired = [triggers]() {
        std::string flags;
        for (int32_t at = 0; at < 3; ++at)
            flags += (*triggers)[at]->get_Fired() ? "1" : "0";
        return flags;
    };

    exitZone->OnTriggerEnter(playerCollider);
    arena.Expect(Shown(step->OutsideMarker) && !Shown(step->InsideMarker) && fired() == "100",
                 "an exit without an entry changes no marker; the exit fired");
    entry->OnTriggerEnter(otherCollider);
    arena.Expect(fired() == "100", "another object's contact is ignored");
    entry->OnTriggerEnter(playerCollider);
    arena.Expect(step->ZoneVisited && Shown(step->InsideMarker) && !Shown(step->OutsideMarker) && fired() == "010",
                 "the entry frames the zone and clears the exit's flag");
    // Switched off by hand, so that a second framing by the same entry would show by switching it
    // on again.
    step->InsideMarker->SetActive(false);
    entry->OnTriggerEnter(playerCollider);
    arena.Expect(!Shown(step->InsideMarker), "a fired entry ignores the next contact");
    // Put back to the state inside the zone, so that the exit below has something to undo.
    step->InsideMarker->SetActive(true);
    // The exit has fired once before. It can act again because the entry cleared its flag in
    // between.
    exitZone->OnTriggerEnter(playerCollider);
    arena.Expect(fired() == "100" && Shown(step->OutsideMarker) && !Shown(step->InsideMarker),
                 "the exit restores the markers and clears the entry");

    end->OnTriggerEnter(playerCollider);
    arena.Expect(tutorial->CurrentStep == 2 && fired() == "001", "the end advances the tutorial and clears the others");
    // The end's own flag is still set, so this contact must not advance the tutorial past step 2.
    end->OnTriggerEnter(playerCollider);
    arena.Expect(tutorial->CurrentStep == 2, "touching the end again does nothing");
    arena.Expect(blocker->get_enabled() && !fallingCollider->get_enabled() && !fallingBody->get_isKinematic(),
                 "closing with both lists empty still releases the falling object");
    arena.StepFrames(1);
}

TEST_F(TutorialSequenceTest, TheCameraZoneTriggersFollowTheirTableAndTheEndAdvancesOnce)
{
    const ArenaRun run = RunTraced(&CameraZone);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
    std::vector<std::string> zoneLines;
    // A trace line is the frame number, a space and the text. Cutting after the first space leaves
    // the text, so this test does not depend on the frame.
    for (const std::string& line : run.m_Trace)
        if (line.find("Camera zone") != std::string::npos)
            zoneLines.push_back(line.substr(line.find(' ') + 1));
    // Contacts without effect log nothing: there were two exits but one "left" line, as the first
    // came before an entry, and the repeated entry and end are absent too. The last two lines come
    // from closing with empty lists.
    const std::vector<std::string> expected = {
        "Camera zone: entered, the camera framed closer",
        "Camera zone: left, the camera's framing restored",
        "Camera zone: the walk's end",
        CameraZoneStep::kNoSpawnedALog,
        CameraZoneStep::kNoSpawnedBLog,
    };
    EXPECT_EQ(zoneLines, expected);
}

// --- The marker action step --------------------------------------------------------

void MarkerAction(GameArena& arena)
{
    TutorialController* tutorial = Controller(arena);
    if (!Live(tutorial))
        return;
    GameFlowController::get_Instance()->set_GameMode(1);
    UiManager::get_Instance()->GetOrCreatePanel(NewString(Names::kHudPanelName));
    tutorial->MarkerParent = GameObject::New(NewString("Tutorial Anchor 0"));
    MarkerActionStep* step = GameObject::New(NewString("Marker Step"))->AddComponent<MarkerActionStep>();
    // The text ends with the marker line, so the builder holds its flag for a frame and the step
    // has to wait for it before it stops being busy.
    step->MarkerText = Layout("MarkerStep", "G1 0 0 0 1 Enemies/MeleeChaser 0 0 0\nG2 1 0 0 1 Enemies/MeleeChaser 0 0 0\nEnd\n");
    tutorial->RevealObject = GameObject::New(NewString("Reveal"));
    tutorial->RevealObject->SetActive(false);
    tutorial->Steps->Clear();
    // The one step in the list, so closing it has no next step and leaves the current step at 0.
    tutorial->Steps->Add(step);
    tutorial->CurrentStep = 1;
    arena.StepFrames(1);
    // Set by hand so that the update below meets a busy step although both actions are already
    // done.
    step->set_Busy(true);
    step->Open();
    // Both actions are reported done before the build has finished. The step must keep this until
    // it is no longer busy and not complete early.
    tutorial->Step6ActionA = tutorial->Step6ActionB = true;
    step->OnStepUpdate();
    arena.Expect(!step->CompletionStarted, "no completion while the step is busy");
    arena.StepFrames(4);
    arena.Expect(!step->get_Busy() && tutorial->CreatedMarkers->GetCount() == 2, "the intro built the layout, then cleared Busy");
    // Kept to prove later that the restart made new groups: the count of two would be the same
    // either way.
    SpawnGroup* built = (*tutorial->CreatedMarkers)[0];
    // Two updates in a row with the condition met: the second finds the completion already started
    // and must not start another.
    step->OnStepUpdate();
    step->OnStepUpdate();
    arena.Expect(step->CompletionStarted, "both actions done: the completion starts");
    arena.StepFrames(100);
    arena.Expect(Shown(tutorial->RevealObject) && tutorial->CurrentStep == 0, "the completion revealed and closed once");

    // A restart opens the step again and builds its layout again.
    tutorial->CurrentStep = 1;
    step->Restart();
    arena.StepFrames(4);
    arena.Expect(!Live(built) && tutorial->CreatedMarkers->GetCount() == 2, "the restart built the groups again");

    // Confirmation once given: the routine ends after its second without a panel.
    step->PanelConfirmed = true;
    step->StartCoroutine(step->ConfirmRoutine());
    // 70 frames are about 1.2 s, just over the routine's one second, so a panel it meant to open
    // would be there.
    arena.StepFrames(70);
    arena.Expect(!Live(UiManager::get_Instance()->FindPanel(NewString(MarkerActionStep::kConfirmPanel))),
                 "no confirmation panel after the confirmation");
}

TEST_F(TutorialSequenceTest, TheMarkerActionStepCompletesOnceAfterItsBuildAndRebuildsOnRestart)
{
    const ArenaRun run = Run(&MarkerAction);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
}

// --- The tutorial level played by its replay ----------------------------------------

void PlayedByTheReplay(GameArena& arena)
{
    ListenToLog();
    // Chooses game mode 1 as the start mode. This comes before the first step, so the level starts
    // as the tutorial.
    SetStartGameModeText("1");
    std::ifstream file(kReplayPath);
    std::stringstream text;
    text << file.rdbuf();
    const Nuvra::ReplayFile replay = Nuvra::ParseReplayText(text.str());
    // A file that cannot be opened reads as an empty text, and this check then names the cause
    // before the trace differs.
    arena.Expect(!replay.m_Events.empty(), "the replay file has events");
    // The replay was recorded in the game, whose display link runs at the
    // engine's own frame rate (30); the arena's frames are 1/60 s. Stepped in
    // the arena's frames, a stick held for a replay's frame count walks half
    // as far and the walk misses the step zones.
    const double frameSeconds = 1.0 / Nuvra::EngineDisplayLinkFrameRate();
    // Steps forward to the given frame and does nothing if the arena is already there, so several
    // events of one frame are fed without time passing between them. From frame 100 to 130 it
    // steps 30 frames of 1/30 s, one second of play.
    const auto stepTo = [&](int64_t frame) {
        if (frame > arena.GetFrame())
            arena.StepFramesOf(static_cast<int>(frame - arena.GetFrame()), frameSeconds);
    };
    for (const Nuvra::ReplayEvent& event : replay.m_Events)
    {
        stepTo(event.m_Frame);
        arena.Feed(event);
    }
    // The level plays on after the last input, so the remaining frames are stepped to bring the
    // exit fade into the trace.
    stepTo(kReplayFrames);
}

TEST_F(TutorialSequenceTest, TheTutorialLevelPlaysFromItsStartPanelToTheExitFade)
{
    const ArenaRun run = RunTraced(&PlayedByTheReplay);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
    // The lines are compared with their frame numbers, so a change in timing alone also shows as a
    // difference from the golden list.
    ExpectGoldenList(kGoldenPath, "# The tutorial level played by TutorialLevelSteps.replay: frame, then the line.\n",
                     run.m_Trace);
}
} // namespace
} // namespace Game::Testing

// Registers the recorder with the scripting runtime. Heard has to be listed here, as ListenToLog
// finds it by name in this table.
VORPEX_BEGIN_CLASS(Game::Testing::TutorialLogRecorder, "Game", "ArenaTutorialLogRecorder",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(Heard)
VORPEX_END_CLASS()
