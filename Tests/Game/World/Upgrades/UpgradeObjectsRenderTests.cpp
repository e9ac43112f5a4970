// The guards and the sentry's satellites drawn by the engine's OpenGL ES
// renderer on Mesa: in a rendered arena run the player holds two orbit
// guards and a sentry beside it opens its spiral of three satellites; one
// second in, the main camera, turned to look straight down, renders a
// frame that is written as a PNG beside the test output. The objects'
// own positions, projected through that camera, must show their colours;
// the free points between them on their circles show the clear colour.

#include "Tests/Game/World/Upgrades/UpgradeObjectsArena.h"

#include "Game/Combat/Skills/Placed/TurretTotemSkill.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/Shot/CompanionUpgrade.h"
#include "Game/World/Upgrades/OrbitGuard.h"
#include "Game/World/Upgrades/Sentry.h"
#include "Game/World/Upgrades/SentrySatellite.h"
#include "Tests/Support/PngFileReading.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

constexpr int kWidth = 480;
constexpr int kHeight = 240;
constexpr float kGuardRadius = 2.5f;
const Vector3 kSentryAt(10.0f, 0.0f, 0.0f);

// The colours of the test prefabs' unlit materials and the arena camera's
// clear colour, as bytes.
constexpr int kGuardColour[3] = {51, 230, 77};
constexpr int kSatelliteColour[3] = {230, 204, 51};
constexpr int kClearColour[3] = {92, 28, 46};

// Kept across frames where the collector sees them.
struct Cast
{
    OrbitGuard* m_Guards[2];
    Sentry* m_Sentry;
    PlayerCharacter* m_Player;
};
Cast* s_Cast = nullptr;
// Where the child writes the frame; set before the run.
std::string s_FramePath;

TurretTotemSkill* SentryData(GameObject* satellitePrefab)
{
    TurretTotemSkill* skill = Nuvra::Vorpex::New<TurretTotemSkill>();
    skill->level = 2;
    skill->satelliteLevel = 2;
    skill->satelliteCount = 3;
    skill->totemStartDelay = 0.5f;
    skill->totemLifetimeLevel2 = 4.0f;
    skill->fireInterval = 0.8f;
    skill->searchReach = 6.0f;
    skill->fireRangeLevel2 = 6.0f;
    skill->satellitePrefab = satellitePrefab;
    skill->satelliteFireInterval = 0.6f;
    skill->satelliteSearchRange = 5.0f;
    skill->satelliteAngularSpeed = 2.0f;
    skill->satelliteRadiusGrowth = 0.6f;
    skill->satelliteMaxRadius = 2.0f;
    return skill;
}

// "<kind> <screen x> <screen y> <distance from its centre>" for the parent
// to probe; screen points count from the bottom left, as the PNG reads back.
void Probe(NuvraEngine::Camera* view, const char* kind, Vector3 at, Vector3 centre)
{
    const Vector3 screen = view->WorldToScreenPoint(at);
    const Vector3 flat(at.x - centre.x, 0.0f, at.z - centre.z);
    Trace("%s %.1f %.1f %.3f", kind, screen.x, screen.y, flat.get_magnitude());
}

// The point on the circle around centre through at, turned by the angle
// (radians) about the vertical.
Vector3 Turned(Vector3 at, Vector3 centre, float angle)
{
    const float x = at.x - centre.x;
    const float z = at.z - centre.z;
    return Vector3(centre.x + x * std::cos(angle) - z * std::sin(angle), at.y,
                   centre.z + x * std::sin(angle) + z * std::cos(angle));
}

