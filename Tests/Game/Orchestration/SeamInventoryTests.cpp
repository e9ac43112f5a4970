// Every seam of the game (each ServiceSlot of Game/, the neighbour and
// service stand-ins, the hook records) with what answers it once the game's
// main scene has started through the player program's own start-up: a seam
// whose real implementation exists must be answered by it, and the few left
// on their neutral answer are named here with what still has to fill them.
// The list is checked against the slots the sources declare, so a new seam
// cannot stay off it.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Combat/Localization.h"
#include "Game/Core/EngineSeams/AttributionPort.h"
#include "Game/Core/EngineSeams/GameCenterPort.h"
#include "Game/Core/EngineSeams/LegacyEmitterPort.h"
#include "Game/Core/EngineSeams/NotificationPort.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/PickupSpawnerNeighbours.h"
#include "Game/Progression/Pickups/DropNeighbours.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressClock.h"
#include "Game/Progression/Upgrades/Kinds/UpgradePlayerHooks.h"
#include "Game/Progression/Upgrades/UpgradeNeighbours.h"
#include "Game/Run/CardMap/RoomCardNeighbours.h"
#include "Game/Run/DataTableLoader.h"
#include "Game/Run/Floor/FloorServices.h"
#include "Game/Run/LevelDatabase/ResourceNeighbours.h"
#include "Game/Run/Rooms/RoomNeighbours.h"
#include "Game/Run/World/PushZone.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/UI/Objectives/ObjectivePanelLink.h"
#include "Game/UI/Objectives/ObjectivePanelNeighbours.h"
#include "Game/World/Noise/NoiseSeedSource.h"
#include "Game/World/TouchControls/OnScreenControl.h"
#include "Game/World/TrackLevelManager.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Progression/Score/ScoreKeeper.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/Presentation/Audio/SoundTables.h"
#include "Game/Progression/Shots/PlayerShot.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include "Classes/Headless/ReplayFile.h"

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <typeinfo>

namespace Game::Testing
{
namespace
{
class SeamInventoryTest : public GameContentArenaTest<SeamInventoryTest>
{
public:
    static constexpr const char* kBundleName = "seam-inventory";
};

// The class's name as its source spells it. A library compiled in batches
// keeps each file's unnamed namespace apart in a namespace of the file's own
// ("nuvra_file_<path>"), which the compiled type's name then holds too.
std::string Demangled(const std::type_info& type)
{
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name != nullptr ? name : type.name();
    std::free(name);
    const std::string prefix = "nuvra_file_";
    std::string spelled;
    size_t from = 0;
    for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, from))
    {
        size_t end = at + prefix.size();
        while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
            ++end;
        const bool qualifier = text.compare(end, 2, "::") == 0;
        spelled.append(text, from, (qualifier ? at : end) - from);
        from = qualifier ? end + 2 : end;
    }
    return spelled.append(text, from, std::string::npos);
}

// One trace line per seam: "<interface> <class that answers it>".
template <class Interface>
void TraceSeam(const char* interfaceName, Interface& answer)
{
    Trace("%s %s", interfaceName, Demangled(typeid(answer)).c_str());
}

