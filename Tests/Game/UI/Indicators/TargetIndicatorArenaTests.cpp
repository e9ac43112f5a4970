// The off-screen target indicators in the arena: the ring geometry as one
// table of offsets in reference units; the real camera's projection of
// targets around it (the pull of targets behind the look point); the
// groups' choice of targets (nearest first, insertion order, the refresh
// after a change and every 15 frames, mode 1); the marks on re-bound
// widgets; and the wake-up's errors.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Core/GameNames.h"
#include "Game/Player/GameCamera.h"
#include "Game/UI/Indicators/TargetIndicator.h"
#include "Game/UI/Indicators/TargetIndicatorGroup.h"
#include "Game/UI/Indicators/TargetIndicatorManager.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Screen.h"

#include <cstdio>
#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

class TargetIndicatorTest : public CoreArenaTest
{
};

struct GroupSetting
{
    int32_t m_Kind;
    int32_t m_Maximum;
    bool m_ShownInModeOne;
};

GameObject* Child(GameObject* parent, const char* name, bool active)
{
    GameObject* child = GameObject::New(NewString(name));
    child->get_transform()->set_parent(parent->get_transform());
    child->SetActive(active);
    return child;
}

// The widget prefab: arrow, icon holder with the icons of kinds 0 and 9,
// and the two marks, all off as a pooled widget's parts are. It lives under
// an inactive holder, as an asset would.
GameObject* MakeIndicatorPrefab()
{
    GameObject* holder = GameObject::New(NewString("Prefabs"));
    holder->SetActive(false);
    GameObject* prefab = Child(holder, "Indicator", true);
    TargetIndicator* widget = prefab->AddComponent<TargetIndicator>();
    widget->framePart = Child(prefab, "Arrow", false);
    widget->iconHolder = Child(prefab, "Icons", false);
    widget->icon0 = Child(widget->iconHolder, "Icon 0", false);
    widget->icon9 = Child(widget->iconHolder, "Icon 9", false);
    widget->behaviourMark = Child(prefab, "Behaviour Mark", false);
    widget->effectMark = Child(prefab, "Effect Mark", false);
    return prefab;
}

// A manager with the given groups, woken (so inactive, as the wake-up
// leaves it) with its pool of 8 made.
TargetIndicatorManager* MakeManager(const std::vector<GroupSetting>& settings)
{
    GameObject* object = GameObject::New(NewString("Target Indicators"));
    // Configured before it wakes: inactive objects do not wake.
    object->SetActive(false);
    TargetIndicatorManager* manager = object->AddComponent<TargetIndicatorManager>();
    manager->indicatorRoot = Child(object, "Indicator Root", true);
    manager->indicatorPrefab = MakeIndicatorPrefab();
    for (const GroupSetting& setting : settings)
    {
        TargetIndicatorGroup* group = Nuvra::Vorpex::New<TargetIndicatorGroup>();
        group->kind = setting.m_Kind;
        group->maximumShown = setting.m_Maximum;
        group->shownByDefault = true;
        group->shownInModeOne = setting.m_ShownInModeOne;
        manager->groups->Add(group);
    }
    object->SetActive(true);
    return manager;
}

// The game camera rig on the arena's camera, at the origin looking along
// +z (so its look point is (0, 0, 17)); the rig itself is switched off so
// the camera stays put.
void MakeCamera()
{
    GameObject* camera = GameObject::Find(NewString(Names::kCameraObject));
    GameCamera* rig = camera->AddComponent<GameCamera>();
    rig->set_enabled(false);
    camera->get_transform()->set_position(Vector3(0.0f, 0.0f, 0.0f));
    camera->get_transform()->set_rotation(NuvraEngine::Quaternion::get_identity());
}

GameObject* Target(const char* name, Vector3 position)
{
    GameObject* target = GameObject::New(NewString(name));
    target->get_transform()->set_position(position);
    return target;
}

// "<target>, <target>, ..." of a group's widgets in list order.
std::string Shown(TargetIndicatorGroup* group)
{
    std::string line;
    for (int32_t i = 0; i < group->indicators->GetCount(); ++i)
    {
        GameObject* target = (*group->indicators)[i]->get_Target();
        line += (i == 0 ? "" : ", ") +
                (NuvraEngine::Object::op_Implicit(target) ? Utf8(target->get_name()) : std::string("gone"));
    }
    return line.empty() ? "none" : line;
}

