// The game's HUD prefab in the running player: the UI manager makes it in
// its HUD slot, every numbered element and group of its record is filled
// in order, its ability slots and drawers are wired, it fades in, and every
// sprite it draws (the hearts it swaps in too) is one its atlas holds.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Core/GameNames.h"
#include "Game/UI/Hud/AbilitySlotWidget.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Hud/HudPromptSet.h"
#include "Game/UI/Hud/HudRecords.h"
#include "Game/World/Gauges/TimedGauge.h"
#include "Kits/Kite/Tweens/KiteTweener.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/HeartBar.h"
#include "Kits/Kite/Sprites/KiteAtlas.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Object;

class HudPrefabTest : public GameContentArenaTest<HudPrefabTest>
{
public:
    static constexpr const char* kBundleName = "hud-prefab";
};

void HudPrefabScenario(GameArena& arena)
{
    arena.StepFrames(2);
    UiManager* ui = UiManager::get_Instance();
    arena.Expect(Object::op_Implicit(ui), "the main scene's UI manager");
    if (!Object::op_Implicit(ui))
        return;
    ui->GetOrCreatePanel(NewString(Names::kHudPanelName));
    HudPanel* hud = ui->get_HudPanel();
    arena.Expect(Object::op_Implicit(hud), "the HUD prefab fills the HUD slot");
    if (!Object::op_Implicit(hud))
        return;
    HudElements* elements = hud->elements;
    for (int32_t number = 0; number < HudElements::kReferenceCount; ++number)
    {
        const bool filled = elements->GetGroup(number) != nullptr || elements->GetElement(number) != nullptr;
        arena.Expect(filled, ("HUD reference " + std::to_string(number) + " is filled").c_str());
    }
    arena.Expect(elements->GetGroup(17) != nullptr && elements->GetGroup(17)->GetCount() == 2,
                 "two upgrade markers");
    arena.Expect(Object::op_Implicit(hud->slotOne) && Object::op_Implicit(hud->slotZero), "both ability slots");
    arena.Expect(Object::op_Implicit(hud->drawer) && Object::op_Implicit(hud->drawerTween), "the drawer and its tween");
    arena.Expect(Object::op_Implicit(hud->promptSet->timedGauge) && Object::op_Implicit(hud->promptSet->icon6Parent),
                 "the prompt set's gauge and icon parents");
    arena.Expect(Object::op_Implicit(hud->controlLayout->partD) &&
                     Object::op_Implicit(hud->controlLayout->touchOnlyD1),
                 "both control layouts");

    // The HUD fades in at the manager's rate and the portrait shows character 0.
    arena.StepFrames(30);
    arena.Expect(hud->get_gameObject()->get_activeSelf(), "the HUD shown");
    arena.Expect(ui->hudPanel->get_Alpha() == 1.0f, "faded in");
    System::String* sprite = elements->portraitSprite->get_SpriteName();
    arena.Expect(sprite != nullptr && std::string(Nuvra::Vorpex::StringToUtf8(sprite).c_str()) == "Portrait0",
                 "the portrait of character 0");
    // The drawer opens through the UI services (the card map's path) and
    // closes on its tween.
    GetUiServices().SetDrawerShown(true);
    arena.StepFrames(30);
    arena.Expect(hud->drawer->get_gameObject()->get_activeSelf(), "an opened drawer stays");
    hud->SetDrawerShown(false);
    arena.StepFrames(30);
    arena.Expect(!hud->drawer->get_gameObject()->get_activeSelf(), "a closed drawer hides when its tween finishes");

    // A name its atlas lacks draws nothing: every sprite of the HUD, shown
    // or not, and the heart bar's three looks on its icon's atlas.
    auto* sprites = hud->get_gameObject()->GetComponentsInChildren<Kite::KiteSprite>(true);
    for (int32_t i = 0; sprites != nullptr && i < sprites->GetLength(); ++i)
    {
        Kite::KiteSprite* widget = (*sprites)[i];
        arena.Expect(widget->GetAtlasSprite() != nullptr,
                     ("the sprite of " + std::string(Nuvra::Vorpex::StringToUtf8(widget->get_gameObject()->get_name()).c_str()) +
                      " is in its atlas")
                         .c_str());
    }
    HeartBar* hearts = hud->get_gameObject()->GetComponentInChildren<HeartBar>(true);
    Kite::KiteSprite* heart = Object::op_Implicit(hearts) && Object::op_Implicit(hearts->iconPrefab)
                                  ? hearts->iconPrefab->GetComponentInChildren<Kite::KiteSprite>(true)
                                  : nullptr;
    arena.Expect(heart != nullptr && heart->get_Atlas() == elements->portraitSprite->get_Atlas(),
                 "the heart icon draws from the HUD's atlas");
    if (heart == nullptr || !Object::op_Implicit(heart->get_Atlas()))
        return;
    for (System::String* look : {hearts->fullSprite, hearts->emptySprite, hearts->alternateSprite})
        arena.Expect(look != nullptr && heart->get_Atlas()->GetSprite(look) != nullptr,
                     ("the heart look " + std::string(look != nullptr ? Nuvra::Vorpex::StringToUtf8(look).c_str() : "(none)") + " is in it").c_str());
}

TEST_F(HudPrefabTest, TheGamesHudPrefabFillsItsRecordAndFadesIn)
{
    const ArenaRun run = Run(&HudPrefabScenario);
    EXPECT_EQ(run.m_ExitCode, 0);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
}
} // namespace
} // namespace Game::Testing
