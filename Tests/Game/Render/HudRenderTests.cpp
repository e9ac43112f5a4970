// The HUD drawn by the engine through the toolkit's draw backend on Mesa's
// software rasteriser: in touch layout (scheme 0) with three of five
// hearts, the portrait and the two ability slots; then the pause panel
// the pause controller opens over the faded-in menu backdrop, the HUD
// faded out beneath it. Each frame is left as a PNG beside the test
// output and probed.

#include "Tests/Game/Render/GameUiRenderTest.h"

#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/SaveStore.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Hud/HudRecords.h"
#include "Game/UI/Panels/HeartBar.h"
#include "Game/UI/Panels/PauseController.h"
#include "Kits/Kite/Sprites/KiteAtlas.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Platform/Time.h"

#include <string>
#include <vector>

namespace Nuvra::KiteTests
{
namespace
{
using ::Kite::KiteAtlas;
using ::Kite::KiteSprite;
using ::Kite::KiteSpriteData;
using ::Kite::ToolkitPanel;
using NuvraEngine::Color;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

// The atlas's three sprites, each an 8 x 8 block of one colour.
const Color kFullHeart(0.8f, 0.0f, 0.0f, 1.0f);
const Color kEmptyHeart(0.25f, 0.25f, 0.25f, 1.0f);
const Color kPortrait(1.0f, 0.8f, 0.0f, 1.0f);

class HudRender : public GameUiRenderTest
{
protected:
    void SetUp() override
    {
        GameUiRenderTest::SetUp();
        Game::PauseController::IsPaused = false;
        Game::PauseController::AllowPause = true;
    }
    void TearDown() override
    {
        Game::EntityRegistry::Instance = nullptr;
        Game::GameFlowController::Instance = nullptr;
        Game::DevConsole::Instance = nullptr;
        Game::DebugOverlay::Instance = nullptr;
        Game::InputController::set_Instance(nullptr);
        Game::PauseController::IsPaused = false;
        NuvraEngine::Time::set_timeScale(1.0f);
        GameUiRenderTest::TearDown();
    }

    KiteAtlas* MakeAtlas()
    {
        auto* texture = NuvraEngine::Texture2D::New(24, 8);
        texture->set_filterMode(0);
        const Color blocks[] = {kFullHeart, kEmptyHeart, kPortrait};
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 24; ++x)
                texture->SetPixel(x, y, blocks[x / 8]);
        texture->Apply();
        KiteAtlas* atlas = KiteAtlas::New();
        atlas->texture = texture;
        const char* names[] = {"HeartFull", "HeartEmpty", "Portrait0"};
        for (int32_t index = 0; index < 3; ++index)
            atlas->sprites->Add(KiteSpriteData::New(Vorpex::NewString(names[index]), index * 8, 0, 8, 8));
        return atlas;
    }
    KiteSprite* Sprite(GameObject* object, KiteAtlas* atlas, int32_t width, int32_t height, int32_t depth)
    {
        KiteSprite* sprite = Add<KiteSprite>(object);
        sprite->set_Atlas(atlas);
        sprite->SetDimensions(width, height);
        sprite->set_Depth(depth);
        return sprite;
    }
    GameObject* At(const char* name, GameObject* parent, float x, float y)
    {
        GameObject* object = MakeObject(name, parent);
        object->get_transform()->set_localPosition(Vector3(x, y, 0.0f));
        return object;
    }

