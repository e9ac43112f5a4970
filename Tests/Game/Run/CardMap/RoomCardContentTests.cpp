// The game's room-card prefab in the game's main scene: it wakes on the
// current floor, lays a dealt record out with the content's pictures,
// shows a cleared room's icons and turns face-up through its flip clip, all
// without a log error. The floor's map panel comes with its companion, the
// content's card map, which deals a floor from that prefab.

#include "Tests/Game/Run/CardMap/RoomCardFixture.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kinds/CardActionUpgrade.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/ActionBar/ActionBarUpgrades.h"
#include "Game/Run/CardMap/ExtraRowControls.h"
#include "Game/Run/CardMap/RoomCardFlipper.h"
#include "Game/Run/CardMap/RoomCardIcons.h"
#include "Game/Run/CardMap/RoomCardMap.h"
#include "Game/Run/CardMap/ScriptedCardMap.h"
#include "Game/Run/Floor/FloorNames.h"
#include "Game/Run/Generation/RunGenerator.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/Manager/InputRelease.h"
#include "Game/UI/Manager/UiManager.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;

// The class hands itself to its base as the template argument, so the base can reach static
// members such as kBundleName. The scenario functions below are plain functions passed to Run.
// They report only through Trace, and the assertions stay in the TEST_F bodies, which compare the
// traced lines afterwards.
class RoomCardContentTest : public GameContentArenaTest<RoomCardContentTest>
{
public:
    static constexpr const char* kBundleName = "room-card-main";
};

// The order matters here: the scene gets one frame first, so that MakeCardFloor can find the
// scene's own database, and the floor is current before a card is instantiated, because the card
// wakes on it.
void DealsThePrefab(GameArena& arena)
{
    FakeServices fakes;
    arena.StepFrames(1);
    MakeCardFloor();
    auto* prefab = NuvraEngine::Resources::Load<GameObject>(Nuvra::Vorpex::NewString("Prefabs/RoomCard"));
    if (prefab == nullptr)
    {
        // An early return leaves this one line in the trace, so the comparison in the test fails
        // and its message names the cause.
        Trace("no prefab");
        return;
    }
    RoomCard* cards[2] = {};
    for (int32_t i = 0; i < 2; ++i)
    {
        cards[i] = static_cast<GameObject*>(NuvraEngine::Object::Instantiate(prefab))->GetComponent<RoomCard>();
        // Both records carry the same two content flags and differ in index and state: record 0 is
        // cleared and open, record 4 is uncleared and hidden. The traced icon counts, 2 and 0,
        // therefore come from the state and not from the flags.
        RoomData* data = RoomRecord(i == 0 ? 0 : 4);
        data->IsHiddenCard = i == 1;
        data->IsCleared = i == 0;
        data->ContentFlag1 = true;
        data->ContentFlag5 = true;
        cards[i]->Setup(data);
    }
    // One frame passes between Setup and the reading, which is why the expected card lines start
    // with frame number 2.
    arena.StepFrames(1);
    for (RoomCard* card : cards)
        Trace("row %d: faces %s, back %s; icons %d, scale %g", card->get_Row(), FaceNames(card).c_str(),
              BackNames(card).c_str(), card->get_IconCount(),
              static_cast<double>(card->get_transform()->get_localScale().x));
    // The prefab's flip clip tells the flipper when the card has turned.
    cards[1]->Flip(false);
    arena.StepFrames(1);
    // The record stops being hidden while the card is still turning, so the two values are traced
    // together one frame into the flip: hidden 0, flipping 1.
    Trace("flipping: hidden %d, flipping %d", cards[1]->get_Data()->IsHiddenCard, cards[1]->Flipper->get_IsFlipping());
    int frames = 1;
    // The cap of 120 frames ends the scenario even if the card never turns, and the trace then
    // shows face-up 0. Counting starts at 1 for the frame already stepped: the flip is traced at
    // frame 3 and the end at frame 21, so frames is 1 + 18 = 19, inside the limit of 30 that
    // stands for half a second.
    while (!cards[1]->Flipper->get_IsFaceUp() && frames < 120)
    {
        arena.StepFrames(1);
        ++frames;
    }
    Trace("face-up %d within 0.5 s %d, flipping %d", cards[1]->Flipper->get_IsFaceUp(), frames <= 30,
          cards[1]->Flipper->get_IsFlipping());
}

