// The station's leveled-upgrade display in the game's own content: after
// the run's start the player owns three of the upgrade manager's leveled
// upgrades at levels 1, 2 and 3; the station panel opens on its visit, its
// "Your abilities" button opens the display on the current one and the
// panel's step button shows the next two in turn, with their texts, the
// rig's level look and the model from the HUD's model table.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Combat/Skills/LeveledUpgrade.h"
#include "Game/Combat/Skills/LobbedShotSkill.h"
#include "Game/Combat/Skills/Placed/PullZoneSkill.h"
#include "Game/Combat/Skills/TetherSkill.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Station/StationRecords.h"
#include "Game/UI/Station/StationTerminal.h"
#include "Game/UI/Station/UpgradeCarousel.h"
#include "Game/UI/Station/UpgradeStation.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Obj.h"

#include <string>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

std::string Utf8(System::String* text)
{
    return text == nullptr ? std::string("<null>") : std::string(Nuvra::Vorpex::StringToUtf8(text).c_str());
}

std::string Materials(NuvraEngine::Renderer* renderer)
{
    System::ArrayOf<NuvraEngine::Material*>* materials = renderer->get_sharedMaterials();
    std::string text;
    for (int32_t i = 0; materials != nullptr && i < materials->GetLength(); ++i)
        text += (i > 0 ? ", " : "") + Utf8((*materials)[i]->get_name());
    return text;
}

class StationDisplayContentTest : public GameContentArenaTest<StationDisplayContentTest>
{
public:
    static constexpr const char* kBundleName = "station-display-main";
};

void Press(const char* buttonObject)
{
    GameObject* object = GameObject::Find(NewString(buttonObject));
    if (!Obj<GameObject>(object))
    {
        Trace("no button %s", buttonObject);
        return;
    }
    object->GetComponent<Kite::KiteButton>()->OnClick();
}

void TraceShown(UpgradeStation* station)
{
    UpgradeCarousel* view = station->upgradeDisplay->textView;
    LeveledUpgrade* shown = station->shownUpgrade;
    const std::string model =
        Obj<GameObject>(station->modelInstance)
            ? Utf8(station->modelInstance->get_name()) + " (" +
                  Materials(station->modelInstance->GetComponent<NuvraEngine::Renderer>()) + ")"
            : std::string("none");
    Trace("shows %s level %d: '%s' / '%s', %d items; rig %s; model %s", Utf8(shown->id).c_str(), shown->level,
          Utf8(view->label3->get_text()).c_str(), Utf8(view->label1->get_text()).c_str(),
          view->items->GetCount(), Materials(station->displayRig->renderer).c_str(), model.c_str());
}

void DisplayFromContent(GameArena& arena)
{
    arena.StepFrames(10);
    arena.PlayRunStart();
    arena.StepFrames(60);
    PlayerCharacter* player = CurrentPlayerOrNone();
    UpgradeManager* manager = UpgradeManager::get_Instance();
    if (player == nullptr || player->get_UpgradeSlots() == nullptr || !Obj<UpgradeManager>(manager) ||
        manager->slotTable == nullptr)
    {
        Trace("no player with a slot table");
        return;
    }
    UpgradeSlotTable* table = player->get_UpgradeSlots();
    // Three of the kinds the upgrade manager's table holds, at levels 1, 2
    // and 3; the second is current.
    UpgradeSlotTable* kinds = manager->slotTable;
    // The run's set-up gave the character its starting skill: put aside.
    table->get_OwnedEntries()->Clear();
    LeveledUpgrade* owned[] = {kinds->lobbedShotSkill, kinds->pullZoneSkill, kinds->tetherSkill};
    for (int32_t level = 1; level <= 3; ++level)
    {
        owned[level - 1]->level = level;
        table->AddOwned(owned[level - 1], level == 2);
    }
    Trace("the player owns %d, current %s; same table as the manager's %d",
          table->get_OwnedEntries()->GetCount(),
          table->get_Current() != nullptr ? Utf8(table->get_Current()->id).c_str() : "none",
          table == manager->slotTable);
    auto* terminal = GameObject::New(NewString("Terminal"))->AddComponent<StationTerminal>();
    terminal->Use();
    arena.StepFrames(2);
    Kite::ToolkitPanel* panel = UiManager::get_Instance()->FindPanel(NewString("UpgradeStation"));
    UpgradeStation* station = panel->get_gameObject()->GetComponent<UpgradeStation>();
    Trace("the station reads %d owned",
          station->ownedUpgrades != nullptr ? station->ownedUpgrades->GetCount() : -1);
    Press("Show Abilities");
    arena.StepFrames(2);
    Trace("machine state %d, display shown %d, %d carousel entries", station->machine->state,
          station->upgradeDisplay->root->get_activeSelf(),
          station->upgradeDisplay->textView->entries->GetCount());
    TraceShown(station);
    for (int32_t step = 0; step < 2; ++step)
    {
        Press("Next Upgrade");
        arena.StepFrames(2);
        TraceShown(station);
    }
}

TEST_F(StationDisplayContentTest, TheDisplayOpensOnTheCurrentUpgradeAndStepsThroughTheOwnedOnes)
{
    const ArenaRun run = Run(&DisplayFromContent);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
    // Stepping shows the next upgrade's texts; the model and the rig keep the
    // opened one's look (pull zone at level 2). The texts are the
    // localisation table's words for each upgrade's title and level line.
    const std::vector<std::string> expected = {
        "362 the player owns 3, current pullZone; same table as the manager's 1",
        "364 the station reads 3 owned",
        "366 machine state 3, display shown 1, 3 carousel entries",
        "366 shows pullZone level 2: 'Pull Zone' / 'Opens a zone that drags enemies to its centre - stronger "
        "at level 2', 0 items; rig display body (Instance), "
        "display level 2, display glow; model Pull Zone Model(Clone) (model level 2 (Instance), model trim "
        "2)",
        "368 shows tether level 3: 'Tether' / 'Ropes an enemy and hurts it while the rope holds - strongest "
        "at level 3', 0 items; rig display body (Instance), "
        "display level 2, display glow; model Pull Zone Model(Clone) (model level 2 (Instance), model trim "
        "2)",
        "370 shows lobbedShot level 1: 'Lobbed Shot' / 'Throws a bomb in an arc that bursts where it lands', "
        "0 items; rig display body (Instance), "
        "display level 2, display glow; model Pull Zone Model(Clone) (model level 2 (Instance), model trim "
        "2)",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