    // The UI manager, the run's facts (touch mode, a room state, a player
    // with three of five hearts), the HUD prefab and the pause panel's;
    // the HUD made by name and faded in.
    void BuildRun()
    {
        MakeCamera(kBackground, kBackground, kBackground);
        GameObject* rootObject = MakeObject("Root");
        MakeRoot(rootObject);
        GameObject* store = MakeObject("Prefabs");
        store->SetActive(false);
        auto* data = Add<Game::LevelDatabase>(MakeObject("Level Data"));
        KiteAtlas* atlas = MakeAtlas();

        // Touch mode: the overlay shown, no game controller.
        GameObject* facts = MakeObject("Run Facts");
        facts->SetActive(false);
        auto* console = Add<Game::DevConsole>(facts);
        console->HideOverlay = true;
        console->ShowOverlay = true;
        console->TimeScale = 1.0f;
        Game::DevConsole::Instance = console;
        Game::DebugOverlay::Instance = Add<Game::DebugOverlay>(facts);
        auto* flow = Add<Game::GameFlowController>(facts);
        flow->currentState = Vorpex::New<Game::GameState>();
        flow->currentState->kind = 1;
        Game::GameFlowController::Instance = flow;
        auto* registry = Add<Game::EntityRegistry>(facts);
        m_Player = Add<Game::PlayerCharacter>(MakeObject("Player", facts));
        m_Player->health = 3;
        m_Player->maxHealth = 5;
        registry->players = Vorpex::New<Game::PlayerMap>();
        registry->players->Add(0, m_Player);
        // The pause asks the camera rig for the cursor; this camera has none.
        registry->cameraObjectCache = MakeObject("Game Camera", facts);
        Game::EntityRegistry::Instance = registry;

        // The HUD: portrait top left, hearts beside it, two slots bottom
        // right, the scheme-0 touch rings bottom left and scheme 1's above them.
        GameObject* hudPrefab = MakeObject("Panel_Hud", store);
        Add<ToolkitPanel>(hudPrefab)->set_Depth(1);
        auto* hud = Add<Game::HudPanel>(hudPrefab);
        KiteSprite* portrait = Sprite(At("Portrait", hudPrefab, -54.0f, 38.0f), atlas, 16, 16, 1);
        hud->elements->portraitSprite = portrait;
        Game::HudControlLayout* layout = hud->controlLayout;
        layout->baseHeight0 = -36.0f;
        layout->baseHeight1 = -20.0f;
        layout->partA = At("Part A", hudPrefab, 52.0f, 0.0f);
        layout->partB = At("Part B", hudPrefab, 30.0f, 0.0f);
        Quad(layout->partA, "Slot Zero", 16, 16, Color(0.0f, 0.6f, 0.0f, 1.0f));
        Quad(layout->partB, "Slot One", 16, 16, Color(0.0f, 0.6f, 0.0f, 1.0f));
        layout->partC = At("Part C", hudPrefab, 52.0f, 0.0f);
        layout->partD = At("Part D", hudPrefab, 30.0f, 0.0f);
        layout->touchOnlyA0 = Quad(At("Touch A0", hudPrefab, -52.0f, -36.0f), "Ring A0", 14, 14, Color(1.0f, 1.0f, 1.0f, 1.0f));
        layout->touchOnlyC0 = Quad(At("Touch C0", hudPrefab, -30.0f, -36.0f), "Ring C0", 14, 14, Color(1.0f, 1.0f, 1.0f, 1.0f));
        layout->touchOnlyB1 = Quad(At("Touch B1", hudPrefab, -52.0f, -12.0f), "Ring B1", 14, 14, Color(0.0f, 0.0f, 1.0f, 1.0f));
        layout->touchOnlyD1 = Quad(At("Touch D1", hudPrefab, -30.0f, -12.0f), "Ring D1", 14, 14, Color(0.0f, 0.0f, 1.0f, 1.0f));

        GameObject* barObject = At("Heart Bar", hudPrefab, -40.0f, 38.0f);
        auto* bar = Add<Game::HeartBar>(barObject);
        bar->totalWidth = 50.0f;
        bar->iconSpacing = 2.0f;
        bar->busyTime = 0.05f;
        bar->fullSprite = Vorpex::NewString("HeartFull");
        bar->emptySprite = Vorpex::NewString("HeartEmpty");
        GameObject* icon = MakeObject("Heart Icon", store);
        Sprite(icon, atlas, 8, 8, 2);
        bar->iconPrefab = icon;
        data->Prefabs->Add(hudPrefab);

        // The pause panel: a blue card above the backdrop.
        GameObject* pausePrefab = MakeObject("Panel_PauseMenu", store);
        Add<ToolkitPanel>(pausePrefab)->set_Depth(20);
        Quad(pausePrefab, "Pause Card", 40, 30, Color(0.0f, 0.2f, 1.0f, 1.0f));
        data->Prefabs->Add(pausePrefab);

        m_Ui = Add<Game::UiManager>(MakeObject("UI Manager"));
        m_Ui->panelRoot = MakeObject("Panel Root", rootObject);
        GameObject* backdropObject = MakeObject("Backdrop", rootObject);
        ToolkitPanel* backdrop = Add<ToolkitPanel>(backdropObject);
        backdrop->set_Depth(10);
        backdrop->set_Alpha(0.0f);
        Quad(backdropObject, "Backdrop Colour", 400, 400, Color(0.0f, 0.0f, 0.0f, 0.5f));
        m_Ui->backdropOverlay = backdrop;
        m_Ui->backdropFadeInRate = 4.0f;
        m_Ui->backdropFadeOutRate = 4.0f;
        Step(1);

        m_Ui->CreatePanel(Vorpex::NewString("Hud"));
        ASSERT_TRUE(NuvraEngine::Object::op_Implicit(m_Ui->get_HudPanel()));
        // The heart bar takes its three hearts one step at a time; the HUD
        // fades in at four alpha a second.
        Step(60);
        ASSERT_EQ(m_Ui->hudPanel->get_Alpha(), 1.0f);
        Game::HeartBar* shownBar = m_Ui->get_HudPanel()->GetComponentInChildren<Game::HeartBar>();
        ASSERT_NE(shownBar, nullptr);
        ASSERT_EQ(shownBar->get_Maximum(), 5);
        ASSERT_EQ(shownBar->get_Shown(), 3);
    }