void GuardsAndSpiral(GameArena& arena)
{
    FakeServices fakes;
    static Cast cast;
    s_Cast = &cast;
    cast.m_Player = MakeArenaPlayer(arena);
    HoldPlayerTime(cast.m_Player, 1.0f);

    // The arena's camera turned to look straight down on the player and the
    // sentry, 12 units across and 24 wide.
    NuvraEngine::Camera* view = NuvraEngine::Camera::get_main();
    arena.Expect(Object::op_Implicit(view), "the arena has a main camera");
    if (!Object::op_Implicit(view))
        return;
    view->set_orthographic(true);
    view->set_orthographicSize(6.0f);
    view->get_transform()->set_position(Vector3(5.0f, 20.0f, 0.0f));
    view->get_transform()->LookAt(Vector3(5.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f));

    GameObject* guardPrefab = NuvraEngine::Resources::Load<GameObject>(NewString("Upgrades/Render/Guard"));
    GameObject* satellitePrefab = NuvraEngine::Resources::Load<GameObject>(NewString("Upgrades/Render/Satellite"));
    arena.Expect(Object::op_Implicit(guardPrefab) && Object::op_Implicit(satellitePrefab), "the prefabs load");
    if (!Object::op_Implicit(guardPrefab) || !Object::op_Implicit(satellitePrefab))
        return;

    CompanionUpgrade* companions = Nuvra::Vorpex::New<CompanionUpgrade>();
    companions->OrbitSpeed = 30.0f;
    companions->OrbitRadius = kGuardRadius;
    companions->OrbitHeight = 1.0f;
    companions->HitInterval = 0.5f;
    companions->Damage = 5;
    for (int at = 0; at < 2; ++at)
    {
        GameObject* made = Object::Instantiate<GameObject>(guardPrefab);
        cast.m_Guards[at] = made->GetComponent<OrbitGuard>();
        cast.m_Guards[at]->Init(companions);
        cast.m_Guards[at]->angle = 180.0f * static_cast<float>(at);
        companions->CompanionList->Add(cast.m_Guards[at]);
    }

    GameObject* sentryObject = GameObject::New(NewString("Sentry"));
    sentryObject->get_transform()->set_position(kSentryAt);
    cast.m_Sentry = sentryObject->AddComponent<Sentry>();
    cast.m_Sentry->Initialise(SentryData(satellitePrefab));

    // A second in: the guards have gone half round, the spiral is opening.
    arena.StepFrames(59);
    arena.CaptureFrame(s_FramePath);
    Trace("camera width %d", view->get_pixelWidth());

    const Vector3 centre = cast.m_Player->get_transform()->get_position();
    for (OrbitGuard* guard : cast.m_Guards)
    {
        const Vector3 at = guard->get_transform()->get_position();
        Probe(view, "guard", at, centre);
        // A quarter turn on from each guard its circle is empty.
        Probe(view, "clear", Turned(at, centre, 1.5708f), centre);
    }
    const int32_t count = cast.m_Sentry->satellites->GetCount();
    for (int32_t at = 0; at < count; ++at)
    {
        const Vector3 p = (*cast.m_Sentry->satellites)[at]->get_transform()->get_position();
        Probe(view, "satellite", p, kSentryAt);
        // Halfway to the next of the three on the same turn of the spiral.
        Probe(view, "clear", Turned(p, kSentryAt, 1.0472f), kSentryAt);
    }
}

struct ProbeLine
{
    std::string m_Kind;
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_Distance = 0.0f;
};

std::vector<ProbeLine> Probes(const std::vector<std::string>& trace)
{
    std::vector<ProbeLine> probes;
    for (const std::string& line : trace)
    {
        std::istringstream in(line);
        std::string frame;
        ProbeLine probe;
        in >> frame >> probe.m_Kind;
        if (probe.m_Kind != "guard" && probe.m_Kind != "satellite" && probe.m_Kind != "clear")
            continue;
        in >> probe.m_X >> probe.m_Y >> probe.m_Distance;
        probes.push_back(probe);
    }
    return probes;
}

const int* ColourOf(const std::string& kind)
{
    return kind == "guard" ? kGuardColour : kind == "satellite" ? kSatelliteColour : kClearColour;
}

class UpgradeObjectsRender : public CoreArenaTest
{
};

TEST_F(UpgradeObjectsRender, TheGuardsAndTheSatelliteSpiralShowWhereTheObjectsAre)
{
    s_FramePath = std::string(NUVRA_GAME_TEST_ROOT) + "/UpgradeObjectsFrame.png";
    std::remove(s_FramePath.c_str());
    const ArenaRun run = GameArena::RunRendered(s_Bundle->GetPath(), &GuardsAndSpiral, kWidth, kHeight);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
    ASSERT_FALSE(run.m_Trace.empty());
    EXPECT_EQ(run.m_Trace[0], "61 camera width 480");

    const std::vector<ProbeLine> probes = Probes(run.m_Trace);
    int guards = 0;
    int satellites = 0;
    float spiral = -1.0f;
    for (const ProbeLine& probe : probes)
    {
        if (probe.m_Kind == "guard")
        {
            ++guards;
            EXPECT_NEAR(probe.m_Distance, kGuardRadius, 0.01f) << "a guard off its orbit";
        }
        if (probe.m_Kind == "satellite")
        {
            ++satellites;
            // All three on one turn of the spiral, past its start and short of
            // its full width.
            if (spiral < 0.0f)
                spiral = probe.m_Distance;
            EXPECT_NEAR(probe.m_Distance, spiral, 0.01f);
            EXPECT_GT(probe.m_Distance, SentrySatellite::kStartRadius + 0.1f);
            EXPECT_LT(probe.m_Distance, 2.0f - 0.1f);
        }
    }
    EXPECT_EQ(guards, 2);
    EXPECT_EQ(satellites, 3);

    Nuvra::Testing::DecodedPNG png;
    ASSERT_TRUE(Nuvra::Testing::DecodePNGFile(s_FramePath, png)) << s_FramePath;
    ASSERT_EQ(png.m_Width, kWidth);
    ASSERT_EQ(png.m_Height, kHeight);
    for (const ProbeLine& probe : probes)
    {
        const int x = static_cast<int>(std::lround(probe.m_X));
        const int y = static_cast<int>(std::lround(probe.m_Y));
        ASSERT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight) << probe.m_Kind << " off screen at " << x << " " << y;
        const uint8_t* pixel = png.At(x, y);
        const int* colour = ColourOf(probe.m_Kind);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_LE(std::abs(pixel[channel] - colour[channel]), 3)
                << probe.m_Kind << " at " << x << " " << y << ": channel " << channel << " is "
                << static_cast<int>(pixel[channel]);
    }
}
} // namespace
} // namespace Game::Testing
