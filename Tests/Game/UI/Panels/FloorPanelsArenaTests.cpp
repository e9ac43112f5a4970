// The floor panels on the game's own content: the floor intro's texts, art
// and tip cycle, the floor banner's slides and its ways out, and the run
// walked from its start through two level scenes with the console's
// skip-floors switch, as one golden trace with two rendered frames.

#include "Tests/Game/Core/ContentRunHelpers.h"
#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Support/Game/GoldenList.h"

#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Run/CardMap/RoomCardMap.h"
#include "Game/Run/Floor/RunSeed.h"
#include "Game/Run/Generation/RunGenerator.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Room.h"
#include "Game/UI/Floors/FloorTitleBanner.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/FloorIntroPanel.h"
#include "Game/UI/Panels/Flow/InRunState.h"
#include "Game/UI/Panels/OpeningSequence.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Classes/Headless/ReplayFile.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Lighting/LightmapSettings.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

constexpr const char* kGoldenPath = NUVRA_GAME_TEST_SOURCE "/UI/Panels/NextFloorGolden.txt";

class FloorPanelsTest : public GameContentArenaTest<FloorPanelsTest>
{
public:
    static constexpr const char* kBundleName = "floor-panels-main";
};

std::vector<std::string> Lines(const ArenaRun& run)
{
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    return lines;
}

std::string Text(UILabel* label) { return label != nullptr && label->get_text() != nullptr ? Utf8(label->get_text()) : ""; }

