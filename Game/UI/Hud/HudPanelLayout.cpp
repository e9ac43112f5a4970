// The HUD's placement around the touch controls, its play-view and
// character sections, its upgrade markers and its level tint.

#include "Game/UI/Hud/HudPanel.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/SecondChanceUpgrade.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/UI/GameUiController.h"
#include "Game/UI/Hud/HudRecords.h"
#include "Game/UI/Hud/HudVisibility.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/World/TouchControls/TouchControlsConfig.h"
#include "Game/World/TouchControls/TouchLayout.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Object.h"

namespace Game
{
namespace
{
using HudVisibility::Alive;
using HudVisibility::Show;
using NuvraEngine::GameObject;
using NuvraEngine::Object;

// A missing list counts as empty, so optional groups of the HUD can stay unassigned.
void ShowAll(HudPanel::ObjectList* objects, bool shown)
{
    if (objects == nullptr)
        return;
    for (int32_t index = 0; index < objects->GetCount(); ++index)
        Show((*objects)[index], shown);
}

// Height is the local position's y; x and z stay.
void SetHeight(NuvraEngine::Transform* transform, float height)
{
    NuvraEngine::Vector3 position = transform->get_localPosition();
    position.y = height;
    transform->set_localPosition(position);
}

// A part that is not alive is skipped, so ApplyControlLayout can pass its parts on unchecked. The
// overload below does the same for parts held as components.
void SetHeight(GameObject* object, float height)
{
    if (Alive(object))
        SetHeight(object->get_transform(), height);
}

void SetHeight(NuvraEngine::Component* component, float height)
{
    if (Alive(component))
        SetHeight(component->get_transform(), height);
}

// Null means either no live config or no current layout. Callers must have a fallback: TouchScheme
// takes 0, and ApplyControlLayout takes offsets of 0.
TouchLayout* SavedLayout()
{
    TouchControlsConfig* config = TouchControlsConfig::get_Instance();
    if (!Alive(config))
        return nullptr;
    return config->get_CurrentLayout();
}

GameFlowController* Flow()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    return Alive(flow) ? flow : nullptr;
}
} // namespace

int32_t HudPanel::TouchScheme()
{
    TouchLayout* layout = SavedLayout();
    return layout != nullptr ? layout->controlScheme : 0;
}

// Works everything out again from the current mode, scheme and saved layout, with no step building
// on an earlier call's heights, so it can be repeated freely. Start, the relayout key and a change
// of controller mode all come here.
void HudPanel::ApplyControlLayout()
{
    HudControlLayout* layout = controlLayout;
    const int32_t scheme = TouchScheme();
    const bool touch = IsTouchMode();
    // Gamepad mode places the parts as scheme 0 would, minus the touch-only ones.
    const float base = touch && scheme == 1 ? layout->baseHeight1 : layout->baseHeight0;
    // The two pairs exclude each other: scheme 1 shows B1 and D1, any other scheme A0 and C0, and
    // gamepad mode hides all four.
    Show(layout->touchOnlyA0, touch && scheme != 1);
    Show(layout->touchOnlyC0, touch && scheme != 1);
    Show(layout->touchOnlyB1, touch && scheme == 1);
    Show(layout->touchOnlyD1, touch && scheme == 1);

    TouchLayout* saved = SavedLayout();
    // The x of each saved vector is used as a height offset, in gamepad mode too. With a base
    // height of 100 and a zoneVectorA.x of 20, part A lands at 120; without a saved layout it
    // stays at 100.
    const float firstOffset = saved != nullptr ? saved->zoneVectorA.x : 0.0f;
    const float secondOffset = saved != nullptr ? saved->zoneVectorB.x : 0.0f;
    // The scheme's heights hold in gamepad mode too.
    const float schemeHeight = scheme == 1 ? kSchemeOneHeight : kSchemeZeroHeight;
    SetHeight(layout->partA, base + firstOffset);
    SetHeight(layout->partC, schemeHeight);
    SetHeight(layout->partB, base + secondOffset);
    SetHeight(layout->partD, schemeHeight);

    if (CurrentGameMode() == 1)
    {
        GameUiController* gameUi = GameUiController::get_Instance();
        const int32_t unlocked = Alive(gameUi) ? gameUi->get_UnlockedSlotCount() : 0;
        // Runs after the placement and hides parts B and D for one to four unlocked slots. A count
        // of 0, which also stands for no live UI controller, and a count of 5 or more leave both
        // as they are.
        if (unlocked >= 1 && unlocked <= 4)
        {
            Show(layout->partB, false);
            Show(layout->partD, false);
        }
    }

    const float sideHeight = scheme == 1 ? layout->sideHeight1 : layout->sideHeight0;
    SetHeight(layout->sidePartA, sideHeight);
    SetHeight(layout->sidePartB, sideHeight);

    // The floor's card board is not part of any floor yet, so the badge
    // follows the difficulty at once.
    Show(elements->difficultyBadge, CurrentDifficulty() == 2);
}

