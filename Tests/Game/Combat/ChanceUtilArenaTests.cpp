// ChanceUtil in a running scene: a random source that answers exactly 1
// (the one draw no weight takes), the object and ground point under a
// screen position through the main camera, and the component's touch flag.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Combat/Util/ChanceUtil.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Screen.h"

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

// Runs ChanceUtil inside scenarios: each test hands a free function to Run and then checks what
// came back, first the exit code, then the traced lines and, in some tests, the log. A scenario
// sets up its objects or its fake source, steps frames and traces what it sees. Each traced line
// starts with the number of frames stepped so far, so moving a StepFrames call changes the
// expected text. The fake random source talks to its scenario through s_Value and s_Draws.
class ChanceUtilArenaTests : public CoreArenaTest
{
};

// The random source's unit value, as the scenario sets it; counted so the
// scenario knows the draws came from here.
float s_Value = 1.0f;
int s_Draws = 0;
float FakeValue()
{
    ++s_Draws;
    return s_Value;
}

// Builds the managed array from a braced list, so a weight row can be written inside the call that
// uses it.
ChanceUtil::IntArray* Ints(std::initializer_list<int32_t> values)
{
    ChanceUtil::IntArray* array = Nuvra::Vorpex::NewArray<int32_t>(static_cast<int32_t>(values.size()));
    int32_t index = 0;
    for (const int32_t value : values)
        (*array)[index++] = value;
    return array;
}

// The fake must be registered before the first pick, or the draws would come from the engine's own
// source and s_Draws would stay at 0.
void ADrawOfExactlyOne(GameArena& arena)
{
    Nuvra::RegisterInternalCall("NuvraEngine.Random::get_value", &FakeValue);
    s_Value = 1.0f;
    // The two picks are arguments of one call, so C++ leaves their order open; both read the same
    // s_Value, so the order cannot change the result. For (0, 4) the answer 0 is an index of
    // weight 0, which shows that it is the fallback and not a win.
    Trace("value 1: (1, 1) gives %d, (0, 4) gives %d", ChanceUtil::PickWeightedIndex(Ints({1, 1})),
          ChanceUtil::PickWeightedIndex(Ints({0, 4})));
    // Just below 1 the last weighted index takes the draw.
    s_Value = 0.99f;
    // Index 1 holds the upper half of (1, 1) and the whole of (0, 4), so 0.99 falls to it in both.
    Trace("value 0.99: (1, 1) gives %d, (0, 4) gives %d", ChanceUtil::PickWeightedIndex(Ints({1, 1})),
          ChanceUtil::PickWeightedIndex(Ints({0, 4})));
    // Four picks and four draws: each pick asks the source once, also when no weight takes the
    // draw.
    arena.Expect(s_Draws == 4, "every draw came from the fake random source");
    arena.StepFrames(1);
}

TEST_F(ChanceUtilArenaTests, ADrawOfExactlyOneFindsNoIndexAndLogsNoPick)
{
    const ArenaRun run = Run(&ADrawOfExactlyOne);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> trace = {
        "0 value 1: (1, 1) gives 0, (0, 4) gives 0",
        "0 value 0.99: (1, 1) gives 1, (0, 4) gives 1",
    };
    EXPECT_EQ(run.m_Trace, trace);
    // Two errors for four picks: they belong to the two draws of 1, and the draws of 0.99 log
    // nothing. Since 0 is also a real index, the log is what tells a failed pick from a win of
    // index 0.
    const std::vector<std::string> log = {
        "0 error ChanceUtil: no weight took the draw",
        "0 error ChanceUtil: no weight took the draw",
    };
    EXPECT_EQ(ScenarioLog(run), log);
}

// The position is the box's centre, so its faces lie half the size away on each axis.
GameObject* Box(const char* name, Vector3 position, Vector3 size)
{
    GameObject* object = GameObject::New(NewString(name));
    object->get_transform()->set_position(position);
    object->AddComponent<NuvraEngine::BoxCollider>()->set_size(size);
    return object;
}

std::string PointText(Vector3 point)
{
    char text[96];
    std::snprintf(text, sizeof(text), "(%.2f, %.2f, %.2f)", static_cast<double>(point.x), static_cast<double>(point.y),
                  static_cast<double>(point.z));
    return text;
}