bool Live(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

FloorIntroPanel* OpenIntro()
{
    Kite::ToolkitPanel* panel = UiManager::get_Instance()->GetOrCreatePanel(NewString(InRunState::kLoadingPanel));
    return panel != nullptr ? panel->get_gameObject()->GetComponent<FloorIntroPanel>() : nullptr;
}

void CloseIntro(GameArena& arena)
{
    UiManager::get_Instance()->DestroyPanel(NewString(InRunState::kLoadingPanel), 0);
    arena.StepFrames(2);
}

void ShowsIntroTexts(GameArena& arena)
{
    arena.StepFrames(2);
    UiManager* ui = UiManager::get_Instance();
    // The HUD with a level label beside its own widgets.
    ui->GetOrCreatePanel(NewString(Names::kHudPanelName));
    HudPanel* hud = ui->get_HudPanel();
    GameObject* levelLabel = GameObject::New(NewString(FloorIntroPanel::kHudLevelLabel));
    levelLabel->get_transform()->set_parent(hud->get_transform());
    UILabel* hudLabel = levelLabel->AddComponent<UILabel>();

    // Level 1, never visited: a level tip, whatever the chance says.
    GameFlowController* flow = GameFlowController::get_Instance();
    GameFlowController::set_CurrentLevel(1);
    FloorIntroPanel* intro = OpenIntro();
    arena.StepFrames(2);
    intro->tipChance = 0;
    intro->Refresh();
    Trace("level 1: name '%s', sub '%s', hud '%s', tip title shown %d, early art %d, late art %d",
          Text(intro->levelNameLabel).c_str(), Text(intro->levelSubtitleLabel).c_str(), Text(hudLabel).c_str(),
          intro->tipTitleLabel->get_gameObject()->get_activeSelf(), intro->earlyLevelArt->get_activeSelf(),
          intro->lateLevelArt->get_activeSelf());
    // A general hint: its text in the hint colour, no tip title.
    intro->ShowGeneralHint(1);
    Trace("hint: tip title shown %d, body '%s', hint colour %d", intro->tipTitleLabel->get_gameObject()->get_activeSelf(),
          Text(intro->tipBodyLabel).c_str(), intro->tipBodyLabel->get_color().g == intro->hintColour.g);
    // No general hints: the key walks through the level's five tips only.
    intro->hintCount = 0;
    std::string titles;
    for (int press = 0; press < 6; ++press)
    {
        intro->CycleTip();
        titles += Text(intro->tipTitleLabel).substr(Text(intro->tipTitleLabel).size() - 1);
    }
    Trace("cycled titles %s", titles.c_str());
    intro->ShowTapPrompt();
    intro->ClearTexts();
    Trace("tap prompt %d, loading shown %d, name '%s'", intro->tapPrompt->get_activeSelf(),
          intro->loadingIndicator->get_gameObject()->get_activeSelf(), Text(intro->levelNameLabel).c_str());
    CloseIntro(arena);

    // Level 4: the late art and the late tip colour.
    GameFlowController::set_CurrentLevel(4);
    intro = OpenIntro();
    arena.StepFrames(2);
    intro->ShowLevelTip(2);
    const NuvraEngine::Color colour = intro->tipBodyLabel->get_color();
    Trace("level 4: early art %d, late art %d, late colour %d, tip '%s'", intro->earlyLevelArt->get_activeSelf(),
          intro->lateLevelArt->get_activeSelf(), colour.r == intro->lateTipColour.r && colour.g == intro->lateTipColour.g,
          Text(intro->tipBodyLabel).c_str());
    CloseIntro(arena);

    // Game mode 2: the intro keeps its subtitle, the HUD's label is empty.
    flow->set_GameMode(2);
    intro = OpenIntro();
    arena.StepFrames(2);
    Trace("mode 2: sub '%s', hud '%s'", Text(intro->levelSubtitleLabel).c_str(), Text(hudLabel).c_str());
}

TEST_F(FloorPanelsTest, FloorIntroNamesTheLevelShowsATipOrHintAndSwitchesItsArtOnLevelFour)
{
    const ArenaRun run = Run(&ShowsIntroTexts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsBesidesTheAtlas(run), std::vector<std::string>{});
    const std::vector<std::string> expected = {
        "level 1: name 'Level 1', sub 'The Outer Halls', hud 'The Outer Halls', tip title shown 1, early art 1, "
        "late art 0",
        "hint: tip title shown 0, body 'Upgrades stack: look for pairs', hint colour 1",
        "cycled titles 123451",
        "tap prompt 1, loading shown 0, name ''",
        "level 4: early art 0, late art 1, late colour 1, tip 'Two elites share one room here'",
        "mode 2: sub 'The Hollow Spire', hud ''",
    };
    EXPECT_EQ(Lines(run), expected);
}

float PartX(FloorTitleBanner* banner) { return banner->partTwo->get_transform()->get_localPosition().x; }

FloorTitleBanner* OpenBanner()
{
    Kite::ToolkitPanel* panel = UiManager::get_Instance()->GetOrCreatePanel(NewString(FloorTitleBanner::kPanelName));
    return panel != nullptr ? panel->get_gameObject()->GetComponent<FloorTitleBanner>() : nullptr;
}

bool BannerGone() { return !Live(GameObject::Find(NewString("Panel_FloorBanner"))); }

void SlidesBanners(GameArena& arena)
{
    arena.StepFrames(2);
    GameFlowController::set_CurrentLevel(2);
    EntityRegistry* registry = EntityRegistry::get_Instance();
    Room* first = GameObject::New(NewString("Room A"))->AddComponent<Room>();
    Room* second = GameObject::New(NewString("Room B"))->AddComponent<Room>();
    registry->set_CurrentRoom(first);

    // No hold time: the hold phase's first step lands on the hold positions
    // exactly (no infinite rate times a zero frame time).
    FloorTitleBanner* banner = OpenBanner();
    banner->holdTime = 0.0f;
    bool held = false;
    for (int frame = 0; frame < 120 && Live(banner) && !held; ++frame)
    {
        arena.StepFrames(1);
        held = Live(banner) && PartX(banner) == banner->partTwoHoldTo;
    }
    Trace("title '%s', hold time 0: at the hold end %d, finite %d", Text(banner->titleLabel).c_str(), held,
          Live(banner) && std::isfinite(PartX(banner)));
    // And the banner ends by itself, then stays gone.
    for (int frame = 0; frame < 240 && !BannerGone(); ++frame)
        arena.StepFrames(1);
    Trace("ended: gone %d", BannerGone());
    arena.StepFrames(30);

    // Disabled halfway: gone.
    banner = OpenBanner();
    arena.StepFrames(20);
    banner->get_gameObject()->SetActive(false);
    arena.StepFrames(2);
    Trace("disabled halfway: gone %d", BannerGone());
    arena.StepFrames(30);

    // Paused (time scale 0): the banner slides in on unscaled time (also
    // with the prefab's curves, which have no keys), caught between its
    // enter point and its hold point, and still moving.
    NuvraEngine::Time::set_timeScale(0.0f);
    banner = OpenBanner();
    arena.StepFrames(10);
    const float early = PartX(banner);
    arena.StepFrames(5);
    const float later = PartX(banner);
    Trace("paused: mid-slide %d, moving %d", early > banner->enterX && early < banner->partTwoHoldFrom, later > early);
    NuvraEngine::Time::set_timeScale(1.0f);
    for (int frame = 0; frame < 400 && !BannerGone(); ++frame)
        arena.StepFrames(1);
    arena.StepFrames(30);

    // Enabled again after the player moved to another room: gone at once.
    banner = OpenBanner();
    const float start = PartX(banner);
    registry->set_CurrentRoom(second);
    banner->OnEnable();
    arena.StepFrames(2);
    Trace("left the room: gone %d, moved %d", BannerGone(), Live(banner) && PartX(banner) != start);
}

TEST_F(FloorPanelsTest, FloorBannerSlidesOnUnscaledTimeAndGoesWhenItsRoomIsLeftOrItIsDisabled)
{
    const ArenaRun run = Run(&SlidesBanners);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsBesidesTheAtlas(run), std::vector<std::string>{});
    const std::vector<std::string> expected = {
        "title 'Level 2', hold time 0: at the hold end 1, finite 1",
        "ended: gone 1",
        "disabled halfway: gone 1",
        "paused: mid-slide 1, moving 1",
        "left the room: gone 1, moved 0",
    };
    EXPECT_EQ(Lines(run), expected);
}

