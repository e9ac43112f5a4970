// The exits that leave the scripted sequence to the player: the floor-exit
// level's own floor exit, and the teleport-out of launch mode 2. Both run
// on the flow controller so they outlive the exit object.

#include "Game/Orchestration/Sequences/LevelExitSequence.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Sequences/SequenceSupport.h"
#include "Game/Player/PlayerCharacter.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
using NuvraEngine::Obj;
using Sequences::RequirePlayer;

void LevelExitSequence::StartFloorExit()
{
    m_HandedOver = true;
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString("The level exit hands over to the player's floor exit."));
    Obj<GameFlowController>(GameFlowController::get_Instance())->StartCoroutine(RequirePlayer()->PlayFloorExit());
}

Nuvra::Vorpex::ManagedEnumerator LevelExitSequence::TeleportOutAndFinish()
{
    Phase = kEnding;
    Obj<GameFlowController> flow = GameFlowController::get_Instance();
    co_yield flow->StartCoroutine(RequirePlayer()->PlayTeleportOut());
    flow->StartCoroutine(Finish(true));
}
} // namespace Game
