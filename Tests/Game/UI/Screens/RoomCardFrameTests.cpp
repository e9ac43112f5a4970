// The room card panel in the running game, rendered: the run starts
// through the menus, the first floor's map is dealt, the floor's first
// card of a room played in a panel is entered through its selection (the
// panel opens over the card with its reward and price), the player pays
// for it in coins and the panel closes itself; a granted upgrade adds a
// second notice. The frames "RoomCardOpen.png" and "RoomCardHud.png" land
// in the test root.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Support/PngFileReading.h"

#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kinds/WorldObjectUpgrades.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/CardMap/RoomCard.h"
#include "Game/Run/CardMap/RoomCardMap.h"
#include "Game/Run/Generation/RunGenerator.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/PipCounter.h"
#include "Game/UI/Screens/RoomCardPanel.h"
#include "Game/UI/Screens/UpgradeNoticeFeed.h"
#include "Game/World/Rewards/RewardTable.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Platform/Time.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;

class RoomCardFrameTest : public GameContentArenaTest<RoomCardFrameTest>
{
public:
    static constexpr const char* kBundleName = "room-card-frames";
};

// Hooked to the engine's log: keeps the messages that begin with one of the two prefixes and cuts
// each at its first line break. The test finds them again by their "log: " mark. A null message
// counts as empty text and matches neither prefix.
void TraceCardLine(const char* message, const char*, Nuvra::LogType, bool)
{
    const std::string text = message != nullptr ? message : "";
    for (const char* kept : {"Room card:", "Floor: room"})
        if (text.rfind(kept, 0) == 0)
            Trace("log: %s", text.substr(0, text.find('\n')).c_str());
}

// Looks the panel up anew on each call and creates none, so null is the answer once it has closed.
// The manager and the panel are tested for being alive before use, and the true argument finds the
// component on an inactive child too.
RoomCardPanel* LivePanel()
{
    UiManager* ui = UiManager::get_Instance();
    Kite::ToolkitPanel* panel =
        NuvraEngine::Object::op_Implicit(ui) ? ui->FindPanel(NewString(RoomCardPanel::kPanelName)) : nullptr;
    return NuvraEngine::Object::op_Implicit(panel) ? panel->get_gameObject()->GetComponentInChildren<RoomCardPanel>(true)
                                                   : nullptr;
}