// --- The in-run state's cases, entered directly after a run's start ---------------

InRunState* s_Entered = nullptr;

// The state entered at that place of the run; true once its level start
// placed the player (within the frames given).
bool Enter(GameArena& arena, int32_t level, int32_t variant, int32_t stage, int frames)
{
    GameFlowController::set_CurrentLevel(level);
    GameFlowController::set_SceneVariant(variant);
    GameFlowController::set_StageIndex(stage);
    s_Entered = InRunState::New();
    GameFlowController::get_Instance()->SetState(s_Entered);
    for (int frame = 0; frame < frames && !s_Entered->get_Started(); ++frame)
        arena.StepFrames(1);
    return s_Entered->get_Started();
}

System::ArrayOf<NuvraEngine::LightmapData*>* Lightmaps(int32_t count)
{
    auto* maps = Nuvra::Vorpex::NewArray<NuvraEngine::LightmapData*>(count);
    for (int32_t at = 0; at < count; ++at)
        (*maps)[at] = NuvraEngine::LightmapData::New();
    return maps;
}

float HudAlpha()
{
    HudPanel* hud = UiManager::get_Instance()->get_HudPanel();
    Kite::ToolkitPanel* panel = Live(hud) ? hud->get_gameObject()->GetComponent<Kite::ToolkitPanel>() : nullptr;
    return Live(panel) ? panel->alpha : -1.0f;
}

// The run's floor while its floor state is the current one.
RunGenerator* CurrentFloor()
{
    LevelDatabase* data = LevelDatabase::get_Instance();
    return Live(data) ? dynamic_cast<RunGenerator*>(data->get_CurrentFloor()) : nullptr;
}

