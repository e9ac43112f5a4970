/*
 * Starts a coroutine that waits for a span counted in the player's time, falling back to plain
 * frame time when there is no player.
 */
#include "Game/Combat/ScreenTimeUtil.h"

#include "Game/Core/Flow/GameFlowController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"

namespace Game
{
namespace
{
float PlayerTimeFactor()
{
    PlayerCharacter* player = CurrentPlayerOrNone();
    return NuvraEngine::Obj<PlayerCharacter>(player) ? player->get_TimeFactor() : 1.0f;
}

Nuvra::Vorpex::ManagedEnumerator WaitGame(float seconds)
{
    float elapsed = 0.0f;
    // A span of 0 or less ends without yielding. The factor is read anew after each frame, so a
    // change takes effect mid-wait.
    while (elapsed < seconds)
    {
        co_yield nullptr;
        elapsed += NuvraEngine::Time::get_deltaTime() * PlayerTimeFactor();
    }
}
} // namespace

NuvraEngine::Coroutine* ScreenTimeUtil::WaitGameSeconds(float seconds)
{
    return NuvraEngine::Obj<GameFlowController>(GameFlowController::get_Instance())->StartCoroutine(WaitGame(seconds));
}
} // namespace Game
