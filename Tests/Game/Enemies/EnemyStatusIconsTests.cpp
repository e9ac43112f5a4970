// Status icons and material swaps on the test content's boss, with its own
// gauge and without one: head icons counted per prefab and laid out in a
// row across the camera's view, each re-aligned after every layout; stacked
// icons closing up along their line; renderers swapped and given back, a
// renderer added later keeping the swap, every material shown in white.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemyPrefabs.h"

#include "Game/Combat/Effects/ControlEffects.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/StatusIcon.h"
#include "Game/Player/GameCamera.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Game/UI/GaugeBar.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Quaternion.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::Vector3;

// A core whose game camera looks from (3, 8, -4): the row runs along
// (-0.8, 0, -0.6), across the view.
void CoreWithCamera(GameArena& arena)
{
    // Has to come before the lookup below, which uses the camera object without checking that it
    // was found.
    MakeCore({.m_FlowController = true});
    GameCamera* camera = GameObject::Find(NewString(Names::kCameraObject))->AddComponent<GameCamera>();
    // The row's direction follows from the horizontal part (3, 0, -4), which is 5 long. Turned a
    // quarter, it gives (-0.8, 0, -0.6), and the product of the two is 0.
    camera->baseOffset = Vector3(3.0f, 8.0f, -4.0f);
    camera->get_transform()->set_rotation(NuvraEngine::Quaternion::Euler(50.0f, -35.0f, 0.0f));
    arena.StepFrames(1);
}

// Whether the icon turned to the camera's rotation.
bool FacesView(GameObject* icon)
{
    GameObject* camera = GameObject::Find(NewString(Names::kCameraObject));
    // A quaternion and its negative stand for the same rotation, hence the absolute value. The
    // limit of 0.9999 allows a difference of about 1.6 degrees.
    return std::fabs(NuvraEngine::Quaternion::Dot(icon->get_transform()->get_rotation(),
                                                  camera->get_transform()->get_rotation())) > 0.9999f;
}

// To the hundredth, a rounding error below 0 shown as 0.
double Hundredths(float value) { return std::round(value * 100.0) / 100.0 + 0.0; }

// Given relative to an anchor, so that the expected lines do not depend on where the boss stands.
std::string Offset(Vector3 at, Vector3 from)
{
    char text[48];
    std::snprintf(text, sizeof(text), "%.2f %.2f %.2f", Hundredths(at.x - from.x), Hundredths(at.y - from.y),
                  Hundredths(at.z - from.z));
    return text;
}

class EnemyStatusIconsTest : public CoreArenaTest
{
};

// The icon's own count of re-alignments. It tells how many layouts an icon has been through, which
// positions alone would not show. The object must carry a StatusIcon.
int32_t Realigns(GameObject* icon) { return icon->GetComponent<StatusIcon>()->realigns; }