// Steps until the floor's board is dealt and open to input (within the
// frames given). The deal's length follows the floor's card count: a state
// switched in the middle of it leaves the map dealing cards for a floor
// that is gone.
bool WaitForTheDeal(GameArena& arena, int frames)
{
    for (int frame = 0; frame < frames; ++frame)
    {
        arena.StepFrames(1);
        RunGenerator* floor = CurrentFloor();
        RoomCardMap* map = floor != nullptr ? floor->CardMap : nullptr;
        if (Live(map) && map->get_IsDealt() && !map->get_IsOpening())
            return true;
    }
    return false;
}

// The snapshot's file work runs on a thread of its own, which a busy
// machine may not have run yet: a later entry's request would stop a
// delete still waiting for it, and a stopped delete is an error entry.
// The store's routine started and its worker ended before going on.
void SettleSnapshotWorker(GameArena& arena)
{
    for (int frame = 0; frame < 60 && SaveStore::get_Instance()->pendingRoutine != nullptr; ++frame)
        arena.StepFrames(1);
    SaveStore::WaitForWorker();
}

void EntersLevelScenes(GameArena& arena)
{
    // Seeded, so every run deals the same floor: this one's eleven cards
    // make a deal long enough that a state switched after a fixed number
    // of frames would cut into it.
    SetRunSeedText("8");
    arena.StepFrames(2);
    arena.PlayRunStart();
    // The first floor dealt to its end before the cases switch states.
    Trace("first floor dealt %d", WaitForTheDeal(arena, 900));
    OpeningSequence::played = true;
    UiManager* ui = UiManager::get_Instance();

    // Two entries: the second gives back the first one's lightmaps.
    InRunState::LightmapsSaved = false;
    NuvraEngine::LightmapSettings::set_lightmaps(Lightmaps(1));
    Trace("first entry started %d", Enter(arena, 1, 1, 1, 240));
    // The spawn ray: onto the level's floor below, or, over nothing, the
    // point's own height.
    const NuvraEngine::Vector3 placed = CurrentPlayerOrNone()->get_BodyTransform()->get_position();
    const NuvraEngine::Vector3 dropped =
        InRunState::SpawnOnFloor(NuvraEngine::Vector3(placed.x, placed.y + 3.0f, placed.z));
    const NuvraEngine::Vector3 missed = InRunState::SpawnOnFloor(NuvraEngine::Vector3(5000.0f, 7.5f, 5000.0f));
    Trace("spawn ray: dropped to the placed height %d, missed keeps %.2f", std::fabs(dropped.y - placed.y) < 0.01f,
          double(missed.y));
    NuvraEngine::LightmapSettings::set_lightmaps(Lightmaps(2));
    SaveStore::StopWorker();
    Enter(arena, 1, 1, 1, 0);
    const bool scheduled = SaveStore::get_Instance()->pendingRoutine != nullptr;
    Trace("second entry: lightmaps %d, save scheduled %d", NuvraEngine::LightmapSettings::get_lightmaps()->GetLength(),
          scheduled);

    // The act's three stages done: no stage panel, though one is due (the
    // arrivals statistic is a kept one).
    SaveStore::set_RunSnapshot(Nuvra::Vorpex::New<RunSnapshot>());
    const bool dueBefore = InRunState::IsStagePanelDue();
    ProgressTracker::SetStat(NewString(InRunState::kStagePanelStat), 1, 0);
    Trace("resumed run: due with no arrival %d, after one %d", dueBefore, InRunState::IsStagePanelDue());
    Enter(arena, 3, 1, 3, 240);
    arena.StepFrames(40);
    Trace("three stages done: stage panel %d", Live(GameObject::Find(NewString("Panel_Stage"))));

    // Level 6: no save on entry, the snapshot deleted, the HUD left hidden.
    SaveStore::set_RunSnapshot(nullptr);
    ui->HideHud(true);
    SaveStore::StopWorker();
    GameFlowController::set_CurrentLevel(6);
    GameFlowController::set_SceneVariant(2);
    GameFlowController::set_StageIndex(5);
    s_Entered = InRunState::New();
    GameFlowController::get_Instance()->SetState(s_Entered);
    // A scheduled write is a pending routine on the store.
    const bool lastScheduled = SaveStore::get_Instance()->pendingRoutine != nullptr;
    SaveStore::set_RunSnapshot(Nuvra::Vorpex::New<RunSnapshot>());
    for (int frame = 0; frame < 240 && !s_Entered->get_Started(); ++frame)
        arena.StepFrames(1);
    arena.StepFrames(30);
    Trace("level 6: save scheduled %d, snapshot %d, hud alpha %g", lastScheduled, SaveStore::get_RunSnapshot() != nullptr,
          HudAlpha());
    SettleSnapshotWorker(arena);

    // The hub with the opening due: the level start waits for the opening.
    OpeningSequence::played = false;
    const bool startedAtOnce = Enter(arena, 0, 1, 0, 120);
    Trace("opening due: started at once %d", startedAtOnce);
    for (int frame = 0; frame < 600 && !s_Entered->get_Started(); ++frame)
        arena.StepFrames(1);
    Trace("opening ended: started %d, played %d", s_Entered->get_Started(), OpeningSequence::played);

    // The hub's one-time prompt, past the arrivals threshold: time stops,
    // and the stored flag keeps it to once per save.
    SaveStore::set_RunSnapshot(nullptr);
    ProgressTracker::SetStat(NewString(InRunState::kStagePanelStat), InRunState::kPromptThreshold + 1, 0);
    for (int entry = 0; entry < 2; ++entry)
    {
        Enter(arena, 0, 1, 0, 240);
        arena.StepFrames(40);
        GameObject* prompt = GameObject::Find(NewString("Panel_StagePrompt"));
        Trace("hub entry %d: time scale %g, prompt %d, stored %d", entry + 1, double(NuvraEngine::Time::get_timeScale()),
              Live(prompt), SaveStore::GetBool(NewString(InRunState::kPromptKey), false, false));
        if (Live(prompt))
            ui->DestroyPanel(NewString(InRunState::kPromptPanel), 0);
        NuvraEngine::Time::set_timeScale(1.0f);
    }

}

