/*
 * Runs the developer menu's buttons, with buttonKind choosing both the action and the label. A
 * click passes the cheat check in OnClick, plays a sound, goes through RunAction's switch and
 * then, except for the two back kinds, through RefreshLabel's matching switch. Most state lives in
 * the console, the overlay or the quality settings and is read again for the label; only the
 * upgrade and achievement counters belong to the button. A new kind needs a case in both switches.
 */
#include "Game/UI/Panels/Developer/DeveloperMenuButton.h"

#include "Game/Core/EngineSeams/GameCenterPort.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Debug/ScreenLogList.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/UI/Manager/SlidingPanel.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Menus/MenuSupport.h"
#include "Game/UI/Panels/Buttons/ButtonNames.h"
#include "Game/UI/Panels/Buttons/ButtonSupport.h"
#include "Game/UI/Panels/Developer/DeveloperNames.h"
#include "Game/UI/Panels/StageGate.h"
#include "Game/UI/Panels/StagePath.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/UI/Tutorial/TutorialController.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/SceneManager.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/QualitySettings.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Input.h"

#include <string>

namespace Game
{
namespace
{
using namespace MenuSupport;
using namespace DeveloperNames;
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

// Must match the number of entries in kQualityTexts, since the cycle in RunAction wraps at this
// count.
constexpr int32_t kQualityLevels = 3;
constexpr int32_t kCycleSteps = 3;

UiManager* Ui()
{
    return Obj<UiManager>(UiManager::get_Instance()).operator->();
}

DevConsole* Console()
{
    return Obj<DevConsole>(DevConsole::get_Instance()).operator->();
}

DebugOverlay* Overlay()
{
    return Obj<DebugOverlay>(DebugOverlay::get_Instance()).operator->();
}

const char* QualityText(int32_t level)
{
    // Any level other than 0 or 1 takes the last text, so the array is not read out of range if
    // the settings report a level above 2.
    return level == 0 ? kQualityTexts[0] : level == 1 ? kQualityTexts[1] : kQualityTexts[2];
}
} // namespace

void DeveloperMenuButton::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    // Both counters start one step before their first use. From -1 the first upgrade click reaches
    // 0 and grants level 1. The achievement counter starts at 51, past the last number 50, so the
    // first signed-in click resets the achievements and numbering begins at 0.
    upgradeLevelCounter = -1;
    achievementCounter = kFirstAchievement;
}

void DeveloperMenuButton::Start()
{
    StartCoroutine(DelayedRefresh());
}

Nuvra::Vorpex::ManagedEnumerator DeveloperMenuButton::DelayedRefresh()
{
    // Gives up one frame, so the label is written after Start has returned rather than during it.
    co_yield nullptr;
    RefreshLabel();
}

void DeveloperMenuButton::CheckBackKey()
{
    // Escape stands in for a click on either back button. It goes through OnClick, so the cheat
    // check and the click sound apply to it as well.
    if ((buttonKind == 1 || buttonKind == 3) && NuvraEngine::Input::GetKeyDownInt(kEscapeKey))
        OnClick();
}

void DeveloperMenuButton::LogLine(System::String* text)
{
    NuvraEngine::Debug::Log(text);
    Obj<ScreenLogList>(ScreenLogList::get_Instance())->AddEntry(text);
}

void DeveloperMenuButton::GrantAllUpgrades(int32_t level)
{
    // Takes the level as it is, with no range check; the button's own call passes 1 to 3.
    UpgradeManager* manager = Obj<UpgradeManager>(UpgradeManager::get_Instance()).operator->();
    UpgradeSlotTable* slots = Required(manager->slotTable);
    UpgradeSlotTable::EntryList* all = Required(slots->GetAll());
    for (int32_t i = 0; i < all->GetCount(); ++i)
        slots->Acquire((*all)[i], true, level);
}

void DeveloperMenuButton::OpenMenu()
{
    Ui()->CreatePanel(NewString(kDeveloperMenuPanel));
    Ui()->HidePanel(NewString(kMenuPanel));
    NuvraEngine::Debug::Log(NewString("Developer menu: open"));
}

void DeveloperMenuButton::OnClick()
{
    DevConsole* console = DevConsole::get_Instance();
    // A missing console counts as cheats off, so the button does nothing at all, not even the
    // sound.
    if (!Obj<DevConsole>(console) || !console->CheatsEnabled)
        return;
    PlaySound(ButtonNames::kClickSound);
    RunAction();
    // The back kinds have just destroyed a developer panel in RunAction, and their text never
    // changes, so there is nothing to refresh.
    if (buttonKind != 1 && buttonKind != 3)
        RefreshLabel();
}

