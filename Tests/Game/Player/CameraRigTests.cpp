// The game camera rig in the running arena: it places the camera at the
// player plus its offsets, the strongest shake drives the offset on
// unscaled time and holds it between ticks, a shake whose profile is gone
// ends with an error, the profile's eases and its end, the cookie light's
// pulse, and modes 2 and 3 that leave the camera alone while the test
// shake key still queues shakes.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Core/GameNames.h"
#include "Game/Player/GameCamera.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/World/Camera/CamShake.h"

#include "Classes/Headless/ReplayFile.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Lighting/Light.h"
#include "ScriptingAPI/Math/Random.h"

#include <gc/gc.h>

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

PlayerCharacter* MakeRigPlayer(FakeServices& fakes)
{
    fakes.m_Progression.m_CharactersToSpawn = 1;
    GameObject::New(NewString("Input"))->AddComponent<InputController>();
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    return EntityRegistry::get_Instance()->GetPlayer();
}

GameCamera* MakeRig()
{
    GameCamera* rig = GameObject::Find(NewString(Names::kCameraObject))->AddComponent<GameCamera>();
    rig->followPlayer = true;
    rig->baseOffset = Vector3(0.0f, 10.0f, -6.0f);
    return rig;
}

ShakeProfile* MakeProfile(float amplitude, float duration)
{
    ShakeProfile* profile = NuvraEngine::ScriptableObject::CreateInstance<ShakeProfile>();
    profile->startAmplitude = profile->endAmplitude = amplitude;
    profile->duration = duration;
    return profile;
}

// Between a run's end and the next spawn there is no player: the rig holds
// its place and raises nothing.
void NoPlayer(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = MakeRigPlayer(fakes);
    GameCamera* rig = MakeRig();
    arena.StepFrames(2);
    const Vector3 placed = rig->get_transform()->get_position();
    EntityRegistry::get_Instance()->get_Players()->Clear();
    arena.StepFrames(5);
    Trace("no player: held %d", (rig->get_transform()->get_position() - placed).get_magnitude() < 1e-4f);
    // Back for the arena's own end, which asks for it.
    EntityRegistry::get_Instance()->get_Players()->Add(player->characterIndex, player);
}

TEST_F(CoreArenaTest, WithoutAPlayerTheRigHoldsItsPlaceAndRaisesNothing)
{
    const ArenaRun run = Run(&NoPlayer);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(run.m_Trace, std::vector<std::string>{"7 no player: held 1"});
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{});
}

void Shakes(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = MakeRigPlayer(fakes);
    GameCamera* rig = MakeRig();
    arena.StepFrames(2);
    const Vector3 body = player->get_BodyTransform()->get_position();
    const Vector3 placed = rig->get_transform()->get_position();
    Trace("placed at body + offset %d", (placed - (body + rig->baseOffset)).get_magnitude() < 1e-4f);
    NuvraEngine::Random::set_seed(7);
    // Two shakes of equal amplitude, 30 ticks a second at 60 frames a second.
    ShakeProfile* first = MakeProfile(1.0f, 10.0f);
    ShakeProfile* second = MakeProfile(1.0f, 10.0f);
    rig->AddShake(first);
    rig->AddShake(second);
    Vector3 last = rig->shakeOffset;
    int rerolls = 0;
    int heldAfterReroll = 0;
    bool previousRerolled = false;
    for (int frame = 0; frame < 60; ++frame)
    {
        arena.StepFrames(1);
        const bool rerolled = (rig->shakeOffset - last).get_magnitude() > 0.0f;
        rerolls += rerolled ? 1 : 0;
        heldAfterReroll += previousRerolled && !rerolled ? 1 : 0;
        previousRerolled = rerolled;
        last = rig->shakeOffset;
        if (frame == 0)
        {
            // The earlier shake drove the tick: its accumulator restarted,
            // the later one's kept counting.
            Trace("first accumulator %.4f, second above its interval %d", (*rig->shakes)[0]->accumulator,
                  (*rig->shakes)[1]->accumulator > (*rig->shakes)[1]->interval);
        }
    }
    Trace("rerolls in a second %d, held after a reroll %d, offset flat %d, within the amplitude %d", rerolls,
          heldAfterReroll, last.y == 0.0f, last.get_magnitude() <= 1.0f);
    // A profile that is gone ends its shake with an error.
    NuvraEngine::Object::DestroyImmediate(second);
    arena.StepFrames(1);
    Trace("shakes %d", rig->shakes->GetCount());
    NuvraEngine::Object::DestroyImmediate(first);
    arena.StepFrames(2);
    Trace("shakes %d, offset %.2f", rig->shakes->GetCount(), rig->shakeOffset.get_magnitude());
    // Switched off, a shake is not queued.
    rig->disableShake = true;
    rig->AddDefaultShake(true);
    Trace("shakes while disabled %d", rig->shakes->GetCount());
}