TEST_F(FloorPanelsTest, InRunStateEntriesRestoreLightmapsSkipTheLastLevelsSaveAndWaitForTheOpening)
{
    // The entries' checks read a first start's save (the prompt is stored
    // once per save): a run before this one in the same process leaves its
    // save in the process's folder.
    const FreshApplicationRoot root("nuvra-floor-panels");
    ASSERT_TRUE(root.IsMade());
    const ArenaRun run = Run(&EntersLevelScenes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsBesidesTheAtlas(run), std::vector<std::string>{});
    const std::vector<std::string> expected = {
        "first floor dealt 1",
        "first entry started 1",
        "spawn ray: dropped to the placed height 1, missed keeps 7.50",
        "second entry: lightmaps 1, save scheduled 1",
        "resumed run: due with no arrival 0, after one 1",
        "three stages done: stage panel 0",
        "level 6: save scheduled 0, snapshot 0, hud alpha 0",
        "opening due: started at once 0",
        "opening ended: started 1, played 1",
        "hub entry 1: time scale 0, prompt 1, stored 1",
        "hub entry 2: time scale 1, prompt 0, stored 1",
    };
    EXPECT_EQ(Lines(run), expected);
}

// --- The run through two level scenes -----------------------------------------------

std::string s_IntroFrame;
std::string s_BannerFrame;

void TraceFlowLine(const char* message, const char*, Nuvra::LogType, bool)
{
    const std::string text = message != nullptr ? message : "";
    for (const char* kept : {"Flow state:", "In-run state:", "Stage path:", "Fade ", "[instant] Fade "})
        if (text.rfind(kept, 0) == 0)
            Trace("log: %s", text.substr(0, text.find('\n')).c_str());
}

