// The HUD's pip counters in the arena on a spawned player: the row laid
// out for capacity 3 in both directions, no rebuild and the empty object
// at count 0, no pulse at a full counter, the pulse of the next free pip
// after a spend, a sprite left alone while its pip keeps its state, and a
// grown capacity rebuilt after the counter-upgrade sound and flash.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Player/PlayerCharacter.h"
#include "Game/UI/PipCounter.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/PipEffects.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

class PipCounterTest : public CoreArenaTest
{
};

GameObject* Child(GameObject* parent, const char* name, bool active)
{
    GameObject* child = GameObject::New(NewString(name));
    child->get_transform()->set_parent(parent->get_transform());
    child->SetActive(active);
    return child;
}

PipCounter* MakeCounter(int32_t mode, GameObject* pipTemplate)
{
    GameObject* root = GameObject::New(NewString(mode == 0 ? "Pips First" : "Pips Second"));
    root->SetActive(false);
    auto* counter = root->AddComponent<PipCounter>();
    counter->mode = mode;
    counter->rowWidth = 100.0f;
    counter->spacing = 5.0f;
    counter->pipPrefab = pipTemplate;
    counter->filledSprite = NewString("White");
    counter->emptySprite = NewString("Black");
    counter->markedSprite = NewString("Red");
    counter->rowObject = Child(root, "Row", true);
    counter->emptyObject = Child(root, "Empty", false);
    counter->altObject = Child(root, "Alt", false);
    counter->flashObject = Child(root, "Flash", false);
    counter->flashFirst = 0.1f;
    counter->flashTotal = 0.2f;
    return counter;
}

std::string Row(PipCounter* counter)
{
    std::string row;
    for (int32_t i = 0; i < counter->pips->GetCount(); ++i)
    {
        CounterPip* pip = (*counter->pips)[i];
        row += (i ? " " : "") + Utf8(pip->gameObject->get_name()) + "@" +
               std::to_string(std::lround(pip->gameObject->get_transform()->get_localPosition().x)) + "/" +
               std::to_string(pip->sprite->get_Width()) + ":" + Utf8(pip->sprite->get_SpriteName());
    }
    return row.empty() ? "none" : row;
}

std::string Shown(PipCounter* counter)
{
    return std::string("row ") + (counter->rowObject->get_activeSelf() ? "on" : "off") + ", empty " +
           (counter->emptyObject->get_activeSelf() ? "on" : "off");
}

void Counters(GameArena& arena)
{
    FakeServices fakes;
    fakes.m_Progression.m_CharactersToSpawn = 1;
    MakeCore({});
    arena.StepFrames(1);
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    GameObject* pipTemplate = GameObject::New(NewString("Pip Template"));
    pipTemplate->SetActive(false);
    pipTemplate->AddComponent<Kite::KiteSprite>();
    pipTemplate->AddComponent<PipEffects>();

    // Count 0: nothing built, the empty object instead of the row.
    player->baseDashCharges = 3;
    player->dashCharges = 0;
    PipCounter* first = MakeCounter(0, pipTemplate);
    first->get_gameObject()->SetActive(true);
    arena.StepFrames(2);
    Trace("count 0: %s; %s", Row(first).c_str(), Shown(first).c_str());

    // A full counter: the row rebuilt, every pip held, no pulse later.
    player->dashCharges = 3;
    first->Refresh();
    arena.StepFrames(30);
    Trace("full: %s; %s; registered %d", Row(first).c_str(), Shown(first).c_str(),
          EntityRegistry::get_Instance()->get_FirstPipCounter() == first);

    // A spend: the freed pip pulses held, then shows free.
    player->dashCharges = 2;
    arena.StepFrames(1);
    Trace("spent, next frame: %s", Row(first).c_str());
    arena.StepFrames(30);
    Trace("spent, after the pulse: %s", Row(first).c_str());

    // Pip 1 keeps its held state through the next spend: its sprite is not
    // set again (a look put there by someone else stays).
    (*first->pips)[0]->sprite->set_SpriteName(NewString("Custom"));
    player->dashCharges = 1;
    arena.StepFrames(30);
    Trace("kept: %s", Row(first).c_str());

    // The second counter grows leftwards.
    player->bonusAbilityCharges = 3;
    player->abilityCharges = 3;
    PipCounter* second = MakeCounter(1, pipTemplate);
    second->get_gameObject()->SetActive(true);
    arena.StepFrames(2);
    Trace("second: %s", Row(second).c_str());

    // A grown capacity: the sound, the flash, then the row of four.
    fakes.m_Presentation.m_Calls.clear();
    player->bonusDashCharges = 1;
    player->dashCharges = 4;
    arena.StepFrames(1);
    Trace("grown: flashing %d, flash shown %d, %s", first->flashing, first->flashObject->get_activeSelf(),
          Row(first).c_str());
    arena.StepFrames(20);
    const auto& calls = fakes.m_Presentation.m_Calls;
    Trace("after the flash: flashing %d, flash shown %d, %s; sound %d", first->flashing,
          first->flashObject->get_activeSelf(), Row(first).c_str(),
          static_cast<int>(std::count(calls.begin(), calls.end(), "sound CounterUpgradeSound")));

    // While the tutorial's start panel is open a grown capacity is rebuilt
    // at once, without the sound and the flash.
    UiManager* ui = GameObject::New(NewString("UI Manager"))->AddComponent<UiManager>();
    ui->panelRoot = GameObject::New(NewString("Panel Root"));
    ui->companionRoot = GameObject::New(NewString("Companion Root"));
    arena.StepFrames(1);
    GameObject* start = GameObject::New(NewString("Panel_TutorialStart"));
    ui->panels->Add(start->AddComponent<Kite::ToolkitPanel>());
    fakes.m_Presentation.m_Calls.clear();
    player->bonusDashCharges = 2;
    player->dashCharges = 5;
    arena.StepFrames(1);
    Trace("tutorial open: flashing %d, flash shown %d, pips %d, sound %d", first->flashing,
          first->flashObject->get_activeSelf(), first->pips->GetCount(),
          static_cast<int>(std::count(calls.begin(), calls.end(), "sound CounterUpgradeSound")));
}

TEST_F(PipCounterTest, RowsFollowThePlayersCountersPipByPip)
{
    const ArenaRun run = Run(&Counters);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    const std::vector<std::string> expected = {
        "count 0: none; row off, empty on",
        "full: Pip 1@0/30:White Pip 2@34/30:White Pip 3@69/30:White; row on, empty off; registered 1",
        "spent, next frame: Pip 1@0/30:White Pip 2@34/30:White Pip 3@69/30:White",
        "spent, after the pulse: Pip 1@0/30:White Pip 2@34/30:White Pip 3@69/30:Black",
        "kept: Pip 1@0/30:Custom Pip 2@34/30:Black Pip 3@69/30:Black",
        "second: Pip 1@0/30:White Pip 2@-36/30:White Pip 3@-71/30:White",
        "grown: flashing 1, flash shown 1, Pip 1@0/30:Custom Pip 2@34/30:Black Pip 3@69/30:Black",
        "after the flash: flashing 0, flash shown 0, Pip 1@0/21:White Pip 2@25/21:White Pip 3@52/21:White "
        "Pip 4@78/21:White; sound 1",
        "tutorial open: flashing 0, flash shown 0, pips 5, sound 0",
    };
    EXPECT_EQ(lines, expected);
}
} // namespace
} // namespace Game::Testing
