// The flow controller's side of the menus: the character screen's state,
// the run mode chosen there, the mode-2 table and the first visit's test.

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/StartGameMode.h"

#include "Game/Combat/CharacterKindUtil.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/FlowNames.h"
#include "Game/Orchestration/Flow/CharacterScreenState.h"
#include "Game/Progression/SaveStore.h"
#include "Game/UI/Menus/MenuNames.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
namespace
{
// Both constants are 2 but belong to different scales: the first is compared with launchMode, the
// second with a requested run mode.
constexpr int32_t kDirectFlowMode = 2;
constexpr int32_t kSecondMode = 2;

} // namespace

bool GameFlowController::IsFirstCharacterNew()
{
    // Either the controller's own field or the start switch counts as a first visit, but launch
    // mode 2 overrules both.
    if (!(firstVisit || IsFirstVisitSwitched()) || launchMode == kDirectFlowMode)
        return false;
    DevConsole* console = DevConsole::get_Instance();
    // Without a console, or with SaveProgress off, the stored flag is not read and a first visit
    // stays new each time.
    if (!NuvraEngine::Obj<DevConsole>(console) || !console->SaveProgress)
        return true;
    return !SaveStore::GetBool(Nuvra::Vorpex::NewString(MenuNames::kFirstVisitKey), false, false);
}

bool GameFlowController::IsRunModeTwoUnlocked(int32_t character)
{
    // The table is made on first use, so a question asked before any unlock finds it empty and
    // answers false.
    if (modeTwoUnlocks == nullptr)
        modeTwoUnlocks = Nuvra::Vorpex::New<UnlockTable>();
    // Passing -1 asks whether some character has the mode, not a particular one.
    if (character != -1)
        return modeTwoUnlocks->GetValueOrDefault(character, 0) != 0;
    for (int32_t index = 0; index < CharacterKindUtil::GetLastIndex(); ++index)
        if (modeTwoUnlocks->GetValueOrDefault(index, 0) != 0)
            return true;
    return false;
}

void GameFlowController::SetRunModeTwoUnlocked(int32_t character, bool value)
{
    if (modeTwoUnlocks == nullptr)
        modeTwoUnlocks = Nuvra::Vorpex::New<UnlockTable>();
    // Locking stores 0 instead of removing the entry; the reader treats 0 and a missing entry
    // alike.
    modeTwoUnlocks->Set(character, value ? 1 : 0);
}

void GameFlowController::SetRunMode(int32_t mode, int32_t character)
{
    // A refused request returns silently and leaves runMode as it was, so callers must read it
    // back to know the result.
    if (!unlockAllCharacters && mode == kSecondMode && !IsRunModeTwoUnlocked(character))
        return;
    // Under game mode 0, run mode 0 is replaced: a request for 0 stores 1, while under game mode 1
    // it stores 0.
    if (gameMode == 0 && mode == 0)
        mode = 1;
    runMode = mode;
}

void GameFlowController::EnterCharacterScreenState()
{
    SetState(Nuvra::Vorpex::New<CharacterScreenState>());
}

void GameFlowController::ResetRunCounters()
{
    // Other game modes keep their statistics.
    if (gameMode != 0)
        return;
    GetProgressionServices().ResetRunStatistics();
}
void CharacterScreenState::ManagedConstructor()
{
    GameState::ManagedConstructor();
    Describe(FlowNames::kCharacterScreenState, "", 0, kMenuKind);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CharacterScreenState, "Game", "CharacterScreenState", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()