TEST_F(RoomCardContentTest, TheGamesCardPrefabShowsADealtRoomWithItsPictures)
{
    const ArenaRun run = Run(&DealsThePrefab);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The leading numbers are frame numbers and are compared too. A flip clip of another length
    // changes the 21 and fails the test even when the turn still ends within half a second. A face
    // lists five material slots and a back two, and the 1 in the floor and back names matches the
    // floor level set by RoomRecord.
    const std::vector<std::string> expected = {
        "2 row 1: faces CardFloor1 CardCombat0 CardTier0 blank blank, back CardBack1 blank; icons 2, scale 80",
        "2 row 3: faces CardFloor1 CardCombat0 CardTier0 blank blank, back CardBack1 blank; icons 0, scale 80",
        "3 flipping: hidden 0, flipping 1",
        "21 face-up 1 within 0.5 s 1, flipping 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}
void MapPanelDeals(GameArena& arena)
{
    arena.StepFrames(1);
    UiManager* ui = UiManager::get_Instance();
    if (!NuvraEngine::Object::op_Implicit(ui))
    {
        Trace("no UI manager");
        return;
    }
    System::String* panel = Nuvra::Vorpex::NewString(FloorNames::kFloorState);
    // The companion comes with its panel, so the panel has to be created before the companion is
    // looked up.
    ui->GetOrCreatePanel(panel);
    GameObject* companion = ui->FindPanelCompanion(panel);
    RoomCardMap* map = NuvraEngine::Object::op_Implicit(companion) ? companion->GetComponent<RoomCardMap>() : nullptr;
    if (map == nullptr)
    {
        Trace("no card map with the panel");
        return;
    }
    // Each reference is reduced to 0 or 1, so one line shows which of them is unset. The board
    // texture is compared by pointer: the renderer must show the very texture the map holds, not
    // one that looks alike.
    Trace("companion %s: card prefab %d, extra row panel %d, button %d, release %d, board texture %d",
          Nuvra::Vorpex::StringToUtf8(companion->get_name()).c_str(),
          NuvraEngine::Object::op_Implicit(map->CardPrefab) && map->CardPrefab->GetComponent<RoomCard>() != nullptr,
          NuvraEngine::Object::op_Implicit(map->ExtraRowPanel), NuvraEngine::Object::op_Implicit(map->ExtraRowButton),
          NuvraEngine::Object::op_Implicit(map->ZoomInputRelease),
          map->BoardRenderer->get_material()->get_mainTexture() == map->BoardTexture);
    // Three rooms of a two-row floor, dealt from the game's card; on
    // difficulty 0 no challenge cards join them.
    GameFlowController::get_Instance()->difficulty = 0;
    RunGenerator* floor = Nuvra::Vorpex::New<RunGenerator>();
    floor->Rooms = Nuvra::Vorpex::New<System::Collections::Generic::List<RoomData*>>();
    for (int32_t index = 0; index < 3; ++index)
        floor->Rooms->Add(RoomRecord(index));
    // The map is assigned by hand here, without AttachCardMap, and both it and the rooms are in
    // place before Open starts the deal on the current floor.
    floor->CardMap = map;
    LevelDatabase::get_Instance()->set_CurrentFloor(floor);
    map->Open(2);
    int frames = 0;
    // The deal runs over many frames, so the loop waits for its end but gives up after 1200. A
    // deal that hangs is then traced as opening 1 and fails the test.
    while (map->get_IsOpening() && frames < 1200)
    {
        arena.StepFrames(1);
        ++frames;
    }
    // A count of -1 means there is no card list at all, which keeps that case apart from an empty
    // list with 0 cards.
    Trace("dealt %d cards, opening %d", map->get_Cards() != nullptr ? map->get_Cards()->GetCount() : -1,
          map->get_IsOpening());
}

TEST_F(RoomCardContentTest, TheFloorsMapPanelBringsTheContentsCardMapWhichDealsTheGamesCards)
{
    const ArenaRun run = Run(&MapPanelDeals);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // This must be an ASSERT: a scenario that returned early leaves a single line, and reading the
    // second one below would run past the end of the vector.
    ASSERT_EQ(run.m_Trace.size(), 2u) << ::testing::PrintToString(run.m_Trace);
    EXPECT_NE(run.m_Trace[0].find("companion Floor_Companion: card prefab 1, extra row panel 1, button 1, release 1, "
                                  "board texture 1"),
              std::string::npos)
        << run.m_Trace[0];
    // Searching for the text ignores the frame number in front of it, so the test does not depend
    // on how many frames the deal takes.
    EXPECT_NE(run.m_Trace[1].find("dealt 3 cards, opening 0"), std::string::npos) << run.m_Trace[1];
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

// The companion holds the plain map and the scripted one: a plain floor
// attaches the plain map, the scripted floor the scripted one, which lays
// every card out concealed and reveals them only when asked; the extra
// row follows the map in use.
void ScriptedFloorAttaches(GameArena& arena)
{
    arena.StepFrames(1);
    UiManager* ui = UiManager::get_Instance();
    System::String* panel = Nuvra::Vorpex::NewString(FloorNames::kFloorState);
    ui->GetOrCreatePanel(panel);
    // Without challenge cards the map holds just the eight records added below, which the counts
    // of 8 and 5 rely on.
    GameFlowController::get_Instance()->difficulty = 0;
    // Each call builds a new floor and makes it current. ScriptedFloor has to be set before
    // AttachCardMap, which picks the map by it, and floor->CardMap is read only after that call.
    const auto attach = [&](bool scripted) {
        RunGenerator* floor = Nuvra::Vorpex::New<RunGenerator>();
        floor->Rooms = Nuvra::Vorpex::New<System::Collections::Generic::List<RoomData*>>();
        for (int32_t index = 0; index < 8; ++index)
            floor->Rooms->Add(RoomRecord(index));
        floor->ScriptedFloor = scripted;
        LevelDatabase::get_Instance()->set_CurrentFloor(floor);
        floor->AttachCardMap();
        RoomCardMap* map = floor->CardMap;
        // Asking for the base type also returns the scripted map, which derives from it, and
        // disabled components are counted as well. Two maps with one enabled shows that attaching
        // one switches the other off.
        auto* maps = ui->FindPanelCompanion(panel)->GetComponents<RoomCardMap>();
        int32_t enabled = 0;
        for (int32_t at = 0; at < maps->GetLength(); ++at)
            enabled += (*maps)[at]->get_enabled() ? 1 : 0;
        // The last two digits are separate flags, first the extra row's panel and then its button,
        // so 11 means both point at the attached map.
        Trace("%s floor: scripted map %d, maps %d enabled %d, row follows %d%d", scripted ? "scripted" : "plain",
              dynamic_cast<ScriptedCardMap*>(map) != nullptr, maps->GetLength(), enabled,
              map->ExtraRowPanel->Map == map, map->ExtraRowButton->Map == map);
        return map;
    };
    // The plain floor goes first so that the second call has to switch maps on the same companion,
    // not merely choose one on a fresh panel.
    attach(false);
    auto* scripted = dynamic_cast<ScriptedCardMap*>(attach(true));
    // The attach line is already traced by now, so stopping here still leaves a mismatch that says
    // scripted map 0.
    if (scripted == nullptr)
        return;
    scripted->Open(3);
    arena.StepFrames(5);
    int32_t concealed = 0;
    for (int32_t at = 0; at < scripted->get_Cards()->GetCount(); ++at)
        concealed += (*scripted->get_Cards())[at]->Data->CardStateC ? 1 : 0;
    Trace("laid out %d cards, %d concealed, dealt %d", scripted->get_Cards()->GetCount(), concealed,
          scripted->get_IsDealt());
    // The range covers three cards, so 8 concealed become 8 - 3 = 5. IsDealt is 0 after the layout
    // and turns 1 only once this range has been revealed. The coroutine advances with the stepped
    // frames, hence the long wait after it.
    scripted->StartCoroutine(scripted->RevealRange(0, 3));
    arena.StepFrames(240);
    concealed = 0;
    for (int32_t at = 0; at < scripted->get_Cards()->GetCount(); ++at)
        concealed += (*scripted->get_Cards())[at]->Data->CardStateC ? 1 : 0;
    Trace("after the first range: %d concealed, dealt %d", concealed, scripted->get_IsDealt());
}

TEST_F(RoomCardContentTest, TheScriptedFloorPlaysOnTheCompanionsScriptedMap)
{
    const ArenaRun run = Run(&ScriptedFloorAttaches);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    const std::vector<std::string> expected = {
        "plain floor: scripted map 0, maps 2 enabled 1, row follows 11",
        "scripted floor: scripted map 1, maps 2 enabled 1, row follows 11",
        "laid out 8 cards, 8 concealed, dealt 0",
        "after the first range: 5 concealed, dealt 1",
    };
    EXPECT_EQ(lines, expected) << ::testing::PrintToString(run.m_Trace);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}
// The content's upgrade manager holds the action bar's four upgrades in the
// player's primary collection; owned, the bar's reads give their values.
void CardUpgradesInContent(GameArena& arena)
{
    FakeServices fakes;
    arena.StepFrames(1);
    // The main scene's manager, made from the upgrade prefab.
    UpgradeManager* manager = UpgradeManager::get_Instance();
    Kind3UpgradeCollection* primary = manager != nullptr ? manager->kind3Upgrades : nullptr;
    if (primary == nullptr)
    {
        Trace("no upgrade manager");
        return;
    }
    std::string held;
    // The order of this list is the order of the expected line. Each upgrade is described before
    // it is activated, so "owned" would appear only for one that was active from the start, and
    // the expected line has none. A missing upgrade is written as "none" and skipped.
    for (CardActionUpgrade* upgrade :
         {primary->cardVariantCharges, primary->cardTransmute, primary->cardVariantChoice, primary->cardRevealCharges})
    {
        held += upgrade == nullptr ? std::string(" none")
                                   : " " + std::string(Nuvra::Vorpex::StringToUtf8(upgrade->id).c_str()) + "=" + std::to_string(upgrade->value) +
                                         (upgrade->IsActive() ? " owned" : "");
        if (upgrade != nullptr)
            primary->Activate(upgrade, false, false);
    }
    Trace("content:%s", held.c_str());
    ActionBarUpgrades& read = GetActionBarUpgrades();
    int32_t reveal = 0;
    // The call fills reveal through its parameter and must stand apart from the Trace below: the
    // order in which arguments are evaluated is not fixed, so reveal could otherwise be read
    // before it is set.
    const bool revealOwned = read.RevealCharges(reveal);
    Trace("owned: variant %d, option %d, transmute %d with %d, reveal %d with %d", read.VariantCharges(),
          read.VariantChoiceOption(), read.TransmuteActive(), read.TransmuteValue(), revealOwned, reveal);
}

TEST_F(RoomCardContentTest, TheUpgradeContentHoldsTheActionBarsChargeUpgrades)
{
    const ArenaRun run = Run(&CardUpgradesInContent);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    // The values in the first line must come back through the action bar's reads in the second: 2
    // variant charges, option 1, transmute value 1 and 2 reveal charges.
    const std::vector<std::string> expected = {
        "content: cardVariantCharges=2 cardTransmute=1 cardVariantChoice=1 cardRevealCharges=2",
        "owned: variant 2, option 1, transmute 1 with 1, reveal 1 with 2",
    };
    EXPECT_EQ(lines, expected) << ::testing::PrintToString(run.m_Trace);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}
} // namespace
} // namespace Game::Testing