void DeveloperMenuButton::RunAction()
{
    UiManager* ui = Ui();
    switch (buttonKind)
    {
    case 0:
        OpenMenu();
        break;
    case 1:
        ui->ShowPanel(NewString(kMenuPanel));
        ui->DestroyPanel(NewString(kDeveloperMenuPanel), 1);
        break;
    case 2:
        // The menu is hidden, not destroyed, because kind 3 shows the same panel again on the way
        // back.
        ui->HidePanel(NewString(kDeveloperMenuPanel));
        ui->CreatePanel(NewString(kDeveloperSubPanel));
        break;
    case 3:
        ui->ShowPanel(NewString(kDeveloperMenuPanel));
        ui->DestroyPanel(NewString(kDeveloperSubPanel), 1);
        break;
    case 4:
    {
        // Steps up and wraps: level 1 goes to 2, and level 2 goes to 3 % 3 = 0.
        const int32_t level = (NuvraEngine::QualitySettings::GetQualityLevel() + 1) % kQualityLevels;
        NuvraEngine::QualitySettings::SetQualityLevel(level, true);
        LogLine(NewString(QualityText(level)));
        break;
    }
    case 6:
        Console()->CycleInvulnerability();
        break;
    case 7:
        // The run map has no developer cards to deal yet: the label only.
        break;
    case 8:
    {
        DebugOverlay* overlay = Overlay();
        overlay->effectsOff = !overlay->effectsOff;
        LogLine(NewString(overlay->effectsOff ? kEffectsOffText : kEffectsOnText));
        break;
    }
    case 9:
        // The counter only grows and the remainder picks the level: -1 becomes 0 and grants level
        // 1, then 1 grants level 2, 2 grants level 3, and 3 grants level 1 again.
        upgradeLevelCounter += 1;
        GrantAllUpgrades(upgradeLevelCounter % 3 + 1);
        break;
    case 10:
        Console()->ToggleNoHealthChanges();
        LogLine(NewString(""));
        break;
    case 11:
        Advance();
        break;
    case 12:
        ui->CreatePanel(NewString(kExtraDeveloperPanel));
        break;
    case 13:
        Console()->set_GodMode(!Console()->get_GodMode());
        break;
    case 14:
        Console()->StartCharacterSwitch();
        break;
    case 15:
        DevConsole::AfflictAllEnemies();
        break;
    case 16:
        Obj<GameFlowController>(GameFlowController::get_Instance())->StartCoroutine(ResetRoutine());
        break;
    case 17:
        AchievementTest();
        break;
    // Kind 5 has no case and ends here, as does any number outside the list; RefreshLabel gives
    // them the default text.
    default:
        break;
    }
}

void DeveloperMenuButton::Advance()
{
    GameFlowController* flow = Obj<GameFlowController>(GameFlowController::get_Instance()).operator->();
    // Mode 1 is handled by the tutorial alone: the method returns even when no tutorial is found,
    // so the state switch below is not reached.
    if (flow->get_GameMode() == 1)
    {
        if (TutorialController* tutorial = TutorialController::get_Instance(); Obj<TutorialController>(tutorial))
            tutorial->StartIntroWalk();
        return;
    }
    // What advancing means depends on the current state: the next stage on the path, the gate
    // opened at the current level, or one step of clearing the room. If the path or gate is not in
    // the scene, or the state is another one, nothing happens.
    switch (ButtonSupport::CurrentStateKind())
    {
    case 0:
        if (StagePath* path = NuvraEngine::Object::FindObjectOfType<StagePath>(); Obj<StagePath>(path))
            path->DebugNextStage();
        break;
    case 1:
        if (StageGate* gate = NuvraEngine::Object::FindObjectOfType<StageGate>(); Obj<StageGate>(gate))
            gate->OpenAtCurrentLevel();
        break;
    case 2:
        Console()->ClearRoomStep();
        break;
    default:
        break;
    }
}

