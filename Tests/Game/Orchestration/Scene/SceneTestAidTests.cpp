// The test scenes' aids and the level decoration in the running arena:
// the decoration's entry, pose and objects by level and character, its
// empty list; the test drops' order, room and unknown kinds; the delayed
// hiding of the HUD and touch controls; the H and W keys; the menu button.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Support/Game/RecordedAnimator.h"

#include "Game/Orchestration/Flow/FlowNames.h"
#include "Game/Core/GameNames.h"
#include "Game/Orchestration/Scene/AnimatorTriggerTest.h"
#include "Game/Orchestration/Scene/LevelDecoration.h"
#include "Game/Orchestration/Scene/TestSceneSetup.h"
#include "Game/Progression/Pickups/Drop.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Room.h"
#include "Game/World/TouchControls/OnScreenControl.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using ObjectList = LevelDecorationEntry::ObjectList;

// Scenario functions build the aids and the decoration in the arena, drive them by frames, key
// events or direct calls, and trace the results; the tests compare trace and log with literal
// lists. Trace lines start with the number of frames stepped so far. Recording fakes and a
// recorded animator supply the calls that are printed, and Joined turns them into one line. The
// lists and structs kept at namespace level are shared between a scenario and its helpers, so a
// scenario fills or clears them before it relies on them.
class SceneTestAidTests : public CoreArenaTest
{
};

// Names need not be unique: the four animator objects are all called "Animated".
GameObject* Child(GameObject* parent, const char* name)
{
    GameObject* child = GameObject::New(NewString(name));
    child->get_transform()->set_parent(parent->get_transform());
    return child;
}

// The name is the part that counts, as the traces identify a material by it.
NuvraEngine::Material* NewMaterial(const char* name)
{
    NuvraEngine::Material* material = NuvraEngine::Material::New(NuvraEngine::Shader::Find(NewString("Unlit/Texture")));
    material->set_name(NewString(name));
    return material;
}

// Joins with a comma and a space, so "a" and "b" become "a, b". An empty list gives "-", which
// keeps a missing result visible in the trace.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : ", ") + line;
    return text.empty() ? "-" : text;
}

// --- Level decoration ---------------------------------------------------------------------

ObjectList* s_Objects = nullptr;

// Three entries, materials "Level 1" to "Level 3"; entry n's list k holds
// one inactive object "e<n>c<k>".
LevelDecoration* MakeDecoration(int32_t entries)
{
    GameObject* root = GameObject::New(NewString("Decoration"));
    // Left inactive on return. The caller switches it on once level and character are set, or
    // leaves it off and calls Start itself.
    root->SetActive(false);
    LevelDecoration* decoration = root->AddComponent<LevelDecoration>();
    NuvraEngine::MeshRenderer* renderer = root->AddComponent<NuvraEngine::MeshRenderer>();
    // A name that belongs to no entry, so a trace showing "Original" means the decoration did not
    // touch the renderer.
    renderer->set_material(NewMaterial("Original"));
    decoration->TargetRenderer = renderer;
    decoration->TargetAnimator = root->AddComponent<NuvraEngine::Animator>();
    // Counts from 1 so that the names match the level numbers. With 0 entries the loop is skipped
    // and the decoration keeps an empty list.
    for (int32_t n = 1; n <= entries; ++n)
    {
        auto* entry = Nuvra::Vorpex::New<LevelDecorationEntry>();
        entry->Material = NewMaterial(("Level " + std::to_string(n)).c_str());
        // Holds the addresses of the entry's four list fields, so the loop below can create and
        // fill them by index.
        ObjectList** lists[] = {&entry->CharacterObjects0, &entry->CharacterObjects1, &entry->CharacterObjects2,
                                &entry->CharacterObjects3};
        for (int32_t k = 0; k < 4; ++k)
        {
            *lists[k] = Nuvra::Vorpex::New<ObjectList>();
            // These objects are not children of the decoration, so they outlive it when a case
            // destroys it.
            GameObject* object = GameObject::New(NewString(("e" + std::to_string(n) + "c" + std::to_string(k)).c_str()));
            object->SetActive(false);
            (*lists[k])->Add(object);
            // s_Objects must already point to a list here; Decorates creates it before the first
            // call.
            s_Objects->Add(object);
        }
        decoration->Entries->Add(entry);
    }
    return decoration;
}