int32_t s_Width = 1024;
int32_t s_Height = 768;
int32_t ScreenWidth() { return s_Width; }
int32_t ScreenHeight() { return s_Height; }

struct RingCase
{
    int32_t m_Width;
    int32_t m_Height;
    // Offset from the screen centre in reference units (1536 to the screen's height).
    float m_X;
    float m_Y;
};

void RingGeometry(GameArena& arena)
{
    Nuvra::RegisterInternalCall("NuvraEngine.Screen::get_width", &ScreenWidth);
    Nuvra::RegisterInternalCall("NuvraEngine.Screen::get_height", &ScreenHeight);
    MakeCore({});
    TargetIndicatorManager* manager = MakeManager({{0, 0, true}});
    arena.StepFrames(1);
    const RingCase cases[] = {
        {1024, 768, 0.0f, 0.0f},       {1024, 768, 1024.0f, 0.0f},   {1024, 768, -1024.0f, 0.0f},
        {1024, 768, 1025.0f, 0.0f},    {1024, 768, 0.0f, 768.0f},    {1024, 768, 0.0f, 769.0f},
        {1024, 768, 0.0f, -769.0f},    {1024, 768, 1344.0f, 0.0f},   {1024, 768, 1792.0f, 0.0f},
        {1024, 768, 2500.0f, 0.0f},    {1024, 768, -1792.0f, -10.0f}, {1920, 1080, 1024.0f, 0.0f},
        {1920, 1080, 1200.0f, 0.0f},   {1920, 1080, 1025.0f, 0.0f},
    };
    for (const RingCase& c : cases)
    {
        s_Width = c.m_Width;
        s_Height = c.m_Height;
        manager->RecomputeScreenScale();
        const float scale = static_cast<float>(c.m_Height) / 1536.0f;
        const Vector3 offset(c.m_X * scale, c.m_Y * scale, 0.0f);
        const IndicatorPlacement placement = manager->GetRing().Place(offset);
        if (!placement.m_Shown)
            Trace("%dx%d (%.0f, %.0f): hidden", c.m_Width, c.m_Height, c.m_X, c.m_Y);
        else
            Trace("%dx%d (%.0f, %.0f): radius %.1f at (%.1f, %.1f)", c.m_Width, c.m_Height, c.m_X, c.m_Y,
                  placement.m_Radius, placement.m_LocalPosition.x, placement.m_LocalPosition.y);
    }
}

