// The tween test buttons through real GUI clicks: each of the four buttons
// finds its named preset on the target and plays or stops it, on its own.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Remap/RemapArena.h"

#include "Game/World/DevTools/TweenTestButtons.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"

#include <cstdio>
#include <string>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;

std::string At(NuvraEngine::GameObject* object)
{
    const NuvraEngine::Vector3 p = object->get_transform()->get_position();
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return text;
}

void Buttons(GameArena& arena)
{
    RemapArena gui(arena);
    NuvraEngine::GameObject* target = NuvraEngine::Object::Instantiate<NuvraEngine::GameObject>(
        NuvraEngine::Resources::Load<NuvraEngine::GameObject>(NewString("Tween/ButtonTarget")));
    TweenTestButtons* buttons =
        NuvraEngine::GameObject::New(NewString("Tween buttons"))->AddComponent<TweenTestButtons>();
    buttons->target = target;
    gui.Frames(2);
    Trace("start %s", At(target).c_str());
    // Each stop comes before the next play, so motion after Play B is not left over from a preset
    // A that is still running.
    const char* captions[] = {"Play A", "Stop A", "Play B", "Stop B"};
    for (const char* caption : captions)
    {
        const bool clicked = gui.Click(caption);
        gui.Frames(30);
        const std::string after = At(target);
        gui.Frames(30);
        Trace("%s clicked %d: %s, then %s", caption, clicked ? 1 : 0, after.c_str(), At(target).c_str());
    }
}

TEST_F(CoreArenaTest, EachTweenButtonPlaysOrStopsItsOwnPreset)
{
    const ArenaRun run = Run(&Buttons);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 5u) << ::testing::PrintToString(run.m_Trace);
    auto line = [&](size_t i) { return run.m_Trace[i].substr(run.m_Trace[i].find(' ') + 1); };
    EXPECT_EQ(line(0), "start (0.00, 0.00, 0.00)");
    // Playing moves the object on between the two looks; stopping holds it
    // where the stop found it.
    auto moving = [&](size_t i) {
        // In "Play A clicked 1: (0.50, 0.00, 0.00), then (1.00, 0.00, 0.00)" the position after ":
        // " is compared with the one after ", then ", whose length is the 7. The commas inside a
        // position do not match that longer separator.
        const std::string text = line(i);
        const size_t colon = text.find(": ");
        const size_t then = text.find(", then ");
        return text.substr(colon + 2, then - colon - 2) != text.substr(then + 7);
    };
    EXPECT_EQ(line(1).rfind("Play A clicked 1", 0), 0u);
    EXPECT_TRUE(moving(1)) << line(1);
    // A tween that ended by itself would stand still too, so the click flag is checked apart from
    // the motion.
    EXPECT_EQ(line(2).rfind("Stop A clicked 1", 0), 0u);
    EXPECT_FALSE(moving(2)) << line(2);
    EXPECT_EQ(line(3).rfind("Play B clicked 1", 0), 0u);
    EXPECT_TRUE(moving(3)) << line(3);
    EXPECT_EQ(line(4).rfind("Stop B clicked 1", 0), 0u);
    EXPECT_FALSE(moving(4)) << line(4);
}
} // namespace
} // namespace Game::Testing