void HeadIcons(GameArena& arena)
{
    FakeServices fakes;
    CoreWithCamera(arena);
    auto* balance = GameObject::New(NewString("Balance"))->AddComponent<BalanceSettings>();
    // Set before the stuns are registered, as this is the prefab both of them ask for.
    balance->StunIcon = StatusIconPrefab("Stun");

    // Two stuns ask for one icon prefab: one icon, gone with the last stun.
    EnemyCharacter* stunned = SpawnEnemyPrefab("WardenGauge");
    TimedEffect* first = stunned->RegisterHitEffect(StunEffect::New(NewString("BoltStun"), true, 2.0f), true, true);
    TimedEffect* second = stunned->RegisterHitEffect(StunEffect::New(NewString("SlamStun"), true, 2.0f), true, true);
    // The three counts are strung together as digits, so "110" reads as one icon with both stuns,
    // one after the first ended and none after the second.
    std::string counts = std::to_string(stunned->attachedObjects->get_Count());
    first->End(stunned);
    counts += std::to_string(stunned->attachedObjects->get_Count());
    second->End(stunned);
    counts += std::to_string(stunned->attachedObjects->get_Count());
    Trace("two stuns, first ended, second ended: head icons %s", counts.c_str());

    for (const char* prefab : {"WardenGauge", "Warden"})
    {
        EnemyCharacter* boss = SpawnEnemyPrefab(prefab);
        // The boss moves before the anchor is read and before any icon is added, so that all
        // positions are taken at the same place.
        boss->get_transform()->set_position(Vector3(10.0f, 0.0f, 4.0f));
        GaugeBar* gauge = boss->health->bar;
        const bool hasGauge = Object::op_Implicit(gauge);
        // Tells where the row's centre is expected. Without a gauge only x and z are meant to
        // match, and the height of 3.5 shows in the expected offsets.
        const Vector3 anchor =
            hasGauge ? gauge->get_transform()->get_position() + Vector3(0.0f, boss->health->barOffset.y + 0.35f, 0.0f)
                     : boss->get_BodyTransform()->get_position();
        std::vector<GameObject*> icons;
        for (const char* name : {"Stun", "Slow", "Stagger"})
        {
            boss->AddHeadIcon(StatusIconPrefab(name));
            // The newest icon is the last value of the map, which keeps the order of adding. This
            // holds because the three prefabs differ; a repeated one would add no entry and the
            // line would fetch an older icon.
            icons.push_back(boss->attachedObjects->GetValueAt(boss->attachedObjects->get_Count() - 1));
        }
        // Reads the position at each call, so the same helper shows the row again after icons have
        // been removed, against the unchanged anchor.
        auto at = [&](GameObject* icon) { return Offset(icon->get_transform()->get_position(), anchor); };
        NuvraEngine::Transform* parent = icons[0]->get_transform()->get_parent();
        // Each addition lays out the whole row again, so the first icon is re-aligned three times
        // and the last once. Three icons stand one unit apart around the centre, the first at
        // +(0.80, 0.60).
        Trace("%s three icons: %s | %s | %s, under the %s, realigned %d %d %d, facing the view %d", prefab, at(icons[0]).c_str(),
              at(icons[1]).c_str(), at(icons[2]).c_str(),
              hasGauge && parent == gauge->get_transform() ? "gauge"
              : parent == boss->get_transform()            ? "enemy"
                                                           : "?",
              Realigns(icons[0]), Realigns(icons[1]), Realigns(icons[2]),
              FacesView(icons[0]) && FacesView(icons[1]) && FacesView(icons[2]));
        // A second request for a shown prefab adds nothing and lays out nothing.
        boss->AddHeadIcon(StatusIconPrefab("Slow"));
        // Takes back one of two requests, so the icon stays. The re-align count still being 3
        // proves that neither call laid the row out.
        boss->RemoveHeadIcon(StatusIconPrefab("Slow"));
        Trace("%s slow asked twice, once removed: icons %d, realigned %d", prefab, boss->attachedObjects->get_Count(),
              Realigns(icons[0]));
        // The last request goes and the icon with it. The other two close up to half a unit either
        // side of the centre, 0.5 x 0.8 = 0.40 and 0.5 x 0.6 = 0.30. The removed icon is not read
        // again.
        boss->RemoveHeadIcon(StatusIconPrefab("Slow"));
        Trace("%s slow removed: %s | %s, realigned %d %d", prefab, at(icons[0]).c_str(), at(icons[2]).c_str(),
              Realigns(icons[0]), Realigns(icons[2]));
    }
    arena.StepFrames(1);
}