void Tap(GameArena& arena)
{
    const Nuvra::ReplayFile taps = Nuvra::ParseReplayText(
        "{\"frame\": 0, \"event\": \"touch\", \"id\": 1, \"phase\": \"began\", \"x\": 400, \"y\": 300}\n"
        "{\"frame\": 0, \"event\": \"touch\", \"id\": 1, \"phase\": \"ended\", \"x\": 400, \"y\": 300}");
    arena.Feed(taps.m_Events[0]);
    arena.StepFrames(2);
    arena.Feed(taps.m_Events[1]);
    arena.StepFrames(1);
}

GameState* Current() { return GameFlowController::get_Instance()->get_CurrentState(); }

bool InRun() { return Current() != nullptr && Current()->GetScriptingClass() == InRunState::VorpexClass(); }

void WalksTwoFloors(GameArena& arena)
{
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&TraceFlowLine);
    arena.StepFrames(2);
    DevConsole::get_Instance()->SkipFloors = true;
    UiManager::get_Instance()->logFades = true;
    arena.PlayRunStart();
    // Floor 1 is dealt and ends; the level scene between floors loads
    // under its intro.
    bool intro = false;
    for (int frame = 0; frame < 400 && !intro; ++frame)
    {
        arena.StepFrames(1);
        intro = InRun() && Live(GameObject::Find(NewString("Panel_FloorIntro")));
    }
    Trace("floor intro of level %d shown %d", GameFlowController::get_CurrentLevel(), intro);
    if (intro)
        arena.CaptureFrame(s_IntroFrame);
    // The level start moves straight on: floor 2's loading waits for a tap.
    for (int frame = 0; frame < 400 && InRun(); ++frame)
        arena.StepFrames(1);
    // The loading screen takes a tap once its minimum second is up.
    arena.StepFrames(90);
    Tap(arena);
    bool sliding = false;
    for (int frame = 0; frame < 600 && !sliding; ++frame)
    {
        arena.StepFrames(1);
        GameObject* panel = GameObject::Find(NewString("Panel_FloorBanner"));
        FloorTitleBanner* banner = Live(panel) ? panel->GetComponent<FloorTitleBanner>() : nullptr;
        // Its texts set, past the middle of its hold drift: the screen's
        // cover, which lies over its way in, is mostly gone by then.
        sliding = banner != nullptr && Text(banner->titleLabel) == "Level 2" &&
                  PartX(banner) > (banner->partTwoHoldFrom + banner->partTwoHoldTo) / 2.0f &&
                  PartX(banner) < banner->partTwoHoldTo;
        if (sliding)
            Trace("banner '%s' mid-slide", Text(banner->titleLabel).c_str());
    }
    if (sliding)
        arena.CaptureFrame(s_BannerFrame);
}

TEST_F(FloorPanelsTest, ARunWalksFromItsStartThroughTwoLevelScenesAsItsGoldenTrace)
{
    s_IntroFrame = std::string(NUVRA_GAME_TEST_ROOT) + "/NextFloorIntro.png";
    s_BannerFrame = std::string(NUVRA_GAME_TEST_ROOT) + "/NextFloorBanner.png";
    std::remove(s_IntroFrame.c_str());
    std::remove(s_BannerFrame.c_str());
    // A run's start from a first start's save: a run before this one in the
    // same process leaves a suspended run in the process's folder, which
    // this start would resume.
    const FreshApplicationRoot root("nuvra-floor-walk");
    ASSERT_TRUE(root.IsMade());
    const ArenaRun run = GameArena::RunRendered(s_Bundle->GetPath(), &WalksTwoFloors, 960, 540);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
    ExpectGoldenList(kGoldenPath, "# Written by NUVRA_UPDATE_GOLDEN=1; see FloorPanelsArenaTests.cpp.\n", Lines(run));
    for (const std::string& path : {s_IntroFrame, s_BannerFrame})
    {
        FILE* frame = std::fopen(path.c_str(), "rb");
        EXPECT_NE(frame, nullptr) << path;
        if (frame != nullptr)
            std::fclose(frame);
    }
}
} // namespace
} // namespace Game::Testing