TEST_F(TargetIndicatorTest, TheRingShowsOnlyOutsideTheFixedCentralBoxAndWidensWithTheSquaredDistance)
{
    const ArenaRun run = Run(&RingGeometry);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 1024x768 (0, 0): hidden",
        // Exactly on the box's edge is still inside.
        "1 1024x768 (1024, 0): hidden",
        "1 1024x768 (-1024, 0): hidden",
        // Just outside: t = (1025² - 896²) / (1792² - 896²) = 0.103.
        "1 1024x768 (1025, 0): radius 610.3 at (1634.3, 768.0)",
        "1 1024x768 (0, 768): hidden",
        // Above the box but nearer than the near distance: the near radius.
        "1 1024x768 (0, 769): radius 600.0 at (1024.0, 1368.0)",
        "1 1024x768 (0, -769): radius 600.0 at (1024.0, 168.0)",
        // Half way between near and far: t = 0.417 by the squares, not 0.5.
        "1 1024x768 (1344, 0): radius 641.7 at (1665.7, 768.0)",
        "1 1024x768 (1792, 0): radius 700.0 at (1724.0, 768.0)",
        "1 1024x768 (2500, 0): radius 700.0 at (1724.0, 768.0)",
        "1 1024x768 (-1792, -10): radius 700.0 at (324.0, 764.1)",
        // 16:9: the screen reaches 1365 units to the side, the box still 1024.
        "1 1920x1080 (1024, 0): hidden",
        "1 1920x1080 (1200, 0): radius 626.5 at (1650.5, 768.0)",
        "1 1920x1080 (1025, 0): radius 610.3 at (1634.3, 768.0)",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// A widget's placement as the trace shows it.
std::string Placement(TargetIndicator* widget)
{
    const Vector3 at = widget->get_transform()->get_localPosition();
    const float radius = std::sqrt((at.x - 1024.0f) * (at.x - 1024.0f) + (at.y - 768.0f) * (at.y - 768.0f));
    char line[160];
    const bool shown = widget->framePart->get_activeSelf() && widget->iconHolder->get_activeSelf();
    if (!shown)
    {
        std::snprintf(line, sizeof(line), "parts 0, left at (%.1f, %.1f)", at.x, at.y);
        return line;
    }
    std::snprintf(line, sizeof(line), "parts %d, radius %.1f, at (%.1f, %.1f), turned %.1f, icons turned %.1f",
                  shown, radius, at.x, at.y,
                  widget->get_transform()->get_localEulerAngles().z,
                  widget->iconHolder->get_transform()->get_localEulerAngles().z);
    return line;
}

void Projection(GameArena& arena)
{
    MakeCore({});
    MakeCamera();
    TargetIndicatorManager* manager = MakeManager({{0, 0, true}});
    manager->get_gameObject()->SetActive(true);
    manager->ShowAll();
    // At the look point's depth: to the right past the far distance, just
    // right of the centre, and behind-left (offset x + z = -40 + 5 < -25),
    // which projects from 20 units out: (-19.85, 0, 19.48).
    const Vector3 points[] = {{30.0f, 0.0f, 17.0f}, {2.0f, 0.0f, 17.0f}, {-40.0f, 0.0f, 22.0f},
                              {-19.8456f, 0.0f, 19.4807f}};
    const char* names[] = {"right", "centre", "behind left", "its pulled point"};
    for (int i = 0; i < 4; ++i)
        manager->AddTarget(0, Target(names[i], points[i]));
    arena.StepFrames(2);
    TargetIndicatorGroup* group = manager->GetGroup(0);
    Trace("screen %dx%d, widgets: %s", NuvraEngine::Screen::get_width(), NuvraEngine::Screen::get_height(),
          Shown(group).c_str());
    for (int i = 0; i < group->indicators->GetCount(); ++i)
        Trace("%s: tracking %d, %s", names[i], (*group->indicators)[i]->get_Tracking(),
              Placement((*group->indicators)[i]).c_str());
}

TEST_F(TargetIndicatorTest, TheGameCameraProjectsEachTargetAndATargetBehindTheLookPointFromTwentyUnitsOut)
{
    const ArenaRun run = Run(&Projection);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 screen 1334x750, widgets: right, centre, behind left, its pulled point",
        // 30 units right at depth 17 is far beyond the far distance: radius 700, pointing right.
        "2 right: tracking 1, parts 1, radius 700.0, at (1724.0, 768.0), turned 270.0, icons turned 90.0",
        // Inside the central box: still tracking, its parts off, never placed.
        "2 centre: tracking 1, parts 0, left at (-100.0, -100.0)",
        // Projected from its pulled point (unpulled it would lie beyond the
        // far distance, at radius 700).
        "2 behind left: tracking 1, parts 1, radius 643.0, at (381.0, 768.0), turned 90.0, icons turned 270.0",
        "2 its pulled point: tracking 1, parts 1, radius 643.0, at (381.0, 768.0), turned 90.0, icons turned 270.0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
}
// Five targets of kind 0 (at most 3 shown) around a player standing at
// x = 10, and kind 9 (no maximum) in insertion order; then a target added,
// a shown one destroyed, and mode 1.
void Groups(GameArena& arena)
{
    FakeServices fakes;
    fakes.m_Progression.m_CharactersToSpawn = 1;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    MakeCamera();
    arena.StepFrames(1);
    EntityRegistry::get_Instance()->GetPlayerObject()->get_transform()->set_position(Vector3(10.0f, 0.0f, 0.0f));
    TargetIndicatorManager* manager = MakeManager({{0, 3, true}, {9, 0, true}, {13, 0, false}});
    manager->get_gameObject()->SetActive(true);
    manager->ShowAll();
    // Nearest to the player: d, b, e; nearest to the world origin would be a, c, d.
    const float xs[] = {0.0f, 13.0f, 1.0f, 9.0f, 15.0f};
    const char* names[] = {"a", "b", "c", "d", "e"};
    for (int i = 0; i < 5; ++i)
        manager->AddTarget(0, Target(names[i], Vector3(xs[i], 0.0f, 30.0f)));
    for (const char* name : {"p", "q", "r"})
        manager->AddTarget(9, Target(name, Vector3(-5.0f, 0.0f, 30.0f)));
    arena.StepFrames(1);
    TargetIndicatorGroup* near = manager->GetGroup(0);
    TargetIndicatorGroup* all = manager->GetGroup(9);
    Trace("kind 0: %s; kind 9: %s; pooled %d", Shown(near).c_str(), Shown(all).c_str(),
          manager->get_Pool()->GetCount());

    // A change refreshes on the next frame, not at the end of the interval.
    arena.StepFrames(3);
    manager->AddTarget(9, Target("s", Vector3(-5.0f, 0.0f, 30.0f)));
    arena.StepFrames(1);
    Trace("added: kind 9: %s", Shown(all).c_str());

    // A destroyed target keeps its widget until the group's next refresh, 15
    // frames after the last.
    NuvraEngine::Object::DestroyImmediate((*near->targets)[0]);
    arena.StepFrames(10);
    Trace("nearest destroyed, 14 frames on: kind 0: %s", Shown(near).c_str());
    arena.StepFrames(1);
    Trace("15 frames on: kind 0: %s", Shown(near).c_str());

    // Errors: a kind without a group.
    Trace("kind 5 without a group: add raises %s, remove raises %s",
          Raised([&] { manager->AddTarget(5, Target("t", Vector3())); }).c_str(),
          Raised([&] { manager->RemoveTarget(5, (*all->targets)[0]); }).c_str());

    // Game mode 1: a group not shown there stays off; the others show.
    manager->HideAll();
    GameFlowController::get_Instance()->set_GameMode(1);
    manager->ShowAll();
    Trace("mode 1: enabled %d %d %d", near->enabled, all->enabled, manager->GetGroup(13)->enabled);
    GameFlowController::get_Instance()->set_GameMode(0);
    manager->ShowAll();
    Trace("mode 0: enabled %d %d %d", near->enabled, all->enabled, manager->GetGroup(13)->enabled);
}

TEST_F(TargetIndicatorTest, GroupsShowTheNearestFirstOrAllInOrderAndRefreshTheFrameAfterAChange)
{
    const ArenaRun run = Run(&Groups);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // Three nearest to the player, nearest first; kind 9 all, as added.
        "2 kind 0: d, b, e; kind 9: p, q, r; pooled 2",
        "6 added: kind 9: p, q, r, s",
        "16 nearest destroyed, 14 frames on: kind 0: gone, b, e",
        "17 15 frames on: kind 0: b, e, c",
        "17 kind 5 without a group: add raises System.Collections.Generic.KeyNotFoundException, "
        "remove raises System.Collections.Generic.KeyNotFoundException",
        "17 mode 1: enabled 1 1 0",
        "17 mode 0: enabled 1 1 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The marks: a stored mark shows on a widget that binds its target afresh;
// a widget released and bound again to the target it showed keeps its
// marks hidden; marking a target of another group than the first shows
// nothing until a widget binds it.
void Marks(GameArena& arena)
{
    MakeCore({});
    MakeCamera();
    TargetIndicatorManager* manager = MakeManager({{0, 1, true}, {9, 0, true}});
    manager->get_gameObject()->SetActive(true);
    GameObject* marked = Target("marked", Vector3(30.0f, 0.0f, 17.0f));
    manager->SetEffectMark(true, marked);
    manager->AddTarget(0, marked);
    // Kind 9 takes the other seven pooled widgets.
    const char* others[] = {"o1", "o2", "o3", "o4", "o5", "o6", "o7"};
    for (const char* name : others)
        manager->AddTarget(9, Target(name, Vector3(-30.0f, 0.0f, 17.0f)));
    manager->ShowAll();
    arena.StepFrames(1);
    TargetIndicatorGroup* first = manager->GetGroup(0);
    TargetIndicatorGroup* second = manager->GetGroup(9);
    TargetIndicator* widget = (*first->indicators)[0];
    Trace("bound: %s, effect mark %d, pooled %d", Shown(first).c_str(), widget->effectMark->get_activeSelf(),
          manager->get_Pool()->GetCount());

    manager->SetBehaviourMark(true, marked);
    manager->SetBehaviourMark(true, (*second->targets)[0]);
    Trace("behaviour marks: first group's widget %d, second group's widget %d",
          widget->behaviourMark->get_activeSelf(), (*second->indicators)[0]->behaviourMark->get_activeSelf());

    first->Hide(manager);
    Trace("released: tracking %d, pooled %d", widget->get_Tracking(), manager->get_Pool()->GetCount());
    first->Show();
    arena.StepFrames(1);
    Trace("shown again: same widget %d, %s, effect mark %d, behaviour mark %d", (*first->indicators)[0] == widget,
          Shown(first).c_str(), widget->effectMark->get_activeSelf(), widget->behaviourMark->get_activeSelf());
}

TEST_F(TargetIndicatorTest, StoredMarksShowOnlyOnAWidgetThatBindsItsTargetAfresh)
{
    const ArenaRun run = Run(&Marks);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // Marked before any widget showed it: the widget binding it afresh shows the mark.
        "1 bound: marked, effect mark 1, pooled 0",
        // Only the first group's widgets are marked at once.
        "1 behaviour marks: first group's widget 1, second group's widget 0",
        "1 released: tracking 0, pooled 1",
        // The same widget back on the same target: its marks stay hidden.
        "2 shown again: same widget 1, marked, effect mark 0, behaviour mark 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The wake-up: a kind listed twice raises the dictionary's duplicate-key
// error; a missing prefab is reported and makes no widgets.
void WakeUpErrors(GameArena& arena)
{
    MakeCore({});
    GameObject* object = GameObject::New(NewString("Broken Indicators"));
    object->SetActive(false);
    TargetIndicatorManager* manager = object->AddComponent<TargetIndicatorManager>();
    for (int i = 0; i < 2; ++i)
    {
        TargetIndicatorGroup* group = Nuvra::Vorpex::New<TargetIndicatorGroup>();
        group->kind = 4;
        manager->groups->Add(group);
    }
    Trace("kind 4 twice: %s; pooled %d", Raised([&] { manager->SetUp(); }).c_str(), manager->get_Pool()->GetCount());
    manager->groups->Clear();
    manager->SetUp();
    Trace("no prefab: pooled %d, active %d", manager->get_Pool()->GetCount(), object->get_activeSelf());
    arena.StepFrames(1);
}

TEST_F(TargetIndicatorTest, AKindListedTwiceFailsTheWakeUpAndAMissingPrefabMakesNoWidgets)
{
    const ArenaRun run = Run(&WakeUpErrors);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 kind 4 twice: System.ArgumentException; pooled 0",
        "0 no prefab: pooled 0, active 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_EQ(ErrorsAfterStartUp(run),
              std::vector<std::string>{"0 error Target indicators: the indicator prefab is missing or has no TargetIndicator."});
}
class TargetIndicatorContentTest : public GameContentArenaTest<TargetIndicatorContentTest>
{
public:
    static constexpr const char* kBundleName = "indicators-main";
};

// The game's main scene: the manager under the UI root has woken with its
// groups and pool and switched itself off; the callers' entry points reach
// it through the UI services, for every kind the game's objects use.
void MainScene(GameArena& arena)
{
    arena.StepFrames(3);
    TargetIndicatorManager* manager = TargetIndicatorManager::get_Instance();
    arena.Expect(NuvraEngine::Object::op_Implicit(manager), "the main scene's indicator manager");
    if (!NuvraEngine::Object::op_Implicit(manager))
        return;
    TargetIndicator* first = (*manager->get_Pool())[0];
    Trace("pooled %d, first %s under %s, scale %.2f, active %d", manager->get_Pool()->GetCount(),
          Utf8(first->get_gameObject()->get_name()).c_str(),
          Utf8(first->get_transform()->get_parent()->get_gameObject()->get_name()).c_str(),
          first->get_transform()->get_localScale().x, manager->get_gameObject()->get_activeSelf());
    GameObject* target = Target("tracked", Vector3(0.0f, 0.0f, 0.0f));
    std::string line;
    for (int32_t i = 0; i < manager->get_Groups()->GetCount(); ++i)
    {
        TargetIndicatorGroup* group = (*manager->get_Groups())[i];
        TargetIndicatorManager::AddTarget(target, group->kind);
        line += " " + std::to_string(group->kind) + ":" + std::to_string(group->targets->GetCount());
        TargetIndicatorManager::RemoveTarget(target, group->kind);
        line += "/" + std::to_string(group->targets->GetCount());
    }
    Trace("groups added/removed:%s", line.c_str());
}

TEST_F(TargetIndicatorContentTest, TheMainSceneWakesTheManagerAndTheGameReachesEveryGroupItUses)
{
    const ArenaRun run = Run(&MainScene);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "3 pooled 8, first TargetIndicator #0 under Indicator Root, scale 0.75, active 0",
        "3 groups added/removed: 9:1/0 0:1/0 10:1/0 13:1/0 14:1/0 1:1/0 2:1/0 3:1/0 4:1/0 5:1/0 8:1/0 12:1/0 16:1/0 6:1/0 7:1/0 11:1/0 "
        "15:1/0 17:1/0 18:1/0 19:1/0 20:1/0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
}
} // namespace
} // namespace Game::Testing