TEST_F(EnemyStatusIconsTest, HeadIconsAreCountedPerPrefabAndRowedAcrossTheViewAboveTheGaugeOrAtHeightThreePointFive)
{
    const ArenaRun run = Run(&HeadIcons);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // With the gauge the anchor is the gauge's height + its offset + 0.35;
    // without, the body's x and z at world height 3.5.
    const std::vector<std::string> expected = {
        "1 two stuns, first ended, second ended: head icons 110",
        "1 WardenGauge three icons: 0.80 0.00 0.60 | 0.00 0.00 0.00 | -0.80 0.00 -0.60, under the gauge, realigned 3 2 "
        "1, facing the view 1",
        "1 WardenGauge slow asked twice, once removed: icons 3, realigned 3",
        "1 WardenGauge slow removed: 0.40 0.00 0.30 | -0.40 0.00 -0.30, realigned 4 2",
        "1 Warden three icons: 0.80 3.50 0.60 | 0.00 3.50 0.00 | -0.80 3.50 -0.60, under the enemy, realigned 3 2 1, "
        "facing the view 1",
        "1 Warden slow asked twice, once removed: icons 3, realigned 3",
        "1 Warden slow removed: 0.40 3.50 0.30 | -0.40 3.50 -0.30, realigned 4 2",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void StackedIcons(GameArena& arena)
{
    FakeServices fakes;
    CoreWithCamera(arena);
    EnemyCharacter* boss = SpawnEnemyPrefab("WardenGauge");
    boss->get_transform()->set_position(Vector3(-3.0f, 0.0f, 2.0f));
    GameObject* charge = StatusIconPrefab("Stagger");
    // The same prefab three times gives three icons: unlike head icons, stacked ones are not
    // counted per prefab.
    for (int count = 0; count < 3; ++count)
        boss->AddStackIcon(charge);
    // Fetched before the removal, since afterwards index 0 is the next icon.
    GameObject* oldest = (*boss->spawnedObjects)[0];
    boss->RemoveStackIcon();
    // The removed object gets a frame to go before its old reference is tested.
    arena.StepFrames(1);
    const Vector3 gauge = boss->health->bar->get_transform()->get_position();
    // The start of the line, 0.45 above the bar's own offset, where the head icons' row has 0.35.
    // The front icon must lie exactly here once the line has closed up.
    const Vector3 base = gauge + Vector3(0.0f, boss->health->barOffset.y + 0.45f, 0.0f);
    GameObject* front = (*boss->spawnedObjects)[0];
    GameObject* next = (*boss->spawnedObjects)[1];
    // The front icon was added second and has seen two additions and one removal, which makes 3
    // layouts. The one behind it has seen one addition and the removal, which makes 2.
    Trace("three stacked, oldest removed: %d left, oldest gone %d, first at %s, second at %s, realigned %d %d",
          boss->spawnedObjects->GetCount(), !Object::op_Implicit(oldest),
          Offset(front->get_transform()->get_position(), base).c_str(),
          Offset(next->get_transform()->get_position(), base).c_str(), Realigns(front), Realigns(next));
    // Two icons are left and three removals follow, so the last one meets an empty list and must
    // do nothing.
    boss->RemoveStackIcon();
    boss->RemoveStackIcon();
    boss->RemoveStackIcon();
    Trace("all removed and one more: %d left", boss->spawnedObjects->GetCount());
    arena.StepFrames(1);
}

// The step between icons comes from the line's length of about 9.43: 0.66 / 9.43 is about 0.07,
// and that times (4.93, 7.46, -3) gives (0.34, 0.52, -0.21).
TEST_F(EnemyStatusIconsTest, StackedIconsCloseUpAlongTheirSlantedLineWhenTheOldestGoes)
{
    const ArenaRun run = Run(&StackedIcons);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The line: the camera offset (3, 8, -4) turned by (60, 90, 0) is
    // (4.93, 7.46, -3), normalised and 0.66 long.
    const std::vector<std::string> expected = {
        "2 three stacked, oldest removed: 2 left, oldest gone 1, first at 0.00 0.00 0.00, second at 0.34 0.52 -0.21, "
        "realigned 3 2",
        "2 all removed and one more: 0 left",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

std::string Shown(EnemyCharacter* enemy)
{
    std::string text;
    for (int32_t at = 0; at < enemy->renderers->GetCount(); ++at)
    {
        NuvraEngine::Renderer* renderer = (*enemy->renderers)[at];
        // A destroyed renderer keeps its place in the list, so it is named "gone" and the entries
        // after it keep their positions.
        if (!Object::op_Implicit(renderer))
        {
            text += (at == 0 ? "" : ", ") + std::string("gone");
            continue;
        }
        // The shared slot: reading the renderer's own material would copy it.
        NuvraEngine::Material* material = renderer->get_sharedMaterial();
        const NuvraEngine::Color colour = material->get_color();
        char line[96];
        std::snprintf(line, sizeof(line), "%s%s %.1f %.1f %.1f", at == 0 ? "" : ", ",
                      Utf8(material->get_name()).c_str(), colour.r, colour.g, colour.b);
        text += line;
    }
    return text;
}

void MaterialSwaps(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    arena.StepFrames(1);
    EnemyCharacter* boss = SpawnEnemyPrefab("Warden");
    auto* swap = NuvraEngine::Resources::Load<NuvraEngine::Material>(NewString("StatusIcons/SwapMaterial"));
    Trace("before: %s", Shown(boss).c_str());
    // Must come before the swap, or the array would hold the swap material. It covers the three
    // renderers present now, and the restore relies on that.
    System::ArrayOf<NuvraEngine::Material*>* saved = boss->CaptureRendererMaterials();
    boss->SetRendererMaterial(swap);
    Trace("swapped: %s", Shown(boss).c_str());
    // A renderer that joins after the capture, and one that goes.
    GameObject* late = GameObject::New(NewString("Late Part"));
    late->get_transform()->set_parent(boss->get_transform());
    NuvraEngine::Renderer* added = late->AddComponent<NuvraEngine::MeshRenderer>();
    // Given the swap material directly and not through SetRendererMaterial, so nothing paints it
    // white.
    added->set_material(swap);
    // Joins at the end of the list, behind the captured three, so the saved array holds no
    // material for it.
    boss->renderers->Add(added);
    // A renderer from the middle goes, so the restore has to skip a gap and still give the third
    // renderer its own material.
    Object::Destroy((*boss->renderers)[1]->get_gameObject());
    arena.StepFrames(1);
    boss->RestoreRendererMaterials(saved);
    Trace("restored: %s", Shown(boss).c_str());
}

TEST_F(EnemyStatusIconsTest, MaterialSwapsReachEveryRendererAndGiveBackOnlyWhatWasCapturedAllInWhite)
{
    const ArenaRun run = Run(&MaterialSwaps);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Giving back restores the material but not its colour: 0.9 0.8 0.2 comes back as white. The
    // late part still shows 0.4 0.7 1.0, so the white went to the renderers' own instances and not
    // to the loaded swap material.
    const std::vector<std::string> expected = {
        "1 before: Warden 0.9 0.8 0.2, Warden 0.9 0.8 0.2, Warden 0.9 0.8 0.2",
        "1 swapped: Frozen Swap (Instance) 1.0 1.0 1.0, Frozen Swap (Instance) 1.0 1.0 1.0, Frozen Swap (Instance) 1.0 "
        "1.0 1.0",
        // The part that went is skipped; the late one keeps the swap as it was.
        "2 restored: Warden (Instance) 1.0 1.0 1.0, gone, Warden (Instance) 1.0 1.0 1.0, Frozen Swap 0.4 0.7 1.0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