void CardFrames(GameArena& arena)
{
    // Registered before any frame is stepped, so that no message from the start of the run is
    // missed.
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&TraceCardLine);
    arena.StepFrames(2);
    arena.PlayRunStart();
    arena.StepFrames(400);
    RunGenerator* floor = RunGenerator::CurrentFloor();
    RoomCardMap* map = floor != nullptr ? floor->CardMap : nullptr;
    // Expect notes the failure; the return below it keeps the next steps from using a null map.
    arena.Expect(NuvraEngine::Object::op_Implicit(map), "the floor's card map is dealt");
    if (!NuvraEngine::Object::op_Implicit(map))
        return;
    // Takes the first card in the map's order with Category 1, a room played in a panel; the loop
    // ends as soon as picked is set.
    RoomCard* picked = nullptr;
    for (int32_t i = 0; i < map->get_Cards()->GetCount() && picked == nullptr; ++i)
        if (RoomCard* card = (*map->get_Cards())[i]; card->get_Data()->Category == 1)
            picked = card;
    arena.Expect(picked != nullptr, "the floor holds a card of a room played in a panel");
    if (picked == nullptr)
        return;
    // Accept refuses a price the player cannot pay: the panel would stay open, and the checks for
    // the payment and the closing would fail. The 40 coins are added to cover it.
    LevelDatabase::AddResource(RewardTable::kPriceResource, 40, false, 0.0f, 0.0f);
    // No check reads this line; it helps to explain a failure, because the checks print the whole
    // trace.
    Trace("card %d of kind %s, price %d, coins %d", picked->get_Data()->Index,
          RewardTable::CardKindName(picked->get_Data()->CardKind), RewardTable::GetPrice(picked->get_Data()->CardKind),
          LevelDatabase::GetResourceAmount(RewardTable::kPriceResource));
    picked->EnterRoom();
    arena.StepFrames(30);
    RoomCardPanel* panel = LivePanel();
    arena.Expect(panel != nullptr, "the room card panel is open");
    if (panel == nullptr)
        return;
    Trace("open: time scale %.0f, choice pending %d", NuvraEngine::Time::get_timeScale(), panel->choicePending);
    const NuvraEngine::Vector3 at = panel->anchor->get_localPosition();
    // Either group will do, since the price depends on the card that was dealt. The hierarchy is
    // asked and not the object's own switch, so a group under a hidden parent counts as not shown.
    Trace("anchor at z %.0f, a card group shown %d", at.z,
          panel->pricedGroup->get_activeInHierarchy() || panel->freeGroup->get_activeInHierarchy());
    arena.CaptureFrame(std::string(NUVRA_GAME_TEST_ROOT) + "/RoomCardOpen.png");

    // Accept pays and starts the closing; the panel goes away by itself during the frames stepped
    // below, so nothing here calls Close.
    panel->Accept();
    // A granted upgrade posts the second notice.
    UpgradeManager* manager = UpgradeManager::get_Instance();
    Kind4UpgradeCollection* kind4 = manager != nullptr ? manager->kind4Upgrades : nullptr;
    // Activated just when the whole chain exists and the upgrade is not active yet; the test's
    // count of two notices relies on it.
    if (kind4 != nullptr && kind4->Zone != nullptr && !kind4->Zone->IsActive())
        kind4->Activate(kind4->Zone, false, false);
    arena.StepFrames(240);
    Trace("closed: time scale %.0f, panel %d, coins %d", NuvraEngine::Time::get_timeScale(), LivePanel() != nullptr,
          LevelDatabase::GetResourceAmount(RewardTable::kPriceResource));
    UpgradeNoticeFeed* feed = nullptr;
    if (UiManager* ui = UiManager::get_Instance(); NuvraEngine::Object::op_Implicit(ui))
        if (HudPanel* hud = ui->get_HudPanel(); NuvraEngine::Object::op_Implicit(hud))
            feed = hud->GetComponentInChildren<UpgradeNoticeFeed>(true);
    // A missing feed gives -1, which tells it from an empty one with 0.
    Trace("notices: %d", feed != nullptr ? feed->get_Entries()->GetCount() : -1);
    arena.CaptureFrame(std::string(NUVRA_GAME_TEST_ROOT) + "/RoomCardHud.png");
}

TEST_F(RoomCardFrameTest, ACardOfTheMapIsOpenedPaidAndClosedWithItsNoticeOnTheHud)
{
    const ArenaRun run = GameArena::RunRendered(s_Bundle->GetPath(), &CardFrames, 667, 375);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
    // The frame number before the first space is dropped and the lines are joined, so the checks
    // below look for fragments anywhere in the run and say nothing about their order.
    std::string all;
    for (const std::string& line : run.m_Trace)
        all += line.substr(line.find(' ') + 1) + "\n";
    EXPECT_NE(all.find("log: Floor: room "), std::string::npos) << all;
    EXPECT_NE(all.find("open: time scale 0, choice pending 1"), std::string::npos) << all;
    EXPECT_NE(all.find("anchor at z -500, a card group shown 1"), std::string::npos) << all;
    EXPECT_NE(all.find("log: Room card: reward "), std::string::npos) << all;
    EXPECT_NE(all.find(" paid "), std::string::npos) << all;
    EXPECT_NE(all.find("log: Room card: panel closed"), std::string::npos) << all;
    // The fragment stops before the coins, whose amount depends on the card's price and reward.
    EXPECT_NE(all.find("closed: time scale 1, panel 0"), std::string::npos) << all;
    EXPECT_NE(all.find("notices: 2"), std::string::npos) << all;
    // Decoding asks for more than a file that exists, but the pixels are compared with nothing.
    for (const char* file : {"RoomCardOpen.png", "RoomCardHud.png"})
    {
        Nuvra::Testing::DecodedPNG png;
        EXPECT_TRUE(Nuvra::Testing::DecodePNGFile(std::string(NUVRA_GAME_TEST_ROOT) + "/" + file, png)) << file;
    }
}
} // namespace
} // namespace Game::Testing
