// The loadout option in a started run: the loadout panel shows the flag
// and the options panel its negation, a flip from either reaches both of
// the player's records and is kept only while the console saves progress,
// and the panel pauses the game until it is removed.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Progression/Upgrades/UpgradeCollection.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/Settings/LoadoutOptionPanel.h"
#include "Game/UI/Panels/Settings/OptionsPanel.h"
#include "Kits/Kite/Controls/KiteToggle.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Platform/Time.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;

// Scripts one session in the arena and compares the lines it traces with a fixed list.
// DriveLoadout starts a run, opens the loadout panel, flips the option with saving off and then
// on, removes the panel and flips once more from the options panel, while TraceState writes the
// state between steps. All steps share one run, so each expected line rests on the flips before
// it.
class LoadoutOptionTest : public GameContentArenaTest<LoadoutOptionTest>
{
public:
    static constexpr const char* kBundleName = "loadout-option-main";
};

// Creates the panel if it isn't there yet, so this call is also what opens it; a panel that fails
// the engine's object test gives null.
template <class T> T* PanelScript(const char* name)
{
    Kite::ToolkitPanel* panel = UiManager::get_Instance()->GetOrCreatePanel(NewString(name));
    return NuvraEngine::Object::op_Implicit(panel) ? panel->get_gameObject()->GetComponent<T>() : nullptr;
}

// Either panel may be null and then shows as -1, which is how the steps after a removal call it. A
// stored -1 is the default passed to GetInt and means nothing was kept.
void TraceState(const char* step, LoadoutOptionPanel* loadout, OptionsPanel* options)
{
    PlayerCharacter* player = CurrentPlayerOrNone();
    if (!NuvraEngine::Object::op_Implicit(player) || player->GetCharacterTuning() == nullptr ||
        player->get_UpgradeSlots() == nullptr)
    {
        Trace("%s: no player with its records", step);
        return;
    }
    Trace("%s: tuning %d, slots %d, loadout shows %d, options shows %d, stored %d, time scale %.1f", step,
          player->GetCharacterTuning()->debugOption, player->get_UpgradeSlots()->debugOption,
          loadout != nullptr ? loadout->optionToggle->get_value() : -1,
          options != nullptr ? options->loadoutToggle->get_value() : -1,
          SaveStore::GetInt(NewString("debugOption"), -1, false), NuvraEngine::Time::get_timeScale());
}

void DriveLoadout(GameArena& arena)
{
    arena.StepFrames(2);
    arena.PlayRunStart();
    arena.StepFrames(240);
    TraceState("run started", nullptr, nullptr);
    DevConsole* console = DevConsole::get_Instance();
    const bool saving = console->SaveProgress;
    // With saving off, the first flip must leave the stored value at -1 although both records go
    // to 1.
    console->SaveProgress = false;

    auto* loadout = PanelScript<LoadoutOptionPanel>("LoadoutOption");
    arena.StepFrames(2);
    TraceState("opened", loadout, nullptr);
    loadout->ToggleOption();
    TraceState("flipped, not saving", loadout, nullptr);
    console->SaveProgress = true;
    loadout->ToggleOption();
    TraceState("flipped, saving", loadout, nullptr);
    // Leaves the flag at 1, so the options panel opened below has to show 0.
    loadout->ToggleOption();
    UiManager::get_Instance()->DestroyPanel(NewString("LoadoutOption"), 1);
    arena.StepFrames(3);
    TraceState("removed", nullptr, nullptr);

    auto* options = PanelScript<OptionsPanel>("Options");
    arena.StepFrames(40);
    TraceState("options", nullptr, options);
    options->ToggleLoadoutOption();
    TraceState("options flipped", nullptr, options);
    console->SaveProgress = saving;
}

TEST_F(LoadoutOptionTest, ThePanelShowsTheFlagTheOptionsNegateAndPausesWhileUp)
{
    const ArenaRun run = GameArena::Run(s_Bundle->GetPath(), &DriveLoadout);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log) << ::testing::PrintToString(run.m_Trace);
    // The leading number counts frames: 544 + 3 gives 547 for the removal, and 547 + 40 gives 587
    // for the options panel. Lines that share a number had no frame stepped between them, so those
    // flips take effect at once.
    const std::vector<std::string> expected = {
        "542 run started: tuning 0, slots 0, loadout shows -1, options shows -1, stored -1, time scale 1.0",
        "544 opened: tuning 0, slots 0, loadout shows 0, options shows -1, stored -1, time scale 0.0",
        "544 flipped, not saving: tuning 1, slots 1, loadout shows 1, options shows -1, stored -1, time scale 0.0",
        "544 flipped, saving: tuning 0, slots 0, loadout shows 0, options shows -1, stored 0, time scale 0.0",
        "547 removed: tuning 1, slots 1, loadout shows -1, options shows -1, stored 1, time scale 1.0",
        "587 options: tuning 1, slots 1, loadout shows -1, options shows 0, stored 1, time scale 1.0",
        "587 options flipped: tuning 0, slots 0, loadout shows -1, options shows 1, stored 0, time scale 1.0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
}
} // namespace
} // namespace Game::Testing