TEST_F(CoreArenaTest, TheEarlierOfEqualShakesDrivesTicksOnUnscaledTimeAndAShakeWithoutItsProfileEnds)
{
    const ArenaRun run = Run(&Shakes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 placed at body + offset 1",
        "3 first accumulator 0.0000, second above its interval 1",
        "62 rerolls in a second 30, held after a reroll 30, offset flat 1, within the amplitude 1",
        "63 shakes 1",
        "65 shakes 0, offset 0.00",
        "65 shakes while disabled 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // Logged during the frame that the trace line after it counts.
    const std::vector<std::string> log = {"62 error A camera shake lost its shake profile; the shake ends.",
                                          "63 error A camera shake lost its shake profile; the shake ends."};
    EXPECT_EQ(ScenarioLog(run), log);
}

void PlacementAllocations(GameArena& arena)
{
    FakeServices fakes;
    MakeRigPlayer(fakes);
    GameCamera* rig = MakeRig();
    arena.StepFrames(2);
    // A running shake, re-rolled on its ticks.
    rig->AddShake(MakeProfile(0.5f, 100.0f));
    arena.StepFrames(1);
    const size_t before = GC_get_total_bytes();
    for (int frame = 0; frame < 100; ++frame)
        rig->UpdatePlacement();
    const size_t after = GC_get_total_bytes();
    Trace("managed bytes allocated by 100 placements: %zu, shaking %d", after - before,
          rig->shakeOffset.get_magnitude() > 0.0f);
}

TEST_F(CoreArenaTest, ThePerFramePlacementAllocatesNothingWithoutNewShakes)
{
    const ArenaRun run = Run(&PlacementAllocations);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(run.m_Trace, std::vector<std::string>{"3 managed bytes allocated by 100 placements: 0, shaking 1"});
}

void ProfileEnds(GameArena&)
{
    ShakeProfile* profile = MakeProfile(0.0f, 2.0f);
    profile->endAmplitude = 1.0f;
    // At elapsed = duration the shake still answers; just after it is over.
    Trace("at the end %.2f, after %.2f", profile->Evaluate(2.0f), profile->Evaluate(2.001f));
    // The eased progress starts at 0.1: a quarter of the way gives t 0.35.
    std::string eases;
    for (int kind : {0, 1, 2, 3, 4, 5, 9})
    {
        profile->easeKind = kind;
        char value[16];
        std::snprintf(value, sizeof value, " %.4f", static_cast<double>(profile->Evaluate(0.5f)));
        eases += value;
    }
    Trace("eases%s", eases.c_str());
    // The player's saved shake strength scales the variation, not the start.
    profile->easeKind = 1;
    GameObject::New(NewString("Balance"))->AddComponent<BalanceSettings>()->SetUserScale(0.5f);
    const float half = profile->Evaluate(0.5f);
    profile->startAmplitude = 2.0f;
    Trace("at half strength %.4f, from 2 to 1 %.4f", half, profile->Evaluate(0.5f));
}

TEST_F(CoreArenaTest, AShakeProfileStillAnswersAtItsDurationAndEasesItsProgressFromATenth)
{
    const ArenaRun run = Run(&ProfileEnds);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // sqrt(0.35), 0.35, 0.35, 0.35², 0.35³, 4(0.35 - 0.35²), 0.35.
    const std::vector<std::string> expected = {"0 at the end 1.10, after -1.00",
                                               "0 eases 0.5916 0.3500 0.3500 0.1225 0.0429 0.9100 0.3500",
                                               "0 at half strength 0.1750, from 2 to 1 1.8250"};
    EXPECT_EQ(run.m_Trace, expected);
}

void FeedKey(GameArena& arena, bool down)
{
    const std::string line =
        std::string(R"({"frame": 0, "event": "key", "key": "insert", "down": )") + (down ? "true}" : "false}");
    for (const Nuvra::ReplayEvent& event : Nuvra::ParseReplayText(line).m_Events)
        arena.Feed(event);
}

void CookieAndModes(GameArena& arena)
{
    FakeServices fakes;
    MakeRigPlayer(fakes);
    GameCamera* rig = MakeRig();
    arena.StepFrames(2);
    // A prefab whose light sits on a child, as the cookie light prefab has it.
    GameObject* prefab = GameObject::New(NewString("Cookie Prefab"));
    GameObject* child = GameObject::New(NewString("Cookie"));
    child->get_transform()->set_parent(prefab->get_transform());
    child->AddComponent<NuvraEngine::Light>()->set_cookieSize(3.0f);
    rig->cookieLightPrefab = prefab;
    rig->SetCookieLight(true);
    Trace("light %d, base size %.1f, under the camera %d", rig->cookieLight != nullptr, rig->baseCookieSize,
          rig->cookieLight->get_transform()->get_parent()->get_parent() == rig->get_transform());
    rig->ScaleCookie(5.0f);
    arena.StepFrames(1);
    Trace("pulsed size %.1f", rig->cookieLight->get_cookieSize());
    arena.StepFrames(1);
    Trace("next frame %.1f", rig->cookieLight->get_cookieSize());
    rig->SetCookieLight(false);
    arena.StepFrames(1);
    Trace("light after switching off %d", rig->cookieLight != nullptr);
    // A prefab without a light leaves the cookie light empty.
    rig->cookieLightPrefab = GameObject::New(NewString("Plain Prefab"));
    rig->SetCookieLight(true);
    Trace("light from a plain prefab %d", rig->cookieLight != nullptr);

    // Parked and scripted modes leave the transform alone; the test shake
    // key still queues shakes.
    DevConsole::get_Instance()->CheatsEnabled = true;
    rig->testShakePreset = MakeProfile(0.5f, 5.0f);
    for (int mode : {2, 3})
    {
        rig->set_CameraMode(mode);
        rig->get_transform()->set_position(Vector3(1.0f, 2.0f, 3.0f));
        FeedKey(arena, true);
        arena.StepFrames(1);
        FeedKey(arena, false);
        arena.StepFrames(1);
        const Vector3 position = rig->get_transform()->get_position();
        Trace("mode %d at (%.0f, %.0f, %.0f), shakes %d", mode, position.x, position.y, position.z,
              rig->shakes->GetCount());
    }
    rig->ResetToPlayer();
    arena.StepFrames(1);
    Trace("reset: mode %d, follows %d", rig->get_CameraMode(), rig->get_FollowPlayer());
}

TEST_F(CoreArenaTest, TheCookieLightPulsesForOneFrameAndModesTwoAndThreeLeaveTheCameraWhileTheKeyStillShakes)
{
    const ArenaRun run = Run(&CookieAndModes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 light 1, base size 3.0, under the camera 1",
        "3 pulsed size 6.0",
        "4 next frame 3.0",
        "5 light after switching off 0",
        "5 light from a plain prefab 0",
        "7 mode 2 at (1, 2, 3), shakes 1",
        "9 mode 3 at (1, 2, 3), shakes 2",
        "10 reset: mode 0, follows 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}
} // namespace
} // namespace Game::Testing