// Looks through the objects of every decoration made so far. Names repeat from case to case, so
// the result is only right if the caller has switched off the objects of the earlier cases.
std::string ActiveObjects()
{
    std::vector<std::string> names;
    for (int32_t index = 0; index < s_Objects->GetCount(); ++index)
    {
        if ((*s_Objects)[index]->get_activeSelf())
            names.push_back(Utf8((*s_Objects)[index]->get_name()));
    }
    return Joined(names);
}

void Decorates(GameArena& arena)
{
    FakeServices fakes;
    // The names combine a character part with a level number, as in "DecorCompanion-level-2" for
    // character 2 on level 2.
    RecordedAnimator recorded({"DecorVolley-level-1", "DecorOvercharge-level-1", "DecorCompanion-level-2",
                               "DecorLeveling-level-3", "DecorVolley-level-3", "DecorLast-level-2"});
    MakeCore({});
    arena.StepFrames(1);
    s_Objects = Nuvra::Vorpex::New<ObjectList>();
    const struct
    {
        int32_t m_Level;
        int32_t m_Character;
    } cases[] = {{0, 0}, {-3, 1}, {2, 2}, {3, 3}, {9, 0}, {2, 4}};
    // Levels 0 and -3 lie below the three entries and 9 above them, and character 4 lies past the
    // four object lists.
    for (const auto& row : cases)
    {
        GameFlowController::set_CurrentLevel(row.m_Level);
        EntityRegistry::get_Instance()->set_SelectedCharacter(row.m_Character);
        // Drops the calls of the case before, so the trace holds only what this decoration plays.
        recorded.Clear();
        LevelDecoration* decoration = MakeDecoration(3);
        // Level and character are set by now, and the decoration reads them when it starts during
        // the next frame.
        decoration->get_gameObject()->SetActive(true);
        arena.StepFrames(1);
        // Reads the shared material, so the printed name is that of the entry's own material.
        Trace("level %d, character %d: %s; %s; shown %s", row.m_Level, row.m_Character,
              Utf8(decoration->TargetRenderer->get_sharedMaterial()->get_name()).c_str(),
              Joined(recorded.Calls()).c_str(), ActiveObjects().c_str());
        NuvraEngine::Object::Destroy(decoration->get_gameObject());
        // Without this the objects shown in one case would still be active and turn up in the next
        // case's list.
        for (int32_t index = 0; index < s_Objects->GetCount(); ++index)
            (*s_Objects)[index]->SetActive(false);
    }

    // No entry at all: the index error comes before anything changed.
    GameFlowController::set_CurrentLevel(2);
    recorded.Clear();
    LevelDecoration* empty = MakeDecoration(0);
    // Calls Start directly on the decoration that was left inactive, so the exception reaches
    // Raised, which returns its type name for the trace.
    Trace("empty: %s; %s; %s", Raised([&] { empty->Start(); }).c_str(),
          Utf8(empty->TargetRenderer->get_sharedMaterial()->get_name()).c_str(), Joined(recorded.Calls()).c_str());
}