void ListSeams(GameArena& arena)
{
    // The main scene wakes and starts; the flow reaches the title.
    arena.StepFrames(30);
    TraceSeam("AchievementServices", GetAchievementServices());
    TraceSeam("AnalyticsServices", GetAnalyticsServices());
    TraceSeam("AttributionPort", GetAttributionPort());
    TraceSeam("CameraRigHooks", GetCameraRigHooks());
    TraceSeam("CombatServices", GetCombatServices());
    TraceSeam("DropNeighbours", GetDropNeighbours());
    TraceSeam("FloorServices", GetFloorServices());
    TraceSeam("GameCenterPort", GetGameCenterPort());
    TraceSeam("ItemSteering", GetItemSteering());
    TraceSeam("LegacyEmitterPort", GetLegacyEmitterPort());
    TraceSeam("NoiseSeedSource", GetNoiseSeedSource());
    TraceSeam("NotificationPort", GetNotificationPort());
    TraceSeam("ObjectivePanelLink", GetObjectivePanelLink());
    TraceSeam("ObjectivePanelNeighbours", GetObjectivePanelNeighbours());
    TraceSeam("OnScreenControlServices", GetOnScreenControlServices());
    TraceSeam("PickupSpawnerNeighbours", GetPickupSpawnerNeighbours());
    TraceSeam("PlayerFrameHooks", GetPlayerFrameHooks());
    TraceSeam("PresentationServices", GetPresentationServices());
    TraceSeam("ProgressClock", GetProgressClock());
    TraceSeam("ProgressionServices", GetProgressionServices());
    TraceSeam("ResourceNeighbours", GetResourceNeighbours());
    TraceSeam("RoomCardNeighbours", GetRoomCardNeighbours());
    TraceSeam("RoomNeighbours", GetRoomNeighbours());
    TraceSeam("RunServices", GetRunServices());
    TraceSeam("RunSnapshotContributors", GetRunSnapshotContributors());
    TraceSeam("TableTextSource", GetTableTextSource());
    TraceSeam("UiServices", GetUiServices());
    TraceSeam("UpgradeNeighbours", GetUpgradeNeighbours());
    TraceSeam("UpgradePlayerHooks", GetUpgradePlayerHooks());
    TraceSeam("WorldServices", GetWorldServices());

    // What the installed answers do in the running game.
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    UpgradeManager* upgrades = UpgradeManager::get_Instance();
    Trace("answer: the player's slot table is the upgrade manager's %d",
          player != nullptr && upgrades != nullptr && player->get_UpgradeSlots() != nullptr &&
              player->get_UpgradeSlots() == upgrades->slotTable);
    ScoreKeeper* score = ScoreKeeper::get_Instance();
    if (score != nullptr)
    {
        score->damagedThisFloor = true;
        GetFloorServices().ClearScoreBonus();
    }
    Trace("answer: a new floor clears the floor's damage %d", score != nullptr && !score->damagedThisFloor);
    // The floor's map view takes the rig off the player, its end gives it back.
    GameCamera* camera = EntityRegistry::get_Instance()->get_GameCamera();
    if (camera != nullptr)
        camera->set_CameraMode(0);
    GetFloorServices().CameraMapView();
    Trace("answer: the map view parks the camera %d", camera != nullptr && camera->get_CameraMode() == 2);
    GetFloorServices().CameraExitStep();
    Trace("answer: the floor's end gives the camera back to the player %d",
          camera != nullptr && camera->get_CameraMode() == 0 && camera->get_FollowPlayer());
    // The map plays the run's music with the level as its state.
    GetFloorServices().PlayLevelMusic(3);
    GameAudioManager* audio = GameAudioManager::get_Instance();
    SoundEvent* runMusic = audio != nullptr ? audio->GetTrack(0) : nullptr;
    float state = -1.0f;
    const bool playing = runMusic != nullptr && audio->musicTable->currentTrack == runMusic &&
                         GetPresentationServices().GetSoundParameter(runMusic->get_Instance(), Nuvra::Vorpex::NewString("State"),
                                                                     state);
    Trace("answer: the map's music is the run track at state %g", playing ? static_cast<double>(state) : -1.0);
    // A new floor forgets (and destroys) the rooms of the floor before.
    NuvraEngine::GameObject* oldRoom = NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString("Old Room"));
    RoomData* record = Nuvra::Vorpex::New<RoomData>();
    record->Index = 4;
    Room* room = oldRoom->AddComponent<Room>();
    room->Init(record);
    EntityRegistry::get_Instance()->AddRoom(room);
    const bool listed = EntityRegistry::get_Instance()->FindRoom(4) == room;
    GetFloorServices().ResetRegistryFloorLists();
    arena.StepFrames(1);
    Trace("answer: a new floor forgets the rooms before %d",
          listed && EntityRegistry::get_Instance()->FindRoom(4) == nullptr && !NuvraEngine::Object::op_Implicit(oldRoom));
    // A push zone's push bends a shot that is a pushed collectible.
    NuvraEngine::GameObject* shotObject = NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString("Pushed Shot"));
    shotObject->SetActive(false);
    PlayerShot* shot = shotObject->AddComponent<PlayerShot>();
    shot->SpeedOverridden = true;
    shot->OverrideSpeed = 3.0f;
    GetItemSteering().Steer(shot, NuvraEngine::Vector3(4.0f, 0.0f, 0.0f));
    const NuvraEngine::Vector3 heading = shotObject->get_transform()->get_forward();
    Trace("answer: a push steers a shot to speed %g heading (%.1f, %.1f)", static_cast<double>(shot->OverrideSpeed),
          static_cast<double>(heading.x), static_cast<double>(heading.z));
    for (const Nuvra::ReplayEvent& event :
         Nuvra::ParseReplayText(R"({"frame": 0, "event": "key", "key": "return", "down": true})").m_Events)
        arena.Feed(event);
    arena.StepFrames(1);
    Trace("answer: the return key continues %d", GetFloorServices().IsContinuePressed());
}

