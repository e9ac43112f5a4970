/*
 * Switches the guide to one step: ShowStep hides a HUD element, brings up the guide panel, hides
 * the step's object, starts its mover and plays a sound. The step lists are created empty by the
 * constructor and matched by index.
 */
#include "Game/UI/Guide/GuideController.h"

#include "Game/Core/GameNames.h"
#include "Game/Player/Camera/CurveMover.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Hud/HudRecords.h"
#include "Game/UI/Manager/UiManager.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

namespace
{
constexpr const char* kStepSound = "guide_step";
}

void GuideController::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    stepObjects = Nuvra::Vorpex::New<System::Collections::Generic::List<GameObject*>>();
    stepMovers = Nuvra::Vorpex::New<System::Collections::Generic::List<CurveMover*>>();
}

void GuideController::ShowStep(int32_t index)
{
    UiManager* ui = UiManager::get_Instance();
    if (Obj<UiManager>(ui))
    {
        HudPanel* hud = ui->get_HudPanel();
        // A missing HUD, element table or element only skips the hiding; the guide panel is still
        // brought up.
        GameObject* element =
            Obj<HudPanel>(hud) && hud->elements != nullptr ? hud->elements->GetElement(hiddenHudElement) : nullptr;
        if (Obj<GameObject>(element))
            element->SetActive(false);
        // This does not depend on the index, so the panel appears even for a step that has no
        // object or mover.
        Kite::ToolkitPanel* panel = ui->GetOrCreatePanel(Nuvra::Vorpex::NewString(Names::kGuidePanel));
        if (Obj<Kite::ToolkitPanel>(panel))
            panel->get_gameObject()->SetActive(true);
    }
    // Outside data picks the step: an index past the lists skips that part.
    if (index >= 0 && stepObjects != nullptr && index < stepObjects->GetCount() &&
        Obj<GameObject>((*stepObjects)[index]))
        (*stepObjects)[index]->SetActive(false);
    // Each list is checked against its own length. With three objects and two movers, index 2
    // hides the third object and starts no mover.
    if (index >= 0 && stepMovers != nullptr && index < stepMovers->GetCount() &&
        Obj<CurveMover>((*stepMovers)[index]))
        (*stepMovers)[index]->BeginSequence();
    // Plays for every call, even with an index outside both lists or no UI manager.
    GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(kStepSound));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::GuideController, "Game", "GuideController", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(stepObjects, kFieldPublic)
    VORPEX_FIELD(stepMovers, kFieldPublic)
    VORPEX_FIELD(hiddenHudElement, kFieldPublic)
    VORPEX_METHOD(ShowStep)
VORPEX_END_CLASS()