TEST_F(SceneTestAidTests, LevelDecorationPicksTheEntryPoseAndObjectsByLevelAndCharacter)
{
    const ArenaRun run = Run(&Decorates);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The parts are the material, the animator calls and the objects switched on. "e3c0" stands
    // for entry 3, list 0. A speed of 0.000 means that the pose is held and not played on.
    const std::vector<std::string> expected = {
        // Level 0 or below: the first entry, state 1.
        "2 level 0, character 0: Level 1; play DecorVolley-level-1, speed 0.000; shown e1c0",
        "3 level -3, character 1: Level 1; play DecorOvercharge-level-1, speed 0.000; shown e1c1",
        "4 level 2, character 2: Level 2; play DecorCompanion-level-2, speed 0.000; shown e2c2",
        "5 level 3, character 3: Level 3; play DecorLeveling-level-3, speed 0.000; shown e3c3",
        // Above the count: the last entry and the count as the state number.
        "6 level 9, character 0: Level 3; play DecorVolley-level-3, speed 0.000; shown e3c0",
        // Index 4 and above: material and pose, no objects.
        "7 level 2, character 4: Level 2; play DecorLast-level-2, speed 0.000; shown -",
        "7 empty: System.ArgumentOutOfRangeException; Original; -",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

// The decoration prefab of the test content: two entries, held as content holds them.
void DecoratesFromContent(GameArena& arena)
{
    FakeServices fakes;
    RecordedAnimator recorded({"DecorOvercharge-level-2"});
    MakeCore({});
    arena.StepFrames(1);
    // Level 5 lies past the prefab's two entries, so entry 2 must be used: its material, the pose
    // for level 2 and, for character 1, the object "e2c1".
    GameFlowController::set_CurrentLevel(5);
    EntityRegistry::get_Instance()->set_SelectedCharacter(1);
    auto* prefab = NuvraEngine::Resources::Load<GameObject>(NewString("Scene/LevelDecoration"));
    // The level and the character must be set before this copy is made, because it starts on the
    // next frame.
    auto* copy = static_cast<GameObject*>(NuvraEngine::Object::Instantiate(prefab));
    arena.StepFrames(1);
    LevelDecoration* decoration = copy->GetComponent<LevelDecoration>();
    std::vector<std::string> shown;
    NuvraEngine::Transform* root = copy->get_transform();
    // In the prefab the objects are children of the decoration, so they are collected from its
    // transform and not from s_Objects.
    for (int32_t index = 0; index < root->get_childCount(); ++index)
    {
        if (root->GetChild(index)->get_gameObject()->get_activeSelf())
            shown.push_back(Utf8(root->GetChild(index)->get_gameObject()->get_name()));
    }
    Trace("entries %d: %s; %s; shown %s", decoration->Entries->GetCount(),
          Utf8(decoration->TargetRenderer->get_sharedMaterial()->get_name()).c_str(), Joined(recorded.Calls()).c_str(),
          Joined(shown).c_str());
}

TEST_F(SceneTestAidTests, TheContentDecorationUsesItsLastEntryPastTheLastLevel)
{
    const ArenaRun run = Run(&DecoratesFromContent);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The entry count is part of the line, so a change of the prefab's content shows up here as
    // such.
    EXPECT_EQ(run.m_Trace, (std::vector<std::string>{
                               "2 entries 2: Decor Level 2; play DecorOvercharge-level-2, speed 0.000; shown e2c1"}));
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

// --- Test drops -----------------------------------------------------------------------------

std::string ChildrenOf(NuvraEngine::Transform* parent)
{
    std::vector<std::string> names;
    for (int32_t index = 0; index < parent->get_childCount(); ++index)
    {
        GameObject* child = parent->GetChild(index)->get_gameObject();
        std::string name = Utf8(child->get_name());
        if (Drop* drop = child->GetComponent<Drop>())
            name += " value " + std::to_string(drop->get_Amount());
        names.push_back(name);
    }
    return Joined(names);
}

// Lives at namespace level because the log callback is a plain function and has no other place to
// put its findings.
std::vector<std::string> s_Warnings;

// Keeps warnings only, so other messages logged while it is registered do not reach the trace.
void RecordWarning(const char* message, const char*, Nuvra::LogType type, bool)
{
    if (type == Nuvra::kLogTypeWarning)
        s_Warnings.emplace_back(message);
}

void SpawnsDrops(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({});
    GameObject::New(NewString("Level Data"))->AddComponent<LevelDatabase>();
    arena.StepFrames(1);
    TestSceneSetup* setup = GameObject::New(NewString("Setup"))->AddComponent<TestSceneSetup>();
    setup->DropSettings = Nuvra::Vorpex::New<TestDropSettings>();
    // Points to the same object the setup uses, so changes made in the loop apply to the next
    // spawn.
    TestDropSettings* settings = setup->DropSettings;
    // The counts differ so that the kinds can be told apart: one special drop with value 1, two
    // coins from DropCountA and one gem from DropCountB.
    settings->SpecialDropCount = 1;
    settings->DropCountB = 1;
    settings->DropCountA = 2;
    // A negative count has to behave like zero and spawn nothing.
    settings->DropCountC = -1;

    const struct
    {
        const char* m_Name;
        bool m_Enabled;
        bool m_OnlyWhenForced;
        bool m_Forced;
    } cases[] = {
        {"disabled, forced", false, false, true},
        {"only when forced, not forced", true, true, false},
        {"only when forced, forced", true, true, true},
        {"enabled, not forced", true, false, false},
    };
    // Enabled is needed in every case; OnlyWhenForced then asks for the forced flag as well.
    // Enabled with OnlyWhenForced and no force gives "-", while enabled without OnlyWhenForced
    // spawns even unforced.
    for (const auto& row : cases)
    {
        // A new room for each row, so its children are exactly the drops of that row. It stays
        // inactive, which keeps the bare Room component from starting.
        GameObject* roomObject = GameObject::New(NewString("Room"));
        roomObject->SetActive(false);
        EntityRegistry::get_Instance()->set_CurrentRoom(roomObject->AddComponent<Room>());
        settings->Enabled = row.m_Enabled;
        settings->OnlyWhenForced = row.m_OnlyWhenForced;
        setup->SpawnTestDrops(row.m_Forced, 1.0f, 0.0f, 2.0f);
        Trace("%s: %s", row.m_Name, ChildrenOf(roomObject->get_transform()).c_str());
        // Takes the spawned drops along with the room. The registry still refers to the destroyed
        // room afterwards, until the next row or the null below replaces it.
        NuvraEngine::Object::DestroyImmediate(roomObject);
    }

    // Without a room a drop stays at the root; an unknown kind warns and
    // gives an empty object.
    EntityRegistry::get_Instance()->set_CurrentRoom(nullptr);
    s_Warnings.clear();
    // Registered only around the direct spawns and removed before the warnings are traced.
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&RecordWarning);
    // Two known kinds, one number too high and one negative.
    for (const int32_t kind : {1, 3, 7, -1})
    {
        // The value 4 can be seen only on kind 3, because the gem of kind 1 has no Drop component.
        // The position reaches the known kinds, while the empty object of an unknown kind stays at
        // the origin.
        GameObject* drop = TestSceneSetup::SpawnTestDrop(kind, 4, 1.0f, 0.0f, 2.0f);
        const NuvraEngine::Vector3 at = drop->get_transform()->get_position();
        Drop* value = drop->GetComponent<Drop>();
        // The temporary string behind " value 4" lives until the whole Trace call has ended, so
        // its c_str stays valid for the formatting.
        Trace("kind %d: %s%s at (%g, %g, %g), %s", kind, Utf8(drop->get_name()).c_str(),
              value != nullptr ? (" value " + std::to_string(value->get_Amount())).c_str() : "", static_cast<double>(at.x),
              static_cast<double>(at.y), static_cast<double>(at.z),
              drop->get_transform()->get_parent() == nullptr ? "root" : "parented");
    }
    Nuvra::GetGlobalCallbacks().m_LogMessage.Unregister(&RecordWarning);
    for (const std::string& warning : s_Warnings)
        Trace("warning: %s", warning.c_str());
}

TEST_F(SceneTestAidTests, TestDropsSpawnTheSpecialKindFirstIntoTheCurrentRoom)
{
    const ArenaRun run = Run(&SpawnsDrops);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 disabled, forced: -",
        "1 only when forced, not forced: -",
        // Kind 3 (with value 1), then kinds 0, 1 and 2; a negative count spawns none.
        "1 only when forced, forced: TestDropSpecial(Clone) value 1, TestDropCoin(Clone), TestDropCoin(Clone), TestDropGem(Clone)",
        "1 enabled, not forced: TestDropSpecial(Clone) value 1, TestDropCoin(Clone), TestDropCoin(Clone), TestDropGem(Clone)",
        "1 kind 1: TestDropGem(Clone) at (1, 0, 2), root",
        "1 kind 3: TestDropSpecial(Clone) value 4 at (1, 0, 2), root",
        "1 kind 7: Empty Test Drop at (0, 0, 0), root",
        "1 kind -1: Empty Test Drop at (0, 0, 0), root",
        "1 warning: Unknown test drop kind 7",
        "1 warning: Unknown test drop kind -1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

// --- Hiding the controls, the keys and the menu button -----------------------------------------

struct Controls
{
    GameObject* m_MoveVisual;
    // Null when the controls were made without an aim set, so check before reading it.
    GameObject* m_AimVisual;
};

// Filled by MakeControls and read by HidesControls; it is overwritten as a whole, so the second
// run does not see the first run's objects.
Controls s_Controls;

// The two named control objects under the registry's root, each control
// disabled so only the set-up aid acts on it.
void MakeControls(bool withAim)
{
    GameObject* root = GameObject::New(NewString(Names::kNamedObjectRoot));
    const char* names[] = {Names::kMovementControlsObject, Names::kAimControlsObject};
    GameObject* visuals[2] = {};
    // Without the aim set the loop ends after the movement controls, and visuals[1] stays null.
    for (int index = 0; index < (withAim ? 2 : 1); ++index)
    {
        GameObject* named = Child(root, names[index]);
        OnScreenControl* control = named->AddComponent<OnScreenControl>();
        control->set_enabled(false);
        visuals[index] = Child(named, "Visual");
        control->visual = visuals[index];
    }
    s_Controls = {visuals[0], visuals[1]};
}

void HidesControls(GameArena& arena, bool withAim)
{
    FakeServices fakes;
    MakeControls(withAim);
    MakeCore({});
    TestSceneSetup* setup = GameObject::New(NewString("Setup"))->AddComponent<TestSceneSetup>();
    // Set before the first frame, so the flag is already true when the component starts.
    setup->HideHudOnStart = true;
    // At 60 frames a second this stops just short of the hiding: nothing may have happened at
    // frame 60, and two frames later everything must have.
    arena.StepFrames(60);
    Trace("before: %s, movement %d", Joined(fakes.m_Ui.m_Calls).c_str(), s_Controls.m_MoveVisual->get_activeSelf());
    arena.StepFrames(2);
    // Prints -1 for a missing aim set, so the null pointer is not read.
    Trace("after: %s, movement %d, aim %d", Joined(fakes.m_Ui.m_Calls).c_str(), s_Controls.m_MoveVisual->get_activeSelf(),
          withAim ? s_Controls.m_AimVisual->get_activeSelf() : -1);
}

TEST_F(SceneTestAidTests, TheHudAndBothControlSetsHideASecondAfterStart)
{
    // The lambda captures nothing and only adds the second argument, since Run passes just the
    // arena.
    const ArenaRun run = Run([](GameArena& arena) { HidesControls(arena, true); });
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(run.m_Trace, (std::vector<std::string>{"60 before: -, movement 1", "62 after: hide hud 0, movement 0, aim 0"}));
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));

    // A missing aim set stops the routine with the null reference after
    // the HUD and the movement set were hidden.
    const ArenaRun missing = Run([](GameArena& arena) { HidesControls(arena, false); });
    ASSERT_EQ(missing.m_ExitCode, 0) << ::testing::PrintToString(missing.m_Log);
    EXPECT_EQ(missing.m_Trace,
              (std::vector<std::string>{"60 before: -, movement 1", "62 after: hide hud 0, movement 0, aim -1"}));
    const std::vector<std::string> log = ScenarioLog(missing);
    // Asserted because the checks below read log[0]. They search for parts of the text, so the
    // rest of the message may change without breaking the test.
    ASSERT_EQ(log.size(), 1u) << ::testing::PrintToString(log);
    EXPECT_NE(log[0].find("exception"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("NullReferenceException"), std::string::npos) << log[0];
}

// Only queues the event; the game sees it when the next frame is stepped. The pressed state
// travels in m_Wired.
void Key(GameArena& arena, int32_t code, bool down)
{
    Nuvra::ReplayEvent event;
    event.m_Kind = Nuvra::ReplayEventKind::kKey;
    event.m_Input.m_Index = code;
    event.m_Input.m_Wired = down;
    arena.Feed(event);
}

// One frame with the key down and one with it up. The release frame makes a second Press of the
// same key a new press and not a held key. Every call costs two frames.
void Press(GameArena& arena, int32_t code)
{
    Key(arena, code, true);
    arena.StepFrames(1);
    Key(arena, code, false);
    arena.StepFrames(1);
}

void PressesKeys(GameArena& arena)
{
    FakeServices fakes;
    RecordedAnimator recorded({AnimatorTriggerTest::kTrigger});
    GameObject* target = GameObject::New(NewString("Key Target"));
    // Starts switched off, so "target 1" can only come from the H key.
    target->SetActive(false);
    GameObject* aids = GameObject::New(NewString("Aids"));
    aids->AddComponent<TestSceneSetup>()->KeyTarget = target;
    AnimatorTriggerTest* triggers = aids->AddComponent<AnimatorTriggerTest>();
    // Addresses of the component's fields, so that one loop can fill the four animators and their
    // delays.
    NuvraEngine::Animator** animators[] = {&triggers->AnimatorA, &triggers->AnimatorB, &triggers->AnimatorC,
                                           &triggers->AnimatorD};
    float* delays[] = {&triggers->DelayA, &triggers->DelayB, &triggers->DelayC, &triggers->DelayD};
    // The delays are 0.1, 0.2, 0.3 and 0.4 s, which is 6, 12, 18 and 24 frames at 60 frames a
    // second.
    for (int index = 0; index < 4; ++index)
    {
        *animators[index] = Child(aids, "Animated")->AddComponent<NuvraEngine::Animator>();
        *delays[index] = 0.1f * static_cast<float>(index + 1);
    }
    arena.StepFrames(1);

    // H twice: the target stays on, the error comes with each press.
    Press(arena, TestSceneSetup::kKeyTargetKey);
    Trace("after H: target %d", target->get_activeSelf());
    Press(arena, TestSceneSetup::kKeyTargetKey);

    // W, and W again before the delays ran out: every animator twice.
    Press(arena, AnimatorTriggerTest::kKey);
    // Comes two frames after the first W, before even the shortest delay of 6 frames is over, so
    // both rounds are pending at the same time.
    Press(arena, AnimatorTriggerTest::kKey);
    // Longer than the longest delay of 24 frames, so both rounds have finished: 2 presses times 4
    // animators make the 8 triggers. With one starting frame and four presses of two frames this
    // ends at 1 + 8 + 30 = 39.
    arena.StepFrames(30);
    Trace("triggers: %zu, %s", recorded.Calls().size(), Joined(recorded.Calls()).c_str());
}

TEST_F(SceneTestAidTests, HAndWReactOnEveryPress)
{
    const ArenaRun run = Run(&PressesKeys);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(run.m_Trace, (std::vector<std::string>{
                               "3 after H: target 1",
                               "39 triggers: 8, trigger Showcase, trigger Showcase, trigger Showcase, trigger Showcase, "
                               "trigger Showcase, trigger Showcase, trigger Showcase, trigger Showcase",
                           }));
    // The errors carry 1 and 3, the frames counted before each press of H, so a press logs once
    // and its release logs nothing.
    EXPECT_EQ(ScenarioLog(run), (std::vector<std::string>{"1 error Test scene key pressed", "3 error Test scene key pressed"}));
}

void ClicksBack(GameArena& arena)
{
    FakeServices fakes;
    // Calls the handler directly, without a canvas, a pointer or a stepped frame, so the trace
    // starts with 0.
    GameObject::New(NewString("Back"))->AddComponent<BackToMenuButton>()->OnClick();
    Trace("%s", Joined(fakes.m_Ui.m_Calls).c_str());
}

TEST_F(SceneTestAidTests, TheBackButtonClosesItsScreenThenOpensTheMainMenu)
{
    const ArenaRun run = Run(&ClicksBack);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The calls are recorded in the order they arrive, so the single line also pins that the close
    // comes before the menu.
    EXPECT_EQ(run.m_Trace, (std::vector<std::string>{"0 close Test Scene Panel 1, show or create MainMenu 1"}));
}
} // namespace
} // namespace Game::Testing