// The interfaces the game's sources put in a ServiceSlot.
std::set<std::string> DeclaredSlots()
{
    namespace fs = std::filesystem;
    const fs::path game = fs::path(NUVRA_GAME_TEST_SOURCE).parent_path().parent_path() / "Game";
    std::set<std::string> found;
    const auto isNameChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
    const std::string opening = "ServiceSlot<";
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(game))
    {
        if (!entry.is_regular_file() || entry.path().extension() != ".cpp")
            continue;
        std::ifstream file(entry.path());
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // "ServiceSlot<", spaces, a name, spaces, ">".
        for (size_t at = text.find(opening); at != std::string::npos; at = text.find(opening, at + 1))
        {
            size_t begin = at + opening.size();
            while (begin < text.size() && std::isspace(static_cast<unsigned char>(text[begin])))
                ++begin;
            size_t end = begin;
            while (end < text.size() && isNameChar(text[end]))
                ++end;
            size_t close = end;
            while (close < text.size() && std::isspace(static_cast<unsigned char>(text[close])))
                ++close;
            if (end > begin && std::isdigit(static_cast<unsigned char>(text[begin])) == 0 && close < text.size() &&
                text[close] == '>')
                found.insert(text.substr(begin, end - begin));
        }
    }
    return found;
}