// Aims one pick at a box and one at empty space, and asks for both the object and the point each
// time, so the two look-ups are checked against each other.
void PicksUnderTheScreen(GameArena& arena)
{
    FakeServices fakes;
    // The arena's main camera stands at (0, 12, -10) looking along +z: the
    // screen's centre looks at a crate straight ahead, its top at nothing.
    Box("Crate", Vector3(0.0f, 12.0f, 5.0f), Vector3(2.0f, 2.0f, 2.0f));
    // This box stands between the camera and the crate, with its front face at z = -1. Without the
    // mask it would be hit first, so finding the crate proves that layer 2 is skipped.
    GameObject* ignored = Box("Ignored", Vector3(0.0f, 12.0f, 0.0f), Vector3(2.0f, 2.0f, 2.0f));
    // Layer 2 is the one the picks' mask leaves out.
    ignored->set_layer(2);
    arena.StepFrames(1);
    const float x = static_cast<float>(NuvraEngine::Screen::get_width()) * 0.5f;
    const float y = static_cast<float>(NuvraEngine::Screen::get_height()) * 0.5f;
    // Rows count from 0 at the bottom, so height - 1 is the last row still on the screen.
    const float top = static_cast<float>(NuvraEngine::Screen::get_height()) - 1.0f;
    GameObject* under = ChanceUtil::PickObjectAtScreen(x, y, 0.0f);
    Trace("centre: %s at %s", under != nullptr ? Utf8(under->get_name()).c_str() : "none",
          PointText(ChanceUtil::PickPointAtScreen(x, y, 0.0f)).c_str());
    GameObject* above = ChanceUtil::PickObjectAtScreen(x, top, 0.0f);
    Trace("top: %s at %s", above != nullptr ? Utf8(above->get_name()).c_str() : "none",
          PointText(ChanceUtil::PickPointAtScreen(x, top, 0.0f)).c_str());
}

TEST_F(ChanceUtilArenaTests, ScreenPicksHitThroughTheMainCameraAndMissToTheNoPositionPoint)
{
    const ArenaRun run = Run(&PicksUnderTheScreen);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    // The crate's centre is at z = 5 and it is 2 deep, so the ray meets its front face at z = 4. A
    // miss gives a null object and the -99999 point, and the empty log above shows that it is not
    // reported as an error.
    const std::vector<std::string> expected = {
        "1 centre: Crate at (0.00, 12.00, 4.00)",
        "1 top: none at (-99999.00, -99999.00, -99999.00)",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Sends a touch through the replay text format and its parser. The id is the same for every phase,
// so an "ended" closes the touch that "began" opened.
void Touch(GameArena& arena, const char* phase)
{
    char line[160];
    std::snprintf(line, sizeof(line), R"({"frame": 0, "event": "touch", "id": 1, "phase": "%s", "x": 100, "y": 100})",
                  phase);
    for (const Nuvra::ReplayEvent& event : Nuvra::ParseReplayText(line).m_Events)
        arena.Feed(event);
}

void TouchFlag(GameArena& arena)
{
    FakeServices fakes;
    // Static, because the lambda below captures nothing and can name only variables of static
    // storage.
    static NuvraEngine::Obj<ChanceUtil> enabled;
    static NuvraEngine::Obj<ChanceUtil> disabled;
    enabled = GameObject::New(NewString("Chance"))->AddComponent<ChanceUtil>();
    disabled = GameObject::New(NewString("Chance off"))->AddComponent<ChanceUtil>();
    // Set before the first frame, so this component never runs a frame with touches enabled.
    disabled->touchEnabled = false;
    const auto state = [](const char* when) { Trace("%s: %d %d", when, enabled->touching, disabled->touching); };
    arena.StepFrames(1);
    state("untouched");
    Touch(arena, "began");
    arena.StepFrames(1);
    state("touched");
    Touch(arena, "ended");
    arena.StepFrames(2);
    state("released");
}

TEST_F(ChanceUtilArenaTests, TheComponentIsTouchingWhileATouchIsDownAndTouchesAreEnabled)
{
    const ArenaRun run = Run(&TouchFlag);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The frame numbers add up from the steps: 1, then 1 + 1 = 2, then 2 + 2 = 4.
    const std::vector<std::string> expected = {"1 untouched: 0 0", "2 touched: 1 0", "4 released: 0 0"};
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
