// The heart bar of the test content's prefab in the running arena: its
// icons laid out from the prefab's own template, and a loss of two hearts
// shown one heart at a time until the row matches the player (each heart's
// drawn left edge in tenths of a unit: a popped heart keeps its place).

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Player/PlayerCharacter.h"
#include "Game/UI/Panels/HeartBar.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"

#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

std::string Row(HeartBar* bar)
{
    std::string row;
    for (int32_t index = 0; index < bar->get_Icons()->GetCount(); ++index)
    {
        GameObject* icon = (*bar->get_Icons())[index];
        auto* sprite = icon->GetComponent<Kite::KiteSprite>();
        const float left = icon->get_transform()->get_localPosition().x + sprite->get_DrawingDimensions().x;
        row += (index > 0 ? " " : "") + Utf8(icon->get_name()) + "@" + std::to_string(std::lround(left * 10.0f)) + "/" +
               std::to_string(sprite->get_Width()) + ":" + Utf8(sprite->get_SpriteName());
    }
    return row;
}

void PrefabBar(GameArena& arena)
{
    FakeServices fakes;
    fakes.m_Progression.m_CharactersToSpawn = 1;
    MakeCore({});
    arena.StepFrames(1);
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    player->maxHealth = 5;
    fakes.m_Run.m_Resources[1] = 5;
    GameObject* made = NuvraEngine::Object::Instantiate<GameObject>(
        NuvraEngine::Resources::Load<GameObject>(NewString("UI/HeartBarTest")));
    arena.StepFrames(1);
    HeartBar* bar = made->GetComponentInChildren<HeartBar>();
    Trace("registered: %d", EntityRegistry::get_Instance()->get_HeartBar() == bar->get_gameObject());
    Trace("row: %s", Row(bar).c_str());
    fakes.m_Run.m_Resources[1] = 3;
    int32_t last = bar->get_Shown();
    for (int frame = 0; frame < 90; ++frame)
    {
        arena.StepFrames(1);
        if (bar->get_Shown() != last)
            Trace("shown %d", last = bar->get_Shown());
    }
    Trace("row: %s", Row(bar).c_str());
}

TEST_F(CoreArenaTest, TheTestPrefabsHeartBarLaysOutItsRowAndShowsALossOneHeartAtATime)
{
    const ArenaRun run = Run(&PrefabBar);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
    // The frames the steps land on depend on the pops; the lines do not.
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    const std::vector<std::string> expected = {
        "registered: 1",
        "row: Heart0@0/3:Red Heart1@42/3:Red Heart2@84/3:Red Heart3@126/3:Red Heart4@168/3:Red",
        "shown 4",
        "shown 3",
        "row: Heart0@0/3:Red Heart1@42/3:Red Heart2@84/3:Red Heart3@126/3:Black Heart4@168/3:Black",
    };
    EXPECT_EQ(lines, expected);
}
} // namespace
} // namespace Game::Testing