void DeveloperMenuButton::AchievementTest()
{
    GameCenterPort& port = GetGameCenterPort();
    // Without a sign-in nothing is sent and the counter stays where it is.
    if (!port.IsAuthenticated())
        return;
    // After a reset the counter is 0, so 51 clicks report achievement_0 to achievement_50, each as
    // 100 percent complete. The counter is then 51, and the next click takes the reset branch.
    if (achievementCounter <= kLastAchievement)
    {
        port.ReportAchievement(NewString((kAchievementPrefix + std::to_string(achievementCounter)).c_str()), 100.0);
        achievementCounter += 1;
    }
    else
    {
        port.ResetAllAchievements();
        achievementCounter = 0;
    }
}

Nuvra::Vorpex::ManagedEnumerator DeveloperMenuButton::ResetRoutine()
{
    UiManager* ui = Ui();
    // The sliding panel gets to finish closing before the panels are destroyed. With no panel, or
    // no closing coroutine returned, the routine goes on without waiting.
    if (Obj<SlidingPanel>(ui->slidingPanel))
        if (NuvraEngine::Coroutine* closing = ui->slidingPanel->HideAndRunClosing())
            co_yield closing;
    ui->DestroyPanel(NewString(kMenuPanel), 1);
    ui->DestroyPanel(NewString(kDeveloperMenuPanel), 1);
    // The load is started but not waited for, so the save data and the profile are reset in this
    // same step, without waiting for the scene.
    NuvraEngine::SceneManagement::SceneManager::LoadSceneAsync(NewString(kResetScene));
    SaveStore::ResetData(nullptr);
    Obj<GameFlowController>(GameFlowController::get_Instance())->ResetProfile();
    NuvraEngine::Debug::Log(NewString("Developer menu: all data reset"));
}

void DeveloperMenuButton::RefreshLabel()
{
    std::string text;
    switch (buttonKind)
    {
    case 0:
        text = kOpenText;
        break;
    case 1:
    case 3:
        text = kBackText;
        break;
    case 2:
        text = kLogsText;
        break;
    case 4:
        text = QualityText(NuvraEngine::QualitySettings::GetQualityLevel());
        break;
    case 6:
    {
        const int32_t step = Console()->get_InvulnerabilityCycle() % kCycleSteps;
        // The label runs one step ahead of the console's cycle: step 0 shows the second text, step
        // 1 the third, and step 2 wraps to the first.
        text = kCycleTexts[step == 2 ? 0 : step == 0 ? 1 : 2];
        break;
    }
    case 7:
        text = kCardsText;
        break;
    case 8:
        text = Overlay()->effectsOff ? kEffectsOffText : kEffectsOnText;
        break;
    case 9:
        // Names the level the next click will grant, not the last one granted: at -1 it reads
        // level 1, and after that click the counter is 0 and it reads level 2.
        text = std::string(kUpgradePrefix) + kUpgradeLevelTexts[(upgradeLevelCounter + 1) % 3] + kUpgradeSuffix;
        break;
    case 10:
        text = Console()->get_NoHealthChanges() ? kHealthLockedText : kHealthFreeText;
        break;
    case 11:
        text = kAdvanceText;
        break;
    case 12:
        text = kExtraText;
        break;
    case 13:
        text = Console()->get_GodMode() ? kGodOnText : kGodOffText;
        break;
    case 14:
        text = kSwitchText;
        break;
    case 15:
        text = kAfflictText;
        break;
    case 16:
        text = kResetText;
        break;
    case 17:
        text = kAchievementsText;
        // When signed in, the label tells what the next click does: a counter of 51 reads as the
        // reset, and 0 reads as achievement_0.
        if (GetGameCenterPort().IsAuthenticated())
            text += achievementCounter > kLastAchievement ? std::string(kResetNextText)
                                                          : kAchievementPrefix + std::to_string(achievementCounter);
        else
            text += kAchievementsText;
        break;
    default:
        text = kDefaultText;
        break;
    }
    Obj<UILabel> live(label);
    live->set_text(NewString(text.c_str()));
    live->RequestUpdate();
}
} // namespace Game

// The two counters are not serialized, so a newly made button starts from ManagedConstructor's
// values, and the upgrade and achievement cycles begin again with it.
VORPEX_BEGIN_CLASS(Game::DeveloperMenuButton, "Game", "DeveloperMenuButton", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(buttonKind, kFieldPublic)
    VORPEX_FIELD(label, kFieldPublic)
    VORPEX_FIELD(upgradeLevelCounter, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(achievementCounter, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnClick)
    VORPEX_METHOD(RefreshLabel)
VORPEX_END_CLASS()