void HudPanel::ApplyLevelTint()
{
    // With current level 3, a state of kind 0 gives index 4 and any other state 3. Without a flow
    // or state nothing is added.
    GameFlowController* flow = Flow();
    GameState* state = flow != nullptr ? flow->get_CurrentState() : nullptr;
    // Between levels the HUD already wears the next level's colour.
    levelIndex = GameFlowController::get_CurrentLevel() + (state != nullptr && state->kind == 0 ? 1 : 0);
    // The index is already stored at this point, so Update's comparison sees it even when there is
    // nothing to tint.
    if (tintedWidgets == nullptr || tintedWidgets->GetCount() == 0)
        return;
    // A level without a colour leaves the widgets in the one they wear.
    const NuvraEngine::Color* colour = levelTints->ColourFor(levelIndex);
    if (colour == nullptr)
        return;
    for (int32_t index = 0; index < tintedWidgets->GetCount(); ++index)
        if (Kite::ToolkitWidget* widget = (*tintedWidgets)[index]; Alive(widget))
            widget->set_Color(*colour);
}

void HudPanel::RefreshSections(bool playView)
{
    RefreshCharacterSections();
    // On the UI manager, so the sections settle even while the HUD is inactive.
    UiManager* ui = UiManager::get_Instance();
    // Without a live UI manager the sections are not switched, but the character sections and the
    // tint are still refreshed.
    if (Alive(ui))
        ui->StartCoroutine(ApplySectionMode(playView));
    ApplyLevelTint();
}

Nuvra::Vorpex::ManagedEnumerator HudPanel::ApplySectionMode(bool playView)
{
    // The switches wait for the end of the frame, so they come after the changes other scripts
    // make during its updates.
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    ShowAll(playViewObjects, playView);
    // The two lists are opposites: one call shows the first and hides the second, or the reverse.
    ShowAll(elements->reducedViewObjects, !playView);
    HudUpgradePanel* panel = upgradePanel;
    Kite::ToolkitWidget* feedback[] = {panel->feedbackFirstGamepad,  panel->feedbackFirstScheme0,
                                       panel->feedbackFirstScheme1,  panel->feedbackSecondGamepad,
                                       panel->feedbackSecondScheme0, panel->feedbackSecondScheme1};
    // Ability feedback is cleared in both directions. A fade still running on one of these widgets
    // does no harm: it lowers the alpha of a hidden widget and then hides it again.
    for (Kite::ToolkitWidget* widget : feedback)
        if (Alive(widget) && widget->get_gameObject()->get_activeSelf())
            Show(widget, false);
}

void HudPanel::RefreshCharacterSections()
{
    // The character sections belong to game mode 0; in other modes they are left untouched.
    if (CurrentGameMode() != 0)
        return;
    if (SelectedCharacterKind() == 3)
        ShowAll(elements->character3HiddenObjects, false);
    else
        ShowAll(elements->standardCharacterObjects, true);
}

void HudPanel::RefreshUpgradeMarkers()
{
    // Outside game mode 0 the upgraded marker is hidden, while the spare-life markers are left as
    // they are.
    if (CurrentGameMode() != 0)
    {
        Show(elements->upgradedMarker, false);
        return;
    }
    // The markers follow the second chance: spare lives show until it is owned.
    UpgradeManager* manager = UpgradeManager::get_Instance();
    Kind3UpgradeCollection* primary = manager != nullptr ? manager->kind3Upgrades : nullptr;
    UpgradeEffect* upgrade = primary != nullptr ? primary->secondChanceUpgrade : nullptr;
    // A missing manager, collection or upgrade counts as not owned, so the spare-life markers
    // show.
    const bool active = upgrade != nullptr && upgrade->IsActive();
    HudElements::ObjectList* markers = elements->upgradeMarkers;
    // Uses the first two entries at most; a shorter list shows what it has and a missing one is
    // skipped.
    for (int32_t index = 0; markers != nullptr && index < 2 && index < markers->GetCount(); ++index)
        Show((*markers)[index], !active);
    Show(elements->upgradedMarker, active);
}

// Stores the state and applies it. ApplySectionHidden alone switches the objects without changing
// the stored flag, and set_SectionHidden stores the flag without switching anything.
void HudPanel::SetSectionHidden(bool hidden)
{
    sectionHidden = hidden;
    ApplySectionHidden(hidden);
}

void HudPanel::ApplySectionHidden(bool hidden)
{
    ShowAll(elements->hideableObjects, !hidden);
}
} // namespace Game