TEST_F(SeamInventoryTest, EverySeamOfTheRunningGameIsAnsweredByItsRealImplementationOrNamedAsNotYetBuilt)
{
    // What answers each seam in the running game.
    const std::map<std::string, std::string> expected = {
        // Installed at start-up: the real implementations.
        {"AchievementServices", "Game::(anonymous namespace)::RankAchievementService"},
        {"AnalyticsServices", "Game::(anonymous namespace)::ReporterServices"},
        {"FloorServices", "Game::(anonymous namespace)::GameFloorServices"},
        {"ObjectivePanelLink", "Game::(anonymous namespace)::PanelLink"},
        {"PlayerFrameHooks", "Game::(anonymous namespace)::CharacterFrameHooks"},
        {"PresentationServices", "Game::(anonymous namespace)::AudioServices"},
        {"ProgressionServices", "Game::(anonymous namespace)::SaveStoreService"},
        {"RunServices", "Game::(anonymous namespace)::RunDataServices"},
        {"RunSnapshotContributors", "Game::(anonymous namespace)::ProgressSnapshotBlocks"},
        {"UiServices", "Game::(anonymous namespace)::UiManagerServices"},
        {"UpgradeNeighbours", "Game::(anonymous namespace)::HudUpgradeNeighbours"},
        {"WorldServices", "Game::(anonymous namespace)::GameWorldServices"},
        // The interface's own answer is the real one: the system clock, the
        // clock's noise seed, the assets' table texts, the on-screen sticks.
        {"NoiseSeedSource", "Game::NoiseSeedSource"},
        {"OnScreenControlServices", "Game::OnScreenControlServices"},
        {"ProgressClock", "Game::ProgressClock"},
        {"TableTextSource", "Game::TableTextSource"},
        // A pushed collectible that is a shot steers; the push zone's other
        // collectibles keep their course.
        {"ItemSteering", "Game::(anonymous namespace)::ShotSteering"},
        // Neutral, each with what fills it: the open issue's label, or why
        // the neutral answer is the running game's answer.
        // No install-attribution client exists on this platform: the launch
        // is reported nowhere.
        {"AttributionPort", "Game::AttributionPort"},
        // Lets tests watch the rig reapply its preset; the rig applies it itself.
        {"CameraRigHooks", "Game::CameraRigHooks"},
        // [game-center-social]: the online score table; [projectile-variants]:
        // the homing flight of the dash's missiles (their prefabs are made
        // already). Its drop members are the fallback of drops made while no
        // pickup spawner lives.
        {"CombatServices", "Game::CombatServices"},
        // No open issue: the player's two pickup counters, the card store,
        // the trophy panel's script and the charge drop's lifetime upgrade.
        {"DropNeighbours", "Game::DropNeighbours"},
        // [game-center-social]: authentication and achievement banners.
        {"GameCenterPort", "Game::GameCenterPort"},
        // No open issue: the engine's legacy particle emitter the lightning
        // bolt hands its points to (the bolt computes them; nothing draws).
        {"LegacyEmitterPort", "Game::LegacyEmitterPort"},
        // [counter-record-links-utilities]: the local reminders.
        {"NotificationPort", "Game::NotificationPort"},
        // [upgrade-cards-tracks-holds]: the room's card choice.
        {"ObjectivePanelNeighbours", "Game::ObjectivePanelNeighbours"},
        // No open issue: the first collection's designated coin, item, loot,
        // charge and prop upgrades, the shower sound, the mode-2 HUD reads.
        {"PickupSpawnerNeighbours", "Game::PickupSpawnerNeighbours"},
        // [remap-glyphs-hud-text] for the floating resource texts,
        // [counter-record-links-utilities] for the meta-currency counter; no
        // open issue for the unlimited-keys and charge-character upgrades.
        {"ResourceNeighbours", "Game::ResourceNeighbours"},
        // No open issue: the reveal and second-sight upgrades.
        {"RoomCardNeighbours", "Game::RoomCardNeighbours"},
        // Its encounter, challenges and charge drop answer for real from the
        // base; [tutorial-step-family] for the room-five condition and the
        // fight counter; no open issue for the player's entry event and
        // room-clear flag.
        {"RoomNeighbours", "Game::RoomNeighbours"},
        // No open issue: the player's form attachments and ready state.
        {"UpgradePlayerHooks", "Game::UpgradePlayerHooks"},
    };
    const ArenaRun run = Run(&ListSeams);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::map<std::string, std::string> answered;
    std::vector<std::string> answers;
    for (const std::string& line : run.m_Trace)
    {
        const std::string text = line.substr(line.find(' ') + 1);
        if (text.rfind("answer: ", 0) == 0)
        {
            answers.push_back(text);
            continue;
        }
        const size_t space = text.find(' ');
        answered[text.substr(0, space)] = text.substr(space + 1);
    }
    EXPECT_EQ(answered, expected);
    // Every slot the sources declare is on the list.
    for (const std::string& slot : DeclaredSlots())
        EXPECT_EQ(answered.count(slot), 1u) << slot << " is a seam the inventory does not list";
    const std::vector<std::string> expectedAnswers = {
        "answer: the player's slot table is the upgrade manager's 1",
        "answer: a new floor clears the floor's damage 1",
        "answer: the map view parks the camera 1",
        "answer: the floor's end gives the camera back to the player 1",
        "answer: the map's music is the run track at state 3",
        "answer: a new floor forgets the rooms before 1",
        "answer: a push steers a shot to speed 5 heading (0.8, 0.6)",
        "answer: the return key continues 1",
    };
    EXPECT_EQ(answers, expectedAnswers);
}
} // namespace
} // namespace Game::Testing
