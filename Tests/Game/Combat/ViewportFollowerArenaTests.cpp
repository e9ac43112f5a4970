// ViewportFollower in a running scene, through the arena's real main
// camera: the element's viewport position above a target in view, the
// clamped one that never leaves the border (also for targets far off to a
// side and behind the camera) and the unclamped one beside it.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Combat/Util/ViewportFollower.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Obj.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

class ViewportFollowerArenaTests : public CoreArenaTest
{
};

constexpr float kBorder = 0.05f;

ViewportFollower* MakeFollower(const char* name, NuvraEngine::Transform* target, bool clamp)
{
    GameObject* object = GameObject::New(NewString(name));
    object->SetActive(false);
    ViewportFollower* follower = object->AddComponent<ViewportFollower>();
    follower->target = target;
    follower->clampToScreen = clamp;
    follower->clampBorder = kBorder;
    if (!clamp)
    {
        // The same camera, named instead of found.
        follower->useMainCamera = false;
        follower->cameraToUse = NuvraEngine::Camera::get_main();
    }
    object->SetActive(true);
    return follower;
}

std::string Place(ViewportFollower* follower)
{
    const Vector3 p = follower->get_transform()->get_position();
    char text[96];
    std::snprintf(text, sizeof(text), "(%.3f, %.3f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return text;
}

void FollowsTargets(GameArena& arena)
{
    FakeServices fakes;
    static NuvraEngine::Obj<NuvraEngine::Transform> target;
    static NuvraEngine::Obj<ViewportFollower> clamped;
    static NuvraEngine::Obj<ViewportFollower> free;
    target = GameObject::New(NewString("Target"))->get_transform();
    clamped = MakeFollower("Clamped", target.Get(), true);
    free = MakeFollower("Free", target.Get(), false);
    // The main camera stands at (0, 12, -10) looking along +z.
    const struct
    {
        const char* m_Where;
        Vector3 m_Position;
    } places[] = {
        {"ahead", Vector3(0.0f, 11.0f, 0.0f)},
        {"ahead left", Vector3(-3.0f, 10.0f, 10.0f)},
        {"far right", Vector3(100.0f, 12.0f, 5.0f)},
        {"far below", Vector3(2.0f, -80.0f, 5.0f)},
        {"behind", Vector3(0.0f, 11.0f, -20.0f)},
        {"behind right", Vector3(30.0f, 11.0f, -40.0f)},
    };
    for (const auto& place : places)
    {
        target->set_position(place.m_Position);
        arena.StepFrames(1);
        const Vector3 p = clamped->get_transform()->get_position();
        arena.Expect(p.x >= kBorder && p.x <= 1.0f - kBorder && p.y >= kBorder && p.y <= 1.0f - kBorder,
                     "the clamped element stays inside the border");
        Trace("%s: clamped %s, free %s", place.m_Where, Place(clamped.Get()).c_str(), Place(free.Get()).c_str());
    }
    // Without its target the element stays where it was.
    NuvraEngine::Object::Destroy(target->get_gameObject());
    arena.StepFrames(2);
    Trace("target gone: clamped %s", Place(clamped.Get()).c_str());
}

TEST_F(ViewportFollowerArenaTests, AClampedElementStaysInsideItsBorderAlsoForTargetsBehindTheCamera)
{
    const ArenaRun run = Run(&FollowsTargets);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    // Behind the camera the clamped element is projected one unit in
    // front; the free one is mirrored (behind right shows on the left).
    const std::vector<std::string> expected = {
        "1 ahead: clamped (0.500, 0.500, 10.00), free (0.500, 0.500, 10.00)",
        "2 ahead left: clamped (0.427, 0.457, 20.00), free (0.427, 0.457, 20.00)",
        "3 far right: clamped (0.950, 0.558, 15.00), free (3.746, 0.558, 15.00)",
        "4 far below: clamped (0.565, 0.050, 15.00), free (0.565, -4.754, 15.00)",
        "5 behind: clamped (0.500, 0.500, 1.00), free (0.500, 0.500, -10.00)",
        "6 behind right: clamped (0.950, 0.500, 1.00), free (0.013, 0.500, -30.00)",
        "8 target gone: clamped (0.950, 0.500, 1.00)",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