    Game::UiManager* m_Ui = nullptr;
    Game::PlayerCharacter* m_Player = nullptr;
};

// Heart icons: 8.4 wide (8 drawn), 10.4 apart from x = -40, each from its
// left edge; the two lost hearts popped and stay centred on their place.
constexpr int32_t kHeartY = 48 + 38;
constexpr int32_t kHeartX[] = {64 - 40 + 4, 64 - 40 + 14, 64 - 40 + 23, 64 - 40 + 31, 64 - 40 + 42};

TEST_F(HudRender, TheTouchLayoutWithThreeOfFiveHearts)
{
    BuildRun();
    const std::vector<uint8_t> pixels = RenderFrame();
    ExpectProbes(pixels, {
        {"first heart full", kHeartX[0], kHeartY, 204, 0, 0},
        {"third heart full", kHeartX[2], kHeartY, 204, 0, 0},
        {"fourth heart empty", kHeartX[3], kHeartY, 64, 64, 64},
        {"fifth heart empty", kHeartX[4], kHeartY, 64, 64, 64},
        {"portrait of character 0", 64 - 54, kHeartY, 255, 204, 0},
        {"slot zero at the scheme's base height", 64 + 52, 48 - 36, 0, 153, 0},
        {"slot one", 64 + 30, 48 - 36, 0, 153, 0},
        {"scheme 0's touch ring", 64 - 52, 48 - 36, 255, 255, 255},
        {"scheme 0's second ring", 64 - 30, 48 - 36, 255, 255, 255},
        {"scheme 1's ring hidden", 64 - 52, 48 - 12, kBackground, kBackground, kBackground},
        {"background", 64, 48, kBackground, kBackground, kBackground},
    });
}

TEST_F(HudRender, ThePausePanelOverTheBackdropWithTheHudFadedOut)
{
    BuildRun();
    auto* pause = Add<Game::PauseController>(MakeObject("Pause"));
    pause->TogglePause();
    // The panel opens at once, the backdrop fades in (4 a second) and the
    // HUD fades out, all on unscaled time. (The time stop runs on the flow
    // controller's object, asleep here.)
    Step(30);
    ASSERT_TRUE(Game::PauseController::get_IsPaused());
    ASSERT_FALSE(m_Ui->get_HudPanel()->get_gameObject()->get_activeSelf());
    ASSERT_EQ(m_Ui->backdropOverlay->get_Alpha(), 1.0f);

    const std::vector<uint8_t> pixels = RenderFrame();
    ExpectProbes(pixels, {
        {"pause card", 64, 48, 0, 51, 255},
        {"pause card's corner inside", 64 + 18, 48 + 13, 0, 51, 255},
        {"backdrop over the background", 4, 4, kBackground / 2, kBackground / 2, kBackground / 2},
        {"hearts gone under the backdrop", kHeartX[0], kHeartY, kBackground / 2, kBackground / 2, kBackground / 2},
        {"slots gone", 64 + 52, 48 - 36, kBackground / 2, kBackground / 2, kBackground / 2},
    });
}
} // namespace
} // namespace Nuvra::KiteTests
