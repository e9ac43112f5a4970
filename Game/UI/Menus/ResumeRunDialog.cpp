/*
 * Offers to go on with a suspended run and carries out the answer. Start checks the saved snapshot
 * and either abandons it at once or fills in picture and labels, and Update passes Return presses
 * to the selected button. Abandon and Continue are the two ways out; they share the answered flag,
 * so only the first of them takes effect.
 */
#include "Game/UI/Menus/ResumeRunDialog.h"

#include "Game/Combat/CharacterKindUtil.h"
#include "Game/Core/Support/CompositeFormat.h"
#include "Game/Orchestration/Flow/FlowNames.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Progression/SaveStore.h"
#include "Game/UI/Manager/AspectFrame.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/UI/Menus/MenuNames.h"
#include "Game/UI/Menus/MenuSupport.h"
#include "Game/UI/Panels/Popups/OverlayToggle.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdio>
#include <string>

namespace Game
{
namespace
{
using namespace MenuSupport;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

// The localisation of key, or the fallback when the table has no entry.
System::String* Localised(const char* key, const char* fallback)
{
    // A result equal to the key is taken as a missing entry. The comparison is by content, through
    // UTF-8.
    System::String* text = Localization::Get(NewString(key));
    return Utf8(text) == key ? NewString(fallback) : text;
}

// The snapshot is file data: a character or level the game does not have
// would index its tables, so such a run counts as none.
bool UsableSnapshot(RunSnapshot* snapshot)
{
    // Tested first because the checks below read the snapshot's fields.
    if (!RunSnapshot::Exists(snapshot))
        return false;
    // The upper bound is exclusive: with a last index of 3, characters 0 to 2 pass and 3 is
    // refused.
    const bool character = snapshot->characterIndex >= 0 && snapshot->characterIndex < CharacterKindUtil::GetLastIndex();
    const bool level = GameFlowController::IsRunLevel(snapshot->level);
    if (!character || !level)
        NuvraEngine::Debug::LogWarning(NewString(("The suspended run's character " + std::to_string(snapshot->characterIndex) +
                                                  " or level " + std::to_string(snapshot->level) +
                                                  " is not the game's; the run is abandoned.")
                                                     .c_str()));
    return character && level;
}
} // namespace

void ResumeRunDialog::Start()
{
    if (Kite::ToolkitPanel* overlay = GetOrCreatePanel(MenuNames::kMenuOverlayPanel); Obj<Kite::ToolkitPanel>(overlay))
        if (OverlayToggle* toggle = overlay->get_gameObject()->GetComponent<OverlayToggle>(); Obj<OverlayToggle>(toggle))
            toggle->Show(false);
    RunSnapshot* snapshot = SaveStore::get_RunSnapshot();
    if (!UsableSnapshot(snapshot))
    {
        // With no usable run there is nothing to ask, so the dialog answers for the player and
        // fills in none of its parts.
        Abandon();
        return;
    }
    const int32_t k = snapshot->characterIndex;
    // Only the upper bound needs a test, as UsableSnapshot has ruled out negative values. It also
    // proves that the list has an element 0.
    if (pictures != nullptr && k < pictures->GetCount())
    {
        // Picture 0 goes off before picture k goes on. For k = 2 that leaves 2 on; for k = 0 the
        // same picture goes off and on again, so the order must stay.
        SetActive((*pictures)[0], false);
        SetActive((*pictures)[k], true);
    }
    char key[48];
    // Writes at most 48 bytes with the closing zero; a longer key would be cut and look up another
    // entry.
    std::snprintf(key, sizeof key, MenuNames::kResumeCharacterFormat, k);
    // The character's name comes first and the level second. The localised title and its fallback
    // are both formatted with these two, so they must agree on that order.
    auto* args = Nuvra::Vorpex::NewArray<System::Object*>(2);
    (*args)[0] = Localization::Get(NewString(key));
    (*args)[1] = Text(std::to_string(snapshot->level));
    Obj<UILabel>(label2)->set_text(
        CompositeFormat::Format(Localised(MenuNames::kResumeTitleKey, MenuNames::kResumeTitleFallback), args));
    Obj<UILabel>(label1)->set_text(Localised(MenuNames::kResumeQuestionKey, MenuNames::kResumeQuestionFallback));
    Obj<UILabel>(label3)->set_text(Localised(MenuNames::kResumeHintKey, MenuNames::kResumeHintFallback));
    NuvraEngine::Debug::Log(NewString(("Resume offer: character " + std::to_string(k) + ", floor " +
                                       std::to_string(snapshot->level))
                                          .c_str()));
    SelectStartingNavigation(get_gameObject());
}

void ResumeRunDialog::Update()
{
    // submitTarget carries the last selected button from one frame to the next.
    SubmitSelectedOnReturn(get_gameObject(), submitTarget);
}

void ResumeRunDialog::Abandon()
{
    if (answered)
        return;
    // Set before anything else happens, so a second click, or Continue after Abandon, returns at
    // once.
    answered = true;
    DestroyPanel(FlowNames::kContinueRunPanel);
    // Removes the refused run, so that it is not offered again.
    SaveStore::DeleteRunSnapshot();
    UiManager* manager = UiManager::get_Instance();
    // The layout frame is optional; the menu root below is activated either way.
    if (Obj<UiManager>(manager) && Obj<AspectFrame>(manager->layoutFrame))
        manager->layoutFrame->get_gameObject()->SetActive(true);
    GetUiServices().SetMenuRootActive(true);
    Obj<GameFlowController>(GameFlowController::get_Instance())->GoToMenu(0);
}

// Deletes neither the panel nor the snapshot itself, but leaves the rest to the flow controller.
void ResumeRunDialog::Continue()
{
    if (answered)
        return;
    answered = true;
    NuvraEngine::Debug::Log(NewString("Resume offer: the run goes on"));
    Obj<GameFlowController>(GameFlowController::get_Instance())->ContinueSavedRun();
}
} // namespace Game

// The two fields marked not serialized, answered and submitTarget, are state of one showing of the
// dialog and not settings.
VORPEX_BEGIN_CLASS(Game::ResumeRunDialog, "Game", "ResumeRunDialog", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(label1, kFieldPublic)
    VORPEX_FIELD(label2, kFieldPublic)
    VORPEX_FIELD(label3, kFieldPublic)
    VORPEX_FIELD(pictures, kFieldPublic)
    VORPEX_FIELD(answered, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(submitTarget, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Abandon)
    VORPEX_METHOD(Continue)
VORPEX_END_CLASS()
