// The game camera of the game's own main scene, on the built Data folder:
// its shake presets are data objects below Resources that the scene names,
// and they reach the camera's fields with their stored numbers, so a
// default shake runs on its profile instead of ending with an error.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/GameCamera.h"
#include "Game/World/Camera/CamShake.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
class CameraShakePresetArenaTest : public GameContentArenaTest<CameraShakePresetArenaTest>
{
public:
    static constexpr const char* kBundleName = "camera-shake-presets-main";
};

std::string Describe(const char* name, ShakeProfile* profile)
{
    if (profile == nullptr)
        return std::string(name) + " missing";
    char text[128];
    std::snprintf(text, sizeof(text), "%s %d %.2f %.2f %.2f %d", name, profile->frequency, profile->startAmplitude,
                  profile->endAmplitude, profile->duration, profile->easeKind);
    return text;
}

void ShakeOnThePresets(GameArena& arena)
{
    arena.StepFrames(1);
    GameCamera* camera = EntityRegistry::get_Instance()->get_GameCamera();
    arena.Expect(camera != nullptr, "the main scene has its game camera");
    if (camera == nullptr)
        return;
    GetGameTrace().Record(Describe("normal", camera->normalShakePreset));
    GetGameTrace().Record(Describe("strong", camera->strongShakePreset));
    GetGameTrace().Record(Describe("test", camera->testShakePreset));
    camera->disableShake = false;
    camera->AddDefaultShake(true);
    camera->AddDefaultShake(false);
    arena.StepFrames(3);
}

TEST_F(CameraShakePresetArenaTest, TheScenesShakePresetsReachTheCameraAndItsShakesRunOnThem)
{
    const ArenaRun run = Run(&ShakeOnThePresets);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log) << ::testing::PrintToString(run.m_Trace);
    const std::vector<std::string> expected = {
        "1 normal 30 0.15 0.00 0.25 2",
        "1 strong 30 0.40 0.00 0.40 3",
        "1 test 20 0.30 0.10 1.00 5",
    };
    EXPECT_EQ(run.m_Trace, expected);
    for (const std::string& entry : run.m_Log)
        EXPECT_EQ(entry.find("lost its shake profile"), std::string::npos) << entry;
}
} // namespace
} // namespace Game::Testing
