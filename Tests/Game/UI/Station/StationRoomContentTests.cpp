// The station room of the game's own content: the placed station in a room
// opens the station panel prefab by its name, enters it with a visit of
// kind 6 and binds its three offer panels to the main scene's upgrade pool.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/Upgrades/UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/Run/World/MarkerComponent.h"
#include "Game/UI/Station/StationRecords.h"
#include "Game/UI/Station/StationTerminal.h"
#include "Game/UI/Station/UpgradeOfferPanel.h"
#include "Game/UI/Station/UpgradeOfferView.h"
#include "Game/UI/Station/UpgradeStation.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/World/Pools/UpgradePool.h"
#include "Game/World/Rooms/RoomEncounter.h"
#include "Game/World/Rooms/RoomExit.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitRect.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Player/InputManager.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"

#include <cstdio>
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

class StationRoomContentTest : public GameContentArenaTest<StationRoomContentTest>
{
public:
    static constexpr const char* kBundleName = "station-room-main";
};

void StationRoomFromContent(GameArena& arena)
{
    arena.StepFrames(1);
    // The offers' prices are drawn from the engine's random stream.
    NuvraEngine::Random::set_seed(1234);
    UpgradePool::RebuildForRun();
    Room* room = GameObject::New(NewString("Room"))->AddComponent<Room>();
    room->data = RoomData::New(0);
    EntityRegistry::get_Instance()->set_CurrentRoom(room);
    GameObject* prefab =
        LevelDatabase::get_Instance()->GetBuilderPrefab(NewString("Prefabs/Builder/Placed/"), NewString("StationRoom"));
    if (!Obj<GameObject>(prefab))
    {
        Trace("no station room prefab");
        return;
    }
    auto* placed = NuvraEngine::CheckedCastTo<GameObject>(NuvraEngine::Object::Instantiate(prefab));
    placed->get_transform()->set_parent(room->get_transform());
    arena.StepFrames(1);
    StationTerminal* terminal = placed->GetComponentInChildren<StationTerminal>();
    terminal->Use();
    arena.StepFrames(2);
    Kite::ToolkitPanel* panel = UiManager::get_Instance()->FindPanel(NewString("UpgradeStation"));
    if (!Obj<Kite::ToolkitPanel>(panel))
    {
        Trace("no station panel");
        return;
    }
    UpgradeStation* station = panel->get_gameObject()->GetComponent<UpgradeStation>();
    Trace("panel %s, visit kind %d, section 2 open %d", Utf8(panel->get_gameObject()->get_name()).c_str(),
          station->visit != nullptr ? station->visit->kind : -1,
          station->parts->sections->section2->onObject->get_activeSelf());
    for (int32_t k = 0; k < 3; ++k)
    {
        UpgradeOfferPanel* offers = station->PanelOfSection(k);
        std::string line;
        for (int32_t i = 0; i < offers->get_ViewCount(); ++i)
        {
            UpgradeOfferView* view = offers->GetView(i);
            line += (i > 0 ? " " : "") + Utf8(view->upgradeId) + "/" +
                    std::to_string(view->get_Upgrade() != nullptr ? view->get_Upgrade()->get_State() : -9);
        }
        Trace("section %d offers %s", k + 1, line.c_str());
    }
    // A second use while the panel is open enters nothing twice.
    terminal->Use();
    station->OpenSection(1);
    station->SelectDefaultOffer2();
    // Traced before a frame passes: once the frames run, the event camera's
    // hover may select whichever view the fading layout brings under the
    // pointer, at a frame that counts unscaled time.
    Trace("machine state %d, selected %s, details shown %d", station->machine->state,
          station->selectedOffer != nullptr ? Utf8(station->selectedOffer->upgradeId).c_str() : "none",
          station->details->isShown);
    Trace("details: %s / %s", Utf8(station->details->views->titleLabel->get_text()).c_str(),
          Utf8(station->details->views->descriptionLabel->get_text()).c_str());
    // Every upgrade the station can offer reads its words from the table,
    // never its key.
    UpgradeManager::CollectionList* collections = UpgradeManager::get_Instance()->GetCollections();
    std::string untranslated;
    for (int32_t c = 0; c < collections->GetCount(); ++c)
    {
        UpgradeCollection::UpgradeList* all = (*collections)[c]->GetAllUpgrades();
        for (int32_t i = 0; all != nullptr && i < all->GetCount(); ++i)
        {
            UpgradeEffect* upgrade = (*all)[i];
            if (upgrade == nullptr)
                continue;
            for (int32_t text = 0; text < 3; ++text)
            {
                System::String* key = text == 0 ? upgrade->GetNameKey(-1)
                                    : text == 1 ? upgrade->GetDescriptionKey(-1)
                                                : upgrade->GetDetailKey(-1);
                if (Utf8(Localization::Get(key)) == Utf8(key))
                    untranslated += " " + Utf8(key);
            }
        }
    }
    Trace("untranslated upgrade texts:%s", untranslated.empty() ? " none" : untranslated.c_str());
    arena.StepFrames(2);
    // The section frame's tween fades the offers in and hands the lock back;
    // after the intro the station takes presses again. The intro and the
    // fade count unscaled time, so the frame they end in is not fixed.
    for (int32_t frame = 0; frame < 600 && (station->purchaseBusy || station->get_IsBusy()); ++frame)
        arena.StepFrames(1);
    arena.Expect(!station->purchaseBusy && !station->get_IsBusy(), "the opening hands both locks back");
    arena.Expect(station->panelRig->panelRect2->get_Alpha() >= 1.0f, "section 2's offers faded in");
    arena.Expect(AchievementManager::get_SectionIntroSeen1(), "section 2's intro seen");
}

TEST_F(StationRoomContentTest, ThePlacedStationOpensThePanelBoundToThePoolAndShowsTheDefaultOffer)
{
    const ArenaRun run = Run(&StationRoomFromContent);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
    // Without a player no offer is affordable: the default is the cheapest
    // one on sale of section 2.
    const std::vector<std::string> expected = {
        "4 panel Panel_UpgradeStation, visit kind 6, section 2 open 1",
        "4 section 1 offers discountRelic/4 relic01/4 relic03/4 relic04/4",
        "4 section 2 offers attackBoost/4 autoStrike/4 bonusDamageA/4 bonusDamageB/4",
        "4 section 3 offers ability05/4 ability09/4 ability13/4 ability17/4",
        "4 machine state 1, selected attackBoost, details shown 1",
        "4 details: Attack Boost / Attacks hit harder for a short time after a dash.",
        "4 untranslated upgrade texts: none",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

constexpr int32_t kEscapeKey = 27;

void PressEscape(GameArena& arena)
{
    Nuvra::GetInputManager().SetKeyState(kEscapeKey, true);
    arena.StepFrames(1);
    Nuvra::GetInputManager().SetKeyState(kEscapeKey, false);
    arena.StepFrames(1);
}

// Nothing at the station affordable and no button to close it: the back
// key is the way out of a room's visit, once the station is not busy.
void LeaveWithTheBackKey(GameArena& arena)
{
    arena.StepFrames(1);
    NuvraEngine::Random::set_seed(1234);
    UpgradePool::RebuildForRun();
    // The station stands in a side room, which the visit's end completes.
    Room* room = GameObject::New(NewString("Room"))->AddComponent<Room>();
    room->data = RoomData::New(0);
    room->data->Category = 2;
    room->Category = 2;
    EntityRegistry::get_Instance()->set_CurrentRoom(room);
    GameObject* prefab =
        LevelDatabase::get_Instance()->GetBuilderPrefab(NewString("Prefabs/Builder/Placed/"), NewString("StationRoom"));
    auto* placed = NuvraEngine::CheckedCastTo<GameObject>(NuvraEngine::Object::Instantiate(prefab));
    placed->get_transform()->set_parent(room->get_transform());
    arena.StepFrames(1);
    placed->GetComponentInChildren<StationTerminal>()->Use();
    arena.StepFrames(2);
    UpgradeStation* station =
        UiManager::get_Instance()->FindPanel(NewString("UpgradeStation"))->get_gameObject()->GetComponent<UpgradeStation>();
    station->OpenSection(1);
    // While the section opens the station is busy: the key waits.
    PressEscape(arena);
    Trace("busy: visit used %d", station->visit->usedFlag);
    for (int32_t frame = 0; frame < 600 && (station->purchaseBusy || station->get_IsBusy()); ++frame)
        arena.StepFrames(1);
    PressEscape(arena);
    Trace("idle: visit used %d", station->visit->usedFlag);
}

TEST_F(StationRoomContentTest, TheBackKeyLeavesARoomsVisitOnceTheStationIsIdle)
{
    const ArenaRun run = Run(&LeaveWithTheBackKey);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
    ASSERT_EQ(run.m_Trace.size(), 2u) << ::testing::PrintToString(run.m_Trace);
    EXPECT_NE(run.m_Trace[0].find("busy: visit used 0"), std::string::npos) << run.m_Trace[0];
    EXPECT_NE(run.m_Trace[1].find("idle: visit used 1"), std::string::npos) << run.m_Trace[1];
}

// The station's side room has no exit of its own: leaving the visit
// completes the room, and its encounter opens the way back to the map
// behind the entry anchor, away from the room's middle.
void LeaveTheStationsSideRoom(GameArena& arena)
{
    arena.StepFrames(1);
    NuvraEngine::Random::set_seed(1234);
    UpgradePool::RebuildForRun();
    GameObject* roomObject = GameObject::New(NewString("Room"));
    roomObject->get_transform()->set_position(NuvraEngine::Vector3(75.0f, 0.0f, 0.0f));
    Room* room = roomObject->AddComponent<Room>();
    room->data = RoomData::New(3);
    room->data->Category = 2;
    room->Category = 2;
    GameObject* anchor = GameObject::New(NewString(Room::kEntryAnchorName));
    anchor->AddComponent<MarkerComponent>();
    anchor->get_transform()->set_parent(room->get_transform());
    anchor->get_transform()->set_localPosition(NuvraEngine::Vector3(0.0f, 0.0f, -6.0f));
    auto* encounter = roomObject->AddComponent<RoomEncounter>();
    encounter->set_OwnerRoom(room);
    room->RewardComponent = encounter;
    EntityRegistry::get_Instance()->set_CurrentRoom(room);
    GameObject* prefab =
        LevelDatabase::get_Instance()->GetBuilderPrefab(NewString("Prefabs/Builder/Placed/"), NewString("StationRoom"));
    auto* placed = NuvraEngine::CheckedCastTo<GameObject>(NuvraEngine::Object::Instantiate(prefab));
    placed->get_transform()->set_parent(room->get_transform());
    arena.StepFrames(1);
    placed->GetComponentInChildren<StationTerminal>()->Use();
    arena.StepFrames(2);
    UpgradeStation* station =
        UiManager::get_Instance()->FindPanel(NewString("UpgradeStation"))->get_gameObject()->GetComponent<UpgradeStation>();
    station->OpenSection(1);
    for (int32_t frame = 0; frame < 600 && (station->purchaseBusy || station->get_IsBusy()); ++frame)
        arena.StepFrames(1);
    // While the visit lasts the room stays open and has no way out.
    Trace("visiting: completed %d, exit %d", room->IsCompleted, Obj<RoomExit>(encounter->get_ExitObject()) ? 1 : 0);
    PressEscape(arena);
    RoomExit* exit = encounter->get_ExitObject();
    if (!Obj<RoomExit>(exit))
    {
        Trace("left: completed %d, no exit", room->IsCompleted);
        return;
    }
    const NuvraEngine::Vector3 at = exit->get_transform()->get_position();
    char line[128];
    std::snprintf(line, sizeof line, "left: completed %d, exit activated %d active %d at (%.1f, %.1f)",
                  room->IsCompleted, exit->get_Activated(), exit->get_gameObject()->get_activeInHierarchy(), at.x, at.z);
    Trace("%s", line);
    // A second completion places no second exit.
    room->Complete();
    Trace("exits in the room: %d", roomObject->GetComponentsInChildren<RoomExit>(true)->GetLength());
}

TEST_F(StationRoomContentTest, LeavingTheVisitCompletesTheSideRoomAndOpensItsExitBehindTheEntry)
{
    const ArenaRun run = Run(&LeaveTheStationsSideRoom);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
    // The frame a line was traced in counts unscaled time: only the texts.
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    const std::vector<std::string> expected = {
        "visiting: completed 0, exit 0",
        "left: completed 1, exit activated 1 active 1 at (75.0, -9.0)",
        "exits in the room: 1",
    };
    EXPECT_EQ(lines, expected);
}
} // namespace
} // namespace Game::Testing
